#pragma once

#include "host/forms/ZfChildDB.h"

class QSplitter;
class TfrqpcPianiMaterie;
class TfrqpcPianiStudio;

/// "Piani di Studio": the study plans and, below, the ordered subjects of the current plan.
class TfmqpcPianiStudio : public TfmZfChildDB {
  Q_OBJECT

 public:
  explicit TfmqpcPianiStudio(QWidget *owner = nullptr);

  QSplitter *spPianiStudio;
  TfrqpcPianiStudio *frqpcPianiStudio;
  TfrqpcPianiMaterie *frqpcPianiMaterie;

 protected:
  void FormShow() override;
  void FormClose() override;
};
