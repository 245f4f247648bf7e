#include "host/db/ZfQuery.h"

#include "host/db/ZfFirebird.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"
#include "host/db/ZfValueCodec.h"

#include <ibase.h>

using namespace Firebird;

struct TZfQuery::Engine {
  IStatement *statement = nullptr;
  unsigned statementType = 0;
  IMessageMetadata *engineInput = nullptr;
  std::vector<ZfCodec::Column> engineInputColumns;
  IMessageMetadata *output = nullptr;
  std::vector<ZfCodec::Column> outputColumns;
  std::vector<unsigned char> outputBuffer;

  // Input message as last built; rebuilt only when the shape of the values changes.
  IMessageMetadata *input = nullptr;
  std::vector<ZfCodec::Slot> inputShape;
  std::vector<ZfCodec::Column> inputColumns;
  std::vector<unsigned char> inputBuffer;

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

  void release() {
    closeCursor();
    for (IMessageMetadata **m : {&engineInput, &output, &input})
      if (*m) {
        (*m)->release();
        *m = nullptr;
      }
    inputShape.clear();
    if (statement) {
      ZfFb::Status st;
      statement->free(&st);
      if (st.failed()) statement->release();
      statement = nullptr;
    }
  }

  ~Engine() { release(); }
};

TZfQuery::TZfQuery(TZfSQLConnection *connection, QObject *parent)
    : QObject(parent), engine(std::make_unique<Engine>()) {
  SetConnection(connection);
}

TZfQuery::~TZfQuery() {
  engine->release();
  if (connection) connection->UnregisterQuery(this);
}

void TZfQuery::SetConnection(TZfSQLConnection *c) {
  if (c == connection) return;
  engine->release();
  if (connection) connection->UnregisterQuery(this);
  connection = c;
  if (connection) connection->RegisterQuery(this);
}

void TZfQuery::SetSQL(const QString &sql) {
  if (sql == text) return;
  engine->release();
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

bool TZfQuery::Prepared() const { return engine->statement != nullptr; }

void TZfQuery::Prepare() { ensurePrepared(); }

void TZfQuery::Unprepare() {
  engine->release();
  fields.clear();
  eof = true;
}

void TZfQuery::ensurePrepared() {
  if (engine->statement) return;
  if (!connection) throw EZfInternalError(QStringLiteral("Query senza connessione."), 0, TZfErrorKind::General, text);
  IAttachment *attachment = connection->Attachment();
  ZfFb::Status st;
  const QByteArray sql = parsed.sql.toUtf8();
  IStatement *s = attachment->prepare(&st, connection->CurrentTransaction(), unsigned(sql.size()), sql.constData(), 3,
                                      IStatement::PREPARE_PREFETCH_METADATA);
  st.check(text);
  engine->statement = s;
  engine->statementType = s->getType(&st);
  engine->engineInput = s->getInputMetadata(&st);
  engine->output = s->getOutputMetadata(&st);
  st.check(text);
  engine->engineInputColumns = ZfCodec::describe(engine->engineInput);
  engine->outputColumns = ZfCodec::describe(engine->output);
  engine->outputBuffer.assign(engine->output->getMessageLength(&st), 0);
  st.check(text);
  fields.clear();
  for (const ZfCodec::Column &c : engine->outputColumns)
    fields.emplace_back(c.name, c.fieldType, c.size, !c.nullable, c.relation);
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
  if (!connection->InTransaction() && engine->statementType != isc_info_sql_stmt_select) {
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
  Engine &e = *engine;
  ITransaction *transaction = nullptr;
  if (wantCursor && ownReadTransaction) {
    e.ownTransaction = connection->StartBrowseTransaction();
    transaction = e.ownTransaction;
  } else {
    transaction = connection->CurrentTransaction();
  }
  try {
    ZfCodec::Input in{connection->Attachment(), transaction, e.engineInput, &e.engineInputColumns, &e.input, &e.inputShape,
                      &e.inputColumns, &e.inputBuffer};
    std::vector<const TZfParam *> values;
    values.reserve(occurrenceParams.size());
    for (size_t at : occurrenceParams) values.push_back(&params[at]);
    ZfCodec::bind(in, values, text);

    ZfFb::Status st;
    if (wantCursor) {
      e.cursor = e.statement->openCursor(&st, transaction, e.input, e.inputBuffer.data(), e.output, 0);
      st.check(text);
      e.cursorTransaction = transaction;
      eof = false;
      fetchRow();
    } else {
      const bool hasOutput = !e.outputColumns.empty();
      e.statement->execute(&st, transaction, e.input, e.inputBuffer.data(), hasOutput ? e.output : nullptr,
                           hasOutput ? e.outputBuffer.data() : nullptr);
      st.check(text);
      rowsAffected = int(e.statement->getAffectedRecords(&st));
      st.clear();
      if (hasOutput) ZfCodec::decode(connection->Attachment(), transaction, e.outputColumns, e.outputBuffer, fields);
    }
  } catch (...) {
    e.closeCursor();
    eof = true;
    throw;
  }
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
  ZfCodec::decode(connection->Attachment(), e.cursorTransaction, e.outputColumns, e.outputBuffer, fields);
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
    engine->release();
    eof = true;
    return;
  }
  if (engine->cursorTransaction == ending) {
    engine->closeCursor();
    eof = true;
  }
}
