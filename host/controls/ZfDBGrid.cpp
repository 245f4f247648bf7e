#include "host/controls/ZfDBGrid.h"

#include "host/data/ZfDatasetModel.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfSheetWriter.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <algorithm>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Typing after a pause starts a new search.
constexpr qint64 searchPauseMs = 1500;

QStringList names(const QString &list) {
  QStringList out = list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (QString &n : out) n = n.trimmed();
  return out;
}

}  // namespace

// The grid's columns over the data set; cells write through the data source when the grid is editable.
class TZfDBGridModel : public TZfDatasetModel {
 public:
  explicit TZfDBGridModel(TZfDBGrid *grid) : TZfDatasetModel(grid), grid(grid) {}

  Qt::ItemFlags flags(const QModelIndex &index) const override {
    Qt::ItemFlags f = TZfDatasetModel::flags(index);
    if (index.isValid() && !grid->readOnly && index.column() < grid->ColumnCount() &&
        !grid->Columns(index.column()).ReadOnly)
      f |= Qt::ItemIsEditable;
    return f;
  }

  bool setData(const QModelIndex &index, const QVariant &value, int role) override {
    if (role != Qt::EditRole || !grid->source || !DataSet() || index.row() != DataSet()->RecordNo() - 1) return false;
    const QString field = ColumnField(index.column());
    return ZfTry([&] { grid->source->SetFieldValue(field, value); });
  }

 private:
  TZfDBGrid *grid;
};

// Lets the owner restyle a cell, and offers a column's pick list when it is edited.
class TZfDBGridDelegate : public QStyledItemDelegate {
 public:
  explicit TZfDBGridDelegate(TZfDBGrid *grid) : QStyledItemDelegate(grid), grid(grid) {}

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    if (const QStringList *pick = pickList(index)) {
      auto *combo = new QComboBox(parent);
      combo->addItems(*pick);
      return combo;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
  }

