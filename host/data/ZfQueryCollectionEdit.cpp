// Editing and saving of TZfQueryCollection.

#include "host/data/ZfQueryCollection.h"

#include "host/data/ZfEditMarks.h"
#include "host/data/ZfRowStore.h"
#include "host/data/ZfSavePipeline.h"
#include "host/db/ZfDecimal.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"

#include <QStringList>
#include <limits>

namespace {

QString quotedName(const QString &name) {
  return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace

void TZfQueryCollection::refuseIfUnavailable(const TZfStatementList &list) const {
  if (readOnly || isClone || list.IsEmpty())
    throw EZfError(QStringLiteral("Operazione non disponibile qui."), 0, TZfErrorKind::NotAvailable);
}

void TZfQueryCollection::refuseWhileSaving() const {
  // A hook that moved the cursor or saved again would post the same row twice.
  if (saving)
    throw EZfError(QStringLiteral("Operazione non consentita mentre si salva l'elenco %1.").arg(objectName()), 0,
                   TZfErrorKind::NotAvailable);
}

void TZfQueryCollection::checkBrowseMode() {
  refuseWhileSaving();
  if (state == TZfDataSetState::Browse) return;
  if (modified)
    Post();
  else
    Cancel();
}

void TZfQueryCollection::startEdit(TZfDataSetState newState, int position) {
  buffer.clear();
  for (size_t i = 0; i < fields.size(); ++i)
    buffer.push_back(newState == TZfDataSetState::Insert ? ZfNullOf(fields[i]->DataType())
                                                         : store->Value(currentRow(), int(i)));
  state = newState;
  modified = false;
  insertPosition = position;
  notify(&TZfQueryCollection::StateChanged);
  notify(&TZfQueryCollection::RecordChanged, QString());
}

void TZfQueryCollection::Insert() {
  checkActive();
  if (state == TZfDataSetState::Insert) return;
  refuseIfUnavailable(sqlInsert);
  checkBrowseMode();
  startEdit(TZfDataSetState::Insert, current < 0 ? 0 : current);
}

void TZfQueryCollection::Append() {
  checkActive();
  if (state == TZfDataSetState::Insert) return;
  refuseIfUnavailable(sqlInsert);
  checkBrowseMode();
  startEdit(TZfDataSetState::Insert, -1);
}

void TZfQueryCollection::Edit() {
  checkActive();
  refuseWhileSaving();
  if (state != TZfDataSetState::Browse) return;
  if (currentRow() < 0) {
    Insert();  // nothing to edit yet: editing an empty list starts its first row
    return;
  }
  refuseIfUnavailable(sqlUpdate);
  startEdit(TZfDataSetState::Edit, current);
  if (editNotice) beginEditMark();
}

void TZfQueryCollection::beginEditMark() {
  const int keyColumn = FieldIndex(KeyField());
  if (keyColumn < 0 || !connection || !connection->Connected()) return;
  const TZfDataField &key = *fields[size_t(keyColumn)];
  const QVariant value = store->Value(currentRow(), keyColumn);
  if (key.Origin().isEmpty() || value.isNull()) return;
  try {
    const QList<TZfEditMark> others = TZfEditMarks::Begin(connection, key.Origin(), value.toString());
    markedTable = key.Origin();
    markedKey = value.toString();
    if (!others.isEmpty()) emit EditedElsewhere(TZfEditMarks::Notice(others, rowName));
  } catch (const EZfError &) {
    // Only a notice: the edit goes on without it.
  }
}

void TZfQueryCollection::endEditMark() {
  if (markedKey.isEmpty()) return;
  const QString table = markedTable, key = markedKey;
  markedTable.clear();
  markedKey.clear();
  try {
    TZfEditMarks::End(connection, table, key);
  } catch (const EZfError &) {
    // A connection lost: the mark expires with the workstation's heartbeat.
  }
}

void TZfQueryCollection::Cancel() {
  if (state == TZfDataSetState::Browse) return;
  refuseWhileSaving();
  const bool inserting = state == TZfDataSetState::Insert;
  state = TZfDataSetState::Browse;
  buffer.clear();
  modified = false;
  endEditMark();
  notify(&TZfQueryCollection::StateChanged);
  notify(&TZfQueryCollection::RecordChanged, QString());
  if (inserting) {
    // Back on the row that was current: whoever follows the current row leaves the row that was never saved.
    notify(&TZfQueryCollection::CurrentChanged);
    if (AfterScroll) AfterScroll(this);
  }
}

void TZfQueryCollection::setBufferValue(int field, const QVariant &value) {
  const TZfDataField &f = *fields[size_t(field)];
  if (state == TZfDataSetState::Browse || saving)
    throw EZfError(
        QStringLiteral("L'elenco %1 non è in modifica: impossibile scrivere %2.").arg(objectName(), f.FieldName()));
  bool ok = false;
  QVariant typed = ZfValueOfType(value, f.DataType(), &ok, f.Decimals());
  if (ok && f.Decimals() >= 0 && !typed.isNull()) {
    // An exact decimal fits the integer the database keeps it in.
    qint64 scaled = 0;
    ZfDecimal::ToScaled(typed.toString(), f.Decimals(), &scaled);
    const qint64 limit = f.Size() == 2 ? 32767 : f.Size() == 4 ? 2147483647 : std::numeric_limits<qint64>::max();
    ok = scaled <= limit && scaled >= -limit;
  }
  if (!ok)
    throw EZfError(
        QStringLiteral("Il valore \"%1\" non è valido per il campo %2.").arg(value.toString(), f.FieldName()), 0,
        TZfErrorKind::ConversionError);
  buffer[size_t(field)] = typed;
  modified = true;
  notify(&TZfQueryCollection::RecordChanged, f.FieldName());
}

QString TZfQueryCollection::ShownLabel(const TZfDataField &field) const {
  const QString label = FieldLabel(field.FieldName());
  if (!label.isEmpty()) return label;
  if (field.HasDisplayLabel()) return field.DisplayLabel();
  // A name the SELECT gave the column ("AS \"Descrizione\"") is the list's own word for it.
  return field.FieldName().compare(field.OriginField(), Qt::CaseInsensitive) != 0 ? field.FieldName() : QString();
}

namespace {

bool sameValue(const QVariant &a, const QVariant &b) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
  return a == b;
}

}  // namespace

bool TZfQueryCollection::ReloadAndReapply(const TZfClashChoice &keepMine) {
  if (state != TZfDataSetState::Edit || saving) return false;
  const int row = currentRow();
  const int keyColumn = FieldIndex(KeyField());
  if (row < 0 || keyColumn < 0) return false;
  std::vector<QVariant> stored;
  if (!rereadRow(store->Value(row, keyColumn), stored)) return false;
  std::vector<QVariant> merged = stored;
  for (size_t i = 0; i < fields.size(); ++i) {
    const QVariant read = store->Value(row, int(i));
    if (sameValue(buffer[i], read)) continue;  // not changed by this edit: the stored value stands
    if (sameValue(stored[i], read) || sameValue(stored[i], buffer[i])) {
      merged[i] = buffer[i];
      continue;
    }
    // Both changed it. A field the user never sees is worked out again by the save from the others.
    const QString label = ShownLabel(*fields[i]);
    merged[i] = label.isEmpty() || !keepMine || keepMine(label, buffer[i], stored[i]) ? buffer[i] : stored[i];
  }
  for (size_t i = 0; i < fields.size(); ++i)
    if (!sameValue(store->Value(row, int(i)), stored[i])) store->SetValue(row, int(i), stored[i]);
  buffer = std::move(merged);
  modified = true;
  notifyClones();
  notify(&TZfQueryCollection::RecordChanged, QString());
  return true;
}

TZfMainTable TZfQueryCollection::mainTable(int row) {
  TZfMainTable m;
  m.rowName = rowName;
  const int keyColumn = FieldIndex(KeyField());
  if (keyColumn < 0) return m;
  const TZfDataField &key = *fields[size_t(keyColumn)];
  if (key.Origin().isEmpty() || key.OriginField().isEmpty()) return m;
  m.table = key.Origin();
  m.keyColumn = key.OriginField();
  if (!conflictCheck || row < 0) return m;
  if (mainTableKind == 0) {
    // Only a table's row can be read WITH LOCK; a view's rows are left unchecked.
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NAME AND RDB$VIEW_BLR IS NULL"));
    q.ParamByName(QStringLiteral("NAME")).SetValue(m.table);
    q.Open();
    mainTableKind = q.Fields(0).AsInteger() > 0 ? 1 : -1;
  }
  if (mainTableKind < 0) return m;
  m.checkChanges = true;
  for (size_t i = 0; i < fields.size(); ++i) {
    const TZfDataField &f = *fields[i];
    if (f.Origin() != m.table || f.OriginField().isEmpty()) continue;
    // A second copy of the table in the SELECT (a self-join) is another row.
    if (!f.OriginAlias().isEmpty() && !key.OriginAlias().isEmpty() && f.OriginAlias() != key.OriginAlias()) continue;
    m.columns.push_back({f.OriginField(), ShownLabel(f), store->Value(row, int(i))});
  }
  return m;
}

bool TZfQueryCollection::rereadRow(const QVariant &key, std::vector<QVariant> &values) {
  if (key.isNull() || !connection || !connection->Connected()) return false;
  QStringList names;
  for (const auto &f : fields) names << quotedName(f->FieldName());
  try {
    // The list's own SELECT, limited to the key: the row as the list would read it now.
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral("SELECT * FROM (%1\n) ZF_SAVED_ROW (%2) WHERE ZF_SAVED_ROW.%3 = :ZF_SAVED_KEY")
                 .arg(commandText, names.join(QStringLiteral(", ")), quotedName(KeyField())));
    for (TZfParam &p : q.Params()) {
      if (p.Name().compare(QLatin1String("ZF_SAVED_KEY"), Qt::CaseInsensitive) == 0) {
        p.SetValue(key);
        continue;
      }
      const TZfParam *mine = FindParam(p.Name());
      p.SetDataType(mine ? mine->DataType() : TZfFieldType::Unknown);
      p.SetValue(mine ? mine->Value() : QVariant());
    }
    q.Open();
    if (q.Eof() || q.FieldCount() != int(fields.size())) return false;
    values.clear();
    for (int i = 0; i < q.FieldCount(); ++i) values.push_back(q.Fields(i).Value());
    return true;
  } catch (const EZfError &) {
    return false;  // the save has committed: the list keeps the values it saved
  }
}

