#include "registry/frames/qpaRAnaCA.h"

#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfRecordAction.h"
#include "host/frames/ZfCampiAgg.h"
#include "host/interaction/ZfClassRegistry.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUUnitInit.h"

#include <QFormLayout>

namespace {

void Register() { RegisterClass<TfrAnaCA>(QStringLiteral("TfrAnaCA")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfrAnaCA")); }
[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaRAnaCA", &Register, &UnRegister);

}  // namespace

TfrAnaCA::TfrAnaCA(QWidget *owner) : TfrAnaDetail(owner, QStringLiteral("TfrAnaCA")) {
  setObjectName(QStringLiteral("frAnaCA"));
  // The page holds one person's values: nothing to move through, add or remove here.
  for (TZfRecordAction *action : {xacFirst, xacPrior, xacNext, xacLast, xacInsert, xacDelete, xacTrash, xacEdit, xacPost,
                                  xacCancel, xacRefresh}) {
    action->SetLocked(true);
    action->setVisible(false);
  }
  frZfCA = new TfrZfCampiAgg(tsDetail);
  frZfCA->setObjectName(QStringLiteral("frZfCA"));
  DetailLayout()->addRow(frZfCA);
  BindList(AnaDB()->xqcAnaCA);
  frZfCA->SetDBConnection(AnaDB()->Connessione());
  frZfCA->SetDataSource(xdsMain);
  frZfCA->SetFieldRightSpacing(50);
  frZfCA->SetTableName(QStringLiteral("TANA_ANAGRAFICHE"));
  frZfCA->SetAnaCategory(int(AnaDB()->GetAnaFilter_Filtro().Categoria));
  ShowDetail();
  // Focus reaching the hidden list goes on to the extra fields.
  grFrame->setFocusProxy(frZfCA);
}
