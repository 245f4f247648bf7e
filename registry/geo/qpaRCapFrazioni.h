#pragma once

#include "host/frames/ZfFrameDBRWGrid.h"

class TQpaSuppliedNote;

// The postal codes and hamlets linked to one place: a list that can only be browsed and have rows deleted.
class TfrQpaCapFrazioni : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  explicit TfrQpaCapFrazioni(QWidget *owner = nullptr);

  // The place the list belongs to (the grid's tool tip).
  void SetDescriptionText(const QString &text);
  QString DescriptionText() const { return descriptionText; }

  TQpaSuppliedNote *SuppliedNote;

 protected:
  bool RowWritable() const override;

 private:
  QString descriptionText;
};
