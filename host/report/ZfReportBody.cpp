#include "host/report/ZfReportBody.h"

#include "host/report/ZfReportMarkup.h"
#include "host/report/ZfReportPages.h"
#include "host/report/ZfReportRichText.h"

#include <QPaintDevice>

std::unique_ptr<TZfReportBody> TZfReportBody::Layout(const QString &html, QPaintDevice *device, const QSizeF &page) {
  if (const std::optional<TZfReportMarkup> markup = TZfReportMarkup::Parse(html))
    if (std::unique_ptr<TZfReportPages> pages = TZfReportPages::Layout(*markup, device->logicalDpiY(), page))
      return pages;
  return std::make_unique<TZfReportRichText>(html, device, page);
}
