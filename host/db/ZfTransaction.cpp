#include "host/db/ZfTransaction.h"

#include "host/db/ZfSQLConnection.h"

TZfTransaction::TZfTransaction(TZfSQLConnection *connection) : connection(connection) {}

TZfTransaction::~TZfTransaction() {
  if (owner) {
    try {
      connection->RollbackWrite();
    } catch (...) {
      // Nothing more can be done for a transaction whose connection is already gone.
    }
  }
}

bool TZfTransaction::StartTransaction() {
  if (owner) return false;
  if (connection->InTransaction()) return false;
  connection->BeginWrite();
  owner = true;
  return true;
}

void TZfTransaction::Commit() {
  if (!owner) return;
  owner = false;
  connection->CommitWrite();
}

void TZfTransaction::Rollback() {
  if (!owner) return;
  owner = false;
  connection->RollbackWrite();
}
