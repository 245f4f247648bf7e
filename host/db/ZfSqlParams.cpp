#include "host/db/ZfSqlParams.h"

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Skips a quoted literal, identifier or comment starting at i; returns the index after it, or i when none starts.
qsizetype skipQuotedOrComment(const QString &s, qsizetype i) {
  const qsizetype n = s.size();
  const QChar c = s[i];
  // q'{...}': the text between the delimiters is a literal, apostrophes and colons included.
  if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && i + 2 < n && s[i + 1] == QLatin1Char('\'') &&
      (i == 0 || !isNameChar(s[i - 1]))) {
    const QChar open = s[i + 2];
    const QChar close = open == QLatin1Char('(')   ? QLatin1Char(')')
                        : open == QLatin1Char('{') ? QLatin1Char('}')
                        : open == QLatin1Char('[') ? QLatin1Char(']')
                        : open == QLatin1Char('<') ? QLatin1Char('>')
                                                   : open;
    for (qsizetype j = i + 3; j + 1 < n; ++j)
      if (s[j] == close && s[j + 1] == QLatin1Char('\'')) return j + 2;
    return n;
  }
  if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
    qsizetype j = i + 1;
    while (j < n) {
      if (s[j] == c) {
        if (j + 1 < n && s[j + 1] == c) {
          j += 2;
          continue;
        }
        return j + 1;
      }
      ++j;
    }
    return n;
  }
  if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
    const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
    return end < 0 ? n : end;
  }
  if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
    const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
    return end < 0 ? n : end + 2;
  }
  return i;
}

// Where named parameters stop: an EXECUTE BLOCK's body (its AS at depth 0) keeps its own :variables, and the
// definition of a procedure, trigger, function or package has no parameters at all.
qsizetype parameterRegionEnd(const QString &s) {
  const qsizetype n = s.size();
  QStringList words;
  qsizetype i = 0;
  int depth = 0;
  while (i < n) {
    const qsizetype skipped = skipQuotedOrComment(s, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    const QChar c = s[i];
    if (c == QLatin1Char('(')) ++depth;
    if (c == QLatin1Char(')')) --depth;
    if (!isNameStart(c)) {
      ++i;
      continue;
    }
    qsizetype j = i;
    while (j < n && isNameChar(s[j])) ++j;
    const QString word = s.mid(i, j - i).toUpper();
    if (words.size() < 5) {
      words << word;
      const QString first = words.front();
      if (first == QLatin1String("EXECUTE")) {
        if (words.size() == 2 && word != QLatin1String("BLOCK")) return n;
      } else if (first == QLatin1String("CREATE") || first == QLatin1String("ALTER") ||
                 first == QLatin1String("RECREATE")) {
        static const QStringList modules = {QStringLiteral("PROCEDURE"), QStringLiteral("TRIGGER"),
                                            QStringLiteral("FUNCTION"), QStringLiteral("PACKAGE")};
        if (modules.contains(word)) return 0;
      } else {
        return n;
      }
    } else if (words.front() != QLatin1String("EXECUTE")) {
      return n;
    }
    if (words.size() >= 2 && words.front() == QLatin1String("EXECUTE") && depth == 0 && word == QLatin1String("AS"))
      return i;
    i = j;
  }
  return n;
}

}  // namespace

TZfParsedSql TZfParsedSql::Parse(const QString &text) {
  TZfParsedSql result;
  result.sql = Rename(text, [&](const QString &name) {
    result.occurrences << name;
    if (!result.names.contains(name, Qt::CaseInsensitive)) result.names << name;
    return QString();
  });
  return result;
}

QString TZfParsedSql::Rename(const QString &text, const std::function<QString(const QString &)> &to) {
  QString out;
  const qsizetype n = text.size();
  const qsizetype stop = parameterRegionEnd(text);
  out.reserve(n);
  qsizetype i = 0;
  while (i < n) {
    const qsizetype skipped = i < stop ? skipQuotedOrComment(text, i) : i;
    if (skipped != i) {
      out += QStringView(text).mid(i, skipped - i);
      i = skipped;
      continue;
    }
    const QChar c = text[i];
    if (i < stop && c == QLatin1Char(':') && i + 1 < n && isNameStart(text[i + 1]) &&
        (i == 0 || !isNameChar(text[i - 1]))) {
      qsizetype j = i + 1;
      while (j < n && isNameChar(text[j])) ++j;
      const QString renamed = to(text.mid(i + 1, j - i - 1));
      // An empty name is the positional marker the server is sent.
      out += renamed.isEmpty() ? QStringLiteral("?") : QLatin1Char(':') + renamed;
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}
