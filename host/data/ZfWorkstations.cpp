#include "host/data/ZfWorkstations.h"

#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"

#include <QSysInfo>

namespace {

void run(TZfSQLConnection *connection, const QString &sql, const QString &program = {}) {
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  TZfQuery q(connection);
  q.SetSQL(sql);
  if (q.FindParam(QStringLiteral("COMPUTER")))
    q.ParamByName(QStringLiteral("COMPUTER")).SetAsString(QSysInfo::machineHostName().left(100));
  if (q.FindParam(QStringLiteral("PROGRAM"))) q.ParamByName(QStringLiteral("PROGRAM")).SetAsString(program.left(100));
  q.ExecSQL();
  transaction.Commit();
}

}  // namespace

void TZfWorkstations::Register(TZfSQLConnection *connection, const QString &program) {
  run(connection,
      QStringLiteral("UPDATE OR INSERT INTO TZFW_POSTAZIONI (iZfwAttachment, sZfwUtente, sZfwComputer, sZfwProgramma, "
                     "dZfwDal, dZfwVisto) VALUES (CURRENT_CONNECTION, CURRENT_USER, :COMPUTER, :PROGRAM, "
                     "CURRENT_TIMESTAMP, CURRENT_TIMESTAMP) MATCHING (iZfwAttachment)"),
      program);
}

void TZfWorkstations::Heartbeat(TZfSQLConnection *connection, const QString &program) {
  // The row of a workstation thought gone (a long pause) comes back with its first time kept where it is.
  run(connection,
      QStringLiteral("UPDATE OR INSERT INTO TZFW_POSTAZIONI (iZfwAttachment, sZfwUtente, sZfwComputer, sZfwProgramma, "
                     "dZfwDal, dZfwVisto) VALUES (CURRENT_CONNECTION, CURRENT_USER, :COMPUTER, :PROGRAM, "
                     "COALESCE((SELECT dZfwDal FROM TZFW_POSTAZIONI WHERE iZfwAttachment = CURRENT_CONNECTION), "
                     "CURRENT_TIMESTAMP), CURRENT_TIMESTAMP) MATCHING (iZfwAttachment)"),
      program);
}

void TZfWorkstations::Unregister(TZfSQLConnection *connection) {
  if (!connection || !connection->Connected()) return;
  run(connection, QStringLiteral("DELETE FROM TZFW_POSTAZIONI WHERE iZfwAttachment = CURRENT_CONNECTION"));
}

QList<TZfWorkstation> TZfWorkstations::Attached(TZfSQLConnection *connection) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT sZfwUtente, sZfwComputer, sZfwProgramma, dZfwDal, "
                          "IIF(iZfwAttachment = CURRENT_CONNECTION, 1, 0) FROM TZFW_POSTAZIONI "
                          "WHERE dZfwVisto >= DATEADD(-%1 MINUTE TO CURRENT_TIMESTAMP) "
                          "ORDER BY sZfwUtente, dZfwDal")
               .arg(StaleMinutes()));
  QList<TZfWorkstation> result;
  for (q.Open(); !q.Eof(); q.Next())
    result.append({q.Fields(0).AsString().trimmed(), q.Fields(1).AsString(), q.Fields(2).AsString(),
                   q.Fields(3).Value().toDateTime(), q.Fields(4).AsInteger() == 1});
  return result;
}
