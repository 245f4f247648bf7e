#include "classes/forms/qpcFSimpleTabEdit.h"

#include "classes/data/qpcUUnitInit.h"
#include "host/frames/ZfSimpleTabEdit.h"
#include "host/interaction/ZfClassRegistry.h"

#include <QVBoxLayout>

namespace {

void Initialization() { RegisterClass<TfmqpcSimpleTabEdit>(QStringLiteral("TfmqpcSimpleTabEdit")); }
void Finalization() { UnRegisterClass(QStringLiteral("TfmqpcSimpleTabEdit")); }

[[maybe_unused]] const bool unitInit = QpcAddUnitInit("qpcFSimpleTabEdit", &Initialization, &Finalization);

}  // namespace

TfmqpcSimpleTabEdit::TfmqpcSimpleTabEdit(QWidget *owner) : TfmZfChildDB(owner) {
  setObjectName(QStringLiteral("fmqpcSimpleTabEdit"));
  resize(560, 420);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frqpcSimpleTab = new TfrZfSimpleTabEdit(this);
  frqpcSimpleTab->setObjectName(QStringLiteral("frqpcSimpleTab"));
  layout->addWidget(frqpcSimpleTab);
}
