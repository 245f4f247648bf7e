#pragma once

#include "host/frames/ZfFrameDBRWGrid.h"

class QLabel;
class TQpaSuppliedNote;

// The postal codes and hamlets linked to one place: a list that can only be browsed and have rows deleted.
class TfrQpaCapFrazioni : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  explicit TfrQpaCapFrazioni(QWidget *owner = nullptr);

  // The place the list belongs to, shown on the context bar.
  void SetDescriptionText(const QString &text);
  QString DescriptionText() const;

  QLabel *laDescription;
  TQpaSuppliedNote *SuppliedNote;

 protected:
  bool RowWritable() const override;
};
