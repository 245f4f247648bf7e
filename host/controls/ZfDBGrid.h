#pragma once

#include "host/ZfHostGlobal.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"  // TZfDataSource::DataSet() needs the whole class

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <vector>

class QAction;
class QStyleOptionViewItem;
class TZfDBGridModel;
struct TZfSheet;

/// A column of a data grid.
struct ZFHOST_EXPORT TZfGridColumn {
  QString FieldName;
  QString Title;
  int Width = -1;        ///< pixels at most; the column is as wide as its title and rows need, up to this
  QStringList PickList;  ///< the values offered when the cell is edited
  bool ReadOnly = false;
  bool Visible = true;
};

enum TZfColsIndexOption { ioUsable = 0x1, ioBothDirections = 0x2 };
Q_DECLARE_FLAGS(TZfColsIndexOptions, TZfColsIndexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZfColsIndexOptions)

/// A sort entry of a grid: a click on the title of Column sorts the rows by Fields ("A;B"), the fields named in
/// DescFields in reverse. Only usable entries can be chosen; with both directions a second click on the same
/// title reverses every field.
struct ZFHOST_EXPORT TZfColsIndex {
  int Column = -1;
  QString Fields;
  QString DescFields;
  TZfColsIndexOptions Options = ioUsable;
};

/// Data grid over the data set of a data source: the current row follows the data set's cursor both ways (a
/// move the owner refuses through BeforeRowChange does not happen), titles choose the sort entries, typing
/// searches the sorted column (the current column when none is chosen), Enter and a double click ask for the
/// detail. Read-only by default; an editable grid writes its cells through the data source.
class ZFHOST_EXPORT TZfDBGrid : public QTableView {
  Q_OBJECT
  Q_PROPERTY(TZfDataSource *DataSource READ DataSource WRITE SetDataSource)

 public:
  explicit TZfDBGrid(QWidget *parent = nullptr);
  ~TZfDBGrid() override;

  void SetDataSource(TZfDataSource *source);
  TZfDataSource *DataSource() const { return source; }

  /// Adds a column; without columns the grid shows every field. Returns its index.
  int AddColumn(const QString &fieldName, const QString &title = {}, int width = -1);
  int ColumnCount() const { return int(columns.size()); }
  const TZfGridColumn &Columns(int index) const { return columns.at(size_t(index)); }
  void SetColumnTitle(int index, const QString &title);
  void SetColumnWidth(int index, int width);
  void SetColumnPickList(int index, const QStringList &values);
  void SetColumnReadOnly(int index, bool on);
  void SetColumnVisible(int index, bool on);
  void ClearColumns();
  /// The column showing the field (without regard to case), or -1.
  int ColumnOfField(const QString &fieldName) const;

  int AddColsIndex(int column, const QString &fields, const QString &descFields = {},
                   TZfColsIndexOptions options = ioUsable);
  std::vector<TZfColsIndex> &ColsIndex() { return colsIndex; }
  void ClearColsIndex();
  /// Sorts the data set by the entry (reversed: every field the other way); -1 returns to the order read.
  void SetIndex(int entry, bool reversed = false);
  /// Marks the entry as the order the data set was read in (the statement sorted it): its title shows the
  /// mark and typing searches its first field, without sorting the data set again (which would read it all).
  void SetReadOrder(int entry);
  int CurrentIndex() const { return sortEntry; }
  bool IndexReversed() const { return reversed; }
  /// What a click on a column's title does.
  void TitleClick(int column);

  void SetReadOnly(bool on);
  bool ReadOnly() const { return readOnly; }

  /// The field typing searches in.
  QString SearchField() const;
  QString SearchText() const { return searchText; }
  /// Moves to the first row whose search field begins with the text (without regard to case).
  bool IncrementalSearch(const QString &text);

  /// Every row of the data set (read to the end) in the columns shown, in the order shown, with typed values.
  TZfSheet Sheet();
  /// Writes Sheet() to the file (".xlsx" as XLSX, anything else CSV).
  void ExportTo(const QString &path);
  /// What the context menu's "Esporta..." does: asks for the file, then writes it.
  void ExportList();
  QAction *ExportAction() const { return acExport; }

  /// Asked before the user moves to another row; false keeps the current one.
  std::function<bool()> BeforeRowChange;
  /// Lets the owner change how a cell is drawn (font, colours) before it is drawn.
  std::function<void(TZfDBGrid *grid, QStyleOptionViewItem &option, int row, int column)> OnDrawColumnCell;
  /// Replaces the incremental search: true when the owner handled it.
  std::function<bool(TZfDBGrid *grid, const QString &field, const QString &text)> OnSearch;

 signals:
  /// Enter or a double click on a row: the user wants its detail.
  void DetailRequested();

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
  /// Without the focus the current row is a pale band; with it, the row is highlighted and the grid framed.
  void initViewItemOption(QStyleOptionViewItem *option) const override;
  void paintEvent(QPaintEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

 private:
  friend class TZfDBGridModel;
  friend class TZfDBGridDelegate;
  void rebuildColumns();
  void applyLayout();
  /// The width the rows read so far need in the column, or -1 when there are none.
  int contentWidth(int column) const;
  void followDataSet();
  void showSortIndicator();

  QPointer<TZfDataSource> source;
  TZfDBGridModel *gridModel;
  QAction *acExport;
  std::vector<TZfGridColumn> columns;
  std::vector<TZfColsIndex> colsIndex;
  int sortEntry = -1;
  bool reversed = false;
  bool readOnly = true;
  bool following = false;
  QString searchText;
  QElapsedTimer lastKey;
};
