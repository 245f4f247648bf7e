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
  d.CategTable = QStringLiteral("TPRFLEG");
  d.MainKey = QStringLiteral("IPRFID");
  d.LinkKey = QStringLiteral("IPRFLEGPRFID");
  d.CategKey = QStringLiteral("IPRFLEGID");
  d.CategShown = QStringLiteral("SPRFLEGSDESC");
  d.ShortDesc = QStringLiteral("SPRFSDESC");
  d.LongDesc = QStringLiteral("SPRFLDESC");
  d.Heading = QStringLiteral("Professione");
  d.CategCaption = QStringLiteral("Professioni");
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
