#include "host/controls/ZfDBDateEdit.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

TZfDBDateEdit::TZfDBDateEdit(QWidget *parent) : QLineEdit(parent), TZfDataControl(this) {
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]{0,10}")), this));
  setPlaceholderText(QStringLiteral("gg/mm/aaaa"));
  connect(this, &QLineEdit::textEdited, this, &TZfDBDateEdit::edited);
  EditableChanged(Editable());
}

QString TZfDBDateEdit::DateText(const QDate &date) {
  return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate TZfDBDateEdit::ParseDate(const QString &text, QString *message) {
  static const QRegularExpression slashed(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d+)$"));
  static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
  QRegularExpressionMatch m = slashed.match(text.trimmed());
  if (!m.hasMatch()) m = packed.match(text.trimmed());
  auto fail = [&](const QString &why) {
    if (message) *message = why;
    return QDate();
  };
  if (!m.hasMatch() || m.captured(3).size() != 4)
    return fail(QStringLiteral("\"%1\" non è una data: scriverla come gg/mm/aaaa, con l'anno di quattro cifre.")
                    .arg(text.trimmed()));
  const int day = m.captured(1).toInt(), month = m.captured(2).toInt(), year = m.captured(3).toInt();
  if (month < 1 || month > 12)
    return fail(QStringLiteral("La data %1 non esiste: i mesi vanno da 1 a 12.").arg(text.trimmed()));
  if (year < 1) return fail(QStringLiteral("La data %1 non esiste: l'anno 0000 non c'è.").arg(text.trimmed()));
  const QDate first(year, month, 1);
  if (day < 1 || day > first.daysInMonth()) {
    const QLocale italian(QLocale::Italian);
    return fail(QStringLiteral("La data %1 non esiste: %2 %3 ha %4 giorni.")
                    .arg(text.trimmed(), italian.standaloneMonthName(month), QString::number(year))
                    .arg(first.daysInMonth()));
  }
  return QDate(year, month, day);
}

QDate TZfDBDateEdit::Date() const { return text().trimmed().isEmpty() ? QDate() : ParseDate(text()); }

QVariant TZfDBDateEdit::Value() const {
  const QDate date = Date();
  return date.isValid() ? QVariant(date) : QVariant();
}

bool TZfDBDateEdit::EntryValue(QVariant &value, QString &message) const {
  value = QVariant();
  if (text().trimmed().isEmpty()) return true;
  const QDate date = ParseDate(text(), &message);
  if (!date.isValid()) return false;
  value = date;
  return true;
}

void TZfDBDateEdit::DisplayValue(const QVariant &value) {
  if (value.isNull())
    clear();
  else
    setText(DateText(value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate()));
}

void TZfDBDateEdit::EditableChanged(bool editable) { setReadOnly(!editable); }

void TZfDBDateEdit::edited() {
  // The date is checked and written when the user leaves the edit: a half-typed date is no date yet.
  UserEdit();
}

void TZfDBDateEdit::ShowCalendar() {
  if (!Editable()) return;
  if (!calendar) {
    calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("calDate"));
    calendar->setWindowFlags(Qt::Popup);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setLocale(QLocale(QLocale::Italian));
    connect(calendar, &QCalendarWidget::activated, this, &TZfDBDateEdit::calendarChosen);
    connect(calendar, &QCalendarWidget::clicked, this, &TZfDBDateEdit::calendarChosen);
  }
  const QDate shown = Date();
  calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
  calendar->move(mapToGlobal(QPoint(0, height())));
  calendar->show();
  calendar->setFocus(Qt::PopupFocusReason);
}

void TZfDBDateEdit::calendarChosen(const QDate &date) {
  calendar->hide();
  setFocus(Qt::PopupFocusReason);
  if (!UserEdit()) return;
  setText(DateText(date));
}

void TZfDBDateEdit::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F8 && event->modifiers() == Qt::NoModifier) {
    ShowCalendar();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TZfDBDateEdit::focusOutEvent(QFocusEvent *event) {
  QLineEdit::focusOutEvent(event);
  ControlExit(event->reason());
}
