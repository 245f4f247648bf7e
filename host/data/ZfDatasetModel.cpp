#include "host/data/ZfDatasetModel.h"

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"

#include <QLocale>

TZfDatasetModel::TZfDatasetModel(QObject *parent) : QAbstractTableModel(parent) {}

void TZfDatasetModel::SetDataSet(TZfQueryCollection *d) {
  if (d == dataSet) return;
  if (dataSet) disconnect(dataSet, nullptr, this, nullptr);
  dataSet = d;
  if (dataSet) {
    connect(dataSet, &TZfQueryCollection::DataSetChanged, this, &TZfDatasetModel::reload);
    connect(dataSet, &TZfQueryCollection::RowsAboutToBeInserted, this, [this](int first, int last) {
      changing = true;
      beginInsertRows({}, first, last);
    });
    connect(dataSet, &TZfQueryCollection::RowsInserted, this, [this] {
      rows = dataSet->RecordCount();
      endInsertRows();
      changing = false;
    });
    connect(dataSet, &TZfQueryCollection::RowsAboutToBeRemoved, this, [this](int first, int last) {
      changing = true;
      beginRemoveRows({}, first, last);
    });
    connect(dataSet, &TZfQueryCollection::RowsRemoved, this, [this] {
      rows = dataSet->RecordCount();
      endRemoveRows();
      changing = false;
    });
    connect(dataSet, &TZfQueryCollection::RecordChanged, this, &TZfDatasetModel::currentRecordChanged);
  }
  reload();
}

void TZfDatasetModel::AddColumn(const QString &fieldName, const QString &title) {
  beginResetModel();
  chosen.push_back({fieldName, title.isEmpty() ? fieldName : title});
  resolveColumns();
  endResetModel();
}

void TZfDatasetModel::ClearColumns() {
  beginResetModel();
  chosen.clear();
  resolveColumns();
  endResetModel();
}

QString TZfDatasetModel::ColumnField(int column) const {
  return column >= 0 && column < int(shown.size()) ? shown[size_t(column)].field : QString();
}

void TZfDatasetModel::resolveColumns() {
  shown.clear();
  const bool open = dataSet && dataSet->Active();
  if (chosen.empty()) {
    if (!open) return;
    for (int i = 0; i < dataSet->FieldCount(); ++i)
      shown.push_back({dataSet->Fields(i).FieldName(), dataSet->Fields(i).FieldName(), i});
    return;
  }
  shown = chosen;
  for (Column &c : shown) c.index = open ? dataSet->FieldIndex(c.field) : -1;
}

void TZfDatasetModel::reload() {
  changing = true;
  beginResetModel();
  resolveColumns();
  rows = dataSet && dataSet->Active() ? dataSet->RecordCount() : 0;
  endResetModel();
  changing = false;
}

void TZfDatasetModel::currentRecordChanged() {
  if (!dataSet || dataSet->RecordNo() == 0 || shown.empty()) return;
  const int row = dataSet->RecordNo() - 1;
  if (row < rows) emit dataChanged(index(row, 0), index(row, int(shown.size()) - 1));
}

QString TZfDatasetModel::DisplayText(const QVariant &value) {
  if (value.isNull()) return {};
  switch (value.metaType().id()) {
    case QMetaType::QDate:
      return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
      return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    case QMetaType::QTime:
      return value.toTime().toString(QStringLiteral("hh:mm"));
    case QMetaType::Double:
      return QLocale(QLocale::Italian).toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("Sì") : QStringLiteral("No");
    default:
      return value.toString();
  }
}

int TZfDatasetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows; }

int TZfDatasetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(shown.size()); }

QVariant TZfDatasetModel::data(const QModelIndex &index, int role) const {
  if (!dataSet || !dataSet->Active() || !index.isValid() || index.row() >= dataSet->RecordCount()) return {};
  const Column &c = shown.at(size_t(index.column()));
  if (c.index < 0) return {};
  const QVariant value = dataSet->RowValue(index.row(), c.index);
  // An exact decimal carries its text: shown with the decimal comma, every digit kept.
  const bool decimal = dataSet->Fields(c.index).Decimals() >= 0;
  switch (role) {
    case Qt::DisplayRole:
      return decimal ? value.toString().replace(QLatin1Char('.'), QLatin1Char(',')) : DisplayText(value);
    case Qt::EditRole:
      return value;
    case Qt::TextAlignmentRole: {
      const int type = value.metaType().id();
      const bool number =
          decimal || type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
      return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    default:
      return {};
  }
}

QVariant TZfDatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return section >= 0 && section < int(shown.size()) ? shown[size_t(section)].title : QVariant();
}

bool TZfDatasetModel::canFetchMore(const QModelIndex &parent) const {
  return !parent.isValid() && !changing && dataSet && dataSet->CanFetchMore();
}

void TZfDatasetModel::fetchMore(const QModelIndex &parent) {
  if (!canFetchMore(parent)) return;
  try {
    dataSet->FetchMore();
  } catch (const EZfError &) {
    // A view asks from the event loop, where no exception may pass; the list has told its views it closed.
  }
}
