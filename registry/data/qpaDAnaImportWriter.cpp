#include "registry/data/qpaDAnaImportWriter.h"

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDAuxAbt.h"
#include "registry/data/qpaDAuxAna.h"
#include "registry/data/qpaDAuxGpt.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaDDBFilter.h"
#include "registry/data/qpaUQrySupport.h"

#include <algorithm>

namespace {

constexpr int residence = 1;  // TLOC_LOCAZIONI

// The person list of the registry windows, reduced to no row: the import only appends to it.
TAnaFilter emptyList(TAnaFilterCAG category) {
  TAnaFilter filter;
  filter.Categoria = category;
  filter.FilterType = filterMany;
  filter.SqlSelect = LoadQueryStr(QStringLiteral(
      "SELECT DISTINCT ANA.iAnaId, ANA.sAnaCognome, ANA.sAnaNome, ANA.dAnaNascita, ANA.sAnaCodFiscale, "
      "ANA.iIOCtrlCode, ANA.sAnaCognomeNomeIdx, ANA.iSrpcID, ANA.iSrpcID AS iSrpcIDCom, ANA.iSrpcID AS iSrpcIDSta, "
      "SRPC.icomid, SRPC.istaid, ANACAG.iAnaCagId, ANACAG.sAnaCagCode, CAG.iCagId, CAG.sCagLDescZefro, "
      "SEX.sSexSDesc, ANASTC.iAnaStcId, ANASTC.iStcSexId, ANA.iVomID, VOM.sVomDesc, ANA.ISEXID, ANA.LANACONSPRIVACY, "
      "ANA.SANAPWPERT, 'kqb_ANA_Select' AS qid FROM TANA_ANAGRAFICHE ANA INNER JOIN TANACAG ANACAG ON ANA.iAnaId = "
      "ANACAG.iAnaId INNER JOIN TCAG_ANACATEG CAG ON CAG.iCagId = ANACAG.iCagId LEFT JOIN TVOM_VIVOMORTO VOM ON "
      "VOM.iVomID = ANA.iVomID LEFT JOIN TSRPC SRPC ON ANA.isrpcid = SRPC.isrpcid LEFT JOIN TANASTC ANASTC ON "
      "ANA.iAnaId = ANASTC.iAnaId LEFT JOIN TSTCSEX STCSEX ON STCSEX.iStcSexId = ANASTC.iStcSexId LEFT JOIN TSEX_SESSO "
      "SEX ON SEX.iSexId = ANA.iSexId WHERE (ANA.dDelete IS NULL)")) + QLatin1Char(' ');
  filter.SqlWhere = Format(AnaFilters[0], {int(category)}) + QStringLiteral(" AND (ANA.iAnaId = -1) ");
  return filter;
}

}  // namespace

TqpaImportWriter::TqpaImportWriter(TZfSQLConnection *connection) : connection(connection) {}

TqpaImportWriter::~TqpaImportWriter() = default;

// The person of the registry a person of the file is (created when new); what was done goes into done.
int TqpaImportWriter::Person(const TqpaImportPerson &p, TAnaFilterCAG category, QStringList &done, bool &created) {
  TdmModAnaDB &dm = module(category);
  int key = p.matched;
  created = key <= 0;
  if (created) {
    TZfQueryCollection *list = dm.xqcAnaBase;
    list->Append();
    list->FieldByName(QStringLiteral("SANACOGNOME")).SetValue(p.surname);
    list->FieldByName(QStringLiteral("SANANOME")).SetValue(p.name);
    if (p.birth.isValid()) list->FieldByName(QStringLiteral("DANANASCITA")).SetValue(p.birth);
    list->FieldByName(QStringLiteral("ISEXID")).SetValue(p.sex);
    if (!p.taxCode.isEmpty()) list->FieldByName(QStringLiteral("SANACODFISCALE")).SetValue(p.taxCode);
    if (p.birthPlaceCom) list->FieldByName(QStringLiteral("ISRPCIDCOM")).SetValue(p.birthPlaceCom);
    if (p.birthPlaceSta) list->FieldByName(QStringLiteral("ISRPCIDSTA")).SetValue(p.birthPlaceSta);
    list->FieldByName(QStringLiteral("SANACAGCODE")).SetValue(dm.dmAuxAna->NuovaMatricolaGet(category));
    list->Post();
    key = list->FieldByName(QStringLiteral("IANAID")).Value().toInt();
    if (key <= 0) throw EZfError(QStringLiteral("La persona %1 %2 non è stata salvata.").arg(p.surname, p.name));
    done << QStringLiteral("creata (n. %1)").arg(key);
  } else {
    done << QStringLiteral("già presente (n. %1)").arg(key);
    if (count(QStringLiteral("SELECT COUNT(*) FROM TANACAG WHERE iAnaId = :a AND iCagId = :b"), key, int(category)) == 0) {
      at(dm, key);
      dm.SyncDataset(dm.xqcAnaCAg, QStringLiteral("iAnaID"), key, true);
      dm.xqcAnaCAg->Append();
      dm.xqcAnaCAg->FieldByName(QStringLiteral("ICAGID")).SetValue(int(category));
      dm.xqcAnaCAg->FieldByName(QStringLiteral("SANACAGCODE")).SetValue(dm.dmAuxAna->NuovaMatricolaGet(category));
      dm.xqcAnaCAg->Post();
      done << QStringLiteral("aggiunta alla categoria %1").arg(TqpaAnaImport::CategoryName(int(category)));
    }
  }
  return key;
}

