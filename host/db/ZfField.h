#pragma once

#include "host/ZfHostGlobal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

/// Data types of fields and parameters.
enum class TZfFieldType { Unknown, Integer, Largeint, String, Date, DateTime, Time, Float, Memo, Blob, Boolean };

/// The QVariant type that carries values of a field type.
ZFHOST_EXPORT QMetaType ZfMetaTypeOf(TZfFieldType type);
/// A null value of the given type (SQL NULL keeps its column's type).
/// Float columns that are exact decimals (TZfField::Decimals() >= 0) carry their value as text.
ZFHOST_EXPORT QVariant ZfNullOf(TZfFieldType type);

/// A value with a name and a type: common ground of fields and parameters.
class ZFHOST_EXPORT TZfValue {
 public:
  TZfValue() = default;
  TZfValue(const QString &name, TZfFieldType type) : name(name), type(type) {}

  QString Name() const { return name; }
  TZfFieldType DataType() const { return type; }
  void SetDataType(TZfFieldType t) { type = t; }

  const QVariant &Value() const { return value; }
  void SetValue(const QVariant &v) { value = v; }
  bool IsNull() const { return value.isNull(); }
  void Clear() { value = ZfNullOf(type); }

  QString AsString() const;
  int AsInteger() const;
  qint64 AsLargeInt() const;
  double AsFloat() const;
  QDate AsDate() const;
  QDateTime AsDateTime() const;
  bool AsBoolean() const;
  void SetAsString(const QString &v) { value = v; }
  void SetAsInteger(int v) { value = v; }
  void SetAsLargeInt(qint64 v) { value = v; }
  void SetAsFloat(double v) { value = v; }
  void SetAsDate(const QDate &v) { value = v; }
  void SetAsDateTime(const QDateTime &v) { value = v; }

 protected:
  QString name;
  TZfFieldType type = TZfFieldType::Unknown;
  QVariant value;
};

/// A column of a result: its value in the current row and what the database says about it.
class ZFHOST_EXPORT TZfField : public TZfValue {
 public:
  TZfField() = default;
  TZfField(const QString &name, TZfFieldType type, int size, bool required, const QString &origin,
           const QString &originField = {}, int decimals = -1)
      : TZfValue(name, type),
        size(size),
        required(required),
        origin(origin),
        originField(originField),
        decimals(decimals) {}
  /// Characters of a text column, bytes otherwise.
  int Size() const { return size; }
  bool Required() const { return required; }
  /// Table the column comes from (empty for expressions).
  QString Origin() const { return origin; }
  /// The column of Origin it is (empty for expressions).
  QString OriginField() const { return originField; }
  /// Fraction digits of an exact decimal (NUMERIC, DECIMAL), whose value is its text; -1 for every other type.
  int Decimals() const { return decimals; }
  /// The alias of Origin in the statement (empty when the database does not say).
  QString OriginAlias() const { return originAlias; }
  void SetOriginAlias(const QString &alias) { originAlias = alias; }

 private:
  int size = 0;
  bool required = false;
  QString origin;
  QString originField;
  int decimals = -1;
  QString originAlias;
};

/// A named statement parameter; its type may be set, or it follows the bound value.
class ZFHOST_EXPORT TZfParam : public TZfValue {
 public:
  using TZfValue::TZfValue;
};
