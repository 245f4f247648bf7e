#include "host/ui/ZfFrameDBROGrid.h"

#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/ui/ZfRecordAction.h"

TfrZfDBROGrid::TfrZfDBROGrid(QWidget *owner) : TfrZfDBRWGrid(owner) {
  for (TZfRecordAction *action : {xacInsert, xacDelete, xacEdit, xacPost, xacCancel, xacTrash}) {
    action->SetLocked(true);
    action->setVisible(false);
  }
  xdsMain->SetReadOnly(true);
  SetDetailEnabled(false);
}