// The person's details of the file that the registry does not hold yet (a person created by this import holds
// none).
void TqpaImportWriter::Details(int key, bool fresh, const TqpaImportPerson &p, TAnaFilterCAG category, int &addressHolder,
             QStringList &done) {
  TdmModAnaDB &dm = module(category);
  if (p.homePlace) {
    if (!fresh && dm.dmAuxAbt->ISAbtTypeExists(key, residence, QString())) {
      done << QStringLiteral("residenza già registrata");
    } else if (addressHolder > 0) {
      at(dm, key);
      dm.dmAuxAbt->AbtShareGet(residence, addressHolder);
      done << QStringLiteral("residenza condivisa con n. %1").arg(addressHolder);
    } else {
      at(dm, key);
      dm.SyncDataset(dm.xqcAnaAbt, QStringLiteral("ianaid"), key, true);
      TZfQueryCollection *rows = dm.xqcAnaAbt;
      rows->Append();
      rows->FieldByName(QStringLiteral("ILOCID")).SetValue(residence);
      rows->FieldByName(QStringLiteral("SABTINDIRIZZO")).SetValue(p.address);
      rows->FieldByName(QStringLiteral("ISRPCID")).SetValue(p.homePlace);
      if (!p.cap.isEmpty()) rows->FieldByName(QStringLiteral("SCAPVALUE")).SetValue(p.cap);
      rows->Post();
      addressHolder = key;
      done << QStringLiteral("residenza");
    }
  }
  if (!p.phone.isEmpty()) {
    if (!fresh && hasPhone(key, p.phone)) {
      done << QStringLiteral("telefono già registrato");
    } else {
      append(dm, key, dm.xqcAnaTel, QStringLiteral("iAnaId"), QStringLiteral("STELTELEFONO"), p.phone);
      done << QStringLiteral("telefono");
    }
  }
  if (!p.email.isEmpty()) {
    if (!fresh && count(QStringLiteral("SELECT COUNT(*) FROM TEML_EMAIL WHERE iAnaId = :a AND "
                                       "LOWER(TRIM(sEmlEMail)) = :b"),
                        key, p.email.toLower()) > 0) {
      done << QStringLiteral("e-mail già registrata");
    } else {
      append(dm, key, dm.xqcAnaEMail, QStringLiteral("iAnaID"), QStringLiteral("SEMLEMAIL"), p.email);
      done << QStringLiteral("e-mail");
    }
  }
  if (p.citizenship) {
    if (!fresh && count(QStringLiteral("SELECT COUNT(*) FROM TANACITT WHERE iAnaId = :a"), key) > 0) {
      done << QStringLiteral("cittadinanza già registrata");
    } else {
      append(dm, key, dm.xqcAnaCitt, QStringLiteral("IANAID"), QStringLiteral("ISTAID"), p.citizenship);
      done << QStringLiteral("cittadinanza");
    }
  }
}

// The relation of the pupil to the parent, as the relation list writes it for a person picked from the registry.
bool TqpaImportWriter::Relation(int pupil, int parent, int kinship, bool fresh) {
  if (!fresh && count(QStringLiteral("SELECT COUNT(*) FROM TANAGPT WHERE iAnaId = :a AND iAnaId_P = :b AND dEnd IS NULL AND "
                           "dDelete IS NULL"),
            pupil, parent) > 0)
    return false;
  const Stored stored = storedPerson(parent);
  TdmModAnaDB &dm = module(afi_CAG_Alunni);
  at(dm, pupil);
  dm.SyncDataset(dm.xqcAnaGpt, QStringLiteral("iAnaId"), pupil, true);
  TZfQueryCollection *rows = dm.xqcAnaGpt;
  rows->Append();
  TDatiTutore chosen;
  chosen.iAnaId = parent;
  chosen.sAnaCognome = stored.surname;
  chosen.sAnaNome = stored.name;
  chosen.dAnaNascita = stored.birth;
  dm.dmAuxGpt->SetChoosed_iAnaID_P(chosen);
  rows->FieldByName(QStringLiteral("IANAID")).SetValue(pupil);
  rows->FieldByName(QStringLiteral("IANAID_P")).SetValue(parent);
  rows->FieldByName(QStringLiteral("SANACOGNOME")).SetValue(stored.surname);
  rows->FieldByName(QStringLiteral("SANANOME")).SetValue(stored.name);
  if (stored.birth.isValid()) rows->FieldByName(QStringLiteral("DANANASCITA")).SetValue(stored.birth);
  rows->FieldByName(QStringLiteral("IGPTID")).SetValue(kinship);
  rows->Post();
  return true;
}

