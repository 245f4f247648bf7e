#include "registry/frames/qpaRAnaTelTip.h"

#include "host/interaction/ZfClassRegistry.h"
#include "registry/data/qpaUUnitInit.h"

namespace {

const TAnaContactTipKind telephone = {
    QStringLiteral("TfrAnaTelTip"), QStringLiteral("xqcTelTip"), QStringLiteral("TTETTEL"), QStringLiteral("ITETTELID"),
    QStringLiteral("ITELID"), QStringLiteral("iTelID"), QStringLiteral("0,2"),
    QStringLiteral("SELECT tettel.ITETTELID, tettel.ITETID, tettel.ITELID, tet.ITETSCOPE, tet.ICAGID, tet.STETLDESC "
                   "FROM TTETTEL tettel INNER JOIN TTET_TIPIEMLTEL tet ON tet.ITETID = tettel.ITETID INNER JOIN "
                   "TTEL_TELEFONO tel ON tel.ITELID = tettel.ITELID WHERE (tet.ITETSCOPE IN (0,2)) AND ((tet.ICAGID "
                   "= :iCagID) OR (tet.ICAGID IS NULL)) AND (tettel.ITELID = :iTelID) AND (tel.IANAID = :iAnaID) "
                   "ORDER BY tet.STETLDESC")};

void Register() { RegisterClass<TfrAnaTelTip>(QStringLiteral("TfrAnaTelTip")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfrAnaTelTip")); }
[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaRAnaTelTip", &Register, &UnRegister);

}  // namespace

TfrAnaTelTip::TfrAnaTelTip(QWidget *owner) : TfrAnaContactTip(owner, telephone) {
  setObjectName(QStringLiteral("frAnaTelTip"));
  setToolTip(tr("Categorie / Servizi telefonici"));
}
