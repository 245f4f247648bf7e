#pragma once

#include "host/ZfHostGlobal.h"
#include "host/frames/ZfFrameDBRWGrid.h"

#include <functional>
#include <vector>

class QFormLayout;
class TZfSQLConnection;

/// Kinds of the columns of a simple table (the values are the ones the modules pass).
enum TZfSimpleColType { sctInteger = 0, sctFloat = 1, sctDate = 2, sctBoolean = 3, sctText = 4 };

/// A column of a simple table: the field, its caption, its kind, its size (the width in pixels of its grid column
/// and edit; past 1000 both take the room there is) and a handler that receives the control made for it.
struct ZFHOST_EXPORT TZfSimpleTabColumn {
  QString FieldName;
  QString Caption;
  TZfSimpleColType Type = sctText;
  int Size = 100;
  std::function<void(QWidget *control)> OnCreateControl;
};

/// A whole editor of one small table from a SELECT and column definitions: Execute() opens the query (its own
/// collection, statements built for the table of the SELECT), and builds one grid column, one sort entry and one
/// detail control per definition (text in upper case unless the control-creation handler says otherwise). A new
/// row gets iLocked 0; a row with iLocked 1 (supplied with the system) cannot be changed or deleted.
class ZFHOST_EXPORT TfrZfSimpleTabEdit : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  explicit TfrZfSimpleTabEdit(QWidget *owner = nullptr);

  /// The connection of the table; the program's by default.
  void SetConnection(TZfSQLConnection *connection) { ownConnection = connection; }
  void SetQuery(const QString &sql) { query = sql; }
  QString Query() const { return query; }
  TZfSimpleTabColumn &AddColumn(const QString &fieldName, const QString &caption, TZfSimpleColType type, int size,
                                std::function<void(QWidget *control)> onCreateControl = {});
  int ColumnCount() const { return int(columns.size()); }
  const TZfSimpleTabColumn &Columns(int index) const { return columns.at(size_t(index)); }
  /// Builds the editor and opens the table; a second call builds it again from the definitions.
  void Execute();

  TZfQueryCollection *xqcMain;

 protected:
  bool RowWritable() const override;

 private:
  QWidget *makeControl(const TZfSimpleTabColumn &column);

  TZfSQLConnection *ownConnection = nullptr;
  QString query;
  std::vector<TZfSimpleTabColumn> columns;
  QFormLayout *detailLayout;
};
