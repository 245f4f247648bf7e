#include "registry/data/qpaDDB.h"

#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfInteraction.h"
#include "registry/data/qpaDAuxAna.h"
#include "registry/data/qpaDAuxCAG.h"
#include "registry/data/qpaDDBFilter.h"
#include "registry/data/qpaDDBQueries.h"
#include "registry/data/qpaDStaff.h"
#include "registry/data/qpaUDistinct.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaDAuxAbt.h"
#include "registry/data/qpaDAuxGpt.h"
#include "registry/data/qpaDAuxGeo.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

bool hasScreen() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }

// The SQL-wait cursor for the time the object lives.
class TSqlWaitCursor {
 public:
  TSqlWaitCursor() : shown(hasScreen()) {
    if (shown) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~TSqlWaitCursor() {
    if (shown) QGuiApplication::restoreOverrideCursor();
  }
  TSqlWaitCursor(const TSqlWaitCursor &) = delete;
  TSqlWaitCursor &operator=(const TSqlWaitCursor &) = delete;

 private:
  bool shown;
};

}  // namespace

TdmModAnaDB::TdmModAnaDB(QObject *owner) : TdmAux(owner) {
  setObjectName(QStringLiteral("dmModAnaDB"));

  qquAnsCurrent = new TZfQuery(nullptr, this);
  qquAnsCurrent->setObjectName(QStringLiteral("qquAnsCurrent"));
  qquAnsCurrent->SetSQL(qpaDDBQueries::AnsCurrent);

  xqcAnaBase = newCollection(QStringLiteral("xqcAnaBase"), 25);
  xqcAnaBase->SetTag(1);
  // What another user changed meanwhile is told in the words of the person's page; the check code and the search
  // key, which the page never shows, are left unnamed.
  xqcAnaBase->SetRowName(QStringLiteral("questa persona"));
  // A second desk that starts editing the same person hears who is editing it already.
  xqcAnaBase->SetEditNotice(true);
  for (const auto &[field, label] : {std::pair{"SANACOGNOME", "Cognome"}, {"SANANOME", "Nome"},
                                     {"DANANASCITA", "Data di nascita"}, {"ISRPCID", "Luogo di nascita"},
                                     {"SANACODFISCALE", "Codice fiscale"}, {"ISEXID", "Sesso"}, {"IVOMID", "Vivente"},
                                     {"LANACONSPRIVACY", "Consenso privacy"}, {"SANAPWPERT", "Chiave d'accesso"}})
    xqcAnaBase->SetFieldLabel(QLatin1String(field), QString::fromUtf8(label));
  xqcAnaAbt = newCollection(QStringLiteral("xqcAnaAbt"), 10);
  xqcAnaGpt = newCollection(QStringLiteral("xqcAnaGpt"), 10);
  xqcAnaCA = newCollection(QStringLiteral("xqcAnaCA"), 10);
  xqcAnaCA->SetCommandText(qpaDDBQueries::AnaCA);
  xqcAnaTel = newCollection(QStringLiteral("xqcAnaTel"), 10);
  xqcAnaEMail = newCollection(QStringLiteral("xqcAnaEMail"), 10);
  xqcAnaCAg = newCollection(QStringLiteral("xqcAnaCAg"), 10);
  xqcAnaPrf = newCollection(QStringLiteral("xqcAnaPrf"), 25);
  xqcAnaCitt = newCollection(QStringLiteral("xqcAnaCitt"), 25);
  xqcAnaTsd = newCollection(QStringLiteral("xqcAnaTsd"), 25);
  xqcAnaSons = newCollection(QStringLiteral("xqcAnaSons"), 25);
  xqcAnaPer = newCollection(QStringLiteral("xqcAnaPer"), 5);
  xqcAnaPer->SetRowName(QStringLiteral("questi dati del personale"));
  for (const auto &[field, label] : {std::pair{"IDWGID", "Istituto"}, {"IDCTID", "Docente / ATA"},
                                     {"ISTABPERID", "In servizio"}, {"IQUAPID", "Qualifica"},
                                     {"ICALID", "Categoria di liquidazione"}})
    xqcAnaPer->SetFieldLabel(QLatin1String(field), QString::fromUtf8(label));

  dmAuxAna = new TdmAuxAna(this);
  dmAuxGeo = new TdmAuxGeo(this);
  dmAuxAbt = new TdmAuxAbt(this);
  dmAuxGpt = new TdmAuxGpt(this);
  dmAuxCag = new TdmAuxCag(this);

  connectHooks();
}

