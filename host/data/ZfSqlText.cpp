#include "host/data/ZfSqlText.h"

#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"

#include <QStringList>

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Words that end a table reference in a FROM clause, or cannot be a column alias.
bool isClauseWord(const TZfSqlToken &t) {
  static const char *const words[] = {"JOIN",    "INNER", "LEFT",  "RIGHT",  "FULL",  "OUTER", "CROSS",
                                      "NATURAL", "WHERE", "GROUP", "HAVING", "ORDER", "PLAN",  "UNION",
                                      "ROWS",    "FOR",   "WITH",  "ON",     "FROM",  "AS"};
  for (const char *w : words)
    if (t.Is(w)) return true;
  return false;
}

// Words that are values, not columns, when they stand alone in a select list.
bool isValueWord(const TZfSqlToken &t) {
  static const char *const words[] = {"NULL",
                                      "TRUE",
                                      "FALSE",
                                      "USER",
                                      "CURRENT_USER",
                                      "CURRENT_ROLE",
                                      "CURRENT_DATE",
                                      "CURRENT_TIME",
                                      "CURRENT_TIMESTAMP",
                                      "CURRENT_CONNECTION",
                                      "CURRENT_TRANSACTION",
                                      "LOCALTIME",
                                      "LOCALTIMESTAMP"};
  for (const char *w : words)
    if (t.Is(w)) return true;
  return false;
}

bool isName(const TZfSqlToken &t) { return t.kind == TZfSqlToken::Word || t.kind == TZfSqlToken::QuotedName; }

// A name as it is written back into a statement.
QString written(const TZfSqlToken &t) {
  if (t.kind != TZfSqlToken::QuotedName) return t.text;
  return QLatin1Char('"') + QString(t.text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString upperName(const TZfSqlToken &t) { return t.kind == TZfSqlToken::QuotedName ? t.text : t.text.toUpper(); }

bool plainParamName(const QString &name) {
  if (name.isEmpty() || !isNameStart(name[0])) return false;
  for (QChar c : name)
    if (!isNameChar(c)) return false;
  return true;
}

// Skips a parenthesised group starting at i (tokens[i] is "("); returns the index after it.
size_t skipGroup(const std::vector<TZfSqlToken> &tokens, size_t i) {
  int depth = 0;
  for (; i < tokens.size(); ++i) {
    if (tokens[i].IsSymbol("(")) ++depth;
    if (tokens[i].IsSymbol(")") && --depth == 0) return i + 1;
  }
  return i;
}

struct SelectItem {
  std::vector<TZfSqlToken> tokens;
};

struct ItemColumn {
  bool column = false;  // a plain column reference
  bool star = false;
  QString qualifier;  // upper case
  TZfSqlToken name;
  QString output;  // the name of the result column
};

ItemColumn readItem(const std::vector<TZfSqlToken> &t) {
  ItemColumn c;
  size_t n = t.size();
  if (n == 1 && t[0].IsSymbol("*")) {
    c.star = true;
    return c;
  }
  if (n == 3 && isName(t[0]) && t[1].IsSymbol(".") && t[2].IsSymbol("*")) {
    c.star = true;
    c.qualifier = upperName(t[0]);
    return c;
  }
  // Trailing alias: "... AS name" or "... name".
  QString alias;
  if (n >= 3 && t[n - 2].Is("AS") && isName(t[n - 1])) {
    alias = t[n - 1].text;
    n -= 2;
  } else if (n == 2 || (n == 4 && t[1].IsSymbol("."))) {
    if (isName(t[n - 1]) && !isClauseWord(t[n - 1])) {
      alias = t[n - 1].text;
      n -= 1;
    }
  }
  if (n == 1 && isName(t[0]) && !(t[0].kind == TZfSqlToken::Word && isValueWord(t[0]))) {
    c.column = true;
    c.name = t[0];
  } else if (n == 3 && isName(t[0]) && t[1].IsSymbol(".") && isName(t[2])) {
    c.column = true;
    c.qualifier = upperName(t[0]);
    c.name = t[2];
  }
  c.output = alias.isEmpty() ? c.name.text : alias;
  return c;
}

}  // namespace

bool TZfSqlToken::Is(const char *word) const {
  return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

std::vector<TZfSqlToken> TZfSqlText::Tokenize(const QString &s) {
  std::vector<TZfSqlToken> tokens;
  const qsizetype n = s.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
      const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
      i = end < 0 ? n : end;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
      const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
      continue;
    }
    TZfSqlToken t;
    t.position = int(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      QString text;
      qsizetype j = i + 1;
      bool closed = false;
      while (j < n) {
        if (s[j] == c) {
          if (j + 1 < n && s[j + 1] == c) {
            text += c;
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        text += s[j++];
      }
      if (!closed)
        throw EZfError(QStringLiteral("Testo tra apici non chiuso alla posizione %1.").arg(i + 1), 0,
                       TZfErrorKind::SqlError, s);
      t.kind = c == QLatin1Char('\'') ? TZfSqlToken::String : TZfSqlToken::QuotedName;
      t.text = text;
      i = j;
    } else if (isNameStart(c)) {
      qsizetype j = i;
      while (j < n && isNameChar(s[j])) ++j;
      t.kind = TZfSqlToken::Word;
      t.text = s.mid(i, j - i);
      i = j;
    } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
      qsizetype j = i;
      while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.'))) ++j;
      t.kind = TZfSqlToken::Number;
      t.text = s.mid(i, j - i);
      i = j;
    } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(s[i + 1])) {
      qsizetype j = i + 1;
      while (j < n && isNameChar(s[j])) ++j;
      t.kind = TZfSqlToken::Param;
      t.text = s.mid(i + 1, j - i - 1);
      i = j;
    } else {
      static const char *const pairs[] = {"<>", "<=", ">=", "!=", "||", "^="};
      t.kind = TZfSqlToken::Symbol;
      t.text = c;
      for (const char *p : pairs)
        if (i + 1 < n && s[i] == QLatin1Char(p[0]) && s[i + 1] == QLatin1Char(p[1])) t.text = QLatin1String(p);
      i += t.text.size();
    }
    tokens.push_back(t);
  }
  return tokens;
}

