#include "host/report/ZfReportTemplate.h"

#include "host/data/ZfDataField.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/report/ZfReportNesting.h"
#include "host/report/ZfReportProgress.h"
#include "host/report/ZfReportRows.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <functional>

struct TZfReportTemplate::Node {
  enum Kind { Text, Field, Value, Sum, Count, Band, None };
  Kind kind = Text;
  QString text;     // Text: the text; Value: the value's name
  QString dataSet;  // upper case; empty for a field of the innermost band
  QString field;
  int line = 0;
  std::vector<std::unique_ptr<Node>> children;
};

namespace {

using Node = TZfReportTemplate::Node;

EZfError templateError(int line, const QString &what) {
  return EZfError(QStringLiteral("Modello di stampa non valido, riga %1: %2").arg(line).arg(what));
}

int lineAt(const QString &text, qsizetype position) { return int(text.left(position).count(QLatin1Char('\n'))) + 1; }

// Splits "A.B" into dataset and field; a plain name is a field of the innermost band.
void splitName(const QString &name, Node &node) {
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot < 0) {
    node.field = name;
  } else {
    node.dataSet = name.left(dot).toUpper();
    node.field = name.mid(dot + 1);
  }
}

std::unique_ptr<Node> expression(const QString &inside, int line) {
  static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
  auto node = std::make_unique<Node>();
  node->line = line;
  const QStringList words = inside.simplified().split(QLatin1Char(' '));
  if (words.size() == 1 && words[0].startsWith(QLatin1Char('@')) && words[0].size() > 1) {
    node->kind = Node::Value;
    node->text = words[0].mid(1).toLower();
  } else if (words.size() == 1 && name.match(words[0]).hasMatch()) {
    node->kind = Node::Field;
    splitName(words[0], *node);
  } else if (words.size() == 2 && words[0] == QLatin1String("sum") && words[1].contains(QLatin1Char('.')) &&
             name.match(words[1]).hasMatch()) {
    node->kind = Node::Sum;
    splitName(words[1], *node);
  } else if (words.size() == 2 && words[0] == QLatin1String("count") && !words[1].contains(QLatin1Char('.')) &&
             name.match(words[1]).hasMatch()) {
    node->kind = Node::Count;
    node->dataSet = words[1].toUpper();
  } else {
    throw templateError(line, QStringLiteral("segnaposto sconosciuto {{%1}}").arg(inside));
  }
  return node;
}

QString escaped(const QString &text) { return text.toHtmlEscaped(); }

struct Filler {
  const QMap<QString, QString> &values;
  TZfReportReader reader;
  QStringList bands;  // the datasets of the enclosing bands, innermost last
  QHash<const Node *, int> columns;

  Filler(const TZfReportDataSets &dataSets, const TZfReportLinks &links, const QMap<QString, QString> &values,
         bool inSets)
      : values(values), reader(dataSets, links, inSets) {}

  TZfReportRows *dataSet(const QString &upperName, int line) {
    TZfReportRows *d = reader.Rows(upperName);
    if (!d) throw templateError(line, QStringLiteral("la stampa non ha i dati %1").arg(upperName));
    d->Open();
    return d;
  }

  // The column of the field a node names; remembered, since a detail read again has the same.
  int column(TZfReportRows *d, const Node &n) {
    const int known = columns.value(&n, -1);
    if (known >= 0 && d->FieldName(known).compare(n.field, Qt::CaseInsensitive) == 0) return known;
    const int found = d->FieldIndex(n.field);
    if (found < 0) throw templateError(n.line, QStringLiteral("i dati non hanno il campo %1").arg(n.field));
    columns.insert(&n, found);
    return found;
  }

  QString fieldText(const Node &n) {
    QString set = n.dataSet;
    if (set.isEmpty()) {
      if (bands.isEmpty()) throw templateError(n.line, QStringLiteral("il campo %1 è fuori da ogni banda").arg(n.field));
      set = bands.last();
    }
    TZfReportRows *d = dataSet(set, n.line);
    if (d->Eof() && d->IsEmpty()) return {};
    return escaped(ZfReportText(d->Value(column(d, n))));
  }

  // Walks the rows of a dataset without leaving it moved: the band that encloses it may still be on a row.
  template <class F>
  void eachRow(TZfReportRows *d, F work) {
    const bool wasOn = !d->IsEmpty() && !d->Eof();
    const TZfReportRows::Mark mark = d->Position();
    for (d->First(); !d->Eof(); d->Next()) work();
    if (wasOn) d->Restore(mark);
  }