TdmModAnaDB::~TdmModAnaDB() = default;

TZfQueryCollection *TdmModAnaDB::newCollection(const QString &name, int packetRecords) {
  auto *collection = new TZfQueryCollection(this);
  collection->setObjectName(name);
  collection->SetPacketRecords(packetRecords);
  collection->SetConfirmations(zcTrash | zcDisable | zcDelete);
  return collection;
}

void TdmModAnaDB::connectHooks() {
  xqcAnaBase->BeforeOpen = std::bind_front(&TdmModAnaDB::xqcAnaBaseBeforeOpen, this);
  xqcAnaBase->AfterOpen = std::bind_front(&TdmModAnaDB::xqcAnaBaseAfterOpen, this);
  xqcAnaBase->AfterScroll = std::bind_front(&TdmModAnaDB::xqcAnaBaseAfterScroll, this);
  // The save rules read the mark: 100 while a new person is saved, 101 while an existing one is.
  xqcAnaBase->ZfBeforeInsert = [this](TZfQueryCollection *dataSet) {
    dataSet->SetTag(100);
    savedPerson = 0;
  };
  xqcAnaBase->ZfBeforeUpdate = [this](TZfQueryCollection *dataSet) {
    dataSet->SetTag(101);
    savedPerson = 0;
  };
  xqcAnaBase->ZfAfterInsert = std::bind_front(&TdmModAnaDB::xqcAnaBaseAfterSave, this);
  xqcAnaBase->ZfAfterUpdate = std::bind_front(&TdmModAnaDB::xqcAnaBaseAfterSave, this);
  xqcAnaBase->ZfBeforeExec = std::bind_front(&TdmAuxAna::AnaBaseBeforeExec, dmAuxAna);
  xqcAnaBase->ZfAfterExec = std::bind_front(&TdmModAnaDB::xqcAnaBaseZfAfterExec, this);

  xqcAnaAbt->ZfBeforeExec = std::bind_front(&TdmAuxAbt::AbtBeforeExec, dmAuxAbt);
  xqcAnaAbt->ZfAfterExec = std::bind_front(&TdmAuxAbt::AbtAfterExec, dmAuxAbt);
  xqcAnaTel->ZfBeforeExec = std::bind_front(&TdmAuxAbt::TelBeforeExec, dmAuxAbt);
  xqcAnaTel->ZfAfterExec = std::bind_front(&TdmAuxAbt::TelAfterExec, dmAuxAbt);
  xqcAnaEMail->ZfBeforeExec = std::bind_front(&TdmAuxAbt::EmlBeforeExec, dmAuxAbt);
  xqcAnaEMail->ZfAfterExec = std::bind_front(&TdmAuxAbt::TelAfterExec, dmAuxAbt);
  for (TZfQueryCollection *collection : {xqcAnaCitt, xqcAnaPrf, xqcAnaTsd, xqcAnaSons})
    collection->ZfBeforeExec = std::bind_front(&TdmAuxAbt::EmlBeforeExec, dmAuxAbt);
  xqcAnaPer->ZfBeforeExec = [](TZfQueryProp &prop, bool &, bool &) { qpaDStaff::CheckRow(prop); };
  xqcAnaGpt->ZfBeforeExec = std::bind_front(&TdmAuxGpt::AnaGptBeforeExec, dmAuxGpt);
  xqcAnaGpt->ZfAfterExec = std::bind_front(&TdmAuxGpt::AnaGptAfterExec, dmAuxGpt);
  xqcAnaCAg->ZfBeforeExec = std::bind_front(&TdmAuxCag::AnaCAgZfBeforeExec, dmAuxCag);
  xqcAnaCAg->ZfAfterExec = std::bind_front(&TdmAuxCag::AnaCAgZfAfterExec, dmAuxCag);
}

