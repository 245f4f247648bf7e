#pragma once

#include "host/ZfHostGlobal.h"
#include "host/db/ZfField.h"

#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

/// The rows of a dataset, stored by column in typed chunks: a number takes its own size, a text its UTF-8
/// bytes and a few bytes of bookkeeping, so a large list costs little more than its data. Rows are only
/// appended; a removed row stays as a gap, so a row number never changes while the store lives.
class ZFHOST_EXPORT TZfRowStore {
 public:
  /// decimals: per column, the fraction digits of an exact decimal (kept as a scaled integer), -1 otherwise.
  explicit TZfRowStore(const std::vector<TZfFieldType> &types, const std::vector<int> &decimals = {});
  ~TZfRowStore();
  TZfRowStore(const TZfRowStore &) = delete;
  TZfRowStore &operator=(const TZfRowStore &) = delete;

  /// Tells stores apart, also a new one at the address of a freed one.
  quint64 Serial() const { return serial; }
  int ColumnCount() const { return int(columns.size()); }
  /// Rows stored, removed ones included.
  int RowCount() const { return rows; }
  TZfFieldType Type(int column) const;

  /// Appends the current row of a result.
  int Append(const std::vector<TZfField> &fields);
  /// Appends a row of values, each null or of its column's type.
  int Append(const std::vector<QVariant> &values);

  QVariant Value(int row, int column) const;
  bool IsNull(int row, int column) const;
  /// Replaces a value (null or of the column's type).
  void SetValue(int row, int column, const QVariant &value);

  void Remove(int row);
  bool Removed(int row) const;

  /// Bytes held by the store.
  size_t MemoryUsage() const;

 private:
  struct Column;
  void appendValue(Column &c, const QVariant &v);
  void writeValue(Column &c, int row, const QVariant &v);

  std::vector<std::unique_ptr<Column>> columns;
  std::vector<uint64_t> removed;
  int rows = 0;
  quint64 serial;
};
