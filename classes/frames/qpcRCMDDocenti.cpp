#include "classes/frames/qpcRCMDDocenti.h"

#include "classes/frames/qpcRRefreshAfterSave.h"
#include "classes/frames/qpcRSearchColumns.h"
#include "host/controls/ZfActionList.h"
#include "host/controls/ZfDBCheckBox.h"
#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfDBNumericEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfHostServices.h"
#include "host/forms/ZfSearch.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>

namespace {

// The persons on the staff of an institute that teach (placeholder: the institute the staff rows are kept under).
const char *const LookupDocenti =
    "SELECT TAna.iAnaId, TAnaCag.sAnaCagCode, TAna.sAnaCognome || ' ' || TAna.sAnaNome sAnaCognomeNome FROM "
    "TAnaPer_Personale TAnaPer INNER JOIN TAnaCag TAnaCag ON (TAnaCag.iAnaCagId = TAnaPer.iAnaCagId) INNER JOIN "
    "TAna_Anagrafiche TAna ON (TAna.iAnaId = TAnaCag.iAnaId) WHERE (##WHERE## AND TAnaPer.iDwgId = %d AND "
    "TAnaPer.iStabPerId = 1 AND TAnaPer.iDctId = 1 AND TAnaCag.iCagId = 3 AND TAna.dDelete IS NULL)";
const char *const LookupMaterieCompresenza =
    "SELECT TMat.iMatID, TMat.sMatLDesc FROM TMat_Materie TMat WHERE ##WHERE##";

int resultWidth(IZfSearchDialog *form, int less) {
  auto *search = dynamic_cast<TfmZfSearch *>(form);
  return search ? std::max(100, search->grSearch->width() - less) : -1;
}

}  // namespace

TfrqpcCMDDocenti::TfrqpcCMDDocenti(QWidget *owner) : TfrZfDBRWGrid(owner) {
  // Removing an assignment stamps it with the delete command; the trash would only rewrite the row.
  xacTrash->SetLocked(true);
  xacTrash->setVisible(false);
  grFrame->AddColumn(QStringLiteral("sAnaCognome"), QStringLiteral("Cognome"), 160);
  grFrame->AddColumn(QStringLiteral("sAnaNome"), QStringLiteral("Nome"), 140);
  grFrame->AddColumn(QStringLiteral("iClsMatAnaOre"), QStringLiteral("Ore insegnate"), 100);

  auto *layout = new QFormLayout(tsDetail);
  xdliAnaId = new TZfDBLookupEdit(tsDetail);
  xdliAnaId->setObjectName(QStringLiteral("xdliAnaId"));
  xdliAnaId->SetDataSource(xdsMain);
  xdliAnaId->SetDataField(QStringLiteral("iAnaId"));
  xdliAnaId->SetKeyField(QStringLiteral("TAna.iAnaId"));
  xdliAnaId->SetListField(QStringLiteral("sAnaCognomeNome"));
  // Typing searches the name as shown: it begins with the surname.
  xdliAnaId->SetSearchField(QStringLiteral("sAnaCognomeNome"));
  xdliAnaId->SetSearchFormClass(QStringLiteral("TfmZfSearch"));
  xdliAnaId->SetAutoSeek(false);
  xdliAnaId->SetDefaultValue(0);
  xdliAnaId->SetIconKind(xctSelect);
  xdliAnaId->OnShowSearchForm = [this](TZfDBLookupEdit *s, IZfSearchDialog *f) { xdliAnaIdShowSearchForm(s, f); };
  layout->addRow(QStringLiteral("Docente"), xdliAnaId);

  xdeiClsMatAnaOre = new TZfDBNumericEdit(tsDetail);
  xdeiClsMatAnaOre->setObjectName(QStringLiteral("xdeiClsMatAnaOre"));
  xdeiClsMatAnaOre->SetDataSource(xdsMain);
  xdeiClsMatAnaOre->SetDataField(QStringLiteral("iClsMatAnaOre"));
  layout->addRow(QStringLiteral("Ore insegnate"), xdeiClsMatAnaOre);

  xdclClsMatAnaCoord = new TZfDBCheckBox(QStringLiteral("Coordinatore"), tsDetail);
  xdclClsMatAnaCoord->setObjectName(QStringLiteral("xdclClsMatAnaCoord"));
  xdclClsMatAnaCoord->SetDataSource(xdsMain);
  xdclClsMatAnaCoord->SetDataField(QStringLiteral("lClsMatAnaCoord"));
  xdclClsMatAnaCoord->SetDefaultChecked(false);
  layout->addRow(QString(), xdclClsMatAnaCoord);

  acCompresenza = alRecord->AddAction(QStringLiteral("acCompresenza"), QStringLiteral("Compresenza"),
                                      [this] { acCompresenzaExecute(); });
  alRecord->SetActionUpdate(acCompresenza, [this](QAction *) { acCompresenzaUpdate(); });
  xdclClsMatAnaComp = new TZfDBCheckBox(acCompresenza->text(), tsDetail);
  xdclClsMatAnaComp->setObjectName(QStringLiteral("xdclClsMatAnaComp"));
  xdclClsMatAnaComp->SetDataSource(xdsMain);
  xdclClsMatAnaComp->SetDataField(QStringLiteral("lClsMatAnaComp"));
  xdclClsMatAnaComp->SetDefaultChecked(false);
  connect(xdclClsMatAnaComp, &QCheckBox::toggled, acCompresenza, &QAction::trigger);
  layout->addRow(QString(), xdclClsMatAnaComp);

  laiMatCompID = new QLabel(QStringLiteral("Materia"), tsDetail);
  laiMatCompID->setObjectName(QStringLiteral("laiMatCompID"));
  xdliMatID_I = new TZfDBLookupEdit(tsDetail);
  xdliMatID_I->setObjectName(QStringLiteral("xdliMatID_I"));
  xdliMatID_I->SetDataSource(xdsMain);
  xdliMatID_I->SetDataField(QStringLiteral("iMatID_I"));
  xdliMatID_I->SetListSQL(QString::fromUtf8(LookupMaterieCompresenza));
  xdliMatID_I->SetKeyField(QStringLiteral("TMat.iMatID"));
  xdliMatID_I->SetListField(QStringLiteral("sMatLDesc"));
  xdliMatID_I->SetSearchField(QStringLiteral("sMatLDesc"));
  xdliMatID_I->SetSearchFormClass(QStringLiteral("TfmZfSearch"));
  xdliMatID_I->SetAutoSeek(false);
  xdliMatID_I->SetDefaultValue(0);
  xdliMatID_I->OnShowSearchForm = [this](TZfDBLookupEdit *s, IZfSearchDialog *f) { xdliMatID_IShowSearchForm(s, f); };
  laiMatCompID->setBuddy(xdliMatID_I);
  layout->addRow(laiMatCompID, xdliMatID_I);

  xdedEnd = new TZfDBDateEdit(tsDetail);
  xdedEnd->setObjectName(QStringLiteral("xdedEnd"));
  xdedEnd->SetDataSource(xdsMain);
  xdedEnd->SetDataField(QStringLiteral("dEnd"));
  layout->addRow(QStringLiteral("Fine incarico"), xdedEnd);

  SetDataOwnerAnnoScol(0, 0);
  // The list shows the row as stored: the names and descriptions of the keys chosen.
  qpcRefreshAfterSave(this);
  VisibleMatComp(false);
}

