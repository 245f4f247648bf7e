#pragma once

#include "registry/frames/qpaRAnaContactTip.h"

// The uses an e-mail address is enabled for.
class TfrAnaEmlTip : public TfrAnaContactTip {
  Q_OBJECT

 public:
  explicit TfrAnaEmlTip(QWidget *owner = nullptr);
};
