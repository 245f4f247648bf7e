#pragma once

#include "host/ZfHostGlobal.h"

#include <QSize>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class TZfReportBody;

/// A report laid out on the pages of a device (A4, the report's margins), under a header (school, title, date) and
/// over "Pagina n di m": made once, painted as often as the device is painted again for the same page.
class ZFHOST_EXPORT TZfReportLayout {
 public:
  /// Gives the device the report's page and lays the body out for it; EZfReportStopped when the run is stopped.
  TZfReportLayout(const QString &html, QPagedPaintDevice *device);
  ~TZfReportLayout();
  TZfReportLayout(const TZfReportLayout &) = delete;
  TZfReportLayout &operator=(const TZfReportLayout &) = delete;

  /// Gives the device the report's page: A4 with its margins.
  static void SetPage(QPagedPaintDevice *device);
  /// Whether the layout was made for the page the device has now (its size in pixels and its resolution).
  bool Fits(QPagedPaintDevice *device) const;
  int PageCount() const { return pages; }
  /// Paints every page on the painter, which paints on a device the layout fits.
  void Paint(QPainter &painter, QPagedPaintDevice *device, const QString &title, const QString &school) const;

 private:
  std::unique_ptr<TZfReportBody> body;
  QSize page;
  int dpi;
  int pages;
};