int TZfSqlText::StatementKind(const QString &sql) {
  const std::vector<TZfSqlToken> t = Tokenize(sql);
  if (t.empty()) return -1;
  if (t[0].Is("INSERT")) return TZfQueryProp::Insert;
  if (t[0].Is("DELETE")) return TZfQueryProp::Delete;
  if (t[0].Is("UPDATE")) return t.size() > 1 && t[1].Is("OR") ? -1 : TZfQueryProp::Update;
  return -1;
}

QString TZfSqlText::StatementTable(const QString &sql) {
  const std::vector<TZfSqlToken> t = Tokenize(sql);
  size_t at = 0;
  if (t.size() >= 3 && t[0].Is("INSERT") && t[1].Is("INTO"))
    at = 2;
  else if (t.size() >= 3 && t[0].Is("DELETE") && t[1].Is("FROM"))
    at = 2;
  else if (t.size() >= 5 && t[0].Is("UPDATE") && t[1].Is("OR") && t[2].Is("INSERT") && t[3].Is("INTO"))
    at = 4;
  else if (t.size() >= 2 && t[0].Is("UPDATE"))
    at = 1;
  else
    return {};
  return isName(t[at]) ? upperName(t[at]) : QString();
}

QString TZfSqlText::InsertTakingValue(const QString &sql, const QString &param, const QString &expression,
                                      QString *column) {
  const std::vector<TZfSqlToken> t = Tokenize(sql);
  if (t.size() < 4 || !t[0].Is("INSERT") || !t[1].Is("INTO") || !isName(t[2]) || !t[3].IsSymbol("(")) return {};
  size_t i = 4;
  QStringList columns;
  for (; i < t.size() && !t[i].IsSymbol(")"); ++i) {
    if (t[i].IsSymbol(",")) continue;
    if (!isName(t[i])) return {};
    columns << (t[i].kind == TZfSqlToken::QuotedName ? QLatin1Char('"') + t[i].text + QLatin1Char('"') : t[i].text);
  }
  if (i + 2 >= t.size() || !t[i + 1].Is("VALUES") || !t[i + 2].IsSymbol("(")) return {};
  // The values at depth 0, counted by their commas; the one that is :param alone names its column.
  int depth = 0;
  int value = 0;
  int tokensInValue = 0;
  int found = -1;
  int foundAt = -1;
  int uses = 0;
  size_t end = 0;
  for (size_t j = i + 3; j < t.size(); ++j) {
    const TZfSqlToken &k = t[j];
    if (k.kind == TZfSqlToken::Param && k.text.compare(param, Qt::CaseInsensitive) == 0) ++uses;
    if (depth == 0 && (k.IsSymbol(",") || k.IsSymbol(")"))) {
      if (k.IsSymbol(")")) {
        end = j;
        break;
      }
      ++value;
      tokensInValue = 0;
      continue;
    }
    if (k.IsSymbol("(")) ++depth;
    if (k.IsSymbol(")")) --depth;
    ++tokensInValue;
    if (tokensInValue == 1 && depth == 0 && k.kind == TZfSqlToken::Param &&
        k.text.compare(param, Qt::CaseInsensitive) == 0 && (j + 1 < t.size()) &&
        (t[j + 1].IsSymbol(",") || t[j + 1].IsSymbol(")"))) {
      found = value;
      foundAt = k.position;
    }
  }
  if (end == 0 || end + 1 != t.size() || uses != 1 || found < 0 || found >= columns.size() ||
      value + 1 != columns.size())
    return {};
  *column = columns[found];
  QString text = sql;
  text.replace(foundAt, 1 + param.size(), expression);
  return text.trimmed() + QStringLiteral(" RETURNING ") + *column;
}

