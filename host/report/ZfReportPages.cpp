#include "host/report/ZfReportPages.h"

#include "host/report/ZfReportStyle.h"
#include "host/report/ZfReportProgress.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace {

using Item = TZfReportPages::Item;
using Glyph = TZfReportPages::Glyph;

// A character (or a style) the font does not have: the body goes to the rich-text engine.
struct NoGlyph {};

using ZfReportStyle::bodySize;
using ZfReportStyle::headingSize;
using ZfReportStyle::IsBlank;

// Spacing in points, by heading level (0 is a paragraph).
constexpr qreal headingTop[] = {4, 8, 10, 8};
constexpr qreal headingBottom[] = {4, 6, 4, 3};
constexpr qreal tableTop = 3;
constexpr qreal tableBottom = 6;

// Whole device pixels: the PDF writer prints integers in fewer characters, and at print resolution no one sees it.
qreal whole(qreal x) { return std::floor(x + 0.5); }

struct Shaped {
  QList<quint32> glyphs;
  QList<QPointF> advances;
  qreal width = 0;
};

struct ViewHash {
  using is_transparent = void;
  size_t operator()(QStringView s) const { return qHash(s); }
};

struct Font {
  int index = 0;
  QRawFont raw;
  qreal ascent = 0;
  qreal descent = 0;
  const Shaped *space = nullptr;
  // Words already measured; node-based, so a shape stays where it is while more are added.
  std::unordered_map<QString, Shaped, ViewHash, std::equal_to<>> words;

  const Shaped &shape(QStringView word) {
    const auto it = words.find(word);
    if (it != words.end()) return it->second;
    Shaped s;
    const QString text = word.toString();
    s.glyphs = raw.glyphIndexesForString(text);
    for (quint32 g : s.glyphs)
      if (g == 0) throw NoGlyph();
    s.advances = raw.advancesForGlyphIndexes(s.glyphs, QRawFont::KernedAdvances | QRawFont::UseDesignMetrics);
    for (const QPointF &a : s.advances) s.width += a.x();
    return words.emplace(text, std::move(s)).first->second;
  }
};

class Fonts {
 public:
  Fonts(qreal dpi, std::vector<QRawFont> &used) : dpi(dpi), used(used) {}

  Font &get(qreal points, bool bold, bool italic) {
    const int key = int(points * 10) * 4 + (bold ? 2 : 0) + (italic ? 1 : 0);
    const auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    QFont font(ZfReportStyle::fontFamily);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    // Print resolution needs no hinting, and measuring and embedding without it cost a fraction.
    font.setHintingPreference(QFont::PreferNoHinting);
    QRawFont raw = QRawFont::fromFont(font);
    // A style made up by slanting or thickening the plain face cannot be drawn from the raw face.
    if (!raw.isValid() || (italic && raw.style() == QFont::StyleNormal) || (bold && raw.weight() < QFont::DemiBold) ||
        (!bold && raw.weight() >= QFont::DemiBold))
      throw NoGlyph();
    raw.setPixelSize(px(points));
    Font &f = fonts[key];
    f.index = int(used.size());
    f.raw = raw;
    f.ascent = raw.ascent();
    f.descent = raw.descent();
    f.space = &f.shape(u" ");
    used.push_back(raw);
    return f;
  }

  qreal px(qreal points) const { return points * dpi / 72; }

 private:
  qreal dpi;
  std::vector<QRawFont> &used;
  std::map<int, Font> fonts;  // node-based: tokens keep pointers to fonts
};

struct Token {
  enum Kind { Word, Space, Break };
  Kind kind = Word;
  Font *font = nullptr;
  const Shaped *shape = nullptr;
  bool glued = false;  // a word straight after a word (a change of style inside it): no break between them
};

// Appends the words, single spaces and line breaks of the runs, blanks collapsed as HTML does and none at the ends.
void appendTokens(const QList<TZfReportRun> &runs, Fonts &fonts, qreal points, std::vector<Token> &out) {
  const size_t first = out.size();
  const auto lastIs = [&](Token::Kind kind) { return out.size() > first && out.back().kind == kind; };
  for (const TZfReportRun &run : runs) {
    if (run.lineBreak) {
      while (lastIs(Token::Space)) out.pop_back();
      out.push_back({Token::Break});
      continue;
    }
    Font &font = fonts.get(points, run.bold, run.italic);
    const QStringView text(run.text);
    qsizetype i = 0;
    while (i < text.size()) {
      if (IsBlank(text[i])) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (lastIs(Token::Word)) out.push_back({Token::Space, &font, font.space});
        continue;
      }
      const qsizetype start = i;
      while (i < text.size() && !IsBlank(text[i])) ++i;
      const bool glued = lastIs(Token::Word);
      out.push_back({Token::Word, &font, &font.shape(text.mid(start, i - start)), glued});
    }
  }
  while (lastIs(Token::Space) || lastIs(Token::Break)) out.pop_back();
}

