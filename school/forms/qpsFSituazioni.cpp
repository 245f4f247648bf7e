#include "school/forms/qpsFSituazioni.h"

#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/data/ZfChangeNotices.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "school/data/qpsDRules.h"
#include "school/data/qpsDSituazioni.h"

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

QString sqlDate(const QDate &date) { return QStringLiteral("'%1'").arg(date.toString(QStringLiteral("yyyy-MM-dd"))); }

template <class T>
T *named(T *widget, const QString &name) {
  widget->setObjectName(name);
  return widget;
}

// The registry's person search when the registry is loaded, else the host's.
std::unique_ptr<IZfSearchDialog> searchDialog(QObject *owner) {
  const QString name =
      GetClass(QStringLiteral("TfmQpaSearch")) ? QStringLiteral("TfmQpaSearch") : QStringLiteral("TfmZfSearch");
  return std::unique_ptr<IZfSearchDialog>(ZfCreateSearchDialog(name, owner));
}

void showColumns(IZfSearchDialog *search, const QList<std::pair<QString, int>> &columns) {
  for (int i = 0; i < columns.size(); ++i) {
    if (columns[i].first.isEmpty()) continue;
    TZfSearchField &field = search->GetFields(i);
    field.Visible = true;
    field.Indexed = true;
    field.Caption = columns[i].first;
    field.Width = columns[i].second;
  }
}

}  // namespace

