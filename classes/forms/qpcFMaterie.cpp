#include "classes/forms/qpcFMaterie.h"

#include "classes/data/qpcMDataSets.h"
#include "classes/data/qpcUUnitInit.h"
#include "classes/frames/qpcRMaterie.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/interaction/ZfClassRegistry.h"

#include <QVBoxLayout>

namespace {

void Initialization() { RegisterClass<TfmqpcMaterie>(QStringLiteral("TfmqpcMaterie")); }
void Finalization() { UnRegisterClass(QStringLiteral("TfmqpcMaterie")); }

[[maybe_unused]] const bool unitInit = QpcAddUnitInit("qpcFMaterie", &Initialization, &Finalization);

}  // namespace

TfmqpcMaterie::TfmqpcMaterie(QWidget *owner) : TfmZfChildDB(owner) {
  if (!dmqpcDataSets) throw EZfInternalError(QStringLiteral("Operazione non disponibile qui."));
  setObjectName(QStringLiteral("fmqpcMaterie"));
  setWindowTitle(QStringLiteral("Materie"));
  setWindowState(windowState() | Qt::WindowMaximized);
  resize(720, 520);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frqpcMaterie = new TfrqpcMaterie(this);
  frqpcMaterie->setObjectName(QStringLiteral("frqpcMaterie"));
  frqpcMaterie->setToolTip(QStringLiteral("Materie"));
  layout->addWidget(frqpcMaterie);
  frqpcMaterie->SetDataSet(dmqpcDataSets->xqcMaterie);
}

void TfmqpcMaterie::FormShow() {
  TfmZfChildDB::FormShow();
  if (!dmqpcDataSets->xqcMaterie->Active()) dmqpcDataSets->xqcMaterie->Open();
}

void TfmqpcMaterie::FormClose() {
  TfmZfChildDB::FormClose();
  dmqpcDataSets->xqcMaterie->Close();
}
