#include "host/shell/ZfHostSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

QString TZfHostSettings::DefaultDatabasePath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .absoluteFilePath(QStringLiteral("segreteria.fdb"));
}

TZfDatabaseChoice TZfHostSettings::Database() {
  QSettings settings;
  TZfDatabaseChoice choice;
  choice.kind = settings.value(QStringLiteral("database/kind")).toString() == QLatin1String("server")
                    ? TZfDatabaseChoice::Server
                    : TZfDatabaseChoice::Embedded;
  choice.path = settings.value(QStringLiteral("database/path"), DefaultDatabasePath()).toString();
  choice.server = settings.value(QStringLiteral("database/server")).toString();
  choice.user = settings.value(QStringLiteral("database/user"), QStringLiteral("SYSDBA")).toString();
  choice.rememberPassword = settings.value(QStringLiteral("database/rememberPassword"), false).toBool();
  return choice;
}

void TZfHostSettings::SetDatabase(const TZfDatabaseChoice &choice) {
  QSettings settings;
  settings.setValue(QStringLiteral("database/kind"),
                    choice.kind == TZfDatabaseChoice::Server ? QStringLiteral("server") : QStringLiteral("embedded"));
  settings.setValue(QStringLiteral("database/path"), choice.path);
  settings.setValue(QStringLiteral("database/server"), choice.server);
  settings.setValue(QStringLiteral("database/user"), choice.user);
  settings.setValue(QStringLiteral("database/rememberPassword"), choice.rememberPassword);
}

int TZfHostSettings::LockTimeout() { return QSettings().value(QStringLiteral("database/lockTimeout"), 10).toInt(); }

void TZfHostSettings::SetLockTimeout(int seconds) {
  QSettings().setValue(QStringLiteral("database/lockTimeout"), seconds);
}

QString TZfHostSettings::BackupFolder() { return QSettings().value(QStringLiteral("copie/cartella")).toString(); }

void TZfHostSettings::SetBackupFolder(const QString &folder) {
  QSettings().setValue(QStringLiteral("copie/cartella"), folder);
}

QString TZfHostSettings::ServerBackupFolder() {
  return QSettings().value(QStringLiteral("copie/cartellaServer")).toString();
}

void TZfHostSettings::SetServerBackupFolder(const QString &folder) {
  QSettings().setValue(QStringLiteral("copie/cartellaServer"), folder);
}

int TZfHostSettings::BackupReminderDays() {
  return std::max(1, QSettings().value(QStringLiteral("copie/giorniPromemoria"), 7).toInt());
}

void TZfHostSettings::SetBackupReminderDays(int days) {
  QSettings().setValue(QStringLiteral("copie/giorniPromemoria"), days);
}

int TZfHostSettings::BackupsKept() {
  return std::max(1, QSettings().value(QStringLiteral("copie/daTenere"), 10).toInt());
}

void TZfHostSettings::SetBackupsKept(int count) { QSettings().setValue(QStringLiteral("copie/daTenere"), count); }

QVariantMap TZfHostSettings::ModuleValues(const QString &moduleName) {
  QSettings settings;
  settings.beginGroup(QStringLiteral("moduli/") + moduleName);
  QVariantMap values;
  for (const QString &key : settings.allKeys()) values.insert(key, settings.value(key));
  return values;
}
