#include "host/data/ZfSheetWriter.h"

#include "host/data/ZfDatasetModel.h"
#include "host/data/ZfQueryCollection.h"  // the model's inline DataSet() needs the whole class
#include "host/db/ZfError.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QTime>
#include <xlsxwriter.h>

namespace {

QString csvText(const QVariant &value, bool decimal) {
  if (value.isNull()) return {};
  QString text = decimal ? value.toString().replace(QLatin1Char('.'), QLatin1Char(','))
                         : TZfDatasetModel::DisplayText(value);
  if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
      text.contains(QLatin1Char('\r'))) {
    text.replace(QLatin1String("\""), QLatin1String("\"\""));
    text = QLatin1Char('"') + text + QLatin1Char('"');
  }
  return text;
}

[[noreturn]] void cannotWrite(const QString &path, const QString &why) {
  throw EZfError(QStringLiteral("Impossibile scrivere il file %1: %2").arg(path, why));
}

lxw_datetime excelDateTime(const QDate &date, const QTime &time) {
  lxw_datetime out{};
  if (date.isValid()) {
    out.year = date.year();
    out.month = date.month();
    out.day = date.day();
  }
  if (time.isValid()) {
    out.hour = time.hour();
    out.min = time.minute();
    out.sec = time.second() + time.msec() / 1000.0;
  }
  return out;
}

}  // namespace

void ZfWriteSheetCsv(const TZfSheet &sheet, const QString &path) {
  QString text = QString(QChar(0xFEFF));
  QStringList line;
  for (const TZfSheetColumn &c : sheet.Columns) line << csvText(c.Title, false);
  text += line.join(QLatin1Char(';')) + QLatin1String("\r\n");
  for (const QVariantList &row : sheet.Rows) {
    line.clear();
    for (qsizetype i = 0; i < qsizetype(sheet.Columns.size()); ++i)
      line << csvText(i < row.size() ? row.at(i) : QVariant(), sheet.Columns[size_t(i)].Decimal);
    text += line.join(QLatin1Char(';')) + QLatin1String("\r\n");
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) cannotWrite(path, file.errorString());
  file.write(text.toUtf8());
  if (!file.commit()) cannotWrite(path, file.errorString());
}

