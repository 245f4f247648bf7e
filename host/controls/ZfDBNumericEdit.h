#pragma once

#include "host/ZfHostGlobal.h"
#include "host/controls/ZfDataControl.h"

#include <QLineEdit>

/// Data-aware edit of a number: whole numbers for integer fields, decimals (written with a comma) for the
/// others. Only digits, a sign and the decimal separator can be typed; an empty edit writes NULL.
class ZFHOST_EXPORT TZfDBNumericEdit : public QLineEdit, public TZfDataControl {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TZfDataSource *DataSource READ DataSource WRITE SetDataSource)

 public:
  explicit TZfDBNumericEdit(QWidget *parent = nullptr);

  /// Decimals allowed; set from the field when it is bound.
  void SetDecimals(bool on);
  bool Decimals() const { return decimals; }
  QVariant Value() const override;

 protected:
  void DisplayValue(const QVariant &value) override;
  void EditableChanged(bool editable) override;
  void FieldBound(TZfDataField *field) override;
  bool EntryValue(QVariant &value, QString &message) const override;
  void focusOutEvent(QFocusEvent *event) override;

 private:
  void edited();

  bool decimals = false;
};
