#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>

/// Opens a database file in a child process first, so a damaged file that would crash or hang the engine
/// gives a clear error here instead.
class ZFHOST_EXPORT TZfDatabaseProbe {
 public:
  /// Throws EZfError naming the file and the reason when it cannot be opened.
  static void Check(const QString &path, int timeoutMs = 30000);
  /// The child's side: opens the file and reports; returns the process exit code.
  static int RunChild(const QString &path);
};