  QString aggregate(const Node &n) {
    TZfReportRows *d = dataSet(n.dataSet, n.line);
    if (n.kind == Node::Count) {
      int rows = 0;
      eachRow(d, [&] { ++rows; });
      return QString::number(rows);
    }
    const int c = column(d, n);
    long double total = 0;
    bool decimals = false;
    eachRow(d, [&] {
      const QVariant v = d->Value(c);
      if (v.isNull()) return;
      bool ok = false;
      const long double x = QString(v.toString()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
      if (!ok) throw templateError(n.line, QStringLiteral("il campo %1 non è un numero").arg(n.field));
      decimals = decimals || v.typeId() == QMetaType::Double || v.toString().contains(QLatin1Char('.'));
      total += x;
    });
    if (!decimals) return QString::number(qint64(total));
    return QLocale(QLocale::Italian).toString(double(total), 'f', 2);
  }

  // Every dataset, field and value the template names, before any row is read: a wrong name is an error even when
  // the data have no rows that would reach it.
  void check(const std::vector<std::unique_ptr<Node>> &nodes) {
    for (const auto &node : nodes) {
      const Node &n = *node;
      switch (n.kind) {
        case Node::Text:
          break;
        case Node::Value:
          if (!values.contains(n.text)) throw templateError(n.line, QStringLiteral("valore sconosciuto @%1").arg(n.text));
          break;
        case Node::Field:
        case Node::Sum: {
          const QString set = n.dataSet.isEmpty() ? (bands.isEmpty() ? QString() : bands.last()) : n.dataSet;
          if (set.isEmpty()) throw templateError(n.line, QStringLiteral("il campo %1 è fuori da ogni banda").arg(n.field));
          column(dataSet(set, n.line), n);
          break;
        }
        case Node::Count:
          dataSet(n.dataSet, n.line);
          break;
        case Node::Band:
          dataSet(n.dataSet, n.line);
          bands << n.dataSet;
          check(n.children);
          bands.removeLast();
          break;
        case Node::None:
          dataSet(n.dataSet, n.line);
          check(n.children);
          break;
      }
    }
  }

  void fill(const std::vector<std::unique_ptr<Node>> &nodes, QString &out) {
    for (const auto &node : nodes) {
      const Node &n = *node;
      switch (n.kind) {
        case Node::Text:
          out += n.text;
          break;
        case Node::Value:
          if (!values.contains(n.text)) throw templateError(n.line, QStringLiteral("valore sconosciuto @%1").arg(n.text));
          out += escaped(values.value(n.text));
          break;
        case Node::Field:
          out += fieldText(n);
          break;
        case Node::Sum:
        case Node::Count:
          out += aggregate(n);
          break;
        case Node::Band: {
          TZfReportRows *d = dataSet(n.dataSet, n.line);
          bands << n.dataSet;
          for (d->First(); !d->Eof(); d->Next()) {
            TZfReportProgress::Step(QStringLiteral("Lettura dei dati della stampa…"));
            fill(n.children, out);
          }
          bands.removeLast();
          break;
        }
        case Node::None: {
          TZfReportRows *d = dataSet(n.dataSet, n.line);
          if (d->IsEmpty()) fill(n.children, out);
          break;
        }
      }
    }
  }
};

// A template of reasonable size: a bigger one is not a report's layout.
constexpr qsizetype maxTemplateChars = 2 * 1024 * 1024;

// Refuses a template that is not text: a NUL or another control character that no HTML file holds.
void refuseBinary(const QString &text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if ((c < 0x20 && c != u'\n' && c != u'\r' && c != u'\t' && c != u'\f') || c == 0xFFFD)
      throw templateError(lineAt(text, i), QStringLiteral("il file non è un modello HTML di testo (contiene un "
                                                          "carattere binario, codice %1).")
                                               .arg(int(c)));
  }
}

void collect(const std::vector<std::unique_ptr<Node>> &nodes, QStringList &names) {
  for (const auto &n : nodes) {
    if (!n->dataSet.isEmpty() && !names.contains(n->dataSet)) names << n->dataSet;
    collect(n->children, names);
  }
}

}  // namespace

