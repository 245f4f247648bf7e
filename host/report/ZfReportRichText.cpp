#include "host/report/ZfReportRichText.h"

#include "host/report/ZfReportStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextFrame>
#include <QTextFrameFormat>

namespace {

// Qt's style sheets count padding in pixels of 1/96 inch.
QString reportStyle() {
  using namespace ZfReportStyle;
  return QStringLiteral("body { font-family: '%1', sans-serif; font-size: %2pt; }"
                        "h1 { font-size: %3pt; } h2 { font-size: %4pt; } h3 { font-size: %5pt; }"
                        "table { border-collapse: collapse; } th { text-align: left; background-color: %6; }"
                        "td, th { padding: %7px %8px; }")
      .arg(fontFamily)
      .arg(bodySize)
      .arg(headingSize[1])
      .arg(headingSize[2])
      .arg(headingSize[3])
      .arg(headerShade.name())
      .arg(cellPaddingY * 96 / 72)
      .arg(cellPaddingX * 96 / 72);
}

}  // namespace

TZfReportRichText::TZfReportRichText(const QString &html, QPaintDevice *device, const QSizeF &page) : page(page) {
  document.setDefaultStyleSheet(reportStyle());
  document.setHtml(html);
  document.documentLayout()->setPaintDevice(device);
  document.setPageSize(page);
  QTextFrameFormat frame = document.rootFrame()->frameFormat();
  frame.setMargin(0);
  document.rootFrame()->setFrameFormat(frame);
}

int TZfReportRichText::PageCount() const { return qMax(1, document.pageCount()); }

void TZfReportRichText::PaintPage(QPainter &painter, int n) const {
  painter.save();
  painter.translate(0, -n * page.height());
  document.drawContents(&painter, QRectF(0, n * page.height(), page.width(), page.height()));
  painter.restore();
}