void TfrqpcCMDDocenti::SetDataOwnerAnnoScol(int, int dwgId) {
  const int staffOwner = dwgId > 0 ? AggregateiDwgId(dwgId) : 0;
  xdliAnaId->SetListSQL(QString::asprintf(LookupDocenti, staffOwner));
}

void TfrqpcCMDDocenti::xdliAnaIdShowSearchForm(TZfDBLookupEdit *, IZfSearchDialog *form) {
  qpcHideKeyColumn(form);
  // Found by code or by surname and name, the names shown whole.
  qpcSearchColumn(form, 1, QStringLiteral("Codice"), 110);
  qpcSearchColumn(form, 2, QStringLiteral("Cognome e nome"), 360);
  form->Dialog()->resize(std::max(form->Dialog()->width(), 560), form->Dialog()->height());
}

void TfrqpcCMDDocenti::xdliMatID_IShowSearchForm(TZfDBLookupEdit *, IZfSearchDialog *form) {
  qpcHideKeyColumn(form);
  qpcSearchColumn(form, 1, QStringLiteral("Materia"), resultWidth(form, 140));
}

void TfrqpcCMDDocenti::acCompresenzaUpdate() { VisibleMatComp(xdclClsMatAnaComp->isChecked()); }

void TfrqpcCMDDocenti::acCompresenzaExecute() { VisibleMatComp(xdclClsMatAnaComp->isChecked()); }

void TfrqpcCMDDocenti::VisibleMatComp(bool visible) {
  xdliMatID_I->setVisible(visible);
  laiMatCompID->setVisible(visible);
}

void TfrqpcCMDDocenti::xdsMainDataChange(const QString &field) {
  TfrZfDBRWGrid::xdsMainDataChange(field);
  VisibleMatComp(xdclClsMatAnaComp->isChecked());
}

void TfrqpcCMDDocenti::xacPostExecute() {
  // Without co-presence there is no subject taught in co-presence, whatever was chosen before.
  if (!xdclClsMatAnaComp->isChecked() && xdliMatID_I->Editable()) xdliMatID_I->SetKeyValue(0);
  TfrZfDBRWGrid::xacPostExecute();
}
