#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <vector>

/// One token of an SQL text (comments and blanks dropped).
struct ZFHOST_EXPORT TZfSqlToken {
  enum Kind { Word, QuotedName, String, Number, Param, Symbol };
  Kind kind = Symbol;
  QString text;  ///< as written; a String's or QuotedName's content with the doubled quotes made single
  int position = 0;

  bool Is(const char *word) const;  ///< a Word equal to word, without regard to case
  bool IsSymbol(const char *symbol) const { return kind == Symbol && text == QLatin1String(symbol); }
};

/// A column of an open result: its name and the table it comes from (empty for expressions).
struct ZFHOST_EXPORT TZfSqlColumn {
  QString name;
  QString origin;
};

/// The statements a collection builds for the main table of its SELECT.
struct ZFHOST_EXPORT TZfAutoStatements {
  QString Table;  ///< as written in the FROM clause
  QString Key;    ///< the key column (the first of the SELECT)
  QString Insert, Update, Delete;
  bool IsEmpty() const { return Insert.isEmpty(); }
};

/// Reading of SQL texts as far as the data engine needs it.
class ZFHOST_EXPORT TZfSqlText {
 public:
  /// Tokens of a text; an unterminated literal raises EZfError.
  static std::vector<TZfSqlToken> Tokenize(const QString &text);
  /// TZfQueryProp::Insert, Update or Delete after the statement's verb; -1 for any other statement.
  static int StatementKind(const QString &sql);
  /// The table an INSERT, UPDATE or DELETE writes, upper case (a quoted name as written); empty otherwise.
  static QString StatementTable(const QString &sql);
  /// A plain "INSERT INTO t (columns) VALUES (values)" whose value of one column is exactly :param, rewritten to
  /// take that value from the expression itself and hand it back (RETURNING the column): the text, and the column
  /// in *column. Empty for any other statement (one with RETURNING already, a SELECT as source, param used twice).
  static QString InsertTakingValue(const QString &sql, const QString &param, const QString &expression,
                                   QString *column);
  /// INSERT (key from :ZFGENID), UPDATE and DELETE (key = :ZFCURRID) for the first table of the FROM clause,
  /// over the SELECT's columns of that table: qualified by its alias, or unqualified when the table stands alone
  /// or the open result says the column comes from it. Expressions and other tables' columns are left out.
  /// Empty when the text is no plain SELECT or its first column is not a column of the main table.
  static TZfAutoStatements BuildAutoStatements(const QString &select, const std::vector<TZfSqlColumn> &columns = {});
};