// The widest group of glued words: no line can be narrower without cutting a word.
qreal widestWord(const Token *begin, const Token *end) {
  qreal widest = 0, group = 0;
  for (const Token *t = begin; t != end; ++t) {
    if (t->kind != Token::Word) {
      group = 0;
      continue;
    }
    group = t->glued ? group + t->shape->width : t->shape->width;
    widest = std::max(widest, group);
  }
  return widest;
}

// The widest line when only the explicit breaks end lines.
qreal naturalWidth(const Token *begin, const Token *end) {
  qreal widest = 0, line = 0;
  for (const Token *t = begin; t != end; ++t) {
    line = t->kind == Token::Break ? 0 : line + t->shape->width;
    widest = std::max(widest, line);
  }
  return widest;
}

// Breaks tokens into lines no wider than a width (a word wider than the line is cut between glyphs) and places
// their glyphs. Its buffers are kept from one use to the next.
class LineBreaker {
 public:
  void Break(const Token *begin, const Token *end, qreal width, const Font &base) {
    pieces.clear();
    lines.clear();
    lineStart = 0;
    x = 0;
    size_t groupStart = 0;  // the first piece of the word group being placed
    for (const Token *t = begin; t != end; ++t) {
      const qsizetype glyphs = t->kind == Token::Break ? 0 : t->shape->glyphs.size();
      if (t->kind == Token::Break) {
        newLine(base);
        groupStart = lineStart;
      } else if (t->kind == Token::Space) {
        if (pieces.size() > lineStart) place(*t, 0, glyphs, t->shape->width);
      } else {
        if (!t->glued) groupStart = pieces.size();
        if (x + t->shape->width > width && groupStart > lineStart) {
          // The word group placed so far goes whole to a new line.
          moved.assign(pieces.begin() + qsizetype(groupStart), pieces.end());
          pieces.resize(groupStart);
          newLine(base);
          groupStart = lineStart;
          for (Placed p : moved) {
            p.x = x;
            x += p.width;
            pieces.push_back(p);
          }
        }
        if (x + t->shape->width <= width || pieces.size() > lineStart) {
          place(*t, 0, glyphs, t->shape->width);
          continue;
        }
        // Alone and still too wide: cut between glyphs, at least one glyph a line.
        for (qsizetype from = 0; from < glyphs;) {
          qsizetype to = from;
          qreal w = 0;
          while (to < glyphs && (to == from || w + t->shape->advances.at(to).x() <= width))
            w += t->shape->advances.at(to++).x();
          place(*t, from, to, w);
          from = to;
          if (from < glyphs) {
            newLine(base);
            groupStart = lineStart;
          }
        }
      }
    }
    newLine(base);
  }

  qreal Height() const {
    qreal h = 0;
    for (const Line &l : lines) h += l.ascent + l.descent;
    return h;
  }

  size_t LineCount() const { return lines.size(); }
  qreal LineHeight(size_t n) const { return lines[n].ascent + lines[n].descent; }

  // The glyphs of the lines, the first line's top at the point.
  void Emit(qreal left, qreal top, std::vector<Glyph> &out) const {
    for (size_t n = 0; n < lines.size(); ++n) {
      EmitLine(n, left, top, out);
      top += LineHeight(n);
    }
  }

  void EmitLine(size_t n, qreal left, qreal top, std::vector<Glyph> &out) const {
    const Line &l = lines[n];
    const qreal baseline = whole(top + l.ascent);
    for (size_t i = l.first; i < l.last; ++i) {
      const Placed &p = pieces[i];
      // A space is the gap it leaves: text tools read it as a space, and the PDF is the smaller for it.
      if (p.space) continue;
      qreal at = left + p.x;
      for (qsizetype g = p.from; g < p.to; ++g) {
        out.push_back({p.font->index, p.shape->glyphs.at(g), QPointF(whole(at), baseline)});
        at += p.shape->advances.at(g).x();
      }
    }
  }

