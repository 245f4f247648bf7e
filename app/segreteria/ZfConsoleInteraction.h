#pragma once

#include "host/interaction/ZfInteraction.h"

#include <QTextStream>

/// The interaction service of an unattended start (--quit-after-start): every message goes to the standard
/// error, every question is declined (No, else Cancel, else its only button), every dialog is cancelled unseen.
class TZfConsoleInteraction : public TZfInteraction {
 public:
  TZfConsoleInteraction();
  int MessageBox(const TZfMessage &message) override;
  bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
  QString FileName(const TZfFileRequest &request) override;
  int ShowModal(QDialog *dialog) override;

 private:
  QTextStream err;
};
