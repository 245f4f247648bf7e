#pragma once

#include "host/frames/ZfFrameDBROGrid.h"

/// The subjects of the study plans of the current class; moving to another reloads only its teachers.
class TfrqpcCMDMaterie : public TfrZfDBROGrid {
  Q_OBJECT

 public:
  explicit TfrqpcCMDMaterie(QWidget *owner = nullptr);

 protected:
  void xdsMainDataChange(const QString &field) override;
};