void TdmModAnaDB::InitComponents() {
  TdmAux::InitComponents();
  // The relation rules have no connection of their own: they work through this module.
  for (TdmAux *module : std::initializer_list<TdmAux *>{dmAuxAna, dmAuxGeo, dmAuxAbt, dmAuxCag})
    module->SetConnessione(Connessione());
  InitAnnoScolastico(ServerDate().date().year());
}

void TdmModAnaDB::PrepareQuery() { qsoServerDate->Prepare(); }

// ---- School year ----

void TdmModAnaDB::InitAnnoScolastico(int year) {
  qquAnsCurrent->ParamByName(QStringLiteral("iAnsValore")).SetValue(year);
  qquAnsCurrent->Open();
  annoScolastico = TAnaStructAnnoScol();
  if (!qquAnsCurrent->Eof()) {
    annoScolastico.iAnsValore = qquAnsCurrent->FieldByName(QStringLiteral("iAnsValore")).AsInteger();
    annoScolastico.dAnsInizio = qquAnsCurrent->FieldByName(QStringLiteral("dAnsInizio")).AsDate();
    annoScolastico.dAnsFine = qquAnsCurrent->FieldByName(QStringLiteral("dAnsFine")).AsDate();
    annoScolastico.dAnsZefroInizio = qquAnsCurrent->FieldByName(QStringLiteral("dAnsZefroInizio")).AsDate();
    annoScolastico.dAnsZefroFine = qquAnsCurrent->FieldByName(QStringLiteral("dAnsZefroFine")).AsDate();
    annoScolastico.sAnsNote = qquAnsCurrent->FieldByName(QStringLiteral("sAnsNote")).AsString();
  }
  qquAnsCurrent->Close();
}

// ---- Statements ----

void TdmModAnaDB::AssegnaVariableSql() {
  if (filterStack.empty() || !Connessione()) return;
  const TAnaFilterStruct &top = *filterStack.back();
  const bool wasOpen = xqcAnaBase->Active();
  xqcAnaBase->Close();

  using namespace qpaDDBQueries;
  // The filter keeps its statement as composed; the list runs it in the shape the engine answers soonest.
  xqcAnaBase->SetCommandText(PersonListStatement(Connessione(), LoadQueryStr(top.GetMainQuery())));
  // A list of one category has one row per person, in every packet, whatever the filter's joins meet more than once
  // (a pupil's classes of several years).
  xqcAnaBase->SetUniqueKeys(top.Filtro.Categoria != afi_CAG_None);
  const QPair<TZfQueryCollection *, QString> texts[] = {
      {xqcAnaAbt, AnaAbt},   {xqcAnaCAg, AnaCAg}, {xqcAnaEMail, AnaEMail}, {xqcAnaGpt, AnaGpt}, {xqcAnaTel, AnaTel},
      {xqcAnaCitt, AnaCitt}, {xqcAnaPrf, AnaPrf}, {xqcAnaTsd, AnaTsd},     {xqcAnaSons, AnaSons},
      {xqcAnaPer, AnaPer}};
  for (const auto &[collection, sql] : texts) collection->SetCommandText(LoadQueryStr(sql));
  CheckParams(xqcAnaPrf);
  CheckParams(xqcAnaTsd);

  for (TZfQueryCollection *collection : {xqcAnaBase, xqcAnaAbt, xqcAnaCAg, xqcAnaGpt, xqcAnaEMail, xqcAnaTel,
                                         xqcAnaCitt, xqcAnaPrf, xqcAnaTsd, xqcAnaSons, xqcAnaPer})
    QCClearCollection(collection);
  // Nothing can be saved from a list without category or of payees.
  switch (top.Filtro.Categoria) {
    case afi_CAG_Alunni:
    case afi_CAG_Tutori:
    case afi_CAG_Personale:
    case afi_CAG_Altro: assignStatements(); break;
    default: break;
  }

  if (wasOpen) {
    try {
      xqcAnaBase->Open();
    } catch (...) {
      restoreSavedCursor();
      throw;
    }
  }
  if (top.GetStoredPK() > 0 && xqcAnaBase->Active())
    xqcAnaBase->Locate(QStringLiteral("iAnaId"), top.GetStoredPK());
}