// After a save: the row takes its place in the list's own order, or leaves the view when the filter hides it now.
void TZfQueryCollection::placeSavedRow(int row, int previous, bool inserted) {
  const auto removeAt = [this](int position) {
    notify(&TZfQueryCollection::RowsAboutToBeRemoved, position, position);
    order.erase(order.begin() + position);
    notify(&TZfQueryCollection::RowsRemoved);
  };
  const auto insertAt = [this, row](int position) {
    notify(&TZfQueryCollection::RowsAboutToBeInserted, position, position);
    order.insert(order.begin() + position, row);
    notify(&TZfQueryCollection::RowsInserted);
    current = position;
    bof = eof = false;
  };
  const auto settle = [this](int position) {
    current = order.empty() ? -1 : std::clamp(position, 0, int(order.size()) - 1);
    bof = current <= 0;
    eof = order.empty();
  };
  if (inserted) {
    if (rowVisible(row)) {
      const int size = int(order.size());
      insertAt(!indexColumns.empty()                                ? sortedPosition(row)
               : insertPosition < 0 || insertPosition > size ? size
                                                             : insertPosition);
    } else {
      const auto back = std::find(order.begin(), order.end(), previous);
      settle(back != order.end() ? int(back - order.begin()) : 0);
    }
    return;
  }
  const auto at = std::find(order.begin(), order.end(), row);
  if (at == order.end()) return;
  const int position = int(at - order.begin());
  if (!rowVisible(row)) {
    removeAt(position);
    settle(position);
    return;
  }
  const bool inOrder = indexColumns.empty() ||
                       ((position == 0 || compareRows(order[size_t(position - 1)], row) <= 0) &&
                        (position + 1 >= int(order.size()) || compareRows(row, order[size_t(position + 1)]) <= 0));
  if (inOrder) return;
  removeAt(position);
  insertAt(sortedPosition(row));
}

