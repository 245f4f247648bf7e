#pragma once

// One-line database reads and writes for test checks.

#include "host/db/ZfQuery.h"

#include <QStringList>
#include <QVariant>

namespace ZfTest {

inline void exec(TZfSQLConnection *c, const QString &sql) {
  TZfQuery q(c);
  q.SetSQL(sql);
  q.ExecSQL();
}

/// First column of the first row (null when there is none); args bind the parameters in order.
inline QVariant scalar(TZfSQLConnection *c, const QString &sql, const QVariantList &args = {}) {
  TZfQuery q(c);
  q.SetSQL(sql);
  for (int i = 0; i < args.size(); ++i) q.Params().at(size_t(i)).SetValue(args[i]);
  q.Open();
  return q.Eof() ? QVariant() : q.Fields(0).Value();
}

/// Every row as "a|b|c" ("-" for NULL), rows separated by one blank.
inline QString rows(TZfSQLConnection *c, const QString &sql) {
  TZfQuery q(c);
  q.SetSQL(sql);
  QStringList out;
  for (q.Open(); !q.Eof(); q.Next()) {
    QStringList values;
    for (int i = 0; i < q.FieldCount(); ++i)
      values << (q.Fields(i).IsNull() ? QStringLiteral("-") : q.Fields(i).AsString());
    out << values.join(QLatin1Char('|'));
  }
  return out.join(QLatin1Char(' '));
}

}  // namespace ZfTest
