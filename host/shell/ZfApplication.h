#pragma once

#include "host/ZfHostGlobal.h"

#include <QApplication>

/// The program's application object: an exception that a handler lets escape into the event loop is reported
/// through the interaction service (the silent abort shows nothing) instead of ending the program. Qt's own
/// texts (file dialogs, context menus, --help) are shown in Italian.
class ZFHOST_EXPORT TZfApplication : public QApplication {
  Q_OBJECT

 public:
  TZfApplication(int &argc, char **argv);
  bool notify(QObject *receiver, QEvent *event) override;
  /// Installs Qt's Italian catalogue (qtbase_it, from the system's Qt translations); false when it is missing.
  static bool LoadQtTranslations();
};
