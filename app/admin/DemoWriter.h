#pragma once

#include <QString>
#include <utility>
#include <vector>

class TDemoSchool;
class TZfSQLConnection;

/// Writes a demo school into a new database. Keys come from the identifier counters, reserved a block per
/// table, so the counters stay above every key; the rows go through prepared inserts, committed every
/// ~20 000 rows. Person rows carry the registry codes, search keys, control codes and tax codes that the
/// person save rules give them, and the registry-code generators end on the last code issued.
class TDemoWriter {
 public:
  explicit TDemoWriter(TZfSQLConnection *connection) : connection(connection) {}
  /// The rows written per table, in the order they were written.
  std::vector<std::pair<QString, int>> Write(const TDemoSchool &school);

 private:
  TZfSQLConnection *connection;
};
