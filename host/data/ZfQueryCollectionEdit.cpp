// Editing and saving of TZfQueryCollection.

#include "host/data/ZfQueryCollection.h"

#include "host/data/ZfRowStore.h"
#include "host/data/ZfSavePipeline.h"
#include "host/db/ZfError.h"

void TZfQueryCollection::refuseIfUnavailable(const TZfStatementList &list) const {
  if (readOnly || isClone || list.IsEmpty())
    throw EZfError(QStringLiteral("Operazione non disponibile qui."), 0, TZfErrorKind::NotAvailable);
}

void TZfQueryCollection::checkBrowseMode() {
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
  if (state != TZfDataSetState::Browse) return;
  if (currentRow() < 0) {
    Insert();  // nothing to edit yet: editing an empty list starts its first row
    return;
  }
  refuseIfUnavailable(sqlUpdate);
  startEdit(TZfDataSetState::Edit, current);
}

void TZfQueryCollection::Cancel() {
  if (state == TZfDataSetState::Browse) return;
  state = TZfDataSetState::Browse;
  buffer.clear();
  modified = false;
  notify(&TZfQueryCollection::StateChanged);
  notify(&TZfQueryCollection::RecordChanged, QString());
}

void TZfQueryCollection::setBufferValue(int field, const QVariant &value) {
  const TZfDataField &f = *fields[size_t(field)];
  if (state == TZfDataSetState::Browse || saving)
    throw EZfError(
        QStringLiteral("L'elenco %1 non è in modifica: impossibile scrivere %2.").arg(objectName(), f.FieldName()));
  bool ok = false;
  const QVariant typed = ZfValueOfType(value, f.DataType(), &ok);
  if (!ok)
    throw EZfError(
        QStringLiteral("Il valore \"%1\" non è valido per il campo %2.").arg(value.toString(), f.FieldName()), 0,
        TZfErrorKind::ConversionError);
  buffer[size_t(field)] = typed;
  modified = true;
  notify(&TZfQueryCollection::RecordChanged, f.FieldName());
}

void TZfQueryCollection::Post() {
  if (state == TZfDataSetState::Browse) return;
  const bool inserting = state == TZfDataSetState::Insert;
  if (inserting && ZfBeforeInsert) ZfBeforeInsert(this);
  if (!inserting && ZfBeforeUpdate) ZfBeforeUpdate(this);
  const TZfStatementList &list = inserting ? sqlInsert : sqlUpdate;
  refuseIfUnavailable(list);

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
    newKey = TZfSavePipeline(this, connection)
                 .Run(list, inserting ? TZfQueryProp::Insert : TZfQueryProp::Update, values, currentKey, KeyField());
  } catch (...) {
    saving = false;
    throw;
  }
  saving = false;

  if (inserting) {
    if (keyColumn >= 0 && newKey.isValid()) {
      bool ok = false;
      const QVariant key = ZfValueOfType(newKey, fields[size_t(keyColumn)]->DataType(), &ok);
      if (ok) buffer[size_t(keyColumn)] = key;
    }
    const int added = store->Append(buffer);
    const int size = int(order.size());
    const int position = !indexColumns.empty()                         ? sortedPosition(added)
                         : insertPosition < 0 || insertPosition > size ? size
                                                                       : insertPosition;
    state = TZfDataSetState::Browse;
    buffer.clear();
    modified = false;
    notify(&TZfQueryCollection::RowsAboutToBeInserted, position, position);
    order.insert(order.begin() + position, added);
    notify(&TZfQueryCollection::RowsInserted);
    current = position;
    bof = eof = false;
    notifyClones();
    notify(&TZfQueryCollection::StateChanged);
    notify(&TZfQueryCollection::RecordChanged, QString());
    notify(&TZfQueryCollection::CurrentChanged);
    if (AfterScroll) AfterScroll(this);
    if (ZfAfterInsert) ZfAfterInsert(this);
    return;
  }
  for (size_t i = 0; i < fields.size(); ++i)
    if (store->Value(row, int(i)) != buffer[i]) store->SetValue(row, int(i), buffer[i]);
  state = TZfDataSetState::Browse;
  buffer.clear();
  modified = false;
  notifyClones();
  notify(&TZfQueryCollection::StateChanged);
  notify(&TZfQueryCollection::RecordChanged, QString());
  if (ZfAfterUpdate) ZfAfterUpdate(this);
}

void TZfQueryCollection::Delete() {
  checkActive();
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

  TZfFieldValue values;
  for (size_t i = 0; i < fields.size(); ++i) values.Add(fields[i]->FieldName(), store->Value(row, int(i)));
  saving = true;
  try {
    TZfSavePipeline(this, connection).Run(sqlDelete, TZfQueryProp::Delete, values, keyValueOfRow(row), KeyField());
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
