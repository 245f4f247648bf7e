#include "registry/data/qpaUListSearch.h"

#include "host/data/ZfDataField.h"
#include "host/data/ZfQueryCollection.h"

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
