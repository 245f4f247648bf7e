#pragma once

// Internal to host/db: prepared statements kept per connection, so a text run again is not prepared again.

#include "host/db/ZfValueCodec.h"

#include <QString>
#include <list>
#include <memory>
#include <vector>

/// One prepared statement with what was read about it once.
struct ZfPrepared {
  Firebird::IStatement *statement = nullptr;
  unsigned statementType = 0;
  Firebird::IMessageMetadata *engineInput = nullptr;
  std::vector<ZfCodec::Column> engineInputColumns;
  Firebird::IMessageMetadata *output = nullptr;
  std::vector<ZfCodec::Column> outputColumns;
  std::vector<QString> relationAliases;  // of each output column, read when first asked
  bool aliasesRead = false;
  // Input message as last built; rebuilt only when the shape of the values changes.
  Firebird::IMessageMetadata *input = nullptr;
  std::vector<ZfCodec::Slot> inputShape;
  std::vector<ZfCodec::Column> inputColumns;
  std::vector<unsigned char> inputBuffer;
  quint64 generation = 0;  // schema generation it was prepared in

  ZfPrepared() = default;
  ZfPrepared(const ZfPrepared &) = delete;
  ZfPrepared &operator=(const ZfPrepared &) = delete;
  ~ZfPrepared();
};

/// A bounded set of prepared statements by text, the least recently used dropped first. A statement is taken out
/// while a query uses it and given back when the query is done with it.
class ZfStatementCache {
 public:
  static constexpr size_t capacity = 128;

  std::unique_ptr<ZfPrepared> Take(const QString &text);
  void Give(const QString &text, std::unique_ptr<ZfPrepared> prepared);
  /// Frees every statement kept; statements in use are freed when given back.
  void Clear();
  size_t Size() const { return entries.size(); }
  quint64 Generation() const { return generation; }

 private:
  struct Entry {
    QString text;
    std::unique_ptr<ZfPrepared> prepared;
  };
  std::list<Entry> entries;  // most recently given back first
  quint64 generation = 1;
};
