#include "registry/data/qpaUListSearch.h"

#include "host/data/ZfDataField.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfQuery.h"

#include <QRegularExpression>

#include <QScopeGuard>

void UnPaddingSearch(TZfQueryCollection *dataSet, const TZfDataField &field, QString &searchText, bool contains) {
  if (!dataSet || !dataSet->Active() || searchText.isEmpty()) return;
  const QString oldFilter = dataSet->Filter();
  const bool oldFiltered = dataSet->Filtered();
  dataSet->DisableControls();
  const auto restore = qScopeGuard([&] {
    dataSet->SetFilter(oldFilter);
    dataSet->SetFiltered(oldFiltered);
    dataSet->EnableControls();
  });

  // The filter's LIKE knows no escape: each wildcard of the text becomes the one-character wildcard and the rows
  // it lets through are checked against the literal text.
  QString pattern = searchText;
  pattern.replace(QLatin1Char('%'), QLatin1Char('_'));
  pattern.replace(QLatin1Char('\''), QStringLiteral("''"));
  const QString name = field.FieldName();
  const auto firstMatch = [&](const QString &expression, bool whole) -> bool {
    dataSet->SetFilter(expression);
    dataSet->SetFiltered(true);
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
      const QString value = dataSet->FieldByName(name).AsString();
      if (whole ? value.endsWith(searchText) : value.contains(searchText)) {
        searchText = value;
        return true;
      }
    }
    return false;
  };
  if (firstMatch(name + QStringLiteral(" LIKE '%") + pattern + QStringLiteral("' "), true)) return;
  if (contains) firstMatch(name + QStringLiteral(" LIKE '%") + pattern + QStringLiteral("%' "), false);
}

namespace {

// The expression the statement ends ordered by, when it is the field alone and ascending; empty otherwise.
QString orderedBy(const QString &sql, const QString &field, qsizetype *at) {
  static const QRegularExpression order(QStringLiteral("\\sORDER\\s+BY\\s+([A-Za-z0-9_$]+\\.)?([A-Za-z0-9_$]+)\\s*(ASC)?\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = order.match(sql);
  if (!m.hasMatch() || m.captured(2).compare(field, Qt::CaseInsensitive) != 0) return {};
  *at = m.capturedStart();
  return m.captured(1) + m.captured(2);
}

}  // namespace

bool SeekNameKey(TZfQueryCollection *dataSet, const QString &field, const QString &key) {
  const TZfLocateOptions options = loCaseInsensitive | loPartialKey;
  const QString sql = dataSet->CommandText().trimmed();
  qsizetype orderAt = -1;
  const QString column = orderedBy(sql, field, &orderAt);
  const int index = dataSet->FieldIndex(field);
  static const QRegularExpression select(QStringLiteral("^SELECT\\s"), QRegularExpression::CaseInsensitiveOption);
  // The condition goes at the end of the WHERE clause: nothing may come between it and the ORDER BY.
  static const QRegularExpression grouped(QStringLiteral("\\s(GROUP\\s+BY|HAVING|UNION|PLAN)\\s"),
                                          QRegularExpression::CaseInsensitiveOption);
  if (column.isEmpty() || index < 0 || dataSet->Filtered() || !dataSet->IndexFieldNames().isEmpty() ||
      !select.match(sql).hasMatch() || !sql.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive) ||
      grouped.match(sql).hasMatch())
    return dataSet->Locate(field, key, options);
  // The rows read come first in the list's order: a match among them is the first one.
  for (int row = 0; row < dataSet->RecordCount(); ++row)
    if (dataSet->RowValue(row, index).toString().startsWith(key, Qt::CaseInsensitive))
      return dataSet->Locate(field, key, options);
  if (!dataSet->CanFetchMore()) return false;
  TZfQuery seek(dataSet->Connection());
  const qsizetype columnsAt = select.match(sql).capturedEnd();
  seek.SetSQL(QStringLiteral("SELECT FIRST 1 ") + sql.mid(columnsAt, orderAt - columnsAt) + QStringLiteral(" AND (") + column +
              QStringLiteral(" >= :zfSeekKey) AND (") + column + QStringLiteral(" STARTING WITH :zfSeekKey)") +
              sql.mid(orderAt));
  for (TZfParam &p : seek.Params()) {
    if (p.Name().compare(QLatin1String("zfSeekKey"), Qt::CaseInsensitive) == 0) {
      p.SetDataType(TZfFieldType::String);
      p.SetValue(key);
    } else if (TZfParam *mine = dataSet->FindParam(p.Name())) {
      p.SetDataType(mine->DataType());
      p.SetValue(mine->Value());
    }
  }
  seek.Open();
  if (seek.Eof()) return false;
  seek.Close();
  return dataSet->Locate(field, key, options);
}
