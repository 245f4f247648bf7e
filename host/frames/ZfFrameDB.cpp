#include "host/frames/ZfFrameDB.h"

#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"

TfrZfDB::TfrZfDB(QWidget *owner) : TfrZfVuoto(owner), xdsMain(new TZfDataSource(this)) {
  xdsMain->setObjectName(QStringLiteral("xdsMain"));
}

void TfrZfDB::SetDataSet(TZfQueryCollection *dataSet) { xdsMain->SetDataSet(dataSet); }

TZfQueryCollection *TfrZfDB::DataSet() const { return xdsMain->DataSet(); }

void TfrZfDB::OpenFrameDatasets() {
  if (TZfQueryCollection *dataSet = DataSet(); dataSet && !dataSet->Active()) dataSet->Open();
}
