#include "registry/data/qpaUPlaceSuccession.h"

#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"
#include "registry/data/qpaUGlobalVar.h"

#include <QVariantList>

namespace {

QString shown(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

void refuse(const QString &message) { throw EZfError(message, 0, TZfErrorKind::CheckViolation); }

QVariant scalar(TZfSQLConnection *connection, const QString &sql, const QVariantList &values) {
  TZfQuery q(connection);
  q.SetSQL(sql);
  for (int i = 0; i < values.size(); ++i) q.ParamByName(QStringLiteral("p%1").arg(i)).SetValue(values[i]);
  q.Open();
  return q.Eof() ? QVariant() : q.Fields(0).Value();
}

int execute(TZfSQLConnection *connection, const QString &sql, const QVariantList &values) {
  TZfQuery q(connection);
  q.SetSQL(sql);
  for (int i = 0; i < values.size(); ++i) q.ParamByName(QStringLiteral("p%1").arg(i)).SetValue(values[i]);
  q.ExecSQL();
  return q.RowsAffected();
}

int newKey(TZfSQLConnection *connection, const QString &table) {
  const int key = scalar(connection, QStringLiteral("SELECT L_ICNTID FROM PYSETGETID(:p0, NULL)"), {table}).toInt();
  if (key <= 0) throw EZfError(QStringLiteral("Impossibile ottenere una nuova chiave per %1.").arg(table));
  return key;
}

}  // namespace

int QpaPlaceUses(TZfSQLConnection *connection, int srpcId) {
  return scalar(connection,
                QStringLiteral(
                    "SELECT (SELECT COUNT(*) FROM TANA_ANAGRAFICHE ana WHERE ana.iSrpcId = :p0) + "
                    "(SELECT COUNT(*) FROM TABT_ABITAZ abt JOIN TCOMCAP comcap ON comcap.iComCapId = abt.iComCapId "
                    "WHERE comcap.iSrpcId = :p0) + "
                    "(SELECT COUNT(*) FROM TSED_SEDI sed JOIN TCOMCAP comcap ON comcap.iComCapId = sed.iComCapId "
                    "WHERE comcap.iSrpcId = :p0) FROM RDB$DATABASE"),
                {srpcId})
      .toInt();
}

void QpaCheckCadastralCodeFree(TZfSQLConnection *connection, int self, int staId, const QString &code,
                               const QDate &start, const QDate &end) {
  const QString wanted = code.trimmed().toUpper();
  if (wanted.isEmpty() || staId != nQpaStandardNationId) return;
  scalar(connection, QStringLiteral("SELECT iStaId FROM TSTA_STATI WHERE iStaId = :p0 WITH LOCK"), {staId});
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral(
      "SELECT FIRST 1 com.sComDesc, srpc.dStart, srpc.dEnd FROM TSRPC srpc "
      "LEFT JOIN TCOM_COMUNI com ON com.iComId = srpc.iComId "
      "WHERE srpc.sSrpcCodCata = :code AND srpc.iStaId = :sta AND srpc.iComId IS NOT NULL AND srpc.dDelete IS NULL "
      "AND srpc.iSrpcId <> :self AND COALESCE(srpc.dStart, DATE '0001-01-01') <= CAST(:last AS DATE) "
      "AND (srpc.dEnd IS NULL OR srpc.dEnd >= CAST(:first AS DATE)) ORDER BY srpc.dStart"));
  q.ParamByName(QStringLiteral("code")).SetAsString(wanted);
  q.ParamByName(QStringLiteral("sta")).SetAsInteger(staId);
  q.ParamByName(QStringLiteral("self")).SetAsInteger(self);
  q.ParamByName(QStringLiteral("first")).SetAsDate(start.isValid() ? start : QDate(1, 1, 1));
  q.ParamByName(QStringLiteral("last")).SetAsDate(end.isValid() ? end : QDate(9999, 12, 31));
  q.Open();
  if (q.Eof()) return;
  const QDate otherEnd = q.Fields(2).AsDate();
  refuse(QStringLiteral("Il codice catastale %1 è già del comune %2 (%3): due comuni non possono avere lo stesso "
                        "codice nello stesso periodo.")
             .arg(wanted, q.Fields(0).AsString(),
                  otherEnd.isValid() ? QStringLiteral("valido fino al %1").arg(shown(otherEnd))
                                     : QStringLiteral("tuttora valido")));
}

