#pragma once

#include "host/data/ZfFieldValue.h"

#include <QVariant>

class TZfQueryCollection;
class TZfSQLConnection;
class TZfStatementList;

/// Runs one save of a collection: the statements of a list in order, inside one transaction (joining an
/// active one), each with its TZfQueryProp and the collection's ZfBeforeExec and ZfAfterExec hooks. Any
/// exception rolls back what this save began and goes on to the caller.
class TZfSavePipeline {
 public:
  TZfSavePipeline(TZfQueryCollection *dataSet, TZfSQLConnection *connection)
      : dataSet(dataSet), connection(connection) {}

  /// rowValues: every field of the row being saved; currentKey: the key of the row before the edit.
  /// Returns the key a new row takes: the value a hook gave the key field in the first INSERT statement run,
  /// else that statement's ZFGENID (invalid when no INSERT ran).
  QVariant Run(const TZfStatementList &list, int listKind, const TZfFieldValue &rowValues, const QVariant &currentKey,
               const QString &keyField);

 private:
  QVariant newKey(const QString &table);

  TZfQueryCollection *dataSet;
  TZfSQLConnection *connection;
};
