#include "registry/data/qpaUQrySupport.h"

#include "host/data/ZfFieldValue.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfTransaction.h"
#include "host/support/ZfFormat.h"

QString D2mdy(const QDate &date) {
  return QString::asprintf("%02d/%02d/%04d", date.month(), date.day(), date.year());
}

QString Date2Param(const QDate &date) {
  return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QString DeleteDblSpaces(const QString &text) {
  QString result = text;
  while (result.contains(QLatin1String("  "))) result.replace(QLatin1String("  "), QLatin1String(" "));
  while (result.contains(QLatin1String("\r\n\r\n"))) result.replace(QLatin1String("\r\n\r\n"), QLatin1String("\r\n"));
  return result;
}

QString LoadQueryStr(const QString &sql) { return DeleteDblSpaces(sql); }

QString StrConv_apice2(const QString &text) {
  return QString(text).replace(QLatin1Char('\''), QLatin1String("''"));
}

QString FmtVal4Query(const QString &value, TFmtValueType type) {
  if (value.isEmpty()) {
    switch (type) {
      case fvtUguale: return QStringLiteral(" IS NULL ");
      case fvtDiverso: return QStringLiteral(" IS NOT NULL ");
      default: return QStringLiteral(" NULL ");
    }
  }
  const QString literal = QLatin1Char('\'') + StrConv_apice2(value) + QLatin1Char('\'');
  switch (type) {
    case fvtUguale: return QStringLiteral(" = ") + literal;
    case fvtDiverso: return QStringLiteral(" <> ") + literal;
    default: return literal;
  }
}

namespace {

enum class DateOrder { MDY, DMY, YMD };

// The first of the letters d, m, y in the format decides; none means month first.
DateOrder dateOrderOf(const QString &format) {
  for (const QChar c : format) {
    switch (c.toLower().unicode()) {
      case 'y': return DateOrder::YMD;
      case 'm': return DateOrder::MDY;
      case 'd': return DateOrder::DMY;
      default: break;
    }
  }
  return DateOrder::MDY;
}

// The parts of a typed date: numbers of at most four digits, each allowed blanks before it, between separators.
class DateScanner {
 public:
  DateScanner(const QString &text, QChar separator) : text(text), separator(separator) {}

  bool atEnd() const { return pos >= text.size(); }

  void skipBlanks() {
    while (pos < text.size() && text[pos] == u' ') ++pos;
  }

  bool number(int &value, int &digits) {
    skipBlanks();
    const qsizetype start = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9' && value < 1000)
      value = value * 10 + (text[pos++].unicode() - '0');
    digits = int(pos - start);
    return digits > 0;
  }

  bool separatorHere() {
    if (separator == u' ') {
      const qsizetype start = pos;
      skipBlanks();
      if (pos > start) return true;
    }
    if (pos < text.size() && text[pos].toLower() == separator.toLower()) {
      ++pos;
      return true;
    }
    return false;
  }

 private:
  const QString &text;
  QChar separator;
  qsizetype pos = 0;
};

// The year may be left out (this year) or given with two digits (within the hundred years that begin fifty years
// ago), and a separator may end the text.
QDate scanDate(const QString &text, const QString &format, QChar separator) {
  const DateOrder order = dateOrderOf(format);
  DateScanner scan(text, separator);
  int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
  if (!scan.number(n1, l1) || !scan.separatorHere() || !scan.number(n2, l2)) return {};
  const int currentYear = QDate::currentDate().year();
  int y = currentYear, m = 0, d = 0;
  if (scan.separatorHere()) {
    if (!scan.number(n3, l3)) return {};
    int yearDigits = l3;
    switch (order) {
      case DateOrder::MDY: y = n3; m = n1; d = n2; break;
      case DateOrder::DMY: y = n3; m = n2; d = n1; break;
      case DateOrder::YMD: y = n1; m = n2; d = n3; yearDigits = l1; break;
    }
    if (yearDigits <= 2) {
      const int centuryBase = currentYear - 50;
      y += centuryBase / 100 * 100;
      if (y < centuryBase) y += 100;
    }
  } else if (order == DateOrder::DMY) {
    d = n1;
    m = n2;
  } else {
    m = n1;
    d = n2;
  }
  scan.separatorHere();
  scan.skipBlanks();
  if (!scan.atEnd() || y < 1 || y > 9999) return {};
  return QDate(y, m, d);
}

}  // namespace

QDate StrFmtToDate(const QString &text, const QString &format, QChar separator) {
  const QDate date = scanDate(text, format, separator);
  if (!date.isValid())
    throw EZfError(QStringLiteral("'%1' non è una data valida").arg(text), 0, TZfErrorKind::ConversionError);
  return date;
}

QVariant GetRecordValue(TZfSQLConnection *connection, const QString &sql, const QString &field,
                        const QVariantList &args) {
  TZfQuery query(connection);
  query.SetSQL(Format(LoadQueryStr(sql), args));
  query.Open();
  if (query.Eof()) return 0;
  return query.FieldByName(field).Value();
}

int GetId(TZfSQLConnection *connection, const QString &table) {
  TZfQuery query(connection);
  query.SetSQL(QStringLiteral("SELECT ICNTID FROM PYGETID(:STABLENAME)"));
  query.ParamByName(QStringLiteral("STABLENAME")).SetValue(table);
  query.Open();
  if (query.Eof() || query.Fields(0).IsNull()) return 0;
  return query.Fields(0).AsInteger();
}

int RecordDuplicate(TZfSQLConnection *connection, const QString &table, const QString &keyField, int keyValue) {
  // The key is drawn and the copy written in one write transaction: the caller's, or one of its own.
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  TZfQuery source(connection);
  source.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(table, keyField).arg(keyValue));
  source.Open();
  if (source.Eof())
    throw EZfError(QStringLiteral("Nella tabella %1 non c'è la riga con %2 = %3.").arg(table, keyField).arg(keyValue));

  TZfFieldValue values;
  const int newKey = GenerateID(values, connection, table);

  QStringList columns, params;
  for (const TZfField &field : source.FieldList()) {
    columns << field.Name();
    params << QLatin1Char(':') + field.Name();
  }
  TZfQuery copy(connection);
  copy.SetSQL(QStringLiteral("INSERT INTO %1 (%2)\nVALUES (%3)")
                  .arg(table, columns.join(QLatin1String(", ")), params.join(QLatin1String(", "))));
  for (const TZfField &field : source.FieldList()) {
    TZfParam &param = copy.ParamByName(field.Name());
    param.SetDataType(field.DataType());
    param.SetValue(field.Name().compare(keyField, Qt::CaseInsensitive) == 0 ? QVariant(newKey) : field.Value());
  }
  copy.ExecSQL();
  transaction.Commit();
  return newKey;
}
