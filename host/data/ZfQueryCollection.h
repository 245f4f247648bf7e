#pragma once

#include "host/ZfHostGlobal.h"
#include "host/data/ZfDataField.h"
#include "host/data/ZfFilterExpression.h"
#include "host/data/ZfQueryProp.h"
#include "host/data/ZfStatementList.h"
#include "host/db/ZfField.h"
#include "host/db/ZfSQLConnection.h"

#include <QFlags>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class TZfQuery;
class TZfRowStore;
struct TZfMainTable;

/// Browse, or editing a new row (Insert) or the current row (Edit).
enum class TZfDataSetState { Browse = 0, Insert = 1, Edit = 2 };

enum TZfLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TZfLocateOptions, TZfLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZfLocateOptions)

/// The operations the frames ask the user to confirm.
enum TZfConfirmation { zcTrash = 0x1, zcDisable = 0x2, zcDelete = 0x4 };
Q_DECLARE_FLAGS(TZfConfirmations, TZfConfirmation)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZfConfirmations)

/// A row of a collection, valid while the rows it was taken from are (until a Refresh or Close).
struct ZFHOST_EXPORT TZfBookmark {
  quint64 store = 0;
  int row = -1;
  bool IsValid() const { return row >= 0; }
};

/// An editable dataset over one SELECT (CommandText with named Params). Rows are read in packets of
/// PacketRecords (-1: all) as the cursor or a view needs them; the cursor lives in a read-only read-committed
/// transaction of its own, so an open list never holds back the database. A save (Post, Delete) runs the
/// statements of SQLInsert, SQLUpdate or SQLDelete in order inside one transaction; while they run the collection
/// still shows the row as it was before the edit. Each statement is offered, through ZfBeforeExec, every field of the
/// row being saved, ZFCURRID (the key of the row before the edit), ZFCURRDATETIME and, for an INSERT, ZFGENID (a
/// new key of its table from PYSETGETID); its parameters bind by name from these values, a missing one as NULL.
/// An operation without statements, or on a read-only collection or a clone, is refused with EZfError NotAvailable
/// and changes nothing. No silent loss: an update or delete of the main table (the one of the key field) that finds
/// the row gone, or changed by another user since it was read (ConflictCheck), is refused with EZfError RowChanged;
/// after a save the row is read again by its key, so it shows what the database holds. A list that saves and whose
/// SELECT has two columns of the same name is refused on Open (and its saves are). Notifications go to views through the signals; the events are single
/// handlers.
class ZFHOST_EXPORT TZfQueryCollection : public QObject {
  Q_OBJECT

 public:
  explicit TZfQueryCollection(QObject *parent = nullptr);
  ~TZfQueryCollection() override;

  void SetConnection(TZfSQLConnection *connection);
  TZfSQLConnection *Connection() const { return connection; }
  void SetCommandText(const QString &sql);
  QString CommandText() const { return commandText; }
  /// Parameters of the command text, bound by name on Open (a missing one binds NULL).
  std::vector<TZfParam> &Params() { return params; }
  TZfParam *FindParam(const QString &name);
  /// EZfError when there is no such parameter.
  TZfParam &ParamByName(const QString &name);
  TZfParam &AddParam(const QString &name, TZfFieldType type = TZfFieldType::Unknown);
  /// Adds the parameters named in the command text that are missing; their type follows the value bound
  /// (a null of no type binds as text).
  void CreateParams();
  /// Rows read per packet; -1 (the default) reads every row on Open.
  void SetPacketRecords(int rows) { packetRecords = rows; }
  int PacketRecords() const { return packetRecords; }

