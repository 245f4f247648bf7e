#pragma once

#include "registry/data/qpaDAux.h"

// The person rules of a registry window: what the save of the person list does statement by statement, the
// registry codes of the categories, and the key of the person now selected. Owned by the registry data module.
class TdmAuxAna : public TdmAux {
  Q_OBJECT

 public:
  explicit TdmAuxAna(QObject *owner = nullptr);

  // Before each statement of the person list's save; execute false skips the statement.
  void AnaBaseBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);
  // After each statement: the person the person row was saved for, 0 for the other statements.
  int AnaBaseAfterExec(TZfQueryProp &prop);

  void SetCurrentIAnaId(int key) { currentIAnaId = key; }
  int CurrentIAnaId() const { return currentIAnaId; }

  // The categories the filter wizard offers.
  TZfQueryCollection *qcdAnaFilter;
  // The cadastral code of a birth place (parameter isrpcid).
  TZfQuery *qquCodCata;

 private:
  int currentIAnaId = 0;
};
