#include "host/report/ZfReportLayout.h"

#include "host/report/ZfReportBody.h"
#include "host/report/ZfReportProgress.h"

#include <QDate>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace {

// A line of text of the page's header or footer, shaped once, painted on every page.
class TextLine {
 public:
  TextLine(const QString &text, const QFont &font, QPaintDevice *device) {
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    size = QSizeF(line.naturalTextWidth(), line.height());
    runs = layout.glyphRuns();
  }

  // Horizontally left, centred or right in the box; vertically centred, or at the bottom.
  void Paint(QPainter &painter, const QRect &box, Qt::Alignment align) const {
    qreal x = box.left();
    if (align & Qt::AlignHCenter) x += (box.width() - size.width()) / 2;
    if (align & Qt::AlignRight) x += box.width() - size.width();
    const qreal y = align & Qt::AlignBottom ? box.bottom() + 1 - size.height()
                                            : box.top() + (box.height() - size.height()) / 2;
    for (const QGlyphRun &run : runs) painter.drawGlyphRun(QPointF(x, y), run);
  }

 private:
  QSizeF size;
  QList<QGlyphRun> runs;
};

int headerHeight(int dpi) { return dpi * 9 / 25; }  // about 9 mm
int footerHeight(int dpi) { return dpi * 6 / 25; }

// A painter's viewport starts as the whole paintable page of its device.
QSize pageOf(QPagedPaintDevice *device) { return {device->width(), device->height()}; }

}  // namespace

void TZfReportLayout::SetPage(QPagedPaintDevice *device) {
  device->setPageSize(QPageSize(QPageSize::A4));
  device->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

TZfReportLayout::TZfReportLayout(const QString &html, QPagedPaintDevice *device) {
  SetPage(device);
  page = pageOf(device);
  dpi = device->logicalDpiY();
  const QSizeF bodySize(page.width(), page.height() - headerHeight(dpi) - footerHeight(dpi));
  body = TZfReportBody::Layout(html, device, bodySize);
  pages = body->PageCount();
  // Qt's rich-text engine lays out in one go, asking nobody: a stop asked meanwhile is heard here.
  TZfReportProgress::Step(QStringLiteral("Impaginazione della stampa…"));
}

TZfReportLayout::~TZfReportLayout() = default;

bool TZfReportLayout::Fits(QPagedPaintDevice *device) const {
  return device->logicalDpiY() == dpi && pageOf(device) == page;
}

void TZfReportLayout::Paint(QPainter &painter, QPagedPaintDevice *device, const QString &title,
                            const QString &school) const {
  const int top = headerHeight(dpi);
  // The header is the same on every page: laid out once and painted as glyph runs.
  QFont small = painter.font();
  small.setPointSizeF(8);
  small.setHintingPreference(QFont::PreferNoHinting);
  QFont bold = small;
  bold.setBold(true);
  const QRect header(0, 0, page.width(), top - dpi / 25);
  const QRect footer(0, page.height() - footerHeight(dpi), page.width(), footerHeight(dpi));
  const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  const TextLine schoolLine(school, small, device), titleLine(title, bold, device), dateLine(today, small, device);
  for (int n = 0; n < pages; ++n) {
    TZfReportProgress::Step(QStringLiteral("Scrittura della pagina %1 di %2…").arg(n + 1).arg(pages));
    if (n > 0) device->newPage();
    schoolLine.Paint(painter, header, Qt::AlignLeft);
    titleLine.Paint(painter, header, Qt::AlignHCenter);
    dateLine.Paint(painter, header, Qt::AlignRight);
    painter.drawLine(0, header.bottom() + 1, page.width(), header.bottom() + 1);
    TextLine(QStringLiteral("Pagina %1 di %2").arg(n + 1).arg(pages), small, device)
        .Paint(painter, footer, Qt::AlignRight | Qt::AlignBottom);
    painter.save();
    painter.translate(0, top);
    body->PaintPage(painter, n);
    painter.restore();
  }
}
