#include "host/support/ZfCodiceFiscale.h"

#include "host/db/ZfError.h"
#include "host/support/ZfFilterString.h"

namespace {

const QString monthLetters = QStringLiteral("ABCDEHLMPRST");
// Letters that stand for the digits 0–9 in an omocodic code.
const QString omocodeLetters = QStringLiteral("LMNPQRSTUV");
// 0-based positions of the digits that an omocodic code may replace.
constexpr int omocodePositions[] = {6, 7, 9, 10, 12, 13, 14};

bool isAsciiLetter(QChar c) { return c >= u'A' && c <= u'Z'; }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isVowel(QChar c) { return QStringLiteral("AEIOU").contains(c); }

// Values of a character in an odd (1st, 3rd, …) position; digits take the value of the letter at the same index.
constexpr int oddValues[26] = {1,  0,  5,  7,  9,  13, 15, 17, 19, 21, 2,  4,  18,
                               20, 11, 3,  6,  8,  12, 14, 16, 10, 22, 25, 24, 23};

int alphabetIndex(QChar c) { return isAsciiDigit(c) ? c.unicode() - u'0' : c.unicode() - u'A'; }

QChar checkCharacter(QStringView first15) {
  int sum = 0;
  for (int i = 0; i < 15; ++i) {
    const int index = alphabetIndex(first15[i]);
    sum += i % 2 == 0 ? oddValues[index] : index;
  }
  return QChar(u'A' + sum % 26);
}

QString upperLatinLetters(const QString &text) {
  QString letters;
  for (const QChar c : ZfRemoveAccents(text).toUpper())
    if (isAsciiLetter(c)) letters.append(c);
  return letters;
}

// Consonants then vowels, filled with X to three; a first name with four or more consonants gives its
// first, third and fourth consonant instead.
QString namePart(const QString &text, bool firstName, const QString &what) {
  const QString letters = upperLatinLetters(text);
  if (letters.isEmpty()) throw EZfError(QStringLiteral("%1 non contiene lettere utili al codice fiscale").arg(what));
  QString consonants;
  QString vowels;
  for (const QChar c : letters) (isVowel(c) ? vowels : consonants).append(c);
  if (firstName && consonants.size() >= 4) return QString(consonants[0]) + consonants[2] + consonants[3];
  return (consonants + vowels + QStringLiteral("XXX")).left(3);
}

// The digit an omocodic letter stands for, or the character itself.
QChar decodeOmocode(QChar c) {
  const qsizetype digit = omocodeLetters.indexOf(c);
  return digit < 0 ? c : QChar(char16_t(u'0' + digit));
}

}  // namespace

QString MakeCodiceFiscale(const QString &surname, const QString &name, const QString &cadastralCode, QChar sex,
                          const QDate &birthDate) {
  const QChar sexLetter = sex.toUpper();
  if (sexLetter != u'M' && sexLetter != u'F')
    throw EZfError(QStringLiteral("Sesso non valido per il codice fiscale: serve M o F"));
  const QString place = cadastralCode.trimmed().toUpper();
  if (place.size() != 4 || !isAsciiLetter(place[0]) || !isAsciiDigit(place[1]) || !isAsciiDigit(place[2]) ||
      !isAsciiDigit(place[3]))
    throw EZfError(QStringLiteral("Codice catastale del luogo di nascita non valido: \"%1\"").arg(cadastralCode));
  if (!birthDate.isValid() || birthDate.year() < 1)
    throw EZfError(QStringLiteral("Data di nascita non valida per il codice fiscale"));

  const int day = birthDate.day() + (sexLetter == u'F' ? 40 : 0);
  const QString first15 = namePart(surname, false, QStringLiteral("Il cognome")) +
                          namePart(name, true, QStringLiteral("Il nome")) +
                          QStringLiteral("%1").arg(birthDate.year() % 100, 2, 10, QLatin1Char('0')) +
                          monthLetters[birthDate.month() - 1] + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')) +
                          place;
  return first15 + checkCharacter(first15);
}

bool ControlCodiceFiscale(const QString &code) {
  const QString cf = code.trimmed().toUpper();
  if (cf.size() != 16) return false;
  for (int i : {0, 1, 2, 3, 4, 5, 8, 11, 15})
    if (!isAsciiLetter(cf[i])) return false;
  QString decoded = cf;
  for (int i : omocodePositions) {
    decoded[i] = decodeOmocode(cf[i]);
    if (!isAsciiDigit(decoded[i])) return false;
  }
  if (!monthLetters.contains(cf[8])) return false;
  const int day = decoded.mid(9, 2).toInt();
  if (!((day >= 1 && day <= 31) || (day >= 41 && day <= 71))) return false;
  return checkCharacter(cf) == cf[15];
}
