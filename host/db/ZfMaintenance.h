#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <QStringList>

/// Another program's connection to a database, as the engine reports it.
struct ZFHOST_EXPORT TZfAttachmentInfo {
  QString user;
  /// The program (its path), when the engine knows it.
  QString program;
  /// The computer it runs on; empty for a program on this computer that opened the file directly.
  QString host;
};

/// Backup, restore and validation of a database with the engine's own tools (gbak, gfix, fbsvcmgr), each run
/// in a child process with no standard input and a time limit.
class ZFHOST_EXPORT TZfMaintenance {
 public:
  /// Problems the engine's full validation reports; empty when the database is sound. A database other
  /// programs have open gets the engine's online validation instead (LastValidationNote() says so). A validation
  /// that passes the time limit is killed and raises "controllo non concluso".
  static QStringList Validate(const QString &database, int timeoutSeconds = 600);
  /// Notes of the last Validate (the kind of validation run), for the user.
  static QString LastValidationNote();
  /// Writes the backup through a partial file readable by its owner only, renamed into place when complete.
  static void Backup(const QString &database, const QString &backupFile, int timeoutSeconds = 1800);
  /// The same for a database of a server ("host[/port]:path"): the server writes it and streams it to this
  /// workstation through the services, as the user.
  static void Backup(const QString &database, const QString &backupFile, const QString &user, const QString &password,
                     int timeoutSeconds = 1800);
  /// Restores into a temporary file beside the target and validates it. An existing target is replaced only
  /// when asked and never while another program has it open: it is shut down through the engine's services
  /// before the new file takes its place, and the new database goes online afterwards.
  static void Restore(const QString &backupFile, const QString &database, bool replace, int timeoutSeconds = 1800);

  /// Restores the backup into a scratch file and validates it: raises when it cannot be restored or the result
  /// does not pass the check. Nothing of it is left afterwards.
  static void CheckBackup(const QString &backupFile, int timeoutSeconds = 1800);

  /// The other connections to an embedded database file; empty when nobody else has it open (or it cannot be
  /// opened at all).
  static QList<TZfAttachmentInfo> OtherAttachments(const QString &database, const QString &user = {},
                                                   const QString &password = {});
  /// Raises EZfError (DatabaseInUse) naming how many connections and which programs when another program has the
  /// database open; what says what was refused ("Il ripristino", "L'aggiornamento").
  static void RefuseWhileInUse(const QString &database, const QString &what, const QString &user = {},
                               const QString &password = {});

  /// The backup of a server database ("host[/port]:path") written by the server itself through the services, in
  /// serverFolder on the server (empty: the database's own folder) under a dated name; then restored beside it,
  /// validated and dropped again. Answers the backup's path on the server. The file belongs to the server's
  /// account: with the service's umask 077 (docs/installare-il-server.md) only that account can read it.
  static QString ServerBackup(const QString &database, const QString &user, const QString &password,
                              const QString &serverFolder = {}, int timeoutSeconds = 1800);
  /// Restores a backup of this workstation to a server database through the services: streamed into a scratch
  /// database beside it and validated there, then, refused while anybody has the target open, over the target.
  static void ServerRestore(const QString &backupFile, const QString &database, const QString &user,
                            const QString &password, int timeoutSeconds = 1800);

  /// Makes SIGINT and SIGTERM stop a running backup, restore or validation (the partial files are removed and
  /// the target is left as it was) instead of ending the process at once. For command-line tools.
  static void InstallInterruptHandling();
  /// A signal asked the running operation to stop.
  static bool Interrupted();
  /// What a step stopped by a signal says.
  static QString InterruptedMessage();
};
