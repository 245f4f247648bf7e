#include "classes/forms/qpcFPianiStudio.h"

#include "classes/data/qpcMDataSets.h"
#include "classes/data/qpcUUnitInit.h"
#include "classes/frames/qpcRPianiMatierie.h"
#include "classes/frames/qpcRPianiStudio.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/interaction/ZfClassRegistry.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace {

void Initialization() { RegisterClass<TfmqpcPianiStudio>(QStringLiteral("TfmqpcPianiStudio")); }
void Finalization() { UnRegisterClass(QStringLiteral("TfmqpcPianiStudio")); }

[[maybe_unused]] const bool unitInit = QpcAddUnitInit("qpcFPianiStudio", &Initialization, &Finalization);

}  // namespace

TfmqpcPianiStudio::TfmqpcPianiStudio(QWidget *owner) : TfmZfChildDB(owner) {
  if (!dmqpcDataSets) throw EZfInternalError(QStringLiteral("Operazione non disponibile qui."));
  setObjectName(QStringLiteral("fmqpcPianiStudio"));
  setWindowTitle(QStringLiteral("Piani di Studio"));
  resize(760, 600);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  spPianiStudio = new QSplitter(Qt::Vertical, this);
  spPianiStudio->setObjectName(QStringLiteral("spPianiStudio"));
  frqpcPianiStudio = new TfrqpcPianiStudio(spPianiStudio);
  frqpcPianiStudio->setObjectName(QStringLiteral("frqpcPianiStudio"));
  frqpcPianiStudio->setToolTip(QStringLiteral("Piani di studio"));
  frqpcPianiMaterie = new TfrqpcPianiMaterie(spPianiStudio);
  frqpcPianiMaterie->setObjectName(QStringLiteral("frqpcPianiMaterie"));
  frqpcPianiMaterie->setToolTip(QStringLiteral("Materie"));
  spPianiStudio->setStretchFactor(0, 2);
  spPianiStudio->setStretchFactor(1, 3);
  layout->addWidget(spPianiStudio);

  frqpcPianiStudio->SetDataSet(dmqpcDataSets->xqcPianiStudio);
  frqpcPianiMaterie->SetDataSet(dmqpcDataSets->xqcPianiMaterie);
  frqpcPianiMaterie->SetOrderQuery(dmqpcDataSets->qquOrderPianiMaterie);
  frqpcPianiMaterie->SetKeyField(QStringLiteral("iMatRmaPstId"));
  frqpcPianiMaterie->SetOrderField(QStringLiteral("iMatRmaPstOrdine"));
}

void TfmqpcPianiStudio::FormShow() {
  TfmZfChildDB::FormShow();
  if (!dmqpcDataSets->xqcPianiStudio->Active()) dmqpcDataSets->xqcPianiStudio->Open();
}

void TfmqpcPianiStudio::FormClose() {
  TfmZfChildDB::FormClose();
  dmqpcDataSets->xqcPianiMaterie->Close();
  dmqpcDataSets->xqcPianiStudio->Close();
}
