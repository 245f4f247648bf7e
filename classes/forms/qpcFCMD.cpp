#include "classes/forms/qpcFCMD.h"

#include "classes/data/qpcMDataSets.h"
#include "classes/data/qpcUUnitInit.h"
#include "classes/frames/qpcRCMDClassi.h"
#include "classes/frames/qpcRCMDDocenti.h"
#include "classes/frames/qpcRCMDMaterie.h"
#include "classes/frames/qpcRCMDOre.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/interaction/ZfClassRegistry.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

void Initialization() { RegisterClass<TfmqpcCMD>(QStringLiteral("TfmqpcCMD")); }
void Finalization() { UnRegisterClass(QStringLiteral("TfmqpcCMD")); }

[[maybe_unused]] const bool unitInit = QpcAddUnitInit("qpcFCMD", &Initialization, &Finalization);

}  // namespace

TfmqpcCMD::TfmqpcCMD(QWidget *owner) : TfmqpcYearForm(owner) {
  if (!dmqpcDataSets) throw EZfInternalError(QStringLiteral("Operazione non disponibile qui."));
  setObjectName(QStringLiteral("fmqpcCMD"));
  setWindowTitle(QStringLiteral("Classi Materie Docenti"));
  resize(980, 660);

  spCMD = new QSplitter(Qt::Vertical, paClient);
  spCMD->setObjectName(QStringLiteral("spCMD"));
  paTop = new QSplitter(Qt::Horizontal, spCMD);
  paTop->setObjectName(QStringLiteral("paTop"));
  frqpcCMDClassi = new TfrqpcCMDClassi(paTop);
  frqpcCMDClassi->setObjectName(QStringLiteral("frqpcCMDClassi"));
  frqpcCMDClassi->setToolTip(QStringLiteral("Classi"));
  frqpcCMDOre = new TfrqpcCMDOre(paTop);
  frqpcCMDOre->setObjectName(QStringLiteral("frqpcCMDOre"));
  frqpcCMDOre->setToolTip(QStringLiteral("Controllo delle ore"));
  paBottom = new QSplitter(Qt::Horizontal, spCMD);
  paBottom->setObjectName(QStringLiteral("paBottom"));
  frqpcCMDMaterie = new TfrqpcCMDMaterie(paBottom);
  frqpcCMDMaterie->setObjectName(QStringLiteral("frqpcCMDMaterie"));
  frqpcCMDMaterie->setToolTip(QStringLiteral("Materie"));
  frqpcCMDDocenti = new TfrqpcCMDDocenti(paBottom);
  frqpcCMDDocenti->setObjectName(QStringLiteral("frqpcCMDDocenti"));
  frqpcCMDDocenti->setToolTip(QStringLiteral("Docenti"));
  paTop->setStretchFactor(0, 3);
  paTop->setStretchFactor(1, 2);
  paBottom->setStretchFactor(0, 1);
  paBottom->setStretchFactor(1, 2);
  ClientLayout()->addWidget(spCMD);

  frqpcCMDClassi->SetDataSet(dmqpcDataSets->xqcCMDClassi);
  frqpcCMDClassi->pcMain->setCurrentIndex(0);
  frqpcCMDMaterie->SetDataSet(dmqpcDataSets->xqcCMDMaterie);
  frqpcCMDMaterie->pcMain->setCurrentIndex(0);
  frqpcCMDDocenti->SetDataSet(dmqpcDataSets->xqcCMDDocenti);

  connect(frqpcCMDClassi->xdsMain, &TZfDataSource::DataChange, this, [this] { followClass(); });
  // A saved or removed assignment changes the hours check.
  TZfQueryCollection *teachers = dmqpcDataSets->xqcCMDDocenti;
  connect(teachers, &TZfQueryCollection::StateChanged, this, [this] { assignmentsChanged(); });
  connect(teachers, &TZfQueryCollection::RowsRemoved, this, [this] { assignmentsChanged(); });
}

void TfmqpcCMD::FormShow() {
  TfmZfuFASDwg::FormShow();
  reopenClasses();
}

void TfmqpcCMD::FormClose() {
  TfmZfuFASDwg::FormClose();
  dmqpcDataSets->xqcCMDDocenti->Close();
  dmqpcDataSets->xqcCMDMaterie->Close();
  dmqpcDataSets->xqcCMDClassi->Close();
}

bool TfmqpcCMD::leaveRows() {
  if (frqpcCMDDocenti->CheckUnsaved()) return true;
  // The user stays on the assignment being edited: the selectors show the year and institute of the lists again.
  const QSignalBlocker blockYears(cbAnniScolastici);
  const QSignalBlocker blockInstitutes(cbIstituti);
  cbAnniScolastici->setCurrentIndex(cbAnniScolastici->findData(shownAnsId));
  cbIstituti->setCurrentIndex(cbIstituti->findData(shownDwgId));
  return false;
}

void TfmqpcCMD::reopenClasses() {
  TZfQueryCollection *classes = dmqpcDataSets->xqcCMDClassi;
  shownAnsId = GetSelectediAnsId();
  shownDwgId = GetSelectediDwgId();
  classes->Close();
  classes->ParamByName(QStringLiteral("iAnsId")).SetValue(shownAnsId);
  classes->ParamByName(QStringLiteral("iDwgId")).SetValue(shownDwgId);
  dmqpcDataSets->xqcCMDDocenti->Close();
  dmqpcDataSets->xqcCMDDocenti->ParamByName(QStringLiteral("iAnsId")).SetValue(shownAnsId);
  frqpcCMDDocenti->SetDataOwnerAnnoScol(shownAnsId, shownDwgId);
  frqpcCMDOre->SetDataOwnerAnnoScol(shownAnsId, shownDwgId);
  classes->Open();
  followClass();
}

void TfmqpcCMD::cbAnniScolasticiChange() {
  if (!leaveRows()) return;
  reopenClasses();
}

void TfmqpcCMD::cbIstitutiChange() {
  if (!leaveRows()) return;
  reopenClasses();
}

void TfmqpcCMD::followClass() {
  TZfQueryCollection *classes = dmqpcDataSets->xqcCMDClassi;
  const bool any = classes->Active() && !classes->IsEmpty();
  frqpcCMDOre->SetClasse(any ? classes->FieldByName(QStringLiteral("iClsId")).AsInteger() : 0);
}

void TfmqpcCMD::assignmentsChanged() {
  if (refreshPending || dmqpcDataSets->xqcCMDDocenti->State() != TZfDataSetState::Browse) return;
  refreshPending = true;
  // Once the save has finished telling everyone.
  QTimer::singleShot(0, this, [this] {
    refreshPending = false;
    // A window closed meanwhile (the program ending) has nothing to show: its connection may be gone.
    if (isVisible()) frqpcCMDOre->RefreshOre();
  });
}
