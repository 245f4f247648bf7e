#include "host/frames/ZfFrameDBRWGridAna.h"

#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"

TfrZfDBRWGridAna::TfrZfDBRWGridAna(QWidget *owner) : TfrZfDBRWGrid(owner) {}

void TfrZfDBRWGridAna::SetMasterDataSource(TZfDataSource *source) {
  if (master) disconnect(master, nullptr, this, nullptr);
  master = source;
  if (master) {
    connect(master, &TZfDataSource::StateChange, this, &TfrZfDBRWGridAna::UpdateActions);
    connect(master, &TZfDataSource::DataChange, this, [this](const QString &field) {
      if (field.isEmpty()) UpdateActions();
    });
  }
  UpdateActions();
}

bool TfrZfDBRWGridAna::masterOnSavedRow() const {
  if (!master) return true;
  const TZfQueryCollection *dataSet = master->DataSet();
  return dataSet && dataSet->Active() && !dataSet->IsEmpty() && master->State() == TZfDataSource::dsBrowse;
}

bool TfrZfDBRWGridAna::RowWritable() const { return masterOnSavedRow(); }

bool TfrZfDBRWGridAna::InsertAllowed() const { return masterOnSavedRow(); }
