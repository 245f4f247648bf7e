#include "registry/frames/qpaRAnaEmlTip.h"

#include "host/interaction/ZfClassRegistry.h"
#include "registry/data/qpaUUnitInit.h"

namespace {

const TAnaContactTipKind email = {
    QStringLiteral("TfrAnaEmlTip"), QStringLiteral("xqcEmlTip"), QStringLiteral("TTETEML"), QStringLiteral("ITETEMLID"),
    QStringLiteral("IEMLID"), QStringLiteral("iEmlID"), QStringLiteral("0,1"),
    QStringLiteral("SELECT tettel.ITETEMLID, tettel.ITETID, tettel.IEMLID, tet.ITETSCOPE, tet.ICAGID, tet.STETLDESC "
                   "FROM TTETEML tettel INNER JOIN TTET_TIPIEMLTEL tet ON tet.ITETID = tettel.ITETID INNER JOIN "
                   "TEML_EMAIL eml ON eml.IEMLID = tettel.IEMLID WHERE (tet.ITETSCOPE IN (0,1)) AND ((tet.ICAGID = "
                   ":iCagID) OR (tet.ICAGID IS NULL)) AND (tettel.IEMLID = :iEmlID) AND (eml.IANAID = :iAnaID) ORDER "
                   "BY tet.STETLDESC")};

void Register() { RegisterClass<TfrAnaEmlTip>(QStringLiteral("TfrAnaEmlTip")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfrAnaEmlTip")); }
[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaRAnaEmlTip", &Register, &UnRegister);

}  // namespace

TfrAnaEmlTip::TfrAnaEmlTip(QWidget *owner) : TfrAnaContactTip(owner, email) {
  setObjectName(QStringLiteral("frAnaEmlTip"));
  setToolTip(tr("Categorie / Servizi E-Mail"));
}
