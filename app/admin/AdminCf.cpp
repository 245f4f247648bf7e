#include "app/admin/AdminCf.h"

#include "app/admin/AdminMessages.h"
#include "host/db/ZfCsv.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/support/ZfCodiceFiscale.h"

#include <QDate>

namespace {

constexpr int exitInvalid = 1;
constexpr int exitUsage = adminUsage;

const QString monthLetters = QStringLiteral("ABCDEHLMPRST");
// Omocodic codes replace digits by these letters, 0 to 9.
const QString omocodiaLetters = QStringLiteral("LMNPQRSTUV");
const QStringList monthNames = {"gennaio", "febbraio", "marzo",  "aprile",  "maggio",   "giugno",
                                "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};

int usage(QTextStream &err) {
  adminError(err) << "uso: segreteria-admin cf compute COGNOME NOME SESSO DATA_NASCITA CODICE_CATASTALE "
                     "[--database PATH]"
                  << Qt::endl
                  << "     segreteria-admin cf check CODICE_FISCALE" << Qt::endl
                  << "DATA_NASCITA nella forma AAAA-MM-GG o GG/MM/AAAA, SESSO M o F" << Qt::endl;
  return exitUsage;
}

QDate parseBirthDate(const QString &text) {
  const QDate iso = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
  return iso.isValid() ? iso : QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
}

// The place code names a municipality or a foreign state: in the database given, else in the shipped lists.
bool placeExists(const QString &code, const QString &database) {
  const QString wanted = code.toUpper();
  if (!database.isEmpty()) {
    TZfSQLConnection connection;
    connection.SetDatabase(database);
    connection.Open();
    TZfQuery q(&connection);
    q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM TSRPC WHERE UPPER(sSrpcCodCata) = :code AND dDelete IS NULL"));
    q.ParamByName(QStringLiteral("code")).SetAsString(wanted);
    q.Open();
    return q.Fields(0).AsInteger() > 0;
  }
  const TZfCsv municipalities = TZfCsv::Load(QStringLiteral(":/db/data/municipalities.csv"));
  for (qsizetype r = 0; r < municipalities.RowCount(); ++r)
    if (municipalities.Value(r, QStringLiteral("sSrpcCodCata")).toUpper() == wanted) return true;
  const TZfCsv states = TZfCsv::Load(QStringLiteral(":/db/data/states.csv"));
  for (qsizetype r = 0; r < states.RowCount(); ++r)
    if (states.Value(r, QStringLiteral("sStaCodice")).toUpper() == wanted) return true;
  return false;
}

int compute(const QStringList &args, const QString &database, QTextStream &out, QTextStream &err) {
  const QString &sex = args[3];
  if (sex.size() != 1) {
    adminError(err) << "sesso non valido: \"" << sex << "\" (usare M o F)" << Qt::endl;
    return exitUsage;
  }
  const QDate birthDate = parseBirthDate(args[4]);
  if (!birthDate.isValid()) {
    adminError(err) << "data di nascita non valida: \"" << args[4] << "\" (usare AAAA-MM-GG o GG/MM/AAAA)" << Qt::endl;
    return exitUsage;
  }
  if (birthDate > QDate::currentDate()) {
    adminError(err) << "la data di nascita " << birthDate.toString(QStringLiteral("dd/MM/yyyy")) << " è nel futuro."
                    << Qt::endl;
    return exitUsage;
  }
  try {
    const QString code = MakeCodiceFiscale(args[1], args[2], args[5], sex[0], birthDate);
    if (!placeExists(args[5], database)) {
      adminError(err) << "il codice del luogo di nascita \"" << args[5].toUpper()
                      << "\" non corrisponde a nessun comune o stato"
                      << (database.isEmpty() ? QStringLiteral(" degli elenchi forniti") : QStringLiteral(" della base dati"))
                      << "." << Qt::endl;
      return exitUsage;
    }
    out << code << Qt::endl;
    return 0;
  } catch (const EZfError &e) {
    if (e.Kind() != TZfErrorKind::General) throw;
    adminError(err) << e.Message() << Qt::endl;
    return exitUsage;
  }
}

int digitAt(const QString &code, int index) {
  const QChar c = code.at(index);
  return c.isDigit() ? c.digitValue() : int(omocodiaLetters.indexOf(c));
}

QChar checkCharacter(const QString &code) {
  static const int odd[] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
  int sum = 0;
  for (int i = 0; i < 15; ++i) {
    const QChar c = code.at(i);
    const int value = c.isDigit() ? c.digitValue() : c.unicode() - 'A';
    sum += (i % 2 == 0) ? odd[value] : value;
  }
  return QChar('A' + sum % 26);
}

}  // namespace

QString TaxCodeProblem(const QString &input) {
  const QString code = input.trimmed().toUpper();
  if (code.size() != 16) return QStringLiteral("il codice ha %1 caratteri invece di 16.").arg(code.size());
  static const QList<int> letterPlaces = {0, 1, 2, 3, 4, 5, 8, 11, 15};
  for (int i = 0; i < 16; ++i) {
    const QChar c = code.at(i);
    const bool letter = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
    if (letterPlaces.contains(i) ? !letter : !(c.isDigit() || omocodiaLetters.contains(c)))
      return QStringLiteral("il carattere \"%1\" in posizione %2 non è ammesso: lì va %3.")
          .arg(c)
          .arg(i + 1)
          .arg(letterPlaces.contains(i) ? QStringLiteral("una lettera")
                                        : QStringLiteral("una cifra (o una lettera L-V di un codice omocodico)"));
  }
  const int month = int(monthLetters.indexOf(code.at(8)));
  if (month < 0)
    return QStringLiteral("la lettera del mese \"%1\" non esiste (sono A B C D E H L M P R S T).").arg(code.at(8));
  int day = digitAt(code, 9) * 10 + digitAt(code, 10);
  if (day > 40) day -= 40;
  if (day < 1 || day > 31)
    return QStringLiteral("il giorno di nascita %1 non è valido (da 01 a 31, da 41 a 71 per le donne).")
        .arg(code.mid(9, 2));
  if (day > QDate(2000, month + 1, 1).daysInMonth())
    return QStringLiteral("il giorno %1 non esiste nel mese di %2.").arg(day).arg(monthNames.at(month));
  const QChar expected = checkCharacter(code);
  if (code.at(15) != expected)
    return QStringLiteral("il carattere di controllo è \"%1\", ma per questo codice dovrebbe essere \"%2\".")
        .arg(code.at(15))
        .arg(expected);
  return {};
}

int runTaxCodeCommand(const QStringList &args, QTextStream &out, QTextStream &err) {
  QStringList rest = args;
  QString database;
  const qsizetype at = rest.indexOf(QStringLiteral("--database"));
  if (at >= 0) {
    if (at + 1 >= rest.size()) return usage(err);
    database = rest.at(at + 1);
    rest.remove(at, 2);
  }
  const QString verb = rest.value(0);
  if (verb == QLatin1String("compute") && rest.size() == 6) return compute(rest, database, out, err);
  if (verb == QLatin1String("check") && rest.size() == 2) {
    const QString problem = TaxCodeProblem(rest[1]);
    const bool valid = problem.isEmpty() && ControlCodiceFiscale(rest[1]);
    if (valid)
      out << "valido" << Qt::endl;
    else
      out << "non valido: " << (problem.isEmpty() ? QStringLiteral("il codice non è ben formato.") : problem)
          << Qt::endl;
    return valid ? 0 : exitInvalid;
  }
  return usage(err);
}
