#include "app/admin/AdminCredentials.h"

#include "host/db/ZfError.h"
#include "host/db/ZfSQLConnection.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

QString TakeOption(QStringList &args, const QString &name) {
  const qsizetype at = args.indexOf(name);
  if (at < 0) return {};
  if (at + 1 >= args.size()) throw EZfError(QStringLiteral("Manca il valore di %1.").arg(name));
  const QString value = args.at(at + 1);
  args.remove(at, 2);
  return value;
}

TAdminCredentials TakeCredentials(QStringList &args) {
  TAdminCredentials credentials;
  const QString envUser = qEnvironmentVariable("ISC_USER");
  if (!envUser.isEmpty()) credentials.user = envUser;
  const QString user = TakeOption(args, QStringLiteral("--user"));
  if (!user.isEmpty()) credentials.user = user;
  const QString file = TakeOption(args, QStringLiteral("--password-file"));
  if (!file.isEmpty()) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
      throw EZfError(QStringLiteral("Non si può leggere il file della password %1.").arg(file));
    credentials.password = QString::fromUtf8(f.readLine()).trimmed();
  } else {
    credentials.password = qEnvironmentVariable("ISC_PASSWORD");
  }
  return credentials;
}

void CompleteCredentials(TAdminCredentials &credentials, const QString &database, QTextStream &err) {
  if (TZfSQLConnection::IsEmbeddedName(database) || !credentials.password.isEmpty()) return;
  credentials.password = ReadSecretLine(QStringLiteral("Password di %1 per %2: ").arg(credentials.user, database), err);
}

void ApplyCredentials(TZfSQLConnection &connection, const TAdminCredentials &credentials) {
  connection.SetUserName(credentials.user);
  connection.SetPassword(credentials.password);
}

QString ReadSecretLine(const QString &prompt, QTextStream &err) {
  if (!isatty(STDIN_FILENO)) return {};
  err << prompt;
  err.flush();
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios quiet = saved;
  quiet.c_lflag &= ~tcflag_t(ECHO);
  tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  char buffer[512] = {};
  const bool read = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  err << "\n";
  err.flush();
  QString line = read ? QString::fromUtf8(buffer).trimmed() : QString();
  for (char &c : buffer) c = 0;
  return line;
}
