#include "host/frames/ZfFrameDBRW.h"

#include "host/controls/ZfActionList.h"
#include "host/controls/ZfDataControl.h"
#include "host/controls/ZfImages.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfSavePipeline.h"
#include "host/db/ZfError.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>

namespace {

const QString trashField = QStringLiteral("DDELETE");

}  // namespace

QString KZfCDoc_SalvaChiudi() { return QStringLiteral("Ci sono modifiche non salvate.\nSalvarle prima di chiudere?"); }

TfrZfDBRW::TfrZfDBRW(QWidget *owner) : TfrZfDB(owner) {
  alRecord = new TZfActionList(this);
  alRecord->setObjectName(QStringLiteral("alRecord"));
  xoaRecord = new QToolBar(paContextBar);
  xoaRecord->setObjectName(QStringLiteral("xoaRecord"));
  xoaRecord->setIconSize(QSize(16, 16));
  ContextBarLayout()->insertWidget(0, xoaRecord);

  // Images in the order of ZfRecordActionImages().
  xacFirst = makeAction(QStringLiteral("xacFirst"), QStringLiteral("Primo"), 0, QKeySequence(Qt::CTRL | Qt::Key_Home),
                        &TfrZfDBRW::xacFirstExecute);
  xacPrior = makeAction(QStringLiteral("xacPrior"), QStringLiteral("Precedente"), 1,
                        QKeySequence(Qt::CTRL | Qt::Key_PageUp), &TfrZfDBRW::xacPriorExecute);
  xacNext = makeAction(QStringLiteral("xacNext"), QStringLiteral("Successivo"), 2,
                       QKeySequence(Qt::CTRL | Qt::Key_PageDown), &TfrZfDBRW::xacNextExecute);
  xacLast = makeAction(QStringLiteral("xacLast"), QStringLiteral("Ultimo"), 3, QKeySequence(Qt::CTRL | Qt::Key_End),
                       &TfrZfDBRW::xacLastExecute);
  xoaRecord->addSeparator();
  xacInsert = makeAction(QStringLiteral("xacInsert"), QStringLiteral("Nuovo"), 4, QKeySequence(Qt::CTRL | Qt::Key_N),
                         &TfrZfDBRW::xacInsertExecute);
  xacDelete = makeAction(QStringLiteral("xacDelete"), QStringLiteral("Elimina"), 5,
                         QKeySequence(Qt::CTRL | Qt::Key_Delete), &TfrZfDBRW::xacDeleteExecute);
  xacEdit = makeAction(QStringLiteral("xacEdit"), QStringLiteral("Modifica"), 6, QKeySequence(Qt::Key_F2),
                       &TfrZfDBRW::xacEditExecute);
  xacPost = makeAction(QStringLiteral("xacPost"), QStringLiteral("Salva"), 7, QKeySequence(Qt::CTRL | Qt::Key_S),
                       &TfrZfDBRW::xacPostExecute);
  xacCancel = makeAction(QStringLiteral("xacCancel"), QStringLiteral("Annulla"), 8, QKeySequence(Qt::Key_Escape),
                         &TfrZfDBRW::xacCancelExecute);
  xoaRecord->addSeparator();
  xacRefresh = makeAction(QStringLiteral("xacRefresh"), QStringLiteral("Aggiorna"), 9, QKeySequence(Qt::Key_F5),
                          &TfrZfDBRW::xacRefreshExecute);
  xacTrash = makeAction(QStringLiteral("xacTrash"), QStringLiteral("Sposta nel cestino"), 10, QKeySequence(),
                        &TfrZfDBRW::xacTrashExecute);

  // A locked edit action also stops the controls from starting the edit.
  connect(xacEdit, &QAction::changed, this, [this] {
    if (!updating) UpdateActions();
  });
  // Beside the form while it is in edit: another save changed the data shown; Aggiorna reads it again.
  laChangedElsewhere = new QLabel(QStringLiteral("Dati cambiati da un altro utente: \"Aggiorna\" (F5) li rilegge e "
                                                 "vi rimette le modifiche fatte qui."),
                                  paContextBar);
  laChangedElsewhere->setObjectName(QStringLiteral("laChangedElsewhere"));
  laChangedElsewhere->setStyleSheet(QStringLiteral("color: #a00000;"));
  laChangedElsewhere->hide();
  ContextBarLayout()->insertWidget(1, laChangedElsewhere);
  laEditedElsewhere = new QLabel(paContextBar);
  laEditedElsewhere->setObjectName(QStringLiteral("laEditedElsewhere"));
  laEditedElsewhere->setStyleSheet(QStringLiteral("color: #a06000;"));
  laEditedElsewhere->hide();
  ContextBarLayout()->insertWidget(2, laEditedElsewhere);
  connect(xdsMain, &TZfDataSource::StateChange, this, [this] { xdsMainStateChange(); });
  connect(xdsMain, &TZfDataSource::DataChange, this, [this](const QString &field) { xdsMainDataChange(field); });
  UpdateActions();
}

