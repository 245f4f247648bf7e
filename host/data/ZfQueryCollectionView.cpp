// Client filter, client order and clones of TZfQueryCollection.

#include "host/data/ZfQueryCollection.h"

#include "host/data/ZfRowStore.h"
#include "host/db/ZfDecimal.h"
#include "host/db/ZfError.h"

#include <QStringList>
#include <algorithm>

namespace {

// Order of two values of one column: nulls first, text without regard to case.
int compareValues(const QVariant &a, const QVariant &b, TZfFieldType type) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
  switch (type) {
    case TZfFieldType::Integer:
    case TZfFieldType::Largeint:
    case TZfFieldType::Boolean: {
      const qlonglong x = a.toLongLong(), y = b.toLongLong();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TZfFieldType::Float: {
      // Exact decimals carry their text: compare them as numbers, without a double in between.
      if (a.metaType().id() == QMetaType::QString || b.metaType().id() == QMetaType::QString)
        return ZfDecimal::Compare(ZfDecimal::Text(a), ZfDecimal::Text(b));
      const double x = a.toDouble(), y = b.toDouble();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TZfFieldType::Date: {
      const QDate x = a.toDate(), y = b.toDate();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TZfFieldType::DateTime: {
      const QDateTime x = a.toDateTime(), y = b.toDateTime();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TZfFieldType::Time: {
      const QTime x = a.toTime(), y = b.toTime();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
      const int c = a.toString().compare(b.toString(), Qt::CaseInsensitive);
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
  }
}

}  // namespace

bool TZfQueryCollection::rowVisible(int row) const {
  if (store->Removed(row)) return false;
  if (!filtered || filter.IsEmpty()) return true;
  return filter.Matches([&](int field) { return store->Value(row, field); });
}

void TZfQueryCollection::bindFilter(TZfFilterExpression &expression) const {
  expression.Bind([this](const QString &name, TZfFieldType *type) {
    const int i = FieldIndex(name);
    if (i >= 0) *type = fields[size_t(i)]->DataType();
    return i;
  });
}

void TZfQueryCollection::SetFilter(const QString &expression) {
  TZfFilterExpression e = TZfFilterExpression::Parse(expression);
  if (active) bindFilter(e);
  if (active && filtered) checkBrowseMode();
  filterText = expression;
  if (!active) return;
  filter = std::move(e);
  if (filtered) applyNewView(currentRow());
}

void TZfQueryCollection::SetFiltered(bool on) {
  if (on == filtered) return;
  if (!active) {
    filtered = on;
    return;
  }
  TZfFilterExpression e = TZfFilterExpression::Parse(on ? filterText : QString());
  bindFilter(e);
  checkBrowseMode();
  filter = std::move(e);
  filtered = on;
  applyNewView(currentRow());
}

void TZfQueryCollection::SetIndexFieldNames(const QString &fieldNames, const QString &descendingFields) {
  if (!active) {
    indexFields = fieldNames;
    indexDescending = descendingFields;
    return;
  }
  std::vector<int> columns;
  std::vector<bool> reverse;
  resolveIndex(fieldNames, descendingFields, columns, reverse);
  checkBrowseMode();
  indexFields = fieldNames;
  indexDescending = descendingFields;
  indexColumns = std::move(columns);
  indexReverse = std::move(reverse);
  if (!indexColumns.empty()) FetchAll();
  applyNewView(currentRow());
}

void TZfQueryCollection::applyNewView(int keepRow) {
  const int previous = currentRow();
  rebuildOrder(keepRow);
  notify(&TZfQueryCollection::DataSetChanged);
  afterMove(previous);
}

void TZfQueryCollection::rebuildOrder(int keepRow) {
  order.clear();
  for (int row = 0; row < store->RowCount(); ++row)
    if (rowVisible(row)) order.push_back(row);
  sortOrder();
  const auto at = keepRow < 0 ? order.end() : std::find(order.begin(), order.end(), keepRow);
  current = at != order.end() ? int(at - order.begin()) : (order.empty() ? -1 : 0);
  bof = current <= 0;
  eof = order.empty();
}

void TZfQueryCollection::sortOrder() {
  if (indexColumns.empty()) return;
  // The keys are read once: the store decodes a text on every read.
  std::vector<std::vector<QVariant>> keys(indexColumns.size(), std::vector<QVariant>(size_t(store->RowCount())));
  for (size_t k = 0; k < indexColumns.size(); ++k)
    for (int row : order) keys[k][size_t(row)] = store->Value(row, indexColumns[k]);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    for (size_t k = 0; k < indexColumns.size(); ++k) {
      const int c = compareValues(keys[k][size_t(a)], keys[k][size_t(b)], store->Type(indexColumns[k]));
      if (c != 0) return indexReverse[k] ? c > 0 : c < 0;
    }
    return false;
  });
}

int TZfQueryCollection::compareRows(int a, int b) const {
  for (size_t k = 0; k < indexColumns.size(); ++k) {
    const int column = indexColumns[k];
    const int c = compareValues(store->Value(a, column), store->Value(b, column), store->Type(column));
    if (c != 0) return indexReverse[k] ? -c : c;
  }
  return 0;
}

int TZfQueryCollection::sortedPosition(int row) const {
  // After the rows that sort equal, as a stable sort would put it.
  const auto at =
      std::upper_bound(order.begin(), order.end(), row, [this](int x, int y) { return compareRows(x, y) < 0; });
  return int(at - order.begin());
}

void TZfQueryCollection::CloneCursor(TZfQueryCollection *source, bool reset, bool keepSettings) {
  if (!source || source == this) return;
  source->checkActive();
  source->FetchAll();
  Close();
  connection = source->connection;
  commandText = source->commandText;
  store = source->store;
  for (const auto &f : source->fields)
    fields.push_back(std::make_unique<TZfDataField>(
        this, f->Index(), TZfField(f->FieldName(), f->DataType(), f->Size(), f->Required(), f->Origin())));
  keyField = source->keyField;
  isClone = true;
  active = true;
  source->clones.push_back(this);
  if (reset) {
    filterText.clear();
    filtered = false;
    indexFields.clear();
    indexDescending.clear();
  } else if (!keepSettings) {
    filterText = source->filterText;
    filtered = source->filtered;
    indexFields = source->indexFields;
    indexDescending = source->indexDescending;
  }
  try {
    TZfFilterExpression e = TZfFilterExpression::Parse(filtered ? filterText : QString());
    bindFilter(e);
    filter = std::move(e);
    resolveIndex(indexFields, indexDescending, indexColumns, indexReverse);
  } catch (...) {
    Close();
    throw;
  }
  rebuildOrder(reset ? -1 : source->currentRow());
  notify(&TZfQueryCollection::DataSetChanged);
  notify(&TZfQueryCollection::CurrentChanged);
  if (AfterScroll) AfterScroll(this);
}

void TZfQueryCollection::notifyClones() {
  std::erase_if(clones, [this](const QPointer<TZfQueryCollection> &c) { return !c || c->store != store; });
  const std::vector<QPointer<TZfQueryCollection>> current = clones;
  for (const QPointer<TZfQueryCollection> &c : current)
    if (c) c->storeChanged(c->currentRow());
}

void TZfQueryCollection::storeChanged(int keepRow) {
  const int previous = currentRow();
  rebuildOrder(keepRow);
  notify(&TZfQueryCollection::DataSetChanged);
  afterMove(previous);
}

void TZfQueryCollection::DisableControls() { ++disabledControls; }

void TZfQueryCollection::EnableControls() {
  if (disabledControls == 0 || --disabledControls > 0) return;
  emit DataSetChanged();
  emit CurrentChanged();
  emit StateChanged();
}
