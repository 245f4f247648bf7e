#pragma once

#include "host/forms/ZfChildDB.h"

class TfrqpcMaterie;

/// "Materie": the subjects the study plans are made of.
class TfmqpcMaterie : public TfmZfChildDB {
  Q_OBJECT

 public:
  explicit TfmqpcMaterie(QWidget *owner = nullptr);

  TfrqpcMaterie *frqpcMaterie;

 protected:
  void FormShow() override;
  void FormClose() override;
};
