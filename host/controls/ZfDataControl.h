#pragma once

#include "host/ZfHostGlobal.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"  // TZfDataSource::DataSet() needs the whole class

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

class QWidget;
class TZfDataControl;
class TZfDataField;

/// The tie of a data-aware control to its data source. It lives as a child of the control's widget, so a frame
/// finds every control bound to its data source among its children, and it carries the control's change
/// notification.
class ZFHOST_EXPORT TZfDataLink : public QObject {
  Q_OBJECT

 public:
  TZfDataLink(TZfDataControl *control, QWidget *widget);
  TZfDataControl *Control() const { return control; }

 signals:
  /// The value the control shows changed: the user entered one, or the field shows another.
  void ValueChanged();

 private:
  friend class TZfDataControl;
  void attach(TZfDataSource *source);

  TZfDataControl *control;
  QPointer<TZfDataSource> source;
};

/// What every data-aware control shares: the data source and the field it is bound to, the value it shows,
/// whether that is null, and the change notification (DataLink()->ValueChanged). A control shows the field of
/// the current record; when the user changes it, the control starts the edit of the record through the data
/// source (auto-edit) and writes the field, at once or when the user leaves it. Leaving a changed control checks
/// the entry first (the control's own checks, then OnValidate); a refused entry is reported and keeps the focus.
class ZFHOST_EXPORT TZfDataControl {
 public:
  explicit TZfDataControl(QWidget *widget);
  virtual ~TZfDataControl();
  TZfDataControl(const TZfDataControl &) = delete;
  TZfDataControl &operator=(const TZfDataControl &) = delete;

  TZfDataSource *DataSource() const { return link->source; }
  void SetDataSource(TZfDataSource *source);
  QString DataField() const { return dataField; }
  void SetDataField(const QString &field);
  /// The bound field while its data set is open, otherwise nullptr.
  TZfDataField *Field() const;
  QWidget *Widget() const { return widget; }
  TZfDataLink *DataLink() const { return link; }
  /// The data-aware control of a widget, or nullptr.
  static TZfDataControl *Of(const QWidget *widget);

  /// The value the control shows (null when it shows nothing).
  virtual QVariant Value() const = 0;
  bool IsNull() const { return Value().isNull(); }
  /// Shows the value and writes it as an entry of the user would be written (starting the edit of the record);
  /// false when the control cannot write now. An unbound control only shows it.
  bool SetValue(const QVariant &value);

  /// Written into the field of a new record that has none when the record is started.
  void SetDefaultValue(const QVariant &value) { defaultValue = value; }
  QVariant DefaultValue() const { return defaultValue; }
  void SetReadOnly(bool on);
  bool ReadOnly() const { return readOnly; }
  /// True when the user can change the value now (not read-only, and the record can be edited).
  bool Editable() const;

  /// Checks and writes an entry of the user that has not been checked yet; false when it is refused (the user
  /// has been told and the focus is back in the control).
  bool UpdateRecord();
  /// True while an entry of the user has not been checked yet.
  bool EntryPending() const { return unchecked || pending; }

  /// Checks an entry when the user leaves the control (and before the record is saved): clear valid to refuse
  /// it, with message for the user; raising EAbort refuses it silently.
  std::function<void(QWidget *sender, bool &valid, QString &message)> OnValidate;

 protected:
  /// Shows a value of the field (null: nothing); it replaces any entry of the user.
  virtual void DisplayValue(const QVariant &value) = 0;
  /// The control becomes writable or read-only.
  virtual void EditableChanged(bool editable) = 0;
  /// A field has been bound (its data set opened): the control may take its size.
  virtual void FieldBound(TZfDataField *) {}
  /// The value the user's entry stands for; false, with a message, when it stands for none.
  virtual bool EntryValue(QVariant &value, QString &message) const;
  /// A value has been written to the field by this control.
  virtual void EntryWritten(const QVariant &) {}

  /// The user is changing what the control shows: starts the edit of the record. False when the record cannot
  /// be edited now; the control then shows the field again.
  bool UserEdit();
  /// Writes the entry to the field at once (for entries that are always values).
  bool WriteEntry();
  /// Leaving the control: checks and writes a pending entry. Leaving towards a popup or another window is no exit.
  void ControlExit(Qt::FocusReason reason);
  /// Forgets the user's entry and shows the field again.
  void DropEntry();

 private:
  friend class TZfDataLink;
  void dataChanged(const QString &field);
  void stateChanged();
  void refresh();
  bool canModify() const;
  bool writeField(const QVariant &value);
  void refuse();

  QWidget *widget;
  TZfDataLink *link;
  QString dataField;
  QVariant defaultValue;
  QVariant shown;
  TZfDataField *boundField = nullptr;
  bool readOnly = false;
  bool writing = false;
  bool pending = false;    // an entry not yet written to the field
  bool unchecked = false;  // an entry not yet checked
  bool checking = false;
  bool exiting = false;
  int lastState = TZfDataSource::dsBrowse;
};
