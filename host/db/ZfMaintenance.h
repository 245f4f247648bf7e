#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <QStringList>

/// Backup, restore and validation of a database with the engine's own tools (gbak, fbsvcmgr), run with no
/// standard input and a time limit.
class ZFHOST_EXPORT TZfMaintenance {
 public:
  /// Problems the engine's validation reports; empty when the database is sound.
  static QStringList Validate(const QString &database, int timeoutSeconds = 600);
  static void Backup(const QString &database, const QString &backupFile, int timeoutSeconds = 1800);
  /// Restores into a temporary file beside the target, validates it and only then moves it into place.
  /// An existing target is replaced only when asked.
  static void Restore(const QString &backupFile, const QString &database, bool replace, int timeoutSeconds = 1800);
};
