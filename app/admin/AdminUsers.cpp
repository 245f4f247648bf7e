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
#include <QSet>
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

int scalarInt(TZfSQLConnection *connection, const QString &sql) {
  TZfQuery q(connection);
  q.SetSQL(sql);
  q.Open();
  return q.Eof() ? 0 : q.Fields(0).AsInteger();
}

// The words of the engine's SQL that are reserved: a user so named would be read as the word.
const QSet<QString> &reservedWords() {
  static const QSet<QString> words = [] {
    const QString list = QStringLiteral(
        "ADD ADMIN ALL ALTER AND ANY AS AT AVG BEGIN BETWEEN BIGINT BIT_LENGTH BLOB BOOLEAN BOTH BY CASE CAST CHAR "
        "CHAR_LENGTH CHARACTER CHARACTER_LENGTH CHECK CLOSE COLLATE COLUMN COMMIT CONNECT CONSTRAINT CORR COUNT "
        "COVAR_POP COVAR_SAMP CREATE CROSS CURRENT CURRENT_CONNECTION CURRENT_DATE CURRENT_ROLE CURRENT_TIME "
        "CURRENT_TIMESTAMP CURRENT_TRANSACTION CURRENT_USER CURSOR DATE DAY DEC DECIMAL DECLARE DEFAULT DELETE "
        "DELETING DETERMINISTIC DISCONNECT DISTINCT DOUBLE DROP ELSE END ESCAPE EXECUTE EXISTS EXTERNAL EXTRACT FALSE "
        "FETCH FILTER FLOAT FOR FOREIGN FROM FULL FUNCTION GDSCODE GLOBAL GRANT GROUP HAVING HOUR IN INDEX INNER "
        "INSENSITIVE INSERT INSERTING INT INTEGER INTO IS JOIN LEADING LEFT LIKE LONG LOWER MAX MERGE MIN MINUTE "
        "MONTH NATIONAL NATURAL NCHAR NO NOT NULL NUMERIC OCTET_LENGTH OF OFFSET ON ONLY OPEN OR ORDER OUTER OVER "
        "PARAMETER PLAN POSITION POST_EVENT PRECISION PRIMARY PROCEDURE REAL RECORD_VERSION RECREATE RECURSIVE "
        "REFERENCES REGR_AVGX REGR_AVGY REGR_COUNT REGR_INTERCEPT REGR_R2 REGR_SLOPE REGR_SXX REGR_SXY REGR_SYY "
        "RELEASE RETURN RETURNING_VALUES RETURNS REVOKE RIGHT ROLE ROLLBACK ROW ROW_COUNT ROWS SAVEPOINT SCROLL "
        "SECOND SELECT SENSITIVE SET SIMILAR SMALLINT SOME SQLCODE SQLSTATE START STDDEV_POP STDDEV_SAMP SUM TABLE "
        "THEN TIME TIMESTAMP TO TRAILING TRIGGER TRIM TRUE UNION UNIQUE UNKNOWN UPDATE UPDATING UPPER USER USING "
        "VALUE VALUES VAR_POP VAR_SAMP VARCHAR VARIABLE VARYING VIEW WHEN WHERE WHILE WITH YEAR");
    const QStringList split = list.split(QLatin1Char(' '));
    return QSet<QString>(split.begin(), split.end());
  }();
  return words;
}

// Names that stand for someone other than one person of the program: the administrator, every user, a role.
void refuseReservedName(TZfSQLConnection *connection, const QString &name) {
  auto refuse = [&name](const QString &why) {
    throw EZfError(QStringLiteral("Il nome %1 è riservato (%2): scegliere un altro nome. Nessun utente è stato "
                                  "cambiato.")
                       .arg(name, why),
                   0, TZfErrorKind::CheckViolation);
  };
  if (name == QLatin1String("SYSDBA")) refuse(QStringLiteral("è l'amministratore del server"));
  if (name == QLatin1String("PUBLIC")) refuse(QStringLiteral("indica tutti gli utenti del server"));
  if (name == TZfProgramRole::Name()) refuse(QStringLiteral("è il ruolo degli utenti del programma"));
  if (reservedWords().contains(name)) refuse(QStringLiteral("è una parola del linguaggio SQL"));
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral(
      "SELECT (SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = :u), "
      "(SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TZFU_UTENTI' AND TRIM(RDB$OWNER_NAME) = :u), "
      "(SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = :u AND SEC$ADMIN) FROM RDB$DATABASE"));
  q.ParamByName(QStringLiteral("u")).SetAsString(name);
  q.Open();
  if (q.Fields(0).AsInteger() > 0) refuse(QStringLiteral("è un ruolo della base dati"));
  if (q.Fields(1).AsInteger() > 0) refuse(QStringLiteral("è il proprietario della base dati"));
  if (q.Fields(2).AsInteger() > 0) refuse(QStringLiteral("è un amministratore del server"));
}

