#pragma once

// The common ground of the school's editors: the host's editable grid frame over one query collection, with a
// detail page of labelled data-aware controls, the rules run before each statement and the refusal of a deletion
// while other rows refer to the row.

#include "host/frames/ZfFrameDBRWGrid.h"

#include <functional>

class QFormLayout;
class TZfDBDateEdit;
class TZfDBEdit;
class TZfDBLookupEdit;
class TZfDBNumericEdit;
class TZfQueryCollection;
class TZfQueryProp;
class TZfSQLConnection;

class TfrqpsEditGrid : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  explicit TfrqpsEditGrid(QWidget *owner = nullptr);

  /// The connection of the editor; the program's by default.
  void SetConnection(TZfSQLConnection *value) { connection = value; }
  TZfSQLConnection *Connection() const;
  /// Opens (or reads again) the list.
  void OpenList();

  TZfQueryCollection *xqcMain;

  /// Runs after every save and deletion that reached the database (the selectors of the main window follow).
  std::function<void()> OnSaved;

 protected:
  TZfDBEdit *AddText(const QString &field, const QString &caption, int width, bool upperCase = false);
  TZfDBNumericEdit *AddNumber(const QString &field, const QString &caption, int width);
  TZfDBDateEdit *AddDate(const QString &field, const QString &caption);
  TZfDBLookupEdit *AddLookup(const QString &field, const QString &caption, const QString &listSql,
                             const QString &keyField, const QString &listField, int width);
  void AddGridColumn(const QString &field, const QString &title, int width);
  /// The rules of the row about to be saved: values are the row's, at the first statement of the save.
  virtual void CheckRow(TZfQueryProp &prop) {}
  /// Before each statement: the rules at the first one, then what the editor fills in.
  virtual void BeforeStatement(TZfQueryProp &prop, bool &execute) {}
  /// Refuses the deletion of the current row (EZfError) while other rows refer to it.
  virtual void CheckDeletion() {}

  void xacDeleteExecute() override;

  QFormLayout *detailLayout;

 private:
  TZfSQLConnection *connection = nullptr;
};
