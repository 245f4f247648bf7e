#include "host/controls/ZfDBEdit.h"

#include "host/data/ZfDataField.h"
#include "host/data/ZfDatasetModel.h"

#include <QFocusEvent>
#include <QValidator>

namespace {

// Puts what is typed in the edit's letter case as it is typed.
class TZfCaseValidator : public QValidator {
 public:
  TZfCaseValidator(TZfCharCase charCase, QObject *parent) : QValidator(parent), charCase(charCase) {}
  State validate(QString &input, int &) const override {
    input = charCase == ecUpperCase ? input.toUpper() : input.toLower();
    return Acceptable;
  }

 private:
  TZfCharCase charCase;
};

}  // namespace

TZfDBEdit::TZfDBEdit(QWidget *parent) : QLineEdit(parent), TZfDataControl(this) {
  connect(this, &QLineEdit::textEdited, this, &TZfDBEdit::edited);
  EditableChanged(Editable());
}

void TZfDBEdit::SetCharCase(TZfCharCase value) {
  charCase = value;
  delete validator();
  setValidator(value == ecNormal ? nullptr : new TZfCaseValidator(value, this));
}

QVariant TZfDBEdit::Value() const { return text().isEmpty() ? QVariant() : QVariant(text()); }

void TZfDBEdit::DisplayValue(const QVariant &value) { setText(TZfDatasetModel::DisplayText(value)); }

void TZfDBEdit::EditableChanged(bool editable) { setReadOnly(!editable); }

void TZfDBEdit::FieldBound(TZfDataField *field) {
  // A memo's size is that of its blob id, not of its text.
  const bool text = field->DataType() == TZfFieldType::String;
  setMaxLength(text && field->Size() > 0 ? field->Size() : 32767);
}

void TZfDBEdit::edited() {
  if (UserEdit()) WriteEntry();
}

void TZfDBEdit::focusOutEvent(QFocusEvent *event) {
  QLineEdit::focusOutEvent(event);
  ControlExit(event->reason());
}
