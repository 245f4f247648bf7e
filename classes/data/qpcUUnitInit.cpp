#include "classes/data/qpcUUnitInit.h"

#include <vector>

namespace {

struct TQpcUnitInit {
  QString unit;
  TQpcUnitSection initialization;
  TQpcUnitSection finalization;
  bool initialized = false;
};

// Built on first use: units add themselves from static objects, in whatever order their files initialize.
std::vector<TQpcUnitInit> &units() {
  static std::vector<TQpcUnitInit> list;
  return list;
}

}  // namespace

bool QpcAddUnitInit(const char *unit, TQpcUnitSection initialization, TQpcUnitSection finalization) {
  units().push_back({QString::fromLatin1(unit), initialization, finalization});
  return true;
}

void QpcRunUnitInitializations() {
  for (TQpcUnitInit &u : units()) {
    if (u.initialized) continue;
    if (u.initialization) u.initialization();
    u.initialized = true;
  }
}

void QpcRunUnitFinalizations() {
  for (auto it = units().rbegin(); it != units().rend(); ++it) {
    if (!it->initialized) continue;
    if (it->finalization) it->finalization();
    it->initialized = false;
  }
}

QStringList QpcUnitNames() {
  QStringList names;
  for (const TQpcUnitInit &u : units()) names << u.unit;
  return names;
}
