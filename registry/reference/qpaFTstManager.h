#pragma once

#include "registry/reference/qpaFRefManager.h"

class TfrQpaRefManager;

// "Tabella Titoli di studio": the study titles with their category.
class TfmQpaTstManager : public TfmQpaRefManager {
  Q_OBJECT

 public:
  explicit TfmQpaTstManager(QWidget *owner = nullptr);

  TfrQpaRefManager *frQpaTstMngr;
  TZfQueryCollection *xqcTst;
};
