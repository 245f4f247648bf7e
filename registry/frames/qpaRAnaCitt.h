#pragma once

#include "registry/frames/qpaRAnaDetail.h"

class TZfDBLookupEdit;

// The citizenships of the current person.
class TfrQpaAnaCitt : public TfrAnaDetail {
  Q_OBJECT

 public:
  explicit TfrQpaAnaCitt(QWidget *owner = nullptr);

  TZfDBLookupEdit *xelCitt;
};
