#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariant>

class TZfQuery;
class TZfQueryCollection;
class TZfQueryProp;
class TZfSQLConnection;
class TZfStoredProc;

// Base of every data module of the registry: binds the host connection to the module's datasets, draws keys
// from the per-table counter and reads the server's date. A module is usable once SetConnessione has run; it never
// owns the connection.
class TdmAux : public QObject {
  Q_OBJECT

 public:
  explicit TdmAux(QObject *owner = nullptr);

  // AssegnaConnessione, InitConnessione, InitComponents.
  void SetConnessione(TZfSQLConnection *connection);
  // Keeps the connection and gives it to every dataset the module owns. A connection the module already held
  // is closed first when open, also when it is the same one.
  void AssegnaConnessione(TZfSQLConnection *connection);
  TZfSQLConnection *Connessione() const { return connection; }

  // A new key of the table from PYSETGETID (name trimmed and upper-cased), or -1 when none could be drawn.
  int SP_SetGetID(const QString &tableName);

  // Lets a collection whose text is set at run time open with its parameters unbound: creates the parameters
  // from the text when it has none, and makes every untyped parameter a NULL string.
  static void CheckParams(TZfQueryCollection *dataSet);
  // Sets the value a statement of a save binds to the parameter name, adding it when missing.
  static void ControllaParametro(TZfQueryProp &prop, const QString &name, const QVariant &value);
  // Append one statement per text, in order (the order the save runs them), each through LoadQueryStr.
  static void QCAddSqlInsert(TZfQueryCollection *collection, const QStringList &sql);
  static void QCAddSqlUpdate(TZfQueryCollection *collection, const QStringList &sql);
  static void QCAddSqlDelete(TZfQueryCollection *collection, const QStringList &sql);
  static void QCClearCollection(TZfQueryCollection *collection);

  // Opens the connection when it is closed.
  virtual void InitConnessione();
  // Wires the module's components once it has its connection; descendants call the base first.
  virtual void InitComponents();

  // PYSETGETID: STABLENAME in, ICNTID in (never set, so NULL), L_ICNTID out.
  TZfStoredProc *qsoSetGetID;
  // One row with the server's current timestamp in ServerDate.
  TZfQuery *qsoServerDate;
  // The server's current time: qsoServerDate is read once per connection, then the workstation's clock, moved by
  // the difference found then, answers without asking the server again.
  QDateTime ServerDate();

 private:
  TZfSQLConnection *connection = nullptr;
};
