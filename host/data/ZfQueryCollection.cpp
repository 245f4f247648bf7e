#include "host/data/ZfQueryCollection.h"

#include "host/data/ZfRowStore.h"
#include "host/data/ZfSqlText.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSqlParams.h"

#include <QStringList>
#include <algorithm>

namespace {

QStringList splitNames(const QString &names) {
  QStringList list = names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (QString &n : list) n = n.trimmed();
  list.removeAll(QString());
  return list;
}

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

TZfQueryCollection::TZfQueryCollection(QObject *parent) : QObject(parent) {}

TZfQueryCollection::~TZfQueryCollection() = default;

void TZfQueryCollection::SetConnection(TZfSQLConnection *c) {
  if (c == connection) return;
  Close();
  connection = c;
}

void TZfQueryCollection::SetCommandText(const QString &sql) { commandText = sql; }

TZfParam *TZfQueryCollection::FindParam(const QString &name) {
  for (TZfParam &p : params)
    if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

TZfParam &TZfQueryCollection::ParamByName(const QString &name) {
  if (TZfParam *p = FindParam(name)) return *p;
  throw EZfError(QStringLiteral("Parametro %1 non trovato in %2.").arg(name, objectName()));
}

TZfParam &TZfQueryCollection::AddParam(const QString &name, TZfFieldType type) {
  if (TZfParam *p = FindParam(name)) return *p;
  params.emplace_back(name, type);
  params.back().Clear();
  return params.back();
}

void TZfQueryCollection::CreateParams() {
  for (const QString &name : TZfParsedSql::Parse(commandText).names) AddParam(name);
}

QString TZfQueryCollection::KeyField() const {
  if (!keyField.isEmpty() || fields.empty()) return keyField;
  return fields.front()->FieldName();
}

void TZfQueryCollection::checkActive() const {
  if (!active) throw EZfError(QStringLiteral("L'elenco %1 non è aperto.").arg(objectName()));
}

// ---- Opening and reading ----

void TZfQueryCollection::Open() {
  if (active) return;
  if (!connection) throw EZfInternalError(QStringLiteral("L'elenco %1 non ha una connessione.").arg(objectName()));
  if (BeforeOpen) BeforeOpen(this);
  ++quiet;  // views hear of the whole open at once
  try {
    openCursor();
    active = true;
    TZfFilterExpression e = TZfFilterExpression::Parse(filtered ? filterText : QString());
    bindFilter(e);
    filter = std::move(e);
    resolveIndex(indexFields, indexDescending, indexColumns, indexReverse);
    fetchPacket(!indexColumns.empty() || packetRecords < 1 ? -1 : packetRecords);
    sortOrder();
  } catch (...) {
    --quiet;
    Close();
    throw;
  }
  --quiet;
  if (autoBuildSQL) {
    std::vector<TZfSqlColumn> columns;
    for (const auto &f : fields) columns.push_back({f->FieldName(), f->Origin()});
    const TZfAutoStatements built = TZfSqlText::BuildAutoStatements(commandText, columns);
    sqlInsert.Clear();
    sqlUpdate.Clear();
    sqlDelete.Clear();
    if (!built.Insert.isEmpty()) sqlInsert.Add(built.Insert);
    if (!built.Update.isEmpty()) sqlUpdate.Add(built.Update);
    if (!built.Delete.isEmpty()) sqlDelete.Add(built.Delete);
  }
  current = order.empty() ? -1 : 0;
  bof = true;
  eof = order.empty();
  notify(&TZfQueryCollection::DataSetChanged);
  notify(&TZfQueryCollection::CurrentChanged);
  notify(&TZfQueryCollection::StateChanged);
  if (AfterOpen) AfterOpen(this);
  if (AfterScroll) AfterScroll(this);
}

void TZfQueryCollection::resolveIndex(const QString &names, const QString &descendingNames, std::vector<int> &columns,
                                      std::vector<bool> &reverse) const {
  columns.clear();
  reverse.clear();
  const QStringList descending = splitNames(descendingNames);
  for (const QString &name : splitNames(names)) {
    const int column = FieldIndex(name);
    if (column < 0) throw EZfError(QStringLiteral("Campo %1 non trovato in %2.").arg(name, objectName()));
    columns.push_back(column);
    reverse.push_back(descending.contains(name, Qt::CaseInsensitive));
  }
}

void TZfQueryCollection::openCursor() {
  if (!query) {
    query = std::make_unique<TZfQuery>();
    query->SetOwnReadTransaction(true);
  }
  fetching = false;
  query->SetConnection(connection);
  query->SetSQL(commandText);
  for (TZfParam &p : query->Params()) {
    const TZfParam *mine = FindParam(p.Name());
    p.SetDataType(mine ? mine->DataType() : TZfFieldType::Unknown);
    p.SetValue(mine ? mine->Value() : QVariant());
  }
  query->Open();

  const std::vector<TZfField> &columns = query->FieldList();
  bool same = columns.size() == fields.size();
  for (size_t i = 0; same && i < columns.size(); ++i)
    same = columns[i].Name() == fields[i]->FieldName() && columns[i].DataType() == fields[i]->DataType();
  if (!same) {
    fields.clear();
    for (size_t i = 0; i < columns.size(); ++i)
      fields.push_back(std::make_unique<TZfDataField>(this, int(i), columns[i]));
  }
  std::vector<TZfFieldType> types;
  for (const TZfField &c : columns) types.push_back(c.DataType());
  store = std::make_shared<TZfRowStore>(types);
  clones.clear();  // they keep the rows they were made from
  order.clear();
  current = -1;
  fetching = !query->Eof();
  if (!fetching) finishFetch();
}

void TZfQueryCollection::finishFetch() {
  fetching = false;
  if (query) query->Close();  // ends the cursor's own read transaction
}

bool TZfQueryCollection::CanFetchMore() const { return active && fetching; }

int TZfQueryCollection::FetchMore() {
  if (!CanFetchMore()) return 0;
  return fetchPacket(packetRecords > 0 ? packetRecords : -1);
}

void TZfQueryCollection::FetchAll() {
  if (CanFetchMore()) fetchPacket(-1);
}

int TZfQueryCollection::fetchPacket(int limit) {
  if (!fetching) return 0;
  std::vector<int> shown;
  int read = 0;
  const auto show = [&] {
    if (shown.empty()) return;
    const int first = int(order.size());
    notify(&TZfQueryCollection::RowsAboutToBeInserted, first, first + int(shown.size()) - 1);
    order.insert(order.end(), shown.begin(), shown.end());
    notify(&TZfQueryCollection::RowsInserted);
  };
  try {
    while (!query->Eof() && (limit < 0 || read < limit)) {
      const int row = store->Append(query->FieldList());
      ++read;
      if (rowVisible(row)) shown.push_back(row);
      query->Next();
    }
    if (query->Eof()) finishFetch();
  } catch (...) {
    finishFetch();
    show();
    throw;
  }
  show();
  return read;
}

bool TZfQueryCollection::ensureRow(int index) {
  while (index >= int(order.size()) && fetching) fetchPacket(packetRecords > 0 ? packetRecords : -1);
  return index >= 0 && index < int(order.size());
}

void TZfQueryCollection::Close() {
  if (!active) return;
  if (state != TZfDataSetState::Browse) {
    state = TZfDataSetState::Browse;
    buffer.clear();
    modified = false;
  }
  if (query) query->Close();
  isClone = false;  // its source forgets it once it holds other rows
  fetching = false;
  active = false;
  store.reset();
  clones.clear();
  fields.clear();
  order.clear();
  current = -1;
  bof = eof = true;
  notify(&TZfQueryCollection::DataSetChanged);
  notify(&TZfQueryCollection::StateChanged);
}

void TZfQueryCollection::Refresh() {
  if (!active) return;
  if (isClone) {
    rebuildOrder(currentRow());
    notify(&TZfQueryCollection::DataSetChanged);
    if (AfterRefresh) AfterRefresh(this);
    return;
  }
  checkBrowseMode();
  const QVariant key = keyValueOfRow(currentRow());
  const int keyColumn = FieldIndex(KeyField());
  ++quiet;
  try {
    openCursor();
    TZfFilterExpression e = TZfFilterExpression::Parse(filtered ? filterText : QString());
    bindFilter(e);  // the command text may have changed the fields
    filter = std::move(e);
    resolveIndex(indexFields, indexDescending, indexColumns, indexReverse);
    fetchPacket(!indexColumns.empty() || packetRecords < 1 ? -1 : packetRecords);
    rebuildOrder(-1);
    if (!key.isNull() && keyColumn >= 0) {
      for (int i = 0; ensureRow(i); ++i) {
        if (store->Value(order[size_t(i)], keyColumn) == key) {
          current = i;
          bof = eof = false;
          break;
        }
      }
    }
  } catch (...) {
    --quiet;
    notify(&TZfQueryCollection::DataSetChanged);
    throw;
  }
  --quiet;
  notify(&TZfQueryCollection::DataSetChanged);
  notify(&TZfQueryCollection::CurrentChanged);
  if (AfterRefresh) AfterRefresh(this);
  if (AfterScroll && keyValueOfRow(currentRow()) != key) AfterScroll(this);
}

// ---- Fields ----

int TZfQueryCollection::FieldIndex(const QString &name) const {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i]->FieldName().compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

TZfDataField *TZfQueryCollection::FindField(const QString &name) {
  const int i = FieldIndex(name);
  return i < 0 ? nullptr : fields[size_t(i)].get();
}

TZfDataField &TZfQueryCollection::FieldByName(const QString &name) {
  if (TZfDataField *f = FindField(name)) return *f;
  throw EZfError(QStringLiteral("Campo %1 non trovato in %2.").arg(name, objectName()));
}

int TZfQueryCollection::currentRow() const {
  return current >= 0 && current < int(order.size()) ? order[size_t(current)] : -1;
}

QVariant TZfQueryCollection::keyValueOfRow(int row) const {
  const int column = FieldIndex(KeyField());
  return row < 0 || column < 0 ? QVariant() : store->Value(row, column);
}

QVariant TZfQueryCollection::currentValue(int field) const {
  if (state != TZfDataSetState::Browse && !saving) return buffer[size_t(field)];
  const int row = currentRow();
  return row < 0 ? ZfNullOf(fields[size_t(field)]->DataType()) : store->Value(row, field);
}

QVariant TZfQueryCollection::oldValue(int field) const {
  if (state == TZfDataSetState::Insert) return ZfNullOf(fields[size_t(field)]->DataType());
  const int row = currentRow();
  return row < 0 ? ZfNullOf(fields[size_t(field)]->DataType()) : store->Value(row, field);
}

QVariant TZfQueryCollection::RowValue(int index, int field) const {
  if (index == current && state == TZfDataSetState::Edit && !saving) return buffer[size_t(field)];
  return store->Value(order.at(size_t(index)), field);
}

size_t TZfQueryCollection::MemoryUsage() const {
  return (store ? store->MemoryUsage() : 0) + order.capacity() * sizeof(int);
}

// ---- Cursor ----

void TZfQueryCollection::afterMove(int previousRow) {
  if (currentRow() == previousRow) return;
  notify(&TZfQueryCollection::CurrentChanged);
  if (AfterScroll) AfterScroll(this);
}

void TZfQueryCollection::moveTo(int index) {
  const int previous = currentRow();
  current = index;
  bof = eof = false;
  afterMove(previous);
}

void TZfQueryCollection::First() {
  checkActive();
  checkBrowseMode();
  const int previous = currentRow();
  current = order.empty() ? -1 : 0;
  bof = true;
  eof = order.empty();
  afterMove(previous);
}

void TZfQueryCollection::Next() {
  checkActive();
  checkBrowseMode();
  if (ensureRow(current + 1))
    moveTo(current + 1);
  else
    eof = true;
}

void TZfQueryCollection::Prior() {
  checkActive();
  checkBrowseMode();
  if (current > 0)
    moveTo(current - 1);
  else
    bof = true;
}

void TZfQueryCollection::Last() {
  checkActive();
  checkBrowseMode();
  FetchAll();
  const int previous = currentRow();
  current = int(order.size()) - 1;
  eof = true;
  bof = order.empty();
  afterMove(previous);
}

int TZfQueryCollection::MoveBy(int distance) {
  checkActive();
  checkBrowseMode();
  if (order.empty()) {
    bof = eof = true;
    return 0;
  }
  int target = current + distance;
  bool hitEnd = false, hitStart = false;
  if (distance > 0 && !ensureRow(target)) {
    target = int(order.size()) - 1;
    hitEnd = true;
  }
  if (target < 0) {
    target = 0;
    hitStart = true;
  }
  const int moved = target - current;
  moveTo(target);
  eof = hitEnd;
  bof = hitStart;
  return moved;
}

void TZfQueryCollection::SetRecordNo(int recordNo) {
  checkActive();
  checkBrowseMode();
  if (ensureRow(recordNo - 1)) moveTo(recordNo - 1);
}

TZfBookmark TZfQueryCollection::GetBookmark() const {
  if (!active || currentRow() < 0) return {};
  return {store->Serial(), currentRow()};
}

bool TZfQueryCollection::BookmarkValid(const TZfBookmark &b) const {
  if (!active || !b.IsValid() || b.store != store->Serial() || b.row >= store->RowCount() || store->Removed(b.row))
    return false;
  return std::find(order.begin(), order.end(), b.row) != order.end();
}

void TZfQueryCollection::GotoBookmark(const TZfBookmark &b) {
  checkActive();
  checkBrowseMode();
  const auto at = BookmarkValid(b) ? std::find(order.begin(), order.end(), b.row) : order.end();
  if (at == order.end()) throw EZfError(QStringLiteral("Il record cercato non è più nell'elenco."));
  moveTo(int(at - order.begin()));
}

bool TZfQueryCollection::matchesLocate(int row, const std::vector<int> &columns, const QVariantList &values,
                                       TZfLocateOptions options) const {
  const Qt::CaseSensitivity cs = options.testFlag(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
  for (size_t k = 0; k < columns.size(); ++k) {
    const QVariant &wanted = values[qsizetype(k)];
    if (wanted.isNull() != store->IsNull(row, columns[k])) return false;
    if (wanted.isNull()) continue;
    const QVariant have = store->Value(row, columns[k]);
    const TZfFieldType type = fields[size_t(columns[k])]->DataType();
    if (type == TZfFieldType::String || type == TZfFieldType::Memo) {
      const QString a = have.toString(), b = wanted.toString();
      if (options.testFlag(loPartialKey) ? !a.startsWith(b, cs) : a.compare(b, cs) != 0) return false;
    } else if (have != wanted) {
      return false;
    }
  }
  return true;
}

bool TZfQueryCollection::Locate(const QString &fieldNames, const QVariant &values, TZfLocateOptions options) {
  checkActive();
  checkBrowseMode();
  const QStringList names = splitNames(fieldNames);
  const QVariantList wanted = names.size() == 1 ? QVariantList{values} : values.toList();
  if (names.isEmpty() || wanted.size() != names.size())
    throw EZfInternalError(
        QStringLiteral("Locate su %1: %2 campi e %3 valori.").arg(objectName()).arg(names.size()).arg(wanted.size()));
  std::vector<int> columns;
  QVariantList typed;
  for (qsizetype k = 0; k < names.size(); ++k) {
    const int column = FieldIndex(names[k]);
    if (column < 0) throw EZfError(QStringLiteral("Campo %1 non trovato in %2.").arg(names[k], objectName()));
    columns.push_back(column);
    const TZfFieldType type = fields[size_t(column)]->DataType();
    if (type == TZfFieldType::String || type == TZfFieldType::Memo || wanted[k].isNull()) {
      typed.append(wanted[k].isNull() ? QVariant() : QVariant(wanted[k].toString()));
      continue;
    }
    bool ok = false;
    const QVariant v = ZfValueOfType(wanted[k], type, &ok);
    if (!ok) return false;  // no row can hold it
    typed.append(v);
  }
  for (int i = 0; ensureRow(i); ++i) {
    if (matchesLocate(order[size_t(i)], columns, typed, options)) {
      moveTo(i);
      return true;
    }
  }
  return false;
}

// ---- Filter, order, clones ----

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
