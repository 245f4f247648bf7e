#include "app/admin/AdminCf.h"
#include "host/db/ZfError.h"
#include "host/support/ZfAnaIoccGen.h"
#include "host/support/ZfCodiceFiscale.h"
#include "host/support/ZfFilterString.h"
#include "host/support/ZfFormat.h"
#include "host/support/ZfNormalizeString.h"

#include <QTest>

#include <functional>

// Check characters below come from the published odd/even tables (verified against published codes such as
// RSSMRA85T10A562S, CCCFBA85D03L219P and RSSMRA75C22H501I); omocodic and broken codes carry a check character
// that is right for their first fifteen characters, so only the fault named in the row makes them fail.
class TestSupport : public QObject {
  Q_OBJECT

 private slots:
  void makeCodiceFiscale_data();
  void makeCodiceFiscale();
  void makeCodiceFiscaleRejects_data();
  void makeCodiceFiscaleRejects();
  void controlCodiceFiscale_data();
  void controlCodiceFiscale();
  void normalizeString_data();
  void normalizeString();
  void filterString_data();
  void filterString();
  void anaIoccGenIgnoresSpelling_data();
  void anaIoccGenIgnoresSpelling();
  void anaIoccGenIsStable();
  void anaIoccGenTellsPersonsApart();
  void format_data();
  void format();
  void formatRejects_data();
  void formatRejects();
  void padL_data();
  void padL();
  void taxCodeCommand_data();
  void taxCodeCommand();
};

namespace {

QString errorMessage(const std::function<void()> &call) {
  try {
    call();
  } catch (const EZfError &e) {
    return e.Message();
  }
  return {};
}

}  // namespace

void TestSupport::makeCodiceFiscale_data() {
  QTest::addColumn<QString>("surname");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("place");
  QTest::addColumn<QChar>("sex");
  QTest::addColumn<QDate>("birthDate");
  QTest::addColumn<QString>("expected");

  QTest::newRow("published example") << "Rossi" << "Mario" << "A562" << QChar('M') << QDate(1985, 12, 10)
                                     << "RSSMRA85T10A562S";
  QTest::newRow("published, Torino") << "Caccamo" << "Fabio" << "L219" << QChar('M') << QDate(1985, 4, 3)
                                     << "CCCFBA85D03L219P";
  QTest::newRow("woman, day plus 40") << "Bianchi" << "Giulia" << "F205" << QChar('F') << QDate(1990, 3, 5)
                                      << "BNCGLI90C45F205Y";
  QTest::newRow("woman born on the 31st") << "Verdi" << "Anna" << "H501" << QChar('f') << QDate(2001, 1, 31)
                                          << "VRDNNA01A71H501T";
  QTest::newRow("born abroad, USA") << "Smith" << "John" << "Z404" << QChar('M') << QDate(1970, 7, 4)
                                    << "SMTJHN70L04Z404U";
  QTest::newRow("born abroad, umlauts") << "Müller" << "Jürgen" << "z112" << QChar('m') << QDate(1962, 9, 15)
                                        << "MLLJGN62P15Z112F";
  QTest::newRow("short surname and name") << "Fo" << "Al" << "E734" << QChar('M') << QDate(1926, 3, 24)
                                          << "FOXLAX26C24E734R";
  QTest::newRow("two vowels only") << "Re" << "Ai" << "L219" << QChar('F') << QDate(1999, 11, 1)
                                   << "REXAIX99S41L219H";
  QTest::newRow("name with 4+ consonants") << "Esposito" << "Gianfranco" << "F839" << QChar('M')
                                           << QDate(1975, 6, 30) << "SPSGFR75H30F839K";
  QTest::newRow("compound name") << "De Luca" << "Maria Grazia" << "L736" << QChar('F') << QDate(1968, 10, 9)
                                 << "DLCMGR68R49L736N";
  QTest::newRow("apostrophe and accent") << "D'Angelo" << "Nicolò" << "F839" << QChar('M') << QDate(2010, 2, 28)
                                         << "DNGNCL10B28F839D";
  QTest::newRow("accented vowel used") << "Dell'Acqua" << "Noè" << "A662" << QChar('M') << QDate(1950, 8, 12)
                                       << "DLLNOE50M12A662J";
  QTest::newRow("year 1900") << "Rossi" << "Mario" << "A562" << QChar('M') << QDate(1900, 1, 1)
                             << "RSSMRA00A01A562G";
  QTest::newRow("29 February 2000") << "  rossi " << "MARIO" << " a562 " << QChar('M') << QDate(2000, 2, 29)
                                    << "RSSMRA00B29A562C";
}