TZfRecordAction *TfrZfDBRW::makeAction(const QString &name, const QString &caption, int image, const QKeySequence &key,
                                       void (TfrZfDBRW::*execute)()) {
  auto *action = new TZfRecordAction(name, caption, this);
  action->setIcon(ZfDefaultImage(ZfRecordActionImages().at(image)));
  action->setShortcut(key);
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  alRecord->Add(action);
  xoaRecord->addAction(action);
  QWidget::addAction(action);
  connect(action, &QAction::triggered, this, [this, execute] {
    ZfTry([&] { (this->*execute)(); });
    UpdateActions();
  });
  return action;
}

void TfrZfDBRW::UpdateActions() {
  updating = true;
  TZfQueryCollection *dataSet = DataSet();
  const bool open = dataSet && dataSet->Active();
  const bool browsing = open && xdsMain->State() == TZfDataSource::dsBrowse && !dataSet->Saving();
  const bool writable = open && !dataSet->ReadOnly() && !xdsMain->ReadOnly() && xdsMain->Enabled();
  const bool rows = open && !dataSet->IsEmpty();
  const bool rowWritable = writable && rows && RowWritable();
  xacFirst->SetAllowed(browsing && dataSet->RecordNo() > 1);
  xacPrior->SetAllowed(browsing && dataSet->RecordNo() > 1);
  const bool more = open && (dataSet->RecordNo() < dataSet->RecordCount() || dataSet->CanFetchMore());
  xacNext->SetAllowed(browsing && more);
  xacLast->SetAllowed(browsing && more);
  xacInsert->SetAllowed(browsing && writable && InsertAllowed() && !dataSet->SQLInsert().IsEmpty());
  xacEdit->SetAllowed(browsing && rowWritable && !dataSet->SQLUpdate().IsEmpty());
  xacDelete->SetAllowed(browsing && rowWritable && !dataSet->SQLDelete().IsEmpty());
  xacTrash->SetAllowed(browsing && rowWritable && dataSet->FindField(trashField) && !dataSet->SQLUpdate().IsEmpty());
  xacPost->SetAllowed(open && !browsing && !dataSet->Saving());
  xacCancel->SetAllowed(open && !browsing && !dataSet->Saving());
  xacRefresh->SetAllowed(browsing || (open && dataSet->State() == TZfDataSetState::Edit && !dataSet->Saving()));
  xdsMain->SetAutoEdit(!xacEdit->Locked() && (!rows || RowWritable()));
  updating = false;
}

bool TfrZfDBRW::UpdateRecord() {
  for (TZfDataLink *link : findChildren<TZfDataLink *>())
    if (link->Control()->DataSource() == xdsMain && !link->Control()->UpdateRecord()) return false;
  return true;
}

bool TfrZfDBRW::CheckUnsaved() {
  TZfQueryCollection *dataSet = DataSet();
  if (!dataSet || !dataSet->Active() || xdsMain->State() == TZfDataSource::dsBrowse) return true;
  bool pending = dataSet->Modified();
  for (TZfDataLink *link : findChildren<TZfDataLink *>())
    pending = pending || (link->Control()->DataSource() == xdsMain && link->Control()->EntryPending());
  if (!pending) {
    dataSet->Cancel();
    return true;
  }
  const int answer =
      ZfMessageDlg(QStringLiteral("I dati della riga corrente sono stati modificati.\nSalvare le modifiche?"),
                   mtConfirmation, mbYes | mbNo | mbCancel, 0, mbYes);
  if (answer == IDYES) {
    ZfTry([this] { xacPostExecute(); });
    UpdateActions();
    return xdsMain->State() == TZfDataSource::dsBrowse;
  }
  if (answer == IDNO) {
    xacCancelExecute();
    UpdateActions();
    return true;
  }
  return false;
}

void TfrZfDBRW::xacFirstExecute() {
  if (CheckUnsaved()) DataSet()->First();
}

void TfrZfDBRW::xacPriorExecute() {
  if (CheckUnsaved()) DataSet()->Prior();
}

void TfrZfDBRW::xacNextExecute() {
  if (CheckUnsaved()) DataSet()->Next();
}

void TfrZfDBRW::xacLastExecute() {
  if (CheckUnsaved()) DataSet()->Last();
}

void TfrZfDBRW::xacInsertExecute() {
  if (CheckUnsaved()) DataSet()->Insert();
}

void TfrZfDBRW::xacEditExecute() { DataSet()->Edit(); }

