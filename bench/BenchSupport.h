#pragma once

#include "host/db/ZfSQLConnection.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

/// A scratch database for one benchmark run, removed afterwards.
class BenchDatabase {
 public:
  /// An empty database holding what the script creates; withSchema: the full schema instead.
  explicit BenchDatabase(const QString &script, bool withSchema = false);
  QString Path() const { return path; }
  std::unique_ptr<TZfSQLConnection> Connect() const;

 private:
  QTemporaryDir dir;
  QString path;
};

/// Best of `runs` wall-clock times of the work, in milliseconds.
double BenchBestMs(int runs, const std::function<void()> &setup, const std::function<void()> &work);
/// Prints "time WHAT: ours ms / reference ms" and "ratio WHAT: X" (X = ours / reference).
void BenchReport(const QString &what, double oursMs, double referenceMs);
/// Peak resident memory of this process so far, in bytes.
qint64 BenchPeakResidentBytes();
