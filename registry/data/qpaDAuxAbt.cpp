#include "registry/data/qpaDAuxAbt.h"

#include "host/data/ZfDataField.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfTransaction.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfInteraction.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUKonst.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaDAuxGeo.h"

namespace {

const QString abitazTable = QStringLiteral("TABT_ABITAZ");
const QString anaAbtTable = QStringLiteral("TANAABT");
const QString abtLocTable = QStringLiteral("TABTLOC");

// The start of a link that holds since always.
const QDate always(1, 1, 1);

int integerOr(const QVariant &value, int fallback) {
  if (value.isNull()) return fallback;
  bool ok = false;
  const int number = value.toString().trimmed().toInt(&ok);
  return ok ? number : fallback;
}

QVariant valueOf(const TZfQueryProp &prop, const QString &name) { return prop.Values().GetValByNames(name); }

// A field of the row being saved as it is stored; a new row has none.
QVariant storedValue(const TZfQueryProp &prop, const QString &name) {
  TZfQueryCollection *dataSet = prop.DataSet();
  if (!dataSet || dataSet->State() == TZfDataSetState::Insert || dataSet->IsEmpty()) return {};
  TZfDataField *field = dataSet->FindField(name);
  return field ? field->Value() : QVariant();
}

[[noreturn]] void refuse(const QString &message) {
  ZfMessageBox(message, MB_OK | MB_ICONWARNING);
  ZfAbort();
}

TAbtSharedInfo sharedInfo(const TZfQueryProp &prop, int person) {
  TAbtSharedInfo info;
  info.iAnaId = person;
  info.iAbtId = integerOr(valueOf(prop, QStringLiteral("iAbtID")), 0);
  info.sAbtIndirizzo = valueOf(prop, QStringLiteral("sAbtIndirizzo")).toString();
  info.sComDesc = valueOf(prop, QStringLiteral("sComDesc")).toString();
  info.sCapValue = valueOf(prop, QStringLiteral("sCapValue")).toString();
  info.sFraQuaDesc = valueOf(prop, QStringLiteral("sFraQuaDesc")).toString();
  return info;
}

}  // namespace

IAbtSharedDialog::~IAbtSharedDialog() = default;

