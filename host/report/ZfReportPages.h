#pragma once

#include "host/report/ZfReportBody.h"
#include "host/report/ZfReportMarkup.h"

#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <vector>

/// The report's own layout of the plain markup: lines and table rows measured with the report's font (DejaVu Sans)
/// and painted as glyph runs, one per font and page, which costs a fraction of a general rich-text layout on long
/// reports. Tables share their width among columns by content; header rows (all <th>) repeat on every page the
/// table goes on to; a heading or a header row is not left alone at the foot of a page; a row taller than a page
/// is cut.
class ZFHOST_EXPORT TZfReportPages : public TZfReportBody {
 public:
  /// Nothing when the font lacks a character of the text (or a style): the rich-text engine finds another font.
  static std::unique_ptr<TZfReportPages> Layout(const TZfReportMarkup &markup, qreal dpi, const QSizeF &page);

  int PageCount() const override;
  void PaintPage(QPainter &painter, int n) const override;

  /// A glyph of the body, placed from the top-left corner of its item.
  struct Glyph {
    int font;
    quint32 index;
    QPointF at;
  };
  /// A line of a paragraph or a row of a table: what the pages are made of.
  struct Item {
    qreal height = 0;
    qreal gapBefore = 0;  // dropped at the top of a page
    bool keepWithNext = false;
    bool pageBreakBefore = false;  // starts a new page unless it is the first thing on its page
    int headerFirst = -1;  // the header rows of its table, repeated when the table goes on to a new page
    int headerCount = 0;
    size_t glyphsFrom = 0, glyphsTo = 0;
    size_t shadesFrom = 0, shadesTo = 0;
  };
  struct Content {
    std::vector<QRawFont> fonts;
    std::vector<Item> items;
    std::vector<Glyph> glyphs;
    std::vector<QRectF> shades;  // the background of header cells
  };

 private:
  struct Placement {
    int item;
    qreal y;
    qreal offset;  // of a slice of an item taller than the page
  };

  void paginate();

  Content content;
  std::vector<std::vector<Placement>> pages;
  QSizeF page;
};
