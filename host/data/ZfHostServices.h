#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <QVariant>
#include <vector>

class TZfFieldValue;
class TZfSQLConnection;

/// The program's one open connection (set by the program).
extern ZFHOST_EXPORT TZfSQLConnection *qqoZfGlobConn;

/// Draws a new key of table from its counter (PYSETGETID) and adds it to values under the name of the
/// table's key column; returns the key. EZfError when the table has no one-column key.
ZFHOST_EXPORT int GenerateID(TZfFieldValue &values, TZfSQLConnection *connection, const QString &table);

/// One entry of an enumeration: a key and its text.
struct ZFHOST_EXPORT TZfEnumValue {
  int Id = 0;
  QString Text;
};

/// Fills list (emptied first) from a query: column 1 the key (integer), column 2 the text; returns the entries.
ZFHOST_EXPORT int LoadEnumValues(TZfSQLConnection *connection, std::vector<TZfEnumValue> &list, const QString &sql);

/// A host setting that must have a value (xgvmGlobalVar); EZfError when it is unknown or not set.
ZFHOST_EXPORT QVariant GetZfuParamValue(const QString &name);

/// The institute under which the staff rows of an institute are kept: the main institute of its data-owner
/// group (the group row without a school), or the institute itself when it has none.
ZFHOST_EXPORT int AggregateiDwgId(int dwgId, TZfSQLConnection *connection = qqoZfGlobConn);

/// Gives the connection the rights of its user, read from the host tables (a user who is not registered holds
/// none); the default user of an embedded database holds every right.
ZFHOST_EXPORT void ZfLoadAccessProfile(TZfSQLConnection *connection);
/// Whether the connection's user may change the program's users and rights (PZFU_AMMINISTRA): the server's
/// administrator, the database's owner or a registered user with every right.
ZFHOST_EXPORT bool ZfMayAdministerUsers(TZfSQLConnection *connection);
/// Registers a user of the program (nothing happens when it is registered already; a removed registration comes
/// back). The users and rights tables are written only through their procedures, which check the caller:
/// EZfError (NoPermission) naming who may do it for anyone else.
ZFHOST_EXPORT void ZfAddUser(TZfSQLConnection *connection, const QString &user, const QString &description = {},
                             bool allRights = false);
/// Grants or takes away right from a registered user; EZfError for a user not registered.
ZFHOST_EXPORT void ZfSetUserRight(TZfSQLConnection *connection, const QString &user, int right, bool granted);
/// Removes the registration of a user (kept, marked removed).
ZFHOST_EXPORT void ZfRemoveUser(TZfSQLConnection *connection, const QString &user);
