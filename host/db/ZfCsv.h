#pragma once

#include "host/ZfHostGlobal.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

/// A comma-separated table with a header row (RFC 4180 quoting).
class ZFHOST_EXPORT TZfCsv {
 public:
  static TZfCsv Parse(const QString &text);
  /// Reads a file or a Qt resource (":/…").
  static TZfCsv Load(const QString &path);

  const QStringList &Header() const { return header; }
  qsizetype RowCount() const { return qsizetype(rows.size()); }
  /// The value of a column in a row; empty when the column is absent.
  QString Value(qsizetype row, const QString &column) const;

 private:
  QStringList header;
  QHash<QString, int> columns;
  std::vector<QStringList> rows;
};
