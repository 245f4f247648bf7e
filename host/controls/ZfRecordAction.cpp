#include "host/controls/ZfRecordAction.h"

TZfRecordAction::TZfRecordAction(const QString &name, const QString &caption, QObject *parent)
    : QAction(caption, parent) {
  setObjectName(name);
  setEnabled(false);
}

void TZfRecordAction::SetLocked(bool on) {
  locked = on;
  setEnabled(allowed && !locked);
}

void TZfRecordAction::SetAllowed(bool on) {
  allowed = on;
  setEnabled(allowed && !locked);
}
