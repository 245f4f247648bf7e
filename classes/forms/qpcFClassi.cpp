#include "classes/forms/qpcFClassi.h"

#include "classes/data/qpcMDataSets.h"
#include "classes/data/qpcUUnitInit.h"
#include "classes/forms/qpcFClassiClone.h"
#include "classes/frames/qpcRClassi.h"
#include "classes/frames/qpcRClassiPiani.h"
#include "classes/frames/qpcRClassiPianiMatierie.h"
#include "host/controls/ZfImages.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"

#include <QComboBox>
#include <QSet>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

void Initialization() { RegisterClass<TfmqpcClassi>(QStringLiteral("TfmqpcClassi")); }
void Finalization() { UnRegisterClass(QStringLiteral("TfmqpcClassi")); }

[[maybe_unused]] const bool unitInit = QpcAddUnitInit("qpcFClassi", &Initialization, &Finalization);

QVariant globalKey(const char *name) {
  try {
    const QVariant value = xgvmGlobalVar.GetValues(QLatin1String(name));
    return value.isNull() ? QVariant(0) : QVariant(value.toInt());
  } catch (const EZfError &) {
    return 0;
  }
}

}  // namespace

TfmqpcClassi::TfmqpcClassi(QWidget *owner) : TfmqpcYearForm(owner) {
  if (!dmqpcDataSets) throw EZfInternalError(QStringLiteral("Operazione non disponibile qui."));
  setObjectName(QStringLiteral("fmqpcClassi"));
  setWindowTitle(QStringLiteral("Classi"));
  resize(820, 600);

  ilClassi = new TZfImageList(this);
  ilClassi->setObjectName(QStringLiteral("ilClassi"));
  LoadDefaultImages(ilClassi, {QStringLiteral("DUPLICAZIONE")});
  xoaAnnoScolastico->addSeparator();
  obClassiClone = new QToolButton(xoaAnnoScolastico);
  obClassiClone->setObjectName(QStringLiteral("obClassiClone"));
  obClassiClone->setText(QStringLiteral("Duplicazione Classi"));
  obClassiClone->setToolTip(QStringLiteral("Duplicazione classi in altri anni"));
  obClassiClone->setIcon(ilClassi->Icon(0));
  obClassiClone->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  xoaAnnoScolastico->addWidget(obClassiClone);
  connect(obClassiClone, &QToolButton::clicked, this, [this] { ZfTry([this] { obClassiCloneClick(); }); });

  spClassi = new QSplitter(Qt::Vertical, paClient);
  spClassi->setObjectName(QStringLiteral("spClassi"));
  frqpcClassi = new TfrqpcClassi(spClassi);
  frqpcClassi->setObjectName(QStringLiteral("frqpcClassi"));
  frqpcClassi->setToolTip(QStringLiteral("Classi"));
  paBottom = new QSplitter(Qt::Horizontal, spClassi);
  paBottom->setObjectName(QStringLiteral("paBottom"));
  frqpcClassiPiani = new TfrqpcClassiPiani(paBottom);
  frqpcClassiPiani->setObjectName(QStringLiteral("frqpcClassiPiani"));
  frqpcClassiPiani->setToolTip(QStringLiteral("Piani di studio"));
  frqpcClassiPianiMaterie = new TfrqpcClassiPianiMaterie(paBottom);
  frqpcClassiPianiMaterie->setObjectName(QStringLiteral("frqpcClassiPianiMaterie"));
  frqpcClassiPianiMaterie->setToolTip(QStringLiteral("Materie"));
  spClassi->setStretchFactor(0, 3);
  spClassi->setStretchFactor(1, 2);
  ClientLayout()->addWidget(spClassi);

  frqpcClassi->SetDataSet(dmqpcDataSets->xqcClassi);
  frqpcClassiPiani->SetDataSet(dmqpcDataSets->xqcClassiPiani);
  frqpcClassiPianiMaterie->SetDataSet(dmqpcDataSets->xqcClassiPianiMaterieRO);
  frqpcClassi->SetOrderQuery(dmqpcDataSets->qquOrderClassi);
  frqpcClassi->SetKeyField(QStringLiteral("iClsId"));
  frqpcClassi->SetOrderField(QStringLiteral("iClsOrdine"));
  frqpcClassiPianiMaterie->pcMain->setCurrentIndex(0);
}

