#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <QVariantMap>

/// Where the program's database is: an embedded file (the default) or a database on a Firebird server.
struct ZFHOST_EXPORT TZfDatabaseChoice {
  enum Kind { Embedded, Server };
  Kind kind = Embedded;
  /// Embedded: the database file.
  QString path;
  /// Server: "host[/port]:path-or-alias".
  QString server;
  QString user = QStringLiteral("SYSDBA");
  /// Server: keep the password in the desktop keyring.
  bool rememberPassword = false;

  /// The connection string the connection opens.
  QString Database() const { return kind == Embedded ? path : server; }
  bool operator==(const TZfDatabaseChoice &other) const = default;
};

/// The workstation's settings of the host (the program's settings file); the options every workstation of a
/// school shares live in the database instead (TZfGlobalValuesManager).
class ZFHOST_EXPORT TZfHostSettings {
 public:
  /// The embedded database used until the user chooses another: segreteria.fdb in the program's data directory.
  static QString DefaultDatabasePath();

  static TZfDatabaseChoice Database();
  static void SetDatabase(const TZfDatabaseChoice &choice);
  /// Seconds a save waits for a row another user is changing (default 10).
  static int LockTimeout();
  static void SetLockTimeout(int seconds);
  /// The folder this workstation's backups go to, chosen at the first backup; empty until then.
  static QString BackupFolder();
  static void SetBackupFolder(const QString &folder);
  /// The folder on the server where a server database's backups go (empty: the database's own folder).
  static QString ServerBackupFolder();
  static void SetServerBackupFolder(const QString &folder);
  /// Days after the last backup of the database when the status bar reminds of the next (default 7).
  static int BackupReminderDays();
  static void SetBackupReminderDays(int days);
  /// Backups of a database kept in the folder; older ones go once a new one has been checked (default 10).
  static int BackupsKept();
  static void SetBackupsKept(int count);
  /// The values of the settings group of one module ("moduli/<name>").
  static QVariantMap ModuleValues(const QString &moduleName);
};
