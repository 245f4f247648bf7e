#pragma once

#include "host/ZfHostGlobal.h"
#include "host/forms/ZfDialog.h"

class TZfDBEdit;
class TZfDBLookupEdit;
class TZfDBNumericEdit;
class TZfQuery;
class TZfQueryCollection;
class TZfSQLConnection;
class TfrZfOrdGrid;

/// The editor of the extra fields of a table for a registry category: their names, kinds, text lengths and order
/// on the page (moved up and down in the list). A new field takes the table and the category of the editor and
/// comes last; a field put in the trash is no longer shown, its values stay. Registered as "TfmZfCampiAggDef".
class ZFHOST_EXPORT TfmZfCampiAggDef : public TfmZfDialog {
  Q_OBJECT

 public:
  explicit TfmZfCampiAggDef(QWidget *owner = nullptr);

  /// The table (upper-case name) and the category (0 or less: the fields of every category); opens the list.
  Q_INVOKABLE void Setup(TZfSQLConnection *connection, const QString &tableName, int category);

  TfrZfOrdGrid *frCampiAggDef;
  TZfQueryCollection *xqcCampiAggDef;
  TZfQuery *qquOrderCampiAgg;
  TZfDBEdit *xdesZfcDesc;
  TZfDBLookupEdit *xdliZftId;
  TZfDBNumericEdit *xdeiZfcDim;

 protected:
  void FormCloseQuery(bool &canClose) override;

 private:
  QString tableName;
  int category = 0;
};
