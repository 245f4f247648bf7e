#include "app/admin/AdminUsers.h"

#include "app/admin/AdminCredentials.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/db/ZfProgramRole.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace {

int usage(QTextStream &err) {
  err << "uso: segreteria-admin user add NOME --database SERVER [--new-password-file FILE] [--all-rights]\n"
         "                                 [--right N]... [--description TESTO]\n"
         "       segreteria-admin user remove NOME --database SERVER\n"
         "       segreteria-admin user list --database SERVER\n"
         "  SERVER è host[/porta]:percorso; si entra come --user (SYSDBA se manca) con la password di\n"
         "  --password-file FILE, di ISC_PASSWORD o chiesta al terminale.\n";
  return 2;
}


// A user name goes into DDL as a quoted identifier: only plain names are accepted.
QString checkedUserName(const QString &name) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,30}$"));
  if (!plain.match(name).hasMatch())
    throw EZfError(QStringLiteral("Nome utente non valido: %1 (lettere, cifre e _, al più 31, iniziando con una "
                                  "lettera).")
                       .arg(name));
  return name.toUpper();
}

QString literal(const QString &text) { return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// Runs DDL that carries a secret: an error is reported without the statement, so the secret never reaches the
// screen or a log.
void execSecret(TZfSQLConnection *connection, const QString &sql) {
  TZfQuery q(connection);
  q.SetSQL(sql);
  try {
    q.ExecSQL();
  } catch (const EZfError &e) {
    throw EZfError(e.Message(), e.Number(), e.Kind(), {}, e.Details());
  }
}

void exec(TZfSQLConnection *connection, const QString &sql) {
  TZfQuery q(connection);
  q.SetSQL(sql);
  q.ExecSQL();
}

bool serverUserExists(TZfSQLConnection *connection, const QString &name) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT 1 FROM SEC$USERS WHERE SEC$USER_NAME = :u"));
  q.ParamByName(QStringLiteral("u")).SetAsString(name);
  q.Open();
  return !q.Eof();
}

QString newPassword(QStringList &args, QTextStream &err) {
  const QString file = TakeOption(args, QStringLiteral("--new-password-file"));
  if (!file.isEmpty()) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
      throw EZfError(QStringLiteral("Non si può leggere il file della password %1.").arg(file));
    return QString::fromUtf8(f.readLine()).trimmed();
  }
  const QString first = ReadSecretLine(QStringLiteral("Password del nuovo utente: "), err);
  if (first.isEmpty()) return {};
  if (ReadSecretLine(QStringLiteral("Ripetere la password: "), err) != first)
    throw EZfError(QStringLiteral("Le due password non coincidono."));
  return first;
}

int add(TZfSQLConnection *connection, const QString &name, QStringList &args, QTextStream &out, QTextStream &err) {
  const bool allRights = args.removeAll(QStringLiteral("--all-rights")) > 0;
  const QString description = TakeOption(args, QStringLiteral("--description"));
  QList<int> rights;
  for (QString r = TakeOption(args, QStringLiteral("--right")); !r.isEmpty();
       r = TakeOption(args, QStringLiteral("--right"))) {
    bool ok = false;
    const int right = r.toInt(&ok);
    if (!ok || right <= 0) throw EZfError(QStringLiteral("Diritto non valido: %1.").arg(r));
    rights << right;
  }
  const QString password = newPassword(args, err);
  if (!args.isEmpty()) return usage(err);
  if (password.isEmpty()) throw EZfError(QStringLiteral("Manca la password del nuovo utente (--new-password-file)."));

  TZfProgramRole::Grant(connection);
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  const bool existed = serverUserExists(connection, name);
  execSecret(connection, QStringLiteral("%1 USER \"%2\" PASSWORD %3 USING PLUGIN Srp")
                             .arg(existed ? QStringLiteral("ALTER") : QStringLiteral("CREATE"), name, literal(password)));
  exec(connection, QStringLiteral("GRANT %1 TO \"%2\"").arg(TZfProgramRole::Name(), name));
  transaction.Commit();
  ZfAddUser(connection, name, description, allRights);
  for (int right : rights) ZfSetUserRight(connection, name, right, true);
  out << (existed ? "Utente aggiornato: " : "Utente aggiunto: ") << name << "\n";
  return 0;
}