TdmAuxAbt::TdmAuxAbt(QObject *owner) : TdmAux(owner) {
  setObjectName(QStringLiteral("dmAuxAbt"));

  qcdCAPElenco = new TZfQueryCollection(this);
  qcdCAPElenco->setObjectName(QStringLiteral("qcdCAPElenco"));
  qcdCAPElenco->SetCommandText(LoadQueryStr(QStringLiteral(
      "SELECT DISTINCT cap.scapvalue FROM tcomcap comcap LEFT JOIN tcap cap ON cap.icapid = comcap.icapid WHERE "
      "(comcap.ddelete IS NULL) AND (comcap.dend IS NULL) AND (cap.ddelete IS NULL) AND (comcap.isrpcid = "
      ":isrpcid)")));
  qcdCAPElenco->AddParam(QStringLiteral("isrpcid"), TZfFieldType::Integer).SetValue(0);

  qcdFraQuaElenco = new TZfQueryCollection(this);
  qcdFraQuaElenco->setObjectName(QStringLiteral("qcdFraQuaElenco"));
  qcdFraQuaElenco->SetCommandText(LoadQueryStr(QStringLiteral(
      "SELECT DISTINCT fraqua.sfraquadesc FROM tcomcap comcap LEFT JOIN tfraqua fraqua ON fraqua.ifraquaid = "
      "comcap.ifraquaid WHERE (comcap.ddelete IS NULL) AND (comcap.dend IS NULL) AND (fraqua.ddelete IS NULL) AND "
      "(comcap.isrpcid = :isrpcid)")));
  qcdFraQuaElenco->AddParam(QStringLiteral("isrpcid"), TZfFieldType::Integer).SetValue(0);

  qcdAbtShared = new TZfQueryCollection(this);
  qcdAbtShared->setObjectName(QStringLiteral("qcdAbtShared"));
  qcdAbtShared->SetReadOnly(true);
  qcdAbtShared->SetCommandText(LoadQueryStr(QStringLiteral(
      "SELECT ANA.iAnaID, ANA.sanacognome || ' ' || ANA.sananome as Nome, ANA.dananascita, LOC.slocsdesc as Tipo "
      "FROM TAnaAbt ANAABT LEFT JOIN TAbt_Abitaz ABT ON ABT.iabtid = ANAABT.iabtid LEFT JOIN TAna_Anagrafiche ANA "
      "ON ANAABT.ianaid = ANA.ianaid LEFT JOIN TAbtLoc ABTLOC ON ANAABT.ianaabtid = ABTLOC.ianaabtid LEFT JOIN "
      "TLoc_Locazioni LOC ON LOC.ilocid = ABTLOC.ilocid WHERE (ANAABT.ianaid <> :ianaid) AND (ABT.iabtid = "
      ":iabtid) AND (LOC.ilocid LIKE :ilocid) AND (ANAABT.ddelete IS NULL) AND (ANAABT.dend IS NULL) AND "
      "(ABTLOC.ddelete IS NULL) AND (ABTLOC.dend IS NULL) AND (ANA.ddelete IS NULL)")));
  qcdAbtShared->AddParam(QStringLiteral("ianaid"), TZfFieldType::Integer);
  qcdAbtShared->AddParam(QStringLiteral("iabtid"), TZfFieldType::Integer);
  qcdAbtShared->AddParam(QStringLiteral("ilocid"), TZfFieldType::String);

  // The links of other persons to the address that are history: ended or removed, without a current location
  // type, or of a person removed from the registry. They keep the address as it was.
  qquAbtPastLinks = new TZfQuery(nullptr, this);
  qquAbtPastLinks->setObjectName(QStringLiteral("qquAbtPastLinks"));
  qquAbtPastLinks->SetSQL(LoadQueryStr(QStringLiteral(
      "SELECT FIRST 1 ANAABT.ianaabtid FROM TAnaAbt ANAABT INNER JOIN TAna_Anagrafiche ANA ON ANA.ianaid = "
      "ANAABT.ianaid WHERE (ANAABT.iabtid = :iabtid) AND (ANAABT.ianaid <> :ianaid) AND ((ANAABT.ddelete IS NOT "
      "NULL) OR (ANAABT.dend IS NOT NULL) OR (ANA.ddelete IS NOT NULL) OR NOT EXISTS (SELECT 1 FROM TAbtLoc ABTLOC "
      "WHERE (ABTLOC.ianaabtid = ANAABT.ianaabtid) AND (ABTLOC.ddelete IS NULL) AND (ABTLOC.dend IS NULL)))")));

  // With Yes, the persons who live at the address now follow the change to the copy.
  qquAbtMoveSharers = new TZfQuery(nullptr, this);
  qquAbtMoveSharers->setObjectName(QStringLiteral("qquAbtMoveSharers"));
  qquAbtMoveSharers->SetSQL(LoadQueryStr(QStringLiteral(
      "UPDATE TAnaAbt x SET x.iabtid = :icopy WHERE x.ianaabtid IN (SELECT ANAABT.ianaabtid FROM TAnaAbt ANAABT "
      "INNER JOIN TAna_Anagrafiche ANA ON ANA.ianaid = ANAABT.ianaid WHERE (ANAABT.iabtid = :iabtid) AND "
      "(ANAABT.ianaid <> :ianaid) AND (ANAABT.ddelete IS NULL) AND (ANAABT.dend IS NULL) AND (ANA.ddelete IS NULL) "
      "AND EXISTS (SELECT 1 FROM TAbtLoc ABTLOC WHERE (ABTLOC.ianaabtid = ANAABT.ianaabtid) AND (ABTLOC.ddelete IS "
      "NULL) AND (ABTLOC.dend IS NULL)))")));

  qquAbtLocTest = new TZfQuery(nullptr, this);
  qquAbtLocTest->setObjectName(QStringLiteral("qquAbtLocTest"));
  qquAbtLocTest->SetSQL(LoadQueryStr(QStringLiteral(
      "SELECT ANAABT.ianaabtid, ANAABT.iabtid, ANAABT.ianaid, ABTLOC.iabtlocid, ABTLOC.ilocid FROM TAnaAbt ANAABT "
      "LEFT JOIN TAbtLoc ABTLOC ON ANAABT.ianaabtid = ABTLOC.ianaabtid WHERE (ANAABT.ddelete IS NULL) AND "
      "(ANAABT.dend IS NULL) AND (ABTLOC.ddelete IS NULL) AND (ABTLOC.dend IS NULL) AND (ANAABT.ianaid = :ianaid) "
      "AND (ABTLOC.ilocid = :ilocid)")));
}