int QpaEndAndReplace(TZfSQLConnection *connection, const TQpaSuccessor &successor, int *personsMoved) {
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  try {
    TZfQuery place(connection);
    // Locked: a second user ending the same place at once waits, then finds it ended.
    place.SetSQL(QStringLiteral("SELECT srpc.iStaId, srpc.iRegId, srpc.iProId, srpc.iComId, srpc.sSrpcCodCata, "
                                "srpc.sSrpcComrIstat, srpc.dStart, srpc.dEnd, srpc.dDelete, srpc.iLocked "
                                "FROM TSRPC srpc WHERE srpc.iSrpcId = :id WITH LOCK"));
    place.ParamByName(QStringLiteral("id")).SetAsInteger(successor.srpcId);
    place.Open();
    if (place.Eof() || !place.FieldByName(QStringLiteral("dDelete")).IsNull() ||
        place.FieldByName(QStringLiteral("iComId")).IsNull())
      refuse(QStringLiteral("Il comune non esiste più: forse un altro utente lo ha eliminato."));
    if (place.FieldByName(QStringLiteral("iLocked")).AsInteger() == 1)
      refuse(QStringLiteral("Questo comune è fornito con il programma: le sue variazioni arrivano con "
                            "l'aggiornamento degli elenchi (segreteria-admin places update)."));
    if (!place.FieldByName(QStringLiteral("dEnd")).IsNull())
      refuse(QStringLiteral("Il comune è già terminato il %1.").arg(shown(place.FieldByName(QStringLiteral("dEnd")).AsDate())));
    const QDate start = place.FieldByName(QStringLiteral("dStart")).AsDate();
    if (!successor.lastDay.isValid() || (start.isValid() && successor.lastDay < start))
      refuse(QStringLiteral("L'ultimo giorno di validità non può precedere l'inizio del comune (%1).")
                 .arg(shown(start.isValid() ? start : QDate(1, 1, 1))));
    const int staId = place.FieldByName(QStringLiteral("iStaId")).AsInteger();
    const QVariant regId = place.FieldByName(QStringLiteral("iRegId")).Value();
    const int proId = successor.proId > 0 ? successor.proId : place.FieldByName(QStringLiteral("iProId")).AsInteger();
    const int oldComId = place.FieldByName(QStringLiteral("iComId")).AsInteger();
    const QString cadastral = successor.cadastral.trimmed().isEmpty()
                                  ? place.FieldByName(QStringLiteral("sSrpcCodCata")).AsString()
                                  : successor.cadastral.trimmed().toUpper();
    const QVariant istat = place.FieldByName(QStringLiteral("sSrpcComrIstat")).Value();
    place.Close();
    QString name = successor.name.trimmed().toUpper();
    if (name.isEmpty())
      name = scalar(connection, QStringLiteral("SELECT sComDesc FROM TCOM_COMUNI WHERE iComId = :p0"), {oldComId})
                 .toString();
    const QDate first = successor.lastDay.addDays(1);
    QpaCheckCadastralCodeFree(connection, successor.srpcId, staId, cadastral, first, {});

    if (execute(connection, QStringLiteral("UPDATE TSRPC SET dEnd = :p0 WHERE iSrpcId = :p1 AND dEnd IS NULL"),
                {successor.lastDay, successor.srpcId}) != 1)
      refuse(QStringLiteral("Il comune è stato modificato da un altro utente: riprovare."));
    // A name row of several places ends with its last open one.
    execute(connection,
            QStringLiteral("UPDATE TCOM_COMUNI SET dEnd = :p0 WHERE iComId = :p1 AND dEnd IS NULL AND NOT EXISTS "
                           "(SELECT 1 FROM TSRPC srpc WHERE srpc.iComId = :p1 AND srpc.dEnd IS NULL)"),
            {successor.lastDay, oldComId});
    execute(connection, QStringLiteral("UPDATE TCOMCAP SET dEnd = :p0 WHERE iSrpcId = :p1 AND dEnd IS NULL"),
            {successor.lastDay, successor.srpcId});

    const int comId = newKey(connection, QStringLiteral("TCOM_COMUNI"));
    execute(connection,
            QStringLiteral("INSERT INTO TCOM_COMUNI (iComId, sComDesc, dStart, iLocked) VALUES (:p0, :p1, :p2, 0)"),
            {comId, name, first});
    const int srpcId = newKey(connection, QStringLiteral("TSRPC"));
    execute(connection,
            QStringLiteral("INSERT INTO TSRPC (iSrpcId, iStaId, iRegId, iProId, iComId, sSrpcCodCata, sSrpcComrIstat, "
                           "sSrpcFlag, dStart, iLocked) VALUES (:p0, :p1, :p2, :p3, :p4, :p5, :p6, '', :p7, 0)"),
            {srpcId, staId, regId, proId, comId, cadastral.isEmpty() ? QVariant() : QVariant(cadastral), istat, first});
    execute(connection,
            QStringLiteral("INSERT INTO TCOMCAP (iComCapId, iSrpcId, dStart, iLocked) VALUES (:p0, :p1, :p2, 0)"),
            {newKey(connection, QStringLiteral("TCOMCAP")), srpcId, first});
    // Persons born after the last day were born in the successor; earlier births keep the old row.
    const int moved = execute(
        connection, QStringLiteral("UPDATE TANA_ANAGRAFICHE SET iSrpcId = :p0 WHERE iSrpcId = :p1 AND dAnaNascita > :p2"),
        {srpcId, successor.srpcId, successor.lastDay});
    if (personsMoved) *personsMoved = moved;
    transaction.Commit();
    return srpcId;
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}
