#include "app/admin/AdminCf.h"

#include "host/db/ZfError.h"
#include "host/support/ZfCodiceFiscale.h"

#include <QDate>

namespace {

constexpr int exitInvalid = 1;
constexpr int exitUsage = 2;

int usage(QTextStream &err) {
  err << "uso: segreteria-admin cf compute COGNOME NOME SESSO DATA_NASCITA CODICE_CATASTALE" << Qt::endl
      << "     segreteria-admin cf check CODICE_FISCALE" << Qt::endl
      << "DATA_NASCITA nella forma AAAA-MM-GG o GG/MM/AAAA, SESSO M o F" << Qt::endl;
  return exitUsage;
}

QDate parseBirthDate(const QString &text) {
  const QDate iso = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
  return iso.isValid() ? iso : QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
}

int compute(const QStringList &args, QTextStream &out, QTextStream &err) {
  const QString &sex = args[3];
  if (sex.size() != 1) {
    err << "Sesso non valido: \"" << sex << "\" (usare M o F)" << Qt::endl;
    return exitUsage;
  }
  const QDate birthDate = parseBirthDate(args[4]);
  if (!birthDate.isValid()) {
    err << "Data di nascita non valida: \"" << args[4] << "\" (usare AAAA-MM-GG o GG/MM/AAAA)" << Qt::endl;
    return exitUsage;
  }
  try {
    out << MakeCodiceFiscale(args[1], args[2], args[5], sex[0], birthDate) << Qt::endl;
    return 0;
  } catch (const EZfError &e) {
    err << e.Message() << Qt::endl;
    return exitUsage;
  }
}

}  // namespace

int runTaxCodeCommand(const QStringList &args, QTextStream &out, QTextStream &err) {
  const QString verb = args.value(0);
  if (verb == QLatin1String("compute") && args.size() == 6) return compute(args, out, err);
  if (verb == QLatin1String("check") && args.size() == 2) {
    const bool valid = ControlCodiceFiscale(args[1]);
    out << (valid ? "valido" : "non valido") << Qt::endl;
    return valid ? 0 : exitInvalid;
  }
  return usage(err);
}
