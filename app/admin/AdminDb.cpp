#include "app/admin/AdminDb.h"

#include "app/admin/AdminCredentials.h"
#include "host/db/ZfError.h"
#include "host/db/ZfMaintenance.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"

#include <QFileInfo>

namespace {

int usage(QTextStream &err) {
  err << "uso: segreteria-admin db create PATH | db check PATH | db upgrade PATH\n";
  return 2;
}

int scalar(TZfSQLConnection *connection, const QString &sql) {
  TZfQuery q(connection);
  q.SetSQL(sql);
  q.Open();
  return q.Eof() ? 0 : q.Fields(0).AsInteger();
}

}  // namespace

int runDatabaseCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
  QStringList args = arguments;
  TAdminCredentials credentials = TakeCredentials(args);
  if (args.size() < 2) return usage(err);
  const QString action = args.at(0);
  const QString path = args.at(1);
  CompleteCredentials(credentials, path, err);
  if (action == QLatin1String("create")) {
    const bool forcedWrites = !args.contains(QStringLiteral("--no-sync"));
    TZfSchema::CreateDatabase(path, credentials.user, credentials.password, forcedWrites);
    out << "Base dati creata: " << (TZfSQLConnection::IsEmbeddedName(path) ? QFileInfo(path).absoluteFilePath() : path)
        << " (versione " << TZfSchema::LatestVersion() << ")\n";
    return 0;
  }
  TZfSQLConnection connection;
  connection.SetDatabase(path);
  ApplyCredentials(connection, credentials);
  if (action == QLatin1String("upgrade")) {
    connection.Open();
    const int before = TZfSchema::Version(&connection);
    const int applied = TZfSchema::Upgrade(&connection);
    out << (applied == 0 ? QStringLiteral("La base dati è già aggiornata (versione %1).\n").arg(before)
                         : QStringLiteral("Base dati aggiornata dalla versione %1 alla %2.\n")
                               .arg(before)
                               .arg(TZfSchema::LatestVersion()));
    return 0;
  }
  if (action == QLatin1String("check")) {
    connection.Open();
    const int version = TZfSchema::Version(&connection);
    const int persons = scalar(&connection, QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE"));
    const int places = scalar(&connection, QStringLiteral("SELECT COUNT(*) FROM TSRPC"));
    connection.Close();
    out << "Versione dello schema: " << version << " (programma: " << TZfSchema::LatestVersion() << ")\n";
    out << "Persone: " << persons << ", luoghi: " << places << "\n";
    const QStringList problems = TZfMaintenance::Validate(path);
    if (!problems.isEmpty()) {
      out << "Il controllo ha trovato problemi:\n" << problems.join(QLatin1Char('\n')) << "\n";
      return 1;
    }
    if (version < TZfSchema::LatestVersion()) {
      out << "La base dati va aggiornata: segreteria-admin db upgrade " << path << "\n";
      return 1;
    }
    out << "Controllo superato.\n";
    return 0;
  }
  return usage(err);
}

int runBackupCommand(const QStringList &args, QTextStream &out, QTextStream &err) {
  if (args.size() != 2) {
    err << "uso: segreteria-admin backup PATH FILE\n";
    return 2;
  }
  TZfMaintenance::Backup(args.at(0), args.at(1));
  out << "Copia di sicurezza scritta in " << args.at(1) << "\n";
  return 0;
}

int runRestoreCommand(const QStringList &args, QTextStream &out, QTextStream &err) {
  QStringList positional = args;
  const bool replace = positional.removeAll(QStringLiteral("--replace")) > 0;
  if (positional.size() != 2) {
    err << "uso: segreteria-admin restore FILE PATH [--replace]\n";
    return 2;
  }
  TZfMaintenance::Restore(positional.at(0), positional.at(1), replace);
  out << "Base dati ripristinata in " << positional.at(1) << "\n";
  return 0;
}
