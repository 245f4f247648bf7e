#include "host/data/ZfConstraintMessage.h"

#include "host/data/ZfQueryCollection.h"

#include <QHash>
#include <QRegularExpression>

namespace {

QHash<QString, QString> &captions() {
  static QHash<QString, QString> byTable;
  return byTable;
}

// The field's name in the list's words; the column's own name, lower case, when the list gives none.
QString words(const TZfQueryCollection *dataSet, const QString &column) {
  const QString label = dataSet ? dataSet->FieldLabel(column) : QString();
  return label.isEmpty() ? column.toLower() : label;
}

QString captured(const QString &text, const QString &pattern) {
  const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
  return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

EZfError ZfConstraintInWords(const EZfError &error, const TZfQueryCollection *dataSet) {
  const QString text = error.Details();
  QString message;
  switch (error.Kind()) {
    case TZfErrorKind::CheckViolation: {
      // validation error for column "TABLE"."COLUMN", value "*** null ***"
      const QString column = captured(text, QStringLiteral(R"re(validation error for column "[^"]*"\."([^"]+)")re"));
      if (!column.isEmpty() && text.contains(QLatin1String("*** null ***")))
        message = QStringLiteral("Indicare %1.").arg(words(dataSet, column));
      else if (!column.isEmpty())
        message = QStringLiteral("Il valore di «%1» non rispetta le regole della base dati.").arg(words(dataSet, column));
      break;
    }
    case TZfErrorKind::ForeignKeyViolation: {
      const QString column = captured(text, QStringLiteral(R"re(Problematic key value is \("([^"]+)")re"));
      const QString table = captured(text, QStringLiteral(R"re(on table "([^"]+)")re"));
      if (text.contains(QLatin1String("reference target does not exist")) && !column.isEmpty())
        message = QStringLiteral("Il valore scelto per «%1» non esiste nella base dati: sceglierne un altro.")
                      .arg(words(dataSet, column));
      else if (!ZfTableCaption(table).isEmpty())
        message = QStringLiteral("Il dato è collegato ad altri dati (%1): l'operazione non è possibile.")
                      .arg(ZfTableCaption(table));
      break;
    }
    case TZfErrorKind::UniqueViolation: {
      const QString columns = captured(text, QStringLiteral(R"re(Problematic key value is \((.*)\))re"));
      QStringList names;
      const QRegularExpression name(QStringLiteral(R"re("([^"]+)"\s*=)re"));
      for (auto it = name.globalMatch(columns); it.hasNext();) names << words(dataSet, it.next().captured(1));
      if (!names.isEmpty())
        message = QStringLiteral("Esiste già un dato con gli stessi valori di %1: il salvataggio non è possibile.")
                      .arg(names.join(QStringLiteral(", ")));
      break;
    }
    default: break;
  }
  if (message.isEmpty()) return error;
  return EZfError(message, error.Number(), error.Kind(), error.Statement(), error.Details());
}

void ZfSetTableCaption(const QString &table, const QString &caption) { captions().insert(table.toUpper(), caption); }

void ZfClearTableCaption(const QString &table) { captions().remove(table.toUpper()); }

QString ZfTableCaption(const QString &table) { return captions().value(table.toUpper()); }
