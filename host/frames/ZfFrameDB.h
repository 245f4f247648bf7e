#pragma once

#include "host/ZfHostGlobal.h"
#include "host/frames/ZfFrameVuoto.h"

class TZfDataSource;
class TZfQueryCollection;

/// A frame that shows a data set: its main data source xdsMain, bound by the form to one of its query
/// collections. The form opens the frame's data set with the others (OpenFrameDatasets).
class ZFHOST_EXPORT TfrZfDB : public TfrZfVuoto {
  Q_OBJECT

 public:
  explicit TfrZfDB(QWidget *owner = nullptr);

  /// Binds xdsMain to a query collection.
  void SetDataSet(TZfQueryCollection *dataSet);
  TZfQueryCollection *DataSet() const;

  bool IsDBFrame() const override { return true; }
  void OpenFrameDatasets() override;

  TZfDataSource *xdsMain;
};
