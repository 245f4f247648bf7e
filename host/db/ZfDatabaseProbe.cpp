#include "host/db/ZfDatabaseProbe.h"

#include "host/db/ZfEmbeddedEngine.h"
#include "host/db/ZfError.h"
#include "host/db/ZfFileHolders.h"
#include "host/db/ZfMaintenance.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSchema.h"
#include "host/db/ZfSQLConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <QElapsedTimer>
#include <QtEndian>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const QString restoreHint = QStringLiteral(" Ripristinare l'ultima copia di sicurezza (segreteria-admin restore).");

EZfError fileError(const QString &path, const QString &reason, TZfErrorKind kind, const QString &details = {},
                   int number = 0) {
  return EZfError(QStringLiteral("Impossibile aprire la base dati %1: %2").arg(path, reason), number, kind, {}, details);
}

EZfError damaged(const QString &path, const QString &what) {
  return fileError(path, what + restoreHint, TZfErrorKind::DatabaseDamaged);
}

// Page types of the on-disk structure that the quick check looks at.
constexpr unsigned char headerPage = 1;
constexpr unsigned char inventoryPage = 2;
// The page inventory's bits start after its page header and three counters.
constexpr int inventoryBitsOffset = 28;
constexpr quint16 firebirdFlag = 0x8000;
constexpr quint16 firebird3Structure = 12;

struct Header {
  int pageSize = 0;
  quint16 structure = 0;
};

