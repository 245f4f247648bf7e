#pragma once

#include "host/ZfHostGlobal.h"

class TZfSQLConnection;

/// Guard of one read-write read-committed transaction with a lock timeout. When the connection already has one,
/// StartTransaction joins it and the owner decides its end; the destructor rolls back what this guard began.
class ZFHOST_EXPORT TZfTransaction {
 public:
  explicit TZfTransaction(TZfSQLConnection *connection);
  ~TZfTransaction();
  TZfTransaction(const TZfTransaction &) = delete;
  TZfTransaction &operator=(const TZfTransaction &) = delete;

  /// True when it began a transaction, false when it joined the active one.
  bool StartTransaction();
  /// Commits the transaction this guard began; a joined one is left to its owner.
  void Commit();
  /// Rolls back the transaction this guard began; a joined one is left to its owner (who sees the exception).
  void Rollback();
  bool Owner() const { return owner; }

 private:
  TZfSQLConnection *connection;
  bool owner = false;
};
