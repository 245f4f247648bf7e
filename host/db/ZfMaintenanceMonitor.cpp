#include "host/db/ZfMaintenanceMonitor.h"

namespace {

thread_local TZfMaintenanceMonitor *current = nullptr;

}  // namespace

TZfMaintenanceMonitor::TZfMaintenanceMonitor() : previous(current) { current = this; }

TZfMaintenanceMonitor::~TZfMaintenanceMonitor() { current = previous; }

TZfMaintenanceMonitor *TZfMaintenanceMonitor::Current() { return current; }
