#include "host/db/ZfMaintenance.h"

#include "host/db/ZfBackupFolder.h"
#include "host/db/ZfEmbeddedEngine.h"
#include "host/db/ZfError.h"
#include "host/db/ZfFileHolders.h"
#include "host/db/ZfIndexStatistics.h"
#include "host/db/ZfMaintenanceMonitor.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <thread>
#include <sys/stat.h>

namespace {

std::atomic<int> interruptSignal = 0;

// The signals that stop an operation. They are blocked in every thread of the process (the engine's threads
// inherit the mask), so none ends the process inside the engine, where it may hold the lock table's mutex that
// every program on the database shares; a thread of its own takes them and asks the engine to cancel instead.
sigset_t stopSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, number);
  return set;
}

void watchSignals() {
  const sigset_t set = stopSignals();
  for (;;) {
    int number = 0;
    if (::sigwait(&set, &number) != 0) continue;
    interruptSignal = number;
    TZfSQLConnection::CancelAll();
  }
}

QString lastNote;

// A signal, or the user through the monitor of this thread, asked the running operation to stop.
bool stopAsked() {
  const TZfMaintenanceMonitor *monitor = TZfMaintenanceMonitor::Current();
  return interruptSignal > 0 || (monitor && monitor->Cancelled());
}

// A followed tool reports each step ("-v"); the lines go to the monitor as they come.
QStringList verbose() {
  return TZfMaintenanceMonitor::Current() ? QStringList{QStringLiteral("-v")} : QStringList{};
}

QString tool(const QString &name) {
  for (const QString &candidate : {name, name + QStringLiteral("-fb")}) {
    const QString path = QStandardPaths::findExecutable(candidate);
    if (!path.isEmpty()) return path;
  }
  throw EZfError(QStringLiteral("Il programma %1 di Firebird non è installato (pacchetto firebird3.0-utils).").arg(name));
}

// The engine's log (its place is fixed when Firebird is built): the bigger of the files that exist.
qint64 engineLogSize() {
  qint64 size = 0;
  for (const QString &path : {TZfEmbeddedEngine::Root() + QStringLiteral("/firebird.log"),
                              QStringLiteral("/var/log/firebird/firebird3.0.log"),
                              QStringLiteral("/var/log/firebird/firebird.log")})
    size = std::max(size, QFileInfo(path).size());
  return size;
}

struct RunOptions {
  int timeoutSeconds = 600;
  /// A signal stops the tool (the caller then cleans up); otherwise the step runs to its end.
  bool interruptible = true;
  /// The tool only reads the database: it may not make any file (the engine's log above all) grow past a
  /// small allowance. A damaged file can make the engine log the same complaint millions of times.
  bool quiet = false;
  QString timeoutMessage;
  /// How long a stopped tool may take to end before the caller is told it is still ending.
  int stopGraceMs = 60000;
  /// A server's login for the tool: handed over in its environment, never on its command line where any user of
  /// the machine could read it.
  QString user;
  QString password;
  /// The tool's standard output goes to this file (a backup streamed from a server), its errors are read instead.
  QString outputFile;
  /// The tool's standard input comes from this file (a backup streamed to a server).
  QString inputFile;
};

struct RunResult {
  int exitCode = 0;
  QString output;
};

