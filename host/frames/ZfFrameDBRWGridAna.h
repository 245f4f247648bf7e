#pragma once

#include "host/ZfHostGlobal.h"
#include "host/frames/ZfFrameDBRWGrid.h"

#include <QPointer>

/// The editable grid frame of a registry detail page: its rows belong to the current row of a master data source
/// (the person of the registry window). Rows can be added, changed and deleted only while the master stands on a
/// saved row: not while it is empty, being inserted or being edited.
class ZFHOST_EXPORT TfrZfDBRWGridAna : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  explicit TfrZfDBRWGridAna(QWidget *owner = nullptr);

  void SetMasterDataSource(TZfDataSource *master);
  TZfDataSource *MasterDataSource() const { return master; }

 protected:
  bool RowWritable() const override;
  bool InsertAllowed() const override;

 private:
  bool masterOnSavedRow() const;

  QPointer<TZfDataSource> master;
};
