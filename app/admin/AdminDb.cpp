#include "app/admin/AdminDb.h"

#include "app/admin/AdminCredentials.h"
#include "app/admin/AdminMessages.h"
#include "host/db/ZfBackupFolder.h"
#include "host/db/ZfBackupHistory.h"
#include "host/db/ZfDatabaseProbe.h"
#include "host/db/ZfError.h"
#include "host/db/ZfIndexStatistics.h"
#include "host/db/ZfMaintenance.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

int usage(QTextStream &err) {
  adminError(err) << "uso: segreteria-admin db create PATH [--parents] | db check PATH [--timeout SECONDI] | "
                     "db upgrade PATH | db statistics PATH\n";
  return adminUsage;
}

int scalar(TZfSQLConnection *connection, const QString &sql) {
  TZfQuery q(connection);
  q.SetSQL(sql);
  q.Open();
  return q.Eof() ? 0 : q.Fields(0).AsInteger();
}

// Takes "--name VALUE" out of the arguments; false when the value is missing or not a positive number.
bool takeNumber(QStringList &args, const QString &name, int &value) {
  const qsizetype at = args.indexOf(name);
  if (at < 0) return true;
  bool ok = false;
  value = at + 1 < args.size() ? args.at(at + 1).toInt(&ok) : 0;
  args.remove(at, std::min<qsizetype>(2, args.size() - at));
  return ok && value > 0;
}

int create(const QString &path, const TAdminCredentials &credentials, bool parents, bool forcedWrites,
           QTextStream &out, QTextStream &err) {
  if (!TZfSQLConnection::IsEmbeddedName(path)) {
    TZfSchema::CreateDatabase(path, credentials.user, credentials.password, forcedWrites);
    out << "Base dati creata: " << path << " (versione " << TZfSchema::LatestVersion() << ")\n";
    return 0;
  }
  const QString folder = QFileInfo(path).absolutePath();
  if (!QFileInfo(folder).isDir()) {
    if (!parents) {
      adminError(err) << "la cartella " << folder
                      << " non esiste: controllare il percorso, oppure indicare --parents per crearla.\n";
      return adminFailed;
    }
    if (!QDir().mkpath(folder)) {
      adminError(err) << "impossibile creare la cartella " << folder << ".\n";
      return adminFailed;
    }
  }
  TZfSchema::CreateDatabase(path, forcedWrites);
  out << "Base dati creata: " << QFileInfo(path).absoluteFilePath() << " (versione " << TZfSchema::LatestVersion()
      << ")\n";
  return 0;
}

int check(const QString &path, const TAdminCredentials &credentials, int timeout, QTextStream &out,
          QTextStream &err) {
  const QString persons = QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE");
  const QString places = QStringLiteral("SELECT COUNT(*) FROM TSRPC");
  TZfSQLConnection connection;
  connection.SetDatabase(path);
  ApplyCredentials(connection, credentials);
  // An embedded file is read by the quick check's child process alone: this process never opens it, so however it
  // is stopped it cannot leave the engine's shared lock table locked for the programs working on the file.
  TZfProbeReport report;
  if (connection.IsEmbedded())
    report = TZfDatabaseProbe::Check(QFileInfo(path).absoluteFilePath(), 30000,
                                     {persons, places, TZfIndexStatistics::AgeQuery()});
  QString staleness;
  if (report.counts.size() != 3) {
    connection.Open();
    report.schemaVersion = TZfSchema::Version(&connection);
    report.counts = {scalar(&connection, persons), scalar(&connection, places)};
    staleness = TZfIndexStatistics::Staleness(&connection);
    connection.Close();
  } else if (report.schemaVersion < 0) {
    adminError(err) << "la base dati " << path << " non è una base dati di Segreteria.\n";
    return adminFailed;
  } else {
    staleness = TZfIndexStatistics::StalenessOfAge(report.counts.at(2));
  }
  const int version = report.schemaVersion;
  out << "Versione dello schema: " << version << " (programma: " << TZfSchema::LatestVersion() << ")\n";
  out << "Persone: " << report.counts.at(0) << ", luoghi: " << report.counts.at(1) << "\n";
  // Stale statistics make the optimiser read whole tables: the database is sound but slow.
  if (!staleness.isEmpty())
    out << "Statistiche degli indici non aggiornate: " << staleness
        << ". Ricalcolarle con: segreteria-admin db statistics " << path << "\n";
  out.flush();
  if (!connection.IsEmbedded()) {
    // The file of a server database belongs to the server: its full validation runs there.
    out << "La validazione completa di una base dati di un server si fa sul server (gfix -v -full).\n";
    return version < TZfSchema::LatestVersion() || !staleness.isEmpty() ? adminFailed : 0;
  }
  const QStringList problems = TZfMaintenance::Validate(path, timeout);
  out << TZfMaintenance::LastValidationNote() << "\n";
  if (!problems.isEmpty()) {
    out << "Il controllo ha trovato problemi:\n" << problems.join(QLatin1Char('\n')) << "\n";
    adminError(err) << "la base dati " << path
                    << " è danneggiata: ripristinare l'ultima copia di sicurezza (segreteria-admin restore).\n";
    return adminFailed;
  }
  if (version < TZfSchema::LatestVersion()) {
    out << "La base dati va aggiornata: segreteria-admin db upgrade " << path << "\n";
    return adminFailed;
  }
  if (!staleness.isEmpty()) return adminFailed;
  out << "Controllo superato.\n";
  return 0;
}

