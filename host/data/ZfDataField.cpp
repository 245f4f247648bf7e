#include "host/data/ZfDataField.h"

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfDecimal.h"
#include "host/db/ZfWallClock.h"

namespace {

QDate dateOf(const QVariant &v, bool *ok) {
  if (v.metaType().id() == QMetaType::QDate) return v.toDate();
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
  const QString s = v.toString().trimmed();
  QDate d = QDate::fromString(s, Qt::ISODate);
  if (!d.isValid()) d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
  *ok = d.isValid();
  return d;
}

}  // namespace

QVariant ZfValueOfType(const QVariant &value, TZfFieldType type, bool *ok, int decimals) {
  bool good = true;
  QVariant result;
  const bool emptyText = value.metaType().id() == QMetaType::QString && value.toString().trimmed().isEmpty();
  if (value.isNull() || (emptyText && type != TZfFieldType::String && type != TZfFieldType::Memo)) {
    result = ZfNullOf(type);
  } else {
    switch (type) {
      case TZfFieldType::Integer: {
        const qlonglong x = value.metaType().id() == QMetaType::QString ? value.toString().trimmed().toLongLong(&good)
                                                                        : value.toLongLong(&good);
        good = good && x >= INT_MIN && x <= INT_MAX;
        if (good && value.metaType().id() == QMetaType::Double) good = value.toDouble() == double(x);
        result = int(x);
        break;
      }
      case TZfFieldType::Largeint:
        result = value.metaType().id() == QMetaType::QString ? value.toString().trimmed().toLongLong(&good)
                                                             : value.toLongLong(&good);
        if (good && value.metaType().id() == QMetaType::Double) good = value.toDouble() == double(result.toLongLong());
        break;
      case TZfFieldType::Float:
        if (decimals >= 0) {
          qint64 scaled = 0;
          good = ZfDecimal::ToScaled(ZfDecimal::Text(value), decimals, &scaled);
          result = ZfDecimal::FromScaled(scaled, decimals);
          break;
        }
        result = value.metaType().id() == QMetaType::QString
                     ? QString(value.toString().trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&good)
                     : value.toDouble(&good);
        break;
      case TZfFieldType::Boolean:
        if (value.metaType().id() == QMetaType::QString) {
          const QString s = value.toString().trimmed().toUpper();
          good = s == QLatin1String("1") || s == QLatin1String("0") || s == QLatin1String("TRUE") ||
                 s == QLatin1String("FALSE");
          result = s == QLatin1String("1") || s == QLatin1String("TRUE");
        } else {
          result = value.toBool();
        }
        break;
      case TZfFieldType::Date:
        result = dateOf(value, &good);
        break;
      case TZfFieldType::DateTime:
        if (value.metaType().id() == QMetaType::QDateTime) {
          result = ZfWallClock(value.toDateTime());
          good = result.toDateTime().isValid();
        } else if (value.metaType().id() == QMetaType::QDate) {
          result = ZfWallClock(value.toDate());
          good = result.toDateTime().isValid();
        } else {
          const QDateTime t = ZfWallClockFromString(value.toString());
          good = t.isValid();
          result = t;
        }
        break;
      case TZfFieldType::Time:
        result = value.metaType().id() == QMetaType::QTime ? value.toTime()
                                                           : QTime::fromString(value.toString().trimmed(), Qt::ISODate);
        good = result.toTime().isValid();
        break;
      case TZfFieldType::String:
      case TZfFieldType::Memo:
        result = value.toString();
        break;
      case TZfFieldType::Blob:
        result = value.toByteArray();
        break;
      case TZfFieldType::Unknown:
        result = value;
        break;
    }
  }
  if (ok) *ok = good;
  return good ? result : QVariant();
}

TZfDataField::TZfDataField(TZfQueryCollection *dataSet, int index, const TZfField &column)
    : dataSet(dataSet),
      index(index),
      name(column.Name()),
      type(column.DataType()),
      size(column.Size()),
      required(column.Required()),
      origin(column.Origin()),
      originField(column.OriginField()),
      originAlias(column.OriginAlias()),
      decimals(column.Decimals()) {}

QVariant TZfDataField::Value() const { return dataSet->currentValue(index); }

void TZfDataField::SetValue(const QVariant &value) { dataSet->setBufferValue(index, value); }

QVariant TZfDataField::OldValue() const { return dataSet->oldValue(index); }

TZfValue TZfDataField::asValue() const {
  TZfValue v(name, type);
  v.SetValue(Value());
  return v;
}

QString TZfDataField::AsString() const { return asValue().AsString(); }
int TZfDataField::AsInteger() const { return asValue().AsInteger(); }
qint64 TZfDataField::AsLargeInt() const { return asValue().AsLargeInt(); }
double TZfDataField::AsFloat() const { return asValue().AsFloat(); }
QDate TZfDataField::AsDate() const { return asValue().AsDate(); }
QDateTime TZfDataField::AsDateTime() const { return asValue().AsDateTime(); }
bool TZfDataField::AsBoolean() const { return asValue().AsBoolean(); }