void TestSupport::makeCodiceFiscale() {
  QFETCH(QString, surname);
  QFETCH(QString, name);
  QFETCH(QString, place);
  QFETCH(QChar, sex);
  QFETCH(QDate, birthDate);
  QFETCH(QString, expected);

  const QString code = MakeCodiceFiscale(surname, name, place, sex, birthDate);
  QCOMPARE(code, expected);
  QVERIFY(ControlCodiceFiscale(code));
}

void TestSupport::makeCodiceFiscaleRejects_data() {
  QTest::addColumn<QString>("surname");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("place");
  QTest::addColumn<QChar>("sex");
  QTest::addColumn<QDate>("birthDate");

  const QDate date(1985, 12, 10);
  QTest::newRow("sex not specified") << "Rossi" << "Mario" << "A562" << QChar('N') << date;
  QTest::newRow("sex missing") << "Rossi" << "Mario" << "A562" << QChar() << date;
  QTest::newRow("no place code") << "Rossi" << "Mario" << "" << QChar('M') << date;
  QTest::newRow("place code too short") << "Rossi" << "Mario" << "A56" << QChar('M') << date;
  QTest::newRow("place code without letter") << "Rossi" << "Mario" << "1562" << QChar('M') << date;
  QTest::newRow("place code with letters") << "Rossi" << "Mario" << "AB62" << QChar('M') << date;
  QTest::newRow("invalid date") << "Rossi" << "Mario" << "A562" << QChar('M') << QDate();
  QTest::newRow("surname without letters") << "' -" << "Mario" << "A562" << QChar('M') << date;
  QTest::newRow("empty name") << "Rossi" << "" << "A562" << QChar('M') << date;
}

void TestSupport::makeCodiceFiscaleRejects() {
  QFETCH(QString, surname);
  QFETCH(QString, name);
  QFETCH(QString, place);
  QFETCH(QChar, sex);
  QFETCH(QDate, birthDate);

  const QString message = errorMessage([&] { MakeCodiceFiscale(surname, name, place, sex, birthDate); });
  QVERIFY2(!message.isEmpty(), "EZfError with a message expected");
}

void TestSupport::controlCodiceFiscale_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<bool>("valid");

  QTest::newRow("published") << "RSSMRA85T10A562S" << true;
  QTest::newRow("published, Roma") << "RSSMRA75C22H501I" << true;
  QTest::newRow("lower case and blanks") << "  rssmra85t10a562s " << true;
  QTest::newRow("woman, day 71") << "RSSMRA85T71A562X" << true;
  QTest::newRow("omocodic, last digit") << "RSSMRA85T10A56NH" << true;
  QTest::newRow("omocodic, every digit") << "RSSMRAURTMLARSNL" << true;
  QTest::newRow("published omocodic") << "CCCFBA85D03L2MVP" << true;
  QTest::newRow("published omocodic, day") << "CCCFBA85DLPLNMVL" << true;
  QTest::newRow("omocodic woman day") << "BNCGLI90C4RF205T" << true;
  QTest::newRow("wrong check character") << "RSSMRA85T10A562T" << false;
  QTest::newRow("omocodic with old check") << "RSSMRA85T10A56NS" << false;
  QTest::newRow("too short") << "RSSMRA85T10A562" << false;
  QTest::newRow("too long") << "RSSMRA85T10A562SS" << false;
  QTest::newRow("empty") << "" << false;
  QTest::newRow("inner blank") << "RSSMRA85T10 A562S" << false;
  QTest::newRow("digit in surname") << "R5SMRA85T10A562F" << false;
  QTest::newRow("non-omocodic letter in year") << "RSSMRAA5T10A562A" << false;
  QTest::newRow("digit as place letter") << "RSSMRA85T105562X" << false;
  QTest::newRow("month letter F") << "RSSMRA85F10A562R" << false;
  QTest::newRow("day 00") << "RSSMRA85T00A562R" << false;
  QTest::newRow("day 32") << "RSSMRA85T32A562Y" << false;
  QTest::newRow("day 40") << "RSSMRA85T40A562V" << false;
  QTest::newRow("day 72") << "RSSMRA85T72A562C" << false;
  QTest::newRow("accented letter") << "RSSMRÀ85T10A562S" << false;
  QTest::newRow("company number") << "01234567890" << false;
}

