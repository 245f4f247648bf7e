#pragma once

#include "host/ZfHostGlobal.h"

#include <QList>
#include <QString>
#include <QStringList>

/// What the child found in a file that opened: the schema version (-1 when not one of the program's databases)
/// and the first value of each statement asked for. Empty when there is no helper program to ask.
struct ZFHOST_EXPORT TZfProbeReport {
  int schemaVersion = -1;
  QList<qint64> counts;
};

/// Opens a database file in a child process first, so a damaged file that would crash or hang the engine
/// gives a clear error here instead.
class ZFHOST_EXPORT TZfDatabaseProbe {
 public:
  /// Throws EZfError naming the file and the reason when it cannot be opened; a file the engine cannot open in time
  /// is busy or locked (DatabaseInUse, with the processes that hold it), never called damaged. `counts` are
  /// statements of one value each that the child runs too, so a caller need not open the file itself.
  static TZfProbeReport Check(const QString &path, int timeoutMs = 30000, const QStringList &counts = {});
  /// The child's side: opens the file and reports; returns the process exit code.
  static int RunChild(const QString &path, const QStringList &counts = {});
};
