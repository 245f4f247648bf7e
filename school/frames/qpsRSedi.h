#pragma once

// The sites (school buildings with their ministry code and municipality) and their assignment to an institute
// for a period.

#include "school/frames/qpsREditGrid.h"

class TZfDBEdit;

class TfrqpsSedi : public TfrqpsEditGrid {
  Q_OBJECT

 public:
  explicit TfrqpsSedi(QWidget *owner = nullptr);

  TZfDBEdit *xdesSedMecCod;
  TZfDBLookupEdit *xdliComCapId;

 protected:
  void CheckRow(TZfQueryProp &prop) override;
  void CheckDeletion() override;
};

/// The assignments of the current site of a TfrqpsSedi (parameter ISEDID).
class TfrqpsSediIstituti : public TfrqpsEditGrid {
  Q_OBJECT

 public:
  explicit TfrqpsSediIstituti(QWidget *owner = nullptr);
  /// Shows the assignments of the site (0: none).
  void ShowSite(int sedId);

 protected:
  void CheckRow(TZfQueryProp &prop) override;
  void CheckDeletion() override;
  bool InsertAllowed() const override { return site > 0; }

 private:
  int site = 0;
};