TZfReportTemplate::TZfReportTemplate(const QString &text) {
  if (text.size() > maxTemplateChars)
    throw templateError(1, QStringLiteral("il modello è troppo grande (%1 KB; al massimo %2 KB).")
                               .arg(text.size() / 1024)
                               .arg(maxTemplateChars / 1024));
  refuseBinary(text);
  if (const std::optional<TZfReportNesting> nesting = TZfReportNesting::Excess(text))
    throw templateError(lineAt(text, nesting->position), nesting->what);
  static const QRegularExpression marker(
      QStringLiteral("<!--\\s*(band|none|end)\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*-->|\\{\\{(.*?)\\}\\}"),
      QRegularExpression::DotMatchesEverythingOption);
  std::vector<std::vector<std::unique_ptr<Node>> *> open{&nodes};
  std::vector<Node *> blocks;
  qsizetype at = 0;
  auto addText = [&](const QString &piece) {
    if (piece.isEmpty()) return;
    auto n = std::make_unique<Node>();
    n->text = piece;
    open.back()->push_back(std::move(n));
  };
  for (auto it = marker.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    addText(text.mid(at, m.capturedStart() - at));
    at = m.capturedEnd();
    const int line = lineAt(text, m.capturedStart());
    if (m.captured(1).isEmpty()) {
      open.back()->push_back(expression(m.captured(3), line));
      continue;
    }
    const QString verb = m.captured(1);
    const QString name = m.captured(2).toUpper();
    if (verb == QLatin1String("end")) {
      if (blocks.empty() || blocks.back()->dataSet != name)
        throw templateError(line, QStringLiteral("<!-- end %1 --> non chiude la banda aperta").arg(m.captured(2)));
      blocks.pop_back();
      open.pop_back();
      continue;
    }
    auto n = std::make_unique<Node>();
    n->kind = verb == QLatin1String("band") ? Node::Band : Node::None;
    n->dataSet = name;
    n->line = line;
    Node *raw = n.get();
    open.back()->push_back(std::move(n));
    blocks.push_back(raw);
    open.push_back(&raw->children);
  }
  addText(text.mid(at));
  if (!blocks.empty())
    throw templateError(blocks.back()->line,
                        QStringLiteral("la banda %1 non è chiusa (<!-- end %1 -->)").arg(blocks.back()->dataSet));
}

TZfReportTemplate::~TZfReportTemplate() = default;
TZfReportTemplate::TZfReportTemplate(TZfReportTemplate &&) noexcept = default;

QStringList TZfReportTemplate::DataSetNames() const {
  QStringList names;
  collect(nodes, names);
  return names;
}

QStringList TZfReportTemplate::OuterBands() const {
  QStringList names;
  for (const auto &n : nodes)
    if (n->kind == Node::Band && !names.contains(n->dataSet)) names << n->dataSet;
  return names;
}

QMap<QString, QString> TZfReportTemplate::BandMasters() const {
  QMap<QString, QString> masters;
  std::function<void(const std::vector<std::unique_ptr<Node>> &, const QString &)> walk = [&](const auto &list,
                                                                                               const QString &master) {
    for (const auto &n : list) {
      if (n->kind != Node::Band) continue;
      if (!masters.contains(n->dataSet)) masters.insert(n->dataSet, master);
      walk(n->children, n->dataSet);
    }
  };
  walk(nodes, QString());
  return masters;
}

QStringList TZfReportTemplate::NoneTexts() const {
  QStringList names;
  std::function<void(const std::vector<std::unique_ptr<Node>> &)> walk = [&](const auto &list) {
    for (const auto &n : list) {
      if (n->kind == Node::None && !names.contains(n->dataSet)) names << n->dataSet;
      walk(n->children);
    }
  };
  walk(nodes);
  return names;
}

QString TZfReportTemplate::Fill(const TZfReportDataSets &dataSets, const QMap<QString, QString> &values) const {
  return Fill(dataSets, {}, values);
}

QString TZfReportTemplate::Fill(const TZfReportDataSets &dataSets, const TZfReportLinks &links,
                                const QMap<QString, QString> &values, bool inSets) const {
  Filler filler(dataSets, links, values, inSets);
  filler.check(nodes);
  QString out;
  filler.fill(nodes, out);
  return out;
}

QString ZfReportText(const QVariant &value) {
  if (value.isNull()) return {};
  switch (value.typeId()) {
    case QMetaType::QDate:
      return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
      return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    case QMetaType::QTime:
      return value.toTime().toString(QStringLiteral("hh:mm"));
    case QMetaType::Double:
      return QLocale(QLocale::Italian).toString(value.toDouble(), 'g', 15);
    default:
      return value.toString();
  }
}
