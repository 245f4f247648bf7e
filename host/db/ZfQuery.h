#pragma once

#include "host/ZfHostGlobal.h"
#include "host/db/ZfField.h"
#include "host/db/ZfSqlParams.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class TZfSQLConnection;
namespace Firebird {
class ITransaction;
}

/// One SQL statement with named parameters (:name) over a connection: Open/Next/Eof for a SELECT,
/// ExecSQL for everything else. Prepared once per text and connection (the connection keeps prepared statements
/// for the next query of the same text); runs in the connection's active read-write transaction,
/// else reads in its read-only transaction and writes in a transaction of its own (committed at once).
class ZFHOST_EXPORT TZfQuery : public QObject {
  Q_OBJECT

 public:
  explicit TZfQuery(TZfSQLConnection *connection = nullptr, QObject *parent = nullptr);
  ~TZfQuery() override;

  void SetConnection(TZfSQLConnection *connection);
  TZfSQLConnection *Connection() const { return connection; }

  /// Sets the text; parameters are created from it (values of parameters with the same name are kept).
  void SetSQL(const QString &text);
  QString SQL() const { return text; }

  std::vector<TZfParam> &Params() { return params; }
  TZfParam &ParamByName(const QString &name);
  TZfParam *FindParam(const QString &name);

  /// A cursor that reads in a read-only transaction of its own, untouched by saves on the connection.
  void SetOwnReadTransaction(bool own) { ownReadTransaction = own; }
  /// A cursor that reads in the connection's shared read-only transaction even while a save is open: it never sees
  /// what an open save has not committed, and starts no transaction. ExecSQL outside a save runs there too instead of
  /// in a transaction of its own, for a statement that changes no table (a generator's step); inside a save it joins
  /// the save's transaction.
  void SetSharedReadTransaction(bool shared) { sharedReadTransaction = shared; }

  void Prepare();
  bool Prepared() const;
  void Unprepare();

  void Open();
  void Close();
  bool Active() const;
  /// Moves to the next row; false (and Eof) after the last.
  bool Next();
  bool Eof() const { return eof; }

  int FieldCount() const { return int(fields.size()); }
  TZfField &Fields(int index) { return fields.at(size_t(index)); }
  const std::vector<TZfField> &FieldList() const { return fields; }
  TZfField &FieldByName(const QString &name);
  TZfField *FindField(const QString &name);
  int FieldIndex(const QString &name) const;

  /// Runs a statement that returns no cursor; output values (RETURNING, EXECUTE PROCEDURE) become the fields.
  void ExecSQL();
  /// Rows the last ExecSQL changed: asked of the server only when wanted (a round trip of its own).
  int RowsAffected() const;

  /// The parameter names, in order of first appearance.
  QStringList ParamNames() const { return parsed.names; }
  /// How PSQL declares a variable of each output column's type (empty where it cannot); prepares the statement.
  QStringList OutputDeclarations();
  /// The same for each parameter of ParamNames (the type of its first marker).
  QStringList ParamDeclarations();

  /// Alias of the table of each output column as the statement names it (empty for expressions).
  QStringList RelationAliases();

  /// Called by the connection when a transaction ends (nullptr: the connection closes).
  void ConnectionReleasing(Firebird::ITransaction *ending);
  /// Called by the connection as it is destroyed: the query forgets it.
  void ConnectionDestroyed();
  /// True while an open cursor reads in the transaction.
  bool UsesTransaction(Firebird::ITransaction *transaction) const;

 private:
  struct Engine;
  void ensurePrepared();
  void execute(bool cursor);
  void fetchRow();

  TZfSQLConnection *connection = nullptr;
  QString text;
  TZfParsedSql parsed;
  std::vector<TZfParam> params;
  std::vector<size_t> occurrenceParams;  // the parameter of each marker, by position
  std::vector<TZfField> fields;
  std::unique_ptr<Engine> engine;
  bool ownReadTransaction = false;
  bool sharedReadTransaction = false;
  bool eof = true;
  void settleRowsAffected() const;
  mutable int rowsAffected = 0;
  mutable bool rowsAffectedKnown = true;
};
