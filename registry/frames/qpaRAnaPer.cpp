#include "registry/frames/qpaRAnaPer.h"

#include "host/controls/ZfDBCheckBox.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/interaction/ZfClassRegistry.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaDStaff.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUUnitInit.h"

#include <QDialog>
#include <QLabel>

namespace {

void Register() { RegisterClass<TfrAnaPer>(QStringLiteral("TfrAnaPer")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfrAnaPer")); }
[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaRAnaPer", &Register, &UnRegister);

const char *const types = "SELECT DCT.IDCTID, DCT.SDCTLDESC FROM TDCT_DOCENTEATA DCT WHERE ##WHERE##";
const char *const qualifications = "SELECT QUAP.IQUAPID, QUAP.SQUAPLDESC FROM TQUAP_QUALPERS QUAP WHERE ##WHERE##";
const char *const payrollCategories = "SELECT CAL.ICALID, CAL.SCALSDESC FROM TCAL_CATLIQUID CAL WHERE ##WHERE##";

}  // namespace

TfrAnaPer::TfrAnaPer(QWidget *owner) : TfrAnaDetail(owner, QStringLiteral("TfrAnaPer")) {
  setObjectName(QStringLiteral("frAnaPer"));
  setToolTip(tr("Dati del personale"));
  grFrame->AddColumn(QStringLiteral("SDOWLDESC"), tr("Istituto"), 260);
  grFrame->AddColumn(QStringLiteral("SDCTLDESC"), tr("Docente / ATA"), 110);
  grFrame->AddColumn(QStringLiteral("SINSERVIZIO"), tr("In servizio"), 90);
  grFrame->AddColumn(QStringLiteral("SQUAPLDESC"), tr("Qualifica"), 200);
  grFrame->AddColumn(QStringLiteral("SCALSDESC"), tr("Categoria di liquidazione"), 180);

  xdlDwg = lookup("xdlDwg", tr("Istituto"), qpaDStaff::InstitutesSql, "DOW.IDWGID", "SDOWLDESC", "IDWGID");
  xdlDct = lookup("xdlDct", tr("Docente / ATA"), types, "DCT.IDCTID", "SDCTLDESC", "IDCTID");
  xdcStabPer = new TZfDBCheckBox(tr("In servizio"), tsDetail);
  xdcStabPer->setObjectName(QStringLiteral("xdcStabPer"));
  xdcStabPer->SetDataField(QStringLiteral("ISTABPERID"));
  xdcStabPer->SetValueChecked(qpaDStaff::InService);
  xdcStabPer->SetValueUnchecked(qpaDStaff::NotInService);
  xdcStabPer->SetDataSource(xdsMain);
  AddDetailRow(QStringLiteral("laStabPer"), QString(), xdcStabPer);
  xdlQuap = lookup("xdlQuap", tr("Qualifica"), qualifications, "QUAP.IQUAPID", "SQUAPLDESC", "IQUAPID");
  xdlCal = lookup("xdlCal", tr("Categoria di liquidazione"), payrollCategories, "CAL.ICALID", "SCALSDESC", "ICALID");

  // The row belongs to the staff category: removing it is done on the categories page.
  for (TZfRecordAction *action : {xacDelete, xacTrash}) {
    action->SetLocked(true);
    action->setVisible(false);
  }
  BindList(AnaDB()->xqcAnaPer);
}

TZfDBLookupEdit *TfrAnaPer::lookup(const char *name, const QString &caption, const char *sql, const char *keyField,
                                   const char *listField, const char *dataField) {
  auto *edit = new TZfDBLookupEdit(tsDetail);
  edit->setObjectName(QLatin1String(name));
  edit->SetListSQL(LoadQueryStr(QLatin1String(sql)));
  edit->SetKeyField(QLatin1String(keyField));
  edit->SetListField(QLatin1String(listField));
  edit->SetDataField(QLatin1String(dataField));
  edit->SetDataSource(xdsMain);
  edit->OnShowSearchForm = [caption](TZfDBLookupEdit *, IZfSearchDialog *form) {
    form->Dialog()->setWindowTitle(caption);
    TZfSearchField &shown = form->GetFields(1);
    shown.Visible = shown.Indexed = true;
    shown.Caption = caption;
    form->Dialog()->resize(480, form->Dialog()->height());
  };
  AddDetailRow(QStringLiteral("la") + QLatin1String(name).mid(3), caption, edit);
  return edit;
}
