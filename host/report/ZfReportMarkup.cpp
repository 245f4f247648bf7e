#include "host/report/ZfReportMarkup.h"

#include "host/report/ZfReportProgress.h"
#include "host/report/ZfReportStyle.h"

#include <QHash>
#include <cstring>

namespace {

// Thrown inside the parser for markup outside the plain part; Parse answers nothing for it.
struct Unsupported {};

const QHash<QString, char16_t> &entities() {
  static const QHash<QString, char16_t> names = [] {
    const std::pair<const char16_t *, char16_t> known[] = {
        {u"amp", u'&'},          {u"lt", u'<'},           {u"gt", u'>'},           {u"quot", u'"'},
        {u"apos", u'\''},        {u"nbsp", u'\u00a0'},    {u"mdash", u'\u2014'},   {u"ndash", u'\u2013'},
        {u"middot", u'\u00b7'},  {u"euro", u'\u20ac'},    {u"laquo", u'\u00ab'},   {u"raquo", u'\u00bb'},
        {u"deg", u'\u00b0'},     {u"hellip", u'\u2026'},  {u"lsquo", u'\u2018'},   {u"rsquo", u'\u2019'},
        {u"ldquo", u'\u201c'},   {u"rdquo", u'\u201d'},   {u"copy", u'\u00a9'},    {u"agrave", u'\u00e0'},
        {u"aacute", u'\u00e1'},  {u"egrave", u'\u00e8'},  {u"eacute", u'\u00e9'},  {u"igrave", u'\u00ec'},
        {u"iacute", u'\u00ed'},  {u"ograve", u'\u00f2'},  {u"oacute", u'\u00f3'},  {u"ugrave", u'\u00f9'},
        {u"uacute", u'\u00fa'},  {u"Agrave", u'\u00c0'},  {u"Egrave", u'\u00c8'},  {u"Eacute", u'\u00c9'},
        {u"Igrave", u'\u00cc'},  {u"Ograve", u'\u00d2'},  {u"Ugrave", u'\u00d9'}};
    QHash<QString, char16_t> table;
    for (const auto &[name, c] : known) table.insert(QString::fromUtf16(name), c);
    return table;
  }();
  return names;
}

using ZfReportStyle::IsBlank;

// A tag as it stands in the text: its name in lower case (the known names are short), its attributes as views
// into the text, read before the parser moves on.
struct Tag {
  char name[8] = {};
  bool closing = false;
  QList<std::pair<QStringView, QStringView>> attributes;

