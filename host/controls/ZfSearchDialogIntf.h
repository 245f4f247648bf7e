#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <QVariant>

class QDialog;
class QObject;
class TZfQueryCollection;
class TZfSQLConnection;

/// A column of a search dialog: the query column of the same index. A visible column shows under Caption with
/// Width; an indexed one can be chosen as the sort column, and the value the user types is looked for in it.
/// FieldName is the field the column shows (the query column's own when empty), OrderBy what the list is ordered
/// by when the column is chosen (by default that field, or the column's position for the query's own column).
struct ZFHOST_EXPORT TZfSearchField {
  bool Visible = false;
  bool Indexed = false;
  QString FieldName;
  QString Caption;
  int Width = -1;
  QString OrderBy;
};

/// A SELECT as a search dialog orders it: its own ORDER BY list replaced by "##ORDERBY##", or
/// " ORDER BY ##ORDERBY##" appended when it has none.
ZFHOST_EXPORT QString ZfSearchCommandText(const QString &select);

/// What a lookup needs of a search dialog. The dialogs are forms registered by name (the host's "TfmZfSearch" and
/// the modules' own); a lookup creates one by its class name and talks to it through this interface only.
class ZFHOST_EXPORT IZfSearchDialog {
 public:
  virtual ~IZfSearchDialog();
  /// The dialog itself, to be shown modally.
  virtual QDialog *Dialog() = 0;
  virtual void SetDBConnection(TZfSQLConnection *connection) = 0;
  virtual void SetCommandText(const QString &sql) = 0;
  /// The item of query column index (made on first use).
  virtual TZfSearchField &GetFields(int index) = 0;
  /// The row the dialog opens on: the one whose key field holds it.
  virtual void SetInitialKey(const QVariant &key) = 0;
  /// The field of the key; the first column when empty.
  virtual void SetKeyField(const QString &name) = 0;
  /// The text the dialog starts searching with.
  virtual void SetSearchText(const QString &text) = 0;
  /// The result list; after OK it stands on the chosen row.
  virtual TZfQueryCollection *GetDataSet() const = 0;
};

/// Creates the search dialog registered under the class name, owned by owner. Raises the class-not-found error
/// when no such class is registered and an internal error when the class is not a search dialog.
ZFHOST_EXPORT IZfSearchDialog *ZfCreateSearchDialog(const QString &className, QObject *owner);