void TdmModAnaDB::assignStatements() {
  using namespace qpaDDBQueries;
  QCAddSqlInsert(xqcAnaBase, AnaBaseInsert);
  QCAddSqlUpdate(xqcAnaBase, AnaBaseUpdate);
  QCAddSqlDelete(xqcAnaBase, AnaBaseDelete);
  QCAddSqlInsert(xqcAnaAbt, AnaAbtInsert);
  QCAddSqlUpdate(xqcAnaAbt, AnaAbtUpdate);
  QCAddSqlDelete(xqcAnaAbt, AnaAbtDelete);
  QCAddSqlInsert(xqcAnaCAg, AnaCAgInsert);
  QCAddSqlDelete(xqcAnaCAg, AnaCAgDelete);
  QCAddSqlInsert(xqcAnaEMail, AnaEMailInsert);
  QCAddSqlUpdate(xqcAnaEMail, AnaEMailUpdate);
  QCAddSqlDelete(xqcAnaEMail, AnaEMailDelete);
  QCAddSqlInsert(xqcAnaGpt, AnaGptInsert);
  QCAddSqlUpdate(xqcAnaGpt, AnaGptUpdate);
  QCAddSqlDelete(xqcAnaGpt, AnaGptDelete);
  QCAddSqlInsert(xqcAnaTel, AnaTelInsert);
  QCAddSqlUpdate(xqcAnaTel, AnaTelUpdate);
  QCAddSqlDelete(xqcAnaTel, AnaTelDelete);
  QCAddSqlInsert(xqcAnaCitt, AnaCittInsert);
  QCAddSqlUpdate(xqcAnaCitt, AnaCittUpdate);
  QCAddSqlDelete(xqcAnaCitt, AnaCittDelete);
  QCAddSqlDelete(xqcAnaSons, AnaSonsDelete);
  QCAddSqlUpdate(xqcAnaPer, AnaPerUpdate);
  QCAddSqlInsert(xqcAnaPrf, AnaPrfInsert);
  QCAddSqlUpdate(xqcAnaPrf, AnaPrfUpdate);
  QCAddSqlInsert(xqcAnaTsd, AnaTsdInsert);
  QCAddSqlUpdate(xqcAnaTsd, AnaTsdUpdate);
}

void TdmModAnaDB::INSERTINTO_TAnaCAG(int iAnaId, int iCagId, const QString &code) {
  const int key = SP_SetGetID(QStringLiteral("TANACAG"));
  if (key <= 0) return;
  TZfQuery insert(Connessione());
  insert.SetSQL(LoadQueryStr(qpaDDBQueries::InsertAnaCag));
  insert.ParamByName(QStringLiteral("ZFGENID")).SetValue(key);
  insert.ParamByName(QStringLiteral("sAnaCagCode")).SetValue(code);
  insert.ParamByName(QStringLiteral("iAnaId")).SetValue(iAnaId);
  insert.ParamByName(QStringLiteral("iCagId")).SetValue(iCagId);
  insert.ExecSQL();
}

// ---- Current person and detail synchronisation ----

void TdmModAnaDB::xqcAnaBaseBeforeOpen(TZfQueryCollection *) {
  if (cursorSaved || !hasScreen()) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  cursorSaved = true;
}

void TdmModAnaDB::restoreSavedCursor() {
  if (!cursorSaved) return;
  QGuiApplication::restoreOverrideCursor();
  cursorSaved = false;
}

void TdmModAnaDB::xqcAnaBaseAfterOpen(TZfQueryCollection *) {
  restoreSavedCursor();
  SetValueIAnaId(currentListPerson());
}

void TdmModAnaDB::xqcAnaBaseAfterScroll(TZfQueryCollection *) { SetValueIAnaId(currentListPerson()); }

