#include "classes/forms/qpcFClassiClone.h"

#include "classes/data/qpcMDataSets.h"
#include "classes/data/qpcUHelpConst.h"
#include "host/controls/ZfImages.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfIndexStatistics.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfStoredProc.h"
#include "host/db/ZfTransaction.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TfmqpcClassiClone> fmqpcClassiClone;

namespace {

const QString crlf = QStringLiteral("\r\n");

// The cursor shows the hourglass while the object lives.
struct TqpcWaitCursor {
  TqpcWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TqpcWaitCursor() { QApplication::restoreOverrideCursor(); }
};

QString fieldText(TZfQueryCollection *dataSet, const char *name) {
  TZfDataField *field = dataSet->FindField(QLatin1String(name));
  return field ? field->AsString().trimmed() : QString();
}

QLabel *header(const QString &text, QWidget *page) {
  auto *label = new QLabel(text, page);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

TfmqpcClassiClone::TfmqpcClassiClone(QWidget *owner) : TfmZfWizard(owner) {
  setObjectName(QStringLiteral("fmqpcClassiClone"));
  setWindowTitle(QStringLiteral("Duplicazione Classi"));
  resize(520, 440);
  SetHelpFile(qpcFileHelp);
  SetHelpContext(12);

  ilImages = new TZfImageList(this);
  ilImages->setObjectName(QStringLiteral("ilImages"));
  LoadDefaultImages(ilImages,
                    {QStringLiteral("SELECTALL"), QStringLiteral("DESELECTALL"), QStringLiteral("INVERTISELECT")});

  tsSelectClassi = new QWidget(pcWizard);
  tsSelectClassi->setObjectName(QStringLiteral("tsSelectClassi"));
  auto *classesLayout = new QVBoxLayout(tsSelectClassi);
  laSelectClassi = header(QStringLiteral("Selezionare le classi da duplicare"), tsSelectClassi);
  laSelectClassi->setObjectName(QStringLiteral("laSelectClassi"));
  classesLayout->addWidget(laSelectClassi);
  auto *tools = new QToolBar(tsSelectClassi);
  tools->setObjectName(QStringLiteral("tbSelectClassi"));
  auto button = [this, tools](const char *name, const QString &hint, int image) {
    auto *b = new QToolButton(tools);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setIcon(ilImages->Icon(image));
    tools->addWidget(b);
    return b;
  };
  obSelectAll = button("obSelectAll", QStringLiteral("Seleziona tutte le classi"), 0);
  obDeSelectAll = button("obDeSelectAll", QStringLiteral("Deseleziona tutte le classi"), 1);
  obSelectInvert = button("obSelectInvert", QStringLiteral("Inverte la selezione delle classi"), 2);
  classesLayout->addWidget(tools);
  clSelectClassi = new QListWidget(tsSelectClassi);
  clSelectClassi->setObjectName(QStringLiteral("clSelectClassi"));
  classesLayout->addWidget(clSelectClassi, 1);
  AddPage(tsSelectClassi);

  tsSelectAnno = new QWidget(pcWizard);
  tsSelectAnno->setObjectName(QStringLiteral("tsSelectAnno"));
  auto *yearLayout = new QVBoxLayout(tsSelectAnno);
  laSelectAnno = header(QStringLiteral("Anno scolastico in cui duplicare le classi"), tsSelectAnno);
  laSelectAnno->setObjectName(QStringLiteral("laSelectAnno"));
  yearLayout->addWidget(laSelectAnno);
  cbNewAnno = new QComboBox(tsSelectAnno);
  cbNewAnno->setObjectName(QStringLiteral("cbNewAnno"));
  yearLayout->addWidget(cbNewAnno);
  yearLayout->addStretch(1);
  pbClone = new QProgressBar(tsSelectAnno);
  pbClone->setObjectName(QStringLiteral("pbClone"));
  pbClone->setTextVisible(true);
  pbClone->hide();
  yearLayout->addWidget(pbClone);
  AddPage(tsSelectAnno);

  connect(obSelectAll, &QToolButton::clicked, this, [this] { obSelectAllClick(); });
  connect(obDeSelectAll, &QToolButton::clicked, this, [this] { obDeSelectAllClick(); });
  connect(obSelectInvert, &QToolButton::clicked, this, [this] { obSelectInvertClick(); });
  connect(clSelectClassi, &QListWidget::itemChanged, this, [this] { clSelectClassiClickCheck(); });
  connect(cbNewAnno, &QComboBox::currentIndexChanged, this, [this] { CheckButtons(); });
}

void TfmqpcClassiClone::SetDataSetClassi(TZfQueryCollection *dataSet) { dataSetClassi = dataSet; }

void TfmqpcClassiClone::FormShow() {
  TfmZfWizard::FormShow();
  FillclSelectClassi();
  CheckButtons();
}

void TfmqpcClassiClone::FillclSelectClassi() {
  const QSignalBlocker block(clSelectClassi);
  clSelectClassi->clear();
  TZfQueryCollection *classes = dataSetClassi;
  if (!classes || !classes->Active()) return;
  classes->DisableControls();
  const TZfBookmark bookmark = classes->GetBookmark();
  try {
    for (classes->First(); !classes->Eof(); classes->Next()) {
      const QString text = fieldText(classes, "sAcsSDesc") + fieldText(classes, "sSezLDesc") + QLatin1Char(' ') +
                           fieldText(classes, "sIndLDesc") + QLatin1Char(' ') + fieldText(classes, "sSedMecCod");
      auto *item = new QListWidgetItem(text, clSelectClassi);
      item->setData(Qt::UserRole, classes->FieldByName(QStringLiteral("iClsId")).Value());
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Checked);
    }
  } catch (...) {
    if (classes->BookmarkValid(bookmark)) classes->GotoBookmark(bookmark);
    classes->EnableControls();
    throw;
  }
  if (classes->BookmarkValid(bookmark)) classes->GotoBookmark(bookmark);
  classes->EnableControls();
}

int TfmqpcClassiClone::tickedCount() const {
  int ticked = 0;
  for (int i = 0; i < clSelectClassi->count(); ++i)
    if (clSelectClassi->item(i)->checkState() == Qt::Checked) ++ticked;
  return ticked;
}

QString TfmqpcClassiClone::tickedText() const {
  QString text;
  for (int i = 0; i < clSelectClassi->count(); ++i)
    if (clSelectClassi->item(i)->checkState() == Qt::Checked) text += clSelectClassi->item(i)->text() + crlf;
  return text;
}

void TfmqpcClassiClone::CheckButtons() {
  TfmZfWizard::CheckButtons();
  const bool any = tickedCount() > 0;
  buNext->setEnabled(buNext->isEnabled() && any);
  xacNext->setEnabled(buNext->isEnabled());
  // Fine also needs the year to copy into.
  buOk->setEnabled(buOk->isEnabled() && any && SelectedNewAnnoId() > 0);
}

void TfmqpcClassiClone::obSelectAllClick() {
  {
    const QSignalBlocker block(clSelectClassi);
    for (int i = 0; i < clSelectClassi->count(); ++i) clSelectClassi->item(i)->setCheckState(Qt::Checked);
  }
  CheckButtons();
}

void TfmqpcClassiClone::obDeSelectAllClick() {
  {
    const QSignalBlocker block(clSelectClassi);
    for (int i = 0; i < clSelectClassi->count(); ++i) clSelectClassi->item(i)->setCheckState(Qt::Unchecked);
  }
  CheckButtons();
}

void TfmqpcClassiClone::obSelectInvertClick() {
  {
    const QSignalBlocker block(clSelectClassi);
    for (int i = 0; i < clSelectClassi->count(); ++i) {
      QListWidgetItem *item = clSelectClassi->item(i);
      item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
  }
  CheckButtons();
}

void TfmqpcClassiClone::clSelectClassiClickCheck() { CheckButtons(); }

int TfmqpcClassiClone::SelectedNewAnnoId() const {
  return cbNewAnno->currentIndex() < 0 ? 0 : cbNewAnno->currentData().toInt();
}

bool TfmqpcClassiClone::ExecuteClone(bool commit) {
  notDuplicated.clear();
  closedSites.clear();
  created = 0;
  const TqpcWaitCursor wait;
  TZfSQLConnection *connection = dmqpcDataSets->SQLConnection();
  TZfStoredProc procedure(connection);
  procedure.SetStoredProcName(QStringLiteral("PQPC_CLONECLASSE"));
  procedure.ParamByName(QStringLiteral("iAnsId")).SetValue(SelectedNewAnnoId());
  TZfTransaction transaction(connection);
  // Joining someone else's transaction would tie the copies to its fate: the run needs one of its own.
  if (!transaction.StartTransaction()) return false;
  pbClone->setRange(0, tickedCount());
  pbClone->setValue(0);
  pbClone->show();
  try {
    for (int i = 0; i < clSelectClassi->count(); ++i) {
      QListWidgetItem *item = clSelectClassi->item(i);
      if (item->checkState() != Qt::Checked) continue;
      procedure.ParamByName(QStringLiteral("iClsId")).SetValue(item->data(Qt::UserRole));
      procedure.ExecProc();
      const int copy = procedure.ParamByName(QStringLiteral("iNewClsId")).Value().toInt();
      if (copy == -1)
        notDuplicated += item->text() + crlf;
      else if (copy == -2)
        closedSites += item->text() + crlf;
      else
        ++created;
      pbClone->setValue(pbClone->value() + 1);
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (commit) {
      transaction.Commit();
      // A year's worth of new classes and plans changes what the optimiser should expect.
      if (created > 0) TZfIndexStatistics::TryRecompute(connection);
    } else
      transaction.Rollback();
  } catch (...) {
    transaction.Rollback();
    pbClone->hide();
    throw;
  }
  pbClone->hide();
  return true;
}

void TfmqpcClassiClone::FormCloseQuery(bool &canClose) {
  TfmZfWizard::FormCloseQuery(canClose);
  if (!canClose || ModalResult() != IDOK) return;
  canClose = false;
  if (SelectedNewAnnoId() <= 0 || tickedCount() == 0) return;
  const QString alreadyPresent = QStringLiteral("Classi non duplicate perché già presenti: ") + crlf + crlf;
  const QString siteClosed =
      QStringLiteral("Classi non duplicate perché la loro sede non è aperta nell'anno scolastico %1: ")
          .arg(cbNewAnno->currentText()) +
      crlf + crlf;
  const QString skipped = QStringLiteral("Duplicazione non eseguita: è in corso un'altra operazione sulla base dati. "
                                         "Classi non duplicate:") + crlf + crlf + tickedText();
  try {
    // First the classes the target year has already, or cannot take, with nothing written.
    if (!ExecuteClone(false)) {
      ZfMessageBox(skipped, MB_OK | MB_ICONWARNING);
      return;
    }
    const QString present = notDuplicated;
    const QString closed = closedSites;
    if (!present.isEmpty()) ZfMessageDlg(alreadyPresent + present, mtWarning, TMsgDlgButtons(mbOK));
    if (!closed.isEmpty()) ZfMessageDlg(siteClosed + closed, mtWarning, TMsgDlgButtons(mbOK));
    if (created == 0) {
      // Nothing left to copy: the target year shows the classes present; a closed site needs another choice.
      canClose = closed.isEmpty();
      return;
    }
    if (ZfMessageDlg(QStringLiteral("Confermi la duplicazione?"), mtConfirmation, TMsgDlgButtons(mbYes) | mbNo, 0) !=
        IDYES)
      return;
    if (!ExecuteClone(true)) {
      ZfMessageBox(skipped, MB_OK | MB_ICONWARNING);
      return;
    }
    // Someone else copied some of them meanwhile, or closed their site: the run waited for them and saw it.
    if (notDuplicated != present) ZfMessageDlg(alreadyPresent + notDuplicated, mtWarning, TMsgDlgButtons(mbOK));
    if (closedSites != closed) ZfMessageDlg(siteClosed + closedSites, mtWarning, TMsgDlgButtons(mbOK));
    ZfMessageDlg(CreatedText(), mtInformation, TMsgDlgButtons(mbOK));
    canClose = true;
  } catch (const EZfError &error) {
    // Nothing of the run was kept; the wizard stays open to try again.
    ZfShowError(error);
  }
}

QString TfmqpcClassiClone::CreatedText() const {
  const QString year = cbNewAnno->currentText();
  if (created == 0) return QStringLiteral("Duplicazione terminata: nessuna classe creata nell'anno scolastico %1.").arg(year);
  if (created == 1) return QStringLiteral("Duplicazione terminata: 1 classe creata nell'anno scolastico %1.").arg(year);
  return QStringLiteral("Duplicazione terminata: %1 classi create nell'anno scolastico %2.").arg(created).arg(year);
}
