#include "ZfTestDatabase.h"

#include "host/db/ZfSchema.h"
#include "host/db/ZfScriptRunner.h"

#include <QFile>
#include <QTest>

ZfTestDatabase::ZfTestDatabase() {
  path = dir.filePath(QStringLiteral("test.fdb"));
  if (!QFile::copy(QStringLiteral(ZF_TEMPLATE_DB), path))
    qFatal("cannot copy the template database %s", ZF_TEMPLATE_DB);
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

std::unique_ptr<TZfSQLConnection> ZfTestDatabase::Connect(int lockTimeoutSeconds) const {
  auto connection = std::make_unique<TZfSQLConnection>();
  connection->SetDatabase(path);
  connection->SetLockTimeout(lockTimeoutSeconds);
  connection->Open();
  return connection;
}

ZfTestDatabase::ZfTestDatabase(const QString &script) {
  path = dir.filePath(QStringLiteral("scratch.fdb"));
  TZfSQLConnection::CreateDatabase(path, QStringLiteral("SYSDBA"), {}, false);
  auto connection = Connect();
  TZfScriptRunner::Run(connection.get(), script, QStringLiteral("fixture"));
}

void ZfTestDatabase::Load(const QString &fixture) const {
  QFile file(QStringLiteral(ZF_FIXTURES_DIR "/") + fixture);
  if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(fixture));
  auto connection = Connect();
  TZfScriptRunner::Run(connection.get(), QString::fromUtf8(file.readAll()), fixture);
  TZfSchema::SeedCounters(connection.get());
}
