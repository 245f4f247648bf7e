#pragma once

#include "host/ZfHostGlobal.h"
#include "host/frames/ZfFrameDBRWGrid.h"

#include <QPointer>
#include <vector>

class TZfQuery;

/// The editable grid frame of a list kept in an order of its own: each row has an order field, written by the
/// order query (an UPDATE with the parameters named after the order field and the key field). Moving a row up or
/// down gives the two rows each other's position in one transaction; rows of equal or missing positions are first
/// numbered in list order. RebuildOrder numbers every row 1..n in the order shown. The list is then read again
/// (it is expected to be ordered by the order field) and stays on the moved row.
class ZFHOST_EXPORT TfrZfOrdGrid : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  explicit TfrZfOrdGrid(QWidget *owner = nullptr);

  void SetOrderQuery(TZfQuery *query) { orderQuery = query; }
  TZfQuery *OrderQuery() const { return orderQuery; }
  void SetKeyField(const QString &name) { keyField = name; }
  QString KeyField() const { return keyField; }
  void SetOrderField(const QString &name) { orderField = name; }
  QString OrderField() const { return orderField; }

  void MoveUp();
  void MoveDown();
  void RebuildOrder();

  QAction *xacMoveUp;
  QAction *xacMoveDown;

 protected:
  void xdsMainStateChange() override;
  void xdsMainDataChange(const QString &field) override;

 private:
  void move(int distance);
  void readOrder(std::vector<QVariant> &keys, std::vector<QVariant> &positions) const;
  void writeOrder(const std::vector<QVariant> &keys, const std::vector<QVariant> &positions,
                  const std::vector<QVariant> &wanted);
  void updateMoves();

  QPointer<TZfQuery> orderQuery;
  QString keyField;
  QString orderField;
};
