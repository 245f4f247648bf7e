#pragma once

#include "host/ZfHostGlobal.h"

#include <QList>
#include <QString>
#include <optional>

/// A piece of text in one style, or a line break (<br>).
struct ZFHOST_EXPORT TZfReportRun {
  QString text;
  bool bold = false;
  bool italic = false;
  bool lineBreak = false;
};

struct ZFHOST_EXPORT TZfReportCell {
  QList<TZfReportRun> runs;
  bool header = false;  // <th>
  int colspan = 1;
};

/// A paragraph, a heading (level 1 to 3) or a table of a report's body.
struct ZFHOST_EXPORT TZfReportBlock {
  enum Kind { Paragraph, Heading, Table };
  Kind kind = Paragraph;
  int level = 0;
  QList<TZfReportRun> runs;
  bool fullWidth = false;  // <table width="100%">
  bool pageBreakBefore = false;  // <p style="page-break-before: always"> (also h1-h3): starts a new page
  QList<QList<TZfReportCell>> rows;
};

/// The plain part of HTML that report templates are made of: headings h1–h3, paragraphs (either may start a new
/// page with style="page-break-before: always"), tables of rows and cells (width="100%", colspan), bold, italic,
/// line breaks and character entities. Parse answers nothing for any other
/// markup (a style, an image, a nested table...): such a body is laid out by Qt's full rich-text engine instead.
class ZFHOST_EXPORT TZfReportMarkup {
 public:
  static std::optional<TZfReportMarkup> Parse(const QString &html);

  QList<TZfReportBlock> blocks;
};