TdmAuxAbt::~TdmAuxAbt() = default;

TdmModAnaDB *TdmAuxAbt::DataModule() const {
  auto *dm = qobject_cast<TdmModAnaDB *>(parent());
  if (!dm) throw EZfInternalError(QStringLiteral("TdmAuxAbt deve appartenere a un TdmModAnaDB."));
  return dm;
}

void TdmAuxAbt::InitComponents() {
  TdmAux::InitComponents();
  if (!resolver) resolver = std::make_unique<TComuneOfAbt>(parent());
  resolver->SetConnection(Connessione());
}

// ---- The save of the address list ----

void TdmAuxAbt::AbtBeforeExec(TZfQueryProp &prop, bool &, bool &) {
  const QString table = prop.TableName().trimmed().toUpper();
  switch (prop.Kind()) {
    case TZfQueryProp::Insert: insertRow(prop, table); break;
    case TZfQueryProp::Update: updateRow(prop, table); break;
    case TZfQueryProp::Delete: deleteRow(prop, table); break;
    default: break;
  }
}

void TdmAuxAbt::AbtAfterExec(TZfQueryProp &prop) {
  if (prop.Kind() != TZfQueryProp::Insert) return;
  generated.insert(prop.TableName().trimmed().toUpper(), integerOr(valueOf(prop, QStringLiteral("ZFGENID")), 0));
}

void TdmAuxAbt::insertRow(TZfQueryProp &prop, const QString &table) {
  const int person = DataModule()->GetValueIAnaId();
  if (table == abitazTable) {
    ControllaParametro(prop, QStringLiteral("dStart"), always);
    ControllaParametro(prop, QStringLiteral("iComCapID"), linkOfSavedRow(prop));
  } else if (table == anaAbtTable) {
    ControllaParametro(prop, QStringLiteral("iAbtID"), generated.value(abitazTable));
    ControllaParametro(prop, QStringLiteral("iAnaID"), person);
    ControllaParametro(prop, QStringLiteral("dStart"), always);
  } else if (table == abtLocTable) {
    ControllaParametro(prop, QStringLiteral("iAnaAbtID"), generated.value(anaAbtTable));
    ControllaParametro(prop, QStringLiteral("dStart"), always);
    if (ISAbtTypeExists(person, integerOr(valueOf(prop, QStringLiteral("iLocID")), 0), qpaUKonst::_qpa_00003()))
      ZfAbort();
  }
}

