#include "host/controls/ZfDBLookupEdit.h"

#include "host/interaction/ZfClassRegistry.h"
#include "host/controls/ZfImages.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfSharedLists.h"
#include "host/db/ZfSqlParams.h"
#include "host/db/ZfError.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <memory>

namespace {

const QString wherePlaceholder = QStringLiteral("##WHERE##");
const QString keyParam = QStringLiteral("ZFLOOKUPKEY");

// The search image with the insert image in its corner.
QIcon selectInsertIcon() {
  QPixmap pixmap = ZfDefaultImage(QStringLiteral("CERCA")).pixmap(16, 16);
  QPainter painter(&pixmap);
  painter.drawPixmap(8, 8, ZfDefaultImage(QStringLiteral("INSERT")).pixmap(8, 8));
  return QIcon(pixmap);
}

}  // namespace

TZfDBLookupEdit::TZfDBLookupEdit(QWidget *parent)
    : QLineEdit(parent), TZfDataControl(this), xqcLookup(new TZfQueryCollection(this)) {
  xqcLookup->setObjectName(QStringLiteral("xqcLookup"));
  xqcLookup->SetReadOnly(true);
  SetIconKind(xctSelect);
  connect(this, &QLineEdit::textEdited, this, &TZfDBLookupEdit::edited);
  EditableChanged(Editable());
}

TZfDBLookupEdit::~TZfDBLookupEdit() = default;

TZfSQLConnection *TZfDBLookupEdit::Connection() const {
  if (ownConnection) return ownConnection;
  if (DataSource() && DataSource()->DataSet() && DataSource()->DataSet()->Connection())
    return DataSource()->DataSet()->Connection();
  return qqoZfGlobConn;
}

void TZfDBLookupEdit::SetListSQL(const QString &sql) {
  listSQL = sql;
  xqcLookup->Close();
  listLoaded = false;
  keyRead = QVariant();
}

void TZfDBLookupEdit::SetKeyField(const QString &name) { keyField = name; }

void TZfDBLookupEdit::SetListField(const QString &name) { listField = name; }

void TZfDBLookupEdit::SetIconKind(TZfLookupIcon kind) {
  iconKind = kind;
  delete acSearch;
  acSearch = nullptr;
  if (kind == xctNone) return;
  acSearch = addAction(kind == xctSelectIns ? selectInsertIcon() : ZfDefaultImage(QStringLiteral("CERCA")),
                       QLineEdit::TrailingPosition);
  acSearch->setObjectName(QStringLiteral("acSearch"));
  acSearch->setToolTip(QStringLiteral("Cerca (F8)"));
  connect(acSearch, &QAction::triggered, this, [this] { ZfTry([this] { ShowSearchForm(); }); });
}

QString TZfDBLookupEdit::ColumnName(const QString &name) {
  QString column = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1).trimmed();
  if (column.startsWith(QLatin1Char('"')) && column.endsWith(QLatin1Char('"')) && column.size() > 1)
    column = column.mid(1, column.size() - 2);
  return column;
}

void TZfDBLookupEdit::report(const EZfError &error) const {
  // A statement that fails fails at every record: the user hears of it once.
  if (failedStatement == xqcLookup->CommandText()) return;
  failedStatement = xqcLookup->CommandText();
  ZfShowError(error);
}

void TZfDBLookupEdit::runList(const QString &where, const QVariant &value) const {
  xqcLookup->Close();
  xqcLookup->SetConnection(Connection());
  xqcLookup->SetCommandText(QString(listSQL).replace(wherePlaceholder, where));
  xqcLookup->CreateParams();
  if (TZfParam *p = xqcLookup->FindParam(keyParam)) p->SetValue(value);
  xqcLookup->Open();
}

void TZfDBLookupEdit::loadList(bool reread) const {
  if (listLoaded && xqcLookup->Active()) return;
  const QString whole = QString(listSQL).replace(wherePlaceholder, QStringLiteral("1=1"));
  if (!xqcLookup->BeforeOpen && TZfParsedSql::Parse(whole).names.isEmpty() && Connection()) {
    // A whole list with no parameters is the same for every control of the connection: it is read once. When it
    // reads its rows again (a save changed them) the control takes them at its next use.
    TZfQueryCollection *shared = TZfSharedLists::Rows(Connection(), whole, reread);
    xqcLookup->CloneCursor(shared, true);
    disconnect(sharedRowsHook);
    sharedRowsHook = connect(shared, &TZfQueryCollection::DataSetChanged, this, [this] { listLoaded = false; });
  } else {
    runList(QStringLiteral("1=1"), {});
    xqcLookup->FetchAll();
  }
  listLoaded = true;
}

