#pragma once

#include "host/shell/ZfHostSettings.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

/// The choice of the database to open: an embedded file (chosen with the file dialog; a new name creates a new
/// database) or a database on a Firebird server with its user.
class ZFHOST_EXPORT TZfDatabaseChoicePanel : public QWidget {
  Q_OBJECT

 public:
  explicit TZfDatabaseChoicePanel(QWidget *parent = nullptr);

  TZfDatabaseChoice Choice() const;
  void SetChoice(const TZfDatabaseChoice &choice);

  QRadioButton *rbEmbedded;
  QLineEdit *edPath;
  QPushButton *buBrowse;
  QRadioButton *rbServer;
  QLineEdit *edServer;
  QLineEdit *edServerUser;
  QCheckBox *ckRememberPassword;

 private:
  void browse();
  void updateEnabled();
};
