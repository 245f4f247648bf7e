#include "host/controls/ZfSearchDialogIntf.h"

#include "host/interaction/ZfClassRegistry.h"
#include "host/data/ZfSqlText.h"
#include "host/db/ZfError.h"

#include <QDialog>
#include <vector>

IZfSearchDialog::~IZfSearchDialog() = default;

QString ZfSearchCommandText(const QString &select) {
  if (select.contains(QStringLiteral("##ORDERBY##"))) return select;
  const std::vector<TZfSqlToken> tokens = TZfSqlText::Tokenize(select);
  int depth = 0;
  int cut = -1;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].IsSymbol("(")) ++depth;
    if (tokens[i].IsSymbol(")")) --depth;
    if (depth == 0 && tokens[i].Is("ORDER") && i + 1 < tokens.size() && tokens[i + 1].Is("BY"))
      cut = tokens[i + 1].position + 2;
  }
  if (cut < 0) return select.trimmed() + QStringLiteral(" ORDER BY ") + QStringLiteral("##ORDERBY##");
  return select.left(cut) + QLatin1Char(' ') + QStringLiteral("##ORDERBY##");
}


IZfSearchDialog *ZfCreateSearchDialog(const QString &className, QObject *owner) {
  QObject *object = CreateByName(className, owner);
  if (auto *dialog = dynamic_cast<IZfSearchDialog *>(object)) return dialog;
  delete object;
  throw EZfInternalError(QStringLiteral("La classe %1 non è una finestra di ricerca.").arg(className), 0,
                         TZfErrorKind::ClassNotFound);
}
