#include "host/db/ZfSqlParams.h"

#include <QTest>

class TestSqlParams : public QObject {
  Q_OBJECT

 private slots:
  void parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("occurrences");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("plain") << "SELECT * FROM T WHERE A = :a AND B = :B"
                           << "SELECT * FROM T WHERE A = ? AND B = ?" << QStringList{"a", "B"}
                           << QStringList{"a", "B"};
    QTest::newRow("repeated, any case") << "UPDATE T SET X = :x WHERE Y = :X OR Z = :x"
                                        << "UPDATE T SET X = ? WHERE Y = ? OR Z = ?"
                                        << QStringList{"x", "X", "x"} << QStringList{"x"};
    QTest::newRow("inside quotes") << "SELECT ':no', \":nor\" FROM T WHERE A = :yes AND B = 'it''s :not'"
                                   << "SELECT ':no', \":nor\" FROM T WHERE A = ? AND B = 'it''s :not'"
                                   << QStringList{"yes"} << QStringList{"yes"};
    QTest::newRow("comments") << "SELECT A -- :line\nFROM T /* :block */ WHERE A = :a"
                              << "SELECT A -- :line\nFROM T /* :block */ WHERE A = ?" << QStringList{"a"}
                              << QStringList{"a"};
    QTest::newRow("time literal") << "SELECT CAST('10:30' AS TIME) FROM T WHERE D = :d"
                                  << "SELECT CAST('10:30' AS TIME) FROM T WHERE D = ?" << QStringList{"d"}
                                  << QStringList{"d"};
    QTest::newRow("execute block header only")
        << "EXECUTE BLOCK (N INTEGER = :n) AS DECLARE I INTEGER = 0; BEGIN WHILE (:I < :N) DO I = :I + 1; END"
        << "EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN WHILE (:I < :N) DO I = :I + 1; END"
        << QStringList{"n"} << QStringList{"n"};
    QTest::newRow("procedure definition")
        << "CREATE OR ALTER PROCEDURE P (A INTEGER) AS BEGIN A = :A; END"
        << "CREATE OR ALTER PROCEDURE P (A INTEGER) AS BEGIN A = :A; END" << QStringList{} << QStringList{};
    QTest::newRow("q-string literals") << "SELECT q'{it's :not}', Q'(:nor)', q'!a:b!' FROM T WHERE A = :a"
                                       << "SELECT q'{it's :not}', Q'(:nor)', q'!a:b!' FROM T WHERE A = ?"
                                       << QStringList{"a"} << QStringList{"a"};
    QTest::newRow("dollar and digits") << "INSERT INTO T VALUES (:ZFGENID, :iAnaId_P, :x$1)"
                                       << "INSERT INTO T VALUES (?, ?, ?)"
                                       << QStringList{"ZFGENID", "iAnaId_P", "x$1"}
                                       << QStringList{"ZFGENID", "iAnaId_P", "x$1"};
  }

  void parse() {
    QFETCH(QString, text);
    QFETCH(QString, sql);
    QFETCH(QStringList, occurrences);
    QFETCH(QStringList, names);
    const TZfParsedSql parsed = TZfParsedSql::Parse(text);
    QCOMPARE(parsed.sql, sql);
    QCOMPARE(parsed.occurrences, occurrences);
    QCOMPARE(parsed.names, names);
  }
};

QTEST_APPLESS_MAIN(TestSqlParams)
#include "tst_sqlparams.moc"