bool TZfDBLookupEdit::locateKey(const QVariant &value) const {
  if (value.isNull() || listSQL.isEmpty()) return false;
  try {
    const bool sameKey = !keyRead.isNull() && keyRead == value;
    if ((listLoaded || sameKey) && xqcLookup->Active() && xqcLookup->Locate(ColumnName(keyField), value)) return true;
    listLoaded = false;
    runList(QStringLiteral("(%1 = :%2)").arg(keyField, keyParam), value);
    keyRead = value;
    return !xqcLookup->IsEmpty();
  } catch (const EZfError &error) {
    report(error);
    return false;
  }
}

QString TZfDBLookupEdit::rowText() const {
  const TZfDataField *field = xqcLookup->FindField(ColumnName(listField));
  return field ? field->AsString() : QString();
}

QVariant TZfDBLookupEdit::keyOfRow(int row) const {
  const int column = xqcLookup->FieldIndex(ColumnName(keyField));
  return column < 0 ? QVariant() : xqcLookup->RowValue(row, column);
}

void TZfDBLookupEdit::showKey(const QVariant &value) {
  const bool changed = value != key || value.isNull() != key.isNull();
  key = value;
  typed = false;
  setText(locateKey(value) ? rowText() : QString());
  if (changed && OnChangeFKValue) OnChangeFKValue(this);
}

void TZfDBLookupEdit::DisplayValue(const QVariant &value) { showKey(value); }

void TZfDBLookupEdit::EntryWritten(const QVariant &value) { showKey(value); }

void TZfDBLookupEdit::EditableChanged(bool editable) {
  setReadOnly(!editable);
  if (acSearch) acSearch->setEnabled(editable);
}

void TZfDBLookupEdit::RefreshList() {
  listLoaded = false;
  keyRead = QVariant();
  loadList(true);
  const QVariant current = key;
  key = QVariant();
  showKey(current);
}

QList<int> TZfDBLookupEdit::matchingRows(const QString &text, bool *exact) const {
  *exact = false;
  QList<int> rows;
  loadList();
  const int search = xqcLookup->FieldIndex(ColumnName(SearchField()));
  const int shown = xqcLookup->FieldIndex(ColumnName(listField));
  if (search < 0) return rows;
  for (int row = 0; row < xqcLookup->RecordCount(); ++row) {
    const QString value = xqcLookup->RowValue(row, search).toString();
    const QString label = shown < 0 ? value : xqcLookup->RowValue(row, shown).toString();
    if (label.compare(text, Qt::CaseInsensitive) == 0 || value.compare(text, Qt::CaseInsensitive) == 0) {
      *exact = true;
      return {row};
    }
    if (value.startsWith(text, Qt::CaseInsensitive)) rows << row;
  }
  for (const QString &name : codeFields) {
    const int code = xqcLookup->FieldIndex(ColumnName(name));
    if (code < 0) continue;
    QList<int> coded;
    for (int row = 0; row < xqcLookup->RecordCount(); ++row)
      if (xqcLookup->RowValue(row, code).toString().trimmed().compare(text, Qt::CaseInsensitive) == 0) coded << row;
    if (coded.size() == 1) {
      *exact = true;
      return coded;
    }
  }
  if (!rows.isEmpty()) return rows;
  // No row begins with the text: the rows that hold it.
  for (int row = 0; row < xqcLookup->RecordCount(); ++row)
    if (xqcLookup->RowValue(row, search).toString().contains(text, Qt::CaseInsensitive)) rows << row;
  return rows;
}

bool TZfDBLookupEdit::EntryValue(QVariant &value, QString &message) const {
  const QString entry = text().trimmed();
  value = key;
  if (!typed) return true;
  if (entry.isEmpty()) {
    value = QVariant();
    return true;
  }
  bool exact = false;
  QList<int> rows;
  try {
    rows = matchingRows(entry, &exact);
  } catch (const EZfError &error) {
    message = error.Message();
    return false;
  }
  if (rows.size() == 1) {
    value = keyOfRow(rows.first());
    return true;
  }
  message = rows.isEmpty()
                ? QStringLiteral("\"%1\" non è tra i valori dell'elenco.").arg(entry)
                : QStringLiteral("Più valori dell'elenco iniziano con \"%1\": premere F8 per sceglierlo.").arg(entry);
  return false;
}

