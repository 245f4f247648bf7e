#include "host/controls/ZfDBNumericEdit.h"

#include "host/data/ZfDataField.h"

#include <QFocusEvent>
#include <QLocale>
#include <QRegularExpressionValidator>

namespace {

QVariant parseNumber(QString text, bool decimals, bool *ok) {
  text = text.trimmed();
  *ok = true;
  if (text.isEmpty()) return {};
  if (!decimals) {
    const qlonglong n = text.toLongLong(ok);
    return *ok ? QVariant(n) : QVariant();
  }
  const double d = text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(ok);
  return *ok ? QVariant(d) : QVariant();
}

}  // namespace

TZfDBNumericEdit::TZfDBNumericEdit(QWidget *parent) : QLineEdit(parent), TZfDataControl(this) {
  setAlignment(Qt::AlignRight);
  SetDecimals(false);
  connect(this, &QLineEdit::textEdited, this, &TZfDBNumericEdit::edited);
  EditableChanged(Editable());
}

void TZfDBNumericEdit::SetDecimals(bool on) {
  decimals = on;
  const QString pattern = on ? QStringLiteral("-?[0-9]*[,.]?[0-9]*") : QStringLiteral("-?[0-9]*");
  delete validator();
  setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

QVariant TZfDBNumericEdit::Value() const {
  bool ok = false;
  return parseNumber(text(), decimals, &ok);
}

bool TZfDBNumericEdit::EntryValue(QVariant &value, QString &message) const {
  bool ok = false;
  value = parseNumber(text(), decimals, &ok);
  if (!ok) message = QStringLiteral("\"%1\" non è un numero.").arg(text());
  return ok;
}

void TZfDBNumericEdit::DisplayValue(const QVariant &value) {
  if (value.isNull()) {
    clear();
  } else if (decimals) {
    QLocale italian(QLocale::Italian);
    italian.setNumberOptions(QLocale::OmitGroupSeparator);
    setText(italian.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest));
  } else {
    setText(QString::number(value.toLongLong()));
  }
}

void TZfDBNumericEdit::EditableChanged(bool editable) { setReadOnly(!editable); }

void TZfDBNumericEdit::FieldBound(TZfDataField *field) { SetDecimals(field->DataType() == TZfFieldType::Float); }

void TZfDBNumericEdit::edited() {
  if (!UserEdit()) return;
  // A partial entry ("-", "3,") is written when it becomes a number, or checked when the user leaves.
  QVariant value;
  QString message;
  if (EntryValue(value, message)) WriteEntry();
}

void TZfDBNumericEdit::focusOutEvent(QFocusEvent *event) {
  QLineEdit::focusOutEvent(event);
  ControlExit(event->reason());
}
