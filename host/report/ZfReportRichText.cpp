#include "host/report/ZfReportRichText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextFrame>
#include <QTextFrameFormat>

namespace {

const char *const reportStyle =
    "body { font-family: 'DejaVu Sans', sans-serif; font-size: 9pt; }"
    "h1 { font-size: 13pt; } h2 { font-size: 11pt; } h3 { font-size: 10pt; }"
    "table { border-collapse: collapse; } th { text-align: left; background-color: #e8e8e8; }"
    "td, th { padding: 2px 6px; }";

}  // namespace

TZfReportRichText::TZfReportRichText(const QString &html, QPaintDevice *device, const QSizeF &page) : page(page) {
  document.setDefaultStyleSheet(QString::fromLatin1(reportStyle));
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
