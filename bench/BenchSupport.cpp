#include "BenchSupport.h"

#include "host/db/ZfEmbeddedEngine.h"

#include "host/db/ZfSchema.h"
#include "host/db/ZfScriptRunner.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cstring>
#include <ibase.h>
#include <sys/resource.h>

using namespace Firebird;

BenchDatabase::BenchDatabase(const QString &script, bool withSchema, bool forcedWrites) {
  path = dir.filePath(QStringLiteral("bench.fdb"));
  if (withSchema) TZfSchema::CreateDatabase(path, forcedWrites);
  else TZfSQLConnection::CreateDatabase(path, QStringLiteral("SYSDBA"), {}, forcedWrites);
  if (!script.isEmpty()) {
    auto c = Connect();
    TZfScriptRunner::Run(c.get(), script, QStringLiteral("benchmark"));
  }
}

std::unique_ptr<TZfSQLConnection> BenchDatabase::Connect() const {
  auto c = std::make_unique<TZfSQLConnection>();
  c->SetDatabase(path);
  c->SetCheckBeforeOpen(false);
  c->Open();
  return c;
}

double BenchBestMs(int runs, const std::function<void()> &setup, const std::function<void()> &work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    if (setup) setup();
    QElapsedTimer timer;
    timer.start();
    work();
    best = std::min(best, timer.nsecsElapsed() / 1e6);
  }
  return best;
}

void BenchReport(const QString &what, double oursMs, double referenceMs) {
  QTextStream out(stdout);
  out << "time " << what << ": " << QString::number(oursMs, 'f', 1) << " ms / reference "
      << QString::number(referenceMs, 'f', 1) << " ms\n";
  out << "ratio " << what << ": " << QString::number(oursMs / referenceMs, 'f', 2) << "\n";
  out.flush();
}

qint64 BenchPeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return qint64(usage.ru_maxrss) * 1024;
}

double BenchTimes::Median() const {
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  if (sorted.empty()) return 0;
  const size_t n = sorted.size();
  return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

double BenchTimes::Min() const { return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()); }

BenchTimes BenchRun(int runs, const std::function<void()> &setup, const std::function<void()> &work) {
  BenchTimes times;
  for (int i = 0; i < runs; ++i) {
    if (setup) setup();
    QElapsedTimer timer;
    timer.start();
    work();
    times.ms.push_back(timer.nsecsElapsed() / 1e6);
  }
  return times;
}

void BenchRunBoth(int runs, const std::function<void()> &setup, const std::function<void()> &ours,
                  const std::function<void()> &reference, BenchTimes *oursTimes, BenchTimes *referenceTimes) {
  for (int i = 0; i < runs; ++i) {
    const BenchTimes a = BenchRun(1, setup, ours);
    const BenchTimes b = BenchRun(1, setup, reference);
    oursTimes->ms.push_back(a.ms.front());
    referenceTimes->ms.push_back(b.ms.front());
  }
}

void BenchReportTimes(const QString &what, const BenchTimes &ours, const BenchTimes &reference) {
  QTextStream out(stdout);
  out << "time " << what << ": median " << QString::number(ours.Median(), 'f', 2) << " ms (min "
      << QString::number(ours.Min(), 'f', 2) << ") / raw client median " << QString::number(reference.Median(), 'f', 2)
      << " ms (min " << QString::number(reference.Min(), 'f', 2) << ")\n";
  out << "ratio " << what << ": " << QString::number(ours.Median() / reference.Median(), 'f', 2) << "\n";
  out.flush();
}

BenchRawClient::BenchRawClient(const QString &path, int cachePages, const QString &password)
    : master(fb_get_master_interface()), util(master->getUtilInterface()), status(master->getStatus()) {
  IXpbBuilder *dpb = util->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
  dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
  dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
  // The page cache the program gives the same file, or the raw side reads from the disk what ours finds in memory;
  // a server database keeps the server's own.
  if (cachePages > 0)
    dpb->insertInt(&status, isc_dpb_num_buffers, cachePages);
  else if (password.isEmpty())
    dpb->insertInt(&status, isc_dpb_num_buffers, TZfEmbeddedEngine::CachePages(path));
  if (!password.isEmpty()) dpb->insertString(&status, isc_dpb_password, password.toUtf8().constData());
  IProvider *provider = master->getDispatcher();
  attachment = provider->attachDatabase(&status, QFile::encodeName(path).constData(), dpb->getBufferLength(&status),
                                        dpb->getBuffer(&status));
  dpb->dispose();
  provider->release();
}

BenchRawClient::~BenchRawClient() {
  if (attachment) attachment->detach(&status);
  status.dispose();
}

