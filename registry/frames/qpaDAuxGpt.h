#pragma once

#include "registry/data/qpaDAux.h"

// The rules of a person's relations (parents, guardians, parental authority). It has no connection of its own:
// it works through the registry data module that owns it.
class TdmAuxGpt : public TdmAux {
  Q_OBJECT

 public:
  explicit TdmAuxGpt(QObject *owner = nullptr);

  // Hooks of the relation list's statements.
  void AnaGptBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);
  void AnaGptAfterExec(TZfQueryProp &prop);
};
