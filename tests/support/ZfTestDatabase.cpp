#include "ZfTestDatabase.h"

#include "host/db/ZfSchema.h"
#include "host/db/ZfScriptRunner.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <QTest>

namespace {

QString firstLine(const QString &file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(file));
  return QString::fromUtf8(f.readLine()).trimmed();
}

}  // namespace

void ZfTestDatabase::place(const QString &fileName) {
  const QString home = qEnvironmentVariable("ZF_TEST_ON_SERVER");
  if (home.isEmpty()) {
    path = dir.filePath(fileName);
    name = path;
    return;
  }
  server = QStringLiteral("127.0.0.1/") + firstLine(home + QStringLiteral("/port"));
  password = firstLine(home + QStringLiteral("/password"));
  path = home + QStringLiteral("/data/") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('-') +
         fileName;
  name = server + QLatin1Char(':') + path;
}

ZfTestDatabase::~ZfTestDatabase() {
  if (OnServer()) QFile::remove(path);
}

ZfTestDatabase::ZfTestDatabase() {
  place(QStringLiteral("test.fdb"));
  if (!QFile::copy(QStringLiteral(ZF_TEMPLATE_DB), path))
    qFatal("cannot copy the template database %s", ZF_TEMPLATE_DB);
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

std::unique_ptr<TZfSQLConnection> ZfTestDatabase::Connect(int lockTimeoutSeconds) const {
  auto connection = std::make_unique<TZfSQLConnection>();
  connection->SetDatabase(name);
  if (OnServer()) connection->SetPassword(password);
  connection->SetLockTimeout(lockTimeoutSeconds);
  connection->Open();
  return connection;
}

ZfTestDatabase::ZfTestDatabase(const QString &script) {
  place(QStringLiteral("scratch.fdb"));
  TZfSQLConnection::CreateDatabase(name, QStringLiteral("SYSDBA"), password, false);
  auto connection = Connect();
  TZfScriptRunner::Run(connection.get(), script, QStringLiteral("fixture"));
}

QString ZfTestDatabase::FirstVersionScript() {
  QString first;
  const QDir scripts(QStringLiteral(":/db/schema"));
  for (const QString &name : scripts.entryList({QStringLiteral("0001_*.sql")}, QDir::Files, QDir::Name)) {
    QFile file(scripts.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(name));
    first += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
  }
  return first + QStringLiteral("INSERT INTO TZF_SCHEMAVERSION (IVERSION, DAPPLIED) VALUES (1, CURRENT_TIMESTAMP);");
}

void ZfTestDatabase::Load(const QString &fixture) const {
  QFile file(QStringLiteral(ZF_FIXTURES_DIR "/") + fixture);
  if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(fixture));
  auto connection = Connect();
  TZfScriptRunner::Run(connection.get(), QString::fromUtf8(file.readAll()), fixture);
  TZfSchema::SeedCounters(connection.get());
}
