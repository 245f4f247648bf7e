#include "registry/frames/qpaRAnaCitt.h"

#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/interaction/ZfClassRegistry.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUUnitInit.h"

#include <QDialog>

namespace {

// Known under both names: the window's configurations name it TfrAnaCitt.
void Register() {
  RegisterClass<TfrQpaAnaCitt>(QStringLiteral("TfrQpaAnaCitt"));
  RegisterClass<TfrQpaAnaCitt>(QStringLiteral("TfrAnaCitt"));
}
void UnRegister() {
  UnRegisterClass(QStringLiteral("TfrQpaAnaCitt"));
  UnRegisterClass(QStringLiteral("TfrAnaCitt"));
}
[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaRAnaCitt", &Register, &UnRegister);

}  // namespace

TfrQpaAnaCitt::TfrQpaAnaCitt(QWidget *owner) : TfrAnaDetail(owner, QStringLiteral("TfrQpaAnaCitt")) {
  setObjectName(QStringLiteral("frQpaAnaCitt"));
  setToolTip(tr("Cittadinanze"));
  grFrame->AddColumn(QStringLiteral("SSTACITTLDESC"), tr("Cittadinanza"), 400);
  xelCitt = new TZfDBLookupEdit(tsDetail);
  xelCitt->setObjectName(QStringLiteral("xelCitt"));
  xelCitt->SetListSQL(
      LoadQueryStr(QStringLiteral("SELECT STA.ISTAID, STA.SSTACITTLDESC FROM TSTA_STATI STA WHERE ##WHERE## ")));
  xelCitt->SetKeyField(QStringLiteral("STA.ISTAID"));
  xelCitt->SetListField(QStringLiteral("SSTACITTLDESC"));
  xelCitt->SetDataField(QStringLiteral("ISTAID"));
  xelCitt->SetDataSource(xdsMain);
  xelCitt->OnShowSearchForm = [](TZfDBLookupEdit *, IZfSearchDialog *form) {
    TZfSearchField &citizenship = form->GetFields(1);
    citizenship.Visible = citizenship.Indexed = true;
    citizenship.Caption = tr("Cittadinanza");
    form->Dialog()->resize(400, form->Dialog()->height());
  };
  AddDetailRow(QStringLiteral("laCitt"), tr("Cittadinanza"), xelCitt);
  BindList(AnaDB()->xqcAnaCitt);
}
