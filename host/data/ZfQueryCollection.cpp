#include "host/data/ZfQueryCollection.h"

#include "host/data/ZfChangeNotices.h"
#include "host/data/ZfRowStore.h"
#include "host/data/ZfSqlText.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSqlParams.h"

#include <QHash>
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>

namespace {

QStringList splitNames(const QString &names) {
  QStringList list = names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (QString &n : list) n = n.trimmed();
  list.removeAll(QString());
  return list;
}

// True when a table some column comes from is named more than once in the text (a self-join, a subselect).
bool namesATableTwice(const QString &sql, const std::vector<TZfField> &columns) {
  QHash<QString, int> named;
  for (const TZfField &c : columns)
    if (!c.Origin().isEmpty()) named.insert(c.Origin().toUpper(), 0);
  if (named.isEmpty()) return false;
  for (const TZfSqlToken &t : TZfSqlText::Tokenize(sql)) {
    if (t.kind != TZfSqlToken::Word && t.kind != TZfSqlToken::QuotedName) continue;
    const auto at = named.find(t.kind == TZfSqlToken::Word ? t.text.toUpper() : t.text);
    if (at != named.end() && ++*at > 1) return true;
  }
  return false;
}

}  // namespace

TZfQueryCollection::TZfQueryCollection(QObject *parent) : QObject(parent) {
  connect(&TZfChangeNotices::Instance(), &TZfChangeNotices::TablesChanged, this, &TZfQueryCollection::tablesChanged);
}

void TZfQueryCollection::tablesChanged(const QStringList &tables, const QObject *source) {
  if (source == this || !active || isClone || saving || fetching || !followChanges || !connection ||
      !connection->Connected())
    return;
  bool mine = false;
  for (const auto &f : fields) mine = mine || (!f->Origin().isEmpty() && tables.contains(f->Origin().toUpper()));
  if (!mine) return;
  if (state != TZfDataSetState::Browse) {
    // The edit is the user's: the row is read again only when the user asks.
    emit ChangedElsewhere();
    return;
  }
  try {
    Refresh();
  } catch (const EZfError &) {
    // The list keeps the rows it shows; the next refresh tells what went wrong.
  }
}

TZfQueryCollection::~TZfQueryCollection() { endEditMark(); }

void TZfQueryCollection::SetConnection(TZfSQLConnection *c) {
  if (c == connection) return;
  Close();
  disconnect(closingHook);
  connection = c;
  mainTableKind = 0;
  if (c) closingHook = connect(c, &TZfSQLConnection::BeforeDisconnect, this, &TZfQueryCollection::connectionClosing);
}

void TZfQueryCollection::connectionClosing() {
  endEditMark();
  // The cursor goes with the connection: a list not yet read to the end reads the rest on a new cursor.
  if (fetching) cursorLost = true;
  mainTableKind = 0;
}

void TZfQueryCollection::reopenLostCursor() {
  if (!connection || !connection->Connected() || FieldIndex(KeyField()) < 0) {
    const QString name = objectName();
    Close();
    throw EZfError(QStringLiteral("La connessione con la base dati è stata chiusa: l'elenco %1 è stato chiuso.")
                       .arg(name),
                   0, TZfErrorKind::ConnectionLost);
  }
  if (!keysHeld) {
    for (int row = 0; row < store->RowCount(); ++row) holdKey(keyValueOfRow(row));
    keysHeld = true;
  }
  for (TZfParam &p : query->Params()) {
    const TZfParam *mine = FindParam(p.Name());
    p.SetDataType(mine ? mine->DataType() : TZfFieldType::Unknown);
    p.SetValue(mine ? mine->Value() : QVariant());
  }
  query->Open();
  cursorLost = false;
}

bool TZfQueryCollection::keyHeld(const QVariant &key) {
  if (key.isNull()) return false;
  const int id = key.metaType().id();
  if (id == QMetaType::Int || id == QMetaType::LongLong) return heldNumbers.count(key.toLongLong()) > 0;
  return heldTexts.contains(key.toString());
}

void TZfQueryCollection::holdKey(const QVariant &key) {
  if (key.isNull()) return;
  const int id = key.metaType().id();
  if (id == QMetaType::Int || id == QMetaType::LongLong)
    heldNumbers.insert(key.toLongLong());
  else
    heldTexts.insert(key.toString());
}

