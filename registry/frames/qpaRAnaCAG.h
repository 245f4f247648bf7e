#pragma once

#include "registry/frames/qpaRAnaDetail.h"

class TZfDBEdit;
class TZfDBLookupEdit;

// The registry categories of the current person with the registry code in each. A category row is added or
// removed, never changed; payees are never offered.
class TfrAnaCAg : public TfrAnaDetail {
  Q_OBJECT

 public:
  explicit TfrAnaCAg(QWidget *owner = nullptr);

  TZfDBLookupEdit *xdlCag;
  TZfDBEdit *xdeCagCode;
  TZfDBEdit *xdeAnaID;
};