void TZfQueryCollection::Post() {
  if (state == TZfDataSetState::Browse) return;
  refuseWhileSaving();
  const bool inserting = state == TZfDataSetState::Insert;
  if (inserting && ZfBeforeInsert) ZfBeforeInsert(this);
  if (!inserting && ZfBeforeUpdate) ZfBeforeUpdate(this);
  const TZfStatementList &list = inserting ? sqlInsert : sqlUpdate;
  refuseIfUnavailable(list);
  checkColumnNames(true);

  TZfFieldValue values;
  for (size_t i = 0; i < fields.size(); ++i) values.Add(fields[i]->FieldName(), buffer[i]);
  const int row = currentRow();
  const int keyColumn = FieldIndex(KeyField());
  const QVariant currentKey = keyColumn < 0 ? QVariant()
                              : inserting   ? buffer[size_t(keyColumn)]
                                            : store->Value(row, keyColumn);
  QVariant newKey;
  saving = true;
  try {
    const TZfMainTable main = mainTable(inserting ? -1 : row);
    newKey = TZfSavePipeline(this, connection)
                 .Run(list, inserting ? TZfQueryProp::Insert : TZfQueryProp::Update, values, currentKey, KeyField(),
                      main);
  } catch (...) {
    saving = false;
    throw;
  }
  saving = false;

  if (inserting && keyColumn >= 0 && newKey.isValid()) {
    bool ok = false;
    const QVariant key = ZfValueOfType(newKey, fields[size_t(keyColumn)]->DataType(), &ok);
    if (ok) buffer[size_t(keyColumn)] = key;
  }
  // What the database holds now, values other statements and hooks wrote included.
  std::vector<QVariant> saved;
  if (keyColumn >= 0 && rereadRow(buffer[size_t(keyColumn)], saved)) buffer = std::move(saved);

  const int previous = row;
  const int previousIndex = current;
  state = TZfDataSetState::Browse;
  modified = false;
  // The save's record of the row ended the mark in the save's own transaction.
  markedTable.clear();
  markedKey.clear();
  int savedRow = row;
  if (inserting) {
    savedRow = store->Append(buffer);
  } else {
    for (size_t i = 0; i < fields.size(); ++i)
      if (store->Value(row, int(i)) != buffer[i]) store->SetValue(row, int(i), buffer[i]);
  }
  if (keysHeld && keyColumn >= 0) holdKey(buffer[size_t(keyColumn)]);
  buffer.clear();
  placeSavedRow(savedRow, previous, inserting);
  notifyClones();
  notify(&TZfQueryCollection::StateChanged);
  notify(&TZfQueryCollection::RecordChanged, QString());
  if (currentRow() != previous || current != previousIndex || inserting) notify(&TZfQueryCollection::CurrentChanged);
  if (currentRow() != previous || inserting) {
    if (AfterScroll) AfterScroll(this);
  }
  if (inserting && ZfAfterInsert) ZfAfterInsert(this);
  if (!inserting && ZfAfterUpdate) ZfAfterUpdate(this);
}

