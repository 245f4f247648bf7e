#include "classes/data/qpcUHelpConst.h"

#include "classes/data/qpcUUnitInit.h"

QString qpcFileHelp;

namespace {

void Initialization() { qpcFileHelp = QStringLiteral("Classi.chm"); }
void Finalization() { qpcFileHelp.clear(); }

[[maybe_unused]] const bool unitInit = QpcAddUnitInit("qpcUHelpConst", &Initialization, &Finalization);

}  // namespace
