#include "../support/ZfTestDatabase.h"

#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfStoredProc.h"
#include "host/db/ZfTransaction.h"
#include "host/db/ZfWallClock.h"
#include "registry/data/qpaUQrySupport.h"

#include <QTest>

namespace {

int issueId(TZfSQLConnection *c, const QString &table) {
  TZfStoredProc proc(c);
  proc.SetStoredProcName(QStringLiteral("PYSETGETID"));
  proc.ParamByName(QStringLiteral("STABLENAME")).SetValue(table);
  proc.ExecProc();
  return proc.ParamByName(QStringLiteral("L_ICNTID")).AsInteger();
}

struct Address {
  QVariant indirizzo, start, end, deleted;
};

Address readAddress(TZfSQLConnection *c, int id) {
  TZfQuery q(c);
  q.SetSQL(QStringLiteral("SELECT sAbtIndirizzo, dStart, dEnd, dDelete FROM TAbt_Abitaz WHERE iAbtId = :id"));
  q.ParamByName(QStringLiteral("id")).SetValue(id);
  q.Open();
  if (q.Eof()) return {};
  return {q.Fields(0).Value(), q.Fields(1).Value(), q.Fields(2).Value(), q.Fields(3).Value()};
}

int addressCount(TZfSQLConnection *c) {
  return GetRecordValue(c, QStringLiteral("SELECT COUNT(*) AS N FROM TAbt_Abitaz"), QStringLiteral("N")).toInt();
}

}  // namespace

class TestQrySupport : public QObject {
  Q_OBJECT

