#pragma once

#include <QString>

/// The text of a PDF as pdftotext reads it, page breaks as form feeds, its layout kept; the PDF's own ligatures
/// ("ﬁ") read back as the letters they join.
QString ZfTestPdfText(const QString &file);
