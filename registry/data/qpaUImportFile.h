#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

// A spreadsheet saved as text, as the enrolment exports and the offices' own lists come: UTF-8 (with or without a
// byte-order mark) or Windows-1252, the separator found from the header line (';', ',' or a tab), quoted fields
// with doubled quotes, the first line the column names.
class TqpaImportFile {
 public:
  // Reads the file; EZfError with a message in words when it cannot be read or holds no header.
  static TqpaImportFile Load(const QString &path);
  // The same from bytes already read (name: for messages only).
  static TqpaImportFile FromBytes(const QByteArray &bytes, const QString &name = {});

  const QString &Path() const { return path; }
  const QStringList &Header() const { return header; }
  // The data lines, each as long as the header (missing fields are empty).
  const std::vector<QStringList> &Rows() const { return rows; }
  // The line of the file a data row began on (1 is the header).
  int LineOf(size_t row) const { return lines.at(row); }
  QChar Separator() const { return separator; }
  // "UTF-8" or "Windows-1252".
  const QString &Encoding() const { return encoding; }

 private:
  QString path;
  QStringList header;
  std::vector<QStringList> rows;
  std::vector<int> lines;
  QChar separator = QLatin1Char(';');
  QString encoding;
};