void TdmAuxAbt::updateRow(TZfQueryProp &prop, const QString &table) {
  const int person = DataModule()->GetValueIAnaId();
  if (table == abitazTable) {
    duplicatedAbt = 0;
    const int address = integerOr(valueOf(prop, QStringLiteral("iAbtID")), 0);
    ControllaParametro(prop, QStringLiteral("iAbtID"), address);
    const int link = linkOfSavedRow(prop);
    // Only Yes changes the address of everybody who lives there now; otherwise this person gets a changed copy.
    // Persons who left, or were removed, keep the address as it was: the change then goes to a copy, which those
    // who live there now follow on Yes.
    const bool shared = ISAbtCondivisa(person, address, QStringLiteral("%"));
    const bool forAll = shared && AskShared(sharedInfo(prop, person), true) == IDYES;
    const bool past = hasPastLinks(person, address);
    if (past || (shared && !forAll))
      duplicatedAbt = RecordDuplicate(Connessione(), QStringLiteral("TAbt_Abitaz"), QStringLiteral("iAbtID"), address);
    if (forAll && past) {
      qquAbtMoveSharers->ParamByName(QStringLiteral("icopy")).SetValue(duplicatedAbt);
      qquAbtMoveSharers->ParamByName(QStringLiteral("iabtid")).SetValue(address);
      qquAbtMoveSharers->ParamByName(QStringLiteral("ianaid")).SetValue(person);
      qquAbtMoveSharers->ExecSQL();
    }
    ControllaParametro(prop, QStringLiteral("iComCapID"), link);
  }
  if (duplicatedAbt > 0 && (table == abitazTable || table == anaAbtTable)) {
    ControllaParametro(prop, QStringLiteral("iAbtID"), duplicatedAbt);
    ControllaParametro(prop, QStringLiteral("iAnaAbtID"), valueOf(prop, QStringLiteral("iAnaAbtID")));
  }
}

void TdmAuxAbt::deleteRow(TZfQueryProp &prop, const QString &table) {
  const int abtLoc = integerOr(valueOf(prop, QStringLiteral("iAbtLocID")), 0);
  const int address = integerOr(valueOf(prop, QStringLiteral("iAbtID")), 0);
  const QString type = valueOf(prop, QStringLiteral("iLocID")).toString();
  if (abtLoc != deletingRow) {
    deletingRow = abtLoc;
    deleteAnswer = 0;
  }
  if (deleteAnswer == 0) {
    deleteAnswer = 1;
    const int person = DataModule()->GetValueIAnaId();
    if (ISAbtCondivisa(person, address, type) && AskShared(sharedInfo(prop, person), true) == IDYES) deleteAnswer = 2;
  }
  if (table != abtLocTable) return;
  ControllaParametro(prop, QStringLiteral("iAbtLocID"), abtLoc);
  ControllaParametro(prop, QStringLiteral("DeleteExtend"), deleteAnswer == 2 ? 1 : 0);
  ControllaParametro(prop, QStringLiteral("iAbtID"), address);
  ControllaParametro(prop, QStringLiteral("iLocID"), type);
}

int TdmAuxAbt::linkOfSavedRow(TZfQueryProp &prop) {
  int place = integerOr(valueOf(prop, QStringLiteral("iSrpcID")), 0);
  if (place <= 0) refuse(tr("Il comune non può essere vuoto"));
  // A place chosen or changed now must be valid today; the user may keep one that is not, or take its successor.
  const bool newPlace = prop.Kind() == TZfQueryProp::Insert || integerOr(storedValue(prop, QStringLiteral("iSrpcID")), 0) != place;
  if (newPlace && place != acceptedPlace) {
    place = DataModule()->dmAuxGeo->ControllaComune(place, QDate::currentDate(), true);
    if (place <= 0) refuse(tr("L'indirizzo non è stato salvato: indicare un comune valido."));
    ControllaParametro(prop, QStringLiteral("iSrpcID"), place);
  }
  resolver->Fissa(place, valueOf(prop, QStringLiteral("sCapValue")).toString(),
                  valueOf(prop, QStringLiteral("sFraQuaDesc")).toString(),
                  valueOf(prop, QStringLiteral("sComDesc")).toString());
  const int link = resolver->CtrEsistenza_2(cetCtrInsert);
  if (link <= 0)
    refuse(tr("L'indirizzo non è stato salvato: impossibile collegare il comune, il C.A.P. e la frazione indicati."));
  return link;
}

// ---- Questions ----

bool TdmAuxAbt::ISAbtCondivisa(int iAnaId, int iAbtId, const QString &iLocId) {
  qcdAbtShared->Close();
  qcdAbtShared->ParamByName(QStringLiteral("ianaid")).SetValue(iAnaId);
  qcdAbtShared->ParamByName(QStringLiteral("iabtid")).SetValue(iAbtId);
  qcdAbtShared->ParamByName(QStringLiteral("ilocid")).SetValue(iLocId);
  qcdAbtShared->Open();
  return !qcdAbtShared->IsEmpty();
}

