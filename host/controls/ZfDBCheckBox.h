#pragma once

#include "host/ZfHostGlobal.h"
#include "host/controls/ZfDataControl.h"

#include <QCheckBox>

/// Data-aware check box: checked when the field holds ValueChecked (1 unless set), unchecked otherwise; a new
/// record starts with the default state (unchecked unless set).
class ZFHOST_EXPORT TZfDBCheckBox : public QCheckBox, public TZfDataControl {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TZfDataSource *DataSource READ DataSource WRITE SetDataSource)

 public:
  explicit TZfDBCheckBox(QWidget *parent = nullptr);
  TZfDBCheckBox(const QString &caption, QWidget *parent);

  void SetValueChecked(const QVariant &value);
  QVariant ValueChecked() const { return valueChecked; }
  void SetValueUnchecked(const QVariant &value);
  QVariant ValueUnchecked() const { return valueUnchecked; }
  void SetDefaultChecked(bool checked);
  bool DefaultChecked() const { return defaultChecked; }
  QVariant Value() const override;

 protected:
  void DisplayValue(const QVariant &value) override;
  void EditableChanged(bool editable) override;
  void nextCheckState() override;
  void focusOutEvent(QFocusEvent *event) override;

 private:
  QVariant valueChecked = 1;
  QVariant valueUnchecked = 0;
  bool defaultChecked = false;
  bool editable = true;
};