int upgrade(const QString &path, const TAdminCredentials &credentials, QTextStream &out) {
  TZfSQLConnection connection;
  connection.SetDatabase(path);
  ApplyCredentials(connection, credentials);
  connection.Open();
  connection.Close();
  // A program working on the database meanwhile would see its tables change under it.
  if (connection.IsEmbedded()) TZfMaintenance::RefuseWhileInUse(path, QStringLiteral("L'aggiornamento"));
  connection.Open();
  const int before = TZfSchema::Version(&connection);
  const int applied = TZfSchema::Upgrade(&connection);
  out << (applied == 0 ? QStringLiteral("La base dati è già aggiornata (versione %1).\n").arg(before)
                       : QStringLiteral("Base dati aggiornata dalla versione %1 alla %2.\n")
                             .arg(before)
                             .arg(TZfSchema::LatestVersion()));
  return 0;
}

int statistics(const QString &path, const TAdminCredentials &credentials, QTextStream &out) {
  TZfSQLConnection connection;
  connection.SetDatabase(path);
  ApplyCredentials(connection, credentials);
  connection.Open();
  const int indexes = TZfIndexStatistics::Recompute(&connection);
  out << "Statistiche ricalcolate per " << indexes << " indici.\n";
  return 0;
}

}  // namespace

int runDatabaseCommand(const QStringList &args, QTextStream &out, QTextStream &err) {
  QStringList rest = args;
  TAdminCredentials credentials = TakeCredentials(rest);
  const bool parents = rest.removeAll(QStringLiteral("--parents")) > 0;
  // --no-sync: no forced writes, for scratch databases (the tests' template).
  const bool forcedWrites = rest.removeAll(QStringLiteral("--no-sync")) == 0;
  int timeout = 600;
  if (!takeNumber(rest, QStringLiteral("--timeout"), timeout)) return usage(err);
  if (rest.size() != 2 || rest.at(1).startsWith(QLatin1String("--"))) return usage(err);
  const QString action = rest.at(0);
  const QString path = rest.at(1);
  CompleteCredentials(credentials, path, err);
  if (action == QLatin1String("create")) return create(path, credentials, parents, forcedWrites, out, err);
  if (action == QLatin1String("check")) return check(path, credentials, timeout, out, err);
  if (action == QLatin1String("upgrade")) return upgrade(path, credentials, out);
  if (action == QLatin1String("statistics")) return statistics(path, credentials, out);
  return usage(err);
}

namespace {

// The backup's date goes into the database itself, so every workstation's reminder sees it. A database of an
// older schema has no place for it yet: the backup stands, the user is told.
void recordBackup(const QString &database, const TAdminCredentials &credentials, const QString &file,
                  QTextStream &err) {
  try {
    TZfSQLConnection connection;
    connection.SetDatabase(database);
    ApplyCredentials(connection, credentials);
    connection.Open();
    if (TZfSchema::Version(&connection) < TZfSchema::LatestVersion()) {
      adminError(err) << "la data della copia non è stata registrata: la base dati va aggiornata (segreteria-admin "
                         "db upgrade "
                      << database << ").\n";
      return;
    }
    TZfBackupHistory::Record(&connection, file, QFileInfo(file).size());
    connection.Close();
  } catch (const EZfError &e) {
    adminError(err) << "la data della copia non è stata registrata nella base dati: " << e.Message() << "\n";
  }
}

}  // namespace

int runBackupCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
  QStringList args = arguments;
  TAdminCredentials credentials = TakeCredentials(args);
  int keep = 0;
  const bool keepGiven = args.contains(QStringLiteral("--keep"));
  const bool onServer = args.removeAll(QStringLiteral("--on-server")) > 0;
  const QString serverFolder = TakeOption(args, QStringLiteral("--server-folder"));
  if (!takeNumber(args, QStringLiteral("--keep"), keep) || args.size() != (onServer ? 1 : 2) ||
      (onServer && (keepGiven || TZfSQLConnection::IsEmbeddedName(args.at(0))))) {
    adminError(err) << "uso: segreteria-admin backup PATH FILE|CARTELLA [--keep N] | backup SERVER --on-server "
                       "[--server-folder CARTELLA] (SERVER: host[/porta]:percorso, con --user e --password-file)\n";
    return adminUsage;
  }
  const QString database = args.at(0);
  if (onServer) {
    CompleteCredentials(credentials, database, err);
    const QString file = TZfMaintenance::ServerBackup(database, credentials.user, credentials.password, serverFolder);
    out << "Copia di sicurezza scritta sul server " << database.left(database.indexOf(QLatin1Char(':'))) << " in "
        << file << " e controllata.\n";
    recordBackup(database, credentials, file, err);
    return 0;
  }
  const bool intoFolder = QFileInfo(args.at(1)).isDir();
  if (keepGiven && !intoFolder) {
    adminError(err) << "--keep vale per una cartella di copie: " << args.at(1) << " non è una cartella.\n";
    return adminUsage;
  }
  CompleteCredentials(credentials, database, err);
  const TZfBackupFolder folder(intoFolder ? args.at(1) : QFileInfo(args.at(1)).absolutePath(), database);
  const QString file = intoFolder ? folder.NewFileName() : QFileInfo(args.at(1)).absoluteFilePath();
  TZfMaintenance::Backup(database, file, credentials.user, credentials.password);
  out << "Copia di sicurezza scritta in " << file << "\n";
  out.flush();
  // Older copies go only once the new one has been restored and checked.
  try {
    TZfMaintenance::CheckBackup(file);
  } catch (const EZfError &) {
    QFile::remove(file);
    throw;
  }
  out << "Copia controllata: si ripristina e supera la validazione.\n";
  recordBackup(database, credentials, file, err);
  if (keepGiven)
    for (const QString &old : folder.Prune(keep, file)) out << "Rimossa la copia più vecchia " << old << "\n";
  return 0;
}

int runRestoreCommand(const QStringList &args, QTextStream &out, QTextStream &err) {
  QStringList positional = args;
  TAdminCredentials credentials = TakeCredentials(positional);
  const bool replace = positional.removeAll(QStringLiteral("--replace")) > 0;
  if (positional.size() != 2) {
    adminError(err) << "uso: segreteria-admin restore FILE PATH [--replace] (PATH anche host[/porta]:percorso, "
                       "con --user e --password-file)\n";
    return adminUsage;
  }
  if (!TZfSQLConnection::IsEmbeddedName(positional.at(1))) {
    // A server database is replaced through the server's services; it exists already (db create makes it).
    if (!replace) {
      adminError(err) << "il ripristino su un server sostituisce la base dati " << positional.at(1)
                      << ": indicare --replace.\n";
      return adminUsage;
    }
    CompleteCredentials(credentials, positional.at(1), err);
    TZfMaintenance::ServerRestore(positional.at(0), positional.at(1), credentials.user, credentials.password);
    out << "Base dati ripristinata sul server in " << positional.at(1) << "\n";
    return 0;
  }
  TZfMaintenance::Restore(positional.at(0), positional.at(1), replace);
  out << "Base dati ripristinata in " << positional.at(1) << "\n";
  return 0;
}
