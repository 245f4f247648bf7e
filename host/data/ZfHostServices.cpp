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
  q.SetSQL(QStringLiteral("SELECT iZfuId FROM TZFU_UTENTI WHERE sZfuNome = :u"));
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

void ZfAddUser(TZfSQLConnection *connection, const QString &user, const QString &description, bool allRights) {
  needConnection(connection);
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  if (!userId(connection, user).isValid()) {
    TZfQuery q(connection);
    q.SetSQL(
        QStringLiteral("INSERT INTO TZFU_UTENTI (iZfuId, sZfuNome, sZfuDesc, lZfuTuttiDiritti) "
                       "VALUES (:id, :u, :d, :all)"));
    q.ParamByName(QStringLiteral("id")).SetAsInteger(newKey(connection, QStringLiteral("TZFU_UTENTI")));
    q.ParamByName(QStringLiteral("u")).SetAsString(user.trimmed().toUpper());
    q.ParamByName(QStringLiteral("d")).SetValue(description.isEmpty() ? QVariant() : QVariant(description));
    q.ParamByName(QStringLiteral("all")).SetAsInteger(allRights ? 1 : 0);
    q.ExecSQL();
  }
  transaction.Commit();
}

void ZfSetUserRight(TZfSQLConnection *connection, const QString &user, int right, bool granted) {
  needConnection(connection);
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  const QVariant id = userId(connection, user);
  if (!id.isValid()) throw EZfError(QStringLiteral("L'utente %1 non è registrato.").arg(user));
  TZfQuery q(connection);
  if (granted) {
    q.SetSQL(
        QStringLiteral("INSERT INTO TZFR_DIRITTI (iZfrId, sZfrDesc) "
                       "SELECT CAST(:r AS INTEGER), 'Diritto ' || CAST(:r AS INTEGER) FROM RDB$DATABASE "
                       "WHERE NOT EXISTS (SELECT 1 FROM TZFR_DIRITTI WHERE iZfrId = :r)"));
    q.ParamByName(QStringLiteral("r")).SetAsInteger(right);
    q.ExecSQL();
    q.SetSQL(
        QStringLiteral("INSERT INTO TZFUZFR (iZfuZfrId, iZfuId, iZfrId) "
                       "SELECT CAST(:k AS INTEGER), CAST(:u AS INTEGER), CAST(:r AS INTEGER) FROM RDB$DATABASE "
                       "WHERE NOT EXISTS (SELECT 1 FROM TZFUZFR WHERE iZfuId = :u AND iZfrId = :r)"));
    q.ParamByName(QStringLiteral("k")).SetAsInteger(newKey(connection, QStringLiteral("TZFUZFR")));
  } else {
    q.SetSQL(QStringLiteral("DELETE FROM TZFUZFR WHERE iZfuId = :u AND iZfrId = :r"));
  }
  q.ParamByName(QStringLiteral("u")).SetValue(id);
  q.ParamByName(QStringLiteral("r")).SetAsInteger(right);
  q.ExecSQL();
  transaction.Commit();
}