// The header page as Firebird 3 writes it: type at 0, page size at 16, structure version at 18 (little-endian).
Header readHeader(const QString &path) {
  const QFileInfo info(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw fileError(path, QStringLiteral("il file non si può leggere: %1. Controllare i permessi del file.")
                              .arg(file.errorString()),
                    TZfErrorKind::NoPermission);
  const QByteArray head = file.read(1024);
  if (head.isEmpty()) throw damaged(path, QStringLiteral("il file è vuoto (0 byte): non è una base dati."));
  if (head.size() < 1024)
    throw damaged(path, QStringLiteral("il file è troncato: ha solo %1 byte, meno dell'intestazione di una base dati.")
                            .arg(head.size()));
  if (head.at(0) != char(headerPage))
    throw damaged(path, QStringLiteral("il file non è una base dati di Firebird oppure la sua intestazione è "
                                       "danneggiata (primo byte %1 invece di 1).")
                            .arg(int(static_cast<unsigned char>(head.at(0)))));
  Header header;
  header.pageSize = qFromLittleEndian<quint16>(head.constData() + 16);
  if (header.pageSize == 0) header.pageSize = 65536;  // not a size Firebird writes; refused below
  header.structure = qFromLittleEndian<quint16>(head.constData() + 18);
  if (header.pageSize != 4096 && header.pageSize != 8192 && header.pageSize != 16384 && header.pageSize != 32768)
    throw damaged(path, QStringLiteral("l'intestazione della base dati è danneggiata: dimensione di pagina %1 non "
                                       "valida.")
                            .arg(header.pageSize));
  if (!(header.structure & firebirdFlag))
    throw damaged(path, QStringLiteral("l'intestazione della base dati è danneggiata: versione della struttura "
                                       "non valida (%1).")
                            .arg(header.structure));
  const int version = header.structure & ~firebirdFlag;
  if (version < firebird3Structure)
    throw fileError(path,
                    QStringLiteral("la base dati è stata creata con una versione precedente di Firebird (struttura "
                                   "%1, richiesta %2): farne una copia di sicurezza con quella versione (gbak) e "
                                   "ripristinarla qui.")
                        .arg(version)
                        .arg(firebird3Structure),
                    TZfErrorKind::DatabaseDamaged);
  if (version > firebird3Structure)
    throw fileError(path,
                    QStringLiteral("la base dati è di una versione più recente di Firebird (struttura %1, questo "
                                   "programma legge la %2): aprirla con quella versione.")
                        .arg(version)
                        .arg(firebird3Structure),
                    TZfErrorKind::DatabaseDamaged);
  const qint64 size = info.size();
  if (size % header.pageSize != 0 || size < qint64(header.pageSize) * 4)
    throw damaged(path, QStringLiteral("il file è troncato (%1 byte, non un numero intero di pagine da %2 byte).")
                            .arg(size)
                            .arg(header.pageSize));
  return header;
}

// The type byte of page number `page`, or -1 past the end of the file.
int pageType(QFile &file, int pageSize, qint64 page) {
  if (!file.seek(page * pageSize)) return -1;
  char type = 0;
  return file.read(&type, 1) == 1 ? int(static_cast<unsigned char>(type)) : -1;
}

// Every page inventory must carry its type, and so must every page the database's own page list (RDB$PAGES) names
// for a table the catalogue holds: a page wiped by a disk or copy fault shows type 0. This catches what makes every
// later save fail, in a fraction of a second, long before the engine's full validation would. The pages of a table
// whose creation never committed (a process killed in the middle of it) are listed too but belong to nothing, or to
// the view that the next upgrade puts on that table number: the engine ignores them, and so does this check. Returns what looks wrong in the page list, for the engine to judge.
QString checkPages(const QString &path, TZfSQLConnection &connection) {
  const Header header = readHeader(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const qint64 pages = file.size() / header.pageSize;
  const qint64 perInventory = qint64(header.pageSize - inventoryBitsOffset) * 8;
  for (qint64 sequence = 0;; ++sequence) {
    const qint64 page = sequence == 0 ? 1 : sequence * perInventory - 1;
    if (page >= pages) break;
    if (pageType(file, header.pageSize, page) != inventoryPage)
      throw damaged(path, QStringLiteral("la pagina %1, che registra le pagine libere, è danneggiata: ogni "
                                         "salvataggio fallirebbe.")
                              .arg(page));
  }
  // The tables first, then the page list as it is: a condition on it would make the engine read its index root,
  // which may be the damaged page itself.
  QSet<int> tables;
  TZfQuery relations(&connection);
  relations.SetSQL(QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NULL"));
  for (relations.Open(); !relations.Eof(); relations.Next()) tables.insert(relations.Fields(0).AsInteger());
  relations.Close();
  TZfQuery q(&connection);
  q.SetSQL(QStringLiteral("SELECT RDB$PAGE_NUMBER, RDB$PAGE_TYPE, RDB$RELATION_ID FROM RDB$PAGES"));
  for (q.Open(); !q.Eof(); q.Next()) {
    if (!q.Fields(2).IsNull() && !tables.contains(q.Fields(2).AsInteger())) continue;
    const qint64 page = q.Fields(0).AsLargeInt();
    const int expected = q.Fields(1).AsInteger();
    const int found = pageType(file, header.pageSize, page);
    if (found == -1) throw damaged(path, QStringLiteral("il file è troncato: la pagina %1 manca.").arg(page));
    if (found != expected)
      return QStringLiteral("la pagina %1 (tabella numero %2) è danneggiata: tipo %3 invece di %4.")
          .arg(page)
          .arg(q.Fields(2).AsInteger())
          .arg(found)
          .arg(expected);
  }
  return {};
}

// The child's exit code when the page list names a page that looks wrong: the parent asks the engine's validation.
constexpr int suspectPages = 4;

// The child's exit code when its parent asked it to stop.
constexpr int stoppedCode = 5;

std::atomic<bool> stopAsked = false;

// The child's side of stopping: a signal (its parent's, or a user's) or the end of its standard input (the parent
// is gone, however it ended) make it ask the engine to cancel and end as soon as the engine call in progress returns.
// It is never killed inside the engine, where it could leave the lock table that every program shares locked.
void watchForStop() {
  sigset_t set;
  sigemptyset(&set);
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, number);
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
  const int signalFd = ::signalfd(-1, &set, SFD_CLOEXEC);
  struct stat input {};
  const bool parentPipe = ::fstat(STDIN_FILENO, &input) == 0 && S_ISFIFO(input.st_mode);
  std::thread([signalFd, parentPipe] {
    pollfd watched[2] = {{signalFd, POLLIN, 0}, {parentPipe ? STDIN_FILENO : -1, POLLIN, 0}};
    for (;;) {
      if (::poll(watched, 2, -1) < 0) continue;
      if (watched[0].revents) break;
      if (watched[1].revents) {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0) break;
      }
    }
    stopAsked = true;
    TZfSQLConnection::CancelAll();
  }).detach();
}

struct TChildRun {
  enum State { Ended, Crashed, Stopped } state = Ended;
  pid_t pid = 0;
  int exitCode = 0;
  QString output;
};

// Runs the probe with a pipe on its standard input that it watches and one on its output. Past the time limit the
// child is asked to stop (SIGTERM and the pipe closed) and given some seconds; one that still has not ended is left
// to end on its own and reaped then, never killed.
TChildRun runChild(const QString &program, const QString &path, const QStringList &counts, int timeoutMs) {
  TChildRun run;
  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
    throw EZfError(QStringLiteral("Impossibile avviare il controllo della base dati %1.").arg(path));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, number);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  QList<QByteArray> arguments{QFile::encodeName(program), QFile::encodeName(path)};
  for (const QString &sql : counts) arguments << sql.toUtf8();
  std::vector<char *> argv;
  for (QByteArray &argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int spawned = ::posix_spawn(&run.pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(input[0]);
  ::close(output[1]);
  if (spawned != 0) {
    ::close(input[1]);
    ::close(output[0]);
    throw EZfError(QStringLiteral("Impossibile avviare il controllo della base dati %1.").arg(path));
  }
  QByteArray read;
  auto readUntil = [&](qint64 deadlineMs) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
      const qint64 left = deadlineMs - timer.elapsed();
      if (left <= 0) return false;
      if (TZfMaintenance::Interrupted()) return false;
      pollfd watched{output[0], POLLIN, 0};
      if (::poll(&watched, 1, int(std::min<qint64>(left, 100))) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(output[0], buffer, sizeof buffer);
      if (n == 0) return true;
      if (n > 0) read.append(buffer, n);
    }
  };
  bool ended = readUntil(timeoutMs);
  if (!ended) {
    run.state = TChildRun::Stopped;
    ::kill(run.pid, SIGTERM);
    ::close(input[1]);
    input[1] = -1;
    ended = readUntil(15000);
  }
  if (input[1] >= 0) ::close(input[1]);
  ::close(output[0]);
  int status = 0;
  if (!ended || ::waitpid(run.pid, &status, 0) != run.pid) {
    const pid_t pid = run.pid;
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return run;
  }
  run.output = QString::fromUtf8(read);
  if (run.state == TChildRun::Stopped) return run;
  if (WIFSIGNALED(status)) {
    run.state = TChildRun::Crashed;
  } else {
    run.exitCode = WEXITSTATUS(status);
    if (run.exitCode == stoppedCode) run.state = TChildRun::Stopped;
  }
  return run;
}

}  // namespace

