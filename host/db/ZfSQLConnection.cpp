#include "host/db/ZfSQLConnection.h"

#include "host/db/ZfDatabaseProbe.h"
#include "host/db/ZfEmbeddedEngine.h"
#include "host/db/ZfFileHolders.h"
#include "host/db/ZfFirebird.h"
#include "host/db/ZfNetworkError.h"
#include "host/db/ZfProgramRole.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfStatementCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <ibase.h>
#include <mutex>
#include <unistd.h>

using namespace Firebird;

namespace {

// The open attachments of this process, for CancelAll() from another thread; an attachment leaves the list before
// it is detached, under the same lock, so a cancel never reaches a detached one. Never destroyed: a signal's thread
// may still ask while the process exits.
std::mutex openLock;
std::vector<IAttachment *> &openAttachments() {
  static auto *open = new std::vector<IAttachment *>;
  return *open;
}

void forget(IAttachment *attachment) {
  const std::lock_guard<std::mutex> guard(openLock);
  std::erase(openAttachments(), attachment);
}

void wipe(QByteArray &secret) {
  volatile char *p = secret.data();
  for (qsizetype i = 0; i < secret.size(); ++i) p[i] = 0;
  secret.clear();
}

QByteArray readCommittedTpb(bool readOnly, int lockTimeout) {
  ZfFb::Xpb tpb(IXpbBuilder::TPB);
  tpb.tag(isc_tpb_read_committed).tag(isc_tpb_rec_version);
  if (readOnly) {
    tpb.tag(isc_tpb_read).tag(isc_tpb_nowait);
  } else {
    tpb.tag(isc_tpb_write).tag(isc_tpb_wait).integer(isc_tpb_lock_timeout, lockTimeout);
  }
  return QByteArray(reinterpret_cast<const char *>(tpb.buffer()), int(tpb.length()));
}

ITransaction *startTransaction(IAttachment *attachment, const QByteArray &tpb) {
  ZfFb::Status st;
  ITransaction *t = attachment->startTransaction(&st, unsigned(tpb.size()),
                                                 reinterpret_cast<const unsigned char *>(tpb.constData()));
  st.check();
  return t;
}

QByteArray attachDpb(const QString &user, const QByteArray &password, int connectTimeout, int cachePages) {
  ZfFb::Xpb dpb(IXpbBuilder::DPB);
  dpb.string(isc_dpb_user_name, user.toUtf8());
  if (!password.isEmpty()) dpb.string(isc_dpb_password, password);
  // The program's rights on a server come with its role; a user without it attaches with none.
  dpb.string(isc_dpb_sql_role_name, TZfProgramRole::Name().toUtf8());
  dpb.string(isc_dpb_lc_ctype, "UTF8");
  dpb.integer(isc_dpb_sql_dialect, 3);
  // The program's name shows in the monitoring tables: a refusal to restore a database in use can say who uses it.
  if (QCoreApplication::instance())
    dpb.string(isc_dpb_process_name, QFile::encodeName(QCoreApplication::applicationFilePath()));
  dpb.integer(isc_dpb_process_id, int(::getpid()));
  // A server that accepts the connection but never answers would otherwise keep the program waiting for ever.
  if (connectTimeout > 0) dpb.integer(isc_dpb_connect_timeout, connectTimeout);
  if (cachePages > 0) dpb.integer(isc_dpb_num_buffers, cachePages);
  return QByteArray(reinterpret_cast<const char *>(dpb.buffer()), int(dpb.length()));
}

// A read transaction idle for longer than this is renewed, so what it reads (monitoring tables too) is fresh.
constexpr qint64 readTransactionRenewMs = 1000;

}  // namespace

TZfSQLConnection::TZfSQLConnection(QObject *parent)
    : QObject(parent), statements(std::make_unique<ZfStatementCache>()) {}

TZfSQLConnection::~TZfSQLConnection() {
  Close();
  // Queries that outlive the connection forget it instead of calling back into a freed object.
  const std::vector<TZfQuery *> current = queries;
  for (TZfQuery *q : current) q->ConnectionDestroyed();
  queries.clear();
  wipe(password);
}

void TZfSQLConnection::SetDatabase(const QString &name) {
  if (Connected()) throw EZfInternalError(QStringLiteral("Impossibile cambiare base dati con la connessione aperta."));
  database = name;
}

void TZfSQLConnection::SetPassword(const QString &secret) {
  wipe(password);
  password = secret.toUtf8();
}

