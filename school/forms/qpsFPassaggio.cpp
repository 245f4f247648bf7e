#include "school/forms/qpsFPassaggio.h"

#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "host/report/ZfReportService.h"
#include "school/data/qpsDRules.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

template <class T>
T *named(T *widget, const QString &name) {
  widget->setObjectName(name);
  return widget;
}

// The destinations of cbDestinazione: a class of the new year (its index), staying in the same year of course and
// section, leaving, not carried.
constexpr int stays = -1;
constexpr int leaves = -2;
constexpr int notCarried = -3;

QString userName() {
  const QString user = xgvmGlobalVar.UserName();
  return user.isEmpty() ? QStringLiteral("utente") : user;
}

QVariant hostValue(const QString &name) {
  try {
    return xgvmGlobalVar.GetValues(name);
  } catch (const EZfError &) {
    return {};
  }
}

}  // namespace

TfmqpsPassaggio::TfmqpsPassaggio(QWidget *owner) : TfmZfChildDB(owner) {
  setObjectName(QStringLiteral("fmqpsPassaggio"));
  setWindowTitle(QStringLiteral("Passaggio al nuovo anno"));
  SetHelpFile(QStringLiteral("Scuola.chm"));
  auto *layout = new QVBoxLayout(this);

  auto *choice = new QHBoxLayout();
  cbAnnoDa = named(new QComboBox(this), QStringLiteral("cbAnnoDa"));
  cbAnnoA = named(new QComboBox(this), QStringLiteral("cbAnnoA"));
  cbIstituto = named(new QComboBox(this), QStringLiteral("cbIstituto"));
  cbIstituto->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  for (auto [caption, combo] : {std::pair{QStringLiteral("&Dall'anno"), cbAnnoDa},
                                std::pair{QStringLiteral("&all'anno"), cbAnnoA},
                                std::pair{QStringLiteral("&Istituto"), cbIstituto}}) {
    auto *label = new QLabel(caption, this);
    label->setBuddy(combo);
    choice->addWidget(label);
    choice->addWidget(combo);
  }
  buAnteprima = named(new QPushButton(QStringLiteral("&Anteprima"), this), QStringLiteral("buAnteprima"));
  choice->addWidget(buAnteprima);
  choice->addStretch();
  layout->addLayout(choice);

  auto *lists = new QHBoxLayout();
  trAlunni = named(new QTreeWidget(this), QStringLiteral("trAlunni"));
  trAlunni->setHeaderLabels(
      {QStringLiteral("Alunno"), QStringLiteral("Proposta"), QStringLiteral("Nuova classe"), QStringLiteral("Nota")});
  trAlunni->setSelectionMode(QAbstractItemView::ExtendedSelection);
  trAlunni->setColumnWidth(0, 220);
  trAlunni->setColumnWidth(1, 90);
  trAlunni->setColumnWidth(2, 90);
  lists->addWidget(trAlunni, 3);
  auto *right = new QVBoxLayout();
  auto *size = new QHBoxLayout();
  sbDimensione = named(new QSpinBox(this), QStringLiteral("sbDimensione"));
  sbDimensione->setRange(1, 99);
  sbDimensione->setValue(27);
  auto *sizeLabel = new QLabel(QStringLiteral("A&vvisa sopra"), this);
  sizeLabel->setBuddy(sbDimensione);
  size->addWidget(sizeLabel);
  size->addWidget(sbDimensione);
  size->addWidget(new QLabel(QStringLiteral("alunni per classe"), this));
  size->addStretch();
  right->addLayout(size);
  twTotali = named(new QTableWidget(0, 4, this), QStringLiteral("twTotali"));
  twTotali->setHorizontalHeaderLabels(
      {QStringLiteral("Classe"), QStringLiteral("Indirizzo"), QStringLiteral("Alunni"), QStringLiteral("Stato")});
  twTotali->setEditTriggers(QAbstractItemView::NoEditTriggers);
  twTotali->verticalHeader()->hide();
  right->addWidget(twTotali);
  laAvviso = named(new QLabel(this), QStringLiteral("laAvviso"));
  laAvviso->setWordWrap(true);
  laAvviso->setStyleSheet(QStringLiteral("color: #b00000"));
  right->addWidget(laAvviso);
  lists->addLayout(right, 2);
  layout->addLayout(lists);

  auto *change = new QHBoxLayout();
  cbDestinazione = named(new QComboBox(this), QStringLiteral("cbDestinazione"));
  auto *changeLabel = new QLabel(QStringLiteral("Alunni scelti: desti&nazione"), this);
  changeLabel->setBuddy(cbDestinazione);
  buCambia = named(new QPushButton(QStringLiteral("&Cambia la proposta"), this), QStringLiteral("buCambia"));
  change->addWidget(changeLabel);
  change->addWidget(cbDestinazione);
  change->addWidget(buCambia);
  change->addStretch();
  layout->addLayout(change);

  laRiepilogo = named(new QLabel(this), QStringLiteral("laRiepilogo"));
  laRiepilogo->setWordWrap(true);
  layout->addWidget(laRiepilogo);
  auto *run = new QHBoxLayout();
  pbPassaggio = named(new QProgressBar(this), QStringLiteral("pbPassaggio"));
  pbPassaggio->setValue(0);
  buEsegui = named(new QPushButton(QStringLiteral("&Esegui il passaggio"), this), QStringLiteral("buEsegui"));
  buInterrompi = named(new QPushButton(QStringLiteral("In&terrompi"), this), QStringLiteral("buInterrompi"));
  buAnnullaPassaggio =
      named(new QPushButton(QStringLiteral("Annulla passaggio"), this), QStringLiteral("buAnnullaPassaggio"));
  run->addWidget(pbPassaggio, 1);
  buStampa = named(new QPushButton(QStringLiteral("&Stampa del passaggio..."), this), QStringLiteral("buStampa"));
  for (QPushButton *b : {buEsegui, buInterrompi, buAnnullaPassaggio, buStampa}) run->addWidget(b);
  layout->addLayout(run);

  const auto stale = [this] {
    if (running) return;
    shown = false;
    trAlunni->clear();
    twTotali->setRowCount(0);
    laAvviso->clear();
    laRiepilogo->setText(QStringLiteral("Scegliere gli anni e l'istituto, poi «Anteprima»."));
    updateButtons();
  };
  connect(cbAnnoDa, &QComboBox::currentIndexChanged, this, stale);
  connect(cbAnnoA, &QComboBox::currentIndexChanged, this, stale);
  connect(cbIstituto, &QComboBox::currentIndexChanged, this, stale);
  connect(buAnteprima, &QPushButton::clicked, this, [this] { ZfTry([this] { ShowPreview(); }); });
  connect(buCambia, &QPushButton::clicked, this, [this] { ZfTry([this] { ChangeSelected(); }); });
  connect(sbDimensione, &QSpinBox::valueChanged, this, [this] {
    if (shown) showTotals();
  });
  connect(buEsegui, &QPushButton::clicked, this, [this] { ZfTry([this] { Execute(); }); });
  connect(buInterrompi, &QPushButton::clicked, this, [this] { cancelRequested = true; });
  connect(buAnnullaPassaggio, &QPushButton::clicked, this, [this] { ZfTry([this] { UndoLast(); }); });
  connect(buStampa, &QPushButton::clicked, this, [this] { ZfTry([this] { PrintLast(); }); });
  connect(trAlunni, &QTreeWidget::itemSelectionChanged, this, &TfmqpsPassaggio::updateButtons);
  resize(1000, 640);
  ZfTry([this] { Reload(); });
  stale();
}

