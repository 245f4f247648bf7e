#pragma once

#include "registry/data/qpaDAux.h"

// The registry's rules about places: whether a place was valid on a date, and the inserts of new postal codes,
// hamlets and place combinations. Owned by the registry data module.
class TdmAuxGeo : public TdmAux {
  Q_OBJECT

 public:
  explicit TdmAuxGeo(QObject *owner = nullptr);
};
