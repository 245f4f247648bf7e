#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <vector>

/// One statement of a collection's insert, update or delete list.
class ZFHOST_EXPORT TZfStatementItem {
 public:
  explicit TZfStatementItem(const QString &sql = {}) : sql(sql) {}
  QString SQL() const { return sql; }
  void SetSQL(const QString &text) { sql = text; }

 private:
  QString sql;
};

/// The statements a save runs, in list order.
class ZFHOST_EXPORT TZfStatementList {
 public:
  /// Appends a statement; the reference holds until the list changes again.
  TZfStatementItem &Add(const QString &sql = {}) { return items.emplace_back(sql); }
  void Clear() { items.clear(); }
  int Count() const { return int(items.size()); }
  bool IsEmpty() const { return items.empty(); }
  TZfStatementItem &Items(int index) { return items.at(size_t(index)); }
  const TZfStatementItem &Items(int index) const { return items.at(size_t(index)); }

 private:
  std::vector<TZfStatementItem> items;
};
