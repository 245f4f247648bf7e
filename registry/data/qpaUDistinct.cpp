#include "registry/data/qpaUDistinct.h"

#include "host/db/ZfQuery.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Each joined table and the column whose equality with one value meets at most one of its rows.
const QHash<QString, QString> &uniqueJoins() {
  static const QHash<QString, QString> joins = {
      {QStringLiteral("TCAG_ANACATEG"), QStringLiteral("ICAGID")},
      {QStringLiteral("TVOM_VIVOMORTO"), QStringLiteral("IVOMID")},
      {QStringLiteral("TSRPC"), QStringLiteral("ISRPCID")},
      {QStringLiteral("TANASTC"), QStringLiteral("IANAID")},  // one civil-status row per person
      {QStringLiteral("TSTCSEX"), QStringLiteral("ISTCSEXID")},
      {QStringLiteral("TSTCNEW"), QStringLiteral("ISTCNEWID")},
      {QStringLiteral("TSEX_SESSO"), QStringLiteral("ISEXID")},
  };
  return joins;
}

// Position of a keyword outside parentheses and quotes, or -1.
qsizetype findTopLevel(const QString &upper, const QString &word, qsizetype from) {
  int depth = 0;
  bool quoted = false;
  for (qsizetype i = from; i < upper.size(); ++i) {
    const QChar c = upper.at(i);
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (quoted) continue;
    if (c == QLatin1Char('(')) ++depth;
    if (c == QLatin1Char(')')) --depth;
    if (depth == 0 && upper.mid(i, word.size()) == word) return i;
  }
  return -1;
}

QString stripParens(QString text) {
  text = text.trimmed();
  while (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) text = text.mid(1, text.size() - 2).trimmed();
  return text;
}

// One join of the FROM clause: table, alias and ON condition.
struct TJoin {
  QString table;
  QString alias;
  QString condition;
};

bool parseFrom(const QString &from, QString &baseTable, QString &baseAlias, QList<TJoin> &joins) {
  static const QRegularExpression joinWord(QStringLiteral("\\s+(?:INNER\\s+|LEFT\\s+(?:OUTER\\s+)?)?JOIN\\s+"));
  const QStringList parts = from.split(joinWord);
  if (parts.isEmpty()) return false;
  static const QRegularExpression base(QStringLiteral("^([A-Z0-9_$]+)\\s+([A-Z0-9_$]+)$"));
  const auto head = base.match(parts.first().trimmed());
  if (!head.hasMatch()) return false;
  baseTable = head.captured(1);
  baseAlias = head.captured(2);
  static const QRegularExpression join(QStringLiteral("^([A-Z0-9_$]+)\\s+([A-Z0-9_$]+)\\s+ON\\s+(.+)$"));
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const auto m = join.match(parts.at(i).trimmed());
    if (!m.hasMatch()) return false;
    joins.append({m.captured(1), m.captured(2), stripParens(m.captured(3))});
  }
  return true;
}

// The condition is alias.column = something (either way round) and nothing else.
bool meetsOneRow(const TJoin &join, const QString &column) {
  const QStringList sides = join.condition.split(QLatin1Char('='));
  if (sides.size() != 2) return false;
  static const QRegularExpression plain(QStringLiteral("^[A-Z0-9_$]+\\.[A-Z0-9_$]+$"));
  const QString key = join.alias + QLatin1Char('.') + column;
  for (const QString &side : sides)
    if (!plain.match(side.trimmed()).hasMatch()) return false;
  return sides.at(0).trimmed() == key || sides.at(1).trimmed() == key;
}

bool selects(const QString &columns, const QString &qualified) {
  const QRegularExpression column(QStringLiteral("(^|[\\s,])") + QRegularExpression::escape(qualified) +
                                  QStringLiteral("\\s*(,|$)"));
  return column.match(columns).hasMatch();
}

// Whether the alias is named anywhere in the text (alias.column).
bool namesAlias(const QString &upper, const QString &alias) {
  const QRegularExpression use(QStringLiteral("(^|[^A-Z0-9_$])") + QRegularExpression::escape(alias) +
                               QStringLiteral("\\."));
  return use.match(upper).hasMatch();
}

