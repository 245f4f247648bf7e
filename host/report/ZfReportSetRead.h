#pragma once

#include "host/ZfHostGlobal.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>
#include <utility>

class TZfQueryCollection;
class TZfSQLConnection;

/// One level of a set read: a dataset's own statement, the values of its parameters and, for a parameter that takes
/// a field of an earlier level's row, that level and field (by upper-case parameter name).
struct TZfReportSetLevel {
  QString sql;
  QHash<QString, QVariant> values;
  QHash<QString, std::pair<int, QString>> bound;
};

/// The rows of a detail for every row of its master set, read in one statement: an EXECUTE BLOCK that walks the
/// masters' own statements down to the detail's master and, for each of its rows, runs the detail's own statement
/// with the parameters taken from that row. So each master row gets exactly the rows its own read would give, in
/// the detail's own order, masters without rows included; rows are found by the values of the detail's bound
/// parameters.
class ZFHOST_EXPORT TZfReportSetRead {
 public:
  /// Nothing when a statement's columns or parameters have types a block cannot declare, or a field bound is not
  /// among its level's: the detail is then read for each master row. levels: the root master first, the detail last.
  static std::unique_ptr<TZfReportSetRead> Read(TZfSQLConnection *connection, const QList<TZfReportSetLevel> &levels);
  ~TZfReportSetRead();

  /// The detail's column names, as its own statement names them.
  const QStringList &Names() const { return names; }
  /// The detail's bound parameters (upper case), in the order Find takes their values.
  const QStringList &BoundParams() const { return bound; }
  /// The rows first..last (exclusive) of the bound parameters' values, when the read met them.
  std::optional<std::pair<int, int>> Find(const QVariantList &values) const;
  QVariant Value(int row, int column) const;
  /// Whether the detail's column holds numbers with decimals.
  bool Decimal(int column) const;

  /// The key of a list of values, as Find compares them.
  static QString Key(const QVariantList &values);

 private:
  TZfReportSetRead() = default;

  std::unique_ptr<TZfQueryCollection> rows;
  QStringList names;
  QStringList bound;
  int offset = 0;
  QHash<QString, std::pair<int, int>> ranges;
};
