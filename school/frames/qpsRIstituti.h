#pragma once

// The institutes (data owners that hold sites, classes and staff) and the main institutes that group them.

#include "school/frames/qpsREditGrid.h"

#include <QVariant>

/// Main institutes: a data owner with the group row that stands for it as a whole (TDWG with iDowId NULL).
class TfrqpsIstitutiPrincipali : public TfrqpsEditGrid {
  Q_OBJECT

 public:
  explicit TfrqpsIstitutiPrincipali(QWidget *owner = nullptr);

 protected:
  void CheckRow(TZfQueryProp &prop) override;
  void BeforeStatement(TZfQueryProp &prop, bool &execute) override;
  void CheckDeletion() override;

 private:
  QVariant newDowId;
};

/// Institutes: a data owner with its group row under a main institute, or under itself when it has none.
class TfrqpsIstituti : public TfrqpsEditGrid {
  Q_OBJECT

 public:
  explicit TfrqpsIstituti(QWidget *owner = nullptr);

 protected:
  void CheckRow(TZfQueryProp &prop) override;
  void BeforeStatement(TZfQueryProp &prop, bool &execute) override;
  void CheckDeletion() override;

 private:
  QVariant newDowId;
  QVariant newDwgId;
};

/// The name and period rules every data owner follows.
void QpsCheckDataOwner(TZfQueryProp &prop);
