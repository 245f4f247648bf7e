#include "registry/data/qpaUImportFile.h"

#include "host/db/ZfError.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Windows-1252 differs from Latin-1 in 0x80-0x9F only (five of them unassigned, kept as Latin-1 has them).
QString fromWindows1252(const QByteArray &bytes) {
  static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  QString text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    text.append(b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(b));
  }
  return text;
}

// The separator of the header line: the most frequent of ';', tab and ',' outside quotes (';' when none).
QChar detectSeparator(const QString &text) {
  int semicolons = 0, tabs = 0, commas = 0;
  bool quoted = false;
  for (const QChar c : text) {
    if (c == QLatin1Char('"')) quoted = !quoted;
    if (quoted) continue;
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) break;
    if (c == QLatin1Char(';')) ++semicolons;
    else if (c == QLatin1Char('\t')) ++tabs;
    else if (c == QLatin1Char(',')) ++commas;
  }
  if (tabs > semicolons && tabs >= commas) return QLatin1Char('\t');
  if (commas > semicolons) return QLatin1Char(',');
  return QLatin1Char(';');
}

}  // namespace

TqpaImportFile TqpaImportFile::Load(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EZfError(QStringLiteral("Impossibile leggere il file \"%1\": %2").arg(path, file.errorString()));
  TqpaImportFile result = FromBytes(file.readAll(), path);
  result.path = path;
  return result;
}

TqpaImportFile TqpaImportFile::FromBytes(const QByteArray &bytes, const QString &name) {
  TqpaImportFile result;
  QByteArray data = bytes;
  if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(data);
  result.encoding = QStringLiteral("UTF-8");
  if (utf8.hasError()) {
    text = fromWindows1252(data);
    result.encoding = QStringLiteral("Windows-1252");
  }
  result.separator = detectSeparator(text);

  std::vector<QStringList> records;
  std::vector<int> starts;
  QStringList record;
  QString field;
  bool quoted = false, any = false;
  int line = 1, recordLine = 1;
  const auto endField = [&] {
    record << field.trimmed();
    field.clear();
  };
  const auto endRecord = [&] {
    endField();
    bool blank = true;
    for (const QString &f : record) blank = blank && f.isEmpty();
    if (!blank) {
      records.push_back(record);
      starts.push_back(recordLine);
    }
    record.clear();
    any = false;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (quoted) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
          field += c;
          ++i;
        } else {
          quoted = false;
        }
      } else {
        if (c == QLatin1Char('\n')) ++line;
        field += c;
      }
      continue;
    }
    if (!any) recordLine = line;
    any = true;
    if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
      field.clear();
      quoted = true;
    } else if (c == result.separator) {
      endField();
    } else if (c == QLatin1Char('\r')) {
      continue;
    } else if (c == QLatin1Char('\n')) {
      endRecord();
      ++line;
    } else {
      field += c;
    }
  }
  if (any || !field.isEmpty() || !record.isEmpty()) endRecord();
  if (records.empty())
    throw EZfError(QStringLiteral("Il file \"%1\" è vuoto: manca la riga con i nomi delle colonne.").arg(name));
  result.header = records.front();
  for (size_t r = 1; r < records.size(); ++r) {
    QStringList row = records[r];
    while (row.size() < result.header.size()) row << QString();
    result.rows.push_back(row);
    result.lines.push_back(starts[r]);
  }
  return result;
}
