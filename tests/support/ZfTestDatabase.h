#pragma once

#include "host/db/ZfSQLConnection.h"

#include <QTemporaryDir>
#include <memory>

/// A private copy of the template database (created once per test run), removed with the object. With
/// ZF_TEST_ON_SERVER set (CTest's server variants of a test), the copy lives on the run's private Firebird server
/// and every connection goes through loopback as SYSDBA with the server's password.
class ZfTestDatabase {
 public:
  ~ZfTestDatabase();
  /// A copy of the template database.
  ZfTestDatabase();
  /// A new empty database holding only what the script creates.
  explicit ZfTestDatabase(const QString &script);
  /// The script of a database of the schema's first version, as the program made it before any later step.
  static QString FirstVersionScript();
  /// The database name to connect to: the file, or "127.0.0.1/port:file" on the server.
  QString Path() const { return name; }
  /// True when the copy lives on the private server.
  bool OnServer() const { return !server.isEmpty(); }
  /// A new open connection to the copy.
  std::unique_ptr<TZfSQLConnection> Connect(int lockTimeoutSeconds = 10) const;
  /// Runs a script of tests/fixtures (e.g. "small_school.sql") and raises the key counters above its rows.
  void Load(const QString &fixture) const;

 private:
  void place(const QString &fileName);
  QTemporaryDir dir;
  QString path;    // the file
  QString name;    // what connections open
  QString server;  // "127.0.0.1/port" when on the server
  QString password;
};
