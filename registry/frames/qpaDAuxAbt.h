#pragma once

#include "registry/data/qpaDAux.h"

// The rules of a person's addresses, telephones, e-mail addresses and the other person-owned detail lists.
// Owned by the registry data module.
class TdmAuxAbt : public TdmAux {
  Q_OBJECT

 public:
  explicit TdmAuxAbt(QObject *owner = nullptr);

  // Hooks of the address list's statements.
  void AbtBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);
  void AbtAfterExec(TZfQueryProp &prop);
  // Hooks of the telephone list; TelAfterExec serves the e-mail list too.
  void TelBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);
  void TelAfterExec(TZfQueryProp &prop);
  // Before the statements of the e-mail, citizenship, profession, study-title and children lists.
  void EmlBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);
};
