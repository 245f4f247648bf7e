#pragma once

#include "host/frames/ZfFrameDBRWGrid.h"

class TZfDBDateEdit;
class TZfDBEdit;

/// The school years with their lesson dates: years are only edited here, never added or removed.
class TfrqpcAnniScol : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  explicit TfrqpcAnniScol(QWidget *owner = nullptr);

  /// A lesson date must fall in the calendar year the school year begins in (start) or the next one (end).
  void xddDateValidate(QWidget *sender, bool &valid, QString &message);

  TZfDBEdit *xdeAnnoScol;
  TZfDBDateEdit *xddStart;
  TZfDBDateEdit *xddEnd;
};
