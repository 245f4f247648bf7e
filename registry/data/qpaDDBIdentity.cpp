// Identity checks and tax codes of TdmModAnaDB.

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfTransaction.h"
#include "host/support/ZfCodiceFiscale.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDAuxAna.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaDDBQueries.h"
#include "registry/data/qpaUQrySupport.h"

#include <QScopeGuard>

namespace {

QVariant dateValue(const QDate &date) { return date.isValid() ? QVariant(date) : ZfNullOf(TZfFieldType::Date); }

}  // namespace

// The same person whatever the case, blanks, accents or apostrophes of the names (their search keys are compared),
// and also a person stored without a birth date: the caller offers the one found for the user to decide. A person
// with the very birth date comes before one without.
TDatiBaseSoggetto TdmModAnaDB::EsisteSoggetto(const QString &cognome, const QString &nome, const QDate &nascita) {
  const QString surnameKey = AnaNameSearchKey(cognome);
  const QString nameKey = AnaNameSearchKey(nome);
  TZfQuery query(Connessione());
  query.SetSQL(LoadQueryStr(qpaDDBQueries::PersonLookup(nascita.isValid() ? qpaDDBQueries::PersonByData
                                                                           : qpaDDBQueries::PersonByName)));
  query.ParamByName(QStringLiteral("sAnaCognomeNomeIdx")).SetValue(surnameKey + QLatin1Char(' ') + nameKey);
  if (nascita.isValid()) query.ParamByName(QStringLiteral("dAnaNascita")).SetValue(dateValue(nascita));
  TDatiBaseSoggetto found;
  found.iAnaId = -1;
  for (query.Open(); !query.Eof(); query.Next()) {
    if (AnaNameSearchKey(query.FieldByName(QStringLiteral("sanacognome")).AsString()) != surnameKey ||
        AnaNameSearchKey(query.FieldByName(QStringLiteral("sananome")).AsString()) != nameKey)
      continue;
    found.iAnaId = query.FieldByName(QStringLiteral("ianaid")).AsInteger();
    found.sAnaCognome = query.FieldByName(QStringLiteral("sanacognome")).AsString();
    found.sAnaNome = query.FieldByName(QStringLiteral("sananome")).AsString();
    found.dAnaNascita = query.FieldByName(QStringLiteral("dananascita")).AsDate();
    found.iSrpcId = query.FieldByName(QStringLiteral("isrpcid")).AsInteger();
    found.sComDesc = query.FieldByName(QStringLiteral("scomdesc")).AsString();
    found.sSrpcCodCata = query.FieldByName(QStringLiteral("ssrpccodcata")).AsString();
    break;
  }
  return found;
}

TDatiBaseSoggetto TdmModAnaDB::EsisteSoggetto(int iAnaId, const QString &cognome, const QString &nome,
                                              const QDate &nascita) {
  TZfQuery query(Connessione());
  query.SetSQL(LoadQueryStr(qpaDDBQueries::PersonLookup(qpaDDBQueries::PersonByKey)));
  query.ParamByName(QStringLiteral("iAnaId")).SetValue(iAnaId);
  query.Open();
  TDatiBaseSoggetto found;
  if (query.Eof()) {
    found.iAnaId = -1;
    return found;
  }
  const bool same = query.FieldByName(QStringLiteral("sanacognome")).AsString() == cognome &&
                    query.FieldByName(QStringLiteral("sananome")).AsString() == nome &&
                    query.FieldByName(QStringLiteral("dananascita")).AsDate() == nascita;
  if (!same) return found;
  found.iAnaId = iAnaId;
  found.sAnaCognome = cognome;
  found.sAnaNome = nome;
  found.dAnaNascita = nascita;
  found.iSrpcId = query.FieldByName(QStringLiteral("isrpcid")).AsInteger();
  found.sComDesc = query.FieldByName(QStringLiteral("scomdesc")).AsString();
  found.sSrpcCodCata = query.FieldByName(QStringLiteral("ssrpccodcata")).AsString();
  return found;
}

bool TdmModAnaDB::EsisteCagCode(const QString &code, int iCagId, int iAnaId) {
  if (code.isEmpty()) return false;
  const bool other = iAnaId >= 1;
  TZfQuery query(Connessione());
  query.SetSQL(LoadQueryStr(qpaDDBQueries::CountCagCode + (other ? qpaDDBQueries::OtherPerson : QString())));
  query.ParamByName(QStringLiteral("sAnaCagCode")).SetValue(code);
  query.ParamByName(QStringLiteral("iCagID")).SetValue(iCagId);
  if (other) query.ParamByName(QStringLiteral("iAnaID")).SetValue(iAnaId);
  query.Open();
  return query.FieldByName(QStringLiteral("Numero")).AsInteger() > 0;
}

