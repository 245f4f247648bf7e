#include "app/segreteria/ZfKeychainPasswordStore.h"

#include "host/interaction/ZfLog.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

const QString service = QStringLiteral("segreteria");

// Keychain jobs answer asynchronously; the opening of the database waits for them.
bool run(QKeychain::Job &job, const char *what) {
  job.setAutoDelete(false);
  QEventLoop loop;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
  job.start();
  loop.exec();
  if (job.error() == QKeychain::NoError) return true;
  if (job.error() != QKeychain::EntryNotFound)
    ZfLog(QStringLiteral("Portachiavi del desktop (%1): %2").arg(QLatin1String(what), job.errorString()));
  return false;
}

}  // namespace

std::optional<QString> TZfKeychainPasswordStore::Read(const QString &key) {
  QKeychain::ReadPasswordJob job(service);
  job.setKey(key);
  if (!run(job, "lettura")) return std::nullopt;
  return job.textData();
}

void TZfKeychainPasswordStore::Write(const QString &key, const QString &password) {
  QKeychain::WritePasswordJob job(service);
  job.setKey(key);
  job.setTextData(password);
  run(job, "scrittura");
}

void TZfKeychainPasswordStore::Remove(const QString &key) {
  QKeychain::DeletePasswordJob job(service);
  job.setKey(key);
  run(job, "cancellazione");
}
