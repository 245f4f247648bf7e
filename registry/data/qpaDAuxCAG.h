#pragma once

#include "registry/data/qpaDAux.h"

// The rules of a person's category rows (the category list of a registry window). Owned by the registry data
// module.
class TdmAuxCag : public TdmAux {
  Q_OBJECT

 public:
  explicit TdmAuxCag(QObject *owner = nullptr);

  // Before each statement of the category list's save; execute false skips the statement.
  void AnaCAgZfBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);
  void AnaCAgZfAfterExec(TZfQueryProp &prop);
};
