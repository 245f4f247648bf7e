#include "registry/frames/qpaRAnaCAG.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/interaction/ZfClassRegistry.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUUnitInit.h"

#include <QDialog>
#include <QLabel>

namespace {

void Register() { RegisterClass<TfrAnaCAg>(QStringLiteral("TfrAnaCAg")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfrAnaCAg")); }
[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaRAnaCAG", &Register, &UnRegister);

}  // namespace

TfrAnaCAg::TfrAnaCAg(QWidget *owner) : TfrAnaDetail(owner, QStringLiteral("TfrAnaCAg")) {
  setObjectName(QStringLiteral("frAnaCAg"));
  grFrame->AddColumn(QStringLiteral("SCAGSDESCZEFRO"), tr("Categoria anagrafica"), 220);
  grFrame->AddColumn(QStringLiteral("SANACAGCODE"), tr("Codice anagrafico"), 120);

  xdlCag = new TZfDBLookupEdit(tsDetail);
  xdlCag->setObjectName(QStringLiteral("xdlCag"));
  xdlCag->SetListSQL(LoadQueryStr(QStringLiteral(
      "SELECT CAG.iCagID, CAG.sCagSDescZefro FROM TCAG_ANACATEG CAG WHERE (CAG.iCagId != 4) AND (##WHERE##)")));
  xdlCag->SetKeyField(QStringLiteral("CAG.iCagID"));
  xdlCag->SetListField(QStringLiteral("sCagSDescZefro"));
  xdlCag->SetDataField(QStringLiteral("ICAGID"));
  QLabel *laCag = AddDetailRow(QStringLiteral("laCag"), tr("Categoria anagrafica"), xdlCag);
  xdlCag->OnShowSearchForm = [laCag](TZfDBLookupEdit *, IZfSearchDialog *form) {
    form->Dialog()->setWindowTitle(laCag->text());
    TZfSearchField &category = form->GetFields(1);
    category.Visible = category.Indexed = true;
    category.Caption = laCag->text();
    form->Dialog()->resize(450, form->Dialog()->height());
  };
  xdeCagCode = new TZfDBEdit(tsDetail);
  xdeCagCode->setObjectName(QStringLiteral("xdeCagCode"));
  xdeCagCode->SetDataField(QStringLiteral("sAnaCagCode"));
  xdeCagCode->SetReadOnly(true);
  AddDetailRow(QStringLiteral("laCagCode"), tr("Codice anagrafico"), xdeCagCode);
  xdeAnaID = new TZfDBEdit(tsDetail);
  xdeAnaID->setObjectName(QStringLiteral("xdeAnaID"));
  xdeAnaID->SetDataField(QStringLiteral("IANAID"));
  xdeAnaID->SetReadOnly(true);
  xdeAnaID->hide();
  for (TZfDataControl *control : std::initializer_list<TZfDataControl *>{xdlCag, xdeCagCode, xdeAnaID})
    control->SetDataSource(xdsMain);

  // A category row is never changed: typing does not start an edit either.
  xacEdit->SetLocked(true);
  xacEdit->setEnabled(false);
  BindList(AnaDB()->xqcAnaCAg);
}
