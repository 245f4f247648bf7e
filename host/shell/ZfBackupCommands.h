#pragma once

#include "host/ZfHostGlobal.h"
#include "host/shell/ZfHostSettings.h"

#include <QString>

class QWidget;
class TZfSQLConnection;

/// The program's own backups and restores, as "Copia di sicurezza..." and "Ripristina..." run them: the folder
/// of this workstation's settings (asked once), dated names, progress on a worker thread, the check of every new
/// backup, its date recorded in the database and the count of backups kept.
class ZFHOST_EXPORT TZfBackupCommands {
 public:
  /// Backs up the database the connection has open (a server's on the server or, as the user chooses, streamed
  /// to this workstation); answers the file written (empty when the user gave up) and
  /// tells the user where it went. Errors pass to the caller; no file is left by a failed or stopped backup.
  static QString Backup(TZfSQLConnection *connection, QWidget *owner);
  /// Asks which backup to restore over the database (the folder's list) and confirms it; empty when the user
  /// gives up.
  static QString ChooseRestore(const TZfDatabaseChoice &database, QWidget *owner);
  /// Restores the file over the database (a server's through its services, with the user's password), which
  /// nobody may have open (this program has closed its connection): others attached are named and nothing
  /// changes. tables is the count of tables, for the progress bar.
  static void Restore(const QString &file, const TZfDatabaseChoice &database, const QString &password, int tables,
                      QWidget *owner);
  /// The tables of the open database, for the progress bar.
  static int TableCount(TZfSQLConnection *connection);
};