bool TZfSQLConnection::IsEmbeddedName(const QString &name) {
  // "host:path" or "host/port:path" names a server; an absolute local path opens the file directly.
  static const QRegularExpression server(QStringLiteral("^[^/:]+(/[^/:]+)?:."));
  return !server.match(name).hasMatch();
}

bool TZfSQLConnection::AccessProfile(int right) const { return accessProfile ? accessProfile(right) : true; }

void TZfSQLConnection::Open() {
  if (Connected()) return;
  if (database.isEmpty()) throw EZfError(QStringLiteral("Nessuna base dati indicata."), 0, TZfErrorKind::DatabaseMissing);
  QString target = database;
  if (IsEmbedded()) {
    target = QFileInfo(database).absoluteFilePath();
    // A restore killed half-way leaves its temporary copy (personal data) beside the database.
    TZfFileHolders::RemoveLeftover(target + QStringLiteral(".restoring"));
    if (checkBeforeOpen) TZfDatabaseProbe::Check(target);
  }
  const QByteArray dpb = attachDpb(userName, password, IsEmbedded() ? 0 : connectTimeout,
                                   IsEmbedded() ? TZfEmbeddedEngine::CachePages(target) : 0);
  ZfFb::Status st;
  QElapsedTimer elapsed;
  elapsed.start();
  IAttachment *a = ZfFb::provider()->attachDatabase(&st, QFile::encodeName(target).constData(), unsigned(dpb.size()),
                                                    reinterpret_cast<const unsigned char *>(dpb.constData()));
  if (st.failed()) {
    EZfError e = ZfFb::errorFromStatus(&st, {});
    QString reason = e.Message();
    TZfErrorKind kind = e.Kind();
    if (!IsEmbedded()) {
      const QString network = ZfServerFailure(TZfServerAddress::Parse(database), ZfFb::gdsCodes((&st)->getErrors()),
                                              int(elapsed.elapsed()), connectTimeout);
      if (!network.isEmpty()) {
        reason = network;
        if (kind != TZfErrorKind::LoginFailed) kind = TZfErrorKind::ConnectionLost;
      }
    }
    throw EZfError(QStringLiteral("Impossibile aprire la base dati %1: %2").arg(database, reason), e.Number(), kind,
                   {}, e.Details());
  }
  attachment = a;
  {
    const std::lock_guard<std::mutex> guard(openLock);
    openAttachments().push_back(a);
  }
  emit AfterConnect();
}

void TZfSQLConnection::DropDatabase() {
  if (!attachment) return;
  emit BeforeDisconnect();
  releaseQueries(nullptr);
  ZfFb::Status st;
  for (ITransaction **t : {&writeTransaction, &readTransaction}) {
    if (!*t) continue;
    (*t)->rollback(&st);
    if (st.failed()) (*t)->release();
    *t = nullptr;
    st.clear();
  }
  forget(attachment);
  attachment->dropDatabase(&st);
  if (st.failed()) {
    EZfError e = ZfFb::errorFromStatus(&st, {});
    st.clear();
    // The database stays: the attachment is let go, as Close() does.
    attachment->detach(&st);
    if (st.failed()) attachment->release();
    attachment = nullptr;
    throw e;
  }
  attachment = nullptr;
}

void TZfSQLConnection::Close() {
  if (!attachment) return;
  emit BeforeDisconnect();
  releaseQueries(nullptr);
  statements->Clear();
  ZfFb::Status st;
  if (writeTransaction) {
    writeTransaction->rollback(&st);
    if (st.failed()) writeTransaction->release();
    writeTransaction = nullptr;
    st.clear();
  }
  if (readTransaction) {
    readTransaction->commit(&st);
    if (st.failed()) readTransaction->release();
    readTransaction = nullptr;
    st.clear();
  }
  forget(attachment);
  attachment->detach(&st);
  if (st.failed()) attachment->release();
  attachment = nullptr;
}

void TZfSQLConnection::CancelAll() {
  const std::lock_guard<std::mutex> guard(openLock);
  for (IAttachment *open : openAttachments()) {
    ZfFb::Status st;
    open->cancelOperation(&st, fb_cancel_raise);
  }
}

IAttachment *TZfSQLConnection::Attachment() const {
  if (!attachment) throw EZfError(QStringLiteral("La connessione con la base dati non è aperta."), 0,
                                  TZfErrorKind::ConnectionLost);
  return attachment;
}

ITransaction *TZfSQLConnection::ReadTransaction() {
  if (readTransaction && readTransactionAge.elapsed() >= readTransactionRenewMs && !readTransactionInUse()) {
    ZfFb::Status st;
    readTransaction->commit(&st);
    if (st.failed()) readTransaction->release();
    readTransaction = nullptr;
  }
  if (!readTransaction) {
    readTransaction = StartBrowseTransaction();
    readTransactionAge.start();
  }
  return readTransaction;
}

