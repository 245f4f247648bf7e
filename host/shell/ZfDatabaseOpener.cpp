#include "host/shell/ZfDatabaseOpener.h"

#include "host/db/ZfError.h"
#include "host/db/ZfIndexStatistics.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"
#include "host/interaction/ZfInteraction.h"
#include "host/interaction/ZfLog.h"
#include "host/shell/ZfDatabaseDialog.h"
#include "host/shell/ZfLoginDialog.h"
#include "host/shell/ZfPasswordStore.h"

#include <QDir>
#include <QFileInfo>

TZfDatabaseOpener::TZfDatabaseOpener(TZfPasswordStore *store) : store(store) {}

std::unique_ptr<TZfSQLConnection> TZfDatabaseOpener::Open(TZfDatabaseChoice &choice, int lockTimeout) {
  created = false;
  upgraded = 0;
  if (choice.Database().isEmpty())
    throw EZfError(QStringLiteral("Nessuna base dati indicata."), 0, TZfErrorKind::DatabaseMissing);
  return choice.kind == TZfDatabaseChoice::Embedded ? openEmbedded(choice, lockTimeout)
                                                    : openServer(choice, lockTimeout);
}

std::unique_ptr<TZfSQLConnection> TZfDatabaseOpener::openEmbedded(const TZfDatabaseChoice &choice, int lockTimeout) {
  const QString path = QFileInfo(choice.path).absoluteFilePath();
  if (!QFileInfo::exists(path)) {
    // A mistyped path must not become a new empty school: a folder that does not exist is created only when
    // the user says so (the default database's own folder excepted).
    const QString folder = QFileInfo(path).absolutePath();
    const bool isDefault = path == QFileInfo(TZfHostSettings::DefaultDatabasePath()).absoluteFilePath();
    if (!isDefault && !QFileInfo(folder).isDir() &&
        ZfMessageBox(QStringLiteral("Creare una nuova base dati vuota in %1?\n\nLa cartella %2 non esiste.")
                         .arg(path, folder),
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      throw EZfError(QStringLiteral("La base dati %1 non esiste e non è stata creata: la cartella %2 non esiste.")
                         .arg(path, folder),
                     0, TZfErrorKind::DatabaseMissing);
    if (!QDir().mkpath(folder))
      throw EZfError(QStringLiteral("Impossibile creare la cartella della base dati %1.").arg(path), 0,
                     TZfErrorKind::DatabaseMissing);
    TZfSchema::CreateDatabase(path);
    created = true;
    ZfLog(QStringLiteral("Creata la base dati %1").arg(path));
  }
  auto connection = std::make_unique<TZfSQLConnection>();
  connection->SetDatabase(path);
  connection->SetLockTimeout(lockTimeout);
  connection->Open();
  upgrade(connection.get());
  return connection;
}

std::unique_ptr<TZfSQLConnection> TZfDatabaseOpener::openServer(TZfDatabaseChoice &choice, int lockTimeout) {
  auto keyOf = [&] { return QStringLiteral("%1@%2").arg(choice.user, choice.server); };
  std::optional<QString> stored;
  if (store && choice.rememberPassword) stored = store->Read(keyOf());
  QString failure;
  if (!stored) {
    // The server is tried without a password first: one that cannot be reached (or does not answer) is
    // reported before the user types anything; a reachable one answers that the password is wrong.
    auto probe = std::make_unique<TZfSQLConnection>();
    probe->SetDatabase(choice.server);
    probe->SetUserName(choice.user);
    probe->SetLockTimeout(lockTimeout);
    try {
      probe->Open();
      upgrade(probe.get());
      return probe;
    } catch (const EZfError &error) {
      if (error.Kind() != TZfErrorKind::LoginFailed) throw;
    }
  }
  for (;;) {
    const bool fromStore = stored.has_value();
    QString password;
    if (fromStore) {
      password = *stored;
      stored.reset();
    } else {
      TfmZfLogin login(choice.server, choice.user, choice.rememberPassword);
      login.SetMessage(failure);
      if (ZfShowModal(&login) != IDOK) return nullptr;
      choice.user = login.User();
      choice.rememberPassword = login.RememberPassword();
      password = login.Password();
    }
    auto connection = std::make_unique<TZfSQLConnection>();
    connection->SetDatabase(choice.server);
    connection->SetUserName(choice.user);
    connection->SetPassword(password);
    connection->SetLockTimeout(lockTimeout);
    try {
      connection->Open();
    } catch (const EZfError &error) {
      if (error.Kind() != TZfErrorKind::LoginFailed) throw;
      // A stored password that no longer works is forgotten; the user is asked again.
      if (fromStore) store->Remove(keyOf());
      failure = error.Message();
      continue;
    }
    if (store) {
      if (choice.rememberPassword)
        store->Write(keyOf(), password);
      else
        store->Remove(keyOf());
    }
    upgrade(connection.get());
    return connection;
  }
}

void TZfDatabaseOpener::upgrade(TZfSQLConnection *connection) {
  try {
    upgraded = TZfSchema::Upgrade(connection);
  } catch (const EZfError &error) {
    throw EZfError(
        QStringLiteral("Impossibile aprire la base dati %1: %2").arg(connection->Database(), error.Message()),
        error.Number(), error.Kind(), error.Statement(), error.Details());
  }
  // Statistics a week old no longer describe a school that has been at work meanwhile.
  if (upgraded == 0 && TZfIndexStatistics::RefreshWhenStale(connection))
    ZfLog(QStringLiteral("Statistiche degli indici di %1 ricalcolate").arg(connection->Database()));
  if (upgraded > 0)
    ZfLog(QStringLiteral("Base dati %1 aggiornata alla versione %2")
              .arg(connection->Database())
              .arg(TZfSchema::LatestVersion()));
}

std::unique_ptr<TZfSQLConnection> TZfDatabaseOpener::OpenWithRecovery(TZfDatabaseChoice &choice, int lockTimeout) {
  for (;;) {
    try {
      return Open(choice, lockTimeout);
    } catch (const EZfError &error) {
      ZfLog(error.Details().isEmpty() ? error.Message() : error.Message() + QLatin1Char('\n') + error.Details());
      const int answer = ZfMessageBox(error.Message() + QStringLiteral("\n\nScegliere un'altra base dati?"),
                                      MB_YESNO | MB_ICONERROR | MB_DEFBUTTON1);
      if (answer != IDYES) return nullptr;
    }
    TfmZfDatabase dialog(choice);
    if (ZfShowModal(&dialog) != IDOK) return nullptr;
    choice = dialog.Choice();
  }
}
