#pragma once

#include "host/ZfHostGlobal.h"

#include <QList>
#include <QString>

/// A process of this computer that has a file open.
struct ZFHOST_EXPORT TZfFileHolder {
  qint64 pid = 0;
  /// The program's name (its executable's file name).
  QString program;
};

/// The processes that hold a file open, as far as this user may see (their own processes, or all for the
/// administrator): they name who keeps a database busy when the engine itself cannot be asked.
class ZFHOST_EXPORT TZfFileHolders {
 public:
  /// Every process but this one and those in `except`.
  static QList<TZfFileHolder> Of(const QString &path, const QList<qint64> &except = {});
  /// Removes a file a killed run left behind (a partial PDF, a restore's temporary database): only when no process
  /// has it open, so the file of a run still going on stays. False when it is still in use.
  static bool RemoveLeftover(const QString &path);
  /// "segreteria (processo 1234), zfdbprobe (processo 1240)", or empty.
  static QString Describe(const QList<TZfFileHolder> &holders);
};