void TestSupport::controlCodiceFiscale() {
  QFETCH(QString, code);
  QFETCH(bool, valid);

  QCOMPARE(ControlCodiceFiscale(code), valid);
}

void TestSupport::normalizeString_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("extraAlphabet");
  QTest::addColumn<QChar>("separator");
  QTest::addColumn<QString>("expected");

  const QChar blank(' ');
  QTest::newRow("already normal") << "De Luca" << "" << blank << "De Luca";
  QTest::newRow("accents kept, case kept") << "Nicolò Noè" << "" << blank << "Nicolò Noè";
  QTest::newRow("decomposed accent kept") << QString("Nicolo\u0300") << "" << blank << QString("Nicolo\u0300");
  QTest::newRow("apostrophe") << "D'Angelo" << "" << blank << "D Angelo";
  QTest::newRow("runs of non-letters") << "  Rossi --  Bianchi 2 " << "" << blank << "Rossi Bianchi";
  QTest::newRow("tab and digits") << "Anna\t3Maria" << "" << blank << "Anna Maria";
  QTest::newRow("only non-letters") << " '-. 12" << "" << blank << "";
  QTest::newRow("other scripts are letters") << "Ζωή Λ." << "" << blank << "Ζωή Λ";
  QTest::newRow("extra alphabet") << "D'Angelo  Dell'Acqua" << "'" << blank << "D'Angelo Dell'Acqua";
  QTest::newRow("other separator") << "De  Luca'Rossi" << "" << QChar('_') << "De_Luca_Rossi";
}

void TestSupport::normalizeString() {
  QFETCH(QString, text);
  QFETCH(QString, extraAlphabet);
  QFETCH(QChar, separator);
  QFETCH(QString, expected);

  QCOMPARE(TJQRNormalizeString(text, extraAlphabet, separator), expected);
}

void TestSupport::filterString_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("extra");
  QTest::addColumn<QString>("expected");

  QTest::newRow("upper case, blanks removed") << "De Luca" << "" << "DELUCA";
  QTest::newRow("accents removed") << "Nicolò Noè Çelik" << "" << "NICOLONOECELIK";
  QTest::newRow("decomposed accent removed") << QString("Nicolo\u0300") << "" << "NICOLO";
  QTest::newRow("undecomposable letters") << "Łukasz Ørsted Straße Æsa" << "" << "LUKASZORSTEDSTRASSEAESA";
  QTest::newRow("apostrophe kept without extra") << "D'Angelo" << "" << "D'ANGELO";
  QTest::newRow("apostrophe removed as extra") << "D'Angelo Dell'Acqua" << "'" << "DANGELODELLACQUA";
  QTest::newRow("every blank kind") << "a\tb\nc  d" << "" << "ABCD";
  QTest::newRow("other scripts untouched") << "김 민준" << "" << "김민준";
  QTest::newRow("several extra characters") << "Rossi-Bianchi, Anna" << "-," << "ROSSIBIANCHIANNA";
}

