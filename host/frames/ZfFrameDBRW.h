#pragma once

#include "host/ZfHostGlobal.h"
#include "host/frames/ZfFrameDB.h"

#include <QPointer>

class QLabel;
class QToolBar;
class TZfQueryCollection;
class TZfActionList;
class TZfRecordAction;

/// The host's question before a window with unsaved changes closes.
ZFHOST_EXPORT QString KZfCDoc_SalvaChiudi();

/// A frame that edits its data set: the record actions first, prior, next, last, insert, delete, edit, post,
/// cancel (Esc: it leaves the edit or the new row unsaved), refresh and trash, on the tool bar xoaRecord. Their enabled state follows xdsMain (browse, insert, edit;
/// the rows; the statements the collection has); a locked action stays disabled, and the frame's descendants hide
/// the ones they do not offer. Typing in a control bound to xdsMain starts the edit (unless the edit action is
/// locked). Delete and trash ask first when the collection's Confirmations say so; trash stamps the row's dDelete
/// and saves it. Post writes the entries of the controls first (a refused entry stops it); an error of the save
/// reaches the user once and everything typed stays. Leaving a changed row asks to save, discard or stay.
class ZFHOST_EXPORT TfrZfDBRW : public TfrZfDB {
  Q_OBJECT

 public:
  explicit TfrZfDBRW(QWidget *owner = nullptr);

  /// Writes the pending entries of the controls bound to xdsMain; false when one is refused.
  bool UpdateRecord();
  /// Before the current row is left: true when it may be (saved, unchanged or discarded), false to stay.
  virtual bool CheckUnsaved();
  bool CanCloseFrame() override { return CheckUnsaved(); }
  /// Sets the actions' states from xdsMain.
  void UpdateActions();

  TZfActionList *alRecord;
  TZfRecordAction *xacFirst;
  TZfRecordAction *xacPrior;
  TZfRecordAction *xacNext;
  TZfRecordAction *xacLast;
  TZfRecordAction *xacInsert;
  TZfRecordAction *xacDelete;
  TZfRecordAction *xacEdit;
  TZfRecordAction *xacPost;
  TZfRecordAction *xacCancel;
  TZfRecordAction *xacRefresh;
  TZfRecordAction *xacTrash;
  QToolBar *xoaRecord;
  QLabel *laChangedElsewhere;
  /// Beside the form in edit: who else is editing the row ("ROSSI sta modificando questa persona dalle 15:45").
  QLabel *laEditedElsewhere;

 protected:
  // What each action does; descendants that add to an action call the base.
  virtual void xacFirstExecute();
  virtual void xacPriorExecute();
  virtual void xacNextExecute();
  virtual void xacLastExecute();
  virtual void xacInsertExecute();
  virtual void xacDeleteExecute();
  virtual void xacEditExecute();
  virtual void xacPostExecute();
  virtual void xacCancelExecute();
  virtual void xacRefreshExecute();
  virtual void xacTrashExecute();
  /// Gives the list, for its messages, the name each labelled control of the frame shows its field under.
  void NameFieldsAfterLabels();
  /// After a save refused because another user changed the row: shows why and offers "Ricarica e riapplica".
  void OfferReloadAndReapply(const QString &refusal);
  /// Reads the edited row again and puts the user's changes back on it, asking where both changed a field.
  void ReloadAndReapply();
  /// The current row may be changed and deleted (the base: always).
  virtual bool RowWritable() const { return true; }
  /// The question before a row is deleted; descendants name what the row is.
  virtual QString DeleteQuestion() const;
  /// Rows may be added (the base: always).
  virtual bool InsertAllowed() const { return true; }
  /// xdsMain changed state; the base sets the actions.
  virtual void xdsMainStateChange();
  /// xdsMain shows other values (field: the one that changed, empty for the whole record).
  virtual void xdsMainDataChange(const QString &field);

 private:
  TZfRecordAction *makeAction(const QString &name, const QString &caption, int image, const QKeySequence &key,
                              void (TfrZfDBRW::*execute)());

  bool updating = false;
  QPointer<TZfQueryCollection> followed;  // the list whose notices of changes elsewhere the frame shows
  QMetaObject::Connection changedElsewhereHook;
  QMetaObject::Connection editedElsewhereHook;
};
