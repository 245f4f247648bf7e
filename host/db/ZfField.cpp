#include "host/db/ZfField.h"

#include "host/db/ZfWallClock.h"


QMetaType ZfMetaTypeOf(TZfFieldType type) {
  switch (type) {
    case TZfFieldType::Integer: return QMetaType::fromType<int>();
    case TZfFieldType::Largeint: return QMetaType::fromType<qlonglong>();
    case TZfFieldType::String:
    case TZfFieldType::Memo: return QMetaType::fromType<QString>();
    case TZfFieldType::Date: return QMetaType::fromType<QDate>();
    case TZfFieldType::DateTime: return QMetaType::fromType<QDateTime>();
    case TZfFieldType::Time: return QMetaType::fromType<QTime>();
    case TZfFieldType::Float: return QMetaType::fromType<double>();
    case TZfFieldType::Blob: return QMetaType::fromType<QByteArray>();
    case TZfFieldType::Boolean: return QMetaType::fromType<bool>();
    case TZfFieldType::Unknown: break;
  }
  return {};
}

QVariant ZfNullOf(TZfFieldType type) {
  const QMetaType meta = ZfMetaTypeOf(type);
  return meta.isValid() ? QVariant(meta, nullptr) : QVariant();
}

QString TZfValue::AsString() const {
  if (value.isNull()) return {};
  if (value.metaType() == QMetaType::fromType<QDate>()) return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  return value.toString();
}

int TZfValue::AsInteger() const { return value.isNull() ? 0 : value.toInt(); }

qint64 TZfValue::AsLargeInt() const { return value.isNull() ? 0 : value.toLongLong(); }

double TZfValue::AsFloat() const { return value.isNull() ? 0.0 : value.toDouble(); }

QDate TZfValue::AsDate() const {
  if (value.isNull()) return {};
  if (value.metaType() == QMetaType::fromType<QDateTime>()) return value.toDateTime().date();
  return value.toDate();
}

QDateTime TZfValue::AsDateTime() const {
  if (value.isNull()) return {};
  if (value.metaType() == QMetaType::fromType<QDate>()) return ZfWallClock(value.toDate());
  return ZfWallClock(value.toDateTime());
}

bool TZfValue::AsBoolean() const { return !value.isNull() && value.toBool(); }
