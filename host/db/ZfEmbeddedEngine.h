#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>

/// The Firebird set-up of this program: its own root (SuperClassic, so several processes can open one database
/// file) and one lock directory per user. Prepare() runs before the first database call.
class ZFHOST_EXPORT TZfEmbeddedEngine {
 public:
  /// Creates the root if needed and sets FIREBIRD and FIREBIRD_LOCK; idempotent.
  static void Prepare();
  /// The system's Firebird 3 directory (plugins, intl, messages), or empty when none is installed.
  static QString SystemRoot();
  static QString Root();
  static QString LockDirectory();
  /// The page cache an attachment of this program gives the database file: the whole file up to 16 384 pages
  /// (128 MB), at least the engine's own 256. Each attachment of SuperClassic has a cache of its own.
  static int CachePages(const QString &file);
  /// The helper program that checks a database file in a child process.
  static QString ProbeProgram();
};
