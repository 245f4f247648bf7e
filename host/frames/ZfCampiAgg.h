#pragma once

#include "host/ZfHostGlobal.h"
#include "host/frames/ZfFrameDBRW.h"

#include <QPointer>
#include <vector>

class QFormLayout;
class QLabel;
class TZfSQLConnection;

/// Kinds of extra field (the keys of TZFT_TIPICAMPO).
enum TZfCampoAggType { catInteger = 0, catFloat = 1, catDate = 2, catFlag = 3, catText = 4 };

/// The definition of an extra field (a row of TZFC_CAMPIAGG).
struct ZFHOST_EXPORT TZfCampoAgg {
  int Id = 0;
  QString Caption;
  TZfCampoAggType Type = catText;
  int Size = 0;  ///< length of a text field
};

/// The extra fields of a table for one registry category: one control per field defined for the table and the
/// category (or for every category), showing and editing the values of the row on which the given data source
/// stands (its key field). The frame's own data set holds those values as one row; edit, save and cancel are its
/// record actions, and a save rewrites in one transaction the values that changed. Moving the data source to
/// another row with unsaved values asks whether to save them. "Campi aggiuntivi..." opens the editor of the
/// definitions; the controls follow it.
class ZFHOST_EXPORT TfrZfCampiAgg : public TfrZfDBRW {
  Q_OBJECT

 public:
  explicit TfrZfCampiAgg(QWidget *owner = nullptr);

  void SetDBConnection(TZfSQLConnection *connection);
  TZfSQLConnection *DBConnection() const { return connection; }
  /// The data source of the rows the values belong to.
  void SetDataSource(TZfDataSource *source);
  TZfDataSource *DataSource() const { return master; }
  /// The room left at the right of the controls, in pixels.
  void SetFieldRightSpacing(int spacing);
  void SetTableName(const QString &name);
  QString TableName() const { return tableName; }
  /// The registry category; 0 or less for none (then only the fields of every category).
  void SetAnaCategory(int category);
  int AnaCategory() const { return category; }

  /// Reads the definitions, builds the controls and reads the values of the current row.
  void Rebuild();
  const std::vector<TZfCampoAgg> &Definitions() const { return definitions; }
  /// Opens the editor of the definitions of the table and category; the controls are built again after it.
  void EditDefinitions();
  /// The control of an extra field, or nullptr.
  QWidget *FieldControl(int id) const;

  TZfQueryCollection *xqcCampiAgg;
  QAction *acDefinizioni;
  QLabel *laNessunCampo;

 private:
  void readDefinitions();
  void buildStatements();
  void buildControls();
  void readValues();
  void masterChanged();
  QVariant masterKey() const;

  TZfSQLConnection *connection = nullptr;
  QPointer<TZfDataSource> master;
  QString tableName;
  int category = 0;
  std::vector<TZfCampoAgg> definitions;
  QVariant shownKey;
  QWidget *paFields;
  QFormLayout *fieldsLayout;
};
