#pragma once

#include "host/frames/ZfFrameDBROGrid.h"

/// The subjects of the study plan chosen under a class, read-only.
class TfrqpcClassiPianiMaterie : public TfrZfDBROGrid {
  Q_OBJECT

 public:
  explicit TfrqpcClassiPianiMaterie(QWidget *owner = nullptr);
};
