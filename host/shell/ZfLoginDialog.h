#pragma once

#include "host/forms/ZfDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

/// Asks for the user and password of a server database.
class ZFHOST_EXPORT TfmZfLogin : public TfmZfDialog {
  Q_OBJECT

 public:
  TfmZfLogin(const QString &database, const QString &user, bool remember, QWidget *owner = nullptr);

  QString User() const;
  QString Password() const;
  bool RememberPassword() const;
  /// Shows why the previous attempt failed above the fields.
  void SetMessage(const QString &text);

  QLabel *laMessage;
  QLineEdit *edUtente;
  QLineEdit *edPassword;
  QCheckBox *ckRicordaPassword;
  QPushButton *buCancel;
};