TZfProbeReport TZfDatabaseProbe::Check(const QString &path, int timeoutMs, const QStringList &counts) {
  const QFileInfo info(path);
  if (!info.exists()) throw fileError(path, QStringLiteral("il file non esiste."), TZfErrorKind::DatabaseMissing);
  if (!info.isFile())
    throw fileError(path, QStringLiteral("non è un file (è una cartella o un dispositivo)."),
                    TZfErrorKind::DatabaseMissing);
  readHeader(path);
  if (!info.isWritable())
    throw fileError(path,
                    QStringLiteral("il file è in sola lettura: la base dati va aperta in scrittura. Togliere la "
                                   "protezione dalla scrittura del file (chmod u+w) oppure aprirne una copia "
                                   "scrivibile."),
                    TZfErrorKind::NoPermission);

  const QString program = TZfEmbeddedEngine::ProbeProgram();
  TZfProbeReport report;
  if (program.isEmpty()) return report;  // installed without its helper: open directly
  TZfEmbeddedEngine::Prepare();
  const TChildRun child = runChild(program, path, counts, timeoutMs);
  if (child.state == TChildRun::Stopped) {
    // Never called damaged: the engine did not answer in time because something holds the file or its locks.
    const QString holders = TZfFileHolders::Describe(TZfFileHolders::Of(path, {child.pid}));
    throw fileError(path,
                    TZfMaintenance::Interrupted()
                        ? QStringLiteral("controllo interrotto.")
                        : QStringLiteral("la base dati è occupata o bloccata: il motore non l'ha aperta entro %1 "
                                         "secondi. %2")
                              .arg(qMax(1, timeoutMs / 1000))
                              .arg(holders.isEmpty()
                                       ? QStringLiteral("La tiene un altro programma o un server di Firebird; "
                                                        "riprovare quando ha finito.")
                                       : QStringLiteral("La tengono aperta: %1. Chiudere quei programmi o "
                                                        "attendere che finiscano, e riprovare.")
                                             .arg(holders)),
                    TZfErrorKind::DatabaseInUse);
  }
  if (child.state == TChildRun::Crashed)
    throw damaged(path, QStringLiteral("il file è danneggiato: il motore della base dati si è fermato leggendolo."));
  if (child.exitCode == 0 || child.exitCode == suspectPages) {
    QStringList lines = child.output.split(QLatin1Char('\n'));
    if (child.exitCode == suspectPages) {
      // The engine's own validation has the last word: a page it does not call damaged is not damaged.
      const QString suspect = lines.takeFirst();
      const QStringList problems = TZfMaintenance::Validate(path);
      if (!problems.isEmpty())
        throw EZfError(damaged(path, suspect).Message(), 0, TZfErrorKind::DatabaseDamaged, {},
                       problems.join(QLatin1Char('\n')));
    }
    report.schemaVersion = lines.value(0).toInt();
    for (qsizetype i = 1; i <= counts.size(); ++i) report.counts << lines.value(i).toLongLong();
    return report;
  }
  const QStringList lines = child.output.split(QLatin1Char('\n'));
  const int number = lines.value(0).toInt();
  auto kind = TZfErrorKind(lines.value(1).toInt());
  QString reason = lines.value(2);
  const QString details = lines.mid(3).join(QLatin1Char('\n')).trimmed();
  // The file exists and its header looked right: what the engine calls missing or unknown is damage.
  if (kind == TZfErrorKind::DatabaseInUse || kind == TZfErrorKind::LockConflict) {
    const QString holders = TZfFileHolders::Describe(TZfFileHolders::Of(path, {child.pid}));
    kind = TZfErrorKind::DatabaseInUse;
    if (!holders.isEmpty())
      reason = QStringLiteral("%1 La tengono aperta: %2.")
                   .arg(reason.isEmpty() ? QStringLiteral("Impossibile aprire la base dati %1: è occupata.").arg(path)
                                         : reason,
                        holders);
  } else if (details.contains(QLatin1String("File size is less than expected"))) {
    kind = TZfErrorKind::DatabaseDamaged;
    reason = damaged(path, QStringLiteral("il file è troncato: è più corto di quanto dice la sua intestazione."))
                 .Message();
  } else if (kind == TZfErrorKind::DatabaseMissing || kind == TZfErrorKind::General) {
    kind = TZfErrorKind::DatabaseDamaged;
    reason = QStringLiteral("Impossibile aprire la base dati %1: il file è danneggiato (il motore della base dati "
                            "non lo riconosce).%2")
                 .arg(path, restoreHint);
  }
  throw EZfError(reason.isEmpty() ? QStringLiteral("Impossibile aprire la base dati %1.").arg(path) : reason, number,
                 kind, {}, details);
}

