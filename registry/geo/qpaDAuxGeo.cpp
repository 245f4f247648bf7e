#include "registry/geo/qpaDAuxGeo.h"

TdmAuxGeo::TdmAuxGeo(QObject *owner) : TdmAux(owner) { setObjectName(QStringLiteral("dmAuxGeo")); }
