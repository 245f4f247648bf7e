#pragma once

#include "host/frames/ZfFrameDBRWGrid.h"

class QLabel;
class TQpaSuppliedNote;
class TZfDBEdit;

// The provinces: list (name, sign, user data) and the detail of one province. Supplied rows are read-only.
class TfrProvincie : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  explicit TfrProvincie(QWidget *owner = nullptr);

  QLabel *laDesc;
  TZfDBEdit *xedDesc;
  QLabel *laSigla;
  TZfDBEdit *xedSigla;
  QLabel *laIstat;
  TZfDBEdit *xedIstat;
  TQpaSuppliedNote *SuppliedNote;

 protected:
  bool RowWritable() const override;
};
