#pragma once

#include "registry/frames/qpaRAnaContactTip.h"

// The uses a telephone number is enabled for.
class TfrAnaTelTip : public TfrAnaContactTip {
  Q_OBJECT

 public:
  explicit TfrAnaTelTip(QWidget *owner = nullptr);
};
