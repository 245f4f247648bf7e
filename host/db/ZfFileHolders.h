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
  /// "segreteria (processo 1234), zfdbprobe (processo 1240)", or empty.
  static QString Describe(const QList<TZfFileHolder> &holders);
};
