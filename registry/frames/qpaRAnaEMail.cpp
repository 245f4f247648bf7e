#include "registry/frames/qpaRAnaEMail.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/interaction/ZfClassRegistry.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/frames/qpaRAnaEmlTip.h"

#include <QFormLayout>
#include <QTabWidget>

namespace {

void Register() { RegisterClass<TfrAnaEMail>(QStringLiteral("TfrAnaEMail")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfrAnaEMail")); }
[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaRAnaEMail", &Register, &UnRegister);

}  // namespace

TfrAnaEMail::TfrAnaEMail(QWidget *owner) : TfrAnaDetail(owner, QStringLiteral("TfrAnaEMail")) {
  setObjectName(QStringLiteral("frAnaEMail"));
  grFrame->AddColumn(QStringLiteral("semlemail"), tr("Indirizzo E-Mail"), 240);
  grFrame->AddColumn(QStringLiteral("sEmlSvc"), tr("Categorie / Servizi collegati"), 240);

  xdeEml = new TZfDBEdit(tsDetail);
  xdeEml->setObjectName(QStringLiteral("xdeEml"));
  xdeEml->SetDataField(QStringLiteral("SEMLEMAIL"));
  xdeEml->SetDataSource(xdsMain);
  AddDetailRow(QStringLiteral("laEml"), tr("Indirizzo E-Mail"), xdeEml);

  pcEmlTip = new QTabWidget(tsDetail);
  pcEmlTip->setObjectName(QStringLiteral("pcEmlTip"));
  frAnaEmlTip_a = new TfrAnaEmlTip(pcEmlTip);
  frAnaEmlTip_a->setObjectName(QStringLiteral("frAnaEmlTip_a"));
  pcEmlTip->addTab(frAnaEmlTip_a, tr("Categorie e servizi"));
  DetailLayout()->addRow(pcEmlTip);

  BindList(AnaDB()->xqcAnaEMail);
  frAnaEmlTip_a->SetFormAnaBase(FormAnaBase());
  followRow();
}

void TfrAnaEMail::followRow() {
  if (!frAnaEmlTip_a || !AnaDB()) return;
  TZfQueryCollection *rows = DataSet();
  const bool saved = rows && rows->Active() && !rows->IsEmpty() && rows->State() != TZfDataSetState::Insert;
  frAnaEmlTip_a->QueryParamValues(int(AnaDB()->GetAnaFilter_Filtro().Categoria),
                                  saved ? rows->FieldByName(QStringLiteral("IEMLID")).AsInteger() : -1);
}

void TfrAnaEMail::xdsMainDataChange(const QString &field) {
  TfrAnaDetail::xdsMainDataChange(field);
  if (field.isEmpty()) followRow();
}

void TfrAnaEMail::xdsMainStateChange() {
  TfrAnaDetail::xdsMainStateChange();
  followRow();
}