int TZfDatabaseProbe::RunChild(const QString &path, const QStringList &counts) {
  watchForStop();
  QTextStream out(stdout);
  try {
    TZfSQLConnection connection;
    connection.SetCheckBeforeOpen(false);
    connection.SetDatabase(path);
    connection.Open();
    if (stopAsked) return stoppedCode;
    // A page that looks wrong comes first in the report, before what the caller asked for.
    const QString suspect = checkPages(path, connection);
    if (!suspect.isEmpty()) out << suspect << '\n';
    int version = -1;
    try {
      version = TZfSchema::Version(&connection);
    } catch (const EZfError &) {
      // Not one of the program's databases: the opener says so.
    }
    out << version << '\n';
    for (const QString &sql : counts) {
      // A database the schema has not reached yet has nothing to count.
      if (version <= 0) {
        out << 0 << '\n';
        continue;
      }
      TZfQuery q(&connection);
      q.SetSQL(sql);
      q.Open();
      out << (q.Eof() ? 0 : q.Fields(0).AsLargeInt()) << '\n';
    }
    connection.Close();
    return suspect.isEmpty() ? 0 : suspectPages;
  } catch (const EZfError &e) {
    if (stopAsked) return stoppedCode;
    out << e.Number() << '\n' << int(e.Kind()) << '\n' << e.Message() << '\n' << e.Details() << '\n';
    return 3;
  }
}
