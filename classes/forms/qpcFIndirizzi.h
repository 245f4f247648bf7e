#pragma once

#include "host/forms/ZfChildDB.h"

class TfrqpcIndirizzi;

/// "Indirizzi": the study tracks and their diplomas.
class TfmqpcIndirizzi : public TfmZfChildDB {
  Q_OBJECT

 public:
  explicit TfmqpcIndirizzi(QWidget *owner = nullptr);

  TfrqpcIndirizzi *frqpcIndirizzi;

 protected:
  void FormShow() override;
  void FormClose() override;
};