void TZfQueryCollection::checkColumnNames(bool saving) const {
  // Two columns of one name: the value shown and the value a statement binds by that name would differ. Only a
  // list that saves is at risk; a read-only lookup may show the same name twice.
  const bool saves = saving || (!readOnly && (autoBuildSQL || !sqlInsert.IsEmpty() || !sqlUpdate.IsEmpty() ||
                                              !sqlDelete.IsEmpty()));
  if (!saves) return;
  for (size_t i = 0; i < fields.size(); ++i)
    for (size_t j = i + 1; j < fields.size(); ++j)
      if (fields[i]->FieldName().compare(fields[j]->FieldName(), Qt::CaseInsensitive) == 0)
        throw EZfError(QStringLiteral("L'elenco %1 ha due colonne di nome %2: dare a una un altro nome (AS).")
                           .arg(objectName(), fields[i]->FieldName()),
                       0, TZfErrorKind::SqlError, commandText);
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
    checkColumnNames();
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

void TZfQueryCollection::OpenEmpty() {
  if (active) return;
  openingEmpty = true;
  const auto done = qScopeGuard([this] { openingEmpty = false; });
  Open();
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
  if (!query) query = std::make_unique<TZfQuery>();
  // Every list reads in the connection's shared read-only read-committed transaction: it never sees what an open
  // save has not committed, saves on the connection leave it alone, and the connection does not renew it while a
  // cursor reads in it. A list read to its end by its first fetch thus costs no transaction of its own (a start and
  // a commit, two round trips to a server); one read in packets reads its later packets in the same transaction.
  query->SetOwnReadTransaction(false);
  query->SetSharedReadTransaction(true);
  fetching = false;
  query->SetConnection(connection);
  query->SetSQL(commandText);
  for (TZfParam &p : query->Params()) {
    const TZfParam *mine = FindParam(p.Name());
    p.SetDataType(mine ? mine->DataType() : TZfFieldType::Unknown);
    p.SetValue(mine ? mine->Value() : QVariant());
  }
  if (openingEmpty)
    query->Prepare();
  else
    query->Open();
  cursorLost = false;
  keysHeld = false;
  heldNumbers.clear();
  heldTexts.clear();

  const std::vector<TZfField> &columns = query->FieldList();
  bool same = columns.size() == fields.size();
  for (size_t i = 0; same && i < columns.size(); ++i)
    same = columns[i].Name() == fields[i]->FieldName() && columns[i].DataType() == fields[i]->DataType() &&
           columns[i].Decimals() == fields[i]->Decimals() && columns[i].Origin() == fields[i]->Origin();
  if (!same) {
    // Only a save needs to tell two copies of a table apart, and only a statement that names a table twice has
    // them: any other list does not ask (a round trip to a server).
    const QStringList aliases = !readOnly && namesATableTwice(commandText, columns) ? query->RelationAliases()
                                                                                    : QStringList();
    fields.clear();
    for (size_t i = 0; i < columns.size(); ++i) {
      TZfField column = columns[i];
      if (qsizetype(i) < aliases.size()) column.SetOriginAlias(aliases[qsizetype(i)]);
      fields.push_back(std::make_unique<TZfDataField>(this, int(i), column));
      if (const auto label = fieldLabels.constFind(column.Name().toUpper()); label != fieldLabels.constEnd())
        fields.back()->SetDisplayLabel(*label);
    }
    mainTableKind = 0;
  }
  std::vector<TZfFieldType> types;
  std::vector<int> decimals;
  for (const TZfField &c : columns) {
    types.push_back(c.DataType());
    decimals.push_back(c.Decimals());
  }
  store = std::make_shared<TZfRowStore>(types, decimals);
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
  if (cursorLost) reopenLostCursor();
  // A row appended or moved after the first packet would come again: every later packet skips the keys held. A
  // list of one row per key skips a key met again from its first row on, so every packet shows the same rows.
  const int keyColumn = FieldIndex(KeyField());
  if (!keysHeld && (uniqueKeys || store->RowCount() > 0) && keyColumn >= 0) {
    for (int row = 0; row < store->RowCount(); ++row) holdKey(keyValueOfRow(row));
    keysHeld = true;
  }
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
      ++read;
      if (keysHeld) {
        const QVariant key = query->FieldList()[size_t(keyColumn)].Value();
        if (keyHeld(key)) {
          query->Next();
          continue;
        }
        holdKey(key);
      }
      const int row = store->Append(query->FieldList());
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
  refuseWhileSaving();  // the save still needs the rows
  if (state != TZfDataSetState::Browse) {
    state = TZfDataSetState::Browse;
    buffer.clear();
    modified = false;
  }
  endEditMark();
  if (query) query->Close();
  isClone = false;  // its source forgets it once it holds other rows
  fetching = false;
  cursorLost = false;
  keysHeld = false;
  heldNumbers.clear();
  heldTexts.clear();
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
    checkColumnNames();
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
  // While an update runs its statements the row shows what it was; a new row has only its buffer to show.
  if (state == TZfDataSetState::Insert || (state == TZfDataSetState::Edit && !saving)) return buffer[size_t(field)];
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
    const QVariant v = ZfValueOfType(wanted[k], type, &ok, fields[size_t(column)]->Decimals());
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