  TZfStatementList &SQLInsert() { return sqlInsert; }
  TZfStatementList &SQLUpdate() { return sqlUpdate; }
  TZfStatementList &SQLDelete() { return sqlDelete; }
  /// When on, Open builds the three lists for the main table of the SELECT.
  void SetAutoBuildSQL(bool on) { autoBuildSQL = on; }
  bool AutoBuildSQL() const { return autoBuildSQL; }
  void SetReadOnly(bool on) { readOnly = on; }
  bool ReadOnly() const { return readOnly; }
  /// The field whose value is ZFCURRID and receives a new row's key; empty means the first field.
  void SetKeyField(const QString &name) { keyField = name; }
  QString KeyField() const;
  /// One row per key: a row whose key was read already is left out in every packet, the first one too. Off by
  /// default, when only the packets after the first leave out the keys held (rows moved by a save in between).
  void SetUniqueKeys(bool on) { uniqueKeys = on; }
  bool UniqueKeys() const { return uniqueKeys; }
  /// Before an update or delete, compare the main table's row with the row as read (default on); off for lists
  /// whose rows are not one row of a table.
  void SetConflictCheck(bool on) { conflictCheck = on; }
  bool ConflictCheck() const { return conflictCheck; }
  /// How messages name a row of this list ("questa persona"; default "questa riga").
  void SetRowName(const QString &name) { rowName = name; }
  QString RowName() const { return rowName; }
  /// The name a field goes by in messages ("Cognome" for SANACOGNOME), kept across openings of the list.
  void SetFieldLabel(const QString &field, const QString &label) { fieldLabels.insert(field.toUpper(), label); }
  /// The name given to the field, empty when it has none.
  QString FieldLabel(const QString &field) const { return fieldLabels.value(field.toUpper()); }
  /// Reads the rows again, at the next idle moment, when a save elsewhere committed a table the list shows
  /// (default on); the current row stays current, and a list in edit only tells ChangedElsewhere.
  void SetFollowChanges(bool on) { followChanges = on; }
  bool FollowChanges() const { return followChanges; }
  /// Editing a row records it among the rows in edit (TZfEditMarks) until the save, Annulla or the list's end,
  /// and tells EditedElsewhere when other workstations are editing it too (default off: the forms of a person,
  /// class, plan or placement turn it on).
  void SetEditNotice(bool on) { editNotice = on; }
  bool EditNotice() const { return editNotice; }
  void SetConfirmations(TZfConfirmations c) { confirmations = c; }
  TZfConfirmations Confirmations() const { return confirmations; }
  void SetTag(int value) { tag = value; }
  int Tag() const { return tag; }

  void Open();
  /// Opens with no rows and runs no statement (the statement is only prepared, for its columns): for the details of
  /// a row that is not saved yet, or was saved just now, which cannot have any. Rows may be added as after Open.
  void OpenEmpty();
  /// Closes the cursor and drops the rows; an edit in progress is cancelled.
  void Close();
  bool Active() const { return active; }
  /// Reads the rows again with a new statement and returns to the row of the same key, else the first.
  void Refresh();
  /// True while the cursor has rows not yet read.
  bool CanFetchMore() const;
  /// Reads one more packet; returns the rows read.
  int FetchMore();
  void FetchAll();

  int FieldCount() const { return int(fields.size()); }
  TZfDataField &Fields(int index) { return *fields.at(size_t(index)); }
  /// Case-insensitive; EZfError when there is no such field.
  TZfDataField &FieldByName(const QString &name);
  TZfDataField *FindField(const QString &name);
  int FieldIndex(const QString &name) const;

  // Cursor. A move while inserting or editing first posts a changed record (or cancels an unchanged one).
  void First();
  void Prior();
  void Next();
  void Last();
  /// Moves by distance rows (negative: back); returns the rows actually moved.
  int MoveBy(int distance);
  bool Bof() const { return bof; }
  bool Eof() const { return eof; }
  bool IsEmpty() const { return order.empty(); }
  /// Rows visible so far (read and passing the filter).
  int RecordCount() const { return int(order.size()); }
  /// Position of the current row from 1; 0 when there is none.
  int RecordNo() const { return current + 1; }
  void SetRecordNo(int recordNo);
  TZfBookmark GetBookmark() const;
  bool BookmarkValid(const TZfBookmark &bookmark) const;
  /// EZfError when the row is no longer among the visible ones.
  void GotoBookmark(const TZfBookmark &bookmark);
  /// Moves to the first row (in the current order) whose fields ("A;B") hold the values (one value, or a list
  /// for several fields); reads further packets as needed. False, with the cursor left alone, when none does.
  bool Locate(const QString &fieldNames, const QVariant &values, TZfLocateOptions options = {});

