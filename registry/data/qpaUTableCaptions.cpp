// How the messages of a refused save name the registry's tables.

#include "host/data/ZfConstraintMessage.h"
#include "registry/data/qpaUUnitInit.h"

#include <utility>

namespace {

const std::pair<const char *, const char *> captions[] = {
    {"TANA_ANAGRAFICHE", "persone"},
    {"TANACAG", "categorie anagrafiche delle persone"},
    {"TANAGPT", "genitori e tutori"},
    {"TANAPTA", "patria potestà"},
    {"TANATUT", "tutele"},
    {"TANAABT", "indirizzi delle persone"},
    {"TABT_ABITAZ", "indirizzi"},
    {"TABTLOC", "tipi degli indirizzi"},
    {"TTEL_TELEFONO", "telefoni"},
    {"TEML_EMAIL", "e-mail"},
    {"TANACITT", "cittadinanze"},
    {"TANAPER_PERSONALE", "dati del personale"},
    {"TACOM_COMPENSI", "compensi del personale"},
    {"TSRPC", "comuni e stati"},
    {"TCOMCAP", "comuni con i loro C.A.P."},
    {"TPRO_PROVINCE", "province"},
    {"TPRF_PROFESSIONI", "professioni"},
    {"TTSD_TITOLOSTUDI", "titoli di studio"},
};

void Initialization() {
  for (const auto &[table, caption] : captions)
    ZfSetTableCaption(QLatin1String(table), QString::fromUtf8(caption));
}

void Finalization() {
  for (const auto &[table, caption] : captions) ZfClearTableCaption(QLatin1String(table));
}

[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaUTableCaptions", &Initialization, &Finalization);

}  // namespace