void TfmqpcClassi::FormShow() {
  TfmZfuFASDwg::FormShow();
  dmqpcDataSets->xqcClassi->ParamByName(QStringLiteral("iAnsId")).SetValue(globalKey("ZFUP_AnsId"));
  dmqpcDataSets->xqcClassi->ParamByName(QStringLiteral("iDwgId")).SetValue(globalKey("ZFUP_DwgId"));
  cbAnniScolasticiChange();
  cbIstitutiChange();
}

void TfmqpcClassi::FormClose() {
  TfmZfuFASDwg::FormClose();
  dmqpcDataSets->xqcClassiPianiMaterieRO->Close();
  dmqpcDataSets->xqcClassiPiani->Close();
  dmqpcDataSets->xqcClassi->Close();
}

bool TfmqpcClassi::leaveRows() {
  if (frqpcClassiPiani->CheckUnsaved() && frqpcClassi->CheckUnsaved()) return true;
  // The user stays on the rows being edited: the selectors show the year and institute of the list again.
  const QSignalBlocker blockYears(cbAnniScolastici);
  const QSignalBlocker blockInstitutes(cbIstituti);
  cbAnniScolastici->setCurrentIndex(cbAnniScolastici->findData(shownAnsId));
  cbIstituti->setCurrentIndex(cbIstituti->findData(shownDwgId));
  return false;
}

void TfmqpcClassi::reopenClasses() {
  TZfQueryCollection *classes = dmqpcDataSets->xqcClassi;
  classes->Close();
  classes->ParamByName(QStringLiteral("iAnsId")).SetValue(GetSelectediAnsId());
  classes->ParamByName(QStringLiteral("iDwgId")).SetValue(GetSelectediDwgId());
  shownAnsId = GetSelectediAnsId();
  shownDwgId = GetSelectediDwgId();
  classes->Open();
}

void TfmqpcClassi::cbAnniScolasticiChange() {
  if (!leaveRows()) return;
  frqpcClassi->SetSediDataOwnerAnnoScol(GetSelectediAnsId(), GetSelectediDwgId());
  reopenClasses();
}

void TfmqpcClassi::cbIstitutiChange() {
  if (!leaveRows()) return;
  frqpcClassi->SetSediDataOwnerAnnoScol(GetSelectediAnsId(), GetSelectediDwgId());
  reopenClasses();
}

void TfmqpcClassi::obClassiCloneClick() {
  // The wizard walks the list: a class being changed is saved or given up first.
  if (!frqpcClassiPiani->CheckUnsaved() || !frqpcClassi->CheckUnsaved()) return;
  TZfQueryCollection *classes = dmqpcDataSets->xqcClassi;
  if (!classes->Active() || classes->IsEmpty()) {
    ZfMessageBox(QStringLiteral("Nessuna classe da duplicare nell'anno scolastico scelto."),
                 MB_OK | MB_ICONINFORMATION);
    return;
  }
  std::unique_ptr<TfmqpcClassiClone> wizard(new TfmqpcClassiClone(this));
  fmqpcClassiClone = wizard.get();
  wizard->SetAutoDestroy(false);
  wizard->SetDataSetClassi(classes);
  // Classes are copied only into years that have not ended; the year after the shown one is proposed.
  QSet<int> open;
  TZfQuery years(dmqpcDataSets->SQLConnection());
  years.SetSQL(QStringLiteral("SELECT iAnsId FROM TANS_ANNISCOLAST WHERE dAnsZefroFine >= CURRENT_DATE"));
  for (years.Open(); !years.Eof(); years.Next()) open.insert(years.Fields(0).AsInteger());
  years.Close();
  int proposed = -1;
  for (int i = 0; i < cbAnniScolastici->count(); ++i) {
    if (!open.contains(cbAnniScolastici->itemData(i).toInt())) continue;
    wizard->cbNewAnno->addItem(cbAnniScolastici->itemText(i), cbAnniScolastici->itemData(i));
    if (proposed < 0 && i > cbAnniScolastici->currentIndex()) proposed = wizard->cbNewAnno->count() - 1;
  }
  wizard->cbNewAnno->setCurrentIndex(proposed);
  if (ZfShowModal(wizard.get()) != IDOK) return;
  {
    const QSignalBlocker block(cbAnniScolastici);
    cbAnniScolastici->setCurrentIndex(cbAnniScolastici->findData(wizard->SelectedNewAnnoId()));
  }
  cbAnniScolasticiChange();
  frqpcClassi->RebuildOrder();
  classes->Refresh();
}
