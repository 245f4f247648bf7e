#include "registry/reference/qpaFPrfManager.h"

#include "host/interaction/ZfClassRegistry.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUUnitInit.h"

namespace {

TQpaRefManagerDef professions() {
  TQpaRefManagerDef d;
  d.Caption = QStringLiteral("Tabella Professioni");
  d.FormName = QStringLiteral("fmQpaPrfManager");
  d.FrameName = QStringLiteral("frQpaDlgPrfMng");
  d.CollectionName = QStringLiteral("xqcPrf");
  d.Tag = QStringLiteral("Prf");
  d.MainTable = QStringLiteral("TPRF_PROFESSIONI");
  d.LinkTable = QStringLiteral("TPRFLEGPRF");
  d.MainKey = QStringLiteral("IPRFID");
  d.LinkKey = QStringLiteral("IPRFLEGPRFID");
  d.CategKey = QStringLiteral("IPRFLEGID");
  d.CategShown = QStringLiteral("SPRFLEGSDESC");
  d.ShortDesc = QStringLiteral("SPRFSDESC");
  d.LongDesc = QStringLiteral("SPRFLDESC");
  d.Heading = QStringLiteral("Professione");
  d.CategCaption = QStringLiteral("Professioni");
  d.Query = LoadQueryStr(
      QStringLiteral("SELECT PLP.IPRFLEGPRFID, PLP.IPRFLEGID, PLP.IPRFID, PLP.ILOCKED, PL.SPRFLEGSDESC, PRF.SPRFSDESC, "
                     "PRF.SPRFLDESC, CASE PLP.ILOCKED WHEN 1 THEN 'NO' ELSE 'SI' END AS USERDATA FROM TPRFLEGPRF PLP "
                     "INNER JOIN TPRF_PROFESSIONI PRF ON (PLP.IPRFID = PRF.IPRFID) "
                     "INNER JOIN TPRFLEG PL ON (PLP.IPRFLEGID = PL.IPRFLEGID) "));
  d.Insert = {LoadQueryStr(QStringLiteral("INSERT INTO TPRF_PROFESSIONI (IPRFID, SPRFLDESC, SPRFSDESC) "
                                          "VALUES (:ZFGENID, :SPRFLDESC, :SPRFSDESC) ")),
              LoadQueryStr(QStringLiteral("INSERT INTO TPRFLEGPRF (IPRFLEGPRFID, IPRFLEGID, IPRFID) "
                                          "VALUES (:ZFGENID, :IPRFLEGID, :IPRFID) "))};
  d.Update = {LoadQueryStr(QStringLiteral(
                  "UPDATE TPRF_PROFESSIONI SET SPRFLDESC = :SPRFLDESC, SPRFSDESC = :SPRFSDESC WHERE IPRFID = :IPRFID")),
              LoadQueryStr(QStringLiteral("UPDATE TPRFLEGPRF SET IPRFLEGID = :IPRFLEGID, IPRFID = :IPRFID "
                                          "WHERE IPRFLEGPRFID = :ZFCURRID "))};
  d.Delete = {LoadQueryStr(QStringLiteral("DELETE FROM TPRFLEGPRF WHERE IPRFLEGPRFID = :ZFCURRID ")),
              LoadQueryStr(QStringLiteral("DELETE FROM TPRF_PROFESSIONI WHERE IPRFID = :IPRFID "))};
  d.CategQuery =
      LoadQueryStr(QStringLiteral("SELECT IPRFLEGID, SPRFLEGSDESC, SPRFLEGLDESC FROM TPRFLEG WHERE ##WHERE## "));
  d.OkOnEscape = true;
  return d;
}

void Register() { RegisterClass<TfmQpaPrfManager>(QStringLiteral("TfmQpaPrfManager")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfmQpaPrfManager")); }

[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaFPrfManager", &Register, &UnRegister);

}  // namespace

TfmQpaPrfManager::TfmQpaPrfManager(QWidget *owner)
    : TfmQpaRefManager(owner, professions()), frQpaDlgPrfMng(Frame()), xqcPrf(Collection()) {}
