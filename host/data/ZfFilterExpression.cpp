#include "host/data/ZfFilterExpression.h"

#include "host/data/ZfSqlText.h"
#include "host/db/ZfDecimal.h"
#include "host/db/ZfError.h"

#include <QDateTime>
#include <vector>

namespace {

enum class Op { And, Or, Not, Compare, Like, IsNull, IsNotNull };
enum class Cmp { Eq, Ne, Lt, Gt, Le, Ge };

// % matches any run of characters, _ any one character.
bool like(const QString &s, const QString &p) {
  qsizetype i = 0, j = 0, star = -1, mark = 0;
  while (i < s.size()) {
    if (j < p.size() && (p[j] == QLatin1Char('_') || (p[j] != QLatin1Char('%') && p[j] == s[i]))) {
      ++i;
      ++j;
    } else if (j < p.size() && p[j] == QLatin1Char('%')) {
      star = j++;
      mark = i;
    } else if (star >= 0) {
      j = star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (j < p.size() && p[j] == QLatin1Char('%')) ++j;
  return j == p.size();
}

bool isNumeric(TZfFieldType t) {
  return t == TZfFieldType::Integer || t == TZfFieldType::Largeint || t == TZfFieldType::Float ||
         t == TZfFieldType::Boolean;
}

// Parentheses and NOTs nested deeper than this are refused: the parser and the evaluation recurse.
constexpr int maxDepth = 100;

// Integers and exact decimals (their text) compare exactly; only a double column goes through a double.
bool isExactNumber(const QVariant &v) {
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
    case QMetaType::QString: return true;
    default: return false;
  }
}

// A literal as a value of the field's type; an invalid QVariant when it does not fit.
QVariant literalFor(const QVariant &literal, TZfFieldType type) {
  if (literal.isNull()) return literal;
  const QString s = literal.toString().trimmed();
  bool ok = false;
  switch (type) {
    case TZfFieldType::Integer:
    case TZfFieldType::Largeint:
    case TZfFieldType::Float: {
      // Exact text for integers and decimals; a double column compares as a double.
      const QString exact = ZfDecimal::Text(s);
      return exact.isEmpty() ? QVariant() : QVariant(exact);
    }
    case TZfFieldType::Boolean: {
      const int i = s.toInt(&ok);
      return ok ? QVariant(i != 0) : QVariant();
    }
    case TZfFieldType::Date: {
      QDate d = QDate::fromString(s, Qt::ISODate);
      if (!d.isValid()) d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
      return d.isValid() ? QVariant(d) : QVariant();
    }
    case TZfFieldType::DateTime: {
      QDateTime t = QDateTime::fromString(s, Qt::ISODate);
      if (!t.isValid()) t = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
      if (!t.isValid()) {
        QDate d = QDate::fromString(s, Qt::ISODate);
        if (!d.isValid()) d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid()) t = d.startOfDay();
      }
      return t.isValid() ? QVariant(t) : QVariant();
    }
    case TZfFieldType::Time: {
      const QTime t = QTime::fromString(s, Qt::ISODate);
      return t.isValid() ? QVariant(t) : QVariant();
    }
    default:
      return literal.toString();
  }
}

// -1, 0, 1; both values non-null and of comparable kinds.
int compareValues(const QVariant &a, const QVariant &b, bool numeric) {
  if (numeric) {
    const int ia = a.metaType().id(), ib = b.metaType().id();
    if ((ia == QMetaType::Int || ia == QMetaType::LongLong) && (ib == QMetaType::Int || ib == QMetaType::LongLong)) {
      const qlonglong x = a.toLongLong(), y = b.toLongLong();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isExactNumber(a) && isExactNumber(b)) return ZfDecimal::Compare(ZfDecimal::Text(a), ZfDecimal::Text(b));
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  switch (a.metaType().id()) {
    case QMetaType::QDate: {
      const QDate x = a.toDate(), y = b.metaType().id() == QMetaType::QDateTime ? b.toDateTime().date() : b.toDate();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::QDateTime: {
      const QDateTime x = a.toDateTime(), y = b.toDateTime();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::QTime: {
      const QTime x = a.toTime(), y = b.toTime();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
      const int c = a.toString().compare(b.toString());
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
  }
}

}  // namespace

struct TZfFilterExpression::Node {
  Op op = Op::And;
  Cmp cmp = Cmp::Eq;
  std::unique_ptr<Node> left, right;
  // Operands of Compare, Like and IsNull: a field (index after Bind) or a literal.
  struct Operand {
    QString field;  // empty for a literal
    int position = 0;
    int index = -1;
    TZfFieldType type = TZfFieldType::Unknown;
    QVariant literal;
    bool number = false;  // a number literal, kept as its exact text
  } a, b;
};

namespace {

using Node = TZfFilterExpression::Node;

constexpr int nullLiteral = -2;

class Parser {
 public:
  explicit Parser(const QString &text) : text(text), tokens(TZfSqlText::Tokenize(text)) {}

  std::unique_ptr<Node> parse() {
    if (tokens.empty()) return nullptr;
    std::unique_ptr<Node> n = orExpr();
    if (at < tokens.size()) fail(QStringLiteral("testo inatteso \"%1\"").arg(tokens[at].text), tokens[at].position);
    return n;
  }

 private:
  [[noreturn]] void fail(const QString &what, int position) const {
    throw EZfError(QStringLiteral("Filtro non valido: %1 alla posizione %2.").arg(what).arg(position + 1), 0,
                   TZfErrorKind::General, text);
  }
  [[noreturn]] void failHere(const QString &expected) const {
    if (at >= tokens.size())
      fail(QStringLiteral("atteso %1, trovata la fine del testo").arg(expected), int(text.size()));
    fail(QStringLiteral("atteso %1 invece di \"%2\"").arg(expected, tokens[at].text), tokens[at].position);
  }
  bool word(const char *w) {
    if (at < tokens.size() && tokens[at].Is(w)) {
      ++at;
      return true;
    }
    return false;
  }
  bool symbol(const char *s) {
    if (at < tokens.size() && tokens[at].IsSymbol(s)) {
      ++at;
      return true;
    }
    return false;
  }
  static std::unique_ptr<Node> join(Op op, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
    auto n = std::make_unique<Node>();
    n->op = op;
    n->left = std::move(l);
    n->right = std::move(r);
    return n;
  }

  std::unique_ptr<Node> orExpr() {
    std::unique_ptr<Node> n = andExpr();
    while (word("OR")) n = join(Op::Or, std::move(n), andExpr());
    return n;
  }
  std::unique_ptr<Node> andExpr() {
    std::unique_ptr<Node> n = notExpr();
    while (word("AND")) n = join(Op::And, std::move(n), notExpr());
    return n;
  }
  std::unique_ptr<Node> notExpr() {
    if (at < tokens.size() && (tokens[at].Is("NOT") || tokens[at].IsSymbol("("))) {
      if (++depth > maxDepth)
        fail(QStringLiteral("espressione annidata oltre %1 livelli").arg(maxDepth), tokens[at].position);
      std::unique_ptr<Node> n;
      if (word("NOT")) {
        n = join(Op::Not, notExpr(), nullptr);
      } else {
        symbol("(");
        n = orExpr();
        if (!symbol(")")) failHere(QStringLiteral("\")\""));
      }
      --depth;
      return n;
    }
    return predicate();
  }

  Node::Operand operand() {
    if (at >= tokens.size()) failHere(QStringLiteral("un campo o un valore"));
    const TZfSqlToken &t = tokens[at];
    Node::Operand o;
    o.position = t.position;
    if (t.kind == TZfSqlToken::String) {
      o.literal = t.text;
    } else if (t.kind == TZfSqlToken::Number) {
      o.literal = numberText(t.text, t.position);
      o.number = true;
    } else if (t.IsSymbol("-") && at + 1 < tokens.size() && tokens[at + 1].kind == TZfSqlToken::Number) {
      ++at;
      o.literal = numberText(QLatin1Char('-') + tokens[at].text, tokens[at].position);
      o.number = true;
    } else if (t.Is("NULL")) {
      o.index = nullLiteral;
    } else if (t.kind == TZfSqlToken::Word || t.kind == TZfSqlToken::QuotedName) {
      if (isKeyword(t)) failHere(QStringLiteral("un campo o un valore"));
      o.field = t.text;
    } else {
      failHere(QStringLiteral("un campo o un valore"));
    }
    ++at;
    return o;
  }
  QString numberText(const QString &written, int position) const {
    bool ok = false;
    written.toDouble(&ok);
    const QString exact = ZfDecimal::Text(written);
    if (!ok || exact.isEmpty()) fail(QStringLiteral("numero non valido \"%1\"").arg(written), position);
    return exact;
  }
  static bool isKeyword(const TZfSqlToken &t) {
    return t.kind == TZfSqlToken::Word && (t.Is("AND") || t.Is("OR") || t.Is("NOT") || t.Is("LIKE") || t.Is("IS"));
  }

  std::unique_ptr<Node> predicate() {
    auto n = std::make_unique<Node>();
    n->a = operand();
    if (word("IS")) {
      n->op = word("NOT") ? Op::IsNotNull : Op::IsNull;
      if (!word("NULL")) failHere(QStringLiteral("NULL"));
      return n;
    }
    bool negate = false;
    if (word("NOT")) {
      negate = true;
      if (!(at < tokens.size() && tokens[at].Is("LIKE"))) failHere(QStringLiteral("LIKE"));
    }
    if (word("LIKE")) {
      n->op = Op::Like;
      n->b = operand();
      return negate ? join(Op::Not, std::move(n), nullptr) : std::move(n);
    }
    static const std::pair<const char *, Cmp> comparisons[] = {{"=", Cmp::Eq},  {"<>", Cmp::Ne}, {"!=", Cmp::Ne},
                                                               {"<=", Cmp::Le}, {">=", Cmp::Ge}, {"<", Cmp::Lt},
                                                               {">", Cmp::Gt}};
    for (const auto &[s, c] : comparisons) {
      if (symbol(s)) {
        n->op = Op::Compare;
        n->cmp = c;
        n->b = operand();
        return n;
      }
    }
    failHere(QStringLiteral("un confronto (=, <>, <, >, LIKE, IS NULL)"));
  }

  QString text;
  std::vector<TZfSqlToken> tokens;
  size_t at = 0;
  int depth = 0;
};

void bindOperand(Node::Operand &o, const TZfFilterExpression::TFieldLookup &lookup, const QString &text) {
  if (o.field.isEmpty()) return;
  o.index = lookup(o.field, &o.type);
  if (o.index < 0)
    throw EZfError(
        QStringLiteral("Filtro non valido: il campo %1 non esiste (posizione %2).").arg(o.field).arg(o.position + 1), 0,
        TZfErrorKind::General, text);
}

// A literal compared with a field takes the field's type.
void fitLiteral(Node::Operand &literal, const Node::Operand &field, const QString &text) {
  if (!literal.field.isEmpty() || field.field.isEmpty() || literal.index == nullLiteral) return;
  const QVariant v = literalFor(literal.literal, field.type);
  if (!v.isValid())
    throw EZfError(QStringLiteral("Filtro non valido: il valore \"%1\" non è adatto al campo %2 (posizione %3).")
                       .arg(literal.literal.toString(), field.field)
                       .arg(literal.position + 1),
                   0, TZfErrorKind::General, text);
  literal.literal = v;
  literal.type = field.type;
}

void bindNode(Node &n, const TZfFilterExpression::TFieldLookup &lookup, const QString &text) {
  if (n.op == Op::And || n.op == Op::Or || n.op == Op::Not) {
    if (n.left) bindNode(*n.left, lookup, text);
    if (n.right) bindNode(*n.right, lookup, text);
    return;
  }
  bindOperand(n.a, lookup, text);
  bindOperand(n.b, lookup, text);
  if (n.op == Op::Compare) {
    fitLiteral(n.b, n.a, text);
    fitLiteral(n.a, n.b, text);
  }
}

QVariant valueOf(const Node::Operand &o, const TZfFilterExpression::TValueReader &read) {
  return o.field.isEmpty() ? o.literal : read(o.index);
}

bool evaluate(const Node &n, const TZfFilterExpression::TValueReader &read) {
  switch (n.op) {
    case Op::And:
      return evaluate(*n.left, read) && evaluate(*n.right, read);
    case Op::Or:
      return evaluate(*n.left, read) || evaluate(*n.right, read);
    case Op::Not:
      return !evaluate(*n.left, read);
    case Op::IsNull:
      return valueOf(n.a, read).isNull();
    case Op::IsNotNull:
      return !valueOf(n.a, read).isNull();
    case Op::Like: {
      const QVariant a = valueOf(n.a, read), b = valueOf(n.b, read);
      if (a.isNull() || b.isNull()) return false;
      return like(a.toString(), b.toString());
    }
    case Op::Compare: {
      const QVariant a = valueOf(n.a, read), b = valueOf(n.b, read);
      if (a.isNull() || b.isNull()) return false;
      const bool numeric = (isNumeric(n.a.type) || (n.a.field.isEmpty() && n.a.number)) &&
                           (isNumeric(n.b.type) || (n.b.field.isEmpty() && n.b.number));
      const int c = compareValues(a, b, numeric);
      switch (n.cmp) {
        case Cmp::Eq:
          return c == 0;
        case Cmp::Ne:
          return c != 0;
        case Cmp::Lt:
          return c < 0;
        case Cmp::Gt:
          return c > 0;
        case Cmp::Le:
          return c <= 0;
        case Cmp::Ge:
          return c >= 0;
      }
    }
  }
  return false;
}

}  // namespace

TZfFilterExpression::TZfFilterExpression() = default;
TZfFilterExpression::~TZfFilterExpression() = default;
TZfFilterExpression::TZfFilterExpression(TZfFilterExpression &&) noexcept = default;
TZfFilterExpression &TZfFilterExpression::operator=(TZfFilterExpression &&) noexcept = default;

TZfFilterExpression TZfFilterExpression::Parse(const QString &text) {
  TZfFilterExpression e;
  e.text = text;
  try {
    e.root = Parser(text).parse();
  } catch (const EZfError &error) {
    if (error.Message().startsWith(QLatin1String("Filtro"))) throw;
    QString reason = error.Message();
    if (!reason.isEmpty()) reason[0] = reason[0].toLower();
    throw EZfError(QStringLiteral("Filtro non valido: %1").arg(reason), 0, TZfErrorKind::General, text);
  }
  return e;
}

void TZfFilterExpression::Bind(const TFieldLookup &lookup) {
  if (root) bindNode(*root, lookup, text);
}

bool TZfFilterExpression::Matches(const TValueReader &value) const { return !root || evaluate(*root, value); }