void TestSupport::filterString() {
  QFETCH(QString, text);
  QFETCH(QString, extra);
  QFETCH(QString, expected);

  QCOMPARE(TJQRFilterString(text, extra), expected);
}

void TestSupport::anaIoccGenIgnoresSpelling_data() {
  QTest::addColumn<QString>("surname");
  QTest::addColumn<QString>("name");

  QTest::newRow("as typed") << "D'Angelo" << "Nicolò";
  QTest::newRow("upper case without accent") << "D ANGELO" << "NICOLO";
  QTest::newRow("lower case, extra blanks") << "  d'angelo " << "nicolò  ";
  QTest::newRow("decomposed accent") << "D-Angelo" << QString("Nicolo\u0300");
}

void TestSupport::anaIoccGenIgnoresSpelling() {
  QFETCH(QString, surname);
  QFETCH(QString, name);

  const QDate birthDate(2010, 2, 28);
  QCOMPARE(TJQRAnaIoccGen(surname, name, birthDate), TJQRAnaIoccGen("D'Angelo", "Nicolò", birthDate));
}

void TestSupport::anaIoccGenIsStable() {
  // FNV-1a of "D ANGELO|NICOLO|20100228", computed apart from this code: stored codes must never change.
  QCOMPARE(TJQRAnaIoccGen("D'Angelo", "Nicolò", QDate(2010, 2, 28)), 1474577118);
  QCOMPARE(TJQRAnaIoccGen("Rossi", "Mario", QDate(1985, 12, 10)), 981430742);
}

void TestSupport::anaIoccGenTellsPersonsApart() {
  const qint32 mario = TJQRAnaIoccGen("Rossi", "Mario", QDate(1985, 12, 10));
  QVERIFY(mario >= 0);
  QVERIFY(TJQRAnaIoccGen("Rossi", "Mario", QDate(1985, 12, 11)) != mario);
  QVERIFY(TJQRAnaIoccGen("Rossi", "Maria", QDate(1985, 12, 10)) != mario);
  QVERIFY(TJQRAnaIoccGen("Mario", "Rossi", QDate(1985, 12, 10)) != mario);
  QVERIFY(TJQRAnaIoccGen("Ross", "IMario", QDate(1985, 12, 10)) != mario);
}

