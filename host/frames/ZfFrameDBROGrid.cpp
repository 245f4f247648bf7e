#include "host/frames/ZfFrameDBROGrid.h"

#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"

TfrZfDBROGrid::TfrZfDBROGrid(QWidget *owner) : TfrZfDBRWGrid(owner) {
  for (TZfRecordAction *action : {xacInsert, xacDelete, xacEdit, xacPost, xacCancel, xacTrash}) {
    action->SetLocked(true);
    action->setVisible(false);
  }
  xdsMain->SetReadOnly(true);
  SetDetailEnabled(false);
}
