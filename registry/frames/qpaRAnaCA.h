#pragma once

#include "registry/frames/qpaRAnaDetail.h"

class TfrZfCampiAgg;

// The extra fields of the current person for the category of the list, edited in the host's extra-fields frame.
class TfrAnaCA : public TfrAnaDetail {
  Q_OBJECT

 public:
  explicit TfrAnaCA(QWidget *owner = nullptr);

  TfrZfCampiAgg *frZfCA;
};