RunResult runTool(const QString &program, const QStringList &args, const RunOptions &options, const QString &what) {
  TZfEmbeddedEngine::Prepare();
  auto owned = std::make_unique<QProcess>();
  QProcess &process = *owned;
  process.setProgram(tool(program));
  process.setArguments(args);
  process.setStandardInputFile(options.inputFile.isEmpty() ? QProcess::nullDevice() : options.inputFile);
  if (options.outputFile.isEmpty()) {
    process.setProcessChannelMode(QProcess::MergedChannels);
  } else {
    process.setStandardOutputFile(options.outputFile, QIODevice::Truncate);
    process.setReadChannel(QProcess::StandardError);
  }
  if (!options.user.isEmpty()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_USER"), options.user);
    environment.insert(QStringLiteral("ISC_PASSWORD"), options.password);
    process.setProcessEnvironment(environment);
  }
  const rlim_t fileLimit = rlim_t(std::max<qint64>(engineLogSize(), 0) + 16 * 1024 * 1024);
  const bool quiet = options.quiet;
  process.setChildProcessModifier([quiet, fileLimit] {
    // The tool takes signals itself (the engine's own handler shuts its attachment down in order), and ends that
    // way when this process ends, however it ends.
    const sigset_t set = stopSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Backups and restored databases hold personal data: the owner alone may read them.
    ::umask(077);
    if (quiet) {
      ::signal(SIGXFSZ, SIG_IGN);
      const struct rlimit limit = {fileLimit, fileLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The tool must not take the terminal's Ctrl+C for itself: this process decides what happens.
    ::signal(SIGINT, SIG_IGN);
  });
  process.start();
  if (!process.waitForStarted(10000)) throw EZfError(QStringLiteral("Impossibile avviare %1.").arg(program));
  TZfMaintenanceMonitor *monitor = TZfMaintenanceMonitor::Current();
  QByteArray seen;
  QByteArray pending;
  const auto follow = [&] {
    if (!monitor) return;
    pending += process.readAll();
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
      const QByteArray line = pending.left(end);
      pending.remove(0, end + 1);
      seen += line + '\n';
      monitor->Line(QString::fromLocal8Bit(line).trimmed());
    }
  };
  QElapsedTimer timer;
  timer.start();
  while (!process.waitForFinished(100)) {
    follow();
    if (monitor && !options.outputFile.isEmpty()) monitor->Received(QFileInfo(options.outputFile).size());
    const bool late = timer.elapsed() > qint64(options.timeoutSeconds) * 1000;
    const bool stop = options.interruptible && stopAsked();
    if (!late && !stop) continue;
    // Never SIGKILL: a tool killed inside the engine can leave its lock table locked, and every program on the
    // database waits for ever. SIGTERM makes the engine stop and detach; a tool that still has not ended is left to
    // end on its own (it is not waited for any longer, nor killed).
    process.terminate();
    if (!process.waitForFinished(options.stopGraceMs)) {
      const qint64 pid = process.processId();
      QObject::connect(&process, &QProcess::finished, &process, &QObject::deleteLater);
      owned.release();
      const QString ending = QStringLiteral("il programma %1 (processo %2) sta ancora terminando; attendere che finisca "
                                            "prima di riprovare.")
                                 .arg(program)
                                 .arg(pid);
      // Out of time, the tool's own message comes first; the one still ending is said after it.
      throw EZfError(late && !options.timeoutMessage.isEmpty() ? options.timeoutMessage + QLatin1Char(' ') + ending
                                                               : QStringLiteral("%1: %2").arg(what, ending));
    }
    if (stop) throw EZfError(QStringLiteral("%1: operazione interrotta.").arg(what));
    throw EZfError(options.timeoutMessage.isEmpty()
                       ? QStringLiteral("%1: tempo scaduto dopo %2 secondi.").arg(what).arg(options.timeoutSeconds)
                       : options.timeoutMessage);
  }
  if (options.interruptible && stopAsked()) throw EZfError(QStringLiteral("%1: operazione interrotta.").arg(what));
  follow();
  RunResult result;
  result.output = QString::fromLocal8Bit(seen + pending + process.readAll()).trimmed();
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return result;
}

QString run(const QString &program, const QStringList &args, const RunOptions &options, const QString &what,
            const QString &failure) {
  const RunResult result = runTool(program, args, options, what);
  if (result.exitCode != 0) throw EZfError(failure, result.exitCode, TZfErrorKind::General, {}, result.output);
  return result.output;
}

QString absolute(const QString &path) { return QFileInfo(path).absoluteFilePath(); }

QStringList service(const QStringList &action) {
  return QStringList{QStringLiteral("service_mgr"), QStringLiteral("user"), QStringLiteral("SYSDBA")} + action;
}

// Full shutdown refuses while any attachment exists (a wait of 0 seconds): nobody can slip in afterwards.
bool shutDown(const QString &database) {
  RunOptions options;
  options.timeoutSeconds = 60;
  options.interruptible = false;
  return runTool(QStringLiteral("fbsvcmgr"),
                 service({QStringLiteral("action_properties"), QStringLiteral("dbname"), database,
                          QStringLiteral("prp_shutdown_mode"), QStringLiteral("prp_sm_full"),
                          QStringLiteral("prp_attachments_shutdown"), QStringLiteral("0")}),
                 options, QStringLiteral("Chiusura della base dati"))
             .exitCode == 0;
}

bool bringOnline(const QString &database) {
  RunOptions options;
  options.timeoutSeconds = 60;
  options.interruptible = false;
  return runTool(QStringLiteral("fbsvcmgr"),
                 service({QStringLiteral("action_properties"), QStringLiteral("dbname"), database,
                          QStringLiteral("prp_online_mode"), QStringLiteral("prp_sm_normal")}),
                 options, QStringLiteral("Riapertura della base dati"))
             .exitCode == 0;
}

// "host[/port]:path" as the services see it: the server's service manager and the database's path on the server.
struct ServerDatabase {
  QString host;
  QString manager;
  QString path;
};

ServerDatabase onServer(const QString &database) {
  const qsizetype colon = database.indexOf(QLatin1Char(':'));
  const QString host = database.left(colon);
  return {host, host + QStringLiteral(":service_mgr"), database.mid(colon + 1)};
}

RunOptions serverOptions(const QString &user, const QString &password, int timeoutSeconds) {
  RunOptions options;
  options.timeoutSeconds = timeoutSeconds;
  options.user = user.isEmpty() ? QStringLiteral("SYSDBA") : user;
  options.password = password;
  return options;
}

// A scratch database of the server (a check's or a restore's) goes again; what cannot be dropped is named.
QString dropOnServer(const ServerDatabase &server, const QString &path, const QString &user, const QString &password) {
  TZfSQLConnection connection;
  connection.SetCheckBeforeOpen(false);
  connection.SetDatabase(server.host + QLatin1Char(':') + path);
  connection.SetUserName(user.isEmpty() ? QStringLiteral("SYSDBA") : user);
  connection.SetPassword(password);
  try {
    connection.Open();
    connection.DropDatabase();
    return {};
  } catch (const EZfError &e) {
    if (e.Kind() == TZfErrorKind::DatabaseMissing) return {};
    return QStringLiteral(" Sul server resta il file %1, da rimuovere.").arg(path);
  }
}

// The database's file on the server: the path of the name, or for an alias of databases.conf the file the server
// reports, so scratch databases and backups go beside it.
QString fileOnServer(const ServerDatabase &server, const QString &user, const QString &password) {
  if (server.path.startsWith(QLatin1Char('/'))) return server.path;
  TZfSQLConnection connection;
  connection.SetCheckBeforeOpen(false);
  connection.SetDatabase(server.host + QLatin1Char(':') + server.path);
  connection.SetUserName(user.isEmpty() ? QStringLiteral("SYSDBA") : user);
  connection.SetPassword(password);
  connection.Open();
  TZfQuery q(&connection);
  q.SetSQL(QStringLiteral("SELECT MON$DATABASE_NAME FROM MON$DATABASE"));
  q.Open();
  const QString file = q.Fields(0).AsString().trimmed();
  q.Close();
  connection.Close();
  return file;
}

QStringList validationProblems(const QString &output, bool summaryOnly);

// Restores a backup into a database of the server through the services (the backup is the server's file, or this
// workstation's streamed through the services when local), then validates it there.
void restoreOnServer(const ServerDatabase &server, const QString &backup, bool local, const QString &path,
                     const RunOptions &login, const QString &what) {
  RunOptions options = login;
  if (local) options.inputFile = backup;
  run(QStringLiteral("fbsvcmgr"),
      QStringList{server.manager, QStringLiteral("action_restore"), QStringLiteral("bkp_file"),
                  local ? QStringLiteral("stdin") : backup, QStringLiteral("dbname"), path,
                  QStringLiteral("res_replace")} +
          (verbose().isEmpty() ? QStringList{} : QStringList{QStringLiteral("verbose")}),
      options, what, QStringLiteral("%1 non riuscito: la copia di sicurezza è danneggiata o incompleta.").arg(what));
  RunOptions check = login;
  check.quiet = true;
  const QString output = run(QStringLiteral("fbsvcmgr"),
                             {server.manager, QStringLiteral("action_repair"), QStringLiteral("dbname"), path,
                              QStringLiteral("rpr_validate_db"), QStringLiteral("rpr_full"),
                              QStringLiteral("rpr_check_db")},
                             check, QStringLiteral("Controllo della base dati"),
                             QStringLiteral("Controllo della base dati ripristinata non riuscito."));
  const QStringList problems = validationProblems(output, false);
  if (!problems.isEmpty())
    throw EZfError(QStringLiteral("La base dati ripristinata non supera il controllo."), 0,
                   TZfErrorKind::DatabaseDamaged, {}, problems.join(QLatin1Char('\n')));
}

QStringList validationProblems(const QString &output, bool summaryOnly) {
  static const QRegularExpression count(QStringLiteral("Number of .*errors\\s*:\\s*(\\d+)"));
  QStringList problems;
  for (const QString &line : output.split(QLatin1Char('\n'))) {
    QString l = line.trimmed();
    if (l.startsWith(QLatin1Char('-'))) l = l.mid(1).trimmed();
    if (l.isEmpty()) continue;
    const QRegularExpressionMatch m = count.match(l);
    // The engine's own refusal to read a page ends the validation early, without a summary (and with exit code 0).
    if (l.contains(QLatin1String("corrupt")) || l.contains(QLatin1String("wrong page type")) ||
        l.contains(QLatin1String("consistency check")) || l.contains(QLatin1String("bugcheck"))) {
      problems << l;
    } else if (m.hasMatch()) {
      if (m.captured(1).toInt() > 0) problems << l;
    } else if (!summaryOnly && l.contains(QLatin1String("error"), Qt::CaseInsensitive) &&
               !l.contains(QLatin1String("0 errors"))) {
      problems << l;
    }
  }
  return problems;
}

// The restored indexes have the statistics of their build, but the date kept is the backup's: both are made current.
void recomputeStatistics(const QString &database, const QString &user, const QString &password) {
  TZfSQLConnection connection;
  connection.SetDatabase(database);
  connection.SetUserName(user);
  connection.SetPassword(password);
  connection.SetCheckBeforeOpen(false);  // validated just now
  connection.Open();
  TZfIndexStatistics::TryRecompute(&connection);
}

}  // namespace

