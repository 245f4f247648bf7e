#include "host/data/ZfHostServices.h"

#include "host/data/ZfFieldValue.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"

#include <QSet>

TZfSQLConnection *qqoZfGlobConn = nullptr;

namespace {

// The counter advances in a transaction of its own inside the procedure, which needs a read-write caller.
int newKey(TZfSQLConnection *connection, const QString &table) {
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT L_ICNTID FROM PYSETGETID(:STABLENAME, NULL)"));
  q.ParamByName(QStringLiteral("STABLENAME")).SetAsString(table);
  q.Open();
  const int key = q.Fields(0).AsInteger();
  q.Close();
  transaction.Commit();
  return key;
}

QVariant userId(TZfSQLConnection *connection, const QString &user) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT iZfuId FROM TZFU_UTENTI WHERE sZfuNome = :u AND dDelete IS NULL"));
  q.ParamByName(QStringLiteral("u")).SetAsString(user.trimmed().toUpper());
  q.Open();
  return q.Eof() ? QVariant() : q.Fields(0).Value();
}

void needConnection(TZfSQLConnection *connection) {
  if (!connection) throw EZfError(QStringLiteral("Nessuna base dati aperta."), 0, TZfErrorKind::ConnectionLost);
}

}  // namespace

int GenerateID(TZfFieldValue &values, TZfSQLConnection *connection, const QString &table) {
  needConnection(connection);
  const QString name = table.trimmed().toUpper();
  TZfQuery q(connection);
  q.SetSQL(
      QStringLiteral("SELECT TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS rc "
                     "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
                     "WHERE rc.RDB$RELATION_NAME = :t AND rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"));
  q.ParamByName(QStringLiteral("t")).SetAsString(name);
  QStringList keys;
  for (q.Open(); !q.Eof(); q.Next()) keys << q.Fields(0).AsString();
  if (keys.size() != 1)
    throw EZfError(QStringLiteral("La tabella %1 non ha una chiave di una sola colonna.").arg(table));
  const int key = newKey(connection, name);
  values.Add(keys.first(), key);
  return key;
}

int LoadEnumValues(TZfSQLConnection *connection, std::vector<TZfEnumValue> &list, const QString &sql) {
  needConnection(connection);
  list.clear();
  TZfQuery q(connection);
  q.SetSQL(sql);
  for (q.Open(); !q.Eof(); q.Next()) list.push_back({q.Fields(0).AsInteger(), q.Fields(1).AsString()});
  return int(list.size());
}

QVariant GetZfuParamValue(const QString &name) {
  const QVariant value = xgvmGlobalVar.GetValues(name);
  if (value.isNull()) throw EZfError(QStringLiteral("Il parametro %1 non è impostato.").arg(name));
  return value;
}

int AggregateiDwgId(int dwgId, TZfSQLConnection *connection) {
  needConnection(connection);
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral(
      "SELECT FIRST 1 main.iDwgId FROM TDWG_DATAOWNERGRP dwg "
      "JOIN TDWG_DATAOWNERGRP main ON main.iDowId_P = dwg.iDowId_P AND main.iDowId IS NULL AND main.dDelete IS NULL "
      "WHERE dwg.iDwgId = :id ORDER BY main.iDwgId"));
  q.ParamByName(QStringLiteral("id")).SetAsInteger(dwgId);
  q.Open();
  return q.Eof() ? dwgId : q.Fields(0).AsInteger();
}

void ZfLoadAccessProfile(TZfSQLConnection *connection) {
  needConnection(connection);
  const QString user = connection->UserName().trimmed().toUpper();
  bool every = connection->IsEmbedded() && user == QLatin1String("SYSDBA");
  QSet<int> rights;
  if (!every) {
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral(
        "SELECT u.lZfuTuttiDiritti, r.iZfrId FROM TZFU_UTENTI u LEFT JOIN TZFUZFR r ON r.iZfuId = u.iZfuId "
        "WHERE u.sZfuNome = :u AND u.dDelete IS NULL"));
    q.ParamByName(QStringLiteral("u")).SetAsString(user);
    for (q.Open(); !q.Eof(); q.Next()) {
      every = every || q.Fields(0).AsInteger() == 1;
      if (!q.Fields(1).IsNull()) rights.insert(q.Fields(1).AsInteger());
    }
  }
  connection->SetAccessProfileHandler([every, rights](int right) { return every || rights.contains(right); });
}

bool ZfMayAdministerUsers(TZfSQLConnection *connection) {
  needConnection(connection);
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT LAMMINISTRA FROM PZFU_AMMINISTRA"));
  q.Open();
  return !q.Eof() && q.Fields(0).AsInteger() == 1;
}

namespace {

// The procedures check the caller too; asking first gives the user the reason instead of the engine's refusal.
void needAdministrator(TZfSQLConnection *connection) {
  if (ZfMayAdministerUsers(connection)) return;
  throw EZfError(QStringLiteral("L'utente %1 non può cambiare gli utenti e i diritti del programma: serve "
                                "l'amministratore del server (SYSDBA o il ruolo RDB$ADMIN), il proprietario della "
                                "base dati o un utente del programma con tutti i diritti.")
                     .arg(connection->UserName().trimmed().toUpper()),
                 0, TZfErrorKind::NoPermission);
}

void runWrite(TZfSQLConnection *connection, const QString &sql, const QVariantList &args) {
  needConnection(connection);
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  needAdministrator(connection);
  TZfQuery q(connection);
  q.SetSQL(sql);
  for (int i = 0; i < args.size(); ++i) q.Params().at(size_t(i)).SetValue(args[i]);
  q.ExecSQL();
  transaction.Commit();
}

}  // namespace

void ZfAddUser(TZfSQLConnection *connection, const QString &user, const QString &description, bool allRights) {
  runWrite(connection, QStringLiteral("EXECUTE PROCEDURE PZFU_REGISTRA(:u, :d, :all)"),
           {user.trimmed().toUpper(), description, allRights ? 1 : 0});
}

void ZfSetUserRight(TZfSQLConnection *connection, const QString &user, int right, bool granted) {
  needConnection(connection);
  if (!userId(connection, user).isValid()) throw EZfError(QStringLiteral("L'utente %1 non è registrato.").arg(user));
  runWrite(connection, QStringLiteral("EXECUTE PROCEDURE PZFU_DIRITTO(:u, :r, :g)"),
           {user.trimmed().toUpper(), right, granted ? 1 : 0});
}

void ZfRemoveUser(TZfSQLConnection *connection, const QString &user) {
  runWrite(connection, QStringLiteral("EXECUTE PROCEDURE PZFU_TOGLI(:u)"), {user.trimmed().toUpper()});
}
