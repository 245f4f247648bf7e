#include "host/db/ZfQuery.h"

#include "host/db/ZfFirebird.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfStatementCache.h"
#include "host/db/ZfTransaction.h"
#include "host/db/ZfValueCodec.h"

#include <ibase.h>

using namespace Firebird;

struct TZfQuery::Engine {
  std::unique_ptr<ZfPrepared> prepared;
  std::vector<unsigned char> outputBuffer;

  IResultSet *cursor = nullptr;
  ITransaction *cursorTransaction = nullptr;
  ITransaction *ownTransaction = nullptr;

  void closeCursor() {
    if (cursor) {
      ZfFb::Status st;
      cursor->close(&st);
      if (st.failed()) cursor->release();
      cursor = nullptr;
    }
    cursorTransaction = nullptr;
    if (ownTransaction) {
      ZfFb::Status st;
      ownTransaction->commit(&st);
      if (st.failed()) ownTransaction->release();
      ownTransaction = nullptr;
    }
  }

  /// Ends the cursor and hands the statement back to the connection for the next query of the same text.
  void release(TZfSQLConnection *connection, const QString &text) {
    closeCursor();
    if (prepared && connection) connection->KeepStatement(text, std::move(prepared));
    prepared.reset();
  }

  ~Engine() {
    closeCursor();
    prepared.reset();
  }
};

TZfQuery::TZfQuery(TZfSQLConnection *connection, QObject *parent)
    : QObject(parent), engine(std::make_unique<Engine>()) {
  SetConnection(connection);
}

TZfQuery::~TZfQuery() {
  rowsAffectedKnown = true;  // nobody can ask any more
  engine->release(connection, parsed.sql);
  if (connection) connection->UnregisterQuery(this);
}

void TZfQuery::SetConnection(TZfSQLConnection *c) {
  if (c == connection) return;
  settleRowsAffected();
  engine->release(connection, parsed.sql);
  if (connection) connection->UnregisterQuery(this);
  connection = c;
  if (connection) connection->RegisterQuery(this);
}

void TZfQuery::ConnectionDestroyed() {
  settleRowsAffected();
  engine->closeCursor();
  engine->prepared.reset();
  connection = nullptr;
  eof = true;
}

bool TZfQuery::UsesTransaction(ITransaction *transaction) const {
  return transaction && engine->cursor && engine->cursorTransaction == transaction;
}

void TZfQuery::SetSQL(const QString &sql) {
  if (sql == text) return;
  settleRowsAffected();
  engine->release(connection, parsed.sql);
  fields.clear();
  eof = true;
  text = sql;
  parsed = TZfParsedSql::Parse(sql);
  std::vector<TZfParam> kept;
  for (const QString &name : parsed.names) {
    const TZfParam *old = FindParam(name);
    kept.push_back(old ? *old : TZfParam(name, TZfFieldType::Unknown));
  }
  params = std::move(kept);
  occurrenceParams.clear();
  for (const QString &name : parsed.occurrences)
    occurrenceParams.push_back(size_t(FindParam(name) - params.data()));
}

