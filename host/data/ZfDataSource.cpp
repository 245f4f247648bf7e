#include "host/data/ZfDataSource.h"

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"

TZfDataSource::TZfDataSource(QObject *parent) : QObject(parent) {}

void TZfDataSource::SetDataSet(TZfQueryCollection *d) {
  if (d == dataSet) return;
  if (dataSet) disconnect(dataSet, nullptr, this, nullptr);
  dataSet = d;
  if (dataSet) {
    connect(dataSet, &TZfQueryCollection::DataSetChanged, this, &TZfDataSource::everythingChanged);
    connect(dataSet, &TZfQueryCollection::CurrentChanged, this, [this] { recordChanged({}); });
    connect(dataSet, &TZfQueryCollection::RecordChanged, this, &TZfDataSource::recordChanged);
    connect(dataSet, &TZfQueryCollection::StateChanged, this, &TZfDataSource::stateChanged);
  }
  everythingChanged();
}

int TZfDataSource::State() const {
  if (!dataSet || !dataSet->Active()) return dsBrowse;
  return int(dataSet->State());
}

void TZfDataSource::SetEnabled(bool on) {
  if (on == enabled) return;
  enabled = on;
  if (enabled) everythingChanged();
}

bool TZfDataSource::Edit() {
  if (!dataSet || !dataSet->Active() || readOnly) return false;
  if (dataSet->State() != TZfDataSetState::Browse) return true;
  if (!autoEdit) return false;
  dataSet->Edit();
  return true;
}

QVariant TZfDataSource::FieldValue(const QString &field) const {
  if (!dataSet || !dataSet->Active()) return {};
  const TZfDataField *f = dataSet->FindField(field);
  return f ? f->Value() : QVariant();
}

void TZfDataSource::SetFieldValue(const QString &field, const QVariant &value) {
  if (!Edit())
    throw EZfError(QStringLiteral("Il dato %1 non si può modificare qui.").arg(field), 0, TZfErrorKind::NotAvailable);
  dataSet->FieldByName(field).SetValue(value);
}

void TZfDataSource::Post() {
  if (dataSet) dataSet->Post();
}

void TZfDataSource::Cancel() {
  if (dataSet) dataSet->Cancel();
}

void TZfDataSource::Refresh() {
  if (dataSet) dataSet->Refresh();
}

void TZfDataSource::recordChanged(const QString &field) {
  if (enabled) emit DataChange(field);
}

void TZfDataSource::stateChanged() {
  if (enabled) emit StateChange();
}

void TZfDataSource::everythingChanged() {
  if (!enabled) return;
  emit StateChange();
  emit DataChange({});
}
