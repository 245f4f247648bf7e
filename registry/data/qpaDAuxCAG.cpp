#include "registry/data/qpaDAuxCAG.h"

TdmAuxCag::TdmAuxCag(QObject *owner) : TdmAux(owner) { setObjectName(QStringLiteral("dmAuxCag")); }

void TdmAuxCag::AnaCAgZfBeforeExec(TZfQueryProp &prop, bool &first, bool &execute) {}

void TdmAuxCag::AnaCAgZfAfterExec(TZfQueryProp &prop) {}
