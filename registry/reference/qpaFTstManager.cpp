#include "registry/reference/qpaFTstManager.h"

#include "host/interaction/ZfClassRegistry.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUUnitInit.h"

namespace {

TQpaRefManagerDef studyTitles() {
  TQpaRefManagerDef d;
  d.Caption = QStringLiteral("Tabella Titoli di studio");
  d.FormName = QStringLiteral("fmQpaTstManager");
  d.FrameName = QStringLiteral("frQpaTstMngr");
  d.CollectionName = QStringLiteral("xqcTst");
  d.Tag = QStringLiteral("Tst");
  d.MainTable = QStringLiteral("TTSD_TITOLOSTUDI");
  d.LinkTable = QStringLiteral("TTSDLEGTSD");
  d.MainKey = QStringLiteral("ITSDID");
  d.LinkKey = QStringLiteral("ITSDLEGTSDID");
  d.CategKey = QStringLiteral("ITSDLEGID");
  d.CategShown = QStringLiteral("STSDLEGSDESC");
  d.ShortDesc = QStringLiteral("STSDSDESC");
  d.LongDesc = QStringLiteral("STSDLDESC");
  d.Heading = QStringLiteral("Titolo di studio");
  d.CategCaption = QStringLiteral("Categoria titoli di studio");
  d.Query = LoadQueryStr(
      QStringLiteral("SELECT TLT.ITSDLEGTSDID, TLT.ITSDID, TLT.ITSDLEGID, TLT.ILOCKED, TL.STSDLEGSDESC, TSD.STSDSDESC, "
                     "TSD.STSDLDESC, CASE TLT.ILOCKED WHEN 1 THEN 'NO' ELSE 'SI' END AS USERDATA FROM TTSDLEGTSD TLT "
                     "INNER JOIN TTSD_TITOLOSTUDI TSD ON (TSD.ITSDID = TLT.ITSDID) "
                     "INNER JOIN TTSDLEG TL ON (TL.ITSDLEGID = TLT.ITSDLEGID) "));
  d.Insert = {LoadQueryStr(QStringLiteral("INSERT INTO TTSD_TITOLOSTUDI ( ITSDID, STSDLDESC, STSDSDESC ) "
                                          "VALUES ( :ZFGENID, :STSDLDESC, :STSDSDESC )")),
              LoadQueryStr(QStringLiteral("INSERT INTO TTSDLEGTSD ( ITSDLEGTSDID, ITSDLEGID, ITSDID ) "
                                          "VALUES ( :ZFGENID, :ITSDLEGID, :ITSDID )"))};
  d.Update = {LoadQueryStr(QStringLiteral("UPDATE TTSD_TITOLOSTUDI SET STSDLDESC = :STSDLDESC, STSDSDESC = "
                                          ":STSDSDESC WHERE ITSDID = :ITSDID ")),
              LoadQueryStr(QStringLiteral("UPDATE TTSDLEGTSD SET ITSDLEGID = :ITSDLEGID, ITSDID = :ITSDID "
                                          "WHERE ITSDLEGTSDID = :ZFCURRID "))};
  d.Delete = {LoadQueryStr(QStringLiteral("DELETE FROM TTSDLEGTSD WHERE ITSDLEGTSDID = :ZFCURRID ")),
              LoadQueryStr(QStringLiteral("DELETE FROM TTSD_TITOLOSTUDI WHERE ITSDID = :ITSDID "))};
  d.CategQuery = LoadQueryStr(QStringLiteral("SELECT TL.ITSDLEGID, TL.STSDLEGSDESC FROM TTSDLEG TL WHERE ##WHERE## "));
  d.Width = 660;
  return d;
}

void Register() { RegisterClass<TfmQpaTstManager>(QStringLiteral("TfmQpaTstManager")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfmQpaTstManager")); }

[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaFTstManager", &Register, &UnRegister);

}  // namespace

TfmQpaTstManager::TfmQpaTstManager(QWidget *owner)
    : TfmQpaRefManager(owner, studyTitles()), frQpaTstMngr(Frame()), xqcTst(Collection()) {}