namespace {

// The formats of a workbook's typed cells.
struct TXlsxFormats {
  lxw_format *bold, *dateFormat, *dateTimeFormat, *timeFormat;
};

void writeWorksheet(lxw_worksheet *ws, const TXlsxFormats &formats, const TZfSheet &sheet) {
  lxw_format *bold = formats.bold, *dateFormat = formats.dateFormat, *dateTimeFormat = formats.dateTimeFormat,
             *timeFormat = formats.timeFormat;
  for (size_t c = 0; c < sheet.Columns.size(); ++c)
    worksheet_write_string(ws, 0, lxw_col_t(c), sheet.Columns[c].Title.toUtf8().constData(), bold);
  lxw_row_t r = 1;
  for (const QVariantList &row : sheet.Rows) {
    for (qsizetype i = 0; i < qsizetype(sheet.Columns.size()) && i < row.size(); ++i) {
      const QVariant &v = row.at(i);
      const auto c = lxw_col_t(i);
      if (v.isNull()) continue;
      if (sheet.Columns[size_t(i)].Decimal) {
        bool ok = false;
        const double number = v.toString().toDouble(&ok);
        if (ok) {
          worksheet_write_number(ws, r, c, number, nullptr);
          continue;
        }
      }
      switch (v.metaType().id()) {
        case QMetaType::QDate: {
          lxw_datetime dt = excelDateTime(v.toDate(), {});
          worksheet_write_datetime(ws, r, c, &dt, dateFormat);
          break;
        }
        case QMetaType::QDateTime: {
          lxw_datetime dt = excelDateTime(v.toDateTime().date(), v.toDateTime().time());
          worksheet_write_datetime(ws, r, c, &dt, dateTimeFormat);
          break;
        }
        case QMetaType::QTime: {
          lxw_datetime dt = excelDateTime({}, v.toTime());
          worksheet_write_datetime(ws, r, c, &dt, timeFormat);
          break;
        }
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::Double:
        case QMetaType::Float:
          worksheet_write_number(ws, r, c, v.toDouble(), nullptr);
          break;
        case QMetaType::Bool:
          worksheet_write_boolean(ws, r, c, v.toBool(), nullptr);
          break;
        default:
          worksheet_write_string(ws, r, c, v.toString().toUtf8().constData(), nullptr);
      }
    }
    ++r;
  }
}

// A worksheet's name: at most 31 characters, none of those a workbook refuses, unique in the workbook.
QString worksheetName(const QString &name, QStringList &taken) {
  QString base = name;
  for (QChar c : {u'[', u']', u':', u'*', u'?', u'/', u'\\'}) base.replace(c, QLatin1Char('_'));
  base = base.left(31);
  if (base.isEmpty()) base = QStringLiteral("Dati");
  QString candidate = base;
  for (int n = 2; taken.contains(candidate, Qt::CaseInsensitive); ++n)
    candidate = base.left(31 - int(QString::number(n).size()) - 1) + QLatin1Char('_') + QString::number(n);
  taken << candidate;
  return candidate;
}

void writeWorkbook(const std::vector<TZfNamedSheet> &sheets, const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  lxw_workbook *book = workbook_new(name.constData());
  if (!book) cannotWrite(path, QStringLiteral("il file non si può creare"));
  TXlsxFormats formats{workbook_add_format(book), workbook_add_format(book), workbook_add_format(book),
                       workbook_add_format(book)};
  format_set_bold(formats.bold);
  format_set_num_format(formats.dateFormat, "dd/mm/yyyy");
  format_set_num_format(formats.dateTimeFormat, "dd/mm/yyyy hh:mm");
  format_set_num_format(formats.timeFormat, "hh:mm");
  QStringList taken;
  for (const TZfNamedSheet &sheet : sheets) {
    const QByteArray sheetName = sheet.Name.isEmpty() ? QByteArray() : worksheetName(sheet.Name, taken).toUtf8();
    lxw_worksheet *ws = workbook_add_worksheet(book, sheetName.isEmpty() ? nullptr : sheetName.constData());
    writeWorksheet(ws, formats, sheet.Sheet);
  }
  const lxw_error error = workbook_close(book);
  if (error != LXW_NO_ERROR) cannotWrite(path, QString::fromUtf8(lxw_strerror(error)));
}

}  // namespace

void ZfWriteSheetXlsx(const TZfSheet &sheet, const QString &path) { writeWorkbook({{QString(), sheet}}, path); }

TZfSheet ZfSheetOfDataSet(TZfQueryCollection *dataSet) {
  TZfSheet sheet;
  if (!dataSet || !dataSet->Active()) return sheet;
  dataSet->FetchAll();
  for (int field = 0; field < dataSet->FieldCount(); ++field) {
    TZfSheetColumn c;
    c.Title = dataSet->Fields(field).FieldName();
    c.Decimal = dataSet->Fields(field).Decimals() >= 0;
    sheet.Columns.push_back(c);
  }
  const int rows = dataSet->RecordCount();
  sheet.Rows.reserve(size_t(rows));
  for (int row = 0; row < rows; ++row) {
    QVariantList values;
    for (int field = 0; field < dataSet->FieldCount(); ++field) values << dataSet->RowValue(row, field);
    sheet.Rows.push_back(values);
  }
  return sheet;
}

QStringList ZfWriteSheets(const std::vector<TZfNamedSheet> &sheets, const QString &path) {
  if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
    writeWorkbook(sheets, path);
    return {path};
  }
  const QFileInfo file(path);
  const QString stem = file.dir().filePath(file.completeBaseName());
  const QString suffix = file.suffix().isEmpty() ? QStringLiteral("csv") : file.suffix();
  QStringList written;
  for (const TZfNamedSheet &sheet : sheets) {
    QString name = sheet.Name;
    for (QChar c : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'}) name.replace(c, QLatin1Char('_'));
    const QString target = sheets.size() == 1 ? path : stem + QLatin1Char('-') + name + QLatin1Char('.') + suffix;
    ZfWriteSheetCsv(sheet.Sheet, target);
    written << target;
  }
  return written;
}

void ZfWriteSheet(const TZfSheet &sheet, const QString &path) {
  if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
    ZfWriteSheetXlsx(sheet, path);
  else
    ZfWriteSheetCsv(sheet, path);
}
