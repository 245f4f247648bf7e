#pragma once

#include "host/ZfHostGlobal.h"

#include <QDateTime>
#include <QString>
#include <optional>

class TZfSQLConnection;

/// The selectivity statistics of the database's own indexes, from which the engine's optimiser chooses its plans.
/// A database the program creates has none until they are recomputed; they are recomputed after the work that
/// changes many rows (creation, demo, restore, upgrade, places, duplication) and when they are older than
/// MaxAgeDays(); when it was done is kept in TZFS_STATISTICHE.
class ZFHOST_EXPORT TZfIndexStatistics {
 public:
  /// How old statistics may be before they count as stale.
  static int MaxAgeDays();
  /// Recomputes the statistics of every active index of the program's tables and records when; answers how many.
  /// The connection's user must be allowed to alter the tables (their owner or an administrator).
  static int Recompute(TZfSQLConnection *connection);
  /// The same, for a connection that may lack the right: a refusal leaves the statistics as they are.
  static bool TryRecompute(TZfSQLConnection *connection);
  /// When they were last recomputed, by the database's clock; nothing when never.
  static std::optional<QDateTime> Last(TZfSQLConnection *connection);
  /// Why the statistics are not current (never recomputed, or how old), in Italian; empty when they are.
  static QString Staleness(TZfSQLConnection *connection);
  /// A statement answering the age in days of the statistics, -1 when never recomputed (on a database of this
  /// program's version), for a check that reads the file through another process.
  static QString AgeQuery();
  /// Staleness told from an age AgeQuery answered.
  static QString StalenessOfAge(int days);
  /// Recomputes them when they are stale and the user may; answers whether it did.
  static bool RefreshWhenStale(TZfSQLConnection *connection);
};
