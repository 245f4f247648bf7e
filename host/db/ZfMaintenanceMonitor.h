#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>

/// Follows the backup, restore or check that runs on this thread: it receives the engine tool's lines as they come
/// (the tools then report each step) and is asked now and then whether the user wants to stop. Constructing one
/// installs it for the current thread until it is destroyed.
class ZFHOST_EXPORT TZfMaintenanceMonitor {
 public:
  TZfMaintenanceMonitor();
  virtual ~TZfMaintenanceMonitor();
  TZfMaintenanceMonitor(const TZfMaintenanceMonitor &) = delete;
  TZfMaintenanceMonitor &operator=(const TZfMaintenanceMonitor &) = delete;

  /// One line the tool wrote.
  virtual void Line(const QString &line) = 0;
  /// The bytes of a backup received so far, for one streamed from a server (its tool writes no lines then).
  virtual void Received(qint64 bytes) {}
  /// True stops the running tool: its partial files are removed and the target is left as it was.
  virtual bool Cancelled() const = 0;

  /// The monitor of this thread, or nullptr.
  static TZfMaintenanceMonitor *Current();

 private:
  TZfMaintenanceMonitor *previous = nullptr;
};
