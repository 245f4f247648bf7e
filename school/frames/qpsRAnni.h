#pragma once

// School years (value, record period, lesson dates, note) and financial years.

#include "school/frames/qpsREditGrid.h"

class TfrqpsAnniScolastici : public TfrqpsEditGrid {
  Q_OBJECT

 public:
  explicit TfrqpsAnniScolastici(QWidget *owner = nullptr);

 protected:
  /// A new year follows the last one, with the record period of 1 September to 31 August.
  void xacInsertExecute() override;
  void xdsMainDataChange(const QString &field) override;
  void CheckRow(TZfQueryProp &prop) override;
  void CheckDeletion() override;
};

class TfrqpsAnniFinanziari : public TfrqpsEditGrid {
  Q_OBJECT

 public:
  explicit TfrqpsAnniFinanziari(QWidget *owner = nullptr);

 protected:
  void xacInsertExecute() override;
  void CheckRow(TZfQueryProp &prop) override;
  void CheckDeletion() override;
};
