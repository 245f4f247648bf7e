#pragma once

#include "host/forms/ZfDialog.h"

class TZfQueryCollection;
class TfrProvincie;

// The provinces editor ("Provincie"), opened from the province search of the municipality editor and from the
// "Tabelle" commands. Statements are built from the query; new rows are the user's (iLocked 0).
class TfmQpaProvincie : public TfmZfDialog {
  Q_OBJECT

 public:
  explicit TfmQpaProvincie(QWidget *owner = nullptr);

  TfrProvincie *frProvincie_on_fmProvincie;
  TZfQueryCollection *qquMain;

 protected:
  void FormCloseQuery(bool &canClose) override;
};
