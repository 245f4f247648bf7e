#include "registry/frames/qpaDAuxGpt.h"

TdmAuxGpt::TdmAuxGpt(QObject *owner) : TdmAux(owner) { setObjectName(QStringLiteral("dmAuxGpt")); }

void TdmAuxGpt::AnaGptBeforeExec(TZfQueryProp &prop, bool &first, bool &execute) {}

void TdmAuxGpt::AnaGptAfterExec(TZfQueryProp &prop) {}
