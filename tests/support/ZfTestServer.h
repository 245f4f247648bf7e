#pragma once

#include "host/db/ZfSQLConnection.h"

#include <QString>
#include <memory>

/// The private Firebird server of the test run (scripts/fbserver.sh, CTest fixture "fbserver"), or one of a test's
/// own in a home folder of its choice. Every address is on loopback.
class ZfTestServer {
 public:
  /// The run's server (ZF_FBSERVER_HOME); fails the test with the server's log when it does not answer.
  ZfTestServer();
  /// A server of the test's own, started in home (and stopped with the object).
  static std::unique_ptr<ZfTestServer> StartPrivate(const QString &home);
  ~ZfTestServer();

  bool Running() const;
  /// "127.0.0.1/port".
  QString Address() const;
  QString AdminPassword() const;
  QString PasswordFile() const { return home + QStringLiteral("/password"); }
  /// A server name for a database file of the server's data folder.
  QString DatabaseName(const QString &fileName) const;
  /// A new database with the whole schema on the server, owned by SYSDBA; dropped when the object ends.
  QString CreateDatabase(const QString &fileName);
  /// A new open connection as the user (SYSDBA with the administrator's password by default).
  std::unique_ptr<TZfSQLConnection> Connect(const QString &database, const QString &user = QStringLiteral("SYSDBA"),
                                            const QString &password = {}, int lockTimeoutSeconds = 10) const;
  /// Stops the server (only a test's own).
  void Stop();
  /// The server's own log, for failure messages.
  QString Log() const;

 private:
  explicit ZfTestServer(const QString &home, bool own);
  static bool script(const QString &action, const QString &home, QString *output = nullptr);
  QString home;
  bool own = false;
  QStringList created;
};
