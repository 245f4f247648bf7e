#include "host/data/ZfSheetWriter.h"

#include "host/data/ZfDatasetModel.h"
#include "host/data/ZfQueryCollection.h"  // the model's inline DataSet() needs the whole class
#include "host/db/ZfError.h"

#include <QDate>
#include <QDateTime>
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

void ZfWriteSheetXlsx(const TZfSheet &sheet, const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  lxw_workbook *book = workbook_new(name.constData());
  if (!book) cannotWrite(path, QStringLiteral("il file non si può creare"));
  lxw_worksheet *ws = workbook_add_worksheet(book, nullptr);
  lxw_format *bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format *dateFormat = workbook_add_format(book);
  format_set_num_format(dateFormat, "dd/mm/yyyy");
  lxw_format *dateTimeFormat = workbook_add_format(book);
  format_set_num_format(dateTimeFormat, "dd/mm/yyyy hh:mm");
  lxw_format *timeFormat = workbook_add_format(book);
  format_set_num_format(timeFormat, "hh:mm");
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
  const lxw_error error = workbook_close(book);
  if (error != LXW_NO_ERROR) cannotWrite(path, QString::fromUtf8(lxw_strerror(error)));
}

void ZfWriteSheet(const TZfSheet &sheet, const QString &path) {
  if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
    ZfWriteSheetXlsx(sheet, path);
  else
    ZfWriteSheetCsv(sheet, path);
}
