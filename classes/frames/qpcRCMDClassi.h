#pragma once

#include "host/frames/ZfFrameDBROGrid.h"

/// The classes of the assignment window; moving to another class reloads its subjects and their teachers.
class TfrqpcCMDClassi : public TfrZfDBROGrid {
  Q_OBJECT

 public:
  explicit TfrqpcCMDClassi(QWidget *owner = nullptr);

 protected:
  void xdsMainDataChange(const QString &field) override;
};