  /// A client filter expression (see TZfFilterExpression); a malformed one raises EZfError and changes nothing.
  void SetFilter(const QString &expression);
  QString Filter() const { return filterText; }
  void SetFiltered(bool on);
  bool Filtered() const { return filtered; }
  /// Client order by "A;B" (stable), the fields of descendingFields in reverse; empty for the order read.
  /// Setting an order reads every row.
  void SetIndexFieldNames(const QString &fieldNames, const QString &descendingFields = {});
  QString IndexFieldNames() const { return indexFields; }
  /// Makes this collection a second cursor over the rows of source (every row read first), with a position,
  /// filter and order of its own. reset: no filter and order, on the first row; otherwise keepSettings keeps this
  /// collection's own filter and order, else it takes source's, and the clone starts on source's row. A clone
  /// only reads; it follows the rows source saves or deletes until source reads its rows again.
  void CloneCursor(TZfQueryCollection *source, bool reset, bool keepSettings = false);
  /// While disabled (calls nest) views are not told of changes; enabling tells them everything changed.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disabledControls > 0; }

  TZfDataSetState State() const { return state; }
  /// True when a field of the edit buffer has been written.
  bool Modified() const { return modified; }
  /// True while a save runs its statements; meanwhile the cursor does not move and no other save starts.
  bool Saving() const { return saving; }
  /// Starts a new row before the current one. While the new row's statements run, its fields show the new row.
  void Insert();
  /// Starts a new row after the last one read.
  void Append();
  /// Edits the current row; on an empty list starts a new row.
  void Edit();
  /// Saves the new or edited row: ZfBeforeInsert or ZfBeforeUpdate, then the statement list in one transaction,
  /// then ZfAfterInsert or ZfAfterUpdate. On any exception everything is rolled back, the collection stays in
  /// insert or edit with the user's values, and the exception goes on to the caller.
  void Post();
  /// Drops the edit; after an insert the list is back on the row that was current, with AfterScroll as after a move.
  void Cancel();
  /// Deletes the current row through SQLDelete (after ZfBeforeDelete), in one transaction.
  void Delete();
  /// Asked, for a field both this edit and another user changed, whether to keep this edit's value (true) or the
  /// one now stored; label is the field's name in the form's words.
  using TZfClashChoice = std::function<bool(const QString &label, const QVariant &mine, const QVariant &stored)>;
  /// While editing a row another user saved meanwhile: reads the row again and puts the fields this edit changed
  /// back on it, asking keepMine where the other user changed the same field. The collection stays in edit with
  /// the merged values, checked from now on against the row as read now. False, with nothing changed, when the
  /// row is gone or the collection is not editing a row.
  bool ReloadAndReapply(const TZfClashChoice &keepMine);
  /// The name a field goes by in messages: its label, empty for a field the user never sees by name.
  QString ShownLabel(const TZfDataField &field) const;

  /// Value of a field in the visible row at index (0-based) without moving the cursor; the current row shows
  /// the edit buffer while it is being edited.
  QVariant RowValue(int index, int field) const;
  /// Bytes held by the rows.
  size_t MemoryUsage() const;

  // Events, one handler each.
  std::function<void(TZfQueryCollection *)> BeforeOpen;
  std::function<void(TZfQueryCollection *)> AfterOpen;
  std::function<void(TZfQueryCollection *)> AfterScroll;
  std::function<void(TZfQueryCollection *)> AfterRefresh;
  std::function<void(TZfQueryCollection *)> ZfBeforeInsert;
  std::function<void(TZfQueryCollection *)> ZfBeforeUpdate;
  std::function<void(TZfQueryCollection *)> ZfBeforeDelete;
  std::function<void(TZfQueryCollection *)> ZfAfterInsert;
  std::function<void(TZfQueryCollection *)> ZfAfterUpdate;
  /// Before each statement of a save: first is true for the first statement of the list; clearing execute
  /// skips the statement; an exception stops the save.
  std::function<void(TZfQueryProp &prop, bool &first, bool &execute)> ZfBeforeExec;
  std::function<void(TZfQueryProp &prop)> ZfAfterExec;

 signals:
  /// Everything may have changed: rows, fields, order (open, close, refresh, filter, order, enabling controls).
  void DataSetChanged();
  void RowsAboutToBeInserted(int first, int last);
  void RowsInserted();
  void RowsAboutToBeRemoved(int first, int last);
  void RowsRemoved();
  /// A value of the current record changed (field empty: the whole record).
  void RecordChanged(const QString &field);
  /// The cursor moved to another row.
  void CurrentChanged();
  void StateChanged();
  /// While the list was in edit, a save elsewhere committed a table it shows.
  void ChangedElsewhere();
  /// The row whose edit just began is being edited on other workstations too: "ROSSI sta modificando questa
  /// persona dalle 15:45". A notice: the edit goes on.
  void EditedElsewhere(const QString &notice);

