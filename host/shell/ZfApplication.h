#pragma once

#include "host/ZfHostGlobal.h"

#include <QApplication>

/// The program's application object: an exception that a handler lets escape into the event loop is reported
/// through the interaction service (the silent abort shows nothing) instead of ending the program.
class ZFHOST_EXPORT TZfApplication : public QApplication {
  Q_OBJECT

 public:
  TZfApplication(int &argc, char **argv);
  bool notify(QObject *receiver, QEvent *event) override;
};
