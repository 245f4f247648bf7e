#include "host/report/ZfReportBody.h"

#include "host/report/ZfReportMarkup.h"
#include "host/report/ZfReportPages.h"
#include "host/report/ZfReportRichText.h"

#include "host/db/ZfError.h"
#include "host/report/ZfReportNesting.h"

#include <QPaintDevice>

namespace {

// A few seconds of Qt's rich-text layout at most (a table of 9000 rows takes about one); the report's own layout
// has no such bound.
constexpr qsizetype maxRichTextElements = 20000;

}  // namespace

std::unique_ptr<TZfReportBody> TZfReportBody::Layout(const QString &html, QPaintDevice *device, const QSizeF &page) {
  if (const std::optional<TZfReportMarkup> markup = TZfReportMarkup::Parse(html))
    if (std::unique_ptr<TZfReportPages> pages = TZfReportPages::Layout(*markup, device->logicalDpiY(), page))
      return pages;
  // What Qt's rich-text engine takes on must stay small: it nests without bound and is slow on long bodies.
  if (const std::optional<TZfReportNesting> nesting = TZfReportNesting::Excess(html))
    throw EZfError(QStringLiteral("La stampa non si può impaginare: %1").arg(nesting->what));
  const qsizetype elements = TZfReportNesting::Elements(html);
  if (elements > maxRichTextElements)
    throw EZfError(QStringLiteral("La stampa non si può impaginare: usa elementi HTML che solo il motore HTML completo "
                                  "impagina, ed è troppo lunga per esso (%1 elementi, al massimo %2). Usare nel "
                                  "modello solo gli elementi semplici (titoli, paragrafi, tabelle; docs/stampe.md) "
                                  "oppure stampare meno righe.")
                       .arg(elements)
                       .arg(maxRichTextElements));
  return std::make_unique<TZfReportRichText>(html, device, page);
}
