#pragma once

#include "host/forms/ZfDialog.h"

class QLabel;
class QPushButton;
class QTreeWidget;

/// The choice of the backup to restore: the backups of the database in its folder, newest first, with the date
/// they were taken and their size, or another file chosen with "Altro file...". OK with a backup chosen.
class ZFHOST_EXPORT TfmZfRestore : public TfmZfDialog {
  Q_OBJECT

 public:
  TfmZfRestore(const QString &folder, const QString &database, QWidget *owner = nullptr);

  /// The backup chosen.
  QString File() const;

  QLabel *laCartella;
  QTreeWidget *lvCopie;
  QPushButton *buAltroFile;
  QPushButton *buCancel;

 protected:
  void FormCloseQuery(bool &canClose) override;

 private:
  void chooseOther();
  QString other;
};
