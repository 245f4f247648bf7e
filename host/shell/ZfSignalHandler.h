#pragma once

#include "host/ZfHostGlobal.h"

#include <QObject>

class QSocketNotifier;

/// Turns SIGTERM and SIGINT into a Qt signal delivered by the event loop. The handler itself only writes the
/// signal number into a pipe. The Firebird engine installs its own handlers when it starts, so Install() is
/// called again after a database has been opened.
class ZFHOST_EXPORT TZfSignalHandler : public QObject {
  Q_OBJECT

 public:
  explicit TZfSignalHandler(QObject *parent = nullptr);
  ~TZfSignalHandler() override;

  /// (Re)installs the handlers of SIGTERM and SIGINT; replaces any another library installed meanwhile.
  static void Install();

 signals:
  void Received(int signalNumber);

 private:
  void readPipe();

  QSocketNotifier *notifier = nullptr;
};
