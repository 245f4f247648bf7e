#include "ZfTestServer.h"

#include "host/db/ZfError.h"
#include "host/db/ZfSchema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

ZfTestServer::ZfTestServer() : ZfTestServer(qEnvironmentVariable("ZF_FBSERVER_HOME"), false) {}

ZfTestServer::ZfTestServer(const QString &home, bool own) : home(home), own(own) {
  if (home.isEmpty()) qFatal("ZF_FBSERVER_HOME is not set: the test must run under CTest's fbserver fixture");
  if (!Running()) qFatal("the private Firebird server does not answer:\n%s", qPrintable(Log()));
}

std::unique_ptr<ZfTestServer> ZfTestServer::StartPrivate(const QString &home) {
  QString output;
  if (!script(QStringLiteral("start"), home, &output))
    qFatal("a private Firebird server could not be started:\n%s", qPrintable(output));
  return std::unique_ptr<ZfTestServer>(new ZfTestServer(home, true));
}

ZfTestServer::~ZfTestServer() {
  for (const QString &db : created) {
    try {
      if (!Running()) break;
      auto connection = Connect(db);
      connection->DropDatabase();
    } catch (const EZfError &) {
      // The database was dropped or its server stopped by the test itself.
    }
  }
  if (own) Stop();
}

bool ZfTestServer::script(const QString &action, const QString &home, QString *output) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral(ZF_FBSERVER_SCRIPT), {action, home});
  p.waitForFinished(60000);
  if (output) *output = QString::fromUtf8(p.readAll());
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool ZfTestServer::Running() const { return script(QStringLiteral("status"), home); }

QString ZfTestServer::Address() const {
  QFile port(home + QStringLiteral("/port"));
  port.open(QIODevice::ReadOnly);
  return QStringLiteral("127.0.0.1/") + QString::fromLatin1(port.readAll()).trimmed();
}

QString ZfTestServer::AdminPassword() const {
  QFile file(PasswordFile());
  file.open(QIODevice::ReadOnly);
  return QString::fromUtf8(file.readLine()).trimmed();
}

QString ZfTestServer::DatabaseName(const QString &fileName) const {
  return Address() + QLatin1Char(':') + home + QStringLiteral("/data/") + fileName;
}

QString ZfTestServer::CreateDatabase(const QString &fileName) {
  const QString name = DatabaseName(fileName);
  QFile::remove(home + QStringLiteral("/data/") + fileName);
  TZfSchema::CreateDatabase(name, QStringLiteral("SYSDBA"), AdminPassword(), false);
  created << name;
  return name;
}

std::unique_ptr<TZfSQLConnection> ZfTestServer::Connect(const QString &database, const QString &user,
                                                        const QString &password, int lockTimeoutSeconds) const {
  auto connection = std::make_unique<TZfSQLConnection>();
  connection->SetDatabase(database);
  connection->SetUserName(user);
  connection->SetPassword(password.isEmpty() && user == QLatin1String("SYSDBA") ? AdminPassword() : password);
  connection->SetLockTimeout(lockTimeoutSeconds);
  connection->Open();
  return connection;
}

void ZfTestServer::Stop() { script(QStringLiteral("stop"), home); }

QString ZfTestServer::Log() const {
  QString log;
  for (const QString &name : {home + QStringLiteral("/log/server.out"), QStringLiteral("/var/log/firebird/firebird3.0.log")}) {
    QFile f(name);
    if (f.open(QIODevice::ReadOnly)) log += name + QStringLiteral(":\n") + QString::fromUtf8(f.readAll().right(4000));
  }
  return log;
}