bool TZfSQLConnection::readTransactionInUse() const {
  for (const TZfQuery *q : queries)
    if (q->UsesTransaction(readTransaction)) return true;
  return false;
}

std::unique_ptr<ZfPrepared> TZfSQLConnection::TakeStatement(const QString &text) { return statements->Take(text); }

void TZfSQLConnection::KeepStatement(const QString &text, std::unique_ptr<ZfPrepared> prepared) {
  if (!attachment) return;  // freed at once: the attachment it belongs to is gone
  statements->Give(text, std::move(prepared));
}

void TZfSQLConnection::SchemaChanged() { statements->Clear(); }

quint64 TZfSQLConnection::StatementGeneration() const { return statements->Generation(); }

int TZfSQLConnection::CachedStatements() const { return int(statements->Size()); }

ITransaction *TZfSQLConnection::StartBrowseTransaction() {
  return startTransaction(Attachment(), readCommittedTpb(true, 0));
}

ITransaction *TZfSQLConnection::CurrentTransaction() {
  return writeTransaction ? writeTransaction : ReadTransaction();
}

void TZfSQLConnection::BeginWrite() {
  if (writeTransaction) throw EZfInternalError(QStringLiteral("Transazione già attiva."));
  writeTransaction = startTransaction(Attachment(), readCommittedTpb(false, lockTimeout));
}

void TZfSQLConnection::CommitWrite() { endWrite(true); }

void TZfSQLConnection::RollbackWrite() { endWrite(false); }

void TZfSQLConnection::endWrite(bool commit) {
  if (!writeTransaction) return;
  ITransaction *t = writeTransaction;
  releaseQueries(t);
  ZfFb::Status st;
  if (commit) {
    t->commit(&st);
    if (st.failed()) {
      // The transaction is still alive after a failed commit: undo it so nothing half-written remains.
      EZfError e = ZfFb::errorFromStatus(&st, {});
      st.clear();
      t->rollback(&st);
      if (st.failed()) t->release();
      writeTransaction = nullptr;
      throw e;
    }
  } else {
    t->rollback(&st);
    if (st.failed()) t->release();
  }
  writeTransaction = nullptr;
  if (commit) emit AfterCommit();
}

void TZfSQLConnection::RegisterQuery(TZfQuery *query) { queries.push_back(query); }

void TZfSQLConnection::UnregisterQuery(TZfQuery *query) { std::erase(queries, query); }

void TZfSQLConnection::releaseQueries(ITransaction *ending) {
  const std::vector<TZfQuery *> current = queries;
  for (TZfQuery *q : current) q->ConnectionReleasing(ending);
}

void TZfSQLConnection::CreateDatabase(const QString &name, const QString &user, const QString &secret,
                                      bool forcedWrites) {
  QString target = name;
  if (IsEmbeddedName(name)) {
    target = QFileInfo(name).absoluteFilePath();
    if (QFileInfo::exists(target))
      throw EZfError(QStringLiteral("Il file %1 esiste già: non viene sovrascritto.").arg(target));
    QDir().mkpath(QFileInfo(target).absolutePath());
  }
  QByteArray pass = secret.toUtf8();
  ZfFb::Xpb dpb(IXpbBuilder::DPB);
  dpb.string(isc_dpb_user_name, user.toUtf8());
  if (!pass.isEmpty()) dpb.string(isc_dpb_password, pass);
  wipe(pass);
  dpb.string(isc_dpb_lc_ctype, "UTF8");
  dpb.string(isc_dpb_set_db_charset, "UTF8");
  dpb.integer(isc_dpb_sql_dialect, 3);
  dpb.integer(isc_dpb_set_db_sql_dialect, 3);
  dpb.integer(isc_dpb_page_size, 8192);
  dpb.integer(isc_dpb_force_write, forcedWrites ? 1 : 0);
  ZfFb::Status st;
  IAttachment *a = ZfFb::provider()->createDatabase(&st, QFile::encodeName(target).constData(), dpb.length(),
                                                    dpb.buffer());
  if (st.failed()) {
    EZfError e = ZfFb::errorFromStatus(&st, {});
    throw EZfError(QStringLiteral("Impossibile creare la base dati %1: %2").arg(name, e.Message()), e.Number(),
                   e.Kind(), {}, e.Details());
  }
  a->detach(&st);
  if (st.failed()) a->release();
}
