#pragma once

#include "host/ZfHostGlobal.h"
#include "host/controls/ZfDataControl.h"

#include <QLineEdit>
#include <functional>

class EZfError;
class QAction;
class TZfQueryCollection;
class TZfSQLConnection;
class IZfSearchDialog;

/// The button of a lookup: none, a search button, or a search button marked as one that also lets the user add
/// to the list (through the search form's maintenance form).
enum TZfLookupIcon { xctNone, xctSelect, xctSelectIns };

/// Data-aware lookup: the field holds a key, the edit shows the text of the key's row in a list statement. The
/// statement carries "##WHERE##": "1=1" for the whole list, "(KeyField = :key)" for the row of one key, the key
/// always bound as a parameter. F8 or the button opens the search form (a class registered by name, TfmZfSearch by
/// default) positioned on the current key; OnSetSearchQuery may rewrite its statement first and OnShowSearchForm
/// arrange its columns; choosing a row writes its key. Typing looks the text up in the search field of the whole
/// list, on the rows read, in the list's order: the row it names exactly comes first, then the rows beginning with
/// it, and only when none begins with it the rows holding it; with automatic seek the first row beginning with it
/// is completed as the user types; leaving the edit takes the row the text names, Enter opens the search form when
/// the text names none or many.
/// OnChangeFKValue tells of every new key shown; LookupDataSet() stands on the key's row by then.
class ZFHOST_EXPORT TZfDBLookupEdit : public QLineEdit, public TZfDataControl {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TZfDataSource *DataSource READ DataSource WRITE SetDataSource)

 public:
  explicit TZfDBLookupEdit(QWidget *parent = nullptr);
  ~TZfDBLookupEdit() override;

  /// The connection of the list: by default the bound data set's, else the program's.
  void SetConnection(TZfSQLConnection *connection) { ownConnection = connection; }
  TZfSQLConnection *Connection() const;
  void SetListSQL(const QString &sql);
  QString ListSQL() const { return listSQL; }
  /// The key column as the statement names it ("TAna.iAnaId"); the result column is the part after the dot.
  void SetKeyField(const QString &name);
  QString KeyField() const { return keyField; }
  /// The column whose text is shown.
  void SetListField(const QString &name);
  QString ListField() const { return listField; }
  /// The column typing is looked up in; the list field when empty.
  void SetSearchField(const QString &name) { searchField = name; }
  QString SearchField() const { return searchField.isEmpty() ? listField : searchField; }
  /// Columns of the list holding a row's own codes (a subject's "Codice"): a text typed equal to the code of one
  /// row chooses that row, before the search by the list's text.
  void SetCodeFields(const QStringList &names) { codeFields = names; }
  QStringList CodeFields() const { return codeFields; }
  void SetSearchFormClass(const QString &name) { searchFormClass = name; }
  QString SearchFormClass() const { return searchFormClass; }
  void SetAutoSeek(bool on) { autoSeek = on; }
  bool AutoSeek() const { return autoSeek; }
  void SetIconKind(TZfLookupIcon kind);
  TZfLookupIcon IconKind() const { return iconKind; }
  /// A lookup of the transactional kind: the owner starts the edit of the record before its search.
  void SetTransactional(bool on) { transactional = on; }
  bool Transactional() const { return transactional; }

  /// The key shown.
  QVariant KeyValue() const { return key; }
  /// Writes a key as a choice of the user would; false when the lookup cannot write now.
  bool SetKeyValue(const QVariant &value) { return SetValue(value); }
  QVariant Value() const override { return key; }
  /// The lookup's own result: the key's row after a key lookup, the whole list after RefreshList (positioned on
  /// the key). Its parameters are kept from one statement to the next.
  TZfQueryCollection *LookupDataSet() const { return xqcLookup; }
  /// Reads the whole list again and shows the key's text from it.
  void RefreshList();
  /// Opens the search form; on an empty list with a table editor, offers that editor instead.
  void ShowSearchForm();
  /// The editor of the list's table: its name ("Sezioni") and what opens it. When the list is empty, the search
  /// offers it in place («Gestione tabella»); the list follows what is saved there (it reads the rows again once
  /// a save committed its table).
  void SetTableEditor(const QString &name, std::function<void()> open);
  QString TableEditorName() const { return tableEditorName; }
  /// The result column a statement's column name stands for ("pro.IPROID" → "IPROID").
  static QString ColumnName(const QString &name);

  std::function<void(TZfDBLookupEdit *sender, IZfSearchDialog *form)> OnShowSearchForm;
  std::function<void(TZfDBLookupEdit *sender, IZfSearchDialog *form, QString &query)> OnSetSearchQuery;
  std::function<void(TZfDBLookupEdit *sender)> OnChangeFKValue;

 protected:
  void DisplayValue(const QVariant &value) override;
  void EditableChanged(bool editable) override;
  bool EntryValue(QVariant &value, QString &message) const override;
  void EntryWritten(const QVariant &value) override;
  bool event(QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

 private:
  void showKey(const QVariant &value);
  bool locateKey(const QVariant &value) const;
  void runList(const QString &where, const QVariant &value) const;
  // reread: a list shared by the connection is read again too.
  void loadList(bool reread = false) const;
  QString rowText() const;
  QList<int> matchingRows(const QString &text, bool *exact) const;
  QVariant keyOfRow(int row) const;
  void edited(const QString &text);
  void report(const EZfError &error) const;
  void offerTableEditor();

  TZfSQLConnection *ownConnection = nullptr;
  QString listSQL;
  QString keyField;
  QString listField;
  QString searchField;
  QStringList codeFields;
  QString searchFormClass = QStringLiteral("TfmZfSearch");
  QString tableEditorName;
  std::function<void()> tableEditor;
  bool autoSeek = true;
  TZfLookupIcon iconKind = xctSelect;
  bool transactional = false;
  QAction *acSearch = nullptr;
  TZfQueryCollection *xqcLookup;
  mutable bool listLoaded = false;
  mutable QMetaObject::Connection sharedRowsHook;  // the shared list read again: take its rows anew
  // The key the list was last read for alone: showing the same key again reads nothing.
  mutable QVariant keyRead;
  mutable QString failedStatement;  // reported once
  QVariant key;
  bool typed = false;
};
