#pragma once

#include "host/db/ZfSQLConnection.h"

#include <QTemporaryDir>
#include <memory>

/// A private copy of the template database (created once per test run), removed with the object.
class ZfTestDatabase {
 public:
  /// A copy of the template database.
  ZfTestDatabase();
  /// A new empty database holding only what the script creates.
  explicit ZfTestDatabase(const QString &script);
  QString Path() const { return path; }
  /// A new open connection to the copy.
  std::unique_ptr<TZfSQLConnection> Connect(int lockTimeoutSeconds = 10) const;
  /// Runs a script of tests/fixtures (e.g. "small_school.sql") and raises the key counters above its rows.
  void Load(const QString &fixture) const;

 private:
  QTemporaryDir dir;
  QString path;
};