bool TdmAuxAbt::hasPastLinks(int iAnaId, int iAbtId) {
  qquAbtPastLinks->Close();
  qquAbtPastLinks->ParamByName(QStringLiteral("iabtid")).SetValue(iAbtId);
  qquAbtPastLinks->ParamByName(QStringLiteral("ianaid")).SetValue(iAnaId);
  qquAbtPastLinks->Open();
  const bool found = !qquAbtPastLinks->Eof();
  qquAbtPastLinks->Close();
  return found;
}

bool TdmAuxAbt::ISAbtTypeExists(int iAnaId, int iLocId, const QString &message) {
  qquAbtLocTest->Close();
  qquAbtLocTest->ParamByName(QStringLiteral("ianaid")).SetValue(iAnaId);
  qquAbtLocTest->ParamByName(QStringLiteral("ilocid")).SetValue(iLocId);
  qquAbtLocTest->Open();
  const bool exists = !qquAbtLocTest->Eof();
  qquAbtLocTest->Close();
  if (exists && !message.isEmpty()) ZfMessageBox(message, MB_OK | MB_ICONWARNING);
  return exists;
}

int TdmAuxAbt::AskShared(const TAbtSharedInfo &address, bool askAgain) {
  if (!askAgain && lastShared.iAnaId == address.iAnaId && lastShared.iAbtId == address.iAbtId)
    return lastShared.answer;
  int answer = IDNO;
  if (GetClass(QStringLiteral("TfmAbtSharedDialog"))) {
    std::unique_ptr<QObject> form(CreateByName(QStringLiteral("TfmAbtSharedDialog"), nullptr));
    auto *dialog = dynamic_cast<IAbtSharedDialog *>(form.get());
    if (!dialog) throw EZfInternalError(QStringLiteral("TfmAbtSharedDialog non è il dialogo degli indirizzi condivisi."));
    answer = dialog->EseguiDialogScelta(this, address);
  } else {
    QStringList sharers;
    for (qcdAbtShared->First(); !qcdAbtShared->Eof(); qcdAbtShared->Next())
      sharers << qcdAbtShared->FieldByName(QStringLiteral("Nome")).AsString() + QStringLiteral(" (") +
                     qcdAbtShared->FieldByName(QStringLiteral("Tipo")).AsString() + QLatin1Char(')');
    answer = ZfMessageBox(tr("L'indirizzo del soggetto selezionato è condiviso dai soggetti sotto elencati.") +
                              QStringLiteral("\n\n") + sharers.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                              tr("Estendere le variazioni a tutti i soggetti interessati ?"),
                          MB_YESNO | MB_ICONQUESTION);
  }
  if (!askAgain) lastShared = {address.iAnaId, address.iAbtId, answer};
  return answer;
}

// ---- Commands ----

int TdmAuxAbt::currentRowInt(const QString &field) const {
  TZfQueryCollection *rows = DataModule()->xqcAnaAbt;
  if (!rows->Active() || rows->IsEmpty()) return 0;
  return rows->FieldByName(field).AsInteger();
}

int TdmAuxAbt::newKey(const QString &table) {
  const int key = SP_SetGetID(table);
  if (key <= 0) throw EZfError(tr("Impossibile ottenere un nuovo identificativo per la tabella %1.").arg(table));
  return key;
}