 private:
  friend class TZfDataField;

  void tablesChanged(const QStringList &tables, const QObject *source);
  QVariant currentValue(int field) const;
  QVariant oldValue(int field) const;
  void setBufferValue(int field, const QVariant &value);

  void checkActive() const;
  void checkBrowseMode();
  void refuseWhileSaving() const;
  void connectionClosing();
  void reopenLostCursor();
  void checkColumnNames(bool saving = false) const;
  TZfMainTable mainTable(int row);
  bool rereadRow(const QVariant &key, std::vector<QVariant> &values);
  void placeSavedRow(int row, int previous, bool inserted);
  bool keyHeld(const QVariant &key);
  void holdKey(const QVariant &key);
  void refuseIfUnavailable(const TZfStatementList &list) const;
  void startEdit(TZfDataSetState newState, int insertPosition);
  void openCursor();
  int fetchPacket(int limit);
  void finishFetch();
  bool ensureRow(int index);
  bool rowVisible(int row) const;
  void rebuildOrder(int keepRow);
  void sortOrder();
  int sortedPosition(int row) const;
  void resolveIndex(const QString &names, const QString &descendingNames, std::vector<int> &columns,
                    std::vector<bool> &reverse) const;
  int compareRows(int a, int b) const;
  void bindFilter(TZfFilterExpression &expression) const;
  void applyNewView(int keepRow);
  void moveTo(int index);
  void afterMove(int previousRow);
  int currentRow() const;
  QVariant keyValueOfRow(int row) const;
  bool matchesLocate(int row, const std::vector<int> &columns, const QVariantList &values,
                     TZfLocateOptions options) const;
  void storeChanged(int keepRow);
  void notifyClones();
  // Views hear nothing while controls are disabled; enabling them tells them everything changed.
  template <typename Signal, typename... Args>
  void notify(Signal signal, Args... args) {
    if (disabledControls == 0 && quiet == 0) (this->*signal)(args...);
  }

  QPointer<TZfSQLConnection> connection;
  QMetaObject::Connection closingHook;
  QString commandText;
  std::vector<TZfParam> params;
  int packetRecords = -1;
  TZfStatementList sqlInsert, sqlUpdate, sqlDelete;
  bool autoBuildSQL = false;
  bool readOnly = false;
  QString keyField;
  bool conflictCheck = true;
  bool followChanges = true;
  bool editNotice = false;
  QString markedTable, markedKey;  // the row this list recorded as being edited
  void beginEditMark();
  void endEditMark();
  QString rowName = QStringLiteral("questa riga");
  QMap<QString, QString> fieldLabels;  // by upper-case field name
  int mainTableKind = 0;  // 0 not yet known, 1 a table, -1 a view or none
  TZfConfirmations confirmations;
  int tag = 0;

  std::unique_ptr<TZfQuery> query;
  bool fetching = false;
  bool cursorLost = false;  // the connection closed under a part-read list
  // Keys of the rows held, once a list is read in more than one packet: a row comes only once.
  bool keysHeld = false;
  bool uniqueKeys = false;
  std::unordered_set<qint64> heldNumbers;
  QSet<QString> heldTexts;
  std::shared_ptr<TZfRowStore> store;
  std::vector<std::unique_ptr<TZfDataField>> fields;
  std::vector<int> order;  // visible rows, in the order shown
  int current = -1;        // index into order
  bool bof = true, eof = true;
  bool active = false;
  bool openingEmpty = false;

  QString filterText;
  bool filtered = false;
  TZfFilterExpression filter;  // bound to the fields while open
  QString indexFields, indexDescending;
  std::vector<int> indexColumns;
  std::vector<bool> indexReverse;

  bool isClone = false;
  std::vector<QPointer<TZfQueryCollection>> clones;

  TZfDataSetState state = TZfDataSetState::Browse;
  std::vector<QVariant> buffer;
  bool modified = false;
  bool saving = false;
  int insertPosition = 0;
  int disabledControls = 0;
  int quiet = 0;  // inside an open or refresh, which tell views of everything at the end
};
