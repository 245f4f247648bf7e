#pragma once

#include "host/ZfHostGlobal.h"
#include "host/shell/ZfHostSettings.h"

#include <memory>

class TZfPasswordStore;
class TZfSQLConnection;

/// Opens the program's database. An embedded file that does not exist is created with the whole schema; an
/// older one is upgraded in place. A server database asks for the user's password (kept in memory, or in the
/// password store when the user asks). A database that cannot be opened gives one clear message and the choice
/// of another.
class ZFHOST_EXPORT TZfDatabaseOpener {
 public:
  explicit TZfDatabaseOpener(TZfPasswordStore *store = nullptr);

  /// Opens the database of the choice; raises EZfError naming it and the reason when it cannot be opened.
  /// Answers nullptr when the user cancels the login; a server choice takes the user and keyring choice of the login.
  std::unique_ptr<TZfSQLConnection> Open(TZfDatabaseChoice &choice, int lockTimeout);
  /// Opens the choice; after a failure shows its message and, when the user wants, the choice of another
  /// database, until one opens (choice then holds it) or the user gives up (nullptr).
  std::unique_ptr<TZfSQLConnection> OpenWithRecovery(TZfDatabaseChoice &choice, int lockTimeout);

  /// The last Open created a new database file.
  bool Created() const { return created; }
  /// Schema steps the last Open applied to an older database.
  int Upgraded() const { return upgraded; }

 private:
  std::unique_ptr<TZfSQLConnection> openEmbedded(const TZfDatabaseChoice &choice, int lockTimeout);
  std::unique_ptr<TZfSQLConnection> openServer(TZfDatabaseChoice &choice, int lockTimeout);
  void upgrade(TZfSQLConnection *connection);

  TZfPasswordStore *store;
  bool created = false;
  int upgraded = 0;
};