 private:
  struct Placed {
    Font *font;
    const Shaped *shape;
    qsizetype from;  // glyphs from..to of the shape: a word cut because it is wider than the line
    qsizetype to;
    qreal x;
    qreal width;
    bool space;
  };
  struct Line {
    size_t first;
    size_t last;
    qreal ascent;
    qreal descent;
  };

  void place(const Token &t, qsizetype from, qsizetype to, qreal w) {
    pieces.push_back({t.font, t.shape, from, to, x, w, t.kind == Token::Space});
    x += w;
  }

  void newLine(const Font &base) {
    while (pieces.size() > lineStart && pieces.back().space) pieces.pop_back();
    Line line{lineStart, pieces.size(), base.ascent, base.descent};
    for (size_t i = line.first; i < line.last; ++i) {
      line.ascent = std::max(line.ascent, pieces[i].font->ascent);
      line.descent = std::max(line.descent, pieces[i].font->descent);
    }
    lines.push_back(line);
    lineStart = pieces.size();
    x = 0;
  }

  std::vector<Placed> pieces;
  std::vector<Placed> moved;
  std::vector<Line> lines;
  size_t lineStart = 0;
  qreal x = 0;
};

class Builder {
 public:
  Builder(qreal dpi, qreal width, TZfReportPages::Content &content)
      : fonts(dpi, content.fonts), width(width), content(content) {}

  void Add(const TZfReportBlock &block) {
    if (block.kind == TZfReportBlock::Table)
      table(block);
    else
      text(block);
  }

 private:
  Fonts fonts;
  qreal width;
  TZfReportPages::Content &content;
  qreal pendingGap = 0;  // the bottom margin of the block before, merged with the top one of the next
  bool pendingBreak = false;  // an empty block asked for a new page: the next line starts it
  std::vector<Token> tokens;
  LineBreaker breaker;

  Item &newItem(qreal gap) {
    Item &item = content.items.emplace_back();
    item.gapBefore = gap;
    item.glyphsFrom = content.glyphs.size();
    item.shadesFrom = content.shades.size();
    return item;
  }
  void endItem(Item &item) {
    item.glyphsTo = content.glyphs.size();
    item.shadesTo = content.shades.size();
  }

  void text(const TZfReportBlock &block) {
    const int level = block.kind == TZfReportBlock::Heading ? std::clamp(block.level, 1, 3) : 0;
    const qreal points = headingSize[level];
    tokens.clear();
    appendTokens(block.runs, fonts, points, tokens);
    const qreal gap = std::max(pendingGap, fonts.px(headingTop[level]));
    pendingGap = fonts.px(headingBottom[level]);
    if (tokens.empty()) {
      pendingGap = std::max(pendingGap, gap);
      pendingBreak = pendingBreak || block.pageBreakBefore;
      return;
    }
    breaker.Break(tokens.data(), tokens.data() + tokens.size(), width, fonts.get(points, level > 0, false));
    for (size_t n = 0; n < breaker.LineCount(); ++n) {
      Item &item = newItem(n == 0 ? gap : 0);
      item.height = breaker.LineHeight(n);
      item.keepWithNext = level > 0;
      item.pageBreakBefore = n == 0 && (block.pageBreakBefore || pendingBreak);
      breaker.EmitLine(n, 0, 0, content.glyphs);
      endItem(item);
    }
    pendingBreak = false;
  }

