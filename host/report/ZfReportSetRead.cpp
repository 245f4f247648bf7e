#include "host/report/ZfReportSetRead.h"

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSqlParams.h"

#include <functional>
#include <vector>

namespace {

// A block longer than this is not sent: the engine takes statements of 64 KB at most.
constexpr qsizetype maxBlockChars = 60000;

struct Described {
  QStringList names;
  QStringList columns;  // declarations
  QStringList params;   // names as written
  QStringList paramTypes;
};

Described describe(TZfSQLConnection *connection, const QString &sql) {
  TZfQuery q(connection);
  q.SetSQL(sql);
  Described d;
  d.columns = q.OutputDeclarations();
  for (const TZfField &f : q.FieldList()) d.names << f.Name();
  d.params = q.ParamNames();
  d.paramTypes = q.ParamDeclarations();
  return d;
}

int indexOf(const QStringList &names, const QString &name) {
  for (qsizetype i = 0; i < names.size(); ++i)
    if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

QString variable(int level, int column) { return QStringLiteral("ZF$V%1_%2").arg(level).arg(column); }

// The statement's text as a block's FOR SELECT takes it: no closing semicolon.
QString inner(QString sql) {
  sql = sql.trimmed();
  while (sql.endsWith(QLatin1Char(';'))) sql = sql.chopped(1).trimmed();
  return sql;
}

}  // namespace

TZfReportSetRead::~TZfReportSetRead() = default;

QString TZfReportSetRead::Key(const QVariantList &values) {
  QString key;
  for (const QVariant &v : values) {
    key += v.isNull() ? QStringLiteral("\x01") : QStringLiteral("\x02") + v.toString();
    key += QLatin1Char('\x1f');
  }
  return key;
}

std::unique_ptr<TZfReportSetRead> TZfReportSetRead::Read(TZfSQLConnection *connection,
                                                          const QList<TZfReportSetLevel> &levels) {
  if (levels.size() < 2) return nullptr;
  std::vector<Described> described;
  for (const TZfReportSetLevel &level : levels) {
    described.push_back(describe(connection, level.sql));
    if (described.back().columns.contains(QString())) return nullptr;
  }
  auto set = std::unique_ptr<TZfReportSetRead>(new TZfReportSetRead);
  QStringList inputs;  // the block's parameters, declared
  QStringList inputNames;
  QVariantList inputValues;
  QStringList variables;  // DECLARE VARIABLE lines
  QStringList loops;      // by master level: its FOR SELECT ... INTO ...
  QStringList emptied;    // by master level: its variables set to NULL
  QString detailPart;
  QStringList tags;  // the outputs of the detail's bound parameters
  QString tagAssignments;
  const int last = int(levels.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    const TZfReportSetLevel &level = levels[i];
    const Described &d = described[size_t(i)];
    bool declarable = true;
    const QString sql = TZfParsedSql::Rename(inner(level.sql), [&](const QString &name) -> QString {
      const QString upper = name.toUpper();
      const auto from = level.bound.constFind(upper);
      if (from != level.bound.constEnd()) {
        const int column =
            from->first >= 0 && from->first < i ? indexOf(described[size_t(from->first)].names, from->second) : -1;
        if (column < 0) {
          declarable = false;
          return name;
        }
        if (i == last && !set->bound.contains(upper)) {
          set->bound << upper;
          const int n = int(set->bound.size());
          tags << QStringLiteral("ZF$K%1 %2").arg(n).arg(described[size_t(from->first)].columns.at(column));
          tagAssignments += QStringLiteral("ZF$K%1 = :%2;\n").arg(n).arg(variable(from->first, column));
        }
        return variable(from->first, column);
      }
      const QString input = QStringLiteral("ZFI%1_%2").arg(i).arg(upper);
      if (!inputNames.contains(input)) {
        const int at = indexOf(d.params, name);
        const QString type = at >= 0 ? d.paramTypes.at(at) : QString();
        if (type.isEmpty()) {
          declarable = false;
          return name;
        }
        inputNames << input;
        inputs << QStringLiteral("%1 %2 = :%1").arg(input, type);
        inputValues << level.values.value(upper);
      }
      return input;
    });
    if (!declarable) return nullptr;
    QStringList into;
    if (i < last) {
      for (int c = 0; c < d.columns.size(); ++c) {
        variables << QStringLiteral("  DECLARE VARIABLE %1 %2;").arg(variable(i, c), d.columns.at(c));
        into << QLatin1Char(':') + variable(i, c);
      }
      QStringList nulls;
      for (int c = 0; c < d.columns.size(); ++c) nulls << QStringLiteral("%1 = NULL;").arg(variable(i, c));
      variables << QStringLiteral("  DECLARE VARIABLE ZF$G%1 SMALLINT;").arg(i);
      loops << QStringLiteral("FOR %1\nINTO %2 DO\n").arg(sql, into.join(QStringLiteral(", ")));
      emptied << nulls.join(QLatin1Char(' '));
    } else {
      QStringList nulls;
      for (int c = 0; c < d.columns.size(); ++c) {
        into << QStringLiteral(":ZF$C%1").arg(c + 1);
        nulls << QStringLiteral("ZF$C%1 = NULL;").arg(c + 1);
      }
      detailPart = QStringLiteral(
                       "BEGIN\nZF$N = ZF$N + 1;\n%1ZF$E = 1;\n"
                       "FOR %2\nINTO %3 DO\nBEGIN\nZF$E = 0;\nSUSPEND;\nEND\n"
                       "IF (ZF$E = 1) THEN\nBEGIN\n%4\nSUSPEND;\nEND\nEND\n")
                       .arg(tagAssignments, sql, into.join(QStringLiteral(", ")), nulls.join(QLatin1Char(' ')));
    }
  }
  // A master level without rows is walked once with its fields NULL, as a detail of an empty master is read with
  // NULL parameters.
  std::function<QString(int)> walk = [&](int i) -> QString {
    if (i == last) return detailPart;
    const QString inside = walk(i + 1);
    return QStringLiteral("ZF$G%1 = 0;\n%2BEGIN\nZF$G%1 = 1;\n%3END\nIF (ZF$G%1 = 0) THEN\nBEGIN\n%4\n%3END\n")
        .arg(i)
        .arg(loops.at(i), inside, emptied.at(i));
  };
  const Described &detail = described.back();
  QStringList outputs{QStringLiteral("ZF$N INTEGER"), QStringLiteral("ZF$E SMALLINT")};
  outputs << tags;
  for (int c = 0; c < detail.columns.size(); ++c) outputs << QStringLiteral("ZF$C%1 %2").arg(c + 1).arg(detail.columns.at(c));
  QString block = QStringLiteral("EXECUTE BLOCK");
  if (!inputs.isEmpty()) block += QStringLiteral(" (%1)").arg(inputs.join(QStringLiteral(", ")));
  block += QStringLiteral("\nRETURNS (%1)\nAS\n%2\nBEGIN\nZF$N = 0;\n%3END")
               .arg(outputs.join(QStringLiteral(", ")), variables.join(QLatin1Char('\n')), walk(0));
  if (block.size() > maxBlockChars) return nullptr;

  set->names = detail.names;
  set->offset = 2 + int(set->bound.size());
  set->rows = std::make_unique<TZfQueryCollection>();
  TZfQueryCollection &rows = *set->rows;
  rows.setObjectName(QStringLiteral("qquReportSet"));
  rows.SetReadOnly(true);
  rows.SetFollowChanges(false);
  rows.SetConnection(connection);
  rows.SetCommandText(block);
  for (qsizetype i = 0; i < inputNames.size(); ++i) rows.AddParam(inputNames.at(i)).SetValue(inputValues.at(i));
  rows.Open();
  // Rows come grouped by master row (ZF$N); the first group of a key is the one kept.
  const int count = rows.RecordCount();
  const int keys = int(set->bound.size());
  for (int r = 0; r < count;) {
    const qint64 n = rows.RowValue(r, 0).toLongLong();
    int end = r + 1;
    while (end < count && rows.RowValue(end, 0).toLongLong() == n) ++end;
    QVariantList values;
    for (int k = 0; k < keys; ++k) values << rows.RowValue(r, 2 + k);
    const QString key = Key(values);
    if (!set->ranges.contains(key)) set->ranges.insert(key, rows.RowValue(r, 1).toInt() == 1 ? std::pair(r, r) : std::pair(r, end));
    r = end;
  }
  return set;
}

std::optional<std::pair<int, int>> TZfReportSetRead::Find(const QVariantList &values) const {
  const auto it = ranges.constFind(Key(values));
  if (it == ranges.constEnd()) return std::nullopt;
  return *it;
}

QVariant TZfReportSetRead::Value(int row, int column) const { return rows->RowValue(row, column + offset); }

bool TZfReportSetRead::Decimal(int column) const { return rows->Fields(column + offset).Decimals() >= 0; }
