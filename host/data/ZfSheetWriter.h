#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <QVariant>
#include <vector>

/// A column of a table handed out as a spreadsheet: its title, and whether its values are exact decimals (kept as
/// text by the data sets, written as numbers).
struct ZFHOST_EXPORT TZfSheetColumn {
  QString Title;
  bool Decimal = false;
};

/// A table handed out as a spreadsheet: the columns in the order shown and the rows' typed values.
struct ZFHOST_EXPORT TZfSheet {
  std::vector<TZfSheetColumn> Columns;
  std::vector<QVariantList> Rows;
};

/// CSV as Italian spreadsheets open it directly: UTF-8 with a BOM, ';' between values, CRLF between rows, the
/// values as the grids show them. Throws EZfError when the file cannot be written.
ZFHOST_EXPORT void ZfWriteSheetCsv(const TZfSheet &sheet, const QString &path);
/// XLSX with dates, times and numbers as typed cells. Throws EZfError when the file cannot be written.
ZFHOST_EXPORT void ZfWriteSheetXlsx(const TZfSheet &sheet, const QString &path);
/// One of the two by the file's extension (".xlsx", anything else CSV).
ZFHOST_EXPORT void ZfWriteSheet(const TZfSheet &sheet, const QString &path);
