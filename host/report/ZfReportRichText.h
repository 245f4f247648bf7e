#pragma once

#include "host/report/ZfReportBody.h"

#include <QTextDocument>

/// A report's body laid out by Qt's rich-text engine: any HTML and CSS Qt knows.
class ZFHOST_EXPORT TZfReportRichText : public TZfReportBody {
 public:
  TZfReportRichText(const QString &html, QPaintDevice *device, const QSizeF &page);

  int PageCount() const override;
  void PaintPage(QPainter &painter, int n) const override;

 private:
  mutable QTextDocument document;  // drawing is not const in Qt
  QSizeF page;
};