void TdmAuxAbt::inOwnTransaction(const std::function<void()> &work) {
  TZfTransaction transaction(Connessione());
  transaction.StartTransaction();
  try {
    work();
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

int TdmAuxAbt::insertAnaAbt(int iAbtId, int iAnaId) {
  const int key = newKey(anaAbtTable);
  TZfQuery insert(Connessione());
  insert.SetSQL(LoadQueryStr(QStringLiteral(
      "INSERT INTO TAnaAbt (iAnaAbtID, iAbtID, iAnaID, dStart ) VALUES (:ZFGENID, :iAbtID, :iAnaID, :dStart )")));
  insert.ParamByName(QStringLiteral("ZFGENID")).SetValue(key);
  insert.ParamByName(QStringLiteral("iAbtID")).SetValue(iAbtId);
  insert.ParamByName(QStringLiteral("iAnaID")).SetValue(iAnaId);
  insert.ParamByName(QStringLiteral("dStart")).SetValue(always);
  insert.ExecSQL();
  return key;
}

void TdmAuxAbt::insertAbtLoc(int iLocId, int iAnaAbtId) {
  const int key = newKey(abtLocTable);
  TZfQuery insert(Connessione());
  insert.SetSQL(LoadQueryStr(QStringLiteral(
      "INSERT INTO TAbtLoc (iAbtLocID, iLocID, iAnaAbtID, dStart ) VALUES (:ZFGENID, :iLocID, :iAnaAbtID, :dStart )")));
  insert.ParamByName(QStringLiteral("ZFGENID")).SetValue(key);
  insert.ParamByName(QStringLiteral("iLocID")).SetValue(iLocId);
  insert.ParamByName(QStringLiteral("iAnaAbtID")).SetValue(iAnaAbtId);
  insert.ParamByName(QStringLiteral("dStart")).SetValue(always);
  insert.ExecSQL();
}

void TdmAuxAbt::AbtShareSelfInsert(int iLocId) {
  if (iLocId <= 0) return;
  const int person = DataModule()->GetValueIAnaId();
  const int link = currentRowInt(QStringLiteral("iAnaAbtID"));
  inOwnTransaction([&] {
    if (ISAbtTypeExists(person, iLocId, qpaUKonst::_qpa_00003())) ZfAbort();
    insertAbtLoc(iLocId, link);
  });
}

void TdmAuxAbt::AbtShareInsert(int iAnaId) {
  if (iAnaId <= 0) return;
  const int address = currentRowInt(QStringLiteral("iAbtID"));
  const int type = currentRowInt(QStringLiteral("iLocID"));
  inOwnTransaction([&] {
    if (ISAbtTypeExists(iAnaId, type, qpaUKonst::_qpa_00004())) ZfAbort();
    insertAbtLoc(type, insertAnaAbt(address, iAnaId));
  });
}

void TdmAuxAbt::AbtShareGet(int iLocId, int iAnaId) {
  const int person = DataModule()->GetValueIAnaId();
  inOwnTransaction([&] {
    // Only the address the person lives at now is taken, never one the person has left.
    TZfQuery source(Connessione());
    source.SetSQL(LoadQueryStr(QStringLiteral(
        "SELECT abt.iabtid FROM tanaabt anaabt INNER JOIN tabt_abitaz abt ON abt.iabtid = anaabt.iabtid INNER JOIN "
        "tabtloc abtloc ON anaabt.ianaabtid = abtloc.ianaabtid INNER JOIN tloc_locazioni loc ON loc.ilocid = "
        "abtloc.ilocid WHERE (anaabt.ianaid = :ianaid) AND (loc.ilocid = :ilocid) AND (anaabt.ddelete IS NULL) AND "
        "(anaabt.dend IS NULL) AND (abtloc.ddelete IS NULL) AND (abtloc.dend IS NULL) AND (abt.ddelete IS NULL) "
        "AND (abt.dend IS NULL)")));
    source.ParamByName(QStringLiteral("ianaid")).SetValue(iAnaId);
    source.ParamByName(QStringLiteral("ilocid")).SetValue(iLocId);
    source.Open();
    if (source.Eof()) refuse(qpaUKonst::_qpa_01019());
    const int address = source.Fields(0).AsInteger();
    source.Close();
    if (ISAbtTypeExists(person, iLocId, qpaUKonst::_qpa_00003())) ZfAbort();
    const int anaAbt = newKey(anaAbtTable);
    const int abtLoc = newKey(abtLocTable);
    TZfQuery insert(Connessione());
    insert.SetSQL(LoadQueryStr(QStringLiteral(
        "INSERT INTO tanaabt ( iAnaAbtID, iAbtID, iAnaID, dStart) VALUES (:iAnaAbtID, :iAbtID, :iAnaID, CURRENT_DATE )")));
    insert.ParamByName(QStringLiteral("iAnaAbtID")).SetValue(anaAbt);
    insert.ParamByName(QStringLiteral("iAbtID")).SetValue(address);
    insert.ParamByName(QStringLiteral("iAnaID")).SetValue(person);
    insert.ExecSQL();
    TZfQuery type(Connessione());
    type.SetSQL(LoadQueryStr(QStringLiteral(
        "INSERT INTO tabtloc ( iabtlocid, ilocid, ianaabtid, dstart) VALUES (:iAbtLocID, :iLocID, :iAnaAbtID, CURRENT_DATE)")));
    type.ParamByName(QStringLiteral("iAbtLocID")).SetValue(abtLoc);
    type.ParamByName(QStringLiteral("iLocID")).SetValue(iLocId);
    type.ParamByName(QStringLiteral("iAnaAbtID")).SetValue(anaAbt);
    type.ExecSQL();
  });
}

// ---- The other person-owned lists ----

void TdmAuxAbt::TelBeforeExec(TZfQueryProp &prop, bool &, bool &) {
  if (prop.TableName().trimmed().toUpper() != QLatin1String("TTEL_TELEFONO")) return;
  if (prop.Kind() != TZfQueryProp::Delete && valueOf(prop, QStringLiteral("sTelTelefono")).toString().trimmed().isEmpty())
    throw EZfError(tr("Indicare il numero telefonico."));
  if (prop.Kind() == TZfQueryProp::Insert)
    ControllaParametro(prop, QStringLiteral("iAnaID"), DataModule()->GetValueIAnaId());
  else
    ControllaParametro(prop, QStringLiteral("iTelID"), valueOf(prop, QStringLiteral("iTelID")));
}

void TdmAuxAbt::TelAfterExec(TZfQueryProp &) {}

void TdmAuxAbt::EmlBeforeExec(TZfQueryProp &prop, bool &, bool &) {
  if (prop.Kind() == TZfQueryProp::Insert)
    ControllaParametro(prop, QStringLiteral("iAnaID"), DataModule()->GetValueIAnaId());
  if (prop.Kind() == TZfQueryProp::Delete) return;
  const QString table = prop.TableName().trimmed().toUpper();
  if (table == QLatin1String("TEML_EMAIL") && valueOf(prop, QStringLiteral("sEmlEMail")).toString().trimmed().isEmpty())
    throw EZfError(tr("Indicare l'indirizzo e-mail."));
  if (table == QLatin1String("TANACITT")) citizenshipRow(prop);
}

// A citizenship names a state, once per person (the table's constraints say the same).
void TdmAuxAbt::citizenshipRow(const TZfQueryProp &prop) {
  const QVariant state = valueOf(prop, QStringLiteral("ISTAID"));
  if (integerOr(state, 0) <= 0) throw EZfError(tr("Indicare la cittadinanza."));
  TZfQuery twin(Connessione());
  twin.SetSQL(QStringLiteral("SELECT sta.SSTACITTLDESC FROM TANACITT anacitt INNER JOIN TSTA_STATI sta ON sta.ISTAID = "
                             "anacitt.ISTAID WHERE (anacitt.IANAID = :iAnaID) AND (anacitt.ISTAID = :iStaID) AND "
                             "(anacitt.IANACITTID <> :iAnaCittID)"));
  twin.ParamByName(QStringLiteral("iAnaID")).SetValue(DataModule()->GetValueIAnaId());
  twin.ParamByName(QStringLiteral("iStaID")).SetValue(integerOr(state, 0));
  twin.ParamByName(QStringLiteral("iAnaCittID"))
      .SetValue(prop.Kind() == TZfQueryProp::Update ? integerOr(valueOf(prop, QStringLiteral("ZFCURRID")), -1) : -1);
  twin.Open();
  if (twin.Eof()) return;
  const QString name = twin.Fields(0).AsString().trimmed();
  twin.Close();
  throw EZfError(tr("Cittadinanza %1 già presente.").arg(name));
}
