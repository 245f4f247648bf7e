#include "classes/frames/qpcRRefreshAfterSave.h"

#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/frames/ZfFrameDB.h"

#include <QPointer>
#include <QTimer>
#include <memory>

void qpcRefreshAfterSave(TfrZfDB *frame) {
  auto lastState = std::make_shared<int>(TZfDataSource::dsBrowse);
  QObject::connect(frame->xdsMain, &TZfDataSource::StateChange, frame, [frame, lastState] {
    const int state = frame->xdsMain->State();
    const bool backToBrowse = state == TZfDataSource::dsBrowse && *lastState != TZfDataSource::dsBrowse;
    *lastState = state;
    if (!backToBrowse) return;
    // Once the save has finished telling everyone.
    QTimer::singleShot(0, frame, [frame] {
      TZfQueryCollection *dataSet = frame->DataSet();
      if (dataSet && dataSet->Active() && dataSet->State() == TZfDataSetState::Browse) frame->xdsMain->Refresh();
    });
  });
}
