#pragma once

#include "host/ZfHostGlobal.h"
#include "host/controls/ZfDataControl.h"

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

/// Data-aware date edit: dd/mm/yyyy with a four-digit year; F8 opens a calendar. The date is checked and
/// written when the user leaves the edit (or the record is saved): an impossible date (31/04, 29/02 of a common
/// year) is refused with a message that says why, and the focus stays; then OnValidate may refuse it too.
class ZFHOST_EXPORT TZfDBDateEdit : public QLineEdit, public TZfDataControl {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TZfDataSource *DataSource READ DataSource WRITE SetDataSource)

 public:
  explicit TZfDBDateEdit(QWidget *parent = nullptr);

  /// The date typed, or an invalid date when the text is empty or no date.
  QDate Date() const;
  QVariant Value() const override;
  /// Opens the calendar on the date shown (today when none).
  void ShowCalendar();
  QCalendarWidget *Calendar() const { return calendar; }

  /// The text of a date as the edit shows it.
  static QString DateText(const QDate &date);
  /// Reads "dd/mm/yyyy" (or "ddmmyyyy"); an invalid date with the reason in message when the text is none.
  static QDate ParseDate(const QString &text, QString *message = nullptr);

 protected:
  void DisplayValue(const QVariant &value) override;
  void EditableChanged(bool editable) override;
  bool EntryValue(QVariant &value, QString &message) const override;
  void keyPressEvent(QKeyEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

 private:
  void edited();
  void calendarChosen(const QDate &date);

  QCalendarWidget *calendar = nullptr;
};
