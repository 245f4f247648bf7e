#pragma once

#include "host/interaction/ZfInteraction.h"

/// The interaction service of the program: real message boxes, input and file dialogs, modal loops.
class ZFHOST_EXPORT TZfWidgetInteraction : public TZfInteraction {
 public:
  int MessageBox(const TZfMessage &message) override;
  bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
  QString FileName(const TZfFileRequest &request) override;
  int ShowModal(QDialog *dialog) override;
};