// The pupil's place in the class of the current year, unless the pupil already has one this year. The pupil's
// row of the pupils' category is locked first, as the school's placements do.
QString TqpaImportWriter::Placement(int pupil, int clsPst, const QString &className) {
  TZfQuery lock(connection);
  lock.SetSQL(QStringLiteral("SELECT iAnaCagId FROM TANACAG WHERE iAnaId = :a AND iCagId = 1 WITH LOCK"));
  lock.ParamByName(QStringLiteral("a")).SetValue(pupil);
  for (lock.Open(); !lock.Eof(); lock.Next()) continue;
  lock.Close();
  TZfQuery year(connection);
  year.SetSQL(QStringLiteral(
      "SELECT ans.dAnsZefroInizio, ans.dAnsZefroFine, (SELECT COUNT(*) FROM TSIT_SITUAZIONI sit INNER JOIN TCLSPST "
      "cp ON cp.iClsPstId = sit.iClsPstId INNER JOIN TCLS_CLASSI c ON c.iClsId = cp.iClsId WHERE sit.iAnaId = :a AND "
      "sit.iSitOrdine = 1 AND c.dStart BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine) FROM TCLSPST clspst "
      "INNER JOIN TCLS_CLASSI cls ON cls.iClsId = clspst.iClsId INNER JOIN TANS_ANNISCOLAST ans ON cls.dStart "
      "BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine WHERE clspst.iClsPstId = :p"));
  year.ParamByName(QStringLiteral("a")).SetValue(pupil);
  year.ParamByName(QStringLiteral("p")).SetValue(clsPst);
  year.Open();
  if (year.Eof()) throw EZfError(QStringLiteral("La classe %1 non esiste più.").arg(className));
  if (year.Fields(2).AsInteger() > 0) return QStringLiteral("già in una classe dell'anno");
  const QDate start = std::max(QDate::currentDate(), year.Fields(0).AsDate());
  TZfQuery insert(connection);
  insert.SetSQL(QStringLiteral("INSERT INTO TSIT_SITUAZIONI (iSitId, iAnaId, iClsPstId, dStart, iSitOrdine) "
                               "VALUES ((SELECT L_ICNTID FROM PYSETGETID('TSIT_SITUAZIONI', NULL)), :a, :p, :d, 1)"));
  insert.ParamByName(QStringLiteral("a")).SetValue(pupil);
  insert.ParamByName(QStringLiteral("p")).SetValue(clsPst);
  insert.ParamByName(QStringLiteral("d")).SetValue(std::min(start, year.Fields(1).AsDate()));
  insert.ExecSQL();
  return QStringLiteral("classe %1").arg(className);
}

// The registry window's data module of the category, made when first needed.
TdmModAnaDB &TqpaImportWriter::module(TAnaFilterCAG category) {
  std::unique_ptr<TdmModAnaDB> &dm = modules[int(category)];
  if (!dm) {
    dm = std::make_unique<TdmModAnaDB>();
    dm->SetConnessione(connection);
    dm->AnaFilterPush(emptyList(category));
    dm->xqcAnaBase->Open();
  }
  return *dm;
}

void TqpaImportWriter::at(TdmModAnaDB &dm, int key) { dm.SetValueIAnaId(key); }

void TqpaImportWriter::append(TdmModAnaDB &dm, int key, TZfQueryCollection *rows, const QString &param, const QString &field,
            const QVariant &value) {
  at(dm, key);
  dm.SyncDataset(rows, param, key, true);
  rows->Append();
  rows->FieldByName(field).SetValue(value);
  rows->Post();
}

int TqpaImportWriter::count(const QString &sql, const QVariant &a, const QVariant &b) {
  TZfQuery q(connection);
  q.SetSQL(sql);
  q.ParamByName(QStringLiteral("a")).SetValue(a);
  if (q.FindParam(QStringLiteral("b"))) q.ParamByName(QStringLiteral("b")).SetValue(b);
  q.Open();
  return q.Fields(0).AsInteger();
}

bool TqpaImportWriter::hasPhone(int key, const QString &phone) {
  const auto digits = [](const QString &text) {
    QString out;
    for (const QChar c : text)
      if (c.isDigit()) out += c;
    return out;
  };
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT sTelTelefono FROM TTEL_TELEFONO WHERE iAnaId = :a"));
  q.ParamByName(QStringLiteral("a")).SetValue(key);
  for (q.Open(); !q.Eof(); q.Next())
    if (digits(q.Fields(0).AsString()) == digits(phone)) return true;
  return false;
}

TqpaImportWriter::Stored TqpaImportWriter::storedPerson(int key) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT sAnaCognome, sAnaNome, dAnaNascita FROM TANA_ANAGRAFICHE WHERE iAnaId = :a"));
  q.ParamByName(QStringLiteral("a")).SetValue(key);
  q.Open();
  if (q.Eof()) throw EZfError(QStringLiteral("La persona n. %1 non è più nell'anagrafe.").arg(key));
  return {q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).IsNull() ? QDate() : q.Fields(2).AsDate()};
}