void TestSupport::format_data() {
  QTest::addColumn<QString>("fmt");
  QTest::addColumn<QVariantList>("args");
  QTest::addColumn<QString>("expected");

  QTest::newRow("plain text") << "Nessun segnaposto" << QVariantList{} << "Nessun segnaposto";
  QTest::newRow("d and s in order") << "(ana.ianaid = %d) AND (s = '%s')" << QVariantList{17, QString("D''Angelo")}
                                    << "(ana.ianaid = 17) AND (s = 'D''Angelo')";
  QTest::newRow("percent sign") << "100%% di %d" << QVariantList{5} << "100% di 5";
  QTest::newRow("negative and 64-bit") << "%d %d" << QVariantList{-42, qlonglong(1) << 40} << "-42 1099511627776";
  QTest::newRow("width right-aligns") << "[%5d][%5s]" << QVariantList{42, QString("ab")} << "[   42][   ab]";
  QTest::newRow("minus left-aligns") << "[%-5d][%-5s]" << QVariantList{42, QString("ab")} << "[42   ][ab   ]";
  QTest::newRow("d precision pads with zeros") << "%.5d|%.5d|%8.3d" << QVariantList{42, -42, 7}
                                               << "00042|-00042|     007";
  QTest::newRow("short value ignores precision") << "%.2d" << QVariantList{12345} << "12345";
  const QString abcdef("abcdef");
  QTest::newRow("s precision truncates") << "[%.3s][%-6.3s][%2s]" << QVariantList{abcdef, abcdef, abcdef}
                                         << "[abc][abc   ][abcdef]";
  QTest::newRow("unsigned") << "%u %u" << QVariantList{7u, -1} << "7 4294967295";
  QTest::newRow("hex upper case") << "%x %.4x %x" << QVariantList{255, 10, -1} << "FF 000A FFFFFFFF";
  QTest::newRow("fixed") << "%f %.3f %.0f %8.1f" << QVariantList{3.14159, 2.5, 2.6, -1.26} << "3.14 2.500 3     -1.3";
  QTest::newRow("fixed takes integers") << "%.1f" << QVariantList{3} << "3.0";
  QTest::newRow("char and upper-case conversion") << "%s-%S-%D" << QVariantList{QChar('x'), QString("y"), 4}
                                                  << "x-y-4";
  QTest::newRow("null values of their type")
      << "[%d][%s]" << QVariantList{QVariant(QMetaType::fromType<int>()), QVariant(QMetaType::fromType<QString>())}
      << "[0][]";
  QTest::newRow("extra arguments ignored") << "%d" << QVariantList{1, 2} << "1";
  QTest::newRow("multi-line message") << "%s \nè un comune non più valido\n(fine validità: %s)"
                                      << QVariantList{QString("Roma (RM)"), QString("31/12/1999")}
                                      << "Roma (RM) \nè un comune non più valido\n(fine validità: 31/12/1999)";
  QTest::newRow("batch report line")
      << "%-25.25s  %-25.25s  %-10.10s  %-20.20s "
      << QVariantList{QString("ROSSI"), QString("MARIO"), QString("01/02/1990"), QString("RSSMRA90B01A562Z")}
      << QString("ROSSI") + QString(20, ' ') + "  " + "MARIO" + QString(20, ' ') + "  " + "01/02/1990" + "  " +
             "RSSMRA90B01A562Z" + QString(4, ' ') + " ";
  QTest::newRow("batch report line, long surname")
      << "%-25.25s  %-25.25s  %-10.10s  %-20.20s "
      << QVariantList{QString("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"), QString("MARIO"), QString("01/02/1990"), QString()}
      << QString("ABCDEFGHIJKLMNOPQRSTUVWXY") + "  " + "MARIO" + QString(20, ' ') + "  " + "01/02/1990" + "  " +
             QString(20, ' ') + " ";
}

void TestSupport::format() {
  QFETCH(QString, fmt);
  QFETCH(QVariantList, args);
  QFETCH(QString, expected);

  QCOMPARE(Format(fmt, args), expected);
}

void TestSupport::formatRejects_data() {
  QTest::addColumn<QString>("fmt");
  QTest::addColumn<QVariantList>("args");
  QTest::addColumn<QString>("reason");

  QTest::newRow("missing argument") << "%d and %s" << QVariantList{1} << "manca l'argomento 2 per %s";
  QTest::newRow("no arguments") << "ID = %d" << QVariantList{} << "manca l'argomento 1 per %d";
  QTest::newRow("d with text") << "%d" << QVariantList{QString("12")} << "%d richiede un numero intero";
  QTest::newRow("d with real") << "%5d" << QVariantList{1.5} << "%5d richiede un numero intero";
  QTest::newRow("x with text") << "%x" << QVariantList{QString("ff")} << "%x richiede un numero intero";
  QTest::newRow("f with text") << "%.2f" << QVariantList{QString("1.5")} << "%.2f richiede un numero";
  QTest::newRow("s with number") << "%-10s" << QVariantList{12} << "%-10s richiede un testo";
  QTest::newRow("s with nothing") << "%s" << QVariantList{QVariant()} << "%s richiede un testo";
  QTest::newRow("unknown conversion") << "%q" << QVariantList{1} << "specifica \"%q\" non riconosciuta";
  QTest::newRow("star width") << "%*d" << QVariantList{5, 1} << "specifica \"%*\" non riconosciuta";
  QTest::newRow("lone percent at end") << "100%" << QVariantList{} << "specifica \"%\" non riconosciuta";
}

