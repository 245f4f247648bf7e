#pragma once

#include "host/ZfHostGlobal.h"

#include <QDateTime>
#include <QString>
#include <optional>

class TZfSQLConnection;

/// The backups of a database as the database itself remembers them (TZFB_COPIESICUREZZA): every workstation sees
/// when the last one was taken.
class ZFHOST_EXPORT TZfBackupHistory {
 public:
  /// Records a backup that has been written and checked, now, as the connection's user on this computer.
  static void Record(TZfSQLConnection *connection, const QString &file, qint64 size);
  /// When the last backup was taken (the server's clock), or nothing when none is recorded.
  static std::optional<QDateTime> Last(TZfSQLConnection *connection);
  /// Whole days since the last backup by the database's clock; nothing when none is recorded.
  static std::optional<int> DaysSinceLast(TZfSQLConnection *connection);
};