  void table(const TZfReportBlock &block) {
    const qreal padX = fonts.px(ZfReportStyle::cellPaddingX);
    const qreal padY = fonts.px(ZfReportStyle::cellPaddingY);
    // The tokens of every cell, in order: cell k's are ends[k]..ends[k + 1].
    tokens.clear();
    std::vector<size_t> ends{0};
    int columns = 0;
    for (const QList<TZfReportCell> &row : block.rows) {
      int span = 0;
      for (const TZfReportCell &cell : row) {
        appendTokens(cell.runs, fonts, bodySize, tokens);
        ends.push_back(tokens.size());
        span += cell.colspan;
      }
      columns = std::max(columns, span);
    }
    if (columns == 0) return;
    const std::vector<qreal> widths = columnWidths(block, ends, columns, padX);
    qreal gap = std::max(pendingGap, fonts.px(tableTop));
    pendingGap = fonts.px(tableBottom);
    const Font &base = fonts.get(bodySize, false, false);
    const int first = int(content.items.size());
    int headers = 0;
    bool inHeader = true;
    size_t cellIndex = 0;
    std::vector<std::pair<qreal, qreal>> shaded;  // x and width of the row's header cells
    for (const QList<TZfReportCell> &row : block.rows) {
      TZfReportProgress::Step(QStringLiteral("Impaginazione della stampa…"));
      bool allHeaders = !row.isEmpty();
      for (const TZfReportCell &cell : row) allHeaders = allHeaders && cell.header;
      inHeader = inHeader && allHeaders;
      Item &item = newItem(gap);
      gap = 0;
      shaded.clear();
      qreal x = 0;
      int column = 0;
      qreal height = base.ascent + base.descent;
      for (const TZfReportCell &cell : row) {
        const size_t k = cellIndex++;
        if (column >= columns) continue;
        const int span = std::min(cell.colspan, columns - column);
        qreal w = 0;
        for (int c = column; c < column + span; ++c) w += widths[size_t(c)];
        breaker.Break(tokens.data() + ends[k], tokens.data() + ends[k + 1], std::max<qreal>(w - 2 * padX, 1), base);
        height = std::max(height, breaker.Height());
        breaker.Emit(x + padX, padY, content.glyphs);
        if (cell.header) shaded.emplace_back(x, w);
        x += w;
        column += span;
      }
      item.height = height + 2 * padY;
      for (const auto &[left, w] : shaded) content.shades.emplace_back(left, 0, w, item.height);
      if (inHeader) {
        item.keepWithNext = true;
        ++headers;
      } else if (headers > 0) {
        item.headerFirst = first;
        item.headerCount = headers;
      }
      endItem(item);
    }
  }

  std::vector<qreal> columnWidths(const TZfReportBlock &block, const std::vector<size_t> &ends, int columns,
                                  qreal padX) const {
    std::vector<qreal> least(static_cast<size_t>(columns), 0), natural(static_cast<size_t>(columns), 0);
    // Single cells first, then cells over several columns widen the columns they span when they must.
    for (int pass = 0; pass < 2; ++pass) {
      size_t k = 0;
      for (const QList<TZfReportCell> &row : block.rows) {
        int column = 0;
        for (const TZfReportCell &cell : row) {
          const Token *begin = tokens.data() + ends[k], *end = tokens.data() + ends[k + 1];
          ++k;
          if (column >= columns) continue;
          const int span = std::min(cell.colspan, columns - column);
          if ((span == 1) == (pass == 0)) {
            const qreal needLeast = widestWord(begin, end) + 2 * padX;
            const qreal needNatural = naturalWidth(begin, end) + 2 * padX;
            qreal haveLeast = 0, haveNatural = 0;
            for (int c = column; c < column + span; ++c) {
              haveLeast += least[size_t(c)];
              haveNatural += natural[size_t(c)];
            }
            for (int c = column; c < column + span; ++c) {
              least[size_t(c)] += std::max<qreal>(0, needLeast - haveLeast) / span;
              natural[size_t(c)] += std::max<qreal>(0, needNatural - haveNatural) / span;
            }
          }
          column += span;
        }
      }
    }
    qreal sumLeast = 0, sumNatural = 0;
    for (int c = 0; c < columns; ++c) {
      natural[size_t(c)] = std::max(natural[size_t(c)], least[size_t(c)]);
      sumLeast += least[size_t(c)];
      sumNatural += natural[size_t(c)];
    }
    std::vector<qreal> widths(least);
    if (sumNatural <= width) {
      // Everything fits on one line; a full-width table shares the rest by the columns' natural widths.
      const qreal extra = block.fullWidth ? width - sumNatural : 0;
      for (size_t c = 0; c < widths.size(); ++c)
        widths[c] = natural[c] + (sumNatural > 0 ? extra * natural[c] / sumNatural : extra / columns);
    } else if (sumLeast < width) {
      // Every column its longest word; then the columns that want little more get it whole, so that short texts
      // do not wrap, and those that want more share what is left evenly.
      std::vector<size_t> order(widths.size());
      for (size_t c = 0; c < order.size(); ++c) order[c] = c;
      std::sort(order.begin(), order.end(),
                [&](size_t a, size_t b) { return natural[a] - least[a] < natural[b] - least[b]; });
      qreal left = width - sumLeast;
      for (size_t k = 0; k < order.size(); ++k) {
        const size_t c = order[k];
        const qreal give = std::min(natural[c] - least[c], left / qreal(order.size() - k));
        widths[c] += give;
        left -= give;
      }
    } else {
      for (size_t c = 0; c < widths.size(); ++c) widths[c] = width * least[c] / sumLeast;
    }
    return widths;
  }
};

}  // namespace

