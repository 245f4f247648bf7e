#pragma once

#include "host/ZfHostGlobal.h"

#include <QAction>

/// A record action of the host's frames (first, insert, post, ...). Its enabled state follows what the data allow
/// (SetAllowed); a locked action stays disabled whatever they allow.
class ZFHOST_EXPORT TZfRecordAction : public QAction {
  Q_OBJECT

 public:
  TZfRecordAction(const QString &name, const QString &caption, QObject *parent);

  void SetLocked(bool on);
  bool Locked() const { return locked; }
  void SetAllowed(bool on);
  bool Allowed() const { return allowed; }

 private:
  bool locked = false;
  bool allowed = false;
};
