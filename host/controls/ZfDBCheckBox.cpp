#include "host/controls/ZfDBCheckBox.h"

#include <QFocusEvent>

namespace {

bool sameValue(const QVariant &a, const QVariant &b) {
  if (a.isNull() || b.isNull()) return false;
  return a.toString().trimmed().compare(b.toString().trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

TZfDBCheckBox::TZfDBCheckBox(QWidget *parent) : QCheckBox(parent), TZfDataControl(this) {
  SetDefaultValue(valueUnchecked);
}

TZfDBCheckBox::TZfDBCheckBox(const QString &caption, QWidget *parent) : TZfDBCheckBox(parent) { setText(caption); }

void TZfDBCheckBox::SetValueChecked(const QVariant &value) {
  valueChecked = value;
  SetDefaultChecked(defaultChecked);
}

void TZfDBCheckBox::SetValueUnchecked(const QVariant &value) {
  valueUnchecked = value;
  SetDefaultChecked(defaultChecked);
}

void TZfDBCheckBox::SetDefaultChecked(bool checked) {
  defaultChecked = checked;
  SetDefaultValue(checked ? valueChecked : valueUnchecked);
}

QVariant TZfDBCheckBox::Value() const { return isChecked() ? valueChecked : valueUnchecked; }

void TZfDBCheckBox::DisplayValue(const QVariant &value) {
  // A field that holds a boolean compares as 1/0.
  const QVariant v = value.metaType().id() == QMetaType::Bool ? QVariant(value.toBool() ? 1 : 0) : value;
  setChecked(sameValue(v, valueChecked));
}

void TZfDBCheckBox::EditableChanged(bool value) { editable = value; }

void TZfDBCheckBox::nextCheckState() {
  if (!editable || !UserEdit()) return;
  QCheckBox::nextCheckState();
  WriteEntry();
}

void TZfDBCheckBox::focusOutEvent(QFocusEvent *event) {
  QCheckBox::focusOutEvent(event);
  ControlExit(event->reason());
}