// The saved person is current for the rest of the save (the category and staff rows need the key), but the details
// are read again only after the commit: read inside the save they would miss the rows it has just written.
void TdmModAnaDB::xqcAnaBaseZfAfterExec(TZfQueryProp &prop) {
  const int person = dmAuxAna->AnaBaseAfterExec(prop);
  if (person <= 0) return;
  dmAuxAna->SetCurrentIAnaId(person);
  savedPerson = person;
}

void TdmModAnaDB::xqcAnaBaseAfterSave(TZfQueryCollection *dataSet) {
  dataSet->SetTag(0);
  if (savedPerson > 0) SetValueIAnaId(savedPerson);
  savedPerson = 0;
}

int TdmModAnaDB::currentListPerson() const {
  if (!xqcAnaBase->Active() || xqcAnaBase->IsEmpty()) return 0;
  return xqcAnaBase->FieldByName(QStringLiteral("iAnaId")).AsInteger();
}

void TdmModAnaDB::SetValueIAnaId(int key) {
  dmAuxAna->SetCurrentIAnaId(key);
  SyncDatasets();
}

int TdmModAnaDB::GetValueIAnaId() const { return dmAuxAna->CurrentIAnaId(); }

void TdmModAnaDB::SyncDatasetAdd(TZfQueryCollection *dataSet) {
  syncDatasets.append({dataSet->objectName().toUpper(), dataSet});
}

void TdmModAnaDB::SyncDatasetRemove(const QString &name) {
  const QString key = name.toUpper();
  for (qsizetype i = 0; i < syncDatasets.size(); ++i) {
    if (syncDatasets[i].first == key) {
      syncDatasets.removeAt(i);
      return;
    }
  }
}

int TdmModAnaDB::SyncDatasetIndex(TZfQueryCollection *dataSet) const {
  if (!dataSet) return -1;
  const QString key = dataSet->objectName().toUpper();
  for (qsizetype i = 0; i < syncDatasets.size(); ++i)
    if (syncDatasets[i].first == key) return int(i);
  return -1;
}

void TdmModAnaDB::SyncDatasetClear() {
  syncDatasets.clear();
  syncValues.clear();
}

void TdmModAnaDB::SyncDatasets() {
  if (syncSwitch == 0) return;
  // A reopened detail may make its frame register or remove datasets: walk a copy.
  const auto registered = syncDatasets;
  for (const auto &entry : registered)
    if (entry.second) SyncDataset(entry.second, QStringLiteral("iAnaId"), GetValueIAnaId(), false);
}

void TdmModAnaDB::SyncDataset(TZfQueryCollection *dataSet, const QString &paramName, const QVariant &value,
                              bool forced) {
  const QString key = dataSet->objectName().toUpper();
  const bool changed = value.toString() != syncValues.value(key);
  TSqlWaitCursor wait;
  if (!changed || !(forced || SyncDatasetIndex(dataSet) >= 0)) return;
  TZfParam *param = dataSet->FindParam(paramName);
  if (!param) param = &dataSet->AddParam(paramName, TZfFieldType::Integer);
  param->SetValue(value);
  dataSet->Close();
  dataSet->Open();
  syncValues.insert(key, value.toString());
}

// ---- Diagnostics ----

void TdmModAnaDB::GetCurrentRecordInfo(TZfQueryCollection *dataSet, Qt::KeyboardModifiers modifiers,
                                       Qt::MouseButtons buttons) {
  const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
  if ((modifiers & all) != all || !(buttons & Qt::RightButton) || !dataSet || !dataSet->Active()) return;
  QStringList lines;
  for (int i = 0; i < dataSet->FieldCount(); ++i)
    lines << dataSet->Fields(i).FieldName() + QStringLiteral(" = ") + dataSet->Fields(i).AsString();
  ZfDocMessageBox(QStringLiteral("Valori della riga corrente"), lines.join(QLatin1Char('\n')), MB_OK);
  ZfDocMessageBox(QStringLiteral("Query di %1: %2").arg(dataSet->objectName(),
                                                         QLatin1String(dataSet->metaObject()->className())),
                  dataSet->CommandText(), MB_OK);
}