// The statement without its outer joins that nothing else names and that can meet several rows: under DISTINCT
// such a join adds no row and no value (an outer join keeps every row it meets), it only multiplies rows that
// DISTINCT folds again. A join that another join, a column, the condition or the order names stays.
QString withoutIdleOuterJoins(const QString &text) {
  const QString upper = text.toUpper();
  // Joins are told apart by their keywords only: a statement with a subquery anywhere keeps them all.
  static const QRegularExpression subquery(QStringLiteral("\\(\\s*SELECT\\s"));
  if (upper.size() != text.size() || upper.contains(subquery)) return text;
  static const QRegularExpression outer(QStringLiteral(
      "\\sLEFT\\s+(?:OUTER\\s+)?JOIN\\s+([A-Z0-9_$]+)\\s+([A-Z0-9_$]+)\\s+ON\\s+.*?(?=\\s(?:INNER\\s+|LEFT\\s+)?JOIN\\s|\\sWHERE\\s)"));
  for (auto it = outer.globalMatch(upper); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (uniqueJoins().contains(m.captured(1))) continue;  // one row at most: it multiplies nothing
    const QString rest = upper.left(m.capturedStart()) + QLatin1Char(' ') + upper.mid(m.capturedEnd());
    // Again from the start: removing this join may leave another one idle.
    if (!namesAlias(rest, m.captured(2)))
      return withoutIdleOuterJoins(text.left(m.capturedStart()) + text.mid(m.capturedEnd()));
  }
  return text;
}

}  // namespace

QString DropProvableDistinct(const QString &sql) {
  const QString trimmed = sql.trimmed();
  if (!trimmed.toUpper().startsWith(QLatin1String("SELECT DISTINCT"))) return sql;
  const QString text = withoutIdleOuterJoins(trimmed);
  const QString upper = text.toUpper();
  static const QRegularExpression head(QStringLiteral("^SELECT\\s+DISTINCT\\s+"));
  const auto start = head.match(upper);
  if (!start.hasMatch()) return sql;
  const qsizetype from = findTopLevel(upper, QStringLiteral(" FROM "), start.capturedEnd());
  if (from < 0) return sql;
  const qsizetype where = findTopLevel(upper, QStringLiteral(" WHERE "), from);
  const QString columns = upper.mid(start.capturedEnd(), from - start.capturedEnd());
  const QString fromClause = upper.mid(from + 6, where < 0 ? -1 : where - from - 6);
  if (fromClause.contains(QLatin1Char(',')) || fromClause.contains(QLatin1String("SELECT"))) return sql;

  QString baseTable;
  QString baseAlias;
  QList<TJoin> joins;
  if (!parseFrom(fromClause, baseTable, baseAlias, joins) || baseTable != QLatin1String("TANA_ANAGRAFICHE"))
    return sql;
  if (!selects(columns, baseAlias + QStringLiteral(".IANAID"))) return sql;
  int categoryRows = 0;
  for (const TJoin &join : joins) {
    if (join.table == QLatin1String("TANACAG")) {
      // Its rows are told apart by their own key, which the statement must select.
      if (++categoryRows > 1 || !selects(columns, join.alias + QStringLiteral(".IANACAGID"))) return sql;
      continue;
    }
    const auto unique = uniqueJoins().constFind(join.table);
    if (unique == uniqueJoins().constEnd() || !meetsOneRow(join, unique.value())) return sql;
  }
  return text.left(6) + QLatin1Char(' ') + text.mid(start.capturedEnd());
}

