#pragma once

#include "host/ZfHostGlobal.h"
#include "host/db/ZfError.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>

/// A report run stopped before its end, by the user or by its time limit: nothing of it was written.
class ZFHOST_EXPORT EZfReportStopped : public EZfError {
 public:
  using EZfError::EZfError;
};

/// The watch over the report runs of this thread while it lives: reading the datasets, laying out and writing the
/// pages tell it how far they are (Step), and it stops them (EZfReportStopped) when the time limit has passed or its
/// watcher says so. Watches nest: the innermost one is asked.
class ZFHOST_EXPORT TZfReportProgress {
 public:
  /// timeLimitSeconds 0: no limit.
  explicit TZfReportProgress(int timeLimitSeconds = 0);
  ~TZfReportProgress();
  TZfReportProgress(const TZfReportProgress &) = delete;
  TZfReportProgress &operator=(const TZfReportProgress &) = delete;

  /// Asked now and then (every tenth of a second at most) with what the run is doing; false stops the run.
  std::function<bool(const QString &step)> Watcher;
  /// Milliseconds since the watch began.
  qint64 ElapsedMs() const { return clock.elapsed(); }

  /// From a run: says what it is doing, and stops it when it must stop. Costs next to nothing without a watch.
  static void Step(const QString &step);

 private:
  void check(const QString &step);

  TZfReportProgress *outer;
  int timeLimit;
  QElapsedTimer clock;
  qint64 askedAt = -1000;
};
