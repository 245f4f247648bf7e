#pragma once

#include "host/data/ZfDataSource.h"  // ZfCampiAgg.h needs the whole classes
#include "host/data/ZfQueryCollection.h"
#include "host/frames/ZfCampiAgg.h"

// The extra fields of the persons, as a detail page of a registry window: the fields defined for the person table
// and the category of the window's current filter, for the person the list stands on.
class TfrAnaCampiAgg : public TfrZfCampiAgg {
  Q_OBJECT

 public:
  explicit TfrAnaCampiAgg(QWidget *owner = nullptr);
};