// The server's users are managed by its administrator: anyone else hears which right is missing.
void needServerAdministrator(TZfSQLConnection *connection) {
  if (scalarInt(connection, QStringLiteral(
          "SELECT IIF(CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE = 'RDB$ADMIN' OR EXISTS (SELECT 1 FROM SEC$USERS "
          "WHERE SEC$USER_NAME = CURRENT_USER AND SEC$ADMIN), 1, 0) FROM RDB$DATABASE")) == 1)
    return;
  throw EZfError(QStringLiteral("L'utente %1 non ha il diritto di gestire gli utenti del server: serve "
                                "l'amministratore del server (SYSDBA) o un utente con il ruolo RDB$ADMIN. Nessun "
                                "utente è stato cambiato.")
                     .arg(connection->UserName().trimmed().toUpper()),
                 0, TZfErrorKind::NoPermission);
}

// Users this tool made carry its tag in the server's security database. Users registered in the database with the
// program's role were made by the tool before it tagged them.
const QString madeTag = QStringLiteral("SEGRETERIA");

bool madeByTheProgram(TZfSQLConnection *connection, const QString &name) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral(
      "SELECT IIF(EXISTS (SELECT 1 FROM SEC$USER_ATTRIBUTES a WHERE a.SEC$USER_NAME = :u AND a.SEC$KEY = :tag) "
      "OR (EXISTS (SELECT 1 FROM TZFU_UTENTI z WHERE z.sZfuNome = :u AND z.dDelete IS NULL) "
      "AND EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES p WHERE p.RDB$USER = :u AND p.RDB$RELATION_NAME = :role "
      "AND p.RDB$PRIVILEGE = 'M')), 1, 0) FROM RDB$DATABASE"));
  q.ParamByName(QStringLiteral("u")).SetAsString(name);
  q.ParamByName(QStringLiteral("tag")).SetAsString(madeTag);
  q.ParamByName(QStringLiteral("role")).SetAsString(TZfProgramRole::Name());
  q.Open();
  return q.Fields(0).AsInteger() == 1;
}

void refuseForeignUser(const QString &name) {
  throw EZfError(QStringLiteral("L'utente %1 esiste sul server ma non è stato creato da segreteria-admin: non viene "
                                "cambiato né tolto. Scegliere un altro nome, o gestirlo con gli strumenti del server.")
                     .arg(name),
                 0, TZfErrorKind::NoPermission);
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

  refuseReservedName(connection, name);
  needServerAdministrator(connection);
  const bool existed = serverUserExists(connection, name);
  if (existed && !madeByTheProgram(connection, name)) refuseForeignUser(name);
  TZfProgramRole::Grant(connection);
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  execSecret(connection, QStringLiteral("%1 USER \"%2\" PASSWORD %3 USING PLUGIN Srp TAGS (%4 = 'S')")
                             .arg(existed ? QStringLiteral("ALTER") : QStringLiteral("CREATE"), name, literal(password),
                                  madeTag));
  exec(connection, QStringLiteral("GRANT %1 TO \"%2\"").arg(TZfProgramRole::Name(), name));
  transaction.Commit();
  ZfAddUser(connection, name, description, allRights);
  for (int right : rights) ZfSetUserRight(connection, name, right, true);
  out << (existed ? "Utente aggiornato: " : "Utente aggiunto: ") << name << "\n";
  return 0;
}

int remove(TZfSQLConnection *connection, const QString &name, QTextStream &out) {
  refuseReservedName(connection, name);
  needServerAdministrator(connection);
  if (!serverUserExists(connection, name)) throw EZfError(QStringLiteral("L'utente %1 non esiste sul server.").arg(name));
  if (!madeByTheProgram(connection, name)) refuseForeignUser(name);
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  exec(connection, QStringLiteral("REVOKE %1 FROM \"%2\"").arg(TZfProgramRole::Name(), name));
  exec(connection, QStringLiteral("DROP USER \"%1\" USING PLUGIN Srp").arg(name));
  ZfRemoveUser(connection, name);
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