void TZfMaintenance::InstallInterruptHandling() {
  static std::once_flag once;
  std::call_once(once, [] {
    const sigset_t set = stopSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(watchSignals).detach();
  });
}

bool TZfMaintenance::Interrupted() { return interruptSignal > 0; }

QString TZfMaintenance::InterruptedMessage() {
  return QStringLiteral("Operazione interrotta: il programma è stato fermato (segnale di arresto).");
}

QString TZfMaintenance::LastValidationNote() { return lastNote; }

QStringList TZfMaintenance::Validate(const QString &database, int timeoutSeconds) {
  if (!QFileInfo::exists(database))
    throw EZfError(QStringLiteral("La base dati %1 non esiste.").arg(database), 0, TZfErrorKind::DatabaseMissing);
  RunOptions options;
  options.timeoutSeconds = timeoutSeconds;
  options.quiet = true;
  options.timeoutMessage =
      QStringLiteral("Controllo non concluso: la validazione di %1 non è terminata entro %2 secondi ed è stata "
                     "fermata. Il file è probabilmente danneggiato: ripristinare una copia di sicurezza.")
          .arg(database)
          .arg(timeoutSeconds);
  // A validation only reads the file: one that does not end on SIGTERM is left to end without holding the user.
  options.stopGraceMs = 5000;
  // Full validation (read only: -n) needs the database to itself.
  const RunResult full = runTool(QStringLiteral("gfix"),
                                 {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-n"),
                                  QStringLiteral("-user"), QStringLiteral("SYSDBA"), absolute(database)},
                                 options, QStringLiteral("Controllo della base dati"));
  if (full.exitCode == 0) {
    lastNote = QStringLiteral("Validazione completa.");
    return validationProblems(full.output, true);
  }
  if (!full.output.contains(QLatin1String("secondary server attachments")) &&
      !full.output.contains(QLatin1String("lock time-out")) && !full.output.contains(QLatin1String("in use")))
    return {full.output.isEmpty() ? QStringLiteral("La validazione non è stata possibile.") : full.output};
  lastNote = QStringLiteral("La base dati è aperta da altri programmi: eseguita la validazione in linea, meno "
                            "completa. Per quella completa chiudere gli altri programmi.");
  const RunResult online =
      runTool(QStringLiteral("fbsvcmgr"),
              service({QStringLiteral("action_validate"), QStringLiteral("dbname"), absolute(database)}), options,
              QStringLiteral("Controllo della base dati"));
  // fbsvcmgr of Firebird 3 sometimes crashes while it ends, after the validation has finished and been reported
  // in full: that report stands.
  const bool crashedAfterTheEnd = online.exitCode == -1 && online.output.contains(QLatin1String("Validation finished"));
  if (online.exitCode != 0 && !crashedAfterTheEnd)
    throw EZfError(QStringLiteral("Controllo della base dati non riuscito."), online.exitCode, TZfErrorKind::General,
                   {}, online.output);
  return validationProblems(online.output, false);
}

