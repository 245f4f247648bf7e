#pragma once

#include "host/ZfHostGlobal.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TZfSQLConnection;

/// Another workstation editing a row.
struct ZFHOST_EXPORT TZfEditMark {
  QString user;
  QString computer;
  QDateTime since;
};

/// Who is editing which row (TZFE_INMODIFICA): a workstation that starts editing a row records it, and hears of
/// the others editing it; the mark goes when the edit ends (a save ends it in the save's own transaction). A mark
/// of a workstation whose heartbeat is stale (TZfWorkstations) is gone with it. A notice, not a lock.
class ZFHOST_EXPORT TZfEditMarks {
 public:
  /// Records that this connection edits the row of table with key, and answers the other workstations editing it.
  static QList<TZfEditMark> Begin(TZfSQLConnection *connection, const QString &table, const QString &key);
  /// This connection no longer edits the row.
  static void End(TZfSQLConnection *connection, const QString &table, const QString &key);
  /// The connection ends every edit it recorded, and the marks of workstations gone meanwhile go too.
  static void EndAll(TZfSQLConnection *connection);
  /// "ROSSI sta modificando questa persona dalle 15:45" (rowName: "questa persona"), one line per workstation.
  static QString Notice(const QList<TZfEditMark> &others, const QString &rowName);
  /// True when the database keeps the marks (its schema has them).
  static bool Kept(TZfSQLConnection *connection);
};