  void SetName(QStringView text) {
    if (text.size() >= qsizetype(sizeof name)) return;  // no known name is as long: it stays unknown
    for (qsizetype i = 0; i < text.size(); ++i) name[i] = char(text[i].toLower().unicode());
  }
  bool Is(const char *other) const { return std::strcmp(name, other) == 0; }
};

bool same(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

class Parser {
 public:
  explicit Parser(const QString &html) : html(html) {}

  QList<TZfReportBlock> run() {
    while (at < html.size()) {
      TZfReportProgress::Step(QStringLiteral("Impaginazione della stampa…"));
      if (html.at(at) != u'<') {
        text();
      } else if (QStringView(html).mid(at, 4) == u"<!--") {
        const qsizetype end = html.indexOf(QStringLiteral("-->"), at + 4);
        if (end < 0) throw Unsupported();
        at = end + 3;
      } else {
        element(tag());
      }
    }
    if (table) throw Unsupported();
    closeBlock();
    return blocks;
  }

 private:
  const QString &html;
  qsizetype at = 0;
  QList<TZfReportBlock> blocks;
  TZfReportBlock current;
  bool inBlock = false;  // a paragraph or heading is open (explicit or not)
  bool explicitBlock = false;
  bool table = false;
  bool inRow = false;
  bool inCell = false;
  int bold = 0;
  int italic = 0;

  QList<TZfReportRun> &inlineTarget() {
    if (table) {
      if (!inCell) throw Unsupported();
      return current.rows.last().last().runs;
    }
    if (!inBlock) {
      current = TZfReportBlock();
      inBlock = true;
      explicitBlock = false;
    }
    return current.runs;
  }

  void closeBlock() {
    if (inBlock) blocks << current;
    inBlock = false;
    explicitBlock = false;
    current = TZfReportBlock();
  }

  void text() {
    const qsizetype end = html.indexOf(u'<', at);
    const QStringView raw = QStringView(html).mid(at, (end < 0 ? html.size() : end) - at);
    at += raw.size();
    bool blank = true;
    for (QChar c : raw) blank = blank && IsBlank(c);
    if (blank && !inCell && !inBlock) return;
    TZfReportRun run;
    run.text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size();) {
      const qsizetype amp = raw.indexOf(u'&', i);
      if (amp < 0) {
        run.text += raw.mid(i);
        break;
      }
      run.text += raw.mid(i, amp - i);
      const qsizetype semi = raw.indexOf(u';', amp);
      if (semi < 0 || semi - amp > 10) throw Unsupported();
      run.text += entity(raw.mid(amp + 1, semi - amp - 1));
      i = semi + 1;
    }
    run.bold = bold > 0 || current.kind == TZfReportBlock::Heading ||
               (inCell && current.rows.last().last().header);
    run.italic = italic > 0;
    inlineTarget() << run;
  }

  static QString entity(QStringView name) {
    if (name.startsWith(u'#')) {
      bool ok = false;
      const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                 : name.mid(1).toUInt(&ok, 10);
      if (!ok || code == 0 || code > 0x10ffff || (code >= 0xd800 && code < 0xe000)) throw Unsupported();
      const char32_t c = code;
      return QString::fromUcs4(&c, 1);
    }
    const auto it = entities().constFind(name.toString());
    if (it == entities().constEnd()) throw Unsupported();
    return QString(QChar(*it));
  }

  Tag tag() {
    Tag t;
    qsizetype i = at + 1;
    if (i < html.size() && html.at(i) == u'/') {
      t.closing = true;
      ++i;
    }
    const qsizetype nameStart = i;
    while (i < html.size() && html.at(i).isLetterOrNumber() && html.at(i).unicode() < 128) ++i;
    if (i == nameStart) throw Unsupported();
    t.SetName(QStringView(html).mid(nameStart, i - nameStart));
    for (;;) {
      while (i < html.size() && IsBlank(html.at(i))) ++i;
      if (i >= html.size()) throw Unsupported();
      if (html.at(i) == u'>') break;
      if (html.at(i) == u'/' && i + 1 < html.size() && html.at(i + 1) == u'>') {
        ++i;
        break;
      }
      const qsizetype attrStart = i;
      while (i < html.size() && (html.at(i).isLetterOrNumber() || html.at(i) == u'-') && html.at(i).unicode() < 128)
        ++i;
      if (i == attrStart || t.closing) throw Unsupported();
      const QStringView name = QStringView(html).mid(attrStart, i - attrStart);
      QStringView value;
      while (i < html.size() && IsBlank(html.at(i))) ++i;
      if (i < html.size() && html.at(i) == u'=') {
        ++i;
        while (i < html.size() && IsBlank(html.at(i))) ++i;
        if (i >= html.size()) throw Unsupported();
        const QChar quote = html.at(i);
        if (quote == u'"' || quote == u'\'') {
          const qsizetype end = html.indexOf(quote, i + 1);
          if (end < 0) throw Unsupported();
          value = QStringView(html).mid(i + 1, end - i - 1);
          i = end + 1;
        } else {
          const qsizetype start = i;
          while (i < html.size() && !IsBlank(html.at(i)) && html.at(i) != u'>') ++i;
          value = QStringView(html).mid(start, i - start);
        }
      }
      t.attributes.append({name, value});
    }
    at = i + 1;
    return t;
  }

  static void noAttributes(const Tag &t) {
    if (!t.attributes.isEmpty()) throw Unsupported();
  }

  // The one style the plain markup knows: a block that starts a new page (one certificate a page).
  static bool pageBreakStyle(const Tag &t) {
    if (t.attributes.size() != 1 || !same(t.attributes.first().first, u"style")) return false;
    QString style = t.attributes.first().second.toString().simplified().remove(QLatin1Char(' '));
    if (style.endsWith(QLatin1Char(';'))) style.chop(1);
    return style.compare(QLatin1String("page-break-before:always"), Qt::CaseInsensitive) == 0;
  }

  void element(const Tag &t) {
    if (t.Is("b") || t.Is("strong")) {
      noAttributes(t);
      bold += t.closing ? -1 : 1;
      if (bold < 0) throw Unsupported();
    } else if (t.Is("i") || t.Is("em")) {
      noAttributes(t);
      italic += t.closing ? -1 : 1;
      if (italic < 0) throw Unsupported();
    } else if (t.Is("br")) {
      noAttributes(t);
      if (t.closing) throw Unsupported();
      TZfReportRun run;
      run.lineBreak = true;
      inlineTarget() << run;
    } else if (t.Is("html") || t.Is("body")) {
      noAttributes(t);
    } else if (t.Is("p") || t.Is("h1") || t.Is("h2") || t.Is("h3")) {
      const bool heading = !t.Is("p");
      const int level = heading ? t.name[1] - '0' : 0;
      const bool pageBreak = pageBreakStyle(t);
      if (!pageBreak) noAttributes(t);
      if (table || (pageBreak && t.closing)) throw Unsupported();
      if (t.closing) {
        if (!explicitBlock || bold || italic) throw Unsupported();
        if (heading != (current.kind == TZfReportBlock::Heading) || current.level != level) throw Unsupported();
        closeBlock();
        return;
      }
      if (explicitBlock && current.kind == TZfReportBlock::Heading) throw Unsupported();
      closeBlock();
      inBlock = explicitBlock = true;
      current.pageBreakBefore = pageBreak;
      if (heading) {
        current.kind = TZfReportBlock::Heading;
        current.level = level;
      }
    } else if (t.Is("table")) {
      if (t.closing) {
        noAttributes(t);
        if (!table || bold || italic) throw Unsupported();
        blocks << current;
        current = TZfReportBlock();
        table = inRow = inCell = false;
        return;
      }
      if (table || explicitBlock) throw Unsupported();
      closeBlock();
      for (const auto &[name, value] : t.attributes)
        if (!same(name, u"width") || value.trimmed() != u"100%") throw Unsupported();
      current.kind = TZfReportBlock::Table;
      current.fullWidth = !t.attributes.isEmpty();
      table = true;
    } else if (t.Is("tr")) {
      noAttributes(t);
      if (!table) throw Unsupported();
      inCell = false;
      inRow = !t.closing;
      if (inRow) current.rows.append(QList<TZfReportCell>());
    } else if (t.Is("td") || t.Is("th")) {
      if (!table || !inRow) throw Unsupported();
      if (t.closing) {
        noAttributes(t);
        inCell = false;
        return;
      }
      TZfReportCell cell;
      cell.header = t.Is("th");
      for (const auto &[name, value] : t.attributes) {
        bool ok = false;
        cell.colspan = value.trimmed().toInt(&ok);
        if (!same(name, u"colspan") || !ok || cell.colspan < 1 || cell.colspan > 100) throw Unsupported();
      }
      current.rows.last() << cell;
      inCell = true;
    } else {
      throw Unsupported();
    }
  }
};

}  // namespace

std::optional<TZfReportMarkup> TZfReportMarkup::Parse(const QString &html) {
  try {
    TZfReportMarkup markup;
    markup.blocks = Parser(html).run();
    return markup;
  } catch (const Unsupported &) {
    return std::nullopt;
  }
}
