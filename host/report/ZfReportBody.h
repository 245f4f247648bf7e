#pragma once

#include "host/ZfHostGlobal.h"

#include <QSizeF>
#include <QString>
#include <memory>

class QPaintDevice;
class QPainter;

/// A report's body laid out on pages of a given size, ready to paint page by page.
class ZFHOST_EXPORT TZfReportBody {
 public:
  virtual ~TZfReportBody() = default;
  virtual int PageCount() const = 0;
  /// Paints page n (from 0) with its top-left corner at the painter's origin.
  virtual void PaintPage(QPainter &painter, int n) const = 0;

  /// The HTML laid out for the device on pages of the size (in the device's pixels). The plain markup report
  /// templates are made of is laid out by the report's own band layout; any other markup, or a character the
  /// report's font lacks, by Qt's rich-text engine.
  static std::unique_ptr<TZfReportBody> Layout(const QString &html, QPaintDevice *device, const QSizeF &page);
};
