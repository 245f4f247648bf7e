#pragma once

#include "host/db/ZfSQLConnection.h"

#include <firebird/Interface.h>

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

/// A scratch database for one benchmark run, removed afterwards.
class BenchDatabase {
 public:
  /// An empty database holding what the script creates; withSchema: the full schema instead.
  explicit BenchDatabase(const QString &script, bool withSchema = false, bool forcedWrites = false);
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

/// Wall-clock times of `runs` runs of the work (setup untimed), in milliseconds.
struct BenchTimes {
  std::vector<double> ms;
  double Median() const;
  double Min() const;
};
BenchTimes BenchRun(int runs, const std::function<void()> &setup, const std::function<void()> &work);
/// Runs the two sides in turn, so both meet the same state of the machine.
void BenchRunBoth(int runs, const std::function<void()> &setup, const std::function<void()> &ours,
                  const std::function<void()> &reference, BenchTimes *oursTimes, BenchTimes *referenceTimes);
/// Prints medians and minimums of both sides, then "ratio WHAT: X" of the medians.
void BenchReportTimes(const QString &what, const BenchTimes &ours, const BenchTimes &reference);

/// The raw Firebird client (OO API) on a database of its own attachment: the baseline of the benchmarks.
class BenchRawClient {
 public:
  /// path: a file, or a server database with SYSDBA's password; cachePages: the page cache asked for at
  /// attachment (0: for a file, the one the program gives it; for a server database, the server's own).
  explicit BenchRawClient(const QString &path, int cachePages = 0, const QString &password = {});
  ~BenchRawClient();
  BenchRawClient(const BenchRawClient &) = delete;
  BenchRawClient &operator=(const BenchRawClient &) = delete;

  Firebird::IMaster *master;
  Firebird::IUtil *util;
  Firebird::ThrowStatusWrapper status;
  Firebird::IAttachment *attachment = nullptr;

  /// Read committed; read-only for browsing, read-write with wait for writes.
  Firebird::ITransaction *Start(bool readOnly);
  Firebird::IStatement *Prepare(Firebird::ITransaction *transaction, const char *sql);
};

/// One message buffer laid out by its metadata, with typed access by column.
class BenchMessage {
 public:
  BenchMessage(Firebird::IMessageMetadata *metadata, Firebird::ThrowStatusWrapper &status);
  ~BenchMessage();
  unsigned char *Data() { return buffer.data(); }
  Firebird::IMessageMetadata *Metadata() const { return metadata; }
  unsigned Count() const { return unsigned(columns.size()); }
  void SetNull(unsigned i);
  void SetInt(unsigned i, int value);
  void SetText(unsigned i, const QByteArray &utf8);
  void SetDate(unsigned i, Firebird::IUtil *util, const QDate &date);
  /// The column as a QVariant, converted as a program would use it (text decoded from UTF-8, dates as QDate).
  QVariant Value(unsigned i, Firebird::IUtil *util) const;

 private:
  struct Column {
    unsigned type, offset, nullOffset, length;
    int scale;
  };
  Firebird::IMessageMetadata *metadata;
  std::vector<Column> columns;
  std::vector<unsigned char> buffer;
};
/// Peak resident memory of this process so far, in bytes.
qint64 BenchPeakResidentBytes();
