#pragma once

#include "host/forms/ZfDialog.h"
#include "host/shell/ZfHostSettings.h"

class TZfDatabaseChoicePanel;

/// Chooses another database after one could not be opened.
class ZFHOST_EXPORT TfmZfDatabase : public TfmZfDialog {
  Q_OBJECT

 public:
  explicit TfmZfDatabase(const TZfDatabaseChoice &current, QWidget *owner = nullptr);
  TZfDatabaseChoice Choice() const;

  TZfDatabaseChoicePanel *paDatabaseChoice;
  QPushButton *buCancel;

 protected:
  void FormCloseQuery(bool &canClose) override;
};