void TestSupport::formatRejects() {
  QFETCH(QString, fmt);
  QFETCH(QVariantList, args);
  QFETCH(QString, reason);

  const QString message = errorMessage([&] { Format(fmt, args); });
  QVERIFY2(message.contains(reason), qPrintable(QString("message was: \"%1\"").arg(message)));
}

void TestSupport::padL_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("length");
  QTest::addColumn<QChar>("fill");
  QTest::addColumn<QString>("expected");

  QTest::newRow("registry code") << "42" << 10 << QChar('0') << "0000000042";
  QTest::newRow("zero code") << "0" << 10 << QChar('0') << "0000000000";
  QTest::newRow("default blank") << "ab" << 4 << QChar(' ') << "  ab";
  QTest::newRow("exact length") << "abcd" << 4 << QChar('0') << "abcd";
  QTest::newRow("longer kept whole") << "12345678901" << 10 << QChar('0') << "12345678901";
  QTest::newRow("empty") << "" << 3 << QChar('*') << "***";
}

void TestSupport::padL() {
  QFETCH(QString, text);
  QFETCH(int, length);
  QFETCH(QChar, fill);
  QFETCH(QString, expected);

  QCOMPARE(PadL(text, length, fill), expected);
}

void TestSupport::taxCodeCommand_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("out");
  QTest::addColumn<bool>("errorShown");

  QTest::newRow("compute, ISO date") << QStringList{"compute", "Rossi", "Mario", "M", "1985-12-10", "A562"} << 0
                                     << "RSSMRA85T10A562S\n" << false;
  QTest::newRow("compute, Italian date") << QStringList{"compute", "D'Angelo", "Nicolò", "m", "28/02/2010", "f839"}
                                         << 0 << "DNGNCL10B28F839D\n" << false;
  QTest::newRow("compute, bad sex") << QStringList{"compute", "Rossi", "Mario", "X", "1985-12-10", "A562"} << 2 << ""
                                    << true;
  QTest::newRow("compute, long sex") << QStringList{"compute", "Rossi", "Mario", "Maschio", "1985-12-10", "A562"} << 2
                                     << "" << true;
  QTest::newRow("compute, bad date") << QStringList{"compute", "Rossi", "Mario", "M", "1985-02-30", "A562"} << 2 << ""
                                     << true;
  QTest::newRow("compute, bad place") << QStringList{"compute", "Rossi", "Mario", "M", "1985-12-10", "Roma"} << 2 << ""
                                      << true;
  QTest::newRow("compute, missing place") << QStringList{"compute", "Rossi", "Mario", "M", "1985-12-10"} << 2 << ""
                                          << true;
  QTest::newRow("check, valid") << QStringList{"check", "rssmra85t10a562s"} << 0 << "valido\n" << false;
  QTest::newRow("check, omocodic") << QStringList{"check", "RSSMRAURTMLARSNL"} << 0 << "valido\n" << false;
  QTest::newRow("check, invalid")
      << QStringList{"check", "RSSMRA85T10A562T"} << 1
      << "non valido: il carattere di controllo è \"T\", ma per questo codice dovrebbe essere \"S\".\n" << false;
  QTest::newRow("check, no code") << QStringList{"check"} << 2 << "" << true;
  QTest::newRow("no verb") << QStringList{} << 2 << "" << true;
  QTest::newRow("unknown verb") << QStringList{"decode", "RSSMRA85T10A562S"} << 2 << "" << true;
}

void TestSupport::taxCodeCommand() {
  QFETCH(QStringList, args);
  QFETCH(int, exitCode);
  QFETCH(QString, out);
  QFETCH(bool, errorShown);

  QString outText;
  QString errText;
  QTextStream outStream(&outText);
  QTextStream errStream(&errText);
  QCOMPARE(runTaxCodeCommand(args, outStream, errStream), exitCode);
  QCOMPARE(outText, out);
  QCOMPARE(!errText.isEmpty(), errorShown);
}

QTEST_APPLESS_MAIN(TestSupport)
#include "tst_support.moc"
