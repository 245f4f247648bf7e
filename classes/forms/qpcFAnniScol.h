#pragma once

#include "host/forms/ZfChildDB.h"

class TfrqpcAnniScol;

/// "Inizio e fine delle lezioni": the start and end of lessons of each school year.
class TfmqpcAnniScol : public TfmZfChildDB {
  Q_OBJECT

 public:
  explicit TfmqpcAnniScol(QWidget *owner = nullptr);

  TfrqpcAnniScol *frqpcAnniScolastici;

 protected:
  void FormShow() override;
  void FormClose() override;
};