QString NavigatedPersonList(const QString &sql, int *category) {
  const QString upper = sql.toUpper();
  if (upper.startsWith(QLatin1String("SELECT DISTINCT"))) return QString();
  static const QRegularExpression tail(QStringLiteral(
      "\\sWHERE\\s+\\(\\s*ANA\\.DDELETE\\s+IS\\s+NULL\\s*\\)\\s+AND\\s+\\(\\s*CAG\\.ICAGID\\s*=\\s*(\\d+)\\s*\\)\\s*"
      "ORDER\\s+BY\\s+ANA\\.SANACOGNOMENOMEIDX\\s*$"));
  const auto where = tail.match(upper);
  if (!where.hasMatch()) return QString();
  static const QRegularExpression categoryJoins(
      QStringLiteral("\\sINNER\\s+JOIN\\s+(TANACAG\\s+ANACAG|TCAG_ANACATEG\\s+CAG)\\s"));
  if (upper.count(categoryJoins) != 2) return QString();
  // Both category joins become outer joins, the persons' stream leads, and the key of the category row is required.
  static const QRegularExpression innerJoin(
      QStringLiteral("\\bINNER\\s+JOIN\\s+(TANACAG\\s+ANACAG|TCAG_ANACATEG\\s+CAG)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  QString text = sql;
  text.replace(innerJoin, QStringLiteral("LEFT JOIN \\1"));
  const qsizetype order = text.lastIndexOf(QRegularExpression(QStringLiteral("ORDER\\s+BY"), QRegularExpression::CaseInsensitiveOption));
  text.insert(order, QStringLiteral("AND (ANACAG.iAnaCagId IS NOT NULL) "));
  if (category) *category = where.captured(1).toInt();
  return text;
}

bool CategoryDenseInNameOrder(TZfSQLConnection *connection, int category) {
  // A rarer category would have the walk read thousands of persons for each packet and every person of the school
  // for the whole list, where sorting the category's rows costs a few milliseconds (measured at 100 000 persons).
  constexpr int walked = 400;
  constexpr int met = 25;
  TZfQuery probe(connection);
  probe.SetSQL(QStringLiteral(
      "SELECT COUNT(*) FROM (SELECT FIRST %1 ANA.iAnaId FROM TANA_ANAGRAFICHE ANA WHERE ANA.dDelete IS NULL "
      "ORDER BY ANA.sAnaCognomeNomeIdx) P INNER JOIN TANACAG C ON C.iAnaId = P.iAnaId AND C.iCagId = :iCagId")
                   .arg(walked));
  probe.ParamByName(QStringLiteral("iCagId")).SetValue(category);
  probe.Open();
  return !probe.Eof() && probe.Fields(0).AsInteger() >= met;
}

QString CategoryKeyPersonList(const QString &sql) {
  int category = 0;
  if (NavigatedPersonList(sql, &category).isEmpty()) return QString();
  static const QRegularExpression head(QStringLiteral(
      "\\sFROM\\s+TANA_ANAGRAFICHE\\s+ANA\\s+INNER\\s+JOIN\\s+TANACAG\\s+ANACAG\\s+ON\\s+ANA\\.IANAID\\s*=\\s*ANACAG\\.IANAID\\s+"
      "INNER\\s+JOIN\\s+TCAG_ANACATEG\\s+CAG\\s+ON\\s+CAG\\.ICAGID\\s*=\\s*ANACAG\\.ICAGID\\s"),
      QRegularExpression::CaseInsensitiveOption);
  const auto from = head.match(sql);
  if (!from.hasMatch()) return QString();
  // The category rows lead and the person and category follow as outer joins whose keys are required: the rows of
  // the inner joins. The condition on the key's column (every key is >= '') lets the engine choose the index that
  // serves the order rather than the category's foreign key.
  QString text = sql.left(from.capturedStart()) +
                 QStringLiteral(" FROM TANACAG ANACAG LEFT JOIN TANA_ANAGRAFICHE ANA ON ANA.iAnaId = ANACAG.iAnaId "
                                "LEFT JOIN TCAG_ANACATEG CAG ON CAG.iCagId = ANACAG.iCagId ") +
                 sql.mid(from.capturedEnd());
  const qsizetype order =
      text.lastIndexOf(QRegularExpression(QStringLiteral("ORDER\\s+BY"), QRegularExpression::CaseInsensitiveOption));
  text = text.left(order) +
         QStringLiteral("AND (ANA.iAnaId IS NOT NULL) AND (ANACAG.iCagId = %1) AND (ANACAG.sAnaCognomeNomeIdx >= '') "
                        "ORDER BY ANACAG.sAnaCognomeNomeIdx")
             .arg(category);
  return text;
}

bool CategoryKeysComplete(TZfSQLConnection *connection, int category) {
  TZfQuery probe(connection);
  probe.SetSQL(QStringLiteral(
      "SELECT FIRST 1 1 FROM TANACAG WHERE iCagId = :iCagId AND sAnaCognomeNomeIdx IS NULL"));
  probe.ParamByName(QStringLiteral("iCagId")).SetValue(category);
  probe.Open();
  return probe.Eof();
}

QString PersonListStatement(TZfSQLConnection *connection, const QString &filterSql) {
  const QString sql = DropProvableDistinct(filterSql);
  int category = 0;
  const QString navigated = NavigatedPersonList(sql, &category);
  if (navigated.isEmpty()) return sql;
  if (CategoryDenseInNameOrder(connection, category)) return navigated;
  const QString byCategoryKey = CategoryKeyPersonList(sql);
  return !byCategoryKey.isEmpty() && CategoryKeysComplete(connection, category) ? byCategoryKey : sql;
}
