#pragma once

#include "host/ZfHostGlobal.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
}  // namespace Firebird

class TZfQuery;
class ZfStatementCache;
struct ZfPrepared;

/// What a connection's statements asked of the engine: the same on a server as on a file, so a test or a benchmark
/// can tell how many round trips a piece of work needs.
struct TZfStatementCounts {
  qint64 prepares = 0;
  qint64 executes = 0;
  qint64 rows = 0;  // rows fetched
  /// When set, told of each statement run: its text as sent ('?' markers) and the value of each marker.
  std::function<void(const QString &sql, const QVariantList &values)> Executed;
};

/// One connection to the school database: an embedded file (absolute path) or a server database
/// ("host[/port]:path-or-alias"). UTF-8 attachment, dialect 3.
class ZFHOST_EXPORT TZfSQLConnection : public QObject {
  Q_OBJECT

 public:
  explicit TZfSQLConnection(QObject *parent = nullptr);
  ~TZfSQLConnection() override;

  void SetDatabase(const QString &database);
  QString Database() const { return database; }
  void SetUserName(const QString &user) { userName = user; }
  QString UserName() const { return userName; }
  /// Kept in memory only; never logged or shown.
  void SetPassword(const QString &password);
  /// For the engine's services on the same server (backups) only; never logged or shown.
  QString Password() const { return QString::fromUtf8(password); }
  /// Seconds a save waits for a row another user is changing (default 10).
  void SetLockTimeout(int seconds) { lockTimeout = seconds; }
  int LockTimeout() const { return lockTimeout; }
  /// Seconds to wait for a server to answer when connecting (default 15).
  void SetConnectTimeout(int seconds) { connectTimeout = seconds; }
  /// Check an embedded file in a child process before opening it (default on).
  void SetCheckBeforeOpen(bool check) { checkBeforeOpen = check; }

  bool IsEmbedded() const { return IsEmbeddedName(database); }
  static bool IsEmbeddedName(const QString &database);

  void Open();
  void Close();
  /// Drops the open database and closes the connection; nothing happens when it is not open.
  void DropDatabase();
  bool Connected() const { return attachment != nullptr; }
  /// True while a read-write transaction of this connection is active.
  bool InTransaction() const { return writeTransaction != nullptr; }

  /// True when the user holds right n; every right until a handler is installed.
  bool AccessProfile(int right) const;
  void SetAccessProfileHandler(std::function<bool(int)> handler) { accessProfile = std::move(handler); }

  /// Asks the engine to stop what every open connection of this process is doing (its own cancel: the call in
  /// progress fails with an error and the process goes on). Safe from any thread; for a signal's watcher.
  static void CancelAll();

  /// Creates an empty database (the file must not exist).
  static void CreateDatabase(const QString &database, const QString &user = QStringLiteral("SYSDBA"),
                             const QString &password = {}, bool forcedWrites = true);

  // For the host's database classes.
  Firebird::IAttachment *Attachment() const;
  /// The shared read-only read-committed transaction for browsing and lookups.
  Firebird::ITransaction *ReadTransaction();
  /// Starts a new read-only read-committed transaction owned by the caller (a dataset's cursor).
  Firebird::ITransaction *StartBrowseTransaction();
  /// The active read-write transaction, or the read transaction when none is active.
  Firebird::ITransaction *CurrentTransaction();
  Firebird::ITransaction *ActiveWriteTransaction() const { return writeTransaction; }
  void BeginWrite();
  void CommitWrite();
  void RollbackWrite();
  void RegisterQuery(TZfQuery *query);
  void UnregisterQuery(TZfQuery *query);
  /// A prepared statement of this text kept from an earlier use, or nullptr.
  std::unique_ptr<ZfPrepared> TakeStatement(const QString &text);
  /// Keeps a statement prepared for text for the next query that runs it (bounded; the oldest are freed).
  void KeepStatement(const QString &text, std::unique_ptr<ZfPrepared> prepared);
  /// Forgets every kept statement (the schema changed); statements in use are not kept again.
  void SchemaChanged();
  /// Schema generation for statements prepared now.
  quint64 StatementGeneration() const;
  /// Statements kept for reuse.
  int CachedStatements() const;
  /// The statements prepared and run and the rows fetched since the connection was made (counted by TZfQuery).
  TZfStatementCounts &Counts() { return counts; }

 signals:
  void AfterConnect();
  void BeforeDisconnect();
  /// Sent after a read-write transaction has committed.
  void AfterCommit();

 private:
  void endWrite(bool commit);
  void releaseQueries(Firebird::ITransaction *ending);
  bool readTransactionInUse() const;

  QString database;
  QString userName = QStringLiteral("SYSDBA");
  QByteArray password;
  int lockTimeout = 10;
  int connectTimeout = 15;
  bool checkBeforeOpen = true;
  std::function<bool(int)> accessProfile;
  Firebird::IAttachment *attachment = nullptr;
  Firebird::ITransaction *readTransaction = nullptr;
  QElapsedTimer readTransactionAge;
  Firebird::ITransaction *writeTransaction = nullptr;
  std::vector<TZfQuery *> queries;
  std::unique_ptr<ZfStatementCache> statements;
  TZfStatementCounts counts;
};
