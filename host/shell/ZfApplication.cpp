#include "host/shell/ZfApplication.h"

#include "host/interaction/ZfErrorReport.h"

TZfApplication::TZfApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TZfApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ZfHandleException();
    return false;
  }
}
