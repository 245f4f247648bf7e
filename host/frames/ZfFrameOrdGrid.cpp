#include "host/frames/ZfFrameOrdGrid.h"

#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfTransaction.h"
#include "host/interaction/ZfErrorReport.h"

#include <QAction>
#include <QStyle>
#include <QToolBar>

TfrZfOrdGrid::TfrZfOrdGrid(QWidget *owner) : TfrZfDBRWGrid(owner) {
  xacMoveUp = new QAction(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Sposta in su"), this);
  xacMoveUp->setObjectName(QStringLiteral("xacMoveUp"));
  xacMoveUp->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up));
  xacMoveUp->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  xacMoveDown = new QAction(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Sposta in giù"), this);
  xacMoveDown->setObjectName(QStringLiteral("xacMoveDown"));
  xacMoveDown->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down));
  xacMoveDown->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  xoaRecord->addSeparator();
  for (QAction *action : {xacMoveUp, xacMoveDown}) {
    xoaRecord->addAction(action);
    addAction(action);
  }
  connect(xacMoveUp, &QAction::triggered, this, [this] { ZfTry([this] { MoveUp(); }); });
  connect(xacMoveDown, &QAction::triggered, this, [this] { ZfTry([this] { MoveDown(); }); });
  updateMoves();
}

void TfrZfOrdGrid::MoveUp() { move(-1); }

void TfrZfOrdGrid::MoveDown() { move(1); }

void TfrZfOrdGrid::move(int distance) {
  TZfQueryCollection *dataSet = DataSet();
  if (!dataSet || !dataSet->Active() || xdsMain->State() != TZfDataSource::dsBrowse) return;
  const int from = dataSet->RecordNo() - 1;
  const int to = from + distance;
  if (from < 0 || to < 0) return;
  std::vector<QVariant> keys, positions, wanted;
  readOrder(keys, positions);
  if (to >= int(keys.size())) return;
  const QVariant a = positions[size_t(from)], b = positions[size_t(to)];
  if (!a.isNull() && !b.isNull() && a != b) {
    // Two distinct positions: the rows swap them, the others keep theirs.
    wanted = positions;
    wanted[size_t(from)] = b;
    wanted[size_t(to)] = a;
  } else {
    for (int row = 0; row < int(keys.size()); ++row) wanted.push_back(row + 1);
    std::swap(wanted[size_t(from)], wanted[size_t(to)]);
  }
  const QVariant moved = keys[size_t(from)];
  writeOrder(keys, positions, wanted);
  dataSet->Refresh();
  dataSet->Locate(keyField, moved);
}

void TfrZfOrdGrid::RebuildOrder() {
  TZfQueryCollection *dataSet = DataSet();
  if (!dataSet || !dataSet->Active()) return;
  if (!CheckUnsaved()) ZfAbort();
  std::vector<QVariant> keys, positions, wanted;
  readOrder(keys, positions);
  for (int row = 0; row < int(keys.size()); ++row) wanted.push_back(row + 1);
  const QVariant current = dataSet->RecordNo() > 0 ? keys[size_t(dataSet->RecordNo() - 1)] : QVariant();
  writeOrder(keys, positions, wanted);
  dataSet->Refresh();
  if (!current.isNull()) dataSet->Locate(keyField, current);
}

void TfrZfOrdGrid::readOrder(std::vector<QVariant> &keys, std::vector<QVariant> &positions) const {
  TZfQueryCollection *dataSet = DataSet();
  dataSet->FetchAll();
  const int key = dataSet->FieldIndex(keyField), order = dataSet->FieldIndex(orderField);
  if (key < 0 || order < 0)
    throw EZfInternalError(
        QStringLiteral("Campi %1 e %2 non trovati in %3.").arg(keyField, orderField, dataSet->objectName()));
  for (int row = 0; row < dataSet->RecordCount(); ++row) {
    keys.push_back(dataSet->RowValue(row, key));
    positions.push_back(dataSet->RowValue(row, order));
  }
}

void TfrZfOrdGrid::writeOrder(const std::vector<QVariant> &keys, const std::vector<QVariant> &positions,
                              const std::vector<QVariant> &wanted) {
  if (!orderQuery) throw EZfInternalError(QStringLiteral("Manca l'istruzione che scrive l'ordine delle righe."));
  TZfTransaction transaction(orderQuery->Connection());
  transaction.StartTransaction();
  try {
    for (size_t row = 0; row < keys.size(); ++row) {
      if (positions[row] == wanted[row] && !positions[row].isNull()) continue;
      orderQuery->ParamByName(orderField).SetValue(wanted[row]);
      orderQuery->ParamByName(keyField).SetValue(keys[row]);
      orderQuery->ExecSQL();
    }
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

void TfrZfOrdGrid::updateMoves() {
  const TZfQueryCollection *dataSet = DataSet();
  const bool browsing = dataSet && dataSet->Active() && xdsMain->State() == TZfDataSource::dsBrowse && orderQuery;
  const int row = browsing ? dataSet->RecordNo() : 0;
  xacMoveUp->setEnabled(browsing && row > 1);
  xacMoveDown->setEnabled(browsing && row > 0 && (row < dataSet->RecordCount() || dataSet->CanFetchMore()));
}

void TfrZfOrdGrid::xdsMainStateChange() {
  TfrZfDBRWGrid::xdsMainStateChange();
  updateMoves();
}

void TfrZfOrdGrid::xdsMainDataChange(const QString &field) {
  TfrZfDBRWGrid::xdsMainDataChange(field);
  updateMoves();
}
