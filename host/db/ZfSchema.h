#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>

class TZfSQLConnection;

/// The database schema: creation of a new database, its version and the upgrade of an older one in place.
/// The schema is a sequence of steps (db/schema/NNNN_*.sql, NNNN = the version a step brings the database to).
class ZFHOST_EXPORT TZfSchema {
 public:
  /// The version this program creates and expects.
  static int LatestVersion();
  /// The version of an open database (0 for an empty one).
  static int Version(TZfSQLConnection *connection);
  /// Brings an open database to the latest version; returns the number of steps applied.
  static int Upgrade(TZfSQLConnection *connection);
  /// Creates a new database file with the whole schema and its reference data; nothing is left on failure.
  static void CreateDatabase(const QString &path, bool forcedWrites = true);
  /// The same on a server ("host[/port]:path"), as the given user (the new database's owner).
  static void CreateDatabase(const QString &database, const QString &user, const QString &password,
                             bool forcedWrites = true);
  /// Raises every table's identifier counter above the highest key it holds.
  static void SeedCounters(TZfSQLConnection *connection);
};