  void setEditorData(QWidget *editor, const QModelIndex &index) const override {
    if (auto *combo = qobject_cast<QComboBox *>(editor); combo && pickList(index)) {
      combo->setCurrentIndex(combo->findText(index.data(Qt::DisplayRole).toString()));
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
    if (auto *combo = qobject_cast<QComboBox *>(editor); combo && pickList(index)) {
      model->setData(index, combo->currentText(), Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

 protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (grid->OnDrawColumnCell) grid->OnDrawColumnCell(grid, *option, index.row(), index.column());
  }

 private:
  const QStringList *pickList(const QModelIndex &index) const {
    if (index.column() >= grid->ColumnCount()) return nullptr;
    const QStringList &pick = grid->Columns(index.column()).PickList;
    return pick.isEmpty() ? nullptr : &pick;
  }

  TZfDBGrid *grid;
};

TZfDBGrid::TZfDBGrid(QWidget *parent)
    : QTableView(parent), gridModel(new TZfDBGridModel(this)), acExport(new QAction(QStringLiteral("Esporta..."), this)) {
  // Every list can be handed out as a spreadsheet; owners add their own actions to the same menu.
  acExport->setObjectName(QStringLiteral("acExport"));
  setContextMenuPolicy(Qt::ActionsContextMenu);
  addAction(acExport);
  connect(acExport, &QAction::triggered, this, [this] { ZfTry([this] { ExportList(); }); });
  setModel(gridModel);
  setItemDelegate(new TZfDBGridDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A list chooses rows: Tab leaves it for the next control (an editable grid moves between its cells).
  setTabKeyNavigation(false);
  setAlternatingRowColors(true);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { ZfTry([&] { TitleClick(column); }); });
  connect(gridModel, &QAbstractItemModel::modelReset, this, [this] {
    applyLayout();
    followDataSet();
  });
  lastKey.start();
}

TZfDBGrid::~TZfDBGrid() = default;

void TZfDBGrid::SetDataSource(TZfDataSource *s) {
  if (s == source) return;
  if (source) disconnect(source, nullptr, this, nullptr);
  source = s;
  gridModel->SetDataSet(source ? source->DataSet() : nullptr);
  if (source) {
    connect(source, &TZfDataSource::DataChange, this, [this](const QString &field) {
      if (!field.isEmpty()) return;
      // A data source tells of its new data set as a change of everything.
      if (gridModel->DataSet() != source->DataSet()) gridModel->SetDataSet(source->DataSet());
      followDataSet();
    });
  }
  followDataSet();
}

int TZfDBGrid::AddColumn(const QString &fieldName, const QString &title, int width) {
  TZfGridColumn column;
  column.FieldName = fieldName;
  column.Title = title.isEmpty() ? fieldName : title;
  column.Width = width;
  columns.push_back(column);
  rebuildColumns();
  return int(columns.size()) - 1;
}

void TZfDBGrid::SetColumnTitle(int index, const QString &title) {
  columns.at(size_t(index)).Title = title;
  rebuildColumns();
}

void TZfDBGrid::SetColumnWidth(int index, int width) {
  columns.at(size_t(index)).Width = width;
  applyLayout();
}

void TZfDBGrid::SetColumnPickList(int index, const QStringList &values) { columns.at(size_t(index)).PickList = values; }

void TZfDBGrid::SetColumnReadOnly(int index, bool on) { columns.at(size_t(index)).ReadOnly = on; }

void TZfDBGrid::SetColumnVisible(int index, bool on) {
  columns.at(size_t(index)).Visible = on;
  applyLayout();
}

TZfSheet TZfDBGrid::Sheet() {
  TZfSheet sheet;
  TZfQueryCollection *dataSet = gridModel->DataSet();
  if (!dataSet || !dataSet->Active()) return sheet;
  dataSet->FetchAll();
  std::vector<int> shown;  // the data set's fields in the order on screen
  const QHeaderView *header = horizontalHeader();
  for (int visual = 0; visual < header->count(); ++visual) {
    const int column = header->logicalIndex(visual);
    if (column < 0 || isColumnHidden(column)) continue;
    const int field = dataSet->FieldIndex(gridModel->ColumnField(column));
    TZfSheetColumn c;
    c.Title = gridModel->headerData(column, Qt::Horizontal).toString();
    c.Decimal = field >= 0 && dataSet->Fields(field).Decimals() >= 0;
    sheet.Columns.push_back(c);
    shown.push_back(field);
  }
  const int rows = dataSet->RecordCount();
  sheet.Rows.reserve(size_t(rows));
  for (int row = 0; row < rows; ++row) {
    QVariantList values;
    values.reserve(qsizetype(shown.size()));
    for (int field : shown) values << (field >= 0 ? dataSet->RowValue(row, field) : QVariant());
    sheet.Rows.push_back(values);
  }
  return sheet;
}

void TZfDBGrid::ExportTo(const QString &path) { ZfWriteSheet(Sheet(), path); }

void TZfDBGrid::ExportList() {
  const QString path = ZfSaveAsDialog(QStringLiteral("Esporta l'elenco"),
                                      QStringLiteral("Cartella Excel (*.xlsx)|*.xlsx|CSV (*.csv)|*.csv"),
                                      QStringLiteral("xlsx"));
  if (path.isEmpty()) return;
  ExportTo(path);
}

void TZfDBGrid::ClearColumns() {
  columns.clear();
  rebuildColumns();
}

int TZfDBGrid::ColumnOfField(const QString &fieldName) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

void TZfDBGrid::rebuildColumns() {
  gridModel->ClearColumns();
  for (const TZfGridColumn &c : columns) gridModel->AddColumn(c.FieldName, c.Title);
}

namespace {

// The header's room beside its text: the frame, the padding and the sort arrow.
constexpr int titleMargin = 28;
// A cell's room beside its text: the padding on both sides and the grid line.
constexpr int cellMargin = 14;
// The rows measured for a column's width, and the widest a column without a width of its own becomes.
constexpr int measuredRows = 200;
constexpr int widestColumn = 320;

}  // namespace

int TZfDBGrid::contentWidth(int column) const {
  const int rows = std::min(gridModel->rowCount(), measuredRows);
  if (rows == 0) return -1;
  int widest = 0;
  for (int row = 0; row < rows; ++row)
    widest = std::max(widest,
                      fontMetrics().horizontalAdvance(gridModel->index(row, column).data(Qt::DisplayRole).toString()));
  return widest + cellMargin;
}

void TZfDBGrid::applyLayout() {
  // The rows read so far stand for the rest: while more are to come, a column keeps a quarter more room.
  const bool allRows = !gridModel->canFetchMore({}) && gridModel->rowCount() <= measuredRows;
  for (size_t i = 0; i < columns.size(); ++i) {
    const int c = int(i);
    setColumnHidden(c, !columns[i].Visible);
    // A column is never narrower than its title: a header cut to "odice anagrafic" names nothing. It is as wide
    // as its rows need, within its given width (a class "1A" does not take 170 pixels) or a cap of the grid's.
    const int title = horizontalHeader()->fontMetrics().horizontalAdvance(columns[i].Title) + titleMargin;
    const int content = columns[i].Visible ? contentWidth(c) : -1;
    const int given = columns[i].Width;
    int width = given > 0 ? given : -1;
    if (content >= 0) width = std::min(allRows ? content : content * 5 / 4, given > 0 ? given : widestColumn);
    if (width > 0) horizontalHeader()->resizeSection(c, std::max(width, title));
  }
  showSortIndicator();
}

void TZfDBGrid::initViewItemOption(QStyleOptionViewItem *option) const {
  QTableView::initViewItemOption(option);
  if (hasFocus()) return;
  // The keys are elsewhere: the current row stays in sight as a pale band in the text's colour.
  const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
  const QColor base = palette().color(QPalette::Active, QPalette::Base);
  const QColor band((highlight.red() + 3 * base.red()) / 4, (highlight.green() + 3 * base.green()) / 4,
                    (highlight.blue() + 3 * base.blue()) / 4);
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    option->palette.setColor(group, QPalette::Highlight, band);
    option->palette.setColor(group, QPalette::HighlightedText, palette().color(group, QPalette::Text));
  }
}

void TZfDBGrid::paintEvent(QPaintEvent *event) {
  QTableView::paintEvent(event);
  if (!hasFocus()) return;
  // The focused grid is framed in the highlight colour, as a focused field is.
  QPainter painter(viewport());
  painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
}

void TZfDBGrid::focusInEvent(QFocusEvent *event) {
  QTableView::focusInEvent(event);
  viewport()->update();
}

void TZfDBGrid::focusOutEvent(QFocusEvent *event) {
  QTableView::focusOutEvent(event);
  viewport()->update();
}

int TZfDBGrid::AddColsIndex(int column, const QString &fields, const QString &descFields, TZfColsIndexOptions options) {
  colsIndex.push_back({column, fields, descFields, options});
  return int(colsIndex.size()) - 1;
}

void TZfDBGrid::ClearColsIndex() {
  colsIndex.clear();
  sortEntry = -1;
  showSortIndicator();
}

void TZfDBGrid::SetIndex(int entry, bool reverse) {
  searchText.clear();  // another order, another search
  TZfQueryCollection *dataSet = source ? source->DataSet() : nullptr;
  if (entry < 0 || entry >= int(colsIndex.size())) {
    if (dataSet) dataSet->SetIndexFieldNames({});
    sortEntry = -1;
    reversed = false;
    showSortIndicator();
    return;
  }
  const TZfColsIndex &index = colsIndex[size_t(entry)];
  QStringList descending;
  const QStringList declared = names(index.DescFields);
  for (const QString &field : names(index.Fields))
    if (declared.contains(field, Qt::CaseInsensitive) != reverse) descending << field;
  if (dataSet) dataSet->SetIndexFieldNames(index.Fields, descending.join(QLatin1Char(';')));
  sortEntry = entry;
  reversed = reverse;
  showSortIndicator();
}

void TZfDBGrid::SetReadOrder(int entry) {
  searchText.clear();
  sortEntry = entry >= 0 && entry < int(colsIndex.size()) ? entry : -1;
  reversed = false;
  showSortIndicator();
}

void TZfDBGrid::TitleClick(int column) {
  if (sortEntry >= 0 && colsIndex[size_t(sortEntry)].Column == column &&
      (colsIndex[size_t(sortEntry)].Options & ioBothDirections)) {
    SetIndex(sortEntry, !reversed);
    return;
  }
  for (size_t i = 0; i < colsIndex.size(); ++i) {
    if (colsIndex[i].Column == column && (colsIndex[i].Options & ioUsable)) {
      SetIndex(int(i));
      return;
    }
  }
}

void TZfDBGrid::showSortIndicator() {
  const bool sorted = sortEntry >= 0 && sortEntry < int(colsIndex.size());
  horizontalHeader()->setSortIndicatorShown(sorted);
  if (sorted)
    horizontalHeader()->setSortIndicator(colsIndex[size_t(sortEntry)].Column,
                                         reversed ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TZfDBGrid::SetReadOnly(bool on) {
  readOnly = on;
  setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                     : QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                           QAbstractItemView::SelectedClicked);
  setTabKeyNavigation(!on);
}

QString TZfDBGrid::SearchField() const {
  if (sortEntry >= 0 && sortEntry < int(colsIndex.size())) {
    const QStringList fields = names(colsIndex[size_t(sortEntry)].Fields);
    if (!fields.isEmpty()) return fields.first();
  }
  return gridModel->ColumnField(currentIndex().isValid() ? currentIndex().column() : 0);
}

bool TZfDBGrid::IncrementalSearch(const QString &text) {
  TZfQueryCollection *dataSet = source ? source->DataSet() : nullptr;
  const QString field = SearchField();
  if (!dataSet || !dataSet->Active() || field.isEmpty() || text.isEmpty()) return false;
  if (OnSearch && OnSearch(this, field, text)) return true;
  return dataSet->Locate(field, text, loCaseInsensitive | loPartialKey);
}

void TZfDBGrid::keyPressEvent(QKeyEvent *event) {
  const bool browsing = !source || source->State() == TZfDataSource::dsBrowse;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
    if (currentIndex().isValid()) emit DetailRequested();
    event->accept();
    return;
  }
  const QString typed = event->text();
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (readOnly && browsing && plain && event->key() == Qt::Key_Backspace && !searchText.isEmpty()) {
    searchText.chop(1);
    if (!searchText.isEmpty()) ZfTry([&] { IncrementalSearch(searchText); });
    event->accept();
    return;
  }
  if (readOnly && browsing && plain && !typed.isEmpty() && typed.at(0).isPrint()) {
    if (lastKey.elapsed() > searchPauseMs) searchText.clear();
    lastKey.restart();
    searchText += typed;
    ZfTry([&] { IncrementalSearch(searchText); });
    event->accept();
    return;
  }
  searchText.clear();
  QTableView::keyPressEvent(event);
}

void TZfDBGrid::mouseDoubleClickEvent(QMouseEvent *event) {
  QTableView::mouseDoubleClickEvent(event);
  if (indexAt(event->position().toPoint()).isValid() && state() != EditingState) emit DetailRequested();
}

void TZfDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
  QTableView::currentChanged(current, previous);
  if (following || !current.isValid() || !source || !source->DataSet() || !source->DataSet()->Active()) return;
  TZfQueryCollection *dataSet = source->DataSet();
  if (current.row() == dataSet->RecordNo() - 1) return;
  const bool moved = (!BeforeRowChange || BeforeRowChange()) && ZfTry([&] { dataSet->SetRecordNo(current.row() + 1); });
  if (!moved) followDataSet();
}

void TZfDBGrid::followDataSet() {
  TZfQueryCollection *dataSet = source ? source->DataSet() : nullptr;
  if (!dataSet || !dataSet->Active() || dataSet->RecordNo() == 0 || dataSet->RecordNo() > gridModel->rowCount()) return;
  const int row = dataSet->RecordNo() - 1;
  if (currentIndex().isValid() && currentIndex().row() == row) return;
  following = true;
  int column = currentIndex().isValid() ? currentIndex().column() : 0;
  while (column < gridModel->columnCount() - 1 && isColumnHidden(column)) ++column;
  const QModelIndex target = gridModel->index(row, column);
  selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(target);
  following = false;
}
