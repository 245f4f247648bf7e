#include "host/shell/ZfBackupCommands.h"

#include "host/db/ZfBackupFolder.h"
#include "host/db/ZfBackupHistory.h"
#include "host/db/ZfError.h"
#include "host/db/ZfMaintenance.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/interaction/ZfInteraction.h"
#include "host/interaction/ZfLog.h"
#include "host/shell/ZfMaintenanceProgress.h"
#include "host/shell/ZfRestoreDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace {

// The folder of the settings; the first time the user picks it through a save dialog that proposes the dated name.
QString backupFolder(const QString &database) {
  const QString kept = TZfHostSettings::BackupFolder();
  if (!kept.isEmpty() && QFileInfo(kept).isDir()) return kept;
  const QString start = !kept.isEmpty() ? kept
                                        : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString chosen =
      ZfSaveAsDialog(QStringLiteral("Cartella delle copie di sicurezza (il nome porta sempre la data)"),
                     QStringLiteral("Copie di sicurezza (*.fbk)|*.fbk"), QStringLiteral("fbk"),
                     TZfBackupFolder(start, database).NewFileName());
  if (chosen.isEmpty()) return {};
  const QString folder = QFileInfo(chosen).absolutePath();
  if (!QFileInfo(folder).isDir())
    throw EZfError(QStringLiteral("La cartella %1 non esiste.").arg(folder));
  TZfHostSettings::SetBackupFolder(folder);
  return folder;
}

QString when(const QDateTime &taken) {
  return QLocale(QLocale::Italian).toString(taken, QStringLiteral("dd/MM/yyyy 'alle' HH:mm"));
}

}  // namespace

int TZfBackupCommands::TableCount(TZfSQLConnection *connection) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                          "AND RDB$VIEW_BLR IS NULL"));
  q.Open();
  return q.Eof() ? 0 : q.Fields(0).AsInteger();
}

QString TZfBackupCommands::Backup(TZfSQLConnection *connection, QWidget *owner) {
  const QString database = connection->Database();
  if (!connection->IsEmbedded()) {
    const QString serverFolder = TZfHostSettings::ServerBackupFolder();
    const int where = ZfMessageBox(
        QStringLiteral("Dove scrivere la copia di sicurezza della base dati %1?\n\nSì: sul server, %2 (la scrive il "
                       "server stesso, in pochi istanti).\nNo: su questo computer, nella cartella delle copie.")
            .arg(database, serverFolder.isEmpty() ? QStringLiteral("nella cartella della base dati")
                                                  : QStringLiteral("nella cartella %1").arg(serverFolder)),
        MB_YESNOCANCEL | MB_ICONQUESTION);
    if (where == IDCANCEL) return {};
    if (where == IDYES) {
      QString file;
      const QString user = connection->UserName();
      const QString password = connection->Password();
      TfmZfMaintenanceProgress::Run(QStringLiteral("Copia di sicurezza"), 2 * TableCount(connection), [&] {
        file = TZfMaintenance::ServerBackup(database, user, password, serverFolder);
      }, owner);
      QString note;
      try {
        TZfBackupHistory::Record(connection, file, 0);
      } catch (const EZfError &e) {
        note = QStringLiteral("\n\nLa data della copia non si è potuta registrare nella base dati: %1").arg(e.Message());
      }
      ZfLog(QStringLiteral("Copia di sicurezza scritta sul server in %1").arg(file));
      ZfMessageBox(QStringLiteral("Copia di sicurezza scritta sul server in %1 e controllata.").arg(file) + note,
                   MB_OK | MB_ICONINFORMATION);
      return file;
    }
  }
  const QString folderPath = backupFolder(database);
  if (folderPath.isEmpty()) return {};
  const TZfBackupFolder folder(folderPath, database);
  const QString file = folder.NewFileName();
  // Written, then restored and validated: the backup that counts is one that gives the database back.
  const QString user = connection->UserName();
  const QString password = connection->Password();
  TfmZfMaintenanceProgress::Run(QStringLiteral("Copia di sicurezza"), 2 * TableCount(connection), [&] {
    TZfMaintenance::Backup(database, file, user, password);
    try {
      TZfMaintenance::CheckBackup(file);
    } catch (...) {
      QFile::remove(file);
      throw;
    }
  }, owner);
  QString note;
  try {
    TZfBackupHistory::Record(connection, file, QFileInfo(file).size());
  } catch (const EZfError &e) {
    ZfLog(e.Message());
    note = QStringLiteral("\n\nLa data della copia non si è potuta registrare nella base dati: %1").arg(e.Message());
  }
  const QStringList removed = folder.Prune(TZfHostSettings::BackupsKept(), file);
  for (const QString &old : removed) ZfLog(QStringLiteral("Rimossa la copia di sicurezza più vecchia %1").arg(old));
  ZfLog(QStringLiteral("Copia di sicurezza scritta in %1").arg(file));
  QString text = QStringLiteral("Copia di sicurezza scritta in %1 e controllata.").arg(file);
  if (!removed.isEmpty())
    text += removed.size() == 1 ? QStringLiteral("\nRimossa la copia più vecchia.")
                                : QStringLiteral("\nRimosse le %1 copie più vecchie.").arg(removed.size());
  ZfMessageBox(text + note, MB_OK | MB_ICONINFORMATION);
  return file;
}

QString TZfBackupCommands::ChooseRestore(const TZfDatabaseChoice &database, QWidget *owner) {
  TfmZfRestore dialog(TZfHostSettings::BackupFolder(), database.Database(), owner);
  if (ZfShowModal(&dialog) != IDOK) return {};
  const QString file = dialog.File();
  const QFileInfo info(file);
  if (ZfMessageBox(QStringLiteral("Ripristinare la copia di sicurezza %1 (%2)?\n\nLa base dati %3 sarà sostituita "
                                  "da quella della copia: quanto scritto dopo la copia andrà perso. Le finestre "
                                  "aperte si chiudono e si riaprono sulla base dati ripristinata.")
                       .arg(info.fileName(), when(info.lastModified()), database.Database()),
                   MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
    return {};
  return file;
}

void TZfBackupCommands::Restore(const QString &file, const TZfDatabaseChoice &database, const QString &password,
                                int tables, QWidget *owner) {
  const QString target = database.Database();
  const bool embedded = database.kind == TZfDatabaseChoice::Embedded;
  // Asked before the work starts, so the user reads who has the database open; the restore asks again itself.
  TZfMaintenance::RefuseWhileInUse(target, QStringLiteral("Il ripristino"), database.user, password);
  TfmZfMaintenanceProgress::Run(QStringLiteral("Ripristino"), tables, [&] {
    if (embedded)
      TZfMaintenance::Restore(file, target, true);
    else
      TZfMaintenance::ServerRestore(file, target, database.user, password);
  }, owner);
  ZfLog(QStringLiteral("Base dati %1 ripristinata dalla copia %2").arg(target, file));
}