TfmqpsSituazioni::TfmqpsSituazioni(QWidget *owner) : TfmZfChildDB(owner) {
  setObjectName(QStringLiteral("fmqpsSituazioni"));
  setWindowTitle(QStringLiteral("Alunni nelle classi"));
  SetHelpFile(QStringLiteral("Scuola.chm"));
  auto *layout = new QVBoxLayout(this);
  auto *choice = new QHBoxLayout();
  cbAnnoScolastico = named(new QComboBox(this), QStringLiteral("cbAnnoScolastico"));
  cbSede = named(new QComboBox(this), QStringLiteral("cbSede"));
  cbClasse = named(new QComboBox(this), QStringLiteral("cbClasse"));
  cbSede->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  for (auto [caption, combo] :
       {std::pair{QStringLiteral("Anno &scolastico"), cbAnnoScolastico}, std::pair{QStringLiteral("S&ede"), cbSede},
        std::pair{QStringLiteral("&Classe"), cbClasse}}) {
    auto *label = new QLabel(caption, this);
    label->setBuddy(combo);
    choice->addWidget(label);
    choice->addWidget(combo);
  }
  choice->addStretch();
  layout->addLayout(choice);

  xqcAlunni = new TZfQueryCollection(this);
  xqcAlunni->setObjectName(QStringLiteral("xqcAlunni"));
  xqcAlunni->SetReadOnly(true);
  xqcAlunni->SetCommandText(QStringLiteral(
      "SELECT sit.iSitId, ana.iAnaId, ana.sAnaCognome, ana.sAnaNome, ana.dAnaNascita, ana.sAnaCodFiscale "
      "FROM TSIT_SITUAZIONI sit INNER JOIN TCLSPST clspst ON clspst.iClsPstId = sit.iClsPstId "
      "INNER JOIN TANA_ANAGRAFICHE ana ON ana.iAnaId = sit.iAnaId "
      "WHERE clspst.iClsId = :ICLSID AND sit.iSitOrdine = 1 ORDER BY ana.sAnaCognome, ana.sAnaNome, ana.iAnaId"));
  xqcAlunni->AddParam(QStringLiteral("ICLSID"), TZfFieldType::Integer).SetAsInteger(0);
  xdsAlunni = new TZfDataSource(this);
  xdsAlunni->setObjectName(QStringLiteral("xdsAlunni"));
  xdsAlunni->SetDataSet(xqcAlunni);
  grAlunni = named(new TZfDBGrid(this), QStringLiteral("grAlunni"));
  grAlunni->SetDataSource(xdsAlunni);
  grAlunni->SetReadOnly(true);
  grAlunni->AddColumn(QStringLiteral("sAnaCognome"), QStringLiteral("Cognome"), 180);
  grAlunni->AddColumn(QStringLiteral("sAnaNome"), QStringLiteral("Nome"), 160);
  grAlunni->AddColumn(QStringLiteral("dAnaNascita"), QStringLiteral("Data di nascita"), 90);
  grAlunni->AddColumn(QStringLiteral("sAnaCodFiscale"), QStringLiteral("Codice fiscale"), 150);
  layout->addWidget(grAlunni);

  auto *buttons = new QHBoxLayout();
  laConteggio = named(new QLabel(this), QStringLiteral("laConteggio"));
  buAggiungi = named(new QPushButton(QStringLiteral("&Aggiungi alunno..."), this), QStringLiteral("buAggiungi"));
  buSposta = named(new QPushButton(QStringLiteral("S&posta in un'altra classe..."), this), QStringLiteral("buSposta"));
  buTogli = named(new QPushButton(QStringLiteral("&Togli dalla classe"), this), QStringLiteral("buTogli"));
  buAggiorna = named(new QPushButton(QStringLiteral("A&ggiorna"), this), QStringLiteral("buAggiorna"));
  buAggiorna->setToolTip(QStringLiteral("Legge di nuovo anni, classi e alunni (F5)"));
  auto *refresh = new QShortcut(QKeySequence(Qt::Key_F5), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  refresh->setObjectName(QStringLiteral("scAggiorna"));
  buttons->addWidget(laConteggio);
  buttons->addStretch();
  for (QPushButton *b : {buAggiungi, buSposta, buTogli, buAggiorna}) buttons->addWidget(b);
  layout->addLayout(buttons);

  connect(cbAnnoScolastico, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling) ZfTry([this] { fillSites(); });
  });
  connect(cbSede, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling) ZfTry([this] { fillClasses(); });
  });
  connect(cbClasse, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling) ZfTry([this] { showPupils(); });
  });
  connect(buAggiungi, &QPushButton::clicked, this, [this] { ZfTry([this] { SearchPupil(); }); });
  connect(buSposta, &QPushButton::clicked, this, [this] { ZfTry([this] { ChooseMove(); }); });
  connect(buTogli, &QPushButton::clicked, this, [this] { ZfTry([this] { ConfirmRemove(); }); });
  connect(buAggiorna, &QPushButton::clicked, this, [this] { ZfTry([this] { Refresh(); }); });
  connect(refresh, &QShortcut::activated, this, [this] { ZfTry([this] { Refresh(); }); });
  connect(xqcAlunni, &TZfQueryCollection::CurrentChanged, this, &TfmqpsSituazioni::updateButtons);
  // The window reads years, classes and pupils again as a whole, so its count stays right.
  xqcAlunni->SetFollowChanges(false);
  connect(&TZfChangeNotices::Instance(), &TZfChangeNotices::TablesChanged, this, [this](const QStringList &tables) {
    for (const char *table : {"TSIT_SITUAZIONI", "TCLSPST", "TCLS_CLASSI", "TANS_ANNISCOLAST", "TANA_ANAGRAFICHE"})
      if (tables.contains(QLatin1String(table))) {
        if (Connection() && Connection()->Connected()) ZfTry([this] { Refresh(); });
        return;
      }
  });
  resize(760, 520);
  ZfTry([this] { Reload(); });
}

void TfmqpsSituazioni::SetConnection(TZfSQLConnection *value) {
  connection = value;
  ZfTry([this] { Reload(); });
}

TZfSQLConnection *TfmqpsSituazioni::Connection() const { return connection ? connection : qqoZfGlobConn; }

void TfmqpsSituazioni::Reload() {
  if (!Connection()) return;
  fillYears();
}

void TfmqpsSituazioni::Refresh() {
  const QVariant pupil =
      xqcAlunni->Active() && !xqcAlunni->IsEmpty() ? xqcAlunni->FieldByName(QStringLiteral("iAnaId")).Value() : QVariant();
  Reload();
  if (pupil.isValid()) xqcAlunni->Locate(QStringLiteral("iAnaId"), pupil);
}

void TfmqpsSituazioni::refreshAfter(const std::function<void()> &change) {
  try {
    change();
  } catch (...) {
    // Refused because the placements changed elsewhere: the window shows what the database holds now.
    try {
      Refresh();
    } catch (const EZfError &) {
    }
    throw;
  }
}

