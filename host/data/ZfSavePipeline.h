#pragma once

#include "host/data/ZfFieldValue.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

class TZfQueryCollection;
class TZfSQLConnection;
class TZfStatementList;

/// What a save knows of the collection's main table: the table whose key is ZFCURRID, and the columns of it that
/// the SELECT shows with their values as the row was read.
struct TZfMainTable {
  struct Column {
    QString name;   ///< the table's own column
    QString label;  ///< what the user calls it; empty for a field the user never sees (a code, a search key)
    QVariant read;  ///< the value as the collection read it
  };
  QString table;      ///< upper case; empty when the collection has no main table
  QString keyColumn;  ///< the table's own key column
  /// Before an update or delete, compare the row of the table with the row as read.
  bool checkChanges = false;
  std::vector<Column> columns;
  /// How messages name the row ("questa riga").
  QString rowName;
};

/// Runs one save of a collection: the statements of a list in order, inside one transaction (joining an
/// active one), each with its TZfQueryProp and the collection's ZfBeforeExec and ZfAfterExec hooks. Any
/// exception rolls back what this save began and goes on to the caller. An UPDATE or DELETE of the main table
/// that changes no row is a conflict; before the statements of an update or delete the main table's row is read
/// WITH LOCK and compared with the row as read, so no other user's change is overwritten unseen. Every save of a
/// main table's row records who saved it and when (TZFM_MODIFICHE), so a refusal names the user who changed it.
class TZfSavePipeline {
 public:
  TZfSavePipeline(TZfQueryCollection *dataSet, TZfSQLConnection *connection)
      : dataSet(dataSet), connection(connection) {}

  /// rowValues: every field of the row being saved; currentKey: the key of the row before the edit.
  /// Returns the key a new row takes: the value a hook gave the key field in the first INSERT statement run,
  /// else that statement's ZFGENID (invalid when no INSERT ran).
  QVariant Run(const TZfStatementList &list, int listKind, const TZfFieldValue &rowValues, const QVariant &currentKey,
               const QString &keyField, const TZfMainTable &main);

  /// The message of a save that found no row to change.
  static QString VanishedRowMessage();
  /// A value as a message quotes it.
  static QString ValueInWords(const QVariant &value);

 private:
  QVariant newKey(const QString &table);
  void checkRowUnchanged(const TZfMainTable &main, const QVariant &key);
  QString lastSaver(const TZfMainTable &main, const QVariant &key, QDateTime *savedAt);
  bool keepsChanges();
  void recordSave(const TZfMainTable &main, const QVariant &key, const QDateTime &now);

  TZfQueryCollection *dataSet;
  TZfSQLConnection *connection;
};
