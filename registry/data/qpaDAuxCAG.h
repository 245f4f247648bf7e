#pragma once

#include "registry/data/qpaDAux.h"

class TdmModAnaDB;

// The rules of a person's category rows (the category list of a registry window): a row is added only for a
// category the person is not in yet, is never changed, and neither the row of the category that defines the current
// filter nor the parents' category of a person still somebody's relative can be removed. Owned by the registry data module, whose filter and current person it reads.
class TdmAuxCag : public TdmAux {
  Q_OBJECT

 public:
  explicit TdmAuxCag(QObject *owner = nullptr);

  // Before each statement of the category list's save; a refusal stops the save (EAbort).
  void AnaCAgZfBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);
  void AnaCAgZfAfterExec(TZfQueryProp &prop);

  TZfQuery *qquAppo;

 private:
  TdmModAnaDB *dataModule() const;
  // The plural name of a category in upper case, as the messages show it.
  QString categoryName(int iCagId);
  void staffRow(TZfQueryProp &prop, bool &execute);
  void refuseStaffWithRecords(int iAnaCagId);
  void refuseParentStillLinked(int person);

  int addedCategory = 0;  // the category row the save in progress has added
};