int TdmModAnaDB::ContaRecord(const QString &table, const QString &condition) {
  TZfQuery query(Connessione());
  QString sql = QStringLiteral("SELECT COUNT (*) AS Numero FROM ") + table;
  if (!condition.isEmpty()) sql += QStringLiteral(" WHERE ") + condition;
  query.SetSQL(sql);
  query.Open();
  return query.FieldByName(QStringLiteral("Numero")).AsInteger();
}

QString TdmModAnaDB::CalcolaCodiceFiscaleSoggetto(const QString &cognome, const QString &nome, const QString &sesso,
                                                  int iSrpcId, const QDate &nascita) {
  const QChar sex = sesso.isEmpty() ? QChar(0) : sesso.at(0);
  TZfQuery *codCata = dmAuxAna->qquCodCata;
  codCata->Close();
  codCata->ParamByName(QStringLiteral("isrpcid")).SetValue(iSrpcId);
  codCata->Open();
  const QString cadastralCode =
      codCata->Eof() ? QString() : codCata->FieldByName(QStringLiteral("SSRPCCODCATA")).AsString();
  try {
    return MakeCodiceFiscale(cognome, nome, cadastralCode, sex, nascita);
  } catch (...) {
    return QString();
  }
}

void TdmModAnaDB::CalcolaCodiceFiscaleGruppo(QStringList *report, const std::function<bool(int, int)> &progress) {
  if (!xqcAnaBase->Active()) return;
  xqcAnaBase->DisableControls();
  // Walking the list must not re-query the details of every person it passes.
  const int sync = syncSwitch;
  syncSwitch = 0;
  const auto restore = qScopeGuard([this, sync] {
    syncSwitch = sync;
    xqcAnaBase->EnableControls();
  });
  const TZfBookmark bookmark = xqcAnaBase->GetBookmark();

  // One transaction for the whole walk: an error leaves no code written, a stop keeps the ones written so far.
  TZfTransaction transaction(Connessione());
  transaction.StartTransaction();
  TZfQuery update(Connessione());
  update.SetSQL(LoadQueryStr(qpaDDBQueries::UpdateCodFiscale));
  update.ParamByName(QStringLiteral("sAnaCodFiscale")).SetDataType(TZfFieldType::String);
  update.ParamByName(QStringLiteral("iAnaID")).SetDataType(TZfFieldType::Integer);
  if (progress) xqcAnaBase->FetchAll();
  const int total = xqcAnaBase->RecordCount();
  int done = 0;
  for (xqcAnaBase->First(); !xqcAnaBase->Eof(); xqcAnaBase->Next()) {
    if (progress && !progress(done++, total)) break;
    if (!xqcAnaBase->FieldByName(QStringLiteral("sAnaCodFiscale")).AsString().isEmpty()) continue;
    const QString cognome = xqcAnaBase->FieldByName(QStringLiteral("sAnaCognome")).AsString();
    const QString nome = xqcAnaBase->FieldByName(QStringLiteral("sAnaNome")).AsString();
    const TZfDataField &nascita = xqcAnaBase->FieldByName(QStringLiteral("dAnaNascita"));
    const int person = xqcAnaBase->FieldByName(QStringLiteral("iAnaID")).AsInteger();
    update.ParamByName(QStringLiteral("iAnaID")).SetValue(person);
    const QString code =
        CalcolaCodiceFiscaleSoggetto(cognome, nome, xqcAnaBase->FieldByName(QStringLiteral("sSexSDesc")).AsString(),
                                     xqcAnaBase->FieldByName(QStringLiteral("iSrpcID")).AsInteger(), nascita.AsDate());
    update.ParamByName(QStringLiteral("sAnaCodFiscale")).SetValue(code);
    update.ExecSQL();
    if (report)
      report->append(Format(QStringLiteral("%-25.25s  %-25.25s  %-10.10s  %-20.20s "),
                            {cognome, nome, nascita.AsString(), code}));
  }
  transaction.Commit();
  syncSwitch = sync;
  if (xqcAnaBase->BookmarkValid(bookmark)) xqcAnaBase->GotoBookmark(bookmark);
}
