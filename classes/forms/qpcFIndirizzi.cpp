#include "classes/forms/qpcFIndirizzi.h"

#include "classes/data/qpcMDataSets.h"
#include "classes/data/qpcUUnitInit.h"
#include "classes/frames/qpcRIndirizzi.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/interaction/ZfClassRegistry.h"

#include <QVBoxLayout>

namespace {

void Initialization() { RegisterClass<TfmqpcIndirizzi>(QStringLiteral("TfmqpcIndirizzi")); }
void Finalization() { UnRegisterClass(QStringLiteral("TfmqpcIndirizzi")); }

[[maybe_unused]] const bool unitInit = QpcAddUnitInit("qpcFIndirizzi", &Initialization, &Finalization);

}  // namespace

TfmqpcIndirizzi::TfmqpcIndirizzi(QWidget *owner) : TfmZfChildDB(owner) {
  if (!dmqpcDataSets) throw EZfInternalError(QStringLiteral("Operazione non disponibile qui."));
  setObjectName(QStringLiteral("fmqpcIndirizzi"));
  setWindowTitle(QStringLiteral("Indirizzi"));
  resize(600, 440);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frqpcIndirizzi = new TfrqpcIndirizzi(this);
  frqpcIndirizzi->setObjectName(QStringLiteral("frqpcIndirizzi"));
  frqpcIndirizzi->setToolTip(QStringLiteral("Indirizzi"));
  layout->addWidget(frqpcIndirizzi);
  frqpcIndirizzi->SetDataSet(dmqpcDataSets->xqcIndirizzi);
}

void TfmqpcIndirizzi::FormShow() {
  TfmZfChildDB::FormShow();
  if (!dmqpcDataSets->xqcIndirizzi->Active()) dmqpcDataSets->xqcIndirizzi->Open();
}

void TfmqpcIndirizzi::FormClose() {
  TfmZfChildDB::FormClose();
  dmqpcDataSets->xqcIndirizzi->Close();
}
