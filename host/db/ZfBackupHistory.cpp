#include "host/db/ZfBackupHistory.h"

#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"

#include <QSysInfo>

void TZfBackupHistory::Record(TZfSQLConnection *connection, const QString &file, qint64 size) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral(
      "INSERT INTO TZFB_COPIESICUREZZA (iZfbId, dZfbData, sZfbFile, iZfbDim, sZfbUtente, sZfbComputer) "
      "VALUES ((SELECT L_ICNTID FROM PYSETGETID('TZFB_COPIESICUREZZA', NULL)), LOCALTIMESTAMP, :f, :s, "
      "CURRENT_USER, :c)"));
  q.ParamByName(QStringLiteral("f")).SetAsString(file.left(1000));
  q.ParamByName(QStringLiteral("s")).SetAsLargeInt(size);
  q.ParamByName(QStringLiteral("c")).SetAsString(QSysInfo::machineHostName().left(255));
  q.ExecSQL();
}

std::optional<QDateTime> TZfBackupHistory::Last(TZfSQLConnection *connection) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT MAX(dZfbData) FROM TZFB_COPIESICUREZZA"));
  q.Open();
  if (q.Eof() || q.Fields(0).IsNull()) return std::nullopt;
  return q.Fields(0).AsDateTime();
}

std::optional<int> TZfBackupHistory::DaysSinceLast(TZfSQLConnection *connection) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT DATEDIFF(DAY FROM MAX(dZfbData) TO LOCALTIMESTAMP) FROM TZFB_COPIESICUREZZA"));
  q.Open();
  if (q.Eof() || q.Fields(0).IsNull()) return std::nullopt;
  return q.Fields(0).AsInteger();
}
