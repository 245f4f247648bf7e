#pragma once

#include "host/frames/ZfFrameDBRWGrid.h"

class TZfDBEdit;
class TZfDBLookupEdit;

/// The study tracks the users create (keys above 1000000) with their diploma.
class TfrqpcIndirizzi : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  explicit TfrqpcIndirizzi(QWidget *owner = nullptr);


  TZfDBEdit *xdesIndLDesc;
  TZfDBEdit *xdesIndSDesc;
  TZfDBEdit *xdesIndCodMin;
  TZfDBEdit *xdesIndCod;
  TZfDBLookupEdit *xdliDplId;
};
