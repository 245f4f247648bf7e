#pragma once

#include "host/ZfHostGlobal.h"
#include "host/frames/ZfFrameDBRWGrid.h"

/// The read-only grid frame: the list of its data set with navigation and refresh; the actions that write are
/// hidden and locked, the data source never writes, there is no detail page.
class ZFHOST_EXPORT TfrZfDBROGrid : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  explicit TfrZfDBROGrid(QWidget *owner = nullptr);
};