void TfmqpsSituazioni::fillYears() {
  QVariant current = cbAnnoScolastico->currentData();
  if (!current.isValid()) {
    try {
      current = xgvmGlobalVar.GetValues(QStringLiteral("ZFUP_AnsId"));
    } catch (const EZfError &) {
      current = QVariant();
    }
  }
  {
    const QSignalBlocker block(cbAnnoScolastico);
    cbAnnoScolastico->clear();
    TZfQuery q(Connection());
    q.SetSQL(
        QStringLiteral("SELECT ans.iAnsId, ans.sAnsAnnoDesc FROM VANS_ANNISCOLAST ans ORDER BY ans.iAnsValore DESC"));
    for (q.Open(); !q.Eof(); q.Next()) cbAnnoScolastico->addItem(q.Fields(1).AsString(), q.Fields(0).AsInteger());
    const int at = current.isNull() ? -1 : cbAnnoScolastico->findData(current.toInt());
    cbAnnoScolastico->setCurrentIndex(at >= 0 ? at : 0);
  }
  fillSites();
}

QString TfmqpsSituazioni::yearBounds() const {
  TZfQuery q(Connection());
  q.SetSQL(QStringLiteral("SELECT dAnsZefroInizio, dAnsZefroFine FROM TANS_ANNISCOLAST WHERE iAnsId = :id"));
  q.ParamByName(QStringLiteral("id")).SetAsInteger(cbAnnoScolastico->currentData().toInt());
  q.Open();
  if (q.Eof()) return QStringLiteral("1=0");
  return QStringLiteral("cls.dStart_Cls BETWEEN %1 AND %2")
      .arg(sqlDate(q.Fields(0).AsDate()), sqlDate(q.Fields(1).AsDate()));
}

void TfmqpsSituazioni::fillSites() {
  const QVariant current = cbSede->currentData();
  {
    const QSignalBlocker block(cbSede);
    cbSede->clear();
    // The sites that have classes in the school year.
    TZfQuery q(Connection());
    q.SetSQL(QStringLiteral("SELECT DISTINCT sed.iDwgSedId, sed.sSedMecCodSDesc FROM VCLS_CLASSI cls "
                            "INNER JOIN VSED_SEDI sed ON sed.iDwgSedId = cls.iDwgSedId WHERE ") +
             yearBounds() + QStringLiteral(" ORDER BY 2"));
    for (q.Open(); !q.Eof(); q.Next()) cbSede->addItem(q.Fields(1).AsString(), q.Fields(0).AsInteger());
    const int at = current.isValid() ? cbSede->findData(current) : -1;
    cbSede->setCurrentIndex(at >= 0 ? at : 0);
  }
  fillClasses();
}

void TfmqpsSituazioni::fillClasses() {
  const QVariant current = cbClasse->currentData();
  {
    const QSignalBlocker block(cbClasse);
    cbClasse->clear();
    if (cbSede->currentIndex() >= 0) {
      TZfQuery q(Connection());
      q.SetSQL(QStringLiteral("SELECT cls.iClsId, cls.sClsDesc FROM VCLS_CLASSI cls WHERE cls.iDwgSedId = :sed AND ") +
               yearBounds() + QStringLiteral(" ORDER BY cls.iClsOrdine, cls.sClsDesc"));
      q.ParamByName(QStringLiteral("sed")).SetAsInteger(cbSede->currentData().toInt());
      for (q.Open(); !q.Eof(); q.Next()) cbClasse->addItem(q.Fields(1).AsString(), q.Fields(0).AsInteger());
    }
    const int at = current.isValid() ? cbClasse->findData(current) : -1;
    cbClasse->setCurrentIndex(at >= 0 ? at : 0);
  }
  showPupils();
}

int TfmqpsSituazioni::CurrentClass() const {
  return cbClasse->currentIndex() < 0 ? 0 : cbClasse->currentData().toInt();
}

