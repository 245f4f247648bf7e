#pragma once

#include "host/controls/ZfSearchDialogIntf.h"
#include "host/forms/ZfDialog.h"

#include <QVariant>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class TZfDBGrid;
class TZfDataSource;
class TZfQueryCollection;
class TZfSQLConnection;

/// The host's modal search dialog (registered as "TfmZfSearch"). The caller gives it a connection and a SELECT,
/// describes the columns (GetFields), may name the row to open on (initial key), and shows it; after OK,
/// GetDataSet() is positioned on the chosen row. The user sorts by clicking the title of an indexed column
/// ("##ORDERBY##" in the statement becomes that column's order clause) and types in edValue to move to the first
/// row whose sort column is the text, else begins with it, else holds it: the text is matched on the rows read, it
/// never becomes SQL. A
/// maintenance form class adds a button that opens that form (handed to OnMaintenance first) and reads the list
/// again when it closes. With no visible column every column but the first (the key) is shown.
class ZFHOST_EXPORT TfmZfSearch : public TfmZfDialog, public IZfSearchDialog {
  Q_OBJECT

 public:
  explicit TfmZfSearch(QWidget *owner = nullptr);
  ~TfmZfSearch() override;

  QDialog *Dialog() override { return this; }
  void SetDBConnection(TZfSQLConnection *connection) override;
  TZfSQLConnection *DBConnection() const;
  void SetCommandText(const QString &sql) override;
  QString CommandText() const { return commandText; }
  /// The item of query column index (made on first use).
  TZfSearchField &GetFields(int index) override;
  int FieldsCount() const { return int(items.size()); }

  /// The row the dialog opens on: the one whose key field holds it.
  void SetInitialKey(const QVariant &key) override { initialKey = key; }
  QVariant InitialKey() const { return initialKey; }
  /// The field of the key; the first column when empty.
  void SetKeyField(const QString &name) override { keyField = name; }
  QString KeyField() const;
  /// The result list; after OK it stands on the chosen row.
  TZfQueryCollection *GetDataSet() const override { return xqcSearch; }
  void SetSearchText(const QString &text) override;

  /// Chooses the sort column (an item index; -1 none) and orders the list by it.
  void SetOrderColumn(int index);
  int OrderColumn() const { return orderColumn; }
  /// The item the typed value is looked for in: the sort column, else the first visible one.
  int SearchColumn() const;
  /// Moves to the first row whose search column is the text, else to the first that begins with it, else to the
  /// first that contains it (without regard to case).
  bool LocateValue(const QString &text);

  void SetMaintenanceFormClass(const QString &name);
  QString MaintenanceFormClass() const { return maintenanceFormClass; }
  /// Receives the maintenance form once it is created, before it is shown.
  std::function<void(QWidget *form)> OnMaintenance;
  /// Opens the maintenance form; the list is read again when it closes.
  void ExecMaintenance();
  /// Reads the list again, staying on the same row.
  void RefreshList();
  void SetWidth(int width);

  QFrame *Panel3;
  QLabel *laValue;
  QLineEdit *edValue;
  TZfDBGrid *grSearch;
  QPushButton *buMaintenance;
  QPushButton *buCancel;
  TZfDataSource *dsSearch;

 protected:
  void FormShow() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QString displayedField(int item) const;
  QString orderClause() const;
  QString orderedText() const;
  bool serverOrdered() const;
  void buildColumns();
  /// Widens the dialog until its columns fit, within the screen.
  void fitColumns();
  void showSearchColumn();
  int itemOfColumn(int gridColumn) const;
  void titleClicked(int gridColumn);
  void currentRowChanged();

  TZfQueryCollection *xqcSearch;
  QString commandText;
  std::vector<TZfSearchField> items;
  QVariant initialKey;
  QString keyField;
  int orderColumn = -1;
  bool continueTyped = false;  // the search opened on text the user typed
  QString maintenanceFormClass;
  std::vector<int> gridItems;  // the item each grid column shows
};
