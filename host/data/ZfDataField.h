#pragma once

#include "host/ZfHostGlobal.h"
#include "host/db/ZfField.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class TZfQueryCollection;

/// A value converted to a field type: null stays null (of that type), an empty text becomes null for a field
/// that is not text; *ok is false when the value does not fit. A Float with decimals >= 0 is an exact decimal:
/// its value is its text with that many fraction digits. A date and time becomes a wall-clock value.
ZFHOST_EXPORT QVariant ZfValueOfType(const QVariant &value, TZfFieldType type, bool *ok = nullptr, int decimals = -1);

/// A column of a query collection. Its value is the current record's: the edit buffer while the collection is
/// inserting or editing, the row itself otherwise (and while a save runs its statements). A field lives while
/// its collection is open.
class ZFHOST_EXPORT TZfDataField {
 public:
  TZfDataField(TZfQueryCollection *dataSet, int index, const TZfField &column);

  TZfQueryCollection *DataSet() const { return dataSet; }
  int Index() const { return index; }
  QString FieldName() const { return name; }
  TZfFieldType DataType() const { return type; }
  /// Characters of a text column, bytes otherwise.
  int Size() const { return size; }
  bool Required() const { return required; }
  /// The table the column comes from (empty for expressions).
  QString Origin() const { return origin; }
  /// The column of Origin it is (empty for expressions).
  QString OriginField() const { return originField; }
  /// The alias of Origin in the SELECT (empty when not known).
  QString OriginAlias() const { return originAlias; }
  /// Fraction digits of an exact decimal, whose value is its text; -1 for every other field.
  int Decimals() const { return decimals; }
  /// The name the user knows the field by, in messages (the field name unless set).
  QString DisplayLabel() const { return displayLabel.isEmpty() ? name : displayLabel; }
  void SetDisplayLabel(const QString &label) { displayLabel = label; }
  /// True when the field was given a label (a field without one is not shown to the user by name).
  bool HasDisplayLabel() const { return !displayLabel.isEmpty(); }

  QVariant Value() const;
  /// Writes the edit buffer; the value is converted to the field's type (EZfError when it does not fit,
  /// or when the collection is not inserting or editing).
  void SetValue(const QVariant &value);
  /// The row's value before the edit (null while inserting).
  QVariant OldValue() const;
  bool IsNull() const { return Value().isNull(); }
  void Clear() { SetValue(QVariant()); }

  QString AsString() const;
  int AsInteger() const;
  qint64 AsLargeInt() const;
  double AsFloat() const;
  QDate AsDate() const;
  QDateTime AsDateTime() const;
  bool AsBoolean() const;
  void SetAsString(const QString &v) { SetValue(v); }
  void SetAsInteger(int v) { SetValue(v); }
  void SetAsFloat(double v) { SetValue(v); }
  void SetAsDate(const QDate &v) { SetValue(v); }
  void SetAsDateTime(const QDateTime &v) { SetValue(v); }

 private:
  TZfValue asValue() const;

  TZfQueryCollection *dataSet;
  int index;
  QString name;
  TZfFieldType type;
  int size;
  bool required;
  QString origin;
  QString originField;
  QString originAlias;
  int decimals;
  QString displayLabel;
};
