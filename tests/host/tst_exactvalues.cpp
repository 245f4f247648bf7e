#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/data/ZfDatasetModel.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfDecimal.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfWallClock.h"

#include <QTest>

namespace {

// One row per value under test; each value column is read, saved back by an unrelated edit and filtered on.
const char *fixture = R"(
CREATE TABLE T_EXACT (
  ID INTEGER NOT NULL PRIMARY KEY,
  N92 NUMERIC(9,2),
  N182 NUMERIC(18,2),
  N184 NUMERIC(18,4),
  BIG BIGINT,
  TS TIMESTAMP,
  NOTE VARCHAR(20)
);
)";

const QString selectAll = QStringLiteral("SELECT e.ID, e.N92, e.N182, e.N184, e.BIG, e.TS, e.NOTE FROM T_EXACT e");

}  // namespace

class TestExactValues : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> connection;
  int nextId = 1;

  // The value goes in as SQL text, so the server alone decides what is stored.
  int insertRaw(const QString &column, const QString &literal) {
    const int id = nextId++;
    ZfTest::exec(connection.get(),
                 QStringLiteral("INSERT INTO T_EXACT (ID, %1) VALUES (%2, %3)").arg(column).arg(id).arg(literal));
    return id;
  }

  // The stored value as the server writes it in text.
  QString serverText(const QString &column, int id) {
    return ZfTest::scalar(connection.get(),
                          QStringLiteral("SELECT CAST(%1 AS VARCHAR(40)) FROM T_EXACT WHERE ID = %2").arg(column).arg(id))
        .toString();
  }

  std::unique_ptr<TZfQueryCollection> list() {
    auto d = std::make_unique<TZfQueryCollection>();
    d->setObjectName(QStringLiteral("xqcExact"));
    d->SetConnection(connection.get());
    d->SetCommandText(selectAll);
    d->SetAutoBuildSQL(true);
    d->SetIndexFieldNames(QStringLiteral("ID"));
    d->Open();
    return d;
  }

 private slots:
  void initTestCase() {
    db = std::make_unique<ZfTestDatabase>(QString::fromUtf8(fixture));
    connection = db->Connect();
  }

  void cleanupTestCase() {
    connection.reset();
    db.reset();
  }

  void decimalsAndBigintsStayExact_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("neighbour");  // a value one unit away, which must not match
    QTest::newRow("numeric(9,2) top") << "N92" << "9999999.99" << "9999999.99" << "9999999.98";
    QTest::newRow("numeric(9,2) bottom") << "N92" << "-9999999.99" << "-9999999.99" << "-9999999.98";
    QTest::newRow("numeric(9,2) cent") << "N92" << "0.01" << "0.01" << "0.02";
    QTest::newRow("numeric(9,2) zero") << "N92" << "0" << "0.00" << "0.01";
    QTest::newRow("numeric(18,2) top") << "N182" << "9999999999999999.99" << "9999999999999999.99"
                                       << "9999999999999999.98";
    QTest::newRow("numeric(18,2) bottom") << "N182" << "-9999999999999999.99" << "-9999999999999999.99"
                                          << "-9999999999999999.98";
    QTest::newRow("numeric(18,4) long") << "N184" << "12345678901234.5678" << "12345678901234.5678"
                                        << "12345678901234.5679";
    QTest::newRow("numeric(18,4) top") << "N184" << "99999999999999.9999" << "99999999999999.9999"
                                       << "99999999999999.9998";
    QTest::newRow("numeric(18,4) small") << "N184" << "-0.0001" << "-0.0001" << "-0.0002";
    QTest::newRow("bigint top") << "BIG" << "9223372036854775807" << "9223372036854775807" << "9223372036854775806";
    QTest::newRow("bigint bottom") << "BIG" << "-9223372036854775808" << "-9223372036854775808"
                                   << "-9223372036854775807";
    QTest::newRow("bigint past double") << "BIG" << "9007199254740993" << "9007199254740993" << "9007199254740992";
  }

  void decimalsAndBigintsStayExact() {
    QFETCH(QString, column);
    QFETCH(QString, literal);
    QFETCH(QString, shown);
    QFETCH(QString, neighbour);
    const int id = insertRaw(column, literal);
    const int other = insertRaw(column, neighbour);
    const QString stored = serverText(column, id);

    auto d = list();
    QVERIFY(d->Locate(QStringLiteral("ID"), id));
    QCOMPARE(d->FieldByName(column).AsString(), shown);
    TZfDatasetModel grid;  // every digit on screen too, with the decimal comma
    grid.SetDataSet(d.get());
    QCOMPARE(grid.data(grid.index(d->RecordNo() - 1, d->FieldIndex(column))).toString(),
             QString(shown).replace(QLatin1Char('.'), QLatin1Char(',')));

    // Saving an unrelated field writes the value back as it was.
    d->Edit();
    d->FieldByName(QStringLiteral("NOTE")).SetValue(QStringLiteral("toccata"));
    d->Post();
    QCOMPARE(serverText(column, id), stored);
    QCOMPARE(d->FieldByName(column).AsString(), shown);

    // A filter on the value finds its row only, and the client order tells the two apart.
    d->SetFilter(QStringLiteral("%1 = %2").arg(column, literal));
    d->SetFiltered(true);
    QCOMPARE(d->RecordCount(), 1);
    QCOMPARE(d->FieldByName(QStringLiteral("ID")).AsInteger(), id);
    d->SetFilter(QStringLiteral("%1 IS NOT NULL AND (ID = %2 OR ID = %3)").arg(column).arg(id).arg(other));
    d->SetIndexFieldNames(column);
    QCOMPARE(d->RecordCount(), 2);
    d->First();
    const bool below = ZfDecimal::Compare(ZfDecimal::Text(literal), ZfDecimal::Text(neighbour)) < 0;
    QCOMPARE(d->FieldByName(QStringLiteral("ID")).AsInteger(), below ? id : other);
  }

  void typedDecimalsAreExact_data() {
    QTest::addColumn<QVariant>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("text with a comma") << QVariant(QStringLiteral("12345678901234,5678")) << "12345678901234.5678";
    QTest::newRow("more digits rounded half up") << QVariant(QStringLiteral("1.00005")) << "1.0001";
    QTest::newRow("a double") << QVariant(0.1) << "0.1000";
  }

  void typedDecimalsAreExact() {
    QFETCH(QVariant, typed);
    QFETCH(QString, stored);
    const int id = insertRaw(QStringLiteral("NOTE"), QStringLiteral("'vuota'"));
    auto d = list();
    QVERIFY(d->Locate(QStringLiteral("ID"), id));
    d->Edit();
    d->FieldByName(QStringLiteral("N184")).SetValue(typed);
    d->Post();
    QCOMPARE(serverText(QStringLiteral("N184"), id), stored);
  }

  void aDecimalTooLongIsRefused() {
    const int id = insertRaw(QStringLiteral("NOTE"), QStringLiteral("'vuota'"));
    auto d = list();
    QVERIFY(d->Locate(QStringLiteral("ID"), id));
    d->Edit();
    QVERIFY_THROWS_EXCEPTION(EZfError, d->FieldByName(QStringLiteral("N92")).SetValue(QStringLiteral("123456789")));
    QVERIFY_THROWS_EXCEPTION(EZfError, d->FieldByName(QStringLiteral("N92")).SetValue(QStringLiteral("1.2.3")));
    d->Cancel();
  }

  void timestampsAreWallClockValues_data() {
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QDateTime>("shown");
    QTest::newRow("hour skipped in spring") << "2024-03-31 02:30:00" << ZfWallClock(QDate(2024, 3, 31), QTime(2, 30));
    QTest::newRow("hour repeated in autumn") << "2024-10-27 02:30:00"
                                             << ZfWallClock(QDate(2024, 10, 27), QTime(2, 30));
    QTest::newRow("first day") << "0001-01-01 00:00:00" << ZfWallClock(QDate(1, 1, 1), QTime(0, 0));
    QTest::newRow("last moment") << "9999-12-31 23:59:59.999"
                                 << ZfWallClock(QDate(9999, 12, 31), QTime(23, 59, 59, 999));
    QTest::newRow("below a millisecond") << "2024-01-01 10:00:00.1234"
                                         << ZfWallClock(QDate(2024, 1, 1), QTime(10, 0, 0, 123));
  }

  void timestampsAreWallClockValues() {
    QFETCH(QString, literal);
    QFETCH(QDateTime, shown);
    const int id = insertRaw(QStringLiteral("TS"), QLatin1Char('\'') + literal + QLatin1Char('\''));
    auto d = list();
    QVERIFY(d->Locate(QStringLiteral("ID"), id));
    const QDateTime read = d->FieldByName(QStringLiteral("TS")).AsDateTime();
    QVERIFY(read.isValid());
    QCOMPARE(read.date(), shown.date());
    QCOMPARE(read.time(), shown.time());

    d->Edit();
    d->FieldByName(QStringLiteral("NOTE")).SetValue(QStringLiteral("toccata"));
    d->Post();  // the row saves, whatever the local clock does at that hour
    const QString expected = shown.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    QCOMPARE(serverText(QStringLiteral("TS"), id), expected + QLatin1Char('0'));
    QCOMPARE(d->FieldByName(QStringLiteral("TS")).AsDateTime(), read);

    // A value typed as text is the same wall-clock value.
    d->Edit();
    d->FieldByName(QStringLiteral("TS")).SetValue(literal);
    QCOMPARE(d->FieldByName(QStringLiteral("TS")).AsDateTime(), read);
    d->Cancel();
  }

  void aDateTheDatabaseCannotHoldIsAConversionError_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("year 0 as text in a date") << "D" << QVariant(QStringLiteral("0000-01-01"));
    QTest::newRow("year 0 as text in a timestamp") << "TS" << QVariant(QStringLiteral("0000-01-01 10:00:00"));
    QTest::newRow("before year 1") << "D" << QVariant(QDate(-1, 1, 1));
    QTest::newRow("not a date") << "D" << QVariant(QStringLiteral("31/02/2024"));
  }

  void aDateTheDatabaseCannotHoldIsAConversionError() {
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    TZfQuery q(connection.get());
    q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM T_EXACT WHERE CAST(TS AS DATE) = :D OR TS = :TS"));
    q.ParamByName(column).SetValue(value);
    try {
      q.Open();
      QFAIL("the value was taken");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::ConversionError);
    }
  }
};

QTEST_GUILESS_MAIN(TestExactValues)
#include "tst_exactvalues.moc"