void TfmqpsPassaggio::SetConnection(TZfSQLConnection *value) {
  connection = value;
  ZfTry([this] { Reload(); });
}

TZfSQLConnection *TfmqpsPassaggio::Connection() const { return connection ? connection : qqoZfGlobConn; }

void TfmqpsPassaggio::Reload() {
  if (!Connection()) return;
  fillChoices();
}

void TfmqpsPassaggio::fillChoices() {
  const QSignalBlocker blockFrom(cbAnnoDa), blockTo(cbAnnoA), blockInstitute(cbIstituto);
  cbAnnoDa->clear();
  cbAnnoA->clear();
  cbIstituto->clear();
  TZfQuery q(Connection());
  q.SetSQL(QStringLiteral("SELECT iAnsId, sAnsAnnoDesc FROM VANS_ANNISCOLAST ORDER BY iAnsValore"));
  for (q.Open(); !q.Eof(); q.Next())
    for (QComboBox *combo : {cbAnnoDa, cbAnnoA}) combo->addItem(q.Fields(1).AsString(), q.Fields(0).AsInteger());
  q.Close();
  // The year in use is the one to leave; the next one is where the pupils go.
  const QVariant current = hostValue(QStringLiteral("ZFUP_AnsId"));
  const int from = current.isValid() && !current.isNull() ? cbAnnoDa->findData(current.toInt()) : -1;
  cbAnnoDa->setCurrentIndex(from >= 0 ? from : std::max(0, cbAnnoDa->count() - 2));
  cbAnnoA->setCurrentIndex(std::min(cbAnnoDa->currentIndex() + 1, cbAnnoA->count() - 1));
  q.SetSQL(QStringLiteral("SELECT dow.iDwgId, dow.sDowLDesc FROM VDOW_DATAOWNER dow WHERE dow.iDowId IS NOT NULL "
                          "ORDER BY dow.sDowLDesc, dow.iDwgId"));
  for (q.Open(); !q.Eof(); q.Next()) cbIstituto->addItem(q.Fields(1).AsString(), q.Fields(0).AsInteger());
  const QVariant dwg = hostValue(QStringLiteral("ZFUP_DwgId"));
  const int at = dwg.isValid() && !dwg.isNull() ? cbIstituto->findData(dwg.toInt()) : -1;
  cbIstituto->setCurrentIndex(at >= 0 ? at : 0);
}

