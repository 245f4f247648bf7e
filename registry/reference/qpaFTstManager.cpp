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
  d.CategTable = QStringLiteral("TTSDLEG");
  d.MainKey = QStringLiteral("ITSDID");
  d.LinkKey = QStringLiteral("ITSDLEGTSDID");
  d.CategKey = QStringLiteral("ITSDLEGID");
  d.CategShown = QStringLiteral("STSDLEGSDESC");
  d.ShortDesc = QStringLiteral("STSDSDESC");
  d.LongDesc = QStringLiteral("STSDLDESC");
  d.Heading = QStringLiteral("Titolo di studio");
  d.CategCaption = QStringLiteral("Categoria titoli di studio");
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
