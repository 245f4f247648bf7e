#include "registry/data/qpaUUnitInit.h"

#include <vector>

namespace {

struct TQpaUnitInit {
  QString unit;
  TQpaUnitSection initialization;
  TQpaUnitSection finalization;
  bool initialized = false;
};

// Built on first use: units add themselves from static objects, in whatever order their files initialize.
std::vector<TQpaUnitInit> &units() {
  static std::vector<TQpaUnitInit> list;
  return list;
}

}  // namespace

bool QpaAddUnitInit(const char *unit, TQpaUnitSection initialization, TQpaUnitSection finalization) {
  units().push_back({QString::fromLatin1(unit), initialization, finalization});
  return true;
}

void QpaRunUnitInitializations() {
  for (TQpaUnitInit &u : units()) {
    if (u.initialized) continue;
    if (u.initialization) u.initialization();
    u.initialized = true;
  }
}

void QpaRunUnitFinalizations() {
  for (auto it = units().rbegin(); it != units().rend(); ++it) {
    if (!it->initialized) continue;
    if (it->finalization) it->finalization();
    it->initialized = false;
  }
}

QStringList QpaUnitNames() {
  QStringList names;
  for (const TQpaUnitInit &u : units()) names << u.unit;
  return names;
}
