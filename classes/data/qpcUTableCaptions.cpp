// How the messages of a refused save name the classes module's tables.

#include "classes/data/qpcUUnitInit.h"
#include "host/data/ZfConstraintMessage.h"

#include <utility>

namespace {

const std::pair<const char *, const char *> captions[] = {
    {"TCLS_CLASSI", "classi"},
    {"TCLSPST", "piani di studio delle classi"},
    {"TCLSMATANA", "docenti assegnati alle classi"},
    {"TPST_PIANISTUDIO", "piani di studio"},
    {"TMATRMAPST", "materie dei piani di studio"},
    {"TMAT_MATERIE", "materie"},
    {"TMATRMA", "materie principali"},
    {"TACS_ANNICORSO", "anni di corso"},
    {"TSEZ_SEZIONI", "sezioni"},
    {"TOAN_OREAN", "ore settimanali"},
    {"TIND_INDIRIZZO", "indirizzi di studio"},
    {"TSIT_SITUAZIONI", "alunni collocati nelle classi"},
};

void Initialization() {
  for (const auto &[table, caption] : captions)
    ZfSetTableCaption(QLatin1String(table), QString::fromUtf8(caption));
}

void Finalization() {
  for (const auto &[table, caption] : captions) ZfClearTableCaption(QLatin1String(table));
}

[[maybe_unused]] const bool unitInit = QpcAddUnitInit("qpcUTableCaptions", &Initialization, &Finalization);

}  // namespace