void TfmqpsSituazioni::SelectClass(int clsId) {
  TZfQuery q(Connection());
  q.SetSQL(
      QStringLiteral("SELECT cls.iDwgSedId, ans.iAnsId FROM VCLS_CLASSI cls INNER JOIN VANS_ANNISCOLAST ans "
                     "ON cls.dStart_Cls BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine WHERE cls.iClsId = :id"));
  q.ParamByName(QStringLiteral("id")).SetAsInteger(clsId);
  q.Open();
  if (q.Eof()) throw EZfError(QStringLiteral("La classe scelta non esiste più."));
  const int site = q.Fields(0).AsInteger();
  const int year = q.Fields(1).AsInteger();
  filling = true;
  cbAnnoScolastico->setCurrentIndex(cbAnnoScolastico->findData(year));
  filling = false;
  fillSites();
  filling = true;
  cbSede->setCurrentIndex(cbSede->findData(site));
  filling = false;
  fillClasses();
  filling = true;
  cbClasse->setCurrentIndex(cbClasse->findData(clsId));
  filling = false;
  showPupils();
}

void TfmqpsSituazioni::showPupils() {
  const int cls = CurrentClass();
  xqcAlunni->Close();
  xqcAlunni->SetConnection(Connection());
  xqcAlunni->ParamByName(QStringLiteral("ICLSID")).SetAsInteger(cls);
  xqcAlunni->Open();
  const int count = xqcAlunni->RecordCount();
  laConteggio->setText(cls == 0     ? QStringLiteral("Nessuna classe nell'anno scolastico scelto.")
                       : count == 1 ? QStringLiteral("1 alunno")
                                    : QStringLiteral("%1 alunni").arg(count));
  updateButtons();
}

void TfmqpsSituazioni::updateButtons() {
  const bool cls = CurrentClass() > 0;
  const bool pupil = cls && xqcAlunni->Active() && !xqcAlunni->IsEmpty();
  buAggiungi->setEnabled(cls);
  buSposta->setEnabled(pupil);
  buTogli->setEnabled(pupil);
}

