#pragma once

#include "host/ZfHostGlobal.h"
#include "host/controls/ZfDataControl.h"

#include <QLineEdit>

/// Letter case an edit forces on what the user types.
enum TZfCharCase { ecNormal, ecUpperCase, ecLowerCase };

/// Data-aware one-line text edit: the text of a field, written at every change; an empty text writes NULL.
/// Its length is limited to the column's; the letter case can be forced.
class ZFHOST_EXPORT TZfDBEdit : public QLineEdit, public TZfDataControl {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TZfDataSource *DataSource READ DataSource WRITE SetDataSource)

 public:
  explicit TZfDBEdit(QWidget *parent = nullptr);

  void SetCharCase(TZfCharCase value);
  TZfCharCase CharCase() const { return charCase; }
  QVariant Value() const override;

 protected:
  void DisplayValue(const QVariant &value) override;
  void EditableChanged(bool editable) override;
  void FieldBound(TZfDataField *field) override;
  void focusOutEvent(QFocusEvent *event) override;

 private:
  void edited();

  TZfCharCase charCase = ecNormal;
};
