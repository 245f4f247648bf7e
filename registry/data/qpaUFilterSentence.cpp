#include "registry/data/qpaUFilterSentence.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <utility>

namespace {

QString birthYear(const QString &value) {
  static const QRegularExpression pattern(QStringLiteral("^\\(?\\s*(<=|>=|<|>|=)\\s*(\\d+)\\s*\\)?$"));
  const QRegularExpressionMatch m = pattern.match(value.trimmed());
  if (!m.hasMatch()) return QString();
  const QString op = m.captured(1);
  const QString year = m.captured(2);
  if (op == QLatin1String("<")) return QStringLiteral("nati prima del ") + year;
  if (op == QLatin1String("<=")) return QStringLiteral("nati nel ") + year + QStringLiteral(" o prima");
  if (op == QLatin1String(">")) return QStringLiteral("nati dopo il ") + year;
  if (op == QLatin1String(">=")) return QStringLiteral("nati nel ") + year + QStringLiteral(" o dopo");
  return QStringLiteral("nati nel ") + year;
}

QString registryCode(const QString &value) {
  const QString v = value.trimmed();
  if (v.startsWith(QLatin1String(">="))) return QStringLiteral("con codice anagrafico da ") + v.mid(2).trimmed();
  if (v.startsWith(QLatin1String("<="))) return QStringLiteral("con codice anagrafico fino a ") + v.mid(2).trimmed();
  return QStringLiteral("con codice anagrafico ") + v;
}

}  // namespace

QString QpaFilterSentence(const QString &description) {
  QList<std::pair<QString, QString>> lines;
  for (const QString &line : description.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0) return description.trimmed();
    lines.append({line.left(eq).trimmed().toUpper(), line.mid(eq + 1).trimmed()});
  }
  if (lines.isEmpty()) return QString();
  const auto value = [&lines](const char *key) {
    for (const auto &[k, v] : lines)
      if (k == QLatin1String(key)) return v;
    return QString();
  };

  QStringList parts;
  const auto add = [&parts](const QString &prefix, const QString &v) {
    if (!v.isEmpty()) parts << prefix + v;
  };
  add(QStringLiteral("dell'anno scolastico "), value("ANNO SCOLASTICO"));
  add(QStringLiteral("dell'istituto "), value("ISTITUTO"));
  const QString site = value("SEDE");
  const QString cls = value("CLASSE");
  if (!cls.isEmpty())
    parts << QStringLiteral("della classe ") + cls +
                 (site.isEmpty() ? QString() : QStringLiteral(" (sede ") + site + QLatin1Char(')'));
  else
    add(QStringLiteral("della sede "), site);
  add(QString(), birthYear(value("ANNO DI NASCITA")));
  add(QStringLiteral("dell'anno finanziario "), value("ANNO FINANZIARIO"));
  const QString surname = value("COGNOME");
  if (surname.startsWith(QLatin1String("Inizia per "), Qt::CaseInsensitive))
    parts << QStringLiteral("con il cognome che inizia per \u00ab") + surname.mid(11).trimmed() +
                 QStringLiteral("\u00bb");
  else
    add(QStringLiteral("con il cognome "), surname);
  if (const QString code = value("MATRICOLA"); !code.isEmpty()) parts << registryCode(code);
  add(QStringLiteral("della categoria di liquidazione "), value("CAT. LIQUIDAZIONE"));
  add(QStringLiteral("con la qualifica "), value("QUALIF. PERSONALE"));
  add(QStringLiteral("di tipo "), value("TIPO"));
  add(QStringLiteral("in ordine di "), value("ORDINE").toLower());

  QString category = value("CATEGORIA");
  if (category.isEmpty()) category = QStringLiteral("Persone");
  QString sentence = category + (parts.isEmpty() ? QString() : QLatin1Char(' ') + parts.join(QStringLiteral(", "))) +
                     QLatin1Char('.');
  const QString insertion = value("INSERIMENTO");
  if (insertion == QLatin1String("consentito"))
    sentence += QStringLiteral(" Si possono inserire nuove persone.");
  else if (insertion == QLatin1String("non consentito"))
    sentence += QStringLiteral(" Non si inseriscono nuove persone: il filtro impone condizioni.");
  return sentence;
}