void TfmqpsSituazioni::AddPupil(int anaId) {
  const int cls = CurrentClass();
  if (cls == 0) throw EZfError(QStringLiteral("Scegliere prima la classe."));
  const TQpsClassInfo info = QpsClassInfo(Connection(), cls);
  const int placed = QpsCurrentClass(Connection(), anaId, info.ansId);
  if (placed != 0 && placed != cls) {
    const QString other = QpsClassInfo(Connection(), placed).desc;
    if (ZfMessageBox(QStringLiteral("L'alunno è già nella classe %1 in quest'anno scolastico.\n"
                                    "Spostarlo nella classe %2?")
                         .arg(other, info.desc),
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return;
    refreshAfter([&] { QpsMovePupil(Connection(), anaId, placed, cls); });
  } else {
    refreshAfter([&] { QpsPlacePupil(Connection(), anaId, cls); });
  }
  showPupils();
  xqcAlunni->Locate(QStringLiteral("iAnaId"), anaId);
}

void TfmqpsSituazioni::MoveCurrentPupil(int toClsId) {
  if (!xqcAlunni->Active() || xqcAlunni->IsEmpty()) return;
  const int anaId = xqcAlunni->FieldByName(QStringLiteral("iAnaId")).AsInteger();
  refreshAfter([&] { QpsMovePupil(Connection(), anaId, CurrentClass(), toClsId); });
  showPupils();
}

void TfmqpsSituazioni::RemoveCurrentPupil() {
  if (!xqcAlunni->Active() || xqcAlunni->IsEmpty()) return;
  const int row = xqcAlunni->RecordNo();
  const int anaId = xqcAlunni->FieldByName(QStringLiteral("iAnaId")).AsInteger();
  refreshAfter([&] { QpsRemovePupil(Connection(), anaId, CurrentClass()); });
  showPupils();
  if (!xqcAlunni->IsEmpty()) xqcAlunni->SetRecordNo(std::min(row, xqcAlunni->RecordCount()));
}

void TfmqpsSituazioni::SearchPupil() {
  if (CurrentClass() == 0) return;
  std::unique_ptr<IZfSearchDialog> search = searchDialog(this);
  search->Dialog()->setWindowTitle(QStringLiteral("Alunni"));
  search->SetDBConnection(Connection());
  // Pupils with the class they are in during the school year, if any.
  const TQpsClassInfo info = QpsClassInfo(Connection(), CurrentClass());
  search->SetCommandText(ZfSearchCommandText(
      QStringLiteral(
          "SELECT ana.iAnaId, ana.sAnaCognome, ana.sAnaNome, ana.dAnaNascita, anacag.sAnaCagCode, "
          "(SELECT FIRST 1 cls.sClsDesc FROM TSIT_SITUAZIONI sit "
          "INNER JOIN TCLSPST clspst ON clspst.iClsPstId = sit.iClsPstId "
          "INNER JOIN VCLS_CLASSI cls ON cls.iClsId = clspst.iClsId "
          "WHERE sit.iAnaId = ana.iAnaId AND sit.iSitOrdine = 1 AND sit.dStart BETWEEN %1 AND %2) AS sClasse "
          "FROM TANA_ANAGRAFICHE ana INNER JOIN TANACAG anacag ON anacag.iAnaId = ana.iAnaId AND anacag.iCagId = 1 "
          "WHERE ana.dDelete IS NULL ORDER BY ana.sAnaCognome, ana.sAnaNome")
          .arg(sqlDate(info.yearStart), sqlDate(info.yearEnd))));
  showColumns(search.get(), {{QString(), 0},
                             {QStringLiteral("Cognome"), 160},
                             {QStringLiteral("Nome"), 140},
                             {QStringLiteral("Data di nascita"), 90},
                             {QStringLiteral("Codice"), 90},
                             {QStringLiteral("Classe"), 90}});
  // Wide enough for every column, the current class included, without a horizontal scroll.
  search->Dialog()->resize(std::max(search->Dialog()->width(), 720), search->Dialog()->height());
  search->SetKeyField(QStringLiteral("IANAID"));
  if (ZfShowModal(search->Dialog()) != IDOK || search->GetDataSet()->RecordNo() == 0) return;
  const int anaId = search->GetDataSet()->FieldByName(QStringLiteral("IANAID")).AsInteger();
  search.reset();
  AddPupil(anaId);
}

int TfmqpsSituazioni::chooseClass(const QString &title, const QString &where) {
  std::unique_ptr<IZfSearchDialog> search(ZfCreateSearchDialog(QStringLiteral("TfmZfSearch"), this));
  search->Dialog()->setWindowTitle(title);
  search->SetDBConnection(Connection());
  search->SetCommandText(
      ZfSearchCommandText(QStringLiteral("SELECT cls.iClsId, cls.sClsDesc, sed.sSedMecCodSDesc FROM VCLS_CLASSI cls "
                                         "LEFT JOIN VSED_SEDI sed ON sed.iDwgSedId = cls.iDwgSedId WHERE ") +
                          where + QStringLiteral(" ORDER BY cls.sClsDesc")));
  showColumns(search.get(), {{QString(), 0}, {QStringLiteral("Classe"), 80}, {QStringLiteral("Sede"), 260}});
  search->SetKeyField(QStringLiteral("ICLSID"));
  if (ZfShowModal(search->Dialog()) != IDOK || search->GetDataSet()->RecordNo() == 0) return 0;
  return search->GetDataSet()->FieldByName(QStringLiteral("ICLSID")).AsInteger();
}

void TfmqpsSituazioni::ChooseMove() {
  if (!xqcAlunni->Active() || xqcAlunni->IsEmpty()) return;
  const int to = chooseClass(QStringLiteral("Sposta nella classe"),
                             yearBounds() + QStringLiteral(" AND cls.iClsId <> %1").arg(CurrentClass()));
  if (to > 0) MoveCurrentPupil(to);
}

void TfmqpsSituazioni::ConfirmRemove() {
  if (!xqcAlunni->Active() || xqcAlunni->IsEmpty()) return;
  const QString name = (xqcAlunni->FieldByName(QStringLiteral("sAnaCognome")).AsString() + QLatin1Char(' ') +
                        xqcAlunni->FieldByName(QStringLiteral("sAnaNome")).AsString())
                           .trimmed();
  if (ZfMessageBox(QStringLiteral("Togliere %1 dalla classe %2?").arg(name, cbClasse->currentText()),
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  RemoveCurrentPupil();
}
