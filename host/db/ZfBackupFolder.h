#pragma once

#include "host/ZfHostGlobal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

/// One backup file of a folder.
struct ZFHOST_EXPORT TZfBackupFile {
  QString path;
  /// When it was taken (from its name; the file's time when the name has none).
  QDateTime taken;
  qint64 size = 0;
};

/// The folder a database's backups go to: one file per backup, named after the database and the moment it was
/// taken ("segreteria-2026-03-14-1730.fbk"), so the names sort by age.
class ZFHOST_EXPORT TZfBackupFolder {
 public:
  explicit TZfBackupFolder(const QString &folder, const QString &database);

  QString Folder() const { return folder; }
  /// The name of a new backup taken at that moment; never the name of a file that exists.
  QString NewFileName(const QDateTime &when = QDateTime::currentDateTime()) const;
  /// The backups of this database in the folder, newest first.
  QList<TZfBackupFile> Files() const;
  /// Removes the oldest backups so that keep remain; answers the files removed. Never removes keepAlways.
  QStringList Prune(int keep, const QString &keepAlways = {}) const;

 private:
  QString folder;
  QString stem;
};
