#include "registry/frames/qpaDAuxAbt.h"

TdmAuxAbt::TdmAuxAbt(QObject *owner) : TdmAux(owner) { setObjectName(QStringLiteral("dmAuxAbt")); }

void TdmAuxAbt::AbtBeforeExec(TZfQueryProp &prop, bool &first, bool &execute) {}

void TdmAuxAbt::AbtAfterExec(TZfQueryProp &prop) {}

void TdmAuxAbt::TelBeforeExec(TZfQueryProp &prop, bool &first, bool &execute) {}

void TdmAuxAbt::TelAfterExec(TZfQueryProp &prop) {}

void TdmAuxAbt::EmlBeforeExec(TZfQueryProp &prop, bool &first, bool &execute) {}
