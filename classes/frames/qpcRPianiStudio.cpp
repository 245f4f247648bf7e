#include "classes/frames/qpcRPianiStudio.h"

#include "classes/data/qpcMDataSets.h"
#include "classes/frames/qpcRClassi.h"
#include "classes/frames/qpcRDetailControls.h"
#include "classes/frames/qpcRSearchColumns.h"
#include "host/controls/ZfActionList.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfImages.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfStoredProc.h"
#include "host/db/ZfTransaction.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"

#include <QFormLayout>
#include <QToolBar>
#include <QToolButton>

namespace {

const char *const LookupIndirizziPiano =
    "SELECT iIndId, sIndLDesc FROM TInd_Indirizzo TInd WHERE (##WHERE## AND TInd.dDelete IS NULL AND TInd.iIndId > "
    "1000000)";
// The right that lets a user duplicate study plans.
constexpr int rightClonePst = 448;

}  // namespace

TfrqpcPianiStudio::TfrqpcPianiStudio(QWidget *owner) : TfrZfDBRWGrid(owner) {
  grFrame->AddColumn(QStringLiteral("sPstLDesc"), QStringLiteral("Descrizione"), 360);
  grFrame->AddColumn(QStringLiteral("sPstSDesc"), QStringLiteral("Sigla"), 120);
  grFrame->AddColumn(QStringLiteral("iPstTotOreSett"), QStringLiteral("Totale ore settimanali"), 150);

  auto *layout = new QFormLayout(tsDetail);
  auto edit = [this, layout](const char *name, const char *field, const QString &label) {
    return qpcDetailEdit(layout, xdsMain, name, field, label);
  };
  xdesPstLDesc = edit("xdesPstLDesc", "sPstLDesc", QStringLiteral("Descrizione"));
  xdesPstSDesc = edit("xdesPstSDesc", "sPstSDesc", QStringLiteral("Sigla"));
  xdliIndId = qpcDetailLookup(tsDetail, xdsMain, "xdliIndId", "iIndId", LookupIndirizziPiano, "iIndId", "sIndLDesc");
  layout->addRow(QStringLiteral("Indirizzo"), xdliIndId);

  ilPianiStudio = new TZfImageList(this);
  ilPianiStudio->setObjectName(QStringLiteral("ilPianiStudio"));
  LoadDefaultImages(ilPianiStudio, {QStringLiteral("DUPLICAZIONE")});
  acClonePst = alRecord->AddAction(QStringLiteral("acClonePst"), QStringLiteral("Duplica"),
                                   [this] { ZfTry([this] { acClonePstExecute(); }); });
  acClonePst->setToolTip(QStringLiteral("Duplica piano di studio"));
  acClonePst->setIcon(ilPianiStudio->Icon(0));
  alRecord->SetActionUpdate(acClonePst, [this](QAction *) { acClonePstUpdate(); });
  xoaCustom->addSeparator();
  obClonePst = new QToolButton(xoaCustom);
  obClonePst->setObjectName(QStringLiteral("obClonePst"));
  obClonePst->setDefaultAction(acClonePst);
  obClonePst->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  xoaCustom->addWidget(obClonePst);
  acClonePstUpdate();
}

void TfrqpcPianiStudio::xdsMainStateChange() {
  TfrZfDBRWGrid::xdsMainStateChange();
  acClonePstUpdate();
}

void TfrqpcPianiStudio::xdsMainDataChange(const QString &field) {
  TfrZfDBRWGrid::xdsMainDataChange(field);
  acClonePstUpdate();
  if (dmqpcDataSets) qpcSyncDetail(DataSet(), "iPstId", dmqpcDataSets->xqcPianiMaterie);
}

void TfrqpcPianiStudio::acClonePstUpdate() {
  TZfQueryCollection *plans = DataSet();
  const bool browsing = xdsMain->State() == TZfDataSource::dsBrowse && plans && plans->Active() && !plans->IsEmpty();
  TZfSQLConnection *connection = dmqpcDataSets ? dmqpcDataSets->SQLConnection() : nullptr;
  acClonePst->setEnabled(browsing && connection && connection->AccessProfile(rightClonePst));
}

void TfrqpcPianiStudio::acClonePstExecute() {
  acClonePstUpdate();
  if (!acClonePst->isEnabled()) return;
  if (ZfMessageDlg(QStringLiteral("Confermi la duplicazione?"), mtConfirmation, TMsgDlgButtons(mbYes) | mbNo) !=
      IDYES)
    return;
  const int newPstId = DoClonePst();
  TZfQueryCollection *plans = DataSet();
  plans->Refresh();
  if (newPstId > 0) plans->Locate(QStringLiteral("iPstId"), newPstId);
}

int TfrqpcPianiStudio::DoClonePst() {
  TZfSQLConnection *connection = dmqpcDataSets->SQLConnection();
  TZfStoredProc procedure(connection);
  procedure.SetStoredProcName(QStringLiteral("PQPC_CLONEPST"));
  const QVariant plan = DataSet()->FieldByName(QStringLiteral("iPstId")).Value();
  procedure.ParamByName(QStringLiteral("iPstId")).SetValue(plan);
  TZfTransaction transaction(connection);
  if (!transaction.StartTransaction()) {
    // Another piece of work holds the connection's transaction: copying inside it would tie the copy to its fate.
    ZfMessageBox(QStringLiteral("Piano di studio non duplicato: è in corso un'altra operazione sulla base dati. "
                                "Riprovare al termine."),
                 MB_OK | MB_ICONWARNING);
    return 0;
  }
  procedure.ExecProc();
  const int newPstId = procedure.ParamByName(QStringLiteral("iNewPstId")).Value().toInt();
  transaction.Commit();
  return newPstId;
}
