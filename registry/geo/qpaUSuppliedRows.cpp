#include "registry/geo/qpaUSuppliedRows.h"

#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/frames/ZfFrameDBRW.h"
#include "host/interaction/ZfInteraction.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

const QString lockedField = QStringLiteral("ILOCKED");

}  // namespace

bool QpaRowSupplied(TZfQueryCollection *dataSet) {
  if (!dataSet || !dataSet->Active() || dataSet->RecordNo() == 0) return false;
  const TZfDataField *locked = dataSet->FindField(lockedField);
  return locked && !locked->IsNull() && locked->AsInteger() == 1;
}

QString QpaSuppliedRowMessage() {
  return QStringLiteral(
      "Questo dato è fornito con il programma e non può essere modificato né eliminato.\n"
      "Per una variazione aggiungere un nuovo elemento.");
}

void QpaRefuseSuppliedRow(TZfQueryProp &prop, bool first) {
  if (!first || !prop.DataSet() || prop.DataSet()->State() == TZfDataSetState::Insert) return;
  const QVariant locked = prop.Values().GetValByNames(lockedField);
  if (locked.isNull() || locked.toInt() != 1) return;
  ZfMessageBox(QpaSuppliedRowMessage(), MB_OK | MB_ICONWARNING);
  ZfAbort();
}

TQpaSuppliedNote::TQpaSuppliedNote(TfrZfDBRW *frame) : QObject(frame), frame(frame) {
  laSupplied = new QLabel(QStringLiteral("Dato fornito con il programma: non modificabile"), frame->paContextBar);
  laSupplied->setObjectName(QStringLiteral("laSupplied"));
  laSupplied->setStyleSheet(QStringLiteral("color: #8a5a00;"));
  frame->ContextBarLayout()->addWidget(laSupplied);
  laSupplied->hide();
  connect(frame->xdsMain, &TZfDataSource::DataChange, this, [this] { Update(); });
  connect(frame->xdsMain, &TZfDataSource::StateChange, this, [this] { Update(); });
}

void TQpaSuppliedNote::Update() {
  const bool browsing = frame->xdsMain->State() == TZfDataSource::dsBrowse;
  laSupplied->setVisible(browsing && QpaRowSupplied(frame->DataSet()));
}
