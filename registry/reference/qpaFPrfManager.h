#pragma once

#include "registry/reference/qpaFRefManager.h"

class TfrQpaRefManager;

// "Tabella Professioni": the professions with their category.
class TfmQpaPrfManager : public TfmQpaRefManager {
  Q_OBJECT

 public:
  explicit TfmQpaPrfManager(QWidget *owner = nullptr);

  TfrQpaRefManager *frQpaDlgPrfMng;
  TZfQueryCollection *xqcPrf;
};
