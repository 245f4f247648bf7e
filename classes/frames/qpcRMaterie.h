#pragma once

#include "host/frames/ZfFrameDBRWGrid.h"

class TZfDBEdit;
class TZfDBLookupEdit;

/// The subjects with their codes, foreign language, main subject, subject area and debt classification.
class TfrqpcMaterie : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  explicit TfrqpcMaterie(QWidget *owner = nullptr);

  TZfDBEdit *xdesMatLDesc;
  TZfDBEdit *xdesMatSDesc;
  TZfDBEdit *xdesMatCodMin;
  TZfDBEdit *xdesMatCodUser;
  TZfDBEdit *xdesMatCodZefro;
  TZfDBEdit *xdesMatLinguaStra;
  TZfDBLookupEdit *xdliMatId_p;
  TZfDBLookupEdit *xdliAdiId;
  TZfDBLookupEdit *xdliCldId;
};
