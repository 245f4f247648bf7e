#include "school/data/qpsDNewSchool.h"

#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfTransaction.h"
#include "school/data/qpsDRules.h"

namespace {

void refuse(const QString &message) { throw EZfError(message, 0, TZfErrorKind::CheckViolation); }

void exec(TZfSQLConnection *connection, const QString &sql, const QVariantList &args) {
  TZfQuery q(connection);
  q.SetSQL(sql);
  for (int i = 0; i < args.size(); ++i) q.Params().at(size_t(i)).SetValue(args[i]);
  q.ExecSQL();
}

int insertDataOwner(TZfSQLConnection *connection, const QString &name, const QString &shortName, const QDate &start) {
  const int dow = QpsNewKey(connection, QStringLiteral("TDOW_DATAOWNER"));
  exec(connection,
       QStringLiteral("INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc, sDowSDesc, dStart) VALUES (:id, :l, :s, :d)"),
       {dow, name, shortName.isEmpty() ? name.left(100) : shortName, start});
  return dow;
}

int insertGroup(TZfSQLConnection *connection, const QVariant &dow, int mainDow, const QDate &start) {
  const int dwg = QpsNewKey(connection, QStringLiteral("TDWG_DATAOWNERGRP"));
  exec(connection,
       QStringLiteral("INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P, dStart) VALUES (:id, :dow, :p, :d)"),
       {dwg, dow, mainDow, start});
  return dwg;
}

}  // namespace

bool QpsSchoolMissing(TZfSQLConnection *connection) {
  return QpsScalar(connection, QStringLiteral("SELECT COUNT(*) FROM VDOW_DATAOWNER")).toInt() == 0 ||
         QpsScalar(connection, QStringLiteral("SELECT COUNT(*) FROM TANS_ANNISCOLAST")).toInt() == 0;
}

int QpsCurrentSchoolYear(const QDate &day) { return day.month() >= 9 ? day.year() : day.year() - 1; }

QString QpsMunicipalitySearchSQL() {
  return QStringLiteral(
      "SELECT comcap.iComCapId, com.sComDesc || COALESCE(' (' || pro.sProSigla || ')', '') AS sComune, "
      "srpc.sSrpcCodCata, srpc.sSrpcComrIstat FROM TCOMCAP comcap "
      "INNER JOIN TSRPC srpc ON srpc.iSrpcId = comcap.iSrpcId "
      "INNER JOIN TCOM_COMUNI com ON com.iComId = srpc.iComId "
      "LEFT JOIN TPRO_PROVINCE pro ON pro.iProId = srpc.iProId "
      "WHERE comcap.iCapId IS NULL AND comcap.iFraQuaId IS NULL AND comcap.dDelete IS NULL "
      "AND srpc.dDelete IS NULL AND (srpc.dEnd IS NULL OR srpc.dEnd >= CURRENT_DATE) "
      "AND (comcap.dEnd IS NULL OR comcap.dEnd >= CURRENT_DATE) "
      "ORDER BY com.sComDesc");
}

QVariant QpsFindMunicipality(TZfSQLConnection *connection, const QString &code) {
  // No cadastral or ISTAT code is that long.
  if (code.trimmed().size() > 20) return {};
  const QString sql = QpsMunicipalitySearchSQL().replace(
      QStringLiteral("ORDER BY"), QStringLiteral("AND (srpc.sSrpcCodCata = CAST(:c AS VARCHAR(20)) OR "
                                                 "srpc.sSrpcComrIstat = CAST(:c AS VARCHAR(20))) ORDER BY"));
  return QpsScalar(connection, sql, {code.trimmed().toUpper()});
}

QString QpsPlaceText(TZfSQLConnection *connection, int comCapId) {
  const QString sql = QpsMunicipalitySearchSQL()
                          .replace(QStringLiteral("SELECT comcap.iComCapId, "), QStringLiteral("SELECT "))
                          .replace(QStringLiteral("ORDER BY"), QStringLiteral("AND comcap.iComCapId = :id ORDER BY"));
  return QpsScalar(connection, sql, {comCapId}).toString();
}