void TfmqpsPassaggio::ShowPreview() {
  if (cbAnnoDa->currentIndex() < 0 || cbAnnoA->currentIndex() < 0 || cbIstituto->currentIndex() < 0)
    throw EZfError(QStringLiteral("Scegliere gli anni scolastici e l'istituto."));
  preview = QpsTurnPreview(Connection(), cbIstituto->currentData().toInt(), cbAnnoDa->currentData().toInt(),
                           cbAnnoA->currentData().toInt());
  shown = true;
  pbPassaggio->setValue(0);
  fillDestinations();
  showPupils();
  showTotals();
  updateButtons();
}

void TfmqpsPassaggio::fillDestinations() {
  cbDestinazione->clear();
  for (int i = 0; i < preview.classes.size(); ++i) {
    const TQpsTurnClass &c = preview.classes[i];
    cbDestinazione->addItem(QStringLiteral("%1 %2 (%3)%4")
                                .arg(c.desc, c.track, c.site,
                                     c.clsId == 0 ? QStringLiteral(" - da creare") : QString()),
                            i);
  }
  cbDestinazione->addItem(QStringLiteral("Resta nello stesso anno di corso (non ammesso)"), stays);
  cbDestinazione->addItem(QStringLiteral("Esce dalla scuola"), leaves);
  cbDestinazione->addItem(QStringLiteral("Non portato"), notCarried);
}

void TfmqpsPassaggio::showPupils() {
  const QSignalBlocker block(trAlunni);
  trAlunni->clear();
  QTreeWidgetItem *group = nullptr;
  int groupClass = 0, inGroup = 0;
  const auto closeGroup = [&] {
    if (group) group->setText(0, QStringLiteral("%1 (%2 alunni)").arg(group->text(0)).arg(inGroup));
  };
  for (int i = 0; i < preview.pupils.size(); ++i) {
    const TQpsTurnPupil &p = preview.pupils[i];
    if (!group || p.fromClsId != groupClass) {
      closeGroup();
      group = new QTreeWidgetItem(trAlunni, {p.fromDesc});
      group->setFlags(Qt::ItemIsEnabled);
      group->setExpanded(true);
      groupClass = p.fromClsId;
      inGroup = 0;
    }
    ++inGroup;
    auto *item = new QTreeWidgetItem(group, {p.name, QpsTurnOutcomeText(p.outcome),
                                             p.target >= 0 ? preview.classes[p.target].desc : QStringLiteral("-"),
                                             p.note});
    item->setData(0, Qt::UserRole, i);
    if (p.fixed) item->setFlags(Qt::ItemIsEnabled);
  }
  closeGroup();
}

