#include "host/report/ZfReportNesting.h"

#include <QSet>

namespace {

bool nameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char(':'); }

// Visits every tag: work(position, lower-case name, closing, self-closing). Comments (the band markers) are skipped.
template <class F>
void eachTag(const QString &html, F work) {
  const qsizetype n = html.size();
  for (qsizetype i = html.indexOf(QLatin1Char('<')); i >= 0 && i < n; i = html.indexOf(QLatin1Char('<'), i + 1)) {
    if (QStringView(html).mid(i).startsWith(QLatin1String("<!--"))) {
      const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
      if (end < 0) return;
      i = end + 2;
      continue;
    }
    qsizetype j = i + 1;
    const bool closing = j < n && html.at(j) == QLatin1Char('/');
    if (closing) ++j;
    const qsizetype start = j;
    while (j < n && nameChar(html.at(j))) ++j;
    if (j == start || !html.at(start).isLetter()) continue;
    const qsizetype end = html.indexOf(QLatin1Char('>'), j);
    const bool selfClosing = end > 0 && html.at(end - 1) == QLatin1Char('/');
    if (!work(i, html.mid(start, j - start).toLower(), closing, selfClosing)) return;
    if (end < 0) return;
    i = end;
  }
}

bool nests(const QString &name) {
  static const QSet<QString> open = {
      QStringLiteral("p"),     QStringLiteral("li"),    QStringLiteral("td"),       QStringLiteral("th"),
      QStringLiteral("tr"),    QStringLiteral("dt"),    QStringLiteral("dd"),       QStringLiteral("option"),
      QStringLiteral("thead"), QStringLiteral("tbody"), QStringLiteral("tfoot"),    QStringLiteral("colgroup"),
      QStringLiteral("br"),    QStringLiteral("img"),   QStringLiteral("hr"),       QStringLiteral("meta"),
      QStringLiteral("link"),  QStringLiteral("input"), QStringLiteral("col"),      QStringLiteral("area"),
      QStringLiteral("base"),  QStringLiteral("wbr"),   QStringLiteral("source"),   QStringLiteral("param"),
      QStringLiteral("embed"), QStringLiteral("track"), QStringLiteral("!doctype")};
  return !open.contains(name);
}

}  // namespace

std::optional<TZfReportNesting> TZfReportNesting::Excess(const QString &html) {
  std::optional<TZfReportNesting> found;
  int depth = 0;
  int tables = 0;
  eachTag(html, [&](qsizetype at, const QString &name, bool closing, bool selfClosing) {
    if (selfClosing || !nests(name)) return true;
    const bool table = name == QLatin1String("table");
    if (closing) {
      depth = qMax(0, depth - 1);
      if (table) tables = qMax(0, tables - 1);
      return true;
    }
    ++depth;
    if (table) ++tables;
    if (tables > maxTableDepth)
      found = TZfReportNesting{at, QStringLiteral("ci sono più di %1 tabelle una dentro l'altra: una stampa ne può "
                                                  "annidare al massimo %1.")
                                       .arg(maxTableDepth)};
    else if (depth > maxDepth)
      found = TZfReportNesting{at, QStringLiteral("gli elementi HTML sono annidati più di %1 volte uno dentro "
                                                  "l'altro (forse manca la loro chiusura): una stampa ne può annidare "
                                                  "al massimo %1.")
                                       .arg(maxDepth)};
    return !found;
  });
  return found;
}

qsizetype TZfReportNesting::Elements(const QString &html) {
  qsizetype count = 0;
  eachTag(html, [&](qsizetype, const QString &, bool closing, bool) {
    if (!closing) ++count;
    return true;
  });
  return count;
}
