#pragma once

#include "host/ZfHostGlobal.h"
#include "host/db/ZfField.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

/// A client filter over the rows of a dataset: comparisons (=, <>, <, >, <=, >=, LIKE with % and _, IS [NOT] NULL)
/// of fields and literals ('text' with doubled apostrophes, numbers, NULL), joined by AND, OR, NOT and parentheses.
/// Text compares with regard to case; a comparison with a null value is false.
class ZFHOST_EXPORT TZfFilterExpression {
 public:
  /// Field lookup for Bind: the field's index and type, or -1 when there is no such field.
  using TFieldLookup = std::function<int(const QString &name, TZfFieldType *type)>;
  /// A field's value in the row being tested.
  using TValueReader = std::function<QVariant(int field)>;

  TZfFilterExpression();
  ~TZfFilterExpression();
  TZfFilterExpression(TZfFilterExpression &&) noexcept;
  TZfFilterExpression &operator=(TZfFilterExpression &&) noexcept;

  /// Parses an expression; a malformed one raises EZfError naming what is wrong and where. An empty text
  /// gives the expression that every row passes.
  static TZfFilterExpression Parse(const QString &text);
  /// Resolves the field names; an unknown field, or a literal that does not fit its field, raises EZfError.
  void Bind(const TFieldLookup &lookup);
  bool IsEmpty() const { return !root; }
  bool Matches(const TValueReader &value) const;

  struct Node;

 private:
  std::unique_ptr<Node> root;
  QString text;
};