void QpsCheckNewSchool(TZfSQLConnection *connection, const TQpsNewSchool &school) {
  const bool existing = school.existingDwgId > 0;
  if (existing) {
    if (QpsScalar(connection,
                  QStringLiteral("SELECT COUNT(*) FROM VDOW_DATAOWNER dow WHERE dow.iDwgId = :id "
                                 "AND dow.iDowId IS NOT NULL"),
                  {school.existingDwgId})
            .toInt() == 0)
      refuse(QStringLiteral("L'istituto scelto non esiste più."));
  } else {
    if (school.institute.trimmed().isEmpty()) refuse(QStringLiteral("Indicare il nome dell'istituto."));
    if (school.mainDowId > 0 &&
        QpsScalar(connection,
                  QStringLiteral("SELECT COUNT(*) FROM VDOW_DATAOWNER dow WHERE dow.iDowId IS NULL "
                                 "AND dow.iDowId_P = :p"),
                  {school.mainDowId})
                .toInt() == 0)
      refuse(QStringLiteral("L'istituto principale scelto non esiste più."));
  }
  // An institute that is there already may keep the sites it has.
  if (!existing || !school.siteCode.isEmpty() || !school.siteName.trimmed().isEmpty()) {
    QpsCheckMecCode(school.siteCode);
    QpsCheckSiteCodeFree(connection, school.siteCode);
    if (school.siteName.trimmed().isEmpty()) refuse(QStringLiteral("Indicare il nome della sede."));
    if (school.comCapId <= 0 ||
        QpsScalar(connection, QStringLiteral("SELECT COUNT(*) FROM TCOMCAP WHERE iComCapId = :id AND dDelete IS NULL"),
                  {school.comCapId})
                .toInt() == 0)
      refuse(QStringLiteral("Indicare il comune della sede."));
  }
  const bool yearThere =
      QpsScalar(connection, QStringLiteral("SELECT COUNT(*) FROM TANS_ANNISCOLAST WHERE iAnsValore = :v"),
                {school.schoolYear})
          .toInt() > 0;
  if (!yearThere)
    QpsCheckSchoolYear(connection, school.schoolYear, QpsSchoolYearStart(school.schoolYear),
                       QpsSchoolYearEnd(school.schoolYear), {}, {});
  if (school.financialYear < 1900 || school.financialYear > 2999)
    QpsCheckFinancialYear(connection, school.financialYear);
}

TQpsCreatedSchool QpsCreateSchool(TZfSQLConnection *connection, const TQpsNewSchool &school) {
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  TQpsCreatedSchool created;
  try {
    QpsCheckNewSchool(connection, school);
    const QDate start = QpsSchoolYearStart(school.schoolYear);

    if (school.existingDwgId > 0) {
      created.dwgId = school.existingDwgId;
    } else {
      int mainDow = school.mainDowId;
      if (mainDow <= 0 && !school.newMain.trimmed().isEmpty()) {
        mainDow = insertDataOwner(connection, school.newMain.trimmed(), {}, start);
        insertGroup(connection, {}, mainDow, start);
      }
      const int dow = insertDataOwner(connection, school.institute.trimmed(), school.instituteShort.trimmed(), start);
      // An institute of its own is its own group: staff and classes are kept under it.
      created.dwgId = insertGroup(connection, dow, mainDow > 0 ? mainDow : dow, start);
    }
    if (!school.siteCode.isEmpty()) {
      const int sed = QpsNewKey(connection, QStringLiteral("TSED_SEDI"));
      exec(connection,
           QStringLiteral("INSERT INTO TSED_SEDI (iSedId, sSedMecCod, sSedNomLDesc, sSedNomSDesc, iComCapId, dStart) "
                          "VALUES (:id, :c, :l, :s, :cc, :d)"),
           {sed, school.siteCode, school.siteName.trimmed(), school.siteName.trimmed().left(100), school.comCapId,
            start});
      created.dwgSedId = QpsNewKey(connection, QStringLiteral("TDWGSED"));
      exec(connection,
           QStringLiteral("INSERT INTO TDWGSED (iDwgSedId, iDwgId, iSedId, dStart) VALUES (:id, :dwg, :sed, :d)"),
           {created.dwgSedId, created.dwgId, sed, start});
    }

    const QVariant ans = QpsScalar(
        connection, QStringLiteral("SELECT iAnsId FROM TANS_ANNISCOLAST WHERE iAnsValore = :v"), {school.schoolYear});
    if (ans.isValid()) {
      created.ansId = ans.toInt();
    } else {
      created.ansId = QpsNewKey(connection, QStringLiteral("TANS_ANNISCOLAST"));
      exec(connection,
           QStringLiteral("INSERT INTO TANS_ANNISCOLAST (iAnsId, iAnsValore, dAnsZefroInizio, dAnsZefroFine) "
                          "VALUES (:id, :v, :s, :e)"),
           {created.ansId, school.schoolYear, start, QpsSchoolYearEnd(school.schoolYear)});
    }
    const QVariant anf = QpsScalar(
        connection, QStringLiteral("SELECT iAnfId FROM TANF_ANNIFINANZ WHERE iAnfValore = :v"), {school.financialYear});
    if (anf.isValid()) {
      created.anfId = anf.toInt();
    } else {
      created.anfId = QpsNewKey(connection, QStringLiteral("TANF_ANNIFINANZ"));
      exec(connection, QStringLiteral("INSERT INTO TANF_ANNIFINANZ (iAnfId, iAnfValore) VALUES (:id, :v)"),
           {created.anfId, school.financialYear});
    }
    QpsWriteBaseTables(connection, school.baseTables);
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
  return created;
}
