#include "host/db/ZfCsv.h"

#include "host/db/ZfError.h"

#include <QFile>

TZfCsv TZfCsv::Parse(const QString &text) {
  TZfCsv csv;
  std::vector<QStringList> records;
  QStringList record;
  QString field;
  bool quoted = false;
  bool any = false;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
          field += c;
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
      continue;
    }
    if (c == QLatin1Char('"')) {
      quoted = true;
      any = true;
    } else if (c == QLatin1Char(',')) {
      record << field;
      field.clear();
      any = true;
    } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
      if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
      if (any || !field.isEmpty()) {
        record << field;
        records.push_back(record);
      }
      record.clear();
      field.clear();
      any = false;
    } else {
      field += c;
      any = true;
    }
  }
  if (any || !field.isEmpty()) {
    record << field;
    records.push_back(record);
  }
  if (records.empty()) return csv;
  csv.header = records.front();
  for (int i = 0; i < csv.header.size(); ++i) csv.columns.insert(csv.header[i].toUpper(), i);
  csv.rows.assign(records.begin() + 1, records.end());
  return csv;
}

TZfCsv TZfCsv::Load(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EZfError(QStringLiteral("Impossibile leggere il file %1.").arg(path));
  return Parse(QString::fromUtf8(file.readAll()));
}

QString TZfCsv::Value(qsizetype row, const QString &column) const {
  const auto it = columns.constFind(column.toUpper());
  if (it == columns.constEnd()) return {};
  return rows[size_t(row)].value(*it);
}
