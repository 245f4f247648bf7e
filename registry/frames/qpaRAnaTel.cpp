#include "registry/frames/qpaRAnaTel.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/interaction/ZfClassRegistry.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/frames/qpaRAnaTelTip.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>

namespace {

void Register() { RegisterClass<TfrAnaTel>(QStringLiteral("TfrAnaTel")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfrAnaTel")); }
[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaRAnaTel", &Register, &UnRegister);

}  // namespace

TfrAnaTel::TfrAnaTel(QWidget *owner) : TfrAnaDetail(owner, QStringLiteral("TfrAnaTel")) {
  setObjectName(QStringLiteral("frAnaTel"));
  grFrame->AddColumn(QStringLiteral("STELTELEFONO"), tr("Numero telefonico"), 140);
  grFrame->AddColumn(QStringLiteral("STNCDESC"), tr("Tipo"), 90);
  grFrame->AddColumn(QStringLiteral("sTelSvc"), tr("Categorie / Servizi collegati"), 220);
  grFrame->AddColumn(QStringLiteral("STELDESCR"), tr("Note"), 160);

  xdeTel = new TZfDBEdit(tsDetail);
  xdeTel->setObjectName(QStringLiteral("xdeTel"));
  xdeTel->SetDataField(QStringLiteral("STELTELEFONO"));
  xdeTel->SetCharCase(ecUpperCase);
  AddDetailRow(QStringLiteral("laTel"), tr("Numero telefonico"), xdeTel);
  xdeTelNote = new TZfDBEdit(tsDetail);
  xdeTelNote->setObjectName(QStringLiteral("xdeTelNote"));
  xdeTelNote->SetDataField(QStringLiteral("STELDESCR"));
  xdeTelNote->SetCharCase(ecUpperCase);
  AddDetailRow(QStringLiteral("laTelNote"), tr("Note"), xdeTelNote);
  xdlTnc = new TZfDBLookupEdit(tsDetail);
  xdlTnc->setObjectName(QStringLiteral("xdlTnc"));
  xdlTnc->SetListSQL(LoadQueryStr(QStringLiteral("SELECT tnc.ITNCID, tnc.STNCDESC FROM TTNC_TELNUMCAT tnc WHERE (##WHERE##)")));
  xdlTnc->SetKeyField(QStringLiteral("tnc.ITNCID"));
  xdlTnc->SetListField(QStringLiteral("STNCDESC"));
  xdlTnc->SetDataField(QStringLiteral("ITNCID"));
  QLabel *laTipoTel = AddDetailRow(QStringLiteral("laTipoTel"), tr("Tipo telefono"), xdlTnc);
  xdlTnc->OnShowSearchForm = [laTipoTel](TZfDBLookupEdit *, IZfSearchDialog *form) {
    form->Dialog()->setWindowTitle(laTipoTel->text());
    TZfSearchField &type = form->GetFields(1);
    type.Visible = type.Indexed = true;
    type.Caption = laTipoTel->text();
    form->Dialog()->resize(300, form->Dialog()->height());
  };
  for (TZfDataControl *control : std::initializer_list<TZfDataControl *>{xdeTel, xdeTelNote, xdlTnc})
    control->SetDataSource(xdsMain);

  pcTelTip = new QTabWidget(tsDetail);
  pcTelTip->setObjectName(QStringLiteral("pcTelTip"));
  frAnaTelTip_a = new TfrAnaTelTip(pcTelTip);
  frAnaTelTip_a->setObjectName(QStringLiteral("frAnaTelTip_a"));
  pcTelTip->addTab(frAnaTelTip_a, tr("Categorie e servizi"));
  DetailLayout()->addRow(pcTelTip);

  BindList(AnaDB()->xqcAnaTel);
  frAnaTelTip_a->SetFormAnaBase(FormAnaBase());
  followRow();
}

void TfrAnaTel::followRow() {
  if (!frAnaTelTip_a || !AnaDB()) return;
  TZfQueryCollection *rows = DataSet();
  const bool saved = rows && rows->Active() && !rows->IsEmpty() && rows->State() != TZfDataSetState::Insert;
  frAnaTelTip_a->QueryParamValues(int(AnaDB()->GetAnaFilter_Filtro().Categoria),
                                  saved ? rows->FieldByName(QStringLiteral("ITELID")).AsInteger() : -1);
}

void TfrAnaTel::xdsMainDataChange(const QString &field) {
  TfrAnaDetail::xdsMainDataChange(field);
  if (field.isEmpty()) followRow();
}

void TfrAnaTel::xdsMainStateChange() {
  TfrAnaDetail::xdsMainStateChange();
  followRow();
}