ITransaction *BenchRawClient::Start(bool readOnly) {
  IXpbBuilder *tpb = util->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0);
  tpb->insertTag(&status, isc_tpb_read_committed);
  tpb->insertTag(&status, isc_tpb_rec_version);
  if (readOnly) {
    tpb->insertTag(&status, isc_tpb_read);
  } else {
    tpb->insertTag(&status, isc_tpb_write);
    tpb->insertTag(&status, isc_tpb_wait);
    tpb->insertInt(&status, isc_tpb_lock_timeout, 10);
  }
  ITransaction *t = attachment->startTransaction(&status, tpb->getBufferLength(&status), tpb->getBuffer(&status));
  tpb->dispose();
  return t;
}

IStatement *BenchRawClient::Prepare(ITransaction *transaction, const char *sql) {
  return attachment->prepare(&status, transaction, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
}

BenchMessage::BenchMessage(IMessageMetadata *meta, ThrowStatusWrapper &status) : metadata(meta) {
  metadata->addRef();
  const unsigned n = metadata->getCount(&status);
  for (unsigned i = 0; i < n; ++i)
    columns.push_back({metadata->getType(&status, i) & ~1u, metadata->getOffset(&status, i),
                       metadata->getNullOffset(&status, i), metadata->getLength(&status, i),
                       metadata->getScale(&status, i)});
  buffer.assign(metadata->getMessageLength(&status), 0);
}

BenchMessage::~BenchMessage() { metadata->release(); }

void BenchMessage::SetNull(unsigned i) {
  const short minusOne = -1;
  std::memcpy(buffer.data() + columns[i].nullOffset, &minusOne, sizeof minusOne);
}

namespace {
void notNull(std::vector<unsigned char> &b, unsigned offset) {
  const short zero = 0;
  std::memcpy(b.data() + offset, &zero, sizeof zero);
}
}  // namespace

void BenchMessage::SetInt(unsigned i, int value) {
  notNull(buffer, columns[i].nullOffset);
  if (columns[i].type == SQL_INT64) {
    const qint64 v = value;
    std::memcpy(buffer.data() + columns[i].offset, &v, sizeof v);
  } else if (columns[i].type == SQL_SHORT) {
    const qint16 v = qint16(value);
    std::memcpy(buffer.data() + columns[i].offset, &v, sizeof v);
  } else {
    std::memcpy(buffer.data() + columns[i].offset, &value, sizeof value);
  }
}

void BenchMessage::SetText(unsigned i, const QByteArray &utf8) {
  notNull(buffer, columns[i].nullOffset);
  const Column &c = columns[i];
  const quint16 length = quint16(std::min<qsizetype>(utf8.size(), c.length));
  if (c.type == SQL_VARYING) {
    std::memcpy(buffer.data() + c.offset, &length, sizeof length);
    std::memcpy(buffer.data() + c.offset + 2, utf8.constData(), length);
  } else {
    std::memset(buffer.data() + c.offset, ' ', c.length);
    std::memcpy(buffer.data() + c.offset, utf8.constData(), length);
  }
}

void BenchMessage::SetDate(unsigned i, IUtil *util, const QDate &date) {
  notNull(buffer, columns[i].nullOffset);
  const ISC_DATE d = util->encodeDate(unsigned(date.year()), unsigned(date.month()), unsigned(date.day()));
  std::memcpy(buffer.data() + columns[i].offset, &d, sizeof d);
}

QVariant BenchMessage::Value(unsigned i, IUtil *util) const {
  const Column &c = columns[i];
  short null = 0;
  std::memcpy(&null, buffer.data() + c.nullOffset, sizeof null);
  if (null) return {};
  const unsigned char *at = buffer.data() + c.offset;
  switch (c.type) {
    case SQL_VARYING: {
      quint16 length = 0;
      std::memcpy(&length, at, sizeof length);
      return QString::fromUtf8(reinterpret_cast<const char *>(at + 2), length);
    }
    case SQL_TEXT: {
      qsizetype length = c.length;
      while (length > 0 && at[length - 1] == ' ') --length;
      return QString::fromUtf8(reinterpret_cast<const char *>(at), length);
    }
    case SQL_SHORT: {
      qint16 v;
      std::memcpy(&v, at, sizeof v);
      return int(v);
    }
    case SQL_LONG: {
      qint32 v;
      std::memcpy(&v, at, sizeof v);
      return int(v);
    }
    case SQL_INT64: {
      qint64 v;
      std::memcpy(&v, at, sizeof v);
      return qlonglong(v);
    }
    case SQL_TYPE_DATE: {
      ISC_DATE d;
      std::memcpy(&d, at, sizeof d);
      unsigned y = 0, m = 0, day = 0;
      util->decodeDate(d, &y, &m, &day);
      return QDate(int(y), int(m), int(day));
    }
    default:
      return {};
  }
}
