#include "host/db/ZfDatabaseProbe.h"

#include "host/db/ZfEmbeddedEngine.h"
#include "host/db/ZfError.h"
#include "host/db/ZfMaintenance.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <QtEndian>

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

}  // namespace

void TZfDatabaseProbe::Check(const QString &path, int timeoutMs) {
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
  if (program.isEmpty()) return;  // installed without its helper: open directly
  QProcess child;
  child.setProgram(program);
  child.setArguments({path});
  child.setStandardInputFile(QProcess::nullDevice());
  child.start();
  if (!child.waitForStarted(5000)) return;
  if (!child.waitForFinished(timeoutMs)) {
    child.kill();
    child.waitForFinished(2000);
    throw damaged(path, QStringLiteral("il controllo del file non è terminato in tempo (file danneggiato o "
                                       "bloccato)."));
  }
  if (child.exitStatus() == QProcess::CrashExit)
    throw damaged(path, QStringLiteral("il file è danneggiato: il motore della base dati si è fermato leggendolo."));
  if (child.exitCode() == 0) return;
  if (child.exitCode() == suspectPages) {
    // The engine's own validation has the last word: a page it does not call damaged is not damaged.
    const QString suspect = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    const QStringList problems = TZfMaintenance::Validate(path);
    if (problems.isEmpty()) return;
    throw EZfError(damaged(path, suspect).Message(), 0, TZfErrorKind::DatabaseDamaged, {},
                   problems.join(QLatin1Char('\n')));
  }
  const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
  const int number = lines.value(0).toInt();
  auto kind = TZfErrorKind(lines.value(1).toInt());
  QString reason = lines.value(2);
  const QString details = lines.mid(3).join(QLatin1Char('\n')).trimmed();
  // The file exists and its header looked right: what the engine calls missing or unknown is damage.
  if (details.contains(QLatin1String("File size is less than expected"))) {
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

int TZfDatabaseProbe::RunChild(const QString &path) {
  QTextStream out(stdout);
  try {
    TZfSQLConnection connection;
    connection.SetCheckBeforeOpen(false);
    connection.SetDatabase(path);
    connection.Open();
    const QString suspect = checkPages(path, connection);
    connection.Close();
    if (suspect.isEmpty()) return 0;
    out << suspect << '\n';
    return suspectPages;
  } catch (const EZfError &e) {
    out << e.Number() << '\n' << int(e.Kind()) << '\n' << e.Message() << '\n' << e.Details() << '\n';
    return 3;
  }
}