TZfAutoStatements TZfSqlText::BuildAutoStatements(const QString &select, const std::vector<TZfSqlColumn> &columns) {
  const std::vector<TZfSqlToken> t = Tokenize(select);
  if (t.empty() || !t[0].Is("SELECT")) return {};
  size_t i = 1;
  while (i < t.size()) {
    if (t[i].Is("DISTINCT") || t[i].Is("ALL")) {
      ++i;
    } else if (t[i].Is("FIRST") || t[i].Is("SKIP")) {
      ++i;
      if (i < t.size() && t[i].IsSymbol("("))
        i = skipGroup(t, i);
      else
        ++i;
    } else {
      break;
    }
  }

  std::vector<SelectItem> items(1);
  int depth = 0;
  for (; i < t.size(); ++i) {
    if (t[i].IsSymbol("(")) ++depth;
    if (t[i].IsSymbol(")")) --depth;
    if (depth == 0 && t[i].Is("FROM")) break;
    if (depth == 0 && t[i].IsSymbol(",")) {
      items.emplace_back();
      continue;
    }
    items.back().tokens.push_back(t[i]);
  }
  if (i >= t.size() || i + 1 >= t.size() || !isName(t[i + 1])) return {};

  // The main table and its alias; a join or a second source means unqualified names are ambiguous.
  const TZfSqlToken &tableToken = t[i + 1];
  size_t j = i + 2;
  if (j < t.size() && t[j].IsSymbol("(")) return {};  // a selectable procedure
  QString alias;
  if (j < t.size() && t[j].Is("AS")) ++j;
  if (j < t.size() && isName(t[j]) && !isClauseWord(t[j])) alias = upperName(t[j++]);
  bool alone = true;
  depth = 0;
  for (; j < t.size(); ++j) {
    if (t[j].IsSymbol("(")) ++depth;
    if (t[j].IsSymbol(")")) --depth;
    if (depth != 0) continue;
    if (t[j].Is("WHERE") || t[j].Is("GROUP") || t[j].Is("ORDER") || t[j].Is("PLAN") || t[j].Is("UNION") ||
        t[j].Is("ROWS") || t[j].Is("FOR"))
      break;
    if (t[j].Is("JOIN") || t[j].IsSymbol(",")) alone = false;
  }
  const QString tableName = upperName(tableToken);
  const auto ownQualifier = [&](const QString &q) { return q == alias || (alias.isEmpty() && q == tableName); };
  const auto fromMain = [&](size_t column) {
    return column < columns.size() && columns[column].origin.compare(tableName, Qt::CaseInsensitive) == 0;
  };

  struct Target {
    QString column;
    QString param;
  };
  std::vector<Target> targets;
  bool keyTaken = false;
  const auto add = [&](const QString &column, const QString &param) {
    for (const Target &x : targets)
      if (x.column.compare(column, Qt::CaseInsensitive) == 0) return;
    targets.push_back({column, param});
  };
  bool star = false;
  for (const SelectItem &item : items) star = star || readItem(item.tokens).star;
  if (star) {
    for (size_t c = 0; c < columns.size(); ++c)
      if (fromMain(c) && plainParamName(columns[c].name)) add(columns[c].name, columns[c].name);
    keyTaken = !targets.empty() && fromMain(0);
  } else {
    for (size_t k = 0; k < items.size(); ++k) {
      const ItemColumn c = readItem(items[k].tokens);
      if (!c.column || !plainParamName(c.output)) continue;
      const bool mine = c.qualifier.isEmpty() ? (alone || fromMain(k)) : ownQualifier(c.qualifier);
      if (!mine) continue;
      if (k == 0) keyTaken = true;
      add(written(c.name), c.output);
    }
  }
  if (!keyTaken) return {};

  TZfAutoStatements result;
  result.Table = written(tableToken);
  result.Key = targets.front().column;
  QStringList names, values, sets;
  for (size_t k = 0; k < targets.size(); ++k) {
    names << targets[k].column;
    values << (k == 0 ? QStringLiteral(":ZFGENID") : QLatin1Char(':') + targets[k].param);
    if (k > 0) sets << QStringLiteral("%1 = :%2").arg(targets[k].column, targets[k].param);
  }
  result.Insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(result.Table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
  if (!sets.isEmpty())
    result.Update = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :ZFCURRID")
                        .arg(result.Table, sets.join(QStringLiteral(", ")), result.Key);
  result.Delete = QStringLiteral("DELETE FROM %1 WHERE %2 = :ZFCURRID").arg(result.Table, result.Key);
  return result;
}
