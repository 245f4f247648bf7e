#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <optional>

/// How deep the elements of a report's HTML nest, so that no template can make its layout recurse without end (Qt's
/// rich-text engine recurses once per nested element) or take minutes (its time grows with each table nested in
/// another). Elements whose end HTML lets out (p, td, tr, li...) and empty ones (br, img...) do not count.
struct ZFHOST_EXPORT TZfReportNesting {
  static constexpr int maxDepth = 64;
  static constexpr int maxTableDepth = 4;
  /// Where the HTML first goes past a bound, and what the user is told; nothing when it stays within them.
  qsizetype position = 0;
  QString what;
  static std::optional<TZfReportNesting> Excess(const QString &html);
  /// The number of elements (start tags) of the HTML.
  static qsizetype Elements(const QString &html);
};
