#pragma once

#include "host/ZfHostGlobal.h"
#include "host/data/ZfFieldValue.h"

#include <QString>

class TZfQuery;
class TZfQueryCollection;

/// What a save tells the hooks about one statement of a collection's statement list.
class ZFHOST_EXPORT TZfQueryProp {
 public:
  /// Statement kinds.
  static constexpr int Update = 0;
  static constexpr int Insert = 1;
  static constexpr int Delete = 2;

  TZfQueryProp(TZfQueryCollection *dataSet, TZfQuery *query, const QString &tableName, int kind, int position)
      : dataSet(dataSet), query(query), tableName(tableName), kind(kind), position(position) {}

  TZfQueryCollection *DataSet() const { return dataSet; }
  /// The statement's query object: its text and parameters (a hook may set a parameter's type).
  TZfQuery *Query() const { return query; }
  /// The values bound to the statement's parameters by name; hooks may add or change them.
  TZfFieldValue &Values() { return values; }
  const TZfFieldValue &Values() const { return values; }
  /// The table the statement writes, upper case (empty when the statement names none).
  QString TableName() const { return tableName; }
  /// Update, Insert or Delete: what the statement itself does (a statement that is none of the three
  /// takes the kind of its list).
  int Kind() const { return kind; }
  /// Position of the statement in its list, from 0.
  int Position() const { return position; }

 private:
  TZfQueryCollection *dataSet;
  TZfQuery *query;
  TZfFieldValue values;
  QString tableName;
  int kind;
  int position;
};
