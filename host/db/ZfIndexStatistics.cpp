#include "host/db/ZfIndexStatistics.h"

#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"

#include <QStringList>

namespace {

bool hasRecordTable(TZfSQLConnection *connection) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TZFS_STATISTICHE'"));
  q.Open();
  return q.Fields(0).AsInteger() > 0;
}

}  // namespace

int TZfIndexStatistics::MaxAgeDays() { return 7; }

int TZfIndexStatistics::Recompute(TZfSQLConnection *connection) {
  TZfQuery indexes(connection);
  indexes.SetSQL(QStringLiteral(
      "SELECT TRIM(i.RDB$INDEX_NAME) FROM RDB$INDICES i "
      "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = i.RDB$RELATION_NAME "
      "WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 "
      "AND COALESCE(i.RDB$INDEX_INACTIVE, 0) = 0 ORDER BY 1"));
  QStringList names;
  for (indexes.Open(); !indexes.Eof(); indexes.Next()) names << indexes.Fields(0).AsString();
  indexes.Close();

  // One transaction: the date is recorded only with the statistics it stands for.
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  TZfQuery statement(connection);
  for (QString name : names) {
    // Names come from the catalogue and travel quoted as identifiers.
    statement.SetSQL(
        QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(name.replace(QLatin1Char('"'), QStringLiteral("\"\""))));
    statement.ExecSQL();
  }
  if (hasRecordTable(connection)) {
    TZfQuery record(connection);
    record.SetSQL(QStringLiteral(
        "UPDATE OR INSERT INTO TZFS_STATISTICHE (iZfsId, dZfsData, iZfsIndici) VALUES (1, LOCALTIMESTAMP, :n) "
        "MATCHING (iZfsId)"));
    record.ParamByName(QStringLiteral("n")).SetAsInteger(static_cast<int>(names.size()));
    record.ExecSQL();
  }
  transaction.Commit();
  return static_cast<int>(names.size());
}

bool TZfIndexStatistics::TryRecompute(TZfSQLConnection *connection) {
  try {
    Recompute(connection);
    return true;
  } catch (const EZfError &) {
    // A user who may not alter the tables leaves them to the next administrator's run; the work itself stands.
    return false;
  }
}

std::optional<QDateTime> TZfIndexStatistics::Last(TZfSQLConnection *connection) {
  if (!hasRecordTable(connection)) return std::nullopt;
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT dZfsData FROM TZFS_STATISTICHE WHERE iZfsId = 1"));
  q.Open();
  if (q.Eof() || q.Fields(0).IsNull()) return std::nullopt;
  return q.Fields(0).AsDateTime();
}

QString TZfIndexStatistics::AgeQuery() {
  return QStringLiteral("SELECT COALESCE((SELECT DATEDIFF(DAY FROM dZfsData TO LOCALTIMESTAMP) FROM TZFS_STATISTICHE "
                        "WHERE iZfsId = 1), -1) FROM RDB$DATABASE");
}

QString TZfIndexStatistics::StalenessOfAge(int days) {
  if (days < 0) return QStringLiteral("le statistiche degli indici non sono mai state calcolate");
  if (days <= MaxAgeDays()) return {};
  return QStringLiteral("le statistiche degli indici sono di %1 giorni fa").arg(days);
}

QString TZfIndexStatistics::Staleness(TZfSQLConnection *connection) {
  if (!hasRecordTable(connection)) return StalenessOfAge(-1);
  TZfQuery q(connection);
  q.SetSQL(AgeQuery());
  q.Open();
  return StalenessOfAge(q.Eof() ? -1 : q.Fields(0).AsInteger());
}

bool TZfIndexStatistics::RefreshWhenStale(TZfSQLConnection *connection) {
  if (Staleness(connection).isEmpty()) return false;
  return TryRecompute(connection);
}
