#pragma once

// Internal to host/db: between QVariant values and Firebird message buffers.

#include "host/db/ZfField.h"

#include <firebird/Interface.h>

#include <vector>

namespace ZfCodec {

/// One column of a message, as read from its metadata.
struct Column {
  QString name;
  QString relation;
  QString field;  // the relation's own column (empty for expressions)
  unsigned type = 0;  // SQL type without the nullable bit
  int subType = 0;
  int scale = 0;
  unsigned length = 0;
  unsigned charSet = 0;
  unsigned offset = 0;
  unsigned nullOffset = 0;
  bool nullable = true;
  TZfFieldType fieldType = TZfFieldType::Unknown;
  int size = 0;
  int decimals = -1;  // fraction digits of an exact decimal, -1 otherwise
};

/// The shape of one input value: what the message carries for it.
struct Slot {
  unsigned type = 0;
  unsigned length = 0;
  unsigned charSet = 0;
  bool operator==(const Slot &) const = default;
};

struct Input {
  Firebird::IAttachment *attachment;
  Firebird::ITransaction *transaction;
  Firebird::IMessageMetadata *engine;  // what the server expects
  const std::vector<Column> *engineColumns;  // the same, read once at prepare
  Firebird::IMessageMetadata **metadata;
  std::vector<Slot> *shape;
  std::vector<Column> *columns;
  std::vector<unsigned char> *buffer;
};

std::vector<Column> describe(Firebird::IMessageMetadata *metadata);
/// The column's type as PSQL declares a variable of it ("VARCHAR(40) CHARACTER SET UTF8"); empty for a type that
/// cannot be declared (a bare NULL, an unknown character set).
QString declaration(const Column &column);
/// The alias of the table of each output column of a prepared statement (empty for expressions).
std::vector<QString> relationAliases(Firebird::IStatement *statement, unsigned count);
/// Fills the input message from the values, one per parameter marker; the server converts to its column types.
void bind(Input &input, const std::vector<const TZfParam *> &values, const QString &statement);
/// Reads a message buffer into the fields.
void decode(Firebird::IAttachment *attachment, Firebird::ITransaction *transaction, const std::vector<Column> &columns,
            const std::vector<unsigned char> &buffer, std::vector<TZfField> &fields);

}  // namespace ZfCodec
