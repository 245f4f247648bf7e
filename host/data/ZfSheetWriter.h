#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class TZfQueryCollection;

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

/// A table handed out with others, under its name (a report's dataset).
struct ZFHOST_EXPORT TZfNamedSheet {
  QString Name;
  TZfSheet Sheet;
};

/// Every field and every row of a data set (all its rows fetched), titled by the field names.
ZFHOST_EXPORT TZfSheet ZfSheetOfDataSet(TZfQueryCollection *dataSet);
/// Several tables: an XLSX workbook with one worksheet each, named after them; otherwise one CSV each beside the
/// path, named by the path's name, a hyphen and the table's name (just the path for one table). Answers the files
/// written.
ZFHOST_EXPORT QStringList ZfWriteSheets(const std::vector<TZfNamedSheet> &sheets, const QString &path);
