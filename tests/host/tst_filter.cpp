#include "host/data/ZfFilterExpression.h"
#include "host/db/ZfError.h"

#include <QTest>

namespace {

// One row of a small list: the fields the expressions name.
struct Row {
  QString cognome;
  QVariant classe;  // integer or null
  QDate nato;
};

const QStringList names = {"COGNOME", "CLASSE", "NATO"};
const TZfFieldType types[] = {TZfFieldType::String, TZfFieldType::Integer, TZfFieldType::Date};

const Row rows[] = {
    {"ROSSI", 1, QDate(2010, 5, 1)},     {"D'ANGELO", 2, QDate(2011, 1, 15)}, {"rossini", QVariant(), QDate()},
    {"BIANCHI", 3, QDate(2009, 12, 31)}, {"ROSSO", 10, QDate(2010, 5, 1)},
};

QStringList matching(const QString &text) {
  TZfFilterExpression e = TZfFilterExpression::Parse(text);
  e.Bind([](const QString &name, TZfFieldType *type) {
    const int i = int(names.indexOf(name.toUpper()));
    if (i >= 0) *type = types[i];
    return i;
  });
  QStringList result;
  for (const Row &r : rows) {
    const bool ok = e.Matches([&](int field) -> QVariant {
      if (field == 0) return r.cognome;
      if (field == 1) return r.classe.isNull() ? ZfNullOf(TZfFieldType::Integer) : r.classe;
      return r.nato.isValid() ? QVariant(r.nato) : ZfNullOf(TZfFieldType::Date);
    });
    if (ok) result << r.cognome;
  }
  return result;
}

}  // namespace

class TestFilter : public QObject {
  Q_OBJECT

 private slots:
  void matches_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty: every row") << "" << QStringList{"ROSSI", "D'ANGELO", "rossini", "BIANCHI", "ROSSO"};
    QTest::newRow("like prefix, case kept") << "COGNOME LIKE 'ROSS%'" << QStringList{"ROSSI", "ROSSO"};
    QTest::newRow("like one character") << "cognome like 'ROSS_'" << QStringList{"ROSSI", "ROSSO"};
    QTest::newRow("like inside") << "COGNOME LIKE '%ANG%'" << QStringList{"D'ANGELO"};
    QTest::newRow("not like") << "COGNOME NOT LIKE 'R%'" << QStringList{"D'ANGELO", "rossini", "BIANCHI"};
    QTest::newRow("doubled apostrophe") << "COGNOME = 'D''ANGELO'" << QStringList{"D'ANGELO"};
    QTest::newRow("different") << "COGNOME <> 'ROSSI'" << QStringList{"D'ANGELO", "rossini", "BIANCHI", "ROSSO"};
    QTest::newRow("numbers, not text order") << "CLASSE > 2" << QStringList{"BIANCHI", "ROSSO"};
    QTest::newRow("number as text") << "CLASSE = '10'" << QStringList{"ROSSO"};
    QTest::newRow("null never compares") << "CLASSE < 100" << QStringList{"ROSSI", "D'ANGELO", "BIANCHI", "ROSSO"};
    QTest::newRow("is null") << "CLASSE IS NULL" << QStringList{"rossini"};
    QTest::newRow("is not null") << "NATO IS NOT NULL" << QStringList{"ROSSI", "D'ANGELO", "BIANCHI", "ROSSO"};
    QTest::newRow("date, iso") << "NATO = '2010-05-01'" << QStringList{"ROSSI", "ROSSO"};
    QTest::newRow("date, italian") << "NATO >= '01/01/2011'" << QStringList{"D'ANGELO"};
    QTest::newRow("and binds before or") << "CLASSE = 1 OR CLASSE = 3 AND COGNOME = 'ROSSI'" << QStringList{"ROSSI"};
    QTest::newRow("parentheses") << "(CLASSE = 1 OR CLASSE = 3) AND COGNOME LIKE 'B%'" << QStringList{"BIANCHI"};
    QTest::newRow("not") << "NOT (COGNOME LIKE 'ROSS%' OR CLASSE IS NULL)" << QStringList{"D'ANGELO", "BIANCHI"};
    QTest::newRow("deep but sane") << QString(50, QLatin1Char('(')) + "CLASSE = 1" + QString(50, QLatin1Char(')'))
                                   << QStringList{"ROSSI"};
    QTest::newRow("decimal literal on integers") << "CLASSE > 1.5 AND CLASSE < 3" << QStringList{"D'ANGELO"};
    QTest::newRow("school-year filter") << "((COGNOME = 'ROSSI') OR (CLASSE IS NULL)) "
                                        << QStringList{"ROSSI", "rossini"};
  }

  void matches() {
    QFETCH(QString, expression);
    QFETCH(QStringList, expected);
    QCOMPARE(matching(expression), expected);
  }

  void malformed_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no value") << "COGNOME = "
                              << "la fine del testo";
    QTest::newRow("unclosed parenthesis") << "(COGNOME = 'A'"
                                          << "atteso \")\"";
    QTest::newRow("unclosed literal") << "COGNOME = 'ROSSI"
                                      << "apici non chiuso";
    QTest::newRow("no comparison") << "COGNOME 'ROSSI'"
                                   << "un confronto";
    QTest::newRow("dangling and") << "COGNOME = 'A' AND"
                                  << "un campo o un valore";
    QTest::newRow("is without null") << "CLASSE IS 3"
                                     << "NULL";
    QTest::newRow("trailing text") << "CLASSE = 1 2"
                                   << "testo inatteso";
    QTest::newRow("unknown field") << "ETA > 3"
                                   << "il campo ETA non esiste";
    QTest::newRow("value unfit for its field") << "CLASSE = 'prima'"
                                               << "non è adatto al campo CLASSE";
    QTest::newRow("bad date") << "NATO = '31/02/2010'"
                              << "non è adatto al campo NATO";
    QTest::newRow("nested too deep") << QString(5000, QLatin1Char('(')) + "CLASSE = 1" + QString(5000, QLatin1Char(')'))
                                     << "annidata";
    QTest::newRow("too many negations") << QString("NOT ").repeated(100000) + "CLASSE = 1"
                                        << "annidata";
  }

  void malformed() {
    QFETCH(QString, expression);
    QFETCH(QString, reason);
    try {
      matching(expression);
      QFAIL("no error");
    } catch (const EZfError &e) {
      QVERIFY2(e.Message().startsWith(QLatin1String("Filtro non valido")), qPrintable(e.Message()));
      QVERIFY2(e.Message().contains(reason), qPrintable(e.Message()));
    }
  }
};

QTEST_GUILESS_MAIN(TestFilter)
#include "tst_filter.moc"