int remove(TZfSQLConnection *connection, const QString &name, QTextStream &out) {
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  if (!serverUserExists(connection, name)) throw EZfError(QStringLiteral("L'utente %1 non esiste sul server.").arg(name));
  exec(connection, QStringLiteral("REVOKE %1 FROM \"%2\"").arg(TZfProgramRole::Name(), name));
  exec(connection, QStringLiteral("DROP USER \"%1\" USING PLUGIN Srp").arg(name));
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("UPDATE TZFU_UTENTI SET dDelete = CURRENT_TIMESTAMP WHERE sZfuNome = :u AND dDelete IS NULL"));
  q.ParamByName(QStringLiteral("u")).SetAsString(name);
  q.ExecSQL();
  transaction.Commit();
  out << "Utente tolto: " << name << "\n";
  return 0;
}

int list(TZfSQLConnection *connection, QTextStream &out) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral(
      "SELECT TRIM(s.SEC$USER_NAME), "
      "  (SELECT COUNT(*) FROM RDB$USER_PRIVILEGES p WHERE p.RDB$USER = s.SEC$USER_NAME "
      "     AND p.RDB$RELATION_NAME = :role AND p.RDB$PRIVILEGE = 'M'), "
      "  u.lZfuTuttiDiritti, "
      "  (SELECT LIST(r.iZfrId, ',') FROM TZFUZFR r WHERE r.iZfuId = u.iZfuId) "
      "FROM SEC$USERS s LEFT JOIN TZFU_UTENTI u ON u.sZfuNome = s.SEC$USER_NAME AND u.dDelete IS NULL "
      "ORDER BY 1"));
  q.ParamByName(QStringLiteral("role")).SetAsString(TZfProgramRole::Name());
  out << "Utente\tRuolo del programma\tDiritti\n";
  for (q.Open(); !q.Eof(); q.Next()) {
    const QString rights = q.Fields(2).IsNull()         ? QStringLiteral("non registrato")
                           : q.Fields(2).AsInteger() == 1 ? QStringLiteral("tutti")
                                                          : q.Fields(3).AsString();
    out << q.Fields(0).AsString() << "\t" << (q.Fields(1).AsInteger() > 0 ? "sì" : "no") << "\t"
        << (rights.isEmpty() ? QStringLiteral("nessuno") : rights) << "\n";
  }
  return 0;
}

}  // namespace

int runUserCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
  QStringList args = arguments;
  TAdminCredentials credentials = TakeCredentials(args);
  const QString database = TakeOption(args, QStringLiteral("--database"));
  if (args.isEmpty() || database.isEmpty()) return usage(err);
  const QString action = args.takeFirst();
  if (TZfSQLConnection::IsEmbeddedName(database))
    throw EZfError(QStringLiteral("Gli utenti si gestiscono sulle basi dati di un server (host[/porta]:percorso); "
                                  "una base dati locale si apre sempre come SYSDBA."));
  CompleteCredentials(credentials, database, err);
  TZfSQLConnection connection;
  connection.SetDatabase(database);
  ApplyCredentials(connection, credentials);
  connection.Open();
  if (action == QLatin1String("list") && args.isEmpty()) return list(&connection, out);
  if (args.isEmpty()) return usage(err);
  const QString name = checkedUserName(args.takeFirst());
  if (action == QLatin1String("add")) return add(&connection, name, args, out, err);
  if (action == QLatin1String("remove") && args.isEmpty()) return remove(&connection, name, out);
  return usage(err);
}