std::unique_ptr<TZfReportPages> TZfReportPages::Layout(const TZfReportMarkup &markup, qreal dpi, const QSizeF &page) {
  auto pages = std::unique_ptr<TZfReportPages>(new TZfReportPages);
  pages->page = page;
  // A glyph at most for each character: reserved at once rather than grown row by row.
  size_t characters = 0;
  for (const TZfReportBlock &block : markup.blocks) {
    for (const TZfReportRun &run : block.runs) characters += size_t(run.text.size());
    for (const QList<TZfReportCell> &row : block.rows)
      for (const TZfReportCell &cell : row)
        for (const TZfReportRun &run : cell.runs) characters += size_t(run.text.size());
  }
  pages->content.glyphs.reserve(characters);
  try {
    Builder builder(dpi, page.width(), pages->content);
    for (const TZfReportBlock &block : markup.blocks) {
      TZfReportProgress::Step(QStringLiteral("Impaginazione della stampa…"));
      builder.Add(block);
    }
  } catch (const NoGlyph &) {
    return nullptr;
  }
  pages->paginate();
  return pages;
}

void TZfReportPages::paginate() {
  const std::vector<Item> &items = content.items;
  const qreal height = page.height();
  pages.assign(1, {});
  qreal y = 0;
  for (int i = 0; i < int(items.size()); ++i) {
    const Item &item = items[size_t(i)];
    qreal gap = y > 0 ? item.gapBefore : 0;
    // A heading or a header row goes with what follows it, when that can fit on a page at all.
    qreal need = item.height;
    for (int j = i; items[size_t(j)].keepWithNext && j + 1 < int(items.size());) {
      ++j;
      const qreal more = need + items[size_t(j)].gapBefore + items[size_t(j)].height;
      if (more > height) break;
      need = more;
    }
    if (y > 0 && (item.pageBreakBefore || y + gap + need > height)) {
      pages.emplace_back();
      y = 0;
      gap = 0;
      if (item.headerFirst >= 0 && i > item.headerFirst + item.headerCount)
        for (int h = item.headerFirst; h < item.headerFirst + item.headerCount; ++h) {
          pages.back().push_back({h, y, 0});
          y += items[size_t(h)].height;
        }
    }
    if (y == 0 && item.height > height) {
      // Taller than a page: cut into slices, a page each.
      for (qreal offset = 0; offset < item.height; offset += height) {
        if (offset > 0) pages.emplace_back();
        pages.back().push_back({i, 0, offset});
      }
      y = item.height - height * std::floor((item.height - 1) / height);
      continue;
    }
    pages.back().push_back({i, y + gap, 0});
    y += gap + item.height;
  }
}

int TZfReportPages::PageCount() const { return int(pages.size()); }

void TZfReportPages::PaintPage(QPainter &painter, int n) const {
  // The glyphs of a page go out as one run per font: the PDF writer's cost is per run as well as per glyph.
  struct PageRun {
    QList<quint32> glyphs;
    QList<QPointF> positions;
  };
  std::vector<PageRun> runs(content.fonts.size());
  const auto flush = [&] {
    for (size_t f = 0; f < runs.size(); ++f) {
      if (runs[f].glyphs.isEmpty()) continue;
      QGlyphRun run;
      run.setRawFont(content.fonts[f]);
      run.setGlyphIndexes(runs[f].glyphs);
      run.setPositions(runs[f].positions);
      painter.drawGlyphRun(QPointF(), run);
      runs[f].glyphs.clear();
      runs[f].positions.clear();
    }
  };
  for (const Placement &p : pages.at(size_t(n))) {
    const Item &item = content.items[size_t(p.item)];
    const QPointF origin(0, whole(p.y - p.offset));
    const bool sliced = item.height > page.height();
    if (sliced) {
      flush();
      painter.save();
      painter.setClipRect(QRectF(0, 0, page.width(), page.height()));
    }
    for (size_t s = item.shadesFrom; s < item.shadesTo; ++s)
      painter.fillRect(content.shades[s].translated(origin), ZfReportStyle::headerShade);
    for (size_t g = item.glyphsFrom; g < item.glyphsTo; ++g) {
      const Glyph &glyph = content.glyphs[g];
      runs[size_t(glyph.font)].glyphs << glyph.index;
      runs[size_t(glyph.font)].positions << glyph.at + origin;
    }
    if (sliced) {
      flush();
      painter.restore();
    }
  }
  flush();
}
