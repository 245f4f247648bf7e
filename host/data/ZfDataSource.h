#pragma once

#include "host/ZfHostGlobal.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

class TZfQueryCollection;

/// Binds a query collection to the controls that show and edit it: tells them of every change (DataChange,
/// StateChange) and lets a control write through it (auto-edit).
class ZFHOST_EXPORT TZfDataSource : public QObject {
  Q_OBJECT

 public:
  static constexpr int dsBrowse = 0;
  static constexpr int dsInsert = 1;
  static constexpr int dsEdit = 2;

  explicit TZfDataSource(QObject *parent = nullptr);

  void SetDataSet(TZfQueryCollection *dataSet);
  TZfQueryCollection *DataSet() const { return dataSet; }
  /// dsBrowse, dsInsert or dsEdit (dsBrowse also without an open dataset).
  int State() const;
  /// A disabled source tells its controls nothing; enabling it again tells them everything.
  void SetEnabled(bool on);
  bool Enabled() const { return enabled; }
  /// Controls put the dataset in edit by themselves when the user types (default on).
  void SetAutoEdit(bool on) { autoEdit = on; }
  bool AutoEdit() const { return autoEdit; }
  /// A read-only source never lets its controls write.
  void SetReadOnly(bool on) { readOnly = on; }
  bool ReadOnly() const { return readOnly; }

  /// For a control about to write: true when the dataset is (or, browsing with auto-edit, has just been put)
  /// in insert or edit.
  bool Edit();
  QVariant FieldValue(const QString &field) const;
  /// Writes a field through Edit(); EZfError when the value cannot be written.
  void SetFieldValue(const QString &field, const QVariant &value);
  void Post();
  void Cancel();
  void Refresh();

 signals:
  /// The shown values changed: field empty for the whole record (another row, open, close, save).
  void DataChange(const QString &field);
  void StateChange();

 private:
  void recordChanged(const QString &field);
  void everythingChanged();
  void stateChanged();

  QPointer<TZfQueryCollection> dataSet;
  bool enabled = true;
  bool autoEdit = true;
  bool readOnly = false;
};
