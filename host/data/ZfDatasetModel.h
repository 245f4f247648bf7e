#pragma once

#include "host/ZfHostGlobal.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <vector>

class TZfQueryCollection;

/// A table model over a query collection for grids: the columns the grid chooses (every field when it
/// chooses none), rows read from the database as the view scrolls (canFetchMore/fetchMore).
class ZFHOST_EXPORT TZfDatasetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TZfDatasetModel(QObject *parent = nullptr);

  void SetDataSet(TZfQueryCollection *dataSet);
  TZfQueryCollection *DataSet() const { return dataSet; }
  /// Adds a column showing a field, under title (the field name when empty).
  void AddColumn(const QString &fieldName, const QString &title = {});
  void ClearColumns();
  /// The field a column shows.
  QString ColumnField(int column) const;
  /// The text a grid shows for a value.
  static QString DisplayText(const QVariant &value);

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex &parent) const override;
  void fetchMore(const QModelIndex &parent) override;

 private:
  struct Column {
    QString field;
    QString title;
    int index = -1;
  };
  void reload();
  void resolveColumns();
  void currentRecordChanged();

  QPointer<TZfQueryCollection> dataSet;
  std::vector<Column> chosen;
  std::vector<Column> shown;
  int rows = 0;  // what the views were told
  // While the views hear of a change, a view asking for more rows waits for the next time: rows read now
  // would be announced inside the announcement of the change.
  bool changing = false;
};