void TfmqpsPassaggio::showTotals() {
  const QList<int> totals = preview.Totals();
  const int limit = sbDimensione->value();
  twTotali->setRowCount(int(preview.classes.size()));
  QStringList over;
  for (int i = 0; i < preview.classes.size(); ++i) {
    const TQpsTurnClass &c = preview.classes[i];
    const QStringList cells = {c.desc, c.track, QString::number(totals[i]),
                               c.clsId == 0 ? QStringLiteral("da creare") : QStringLiteral("esistente")};
    for (int col = 0; col < cells.size(); ++col) {
      auto *cell = new QTableWidgetItem(cells[col]);
      if (totals[i] > limit) cell->setForeground(QColor(0xb0, 0, 0));
      twTotali->setItem(i, col, cell);
    }
    if (totals[i] > limit) over << QStringLiteral("%1 (%2)").arg(c.desc).arg(totals[i]);
  }
  QStringList warnings;
  if (!over.isEmpty())
    warnings << QStringLiteral("Classi con più di %1 alunni: %2.").arg(limit).arg(over.join(QStringLiteral(", ")));
  warnings << preview.closedSites;
  laAvviso->setText(warnings.join(QLatin1Char('\n')));
  laRiepilogo->setText(
      QStringLiteral("Dal %1 al %2: promossi %3, restano %4, escono %5, non portati %6.%7")
          .arg(preview.fromText, preview.toText)
          .arg(preview.Count(TQpsTurnOutcome::Carried))
          .arg(preview.Count(TQpsTurnOutcome::Stays))
          .arg(preview.Count(TQpsTurnOutcome::Leaves))
          .arg(preview.Count(TQpsTurnOutcome::NotCarried))
          .arg(preview.Empty() ? QStringLiteral(" Non c'è nulla da scrivere: il passaggio è già stato fatto.")
                               : QString()));
}

void TfmqpsPassaggio::ChangeSelected() {
  if (!shown || cbDestinazione->currentIndex() < 0) return;
  const int destination = cbDestinazione->currentData().toInt();
  for (QTreeWidgetItem *item : trAlunni->selectedItems()) {
    const QVariant index = item->data(0, Qt::UserRole);
    if (!index.isValid()) continue;
    const int i = index.toInt();
    if (destination == stays) {
      QpsSetTurnOutcome(preview, i, TQpsTurnOutcome::Stays);
    } else if (destination == leaves) {
      QpsSetTurnOutcome(preview, i, TQpsTurnOutcome::Leaves);
    } else if (destination == notCarried) {
      QpsSetTurnOutcome(preview, i, TQpsTurnOutcome::NotCarried);
    } else {
      // A class of the pupil's own year of course is staying there; any other is going on to it.
      const bool same = preview.classes[destination].course <= preview.pupils[i].fromCourse;
      QpsSetTurnOutcome(preview, i, same ? TQpsTurnOutcome::Stays : TQpsTurnOutcome::Carried, destination);
    }
    const TQpsTurnPupil &p = preview.pupils[i];
    item->setText(1, QpsTurnOutcomeText(p.outcome));
    item->setText(2, p.target >= 0 ? preview.classes[p.target].desc : QStringLiteral("-"));
    item->setText(3, p.note);
  }
  showTotals();
  updateButtons();
}

bool TfmqpsPassaggio::progress(int done, int total) {
  pbPassaggio->setRange(0, total);
  pbPassaggio->setValue(done);
  // Only the cancel button answers while the run writes.
  QCoreApplication::processEvents();
  return !cancelRequested;
}