void TZfQueryCollection::Delete() {
  checkActive();
  refuseWhileSaving();
  if (state == TZfDataSetState::Insert) {
    Cancel();
    return;
  }
  Cancel();
  const int row = currentRow();
  if (row < 0) return;
  if (readOnly || isClone) refuseIfUnavailable(sqlDelete);
  if (ZfBeforeDelete) ZfBeforeDelete(this);
  refuseIfUnavailable(sqlDelete);
  checkColumnNames(true);

  TZfFieldValue values;
  for (size_t i = 0; i < fields.size(); ++i) values.Add(fields[i]->FieldName(), store->Value(row, int(i)));
  saving = true;
  try {
    TZfSavePipeline(this, connection)
        .Run(sqlDelete, TZfQueryProp::Delete, values, keyValueOfRow(row), KeyField(), mainTable(row));
  } catch (...) {
    saving = false;
    throw;
  }
  saving = false;

  store->Remove(row);
  const int position = current;
  notify(&TZfQueryCollection::RowsAboutToBeRemoved, position, position);
  order.erase(order.begin() + position);
  notify(&TZfQueryCollection::RowsRemoved);
  if (order.empty()) {
    current = -1;
    bof = eof = true;
  } else {
    current = std::min(position, int(order.size()) - 1);
    bof = eof = false;
  }
  notifyClones();
  afterMove(row);
}