void TfrZfDBRW::xacDeleteExecute() {
  TZfQueryCollection *dataSet = DataSet();
  if ((dataSet->Confirmations() & zcDelete) &&
      ZfMessageBox(DeleteQuestion(),
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  dataSet->Delete();
}

QString TfrZfDBRW::DeleteQuestion() const { return QStringLiteral("Eliminare definitivamente la riga corrente?"); }

void TfrZfDBRW::xacPostExecute() {
  if (!UpdateRecord()) ZfAbort();
  NameFieldsAfterLabels();
  try {
    xdsMain->Post();
  } catch (const EZfError &e) {
    if (e.Kind() != TZfErrorKind::RowChanged || !DataSet() || DataSet()->State() != TZfDataSetState::Edit) throw;
    OfferReloadAndReapply(e.Message());
    ZfAbort();  // the save did not happen; the offer has told the user why
  }
}

void TfrZfDBRW::OfferReloadAndReapply(const QString &refusal) {
  TZfMessage offer = ZfMessageFromFlags(
      {}, refusal + QStringLiteral("\n\n\"Ricarica e riapplica\" legge di nuovo la riga e vi rimette i campi cambiati qui."),
      MB_RETRYCANCEL | MB_ICONWARNING, 0);
  offer.captions.insert(IDRETRY, QStringLiteral("Ricarica e riapplica"));
  if (ZfInteraction().MessageBox(offer) == IDRETRY) ReloadAndReapply();
}

void TfrZfDBRW::ReloadAndReapply() {
  const auto keepMine = [](const QString &label, const QVariant &mine, const QVariant &stored) {
    const QString typed = TZfSavePipeline::ValueInWords(mine), saved = TZfSavePipeline::ValueInWords(stored);
    TZfMessage clash = ZfMessageFromFlags(
        {}, QStringLiteral("Anche l'altro utente ha cambiato %1: qui è %2, l'altro utente ha salvato %3. Quale valore "
                           "tenere?").arg(label, typed, saved),
        MB_YESNO | MB_ICONQUESTION, 0);
    clash.captions.insert(IDYES, QStringLiteral("Tenere %1").arg(typed));
    clash.captions.insert(IDNO, QStringLiteral("Tenere %1").arg(saved));
    return ZfInteraction().MessageBox(clash) == IDYES;
  };
  laChangedElsewhere->hide();
  if (!DataSet()->ReloadAndReapply(keepMine))
    ZfMessageBox(TZfSavePipeline::VanishedRowMessage(), MB_OK | MB_ICONWARNING);
}

// The save's messages name a field as its label on the page does, unless the list names it itself.
void TfrZfDBRW::NameFieldsAfterLabels() {
  TZfQueryCollection *dataSet = DataSet();
  if (!dataSet) return;
  for (QLabel *label : findChildren<QLabel *>()) {
    auto *control = dynamic_cast<TZfDataControl *>(label->buddy());
    if (!control || control->DataSource() != xdsMain || control->DataField().isEmpty()) continue;
    if (!dataSet->FieldLabel(control->DataField()).isEmpty()) continue;
    QString caption = label->text();
    caption.remove(QLatin1Char('&'));
    caption = caption.trimmed();
    if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
    if (!caption.isEmpty()) dataSet->SetFieldLabel(control->DataField(), caption);
  }
}

void TfrZfDBRW::xacCancelExecute() { xdsMain->Cancel(); }

void TfrZfDBRW::xacRefreshExecute() {
  // While editing, the row is read again with the user's changes put back on it.
  if (DataSet() && DataSet()->State() == TZfDataSetState::Edit) {
    if (!UpdateRecord()) ZfAbort();
    NameFieldsAfterLabels();
    ReloadAndReapply();
    return;
  }
  xdsMain->Refresh();
}

void TfrZfDBRW::xacTrashExecute() {
  TZfQueryCollection *dataSet = DataSet();
  if ((dataSet->Confirmations() & zcTrash) && ZfMessageBox(QStringLiteral("Spostare nel cestino la riga corrente?"),
                                                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  dataSet->Edit();
  try {
    dataSet->FieldByName(trashField).SetValue(QDateTime::currentDateTime());
    dataSet->Post();
  } catch (...) {
    dataSet->Cancel();
    throw;
  }
  // The list leaves out the rows in the trash.
  dataSet->Refresh();
}

void TfrZfDBRW::xdsMainStateChange() {
  TZfQueryCollection *dataSet = DataSet();
  if (dataSet != followed) {
    disconnect(changedElsewhereHook);
    disconnect(editedElsewhereHook);
    followed = dataSet;
    if (dataSet) {
      changedElsewhereHook = connect(dataSet, &TZfQueryCollection::ChangedElsewhere, this, [this] {
        laChangedElsewhere->show();
        UpdateActions();
      });
      editedElsewhereHook = connect(dataSet, &TZfQueryCollection::EditedElsewhere, this, [this](const QString &notice) {
        laEditedElsewhere->setText(notice);
        laEditedElsewhere->show();
      });
    }
  }
  if (!dataSet || dataSet->State() == TZfDataSetState::Browse) {
    laChangedElsewhere->hide();
    laEditedElsewhere->hide();
  }
  UpdateActions();
}

void TfrZfDBRW::xdsMainDataChange(const QString &) { UpdateActions(); }