void TfmqpsPassaggio::Execute() {
  if (!shown) ShowPreview();
  if (preview.Empty())
    throw EZfError(QStringLiteral("Non c'è nulla da scrivere: nessun alunno da portare al %1 e nessuna classe da "
                                  "creare.")
                       .arg(preview.toText));
  const int creating = int(std::count_if(preview.classes.begin(), preview.classes.end(),
                                         [](const TQpsTurnClass &c) { return c.clsId == 0; }));
  if (ZfMessageBox(QStringLiteral("Portare %1 alunni al %2 (%3 restano nello stesso anno di corso), registrare %4 "
                                  "uscite e creare %5 classi?")
                       .arg(preview.Count(TQpsTurnOutcome::Carried) + preview.Count(TQpsTurnOutcome::Stays))
                       .arg(preview.toText)
                       .arg(preview.Count(TQpsTurnOutcome::Stays))
                       .arg(preview.Count(TQpsTurnOutcome::Leaves))
                       .arg(creating),
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  running = true;
  cancelRequested = false;
  updateButtons();
  try {
    QpsApplyTurn(Connection(), preview, userName(), [this](int done, int total) { return progress(done, total); });
  } catch (...) {
    running = false;
    pbPassaggio->setValue(0);
    updateButtons();
    throw;
  }
  running = false;
  ZfMessageBox(QStringLiteral("Passaggio al %1 eseguito.").arg(preview.toText), MB_OK | MB_ICONINFORMATION);
  ShowPreview();
}

void TfmqpsPassaggio::UndoLast() {
  const int dwg = cbIstituto->currentData().toInt();
  const int to = cbAnnoA->currentData().toInt();
  const int run = QpsLastTurn(Connection(), dwg, to);
  if (run == 0) throw EZfError(QStringLiteral("Nessun passaggio da annullare nel %1.").arg(cbAnnoA->currentText()));
  const QStringList dependents = QpsTurnDependents(Connection(), run);
  if (!dependents.isEmpty())
    throw EZfError(QStringLiteral("Il passaggio non si può annullare: dopo di esso sono stati fatti\n- %1")
                       .arg(dependents.join(QStringLiteral("\n- "))));
  TZfQuery q(Connection());
  q.SetSQL(QStringLiteral("SELECT sUtente, dEseguito FROM TQPS_PASSAGGI WHERE iPasId = :id"));
  q.ParamByName(QStringLiteral("id")).SetAsInteger(run);
  q.Open();
  const QString who = q.Fields(0).AsString();
  const QString when = q.Fields(1).Value().toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
  q.Close();
  if (ZfMessageBox(QStringLiteral("Annullare il passaggio al %1 fatto da %2 il %3? Le classi create e gli alunni "
                                  "collocati da esso saranno tolti.")
                       .arg(cbAnnoA->currentText(), who, when),
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  QpsUndoTurn(Connection(), run, userName());
  ZfMessageBox(QStringLiteral("Passaggio annullato."), MB_OK | MB_ICONINFORMATION);
  ShowPreview();
}

void TfmqpsPassaggio::updateButtons() {
  buAnteprima->setEnabled(!running);
  buCambia->setEnabled(!running && shown && !trAlunni->selectedItems().isEmpty());
  buEsegui->setEnabled(!running && shown && !preview.Empty());
  buInterrompi->setEnabled(running);
  buAnnullaPassaggio->setEnabled(!running);
  buStampa->setEnabled(!running);
  cbAnnoDa->setEnabled(!running);
  cbAnnoA->setEnabled(!running);
  cbIstituto->setEnabled(!running);
  trAlunni->setEnabled(!running);
}

void TfmqpsPassaggio::FormCloseQuery(bool &canClose) {
  if (running) {
    canClose = false;
    return;
  }
  TfmZfChildDB::FormCloseQuery(canClose);
}

void TfmqpsPassaggio::PrintLast() {
  const int run = QpsLastTurn(Connection(), cbIstituto->currentData().toInt(), cbAnnoA->currentData().toInt());
  if (run == 0) throw EZfError(QStringLiteral("Nessun passaggio da stampare nel %1.").arg(cbAnnoA->currentText()));
  TZfFileRequest request;
  request.caption = QStringLiteral("Stampa del passaggio");
  request.filter = QStringLiteral("Documenti PDF (*.pdf)");
  request.defaultExt = QStringLiteral("pdf");
  const QString file = ZfInteraction().FileName(request);
  if (file.isEmpty()) return;
  TZfReportService::WritePdf(QpsTurnReportTitle(Connection(), run), TZfReportService::SchoolName(Connection()),
                             QpsTurnReportHtml(Connection(), run), file);
}