TZfParam *TZfQuery::FindParam(const QString &name) {
  for (TZfParam &p : params)
    if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

TZfParam &TZfQuery::ParamByName(const QString &name) {
  if (TZfParam *p = FindParam(name)) return *p;
  throw EZfInternalError(QStringLiteral("Parametro %1 non trovato.").arg(name), 0, TZfErrorKind::General, text);
}

bool TZfQuery::Prepared() const { return engine->prepared != nullptr; }

void TZfQuery::Prepare() { ensurePrepared(); }

void TZfQuery::Unprepare() {
  settleRowsAffected();
  engine->release(connection, parsed.sql);
  fields.clear();
  eof = true;
}

void TZfQuery::ensurePrepared() {
  if (engine->prepared) return;
  if (!connection) throw EZfInternalError(QStringLiteral("Query senza connessione."), 0, TZfErrorKind::General, text);
  IAttachment *attachment = connection->Attachment();
  std::unique_ptr<ZfPrepared> p = connection->TakeStatement(parsed.sql);
  if (!p) {
    ZfFb::Status st;
    const QByteArray sql = parsed.sql.toUtf8();
    p = std::make_unique<ZfPrepared>();
    p->generation = connection->StatementGeneration();
    ++connection->Counts().prepares;
    p->statement = attachment->prepare(&st, connection->CurrentTransaction(), unsigned(sql.size()), sql.constData(),
                                       3, IStatement::PREPARE_PREFETCH_METADATA);
    st.check(text);
    p->statementType = p->statement->getType(&st);
    p->engineInput = p->statement->getInputMetadata(&st);
    p->output = p->statement->getOutputMetadata(&st);
    st.check(text);
    p->engineInputColumns = ZfCodec::describe(p->engineInput);
    p->outputColumns = ZfCodec::describe(p->output);
  }
  // A '?' written in the text is a marker with no name: nothing could be bound to it.
  if (p->engineInputColumns.size() != occurrenceParams.size())
    throw EZfInternalError(QStringLiteral("L'istruzione contiene un parametro senza nome (?): usare :nome."), 0,
                           TZfErrorKind::SqlError, text);
  ZfFb::Status st;
  engine->outputBuffer.assign(p->output->getMessageLength(&st), 0);
  st.check(text);
  fields.clear();
  for (const ZfCodec::Column &c : p->outputColumns)
    fields.emplace_back(c.name, c.fieldType, c.size, !c.nullable, c.relation, c.field, c.decimals);
  engine->prepared = std::move(p);
}

QStringList TZfQuery::OutputDeclarations() {
  ensurePrepared();
  QStringList declarations;
  for (const ZfCodec::Column &c : engine->prepared->outputColumns) declarations << ZfCodec::declaration(c);
  return declarations;
}

QStringList TZfQuery::ParamDeclarations() {
  ensurePrepared();
  QStringList declarations;
  for (const QString &name : parsed.names) {
    const qsizetype first = parsed.occurrences.indexOf(name);
    declarations << ZfCodec::declaration(engine->prepared->engineInputColumns.at(size_t(first)));
  }
  return declarations;
}

QStringList TZfQuery::RelationAliases() {
  ensurePrepared();
  ZfPrepared &p = *engine->prepared;
  if (!p.aliasesRead) {
    p.relationAliases = ZfCodec::relationAliases(p.statement, unsigned(p.outputColumns.size()));
    p.aliasesRead = true;
  }
  return QStringList(p.relationAliases.begin(), p.relationAliases.end());
}

bool TZfQuery::Active() const { return engine->cursor != nullptr; }

void TZfQuery::Open() {
  Close();
  execute(true);
}

void TZfQuery::Close() {
  engine->closeCursor();
  eof = true;
}

bool TZfQuery::Next() {
  if (!engine->cursor || eof) {
    eof = true;
    return false;
  }
  fetchRow();
  return !eof;
}

void TZfQuery::ExecSQL() {
  Close();
  ensurePrepared();
  if (engine->prepared->statementType == isc_info_sql_stmt_ddl) {
    // Statements prepared before a change of the schema may no longer fit it; this one is not kept either.
    connection->SchemaChanged();
    engine->prepared->generation = 0;
  }
  // A statement that changes no table (a generator's step) may run in the shared read-only transaction: one round
  // trip to a server instead of three.
  if (!connection->InTransaction() && engine->prepared->statementType != isc_info_sql_stmt_select &&
      !sharedReadTransaction) {
    // A write outside any transaction is its own transaction, committed at once.
    TZfTransaction own(connection);
    own.StartTransaction();
    execute(false);
    own.Commit();
    return;
  }
  execute(false);
}

void TZfQuery::execute(bool wantCursor) {
  ensurePrepared();
  rowsAffected = 0;  // what an earlier run changed is no longer asked
  rowsAffectedKnown = true;
  Engine &e = *engine;
  ITransaction *transaction = nullptr;
  if (wantCursor && ownReadTransaction) {
    e.ownTransaction = connection->StartBrowseTransaction();
    transaction = e.ownTransaction;
  } else if (wantCursor && sharedReadTransaction) {
    transaction = connection->ReadTransaction();
  } else {
    transaction = connection->CurrentTransaction();
  }
  ZfPrepared &p = *e.prepared;
  try {
    ZfCodec::Input in{connection->Attachment(), transaction, p.engineInput, &p.engineInputColumns, &p.input, &p.inputShape,
                      &p.inputColumns, &p.inputBuffer};
    std::vector<const TZfParam *> values;
    values.reserve(occurrenceParams.size());
    for (size_t at : occurrenceParams) values.push_back(&params[at]);
    ZfCodec::bind(in, values, text);

    ZfFb::Status st;
    TZfStatementCounts &counts = connection->Counts();
    ++counts.executes;
    if (counts.Executed) {
      QVariantList markers;
      for (const TZfParam *v : values) markers << v->Value();
      counts.Executed(parsed.sql, markers);
    }
    if (wantCursor) {
      e.cursor = p.statement->openCursor(&st, transaction, p.input, p.inputBuffer.data(), p.output, 0);
      st.check(text);
      e.cursorTransaction = transaction;
      eof = false;
      fetchRow();
    } else {
      const bool hasOutput = !p.outputColumns.empty();
      p.statement->execute(&st, transaction, p.input, p.inputBuffer.data(), hasOutput ? p.output : nullptr,
                           hasOutput ? e.outputBuffer.data() : nullptr);
      st.check(text);
      rowsAffected = 0;
      rowsAffectedKnown = false;
      if (hasOutput) ZfCodec::decode(connection->Attachment(), transaction, p.outputColumns, e.outputBuffer, fields);
    }
  } catch (...) {
    e.closeCursor();
    eof = true;
    throw;
  }
}

int TZfQuery::RowsAffected() const {
  settleRowsAffected();
  return rowsAffected;
}

// The count stays with the statement until it runs again or goes back to the connection for another query.
void TZfQuery::settleRowsAffected() const {
  if (rowsAffectedKnown) return;
  rowsAffectedKnown = true;
  if (!engine->prepared || !connection || !connection->Connected()) return;
  ZfFb::Status st;
  rowsAffected = int(engine->prepared->statement->getAffectedRecords(&st));
}

void TZfQuery::fetchRow() {
  Engine &e = *engine;
  ZfFb::Status st;
  const int result = e.cursor->fetchNext(&st, e.outputBuffer.data());
  if (st.failed()) {
    EZfError error = ZfFb::errorFromStatus(&st, text);
    e.closeCursor();
    eof = true;
    throw error;
  }
  if (result != IStatus::RESULT_OK) {
    eof = true;
    return;
  }
  ++connection->Counts().rows;
  ZfCodec::decode(connection->Attachment(), e.cursorTransaction, e.prepared->outputColumns, e.outputBuffer, fields);
}

int TZfQuery::FieldIndex(const QString &name) const {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].Name().compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

TZfField *TZfQuery::FindField(const QString &name) {
  const int i = FieldIndex(name);
  return i < 0 ? nullptr : &fields[size_t(i)];
}

TZfField &TZfQuery::FieldByName(const QString &name) {
  if (TZfField *f = FindField(name)) return *f;
  throw EZfInternalError(QStringLiteral("Campo %1 non trovato.").arg(name), 0, TZfErrorKind::General, text);
}

void TZfQuery::ConnectionReleasing(ITransaction *ending) {
  if (!ending) {
    settleRowsAffected();
    engine->release(connection, parsed.sql);
    eof = true;
    return;
  }
  if (engine->cursorTransaction == ending) {
    engine->closeCursor();
    eof = true;
  }
}