 private slots:
  void dates_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("mdy");
    QTest::addColumn<QString>("param");
    QTest::newRow("one-digit month and day") << QDate(2024, 3, 5) << "03/05/2024" << "2024-03-05";
    QTest::newRow("end of year") << QDate(1999, 12, 31) << "12/31/1999" << "1999-12-31";
    QTest::newRow("always") << QDate(1, 1, 1) << "01/01/0001" << "0001-01-01";
  }

  void dates() {
    QFETCH(QDate, date);
    QFETCH(QString, mdy);
    QFETCH(QString, param);
    QCOMPARE(D2mdy(date), mdy);
    QCOMPARE(Date2Param(date), param);
  }

  void deleteDblSpaces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("five blanks") << "Rossi     Mario" << "Rossi Mario";
    QTest::newRow("runs of two and three") << "a  b   c" << "a b c";
    QTest::newRow("three CR LF pairs") << "SELECT *\r\n\r\n\r\nFROM T" << "SELECT *\r\nFROM T";
    QTest::newRow("blank line holding blanks") << "a\r\n  \r\n\r\nb" << "a\r\n \r\nb";
    QTest::newRow("nothing to reduce") << " SELECT a,\tb\r\nFROM T " << " SELECT a,\tb\r\nFROM T ";
    QTest::newRow("inside a literal too") << "WHERE s = 'a  b'" << "WHERE s = 'a b'";
    QTest::newRow("line feeds alone stay") << "a\n\n\nb" << "a\n\n\nb";
    QTest::newRow("empty") << "" << "";
  }

  void deleteDblSpaces() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(DeleteDblSpaces(text), expected);
    QCOMPARE(LoadQueryStr(text), expected);
  }

  void fmtVal4Query_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty, value") << "" << int(fvtSoloValore) << " NULL ";
    QTest::newRow("empty, equal") << "" << int(fvtUguale) << " IS NULL ";
    QTest::newRow("empty, different") << "" << int(fvtDiverso) << " IS NOT NULL ";
    QTest::newRow("value") << "Rossi" << int(fvtSoloValore) << "'Rossi'";
    QTest::newRow("equal") << "Rossi" << int(fvtUguale) << " = 'Rossi'";
    QTest::newRow("different") << "Rossi" << int(fvtDiverso) << " <> 'Rossi'";
    QTest::newRow("apostrophe, equal") << "D'Angelo" << int(fvtUguale) << " = 'D''Angelo'";
    QTest::newRow("only apostrophes") << "''" << int(fvtDiverso) << " <> ''''''";
    QTest::newRow("blank is a value") << " " << int(fvtUguale) << " = ' '";
    QTest::newRow("unknown type, value") << "x" << 7 << "'x'";
    QTest::newRow("unknown type, empty") << "" << 7 << " NULL ";
  }

  void fmtVal4Query() {
    QFETCH(QString, value);
    QFETCH(int, type);
    QFETCH(QString, expected);
    QCOMPARE(FmtVal4Query(value, TFmtValueType(type)), expected);
  }

  void strConvApice2_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << "Forlì" << "Forlì";
    QTest::newRow("one") << "l'uomo" << "l''uomo";
    QTest::newRow("adjacent") << "''" << "''''";
    QTest::newRow("at both ends") << "'a'" << "''a''";
    QTest::newRow("empty") << "" << "";
  }

  void strConvApice2() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(StrConv_apice2(text), expected);
  }

  void strFmtToDate_data() {
    const int year = QDate::currentDate().year();
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("day first") << "25/12/2024" << "dd/mm/yyyy" << QChar('/') << QDate(2024, 12, 25);
    QTest::newRow("one-digit parts") << "5/3/2024" << "dd/mm/yyyy" << QChar('/') << QDate(2024, 3, 5);
    QTest::newRow("month first") << "12-25-2024" << "mm-dd-yyyy" << QChar('-') << QDate(2024, 12, 25);
    QTest::newRow("year first") << "2024.12.25" << "yyyy.mm.dd" << QChar('.') << QDate(2024, 12, 25);
    QTest::newRow("format's own separator ignored") << "25-12-2024" << "dd/mm/yyyy" << QChar('-')
                                                    << QDate(2024, 12, 25);
    QTest::newRow("blanks and a final separator") << " 1/ 2/2024/ " << "d/m/yyyy" << QChar('/') << QDate(2024, 2, 1);
    QTest::newRow("no year: this year") << "25/12" << "dd/mm/yyyy" << QChar('/') << QDate(year, 12, 25);
    QTest::newRow("two-digit year, recent") << "01/01/05" << "dd/mm/yy" << QChar('/') << QDate(2005, 1, 1);
    QTest::newRow("two-digit year, last century") << "01/01/80" << "dd/mm/yy" << QChar('/') << QDate(1980, 1, 1);
    QTest::newRow("leap day") << "29/02/2024" << "dd/mm/yyyy" << QChar('/') << QDate(2024, 2, 29);
    QTest::newRow("first day") << "01/01/0001" << "dd/mm/yyyy" << QChar('/') << QDate(1, 1, 1);
  }

  void strFmtToDate() {
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QChar, separator);
    QFETCH(QDate, expected);
    QCOMPARE(StrFmtToDate(text, format, separator), expected);
  }

  void strFmtToDateRefuses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QChar>("separator");
    QTest::newRow("no such day") << "31/02/2024" << "dd/mm/yyyy" << QChar('/');
    QTest::newRow("no such month") << "12/25/2024" << "dd/mm/yyyy" << QChar('/');
    QTest::newRow("other separator") << "25-12-2024" << "dd/mm/yyyy" << QChar('/');
    QTest::newRow("trailing text") << "25/12/2024x" << "dd/mm/yyyy" << QChar('/');
    QTest::newRow("five-digit number") << "12345/1/2024" << "dd/mm/yyyy" << QChar('/');
    QTest::newRow("year zero") << "25/12/0000" << "dd/mm/yyyy" << QChar('/');
    QTest::newRow("one number") << "25" << "dd/mm/yyyy" << QChar('/');
    QTest::newRow("empty") << "" << "dd/mm/yyyy" << QChar('/');
  }

  void strFmtToDateRefuses() {
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QChar, separator);
    try {
      StrFmtToDate(text, format, separator);
      QFAIL("a text that holds no date was read as one");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::ConversionError);
      QVERIFY(e.Message().contains(QLatin1Char('\'') + text + QLatin1Char('\'')));
    }
  }

  void getRecordValue_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("first row")
        << "SELECT sSexLDesc  FROM  TSex_Sesso WHERE iSexId >= %d ORDER BY iSexId" << "SSEXLDESC"
        << QVariantList{2} << QVariant(QStringLiteral("Femmina"));
    QTest::newRow("field name in any case")
        << "SELECT iSexId FROM TSex_Sesso WHERE sSexSDesc = '%s'" << "isexid" << QVariantList{QStringLiteral("N")}
        << QVariant(3);
    QTest::newRow("arguments keep their blanks")
        << "SELECT CAST('%s' AS VARCHAR(20)) AS V FROM RDB$DATABASE" << "V" << QVariantList{QStringLiteral("a  b")}
        << QVariant(QStringLiteral("a  b"));
    QTest::newRow("no row: integer 0")
        << "SELECT sSexLDesc FROM TSex_Sesso WHERE iSexId = %d" << "sSexLDesc" << QVariantList{99} << QVariant(0);
  }

  void getRecordValue() {
    QFETCH(QString, sql);
    QFETCH(QString, field);
    QFETCH(QVariantList, args);
    QFETCH(QVariant, expected);
    ZfTestDatabase db;
    auto c = db.Connect();
    const QVariant value = GetRecordValue(c.get(), sql, field, args);
    QCOMPARE(value.metaType(), expected.metaType());
    QCOMPARE(value, expected);
  }

  void getRecordValueNullField() {
    ZfTestDatabase db;
    auto c = db.Connect();
    const QVariant value = GetRecordValue(c.get(), QStringLiteral("SELECT CAST(NULL AS DATE) AS D FROM RDB$DATABASE"),
                                          QStringLiteral("D"));
    QVERIFY(value.isNull());
    QCOMPARE(value.metaType(), QMetaType::fromType<QDate>());
  }

  void getRecordValueErrorsReachTheCaller() {
    ZfTestDatabase db;
    auto c = db.Connect();
    QVERIFY_THROWS_EXCEPTION(EZfError, GetRecordValue(c.get(), QStringLiteral("SELECT x FROM TNo_Such_Table"),
                                                      QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(EZfError, GetRecordValue(c.get(), QStringLiteral("SELECT 1 AS A FROM RDB$DATABASE"),
                                                      QStringLiteral("B")));
  }

  void getIdReadsWhatThisConnectionWasGiven() {
    ZfTestDatabase db;
    auto c = db.Connect();
    auto other = db.Connect();
    QCOMPARE(GetId(c.get(), QStringLiteral("TABT_ABITAZ")), 0);
    const int first = issueId(c.get(), QStringLiteral("TABT_ABITAZ"));
    QVERIFY(first > 0);
    QCOMPARE(GetId(c.get(), QStringLiteral("TABT_ABITAZ")), first);
    QCOMPARE(GetId(c.get(), QStringLiteral("TABT_ABITAZ")), first);  // reading does not advance
    const int second = issueId(other.get(), QStringLiteral("TABT_ABITAZ"));
    QVERIFY(second > first);
    QCOMPARE(GetId(c.get(), QStringLiteral("TABT_ABITAZ")), first);
    QCOMPARE(GetId(other.get(), QStringLiteral("TABT_ABITAZ")), second);
    QCOMPARE(GetId(c.get(), QStringLiteral("TANACAG")), 0);
  }

  void getIdTableNameIsOnlyAValue() {
    ZfTestDatabase db;
    auto c = db.Connect();
    issueId(c.get(), QStringLiteral("TABT_ABITAZ"));
    QCOMPARE(GetId(c.get(), QStringLiteral("TABT_ABITAZ') UNION SELECT 999 FROM RDB$DATABASE --")), 0);
    QCOMPARE(GetId(c.get(), QStringLiteral("D'ANGELO")), 0);
  }

  void recordDuplicateCopiesUnderANewKey() {
    ZfTestDatabase db;
    auto c = db.Connect();
    const int source = issueId(c.get(), QStringLiteral("TABT_ABITAZ"));
    const QDateTime deleted(QDate(2023, 9, 1), QTime(8, 30, 15, 250));
    TZfQuery insert(c.get());
    insert.SetSQL(QStringLiteral("INSERT INTO TAbt_Abitaz (iAbtId, sAbtIndirizzo, dStart, dEnd, dDelete) "
                                 "VALUES (:id, :s, NULL, :e, :d)"));
    insert.ParamByName(QStringLiteral("id")).SetValue(source);
    insert.ParamByName(QStringLiteral("s")).SetValue(QStringLiteral("Via dell'Orto, 3"));
    insert.ParamByName(QStringLiteral("e")).SetValue(QDate(2030, 6, 30));
    insert.ParamByName(QStringLiteral("d")).SetValue(deleted);
    insert.ExecSQL();

    const int copy = RecordDuplicate(c.get(), QStringLiteral("TAbt_Abitaz"), QStringLiteral("iAbtId"), source);
    QVERIFY(copy > 0);
    QVERIFY(copy != source);
    const Address a = readAddress(c.get(), copy);
    QCOMPARE(a.indirizzo, QVariant(QStringLiteral("Via dell'Orto, 3")));
    QVERIFY(a.start.isNull());
    QCOMPARE(a.start.metaType(), QMetaType::fromType<QDate>());
    QCOMPARE(a.end, QVariant(QDate(2030, 6, 30)));
    QCOMPARE(a.deleted, QVariant(ZfWallClock(deleted)));  // the same date and time of day
    QCOMPARE(readAddress(c.get(), source).indirizzo, a.indirizzo);
    QCOMPARE(addressCount(c.get()), 2);

    // Inside the caller's transaction the copy goes with it.
    {
      TZfTransaction transaction(c.get());
      QVERIFY(transaction.StartTransaction());
      RecordDuplicate(c.get(), QStringLiteral("TAbt_Abitaz"), QStringLiteral("iAbtId"), source);
      QCOMPARE(addressCount(c.get()), 3);
      transaction.Rollback();
    }
    QCOMPARE(addressCount(c.get()), 2);
    QVERIFY_THROWS_EXCEPTION(EZfError,
                             RecordDuplicate(c.get(), QStringLiteral("TAbt_Abitaz"), QStringLiteral("iAbtId"), -1));
    QCOMPARE(addressCount(c.get()), 2);
  }
};

QTEST_MAIN(TestQrySupport)
#include "tst_qpaUQrySupport.moc"
