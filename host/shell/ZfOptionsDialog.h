#pragma once

#include "host/forms/ZfDialog.h"
#include "host/shell/ZfHostSettings.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class TZfDatabaseChoicePanel;
class TZfSQLConnection;

/// The host's options: the database to open, the lock timeout and the backups' folder, reminder and count (this
/// workstation), and the
/// registry options (the whole school, kept in the database; only with an open database). OK saves them.
class ZFHOST_EXPORT TfmZfOptions : public TfmZfDialog {
  Q_OBJECT

 public:
  explicit TfmZfOptions(TZfSQLConnection *connection, QWidget *owner = nullptr);

  /// After OK: the database chosen differs from the one in the settings before.
  bool DatabaseChanged() const { return databaseChanged; }

  QTabWidget *pcOptions;
  TZfDatabaseChoicePanel *paDatabaseChoice;
  QSpinBox *seLockTimeout;
  QLineEdit *edCartellaCopie;
  QLineEdit *edCartellaServer;
  QSpinBox *seGiorniPromemoria;
  QSpinBox *seCopieDaTenere;
  QCheckBox *ckOnlyAlphaNames;
  QCheckBox *ckLowCaseNames;
  QPushButton *buCancel;

 protected:
  void FormCloseQuery(bool &canClose) override;

 private:
  void save();

  TZfSQLConnection *connection;
  bool databaseChanged = false;
};
