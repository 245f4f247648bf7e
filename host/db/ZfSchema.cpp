#include "host/db/ZfSchema.h"

#include "host/db/ZfError.h"
#include "host/db/ZfIndexStatistics.h"
#include "host/db/ZfMaintenance.h"
#include "host/db/ZfPlacesLoader.h"
#include "host/db/ZfProgramRole.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfScriptRunner.h"
#include "host/db/ZfTransaction.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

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

bool hasTable(TZfSQLConnection *connection, const QString &name) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :name"));
  q.ParamByName(QStringLiteral("name")).SetAsString(name);
  q.Open();
  return q.Fields(0).AsInteger() > 0;
}

// The journal of the upgrade in progress: one row per statement of a step's script (and per other part of a step,
// such as the place lists) committed together with what it did. It lives outside the steps because it must exist
// before the first of them.
const QString journalTable = QStringLiteral("TZF_SCHEMASTEP");

void execute(TZfSQLConnection *connection, const QString &sql) {
  TZfTransaction own(connection);
  own.StartTransaction();
  TZfQuery q(connection);
  q.SetSQL(sql);
  q.ExecSQL();
  own.Commit();
}

// A table whose creation was killed before it committed leaves its first pages listed under a table number the
// catalogue never got, maybe never written. The next table created would take that number and find them (the engine
// then refuses its key: "cannot create index"). A view takes the number instead and keeps it: a view has no pages, so
// none of those is ever read (dropping it would read them), and the engine moves on to the next number.
void clearLeftovers(TZfSQLConnection *connection) {
  const QString orphan = QStringLiteral(
      "SELECT MIN(p.RDB$RELATION_ID) FROM RDB$PAGES p WHERE p.RDB$RELATION_ID >= 128 AND NOT EXISTS "
      "(SELECT 1 FROM RDB$RELATIONS r WHERE r.RDB$RELATION_ID = p.RDB$RELATION_ID)");
  for (int number = scalar(connection, orphan), tries = 0; number > 0 && tries < 100; ++tries) {
    const QString gap = QStringLiteral("TZF_SCHEMASTEP_GAP_%1").arg(number);
    if (hasTable(connection, gap)) break;
    execute(connection, QStringLiteral("CREATE VIEW %1 AS SELECT 1 AS X FROM RDB$DATABASE").arg(gap));
    number = scalar(connection, orphan);
  }
}

void ensureJournal(TZfSQLConnection *connection) {
  clearLeftovers(connection);
  if (hasTable(connection, journalTable)) return;
  execute(connection, QStringLiteral("CREATE TABLE TZF_SCHEMASTEP (IVERSION INTEGER NOT NULL, SPART VARCHAR(100) NOT NULL, "
                                     "ISTATEMENT INTEGER NOT NULL, DAPPLIED TIMESTAMP NOT NULL, "
                                     "CONSTRAINT PK_ZF_SCHEMASTEP PRIMARY KEY (IVERSION, SPART, ISTATEMENT))"));
}

class TStepJournal : public TZfScriptJournal {
 public:
  TStepJournal(TZfSQLConnection *connection, int version, const QString &part)
      : connection(connection), version(version), part(part) {
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral("SELECT ISTATEMENT FROM TZF_SCHEMASTEP WHERE IVERSION = :v AND SPART = :p"));
    q.ParamByName(QStringLiteral("v")).SetAsInteger(version);
    q.ParamByName(QStringLiteral("p")).SetAsString(part);
    for (q.Open(); !q.Eof(); q.Next()) done.insert(q.Fields(0).AsInteger());
  }
  bool Done(int statement) const override { return done.contains(statement); }
  void Record(int statement) override {
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral("INSERT INTO TZF_SCHEMASTEP (IVERSION, SPART, ISTATEMENT, DAPPLIED) "
                            "VALUES (:v, :p, :s, CURRENT_TIMESTAMP)"));
    q.ParamByName(QStringLiteral("v")).SetAsInteger(version);
    q.ParamByName(QStringLiteral("p")).SetAsString(part);
    q.ParamByName(QStringLiteral("s")).SetAsInteger(statement);
    q.ExecSQL();
  }

 private:
  TZfSQLConnection *connection;
  int version;
  QString part;
  QSet<int> done;
};

// The place lists of the first step, loaded and recorded in one transaction.
void loadPlaces(TZfSQLConnection *connection, int version) {
  TStepJournal journal(connection, version, QStringLiteral("places"));
  if (journal.Done(0)) return;
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  TZfPlacesLoader::Load(connection);
  journal.Record(0);
  transaction.Commit();
}

}  // namespace

int TZfSchema::LatestVersion() {
  const QMap<int, QStringList> all = steps();
  return all.isEmpty() ? 0 : all.lastKey();
}

int TZfSchema::Version(TZfSQLConnection *connection) {
  if (!hasTable(connection, QStringLiteral("TZF_SCHEMAVERSION"))) {
    // An upgrade stopped before its first step was done: ours, to be finished.
    if (hasTable(connection, journalTable)) return 0;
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
  if (current < latest) ensureJournal(connection);
  for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
    if (it.key() <= current) continue;
    // Each statement commits with its record: a run stopped anywhere is taken up again where it stopped.
    for (const QString &script : it.value()) {
      const QString name = QFileInfo(script).fileName();
      TStepJournal journal(connection, it.key(), name);
      TZfScriptRunner::Run(connection, readResource(script), name, &journal);
    }
    if (TZfMaintenance::Interrupted()) throw EZfError(TZfMaintenance::InterruptedMessage());
    if (it.key() == 1) loadPlaces(connection, it.key());
    if (TZfMaintenance::Interrupted()) throw EZfError(TZfMaintenance::InterruptedMessage());
    SeedCounters(connection);
    // The rights on what the step made and its version commit together: a version is never marked ungranted.
    TZfTransaction transaction(connection);
    transaction.StartTransaction();
    TZfProgramRole::Grant(connection);
    TZfQuery mark(connection);
    mark.SetSQL(QStringLiteral("UPDATE OR INSERT INTO TZF_SCHEMAVERSION (IVERSION, DAPPLIED) "
                               "VALUES (:v, CURRENT_TIMESTAMP) MATCHING (IVERSION)"));
    mark.ParamByName(QStringLiteral("v")).SetAsInteger(it.key());
    mark.ExecSQL();
    transaction.Commit();
    ++applied;
  }
  // New tables and indexes (and a new database) start without statistics; a run stopped after its last step but
  // before them leaves them to the next run.
  if (applied > 0 || !TZfIndexStatistics::Last(connection)) TZfIndexStatistics::TryRecompute(connection);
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