void TZfMaintenance::Backup(const QString &database, const QString &backupFile, int timeoutSeconds) {
  Backup(database, backupFile, {}, {}, timeoutSeconds);
}

void TZfMaintenance::Backup(const QString &database, const QString &backupFile, const QString &user,
                            const QString &password, int timeoutSeconds) {
  const bool embedded = TZfSQLConnection::IsEmbeddedName(database);
  if (embedded && !QFileInfo::exists(database))
    throw EZfError(QStringLiteral("La base dati %1 non esiste.").arg(database), 0, TZfErrorKind::DatabaseMissing);
  if (QFileInfo::exists(backupFile))
    throw EZfError(QStringLiteral("Il file %1 esiste già: non viene sovrascritto.").arg(backupFile));
  const QString partial = absolute(backupFile) + QStringLiteral(".partial");
  QFile::remove(partial);
  RunOptions options;
  options.timeoutSeconds = timeoutSeconds;
  try {
    if (embedded) {
      run(QStringLiteral("gbak"),
          QStringList{QStringLiteral("-b")} + verbose() +
              QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA"), absolute(database), partial},
          options, QStringLiteral("Copia di sicurezza"), QStringLiteral("Copia di sicurezza non riuscita."));
    } else {
      // The server writes the backup itself and streams it through the services: a few round trips, not one for
      // every row.
      const ServerDatabase server = onServer(database);
      RunOptions streamed = serverOptions(user, password, timeoutSeconds);
      streamed.outputFile = partial;
      // The stream's file is opened by this process: made first, for its owner only, before any byte arrives.
      QFile made(partial);
      if (!made.open(QIODevice::WriteOnly) ||
          !made.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        throw EZfError(QStringLiteral("Impossibile scrivere il file %1.").arg(backupFile));
      made.close();
      run(QStringLiteral("fbsvcmgr"),
          {server.manager, QStringLiteral("action_backup"), QStringLiteral("dbname"), server.path,
           QStringLiteral("bkp_file"), QStringLiteral("stdout")},
          streamed, QStringLiteral("Copia di sicurezza"), QStringLiteral("Copia di sicurezza non riuscita."));
    }
    if (stopAsked()) throw EZfError(QStringLiteral("Copia di sicurezza interrotta."));
  } catch (const EZfError &e) {
    QFile::remove(partial);
    if (stopAsked())
      throw EZfError(QStringLiteral("Copia di sicurezza interrotta: nessun file scritto."), 0, TZfErrorKind::General,
                     {}, e.Details());
    throw;
  }
  QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
  if (!QFile::rename(partial, absolute(backupFile))) {
    QFile::remove(partial);
    throw EZfError(QStringLiteral("Impossibile scrivere il file %1.").arg(backupFile));
  }
}

QList<TZfAttachmentInfo> TZfMaintenance::OtherAttachments(const QString &database, const QString &user,
                                                           const QString &password) {
  TZfSQLConnection connection;
  connection.SetCheckBeforeOpen(false);
  const bool embedded = TZfSQLConnection::IsEmbeddedName(database);
  connection.SetDatabase(embedded ? absolute(database) : database);
  if (!embedded) {
    connection.SetUserName(user.isEmpty() ? QStringLiteral("SYSDBA") : user);
    connection.SetPassword(password);
  }
  try {
    connection.Open();
  } catch (const EZfError &e) {
    // A database locked by a program that uses the engine another way is in use too.
    if (e.Kind() == TZfErrorKind::DatabaseInUse) return {TZfAttachmentInfo()};
    return {};
  }
  QList<TZfAttachmentInfo> found;
  TZfQuery q(&connection);
  q.SetSQL(QStringLiteral("SELECT MON$USER, MON$REMOTE_PROCESS, MON$REMOTE_HOST, MON$REMOTE_ADDRESS "
                          "FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                          "AND MON$SYSTEM_FLAG = 0"));
  for (q.Open(); !q.Eof(); q.Next()) {
    TZfAttachmentInfo info;
    info.user = q.Fields(0).AsString().trimmed();
    info.program = q.Fields(1).AsString().trimmed();
    info.host = q.Fields(2).AsString().trimmed();
    if (info.host.isEmpty()) info.host = q.Fields(3).AsString().trimmed();
    found << info;
  }
  q.Close();
  connection.Close();
  return found;
}

void TZfMaintenance::RefuseWhileInUse(const QString &database, const QString &what, const QString &user,
                                      const QString &password) {
  const QList<TZfAttachmentInfo> others = OtherAttachments(database, user, password);
  if (others.isEmpty()) return;
  QStringList who;
  for (const TZfAttachmentInfo &info : others) {
    QString line = info.program.isEmpty() ? QStringLiteral("programma sconosciuto") : info.program;
    line += info.host.isEmpty() ? QStringLiteral(" su questo computer") : QStringLiteral(" sul computer ") + info.host;
    if (!info.user.isEmpty()) line += QStringLiteral(" (utente %1)").arg(info.user);
    who << QStringLiteral("  ") + line;
  }
  const int n = int(others.size());
  throw EZfError(QStringLiteral("%1 non è possibile: la base dati %2 è aperta da %3:\n%4\nChiudere quei programmi e "
                                "riprovare.")
                     .arg(what, database,
                          n == 1 ? QStringLiteral("un'altra connessione") : QStringLiteral("%1 connessioni").arg(n),
                          who.join(QLatin1Char('\n'))),
                 n, TZfErrorKind::DatabaseInUse);
}

void TZfMaintenance::Restore(const QString &backupFile, const QString &database, bool replace, int timeoutSeconds) {
  if (!QFileInfo::exists(backupFile))
    throw EZfError(QStringLiteral("La copia di sicurezza %1 non esiste.").arg(backupFile));
  const QString target = absolute(database);
  const bool existing = QFileInfo::exists(target);
  if (existing && !replace)
    throw EZfError(QStringLiteral("La base dati %1 esiste già: indicare --replace per sostituirla.").arg(database));
  if (existing) RefuseWhileInUse(target, QStringLiteral("Il ripristino"));
  QDir().mkpath(QFileInfo(target).absolutePath());
  const QString temporary = target + QStringLiteral(".restoring");
  if (!TZfFileHolders::RemoveLeftover(temporary))
    throw EZfError(QStringLiteral("Un altro ripristino di %1 è in corso.").arg(database));
  RunOptions options;
  options.timeoutSeconds = timeoutSeconds;
  try {
    run(QStringLiteral("gbak"),
        QStringList{QStringLiteral("-c")} + verbose() +
            QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA"), absolute(backupFile), temporary},
        options, QStringLiteral("Ripristino"), QStringLiteral("Ripristino non riuscito."));
    const QStringList problems = Validate(temporary, timeoutSeconds);
    if (!problems.isEmpty())
      throw EZfError(QStringLiteral("La base dati ripristinata non supera il controllo."), 0,
                     TZfErrorKind::DatabaseDamaged, {}, problems.join(QLatin1Char('\n')));
    if (stopAsked()) throw EZfError(QStringLiteral("Ripristino interrotto."));
    QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner);
  } catch (const EZfError &e) {
    QFile::remove(temporary);
    if (stopAsked())
      throw EZfError(QStringLiteral("Ripristino interrotto: la base dati %1 non è stata toccata.").arg(database), 0,
                     TZfErrorKind::General, {}, e.Details());
    throw;
  }
  // From here on a signal waits: the swap is short and must not stop half-way.
  if (!shutDown(temporary)) {
    QFile::remove(temporary);
    throw EZfError(QStringLiteral("Ripristino non riuscito: la base dati ripristinata non si può chiudere."));
  }
  // The target is shut down: a program that attached after the check above makes this fail, and none can attach
  // between this and the rename. A damaged target that the engine cannot open at all is replaced as it is.
  bool targetShut = false;
  if (existing) {
    targetShut = shutDown(target);
    if (!targetShut && !OtherAttachments(target).isEmpty()) {
      QFile::remove(temporary);
      RefuseWhileInUse(target, QStringLiteral("Il ripristino"));
    }
  }
  // rename() replaces an existing target in one step: there is never a moment without a database.
  if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
    QFile::remove(temporary);
    if (targetShut) bringOnline(target);
    throw EZfError(QStringLiteral("Impossibile scrivere %1.").arg(database));
  }
  if (!bringOnline(target))
    throw EZfError(QStringLiteral("La base dati %1 è stata ripristinata ma è rimasta chiusa: riaprirla con "
                                  "\"gfix -online %1\".")
                       .arg(database));
  recomputeStatistics(target, QStringLiteral("SYSDBA"), {});
}

void TZfMaintenance::CheckBackup(const QString &backupFile, int timeoutSeconds) {
  if (!QFileInfo::exists(backupFile))
    throw EZfError(QStringLiteral("La copia di sicurezza %1 non esiste.").arg(backupFile));
  QTemporaryDir scratch;
  if (!scratch.isValid()) throw EZfError(QStringLiteral("Impossibile creare una cartella temporanea per il controllo."));
  const QString database = scratch.filePath(QStringLiteral("controllo.fdb"));
  RunOptions options;
  options.timeoutSeconds = timeoutSeconds;
  run(QStringLiteral("gbak"),
      QStringList{QStringLiteral("-c")} + verbose() +
          QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA"), absolute(backupFile), database},
      options, QStringLiteral("Controllo della copia di sicurezza"),
      QStringLiteral("La copia di sicurezza %1 non si può ripristinare: è danneggiata o incompleta.").arg(backupFile));
  const QStringList problems = Validate(database, timeoutSeconds);
  if (!problems.isEmpty())
    throw EZfError(QStringLiteral("La copia di sicurezza %1 non supera il controllo.").arg(backupFile), 0,
                   TZfErrorKind::DatabaseDamaged, {}, problems.join(QLatin1Char('\n')));
}

QString TZfMaintenance::ServerBackup(const QString &database, const QString &user, const QString &password,
                                     const QString &serverFolder, int timeoutSeconds) {
  const ServerDatabase server = onServer(database);
  const QString folder = serverFolder.isEmpty() ? QFileInfo(fileOnServer(server, user, password)).path() : serverFolder;
  const QString file = TZfBackupFolder(folder, database).NewFileName();
  const RunOptions options = serverOptions(user, password, timeoutSeconds);
  run(QStringLiteral("fbsvcmgr"),
      QStringList{server.manager, QStringLiteral("action_backup"), QStringLiteral("dbname"), server.path,
                  QStringLiteral("bkp_file"), file} +
          (verbose().isEmpty() ? QStringList{} : QStringList{QStringLiteral("verbose")}),
      options, QStringLiteral("Copia di sicurezza"),
      QStringLiteral("Copia di sicurezza sul server non riuscita (la cartella %1 deve esistere sul server ed essere "
                     "scrivibile dal servizio Firebird).")
          .arg(folder));
  // The check restores the new backup beside it on the server and validates that, then drops it.
  const QString scratch = file + QStringLiteral(".controllo.fdb");
  try {
    restoreOnServer(server, file, false, scratch, options, QStringLiteral("Controllo della copia di sicurezza"));
  } catch (const EZfError &e) {
    const QString left = dropOnServer(server, scratch, user, password);
    throw EZfError(QStringLiteral("La copia di sicurezza %1 scritta sul server non supera il controllo.%2")
                       .arg(file, left),
                   0, TZfErrorKind::DatabaseDamaged, {}, e.Message() + QLatin1Char('\n') + e.Details());
  }
  if (const QString left = dropOnServer(server, scratch, user, password); !left.isEmpty())
    throw EZfError(QStringLiteral("Copia di sicurezza scritta sul server in %1 e controllata.%2").arg(file, left));
  return file;
}

void TZfMaintenance::ServerRestore(const QString &backupFile, const QString &database, const QString &user,
                                   const QString &password, int timeoutSeconds) {
  if (!QFileInfo::exists(backupFile))
    throw EZfError(QStringLiteral("La copia di sicurezza %1 non esiste.").arg(backupFile));
  const ServerDatabase server = onServer(database);
  RefuseWhileInUse(database, QStringLiteral("Il ripristino"), user, password);
  const RunOptions options = serverOptions(user, password, timeoutSeconds);
  // First into a scratch database beside the target, validated there: a damaged backup never reaches the target.
  const QString scratch = fileOnServer(server, user, password) + QStringLiteral(".restoring");
  try {
    restoreOnServer(server, backupFile, true, scratch, options, QStringLiteral("Ripristino"));
  } catch (const EZfError &e) {
    const QString left = dropOnServer(server, scratch, user, password);
    if (stopAsked())
      throw EZfError(QStringLiteral("Ripristino interrotto: la base dati %1 non è stata toccata.%2").arg(database, left),
                     0, TZfErrorKind::General, {}, e.Details());
    throw EZfError(e.Message() + left, e.Number(), e.Kind(), {}, e.Details());
  }
  // The services cannot rename a server's file: the checked backup is restored once more over the target, which
  // nobody may have open meanwhile.
  try {
    RefuseWhileInUse(database, QStringLiteral("Il ripristino"), user, password);
    RunOptions replace = options;
    replace.inputFile = backupFile;
    run(QStringLiteral("fbsvcmgr"),
        {server.manager, QStringLiteral("action_restore"), QStringLiteral("bkp_file"), QStringLiteral("stdin"),
         QStringLiteral("dbname"), server.path, QStringLiteral("res_replace")},
        replace, QStringLiteral("Ripristino"), QStringLiteral("Ripristino non riuscito."));
  } catch (const EZfError &e) {
    if (e.Kind() == TZfErrorKind::DatabaseInUse) dropOnServer(server, scratch, user, password);
    if (e.Kind() == TZfErrorKind::DatabaseInUse) throw;
    throw EZfError(QStringLiteral("Ripristino non riuscito: la base dati ripristinata e controllata è sul server in %1.")
                       .arg(scratch),
                   0, TZfErrorKind::General, {}, e.Details());
  }
  dropOnServer(server, scratch, user, password);
  recomputeStatistics(database, user, password);
}