void TZfDBLookupEdit::edited(const QString &entry) {
  if (!UserEdit()) return;
  typed = true;
  if (!autoSeek || entry.isEmpty() || cursorPosition() != entry.size()) return;
  bool exact = false;
  QList<int> rows;
  if (!ZfTry([&] { rows = matchingRows(entry, &exact); }) || rows.isEmpty()) return;
  const int shown = xqcLookup->FieldIndex(ColumnName(listField));
  const QString label = shown < 0 ? QString() : xqcLookup->RowValue(rows.first(), shown).toString();
  // Completes in place a text that continues the typed one; the rest is selected, so typing goes on over it.
  if (label.size() > entry.size() && label.startsWith(entry, Qt::CaseInsensitive)) {
    setText(label);
    setSelection(entry.size(), label.size() - entry.size());
  }
}

void TZfDBLookupEdit::SetTableEditor(const QString &name, std::function<void()> open) {
  tableEditorName = name;
  tableEditor = std::move(open);
}

void TZfDBLookupEdit::offerTableEditor() {
  const int answer = ZfMessageBox(QStringLiteral("L'elenco «%1» è vuoto: non c'è ancora nulla da scegliere.\n"
                                                 "Aprire «Gestione tabella» per aggiungere le voci?")
                                      .arg(tableEditorName),
                                  MB_YESNO | MB_ICONQUESTION);
  if (answer == IDYES) tableEditor();
}

void TZfDBLookupEdit::ShowSearchForm() {
  if (!Editable() || listSQL.isEmpty() || !GetClass(searchFormClass)) return;
  if (tableEditor) {
    loadList();
    if (xqcLookup->IsEmpty()) {
      offerTableEditor();
      return;
    }
  }
  std::unique_ptr<IZfSearchDialog> form(ZfCreateSearchDialog(searchFormClass, this));
  form->SetDBConnection(Connection());
  QString query = listSQL;
  if (OnSetSearchQuery) OnSetSearchQuery(this, form.get(), query);
  form->SetCommandText(ZfSearchCommandText(query.replace(wherePlaceholder, QStringLiteral("1=1"))));
  for (const TZfParam &p : xqcLookup->Params()) {
    if (p.Name().compare(keyParam, Qt::CaseInsensitive) == 0) continue;
    if (TZfParam *mine = form->GetDataSet()->FindParam(p.Name())) {
      mine->SetDataType(p.DataType());
      mine->SetValue(p.Value());
    }
  }
  form->SetKeyField(ColumnName(keyField));
  form->SetInitialKey(key);
  if (typed) form->SetSearchText(text().trimmed());
  // The shown column is offered by default; the owner's handler decides the rest.
  if (!xqcLookup->Active()) runList(QStringLiteral("(%1 = :%2)").arg(keyField, keyParam), {});
  if (const int shown = xqcLookup->FieldIndex(ColumnName(listField)); shown >= 0) {
    form->GetFields(shown).Visible = true;
    form->GetFields(shown).Indexed = true;
  }
  if (OnShowSearchForm) OnShowSearchForm(this, form.get());
  if (ZfShowModal(form->Dialog()) != IDOK || form->GetDataSet()->RecordNo() == 0) return;
  const QVariant chosen = form->GetDataSet()->FieldByName(ColumnName(keyField)).Value();
  form.reset();
  SetValue(chosen);
}

// Esc first drops what was typed here: the frame's Esc (cancel the row) comes only after.
bool TZfDBLookupEdit::event(QEvent *event) {
  if (event->type() == QEvent::ShortcutOverride && typed &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
      static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
    event->accept();
    return true;
  }
  return QLineEdit::event(event);
}

void TZfDBLookupEdit::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F8 && event->modifiers() == Qt::NoModifier) {
    ZfTry([this] { ShowSearchForm(); });
    event->accept();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && typed) {
    QVariant value;
    QString message;
    if (EntryValue(value, message))
      UpdateRecord();
    else
      ZfTry([this] { ShowSearchForm(); });
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape && typed) {
    DropEntry();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TZfDBLookupEdit::focusOutEvent(QFocusEvent *event) {
  QLineEdit::focusOutEvent(event);
  ControlExit(event->reason());
}
