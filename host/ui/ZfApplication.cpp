#include "host/ui/ZfApplication.h"

#include "host/ui/ZfErrorReport.h"

TZfApplication::TZfApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TZfApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ZfHandleException();
    return false;
  }
}
