#include "host/db/ZfSchema.h"

#include "host/db/ZfError.h"
#include "host/db/ZfIndexStatistics.h"
#include "host/db/ZfPlacesLoader.h"
#include "host/db/ZfProgramRole.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfScriptRunner.h"
#include "host/db/ZfTransaction.h"

#include <QDir>
#include <QFile>
#include <QMap>

namespace {

// Step number → its scripts, in name order.
QMap<int, QStringList> steps() {
  QMap<int, QStringList> result;
  const QDir dir(QStringLiteral(":/db/schema"));
  for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
    bool ok = false;
    const int step = name.left(4).toInt(&ok);
    if (ok && step > 0) result[step] << dir.filePath(name);
  }
  return result;
}

QString readResource(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw EZfInternalError(QStringLiteral("Script %1 mancante.").arg(path));
  return QString::fromUtf8(file.readAll());
}

int scalar(TZfSQLConnection *connection, const QString &sql) {
  TZfQuery q(connection);
  q.SetSQL(sql);
  q.Open();
  return q.Eof() ? 0 : q.Fields(0).AsInteger();
}

}  // namespace

int TZfSchema::LatestVersion() {
  const QMap<int, QStringList> all = steps();
  return all.isEmpty() ? 0 : all.lastKey();
}

int TZfSchema::Version(TZfSQLConnection *connection) {
  const int hasTable = scalar(connection, QStringLiteral(
      "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TZF_SCHEMAVERSION'"));
  if (hasTable == 0) {
    const int userTables = scalar(connection, QStringLiteral(
        "SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    if (userTables > 0)
      throw EZfError(QStringLiteral("La base dati %1 non è una base dati di Segreteria.").arg(connection->Database()));
    return 0;
  }
  return scalar(connection, QStringLiteral("SELECT COALESCE(MAX(IVERSION), 0) FROM TZF_SCHEMAVERSION"));
}

int TZfSchema::Upgrade(TZfSQLConnection *connection) {
  const int current = Version(connection);
  const int latest = LatestVersion();
  if (current > latest)
    throw EZfError(QStringLiteral("La base dati è della versione %1, più recente di questo programma (versione %2): "
                                  "aggiornare il programma.")
                       .arg(current)
                       .arg(latest));
  int applied = 0;
  const QMap<int, QStringList> all = steps();
  for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
    if (it.key() <= current) continue;
    for (const QString &script : it.value())
      TZfScriptRunner::Run(connection, readResource(script), QFileInfo(script).fileName());
    if (it.key() == 1) TZfPlacesLoader::Load(connection);
    SeedCounters(connection);
    TZfQuery mark(connection);
    mark.SetSQL(QStringLiteral("INSERT INTO TZF_SCHEMAVERSION (IVERSION, DAPPLIED) VALUES (:v, CURRENT_TIMESTAMP)"));
    mark.ParamByName(QStringLiteral("v")).SetAsInteger(it.key());
    mark.ExecSQL();
    ++applied;
  }
  if (applied > 0) {
    TZfProgramRole::Grant(connection);
    // New tables and indexes (and a new database) start without statistics.
    TZfIndexStatistics::TryRecompute(connection);
  }
  return applied;
}

void TZfSchema::CreateDatabase(const QString &path, bool forcedWrites) {
  CreateDatabase(path, QStringLiteral("SYSDBA"), {}, forcedWrites);
}

void TZfSchema::CreateDatabase(const QString &database, const QString &user, const QString &password,
                               bool forcedWrites) {
  TZfSQLConnection::CreateDatabase(database, user, password, forcedWrites);
  TZfSQLConnection connection;
  connection.SetCheckBeforeOpen(false);
  connection.SetDatabase(database);
  connection.SetUserName(user);
  connection.SetPassword(password);
  try {
    connection.Open();
    Upgrade(&connection);
    connection.Close();
  } catch (...) {
    // A half-made database is never left behind: a file is removed, a server database dropped.
    if (TZfSQLConnection::IsEmbeddedName(database)) {
      connection.Close();
      QFile::remove(database);
    } else {
      connection.DropDatabase();
    }
    throw;
  }
}

void TZfSchema::SeedCounters(TZfSQLConnection *connection) {
  TZfQuery keys(connection);
  keys.SetSQL(QStringLiteral(
      "SELECT TRIM(rc.RDB$RELATION_NAME) AS TNAME, TRIM(s.RDB$FIELD_NAME) AS KNAME "
      "FROM RDB$RELATION_CONSTRAINTS rc "
      "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
      "JOIN RDB$RELATION_FIELDS rf ON rf.RDB$RELATION_NAME = rc.RDB$RELATION_NAME AND rf.RDB$FIELD_NAME = s.RDB$FIELD_NAME "
      "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
      "WHERE rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND f.RDB$FIELD_TYPE = 8 "
      "AND (SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS s2 WHERE s2.RDB$INDEX_NAME = rc.RDB$INDEX_NAME) = 1"));
  QList<QPair<QString, QString>> tables;
  for (keys.Open(); !keys.Eof(); keys.Next())
    tables.append({keys.Fields(0).AsString(), keys.Fields(1).AsString()});
  keys.Close();

  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  TZfQuery raise(connection);
  raise.SetSQL(QStringLiteral(
      "UPDATE OR INSERT INTO TCNT_CONTATORI (SCNTTABLENAME, ICNTVALUE) VALUES (:t, "
      "MAXVALUE(COALESCE((SELECT ICNTVALUE FROM TCNT_CONTATORI WHERE SCNTTABLENAME = :t), 0), :v)) "
      "MATCHING (SCNTTABLENAME)"));
  for (const auto &[table, key] : tables) {
    if (table == QLatin1String("TCNT_CONTATORI")) continue;
    auto quoted = [](QString name) { return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); };
    // Names come from the catalogue and travel quoted as identifiers.
    const int highest = scalar(connection, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(quoted(key), quoted(table)));
    raise.ParamByName(QStringLiteral("t")).SetAsString(table);
    raise.ParamByName(QStringLiteral("v")).SetAsInteger(highest);
    raise.ExecSQL();
  }
  transaction.Commit();
}
