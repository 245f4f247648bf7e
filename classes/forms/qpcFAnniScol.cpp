#include "classes/forms/qpcFAnniScol.h"

#include "classes/data/qpcMDataSets.h"
#include "classes/data/qpcUUnitInit.h"
#include "classes/frames/qpcRAnniScol.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/interaction/ZfClassRegistry.h"

#include <QVBoxLayout>

namespace {

void Initialization() { RegisterClass<TfmqpcAnniScol>(QStringLiteral("TfmqpcAnniScol")); }
void Finalization() { UnRegisterClass(QStringLiteral("TfmqpcAnniScol")); }

[[maybe_unused]] const bool unitInit = QpcAddUnitInit("qpcFAnniScol", &Initialization, &Finalization);

}  // namespace

TfmqpcAnniScol::TfmqpcAnniScol(QWidget *owner) : TfmZfChildDB(owner) {
  if (!dmqpcDataSets) throw EZfInternalError(QStringLiteral("Operazione non disponibile qui."));
  setObjectName(QStringLiteral("fmqpcAnniScol"));
  setWindowTitle(QStringLiteral("Inizio e fine delle lezioni"));
  resize(560, 420);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frqpcAnniScolastici = new TfrqpcAnniScol(this);
  frqpcAnniScolastici->setObjectName(QStringLiteral("frqpcAnniScolastici"));
  layout->addWidget(frqpcAnniScolastici);
  frqpcAnniScolastici->SetDataSet(dmqpcDataSets->xqcAnniScol);
  frqpcAnniScolastici->ShowGrid();
}

void TfmqpcAnniScol::FormShow() {
  TfmZfChildDB::FormShow();
  if (!frqpcAnniScolastici->DataSet()->Active()) frqpcAnniScolastici->DataSet()->Open();
}

void TfmqpcAnniScol::FormClose() {
  TfmZfChildDB::FormClose();
  frqpcAnniScolastici->DataSet()->Close();
}
