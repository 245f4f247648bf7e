#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/data/qpaDAuxGeo.h"

#include <QTest>

using namespace ZfTest;

namespace {

int placeOf(TZfSQLConnection *c, const QString &cadastralCode) {
  return scalar(c, QStringLiteral("SELECT iSrpcId FROM TSRPC WHERE sSrpcCodCata = '%1'").arg(cadastralCode)).toInt();
}

QString replaceQuestion(const char *old, const char *date, const char *replacement) {
  return QStringLiteral(
             "%1 risulta incompatibile con la data %2\ne dovrebbe essere sostituito con %3\nche in tale data risulta "
             "essere valido.\n\nCONFERMI LA SOSTITUZIONE ?")
      .arg(QLatin1String(old), QLatin1String(date), QLatin1String(replacement));
}

QString keepQuestion(const char *old, const char *date) {
  return QStringLiteral(
             "%1 risulta incompatibile con la data %2\ne dovrebbe essere sostituito.\n\nVUOI MANTENERE "
             "COMUNQUE IL DATO ?")
      .arg(QLatin1String(old), QLatin1String(date));
}

}  // namespace

class TestDAuxGeo : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> c;
  std::unique_ptr<TdmAuxGeo> geo;

 private slots:
  void initTestCase() {
    db = std::make_unique<ZfTestDatabase>();
    c = db->Connect();
    // An earlier period of SANT'ANGELO D'ALIFE, ended before the current one began.
    TZfQuery q(c.get());
    q.SetSQL(QStringLiteral(
        "INSERT INTO TSRPC (iSrpcId, iStaId, iRegId, iProId, iComId, sSrpcCodCata, dStart, dEnd) SELECT 99001, iStaId, "
        "iRegId, iProId, iComId, 'I27X', '1861-03-17', '1863-02-05' FROM TSRPC WHERE sSrpcCodCata = 'I273'"));
    q.ExecSQL();
    geo = std::make_unique<TdmAuxGeo>();
    geo->SetConnessione(c.get());
  }

  void cleanupTestCase() {
    geo.reset();
    c.reset();
    db.reset();
  }

  // A registry window that never writes a place prepares none of its statements: each is prepared when first used.
  void statementsArePreparedWhenFirstUsed() {
    for (TZfQuery *statement : {geo->qquSrpcSelect, geo->qquCAPInsert, geo->qquFraInsert, geo->qquComCapInsert}) {
      QVERIFY2(!statement->Prepared(), qPrintable(statement->objectName()));
      QCOMPARE(statement->Connection(), c.get());
    }
    geo->SelectOne_TSrpc(1);
    QVERIFY(geo->qquSrpcSelect->Prepared());
    geo->qquSrpcSelect->Close();
  }

  void historicMunicipalities_data() {
    QTest::addColumn<QString>("place");  // cadastral code
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("result");  // cadastral code, empty for 0
    QTest::addColumn<QStringList>("shown");
    const QList<int> none;
    QTest::newRow("current, no end") << "H753" << QDate(2000, 1, 1) << true << none << "H753" << QStringList();
    QTest::newRow("inside its period") << "A417" << QDate(1925, 1, 1) << true << none << "A417" << QStringList();
    QTest::newRow("on its last day") << "A744" << QDate(2014, 2, 3) << true << none << "A744" << QStringList();
    QTest::newRow("same label still valid") << "A744" << QDate(2015, 6, 1) << true << none << "M335" << QStringList();
    QTest::newRow("apostrophes in the name") << "I27X" << QDate(1990, 1, 1) << true << none << "I273" << QStringList();
    QTest::newRow("other province, kept") << "A417" << QDate(1950, 1, 1) << true << QList<int>{IDNO} << "A417"
                                          << QStringList{replaceQuestion("ARMO (TN)", "01/01/1950", "ARMO (IM)")};
    QTest::newRow("other province, replaced") << "A417" << QDate(1950, 1, 1) << true << QList<int>{IDYES} << "A418"
                                              << QStringList{replaceQuestion("ARMO (TN)", "01/01/1950", "ARMO (IM)")};
    QTest::newRow("other province, not asked")
        << "A417" << QDate(1950, 1, 1) << false << none << "A418" << QStringList();
    QTest::newRow("before it began") << "H754" << QDate(1900, 5, 5) << true << QList<int>{IDYES} << "H753"
                                     << QStringList{replaceQuestion("SAMONE (TN)", "05/05/1900", "SAMONE (TO)")};
    QTest::newRow("merged away, dropped by default") << "C830" << QDate(2015, 1, 1) << true << none << ""
                                                     << QStringList{keepQuestion("COLBORDOLO (PU)", "01/01/2015")};
    QTest::newRow("merged away, kept") << "C830" << QDate(2015, 1, 1) << true << QList<int>{IDYES} << "C830"
                                       << QStringList{keepQuestion("COLBORDOLO (PU)", "01/01/2015")};
    QTest::newRow("merged away, not asked") << "C830" << QDate(2015, 1, 1) << false << none << "" << QStringList();
  }

  void historicMunicipalities() {
    QFETCH(QString, place);
    QFETCH(QDate, date);
    QFETCH(bool, ask);
    QFETCH(QList<int>, answers);
    QFETCH(QString, result);
    QFETCH(QStringList, shown);
    TZfScriptedInteraction ui;
    for (int answer : answers) ui.QueueAnswer(answer);
    const int expected = result.isEmpty() ? 0 : placeOf(c.get(), result);
    QCOMPARE(geo->ControllaComune(placeOf(c.get(), place), date, ask), expected);
    QCOMPARE(ui.MessageTexts(), shown);
    for (const auto &message : ui.Messages()) {
      QCOMPARE(message.icon, TZfMessageIcon::Question);
      QCOMPARE(message.buttons, (QList<int>{IDYES, IDNO}));
    }
    if (!ui.Messages().isEmpty())
      QCOMPARE(ui.Last().defaultButton, shown.first().contains(QLatin1String("MANTENERE")) ? IDNO : IDYES);
  }

  void placesThatCannotBeJudged() {
    TZfScriptedInteraction ui;
    QCOMPARE(geo->ControllaComune(987654, QDate(2000, 1, 1), true), 987654);  // no such place
    const int colbordolo = placeOf(c.get(), QStringLiteral("C830"));
    QCOMPARE(geo->ControllaComune(colbordolo, QDate(), true), colbordolo);  // no date
    QVERIFY(ui.History().isEmpty());
  }

  void inserts() {
    const int cap = geo->Insert_TCAP(QStringLiteral("22021"));
    QVERIFY(cap > 0);
    QCOMPARE(scalar(c.get(), QStringLiteral("SELECT sCapValue FROM TCAP WHERE iCapId = %1").arg(cap)).toString(),
             QStringLiteral("22021"));
    const int hamlet = geo->Insert_TFraQua(QStringLiteral("San Giovanni"));
    QVERIFY(hamlet > 0);
    QCOMPARE(
        scalar(c.get(), QStringLiteral("SELECT sFraQuaDesc FROM TFRAQUA WHERE iFraQuaId = %1").arg(hamlet)).toString(),
        QStringLiteral("San Giovanni"));

    const int bellagio = placeOf(c.get(), QStringLiteral("M335"));
    const int both = geo->Insert_TComCap(cap, hamlet, bellagio, QDate(2014, 2, 4));
    const int bare = geo->Insert_TComCap(0, 0, bellagio, QDate(2020, 1, 1));
    QVERIFY(both > 0 && bare > both);
    TZfQuery row(c.get());
    row.SetSQL(QStringLiteral("SELECT iCapId, iFraQuaId, iSrpcId, dStart FROM TCOMCAP WHERE iComCapId = :k"));
    row.ParamByName(QStringLiteral("k")).SetValue(both);
    row.Open();
    QCOMPARE(row.Fields(0).AsInteger(), cap);
    QCOMPARE(row.Fields(1).AsInteger(), hamlet);
    QCOMPARE(row.Fields(2).AsInteger(), bellagio);
    QCOMPARE(row.Fields(3).AsDate(), QDate(2014, 2, 4));
    row.ParamByName(QStringLiteral("k")).SetValue(bare);
    row.Open();
    QVERIFY(row.Fields(0).IsNull());
    QVERIFY(row.Fields(1).IsNull());
  }

  void insertsWithoutAKey() {
    // A database without the key counter.
    ZfTestDatabase scratch(QStringLiteral(
        "CREATE TABLE TCAP (iCapId INTEGER NOT NULL PRIMARY KEY, sCapValue VARCHAR(16));"
        "CREATE TABLE TFRAQUA (iFraQuaId INTEGER NOT NULL PRIMARY KEY, sFraQuaDesc VARCHAR(100));"
        "CREATE TABLE TCOMCAP (iComCapId INTEGER NOT NULL PRIMARY KEY, iCapId INTEGER, iFraQuaId INTEGER, "
        "iSrpcId INTEGER, dStart DATE);"));
    auto s = scratch.Connect();
    TdmAuxGeo bare;
    bare.AssegnaConnessione(s.get());
    QCOMPARE(bare.Insert_TCAP(QStringLiteral("00100")), -1);
    QCOMPARE(bare.Insert_TFraQua(QStringLiteral("Centro")), -1);
    QCOMPARE(bare.Insert_TComCap(1, 1, 1, QDate(2020, 1, 1)), -1);
    QCOMPARE(scalar(s.get(), QStringLiteral("SELECT COUNT(*) FROM TCAP")).toInt(), 0);
  }

  void selectOnePlace() {
    const int armo = placeOf(c.get(), QStringLiteral("A417"));
    TZfQuery *place = geo->SelectOne_TSrpc(armo);
    QVERIFY(place->Active() && !place->Eof());
    QCOMPARE(place->FieldByName(QStringLiteral("dStart")).AsDate(), QDate(1920, 10, 16));
    QCOMPARE(place->FieldByName(QStringLiteral("dEnd")).AsDate(), QDate(1929, 2, 28));
    QCOMPARE(geo->SelectOne_TSrpc(987654), place);
    QVERIFY(place->Eof());
  }
};

QTEST_MAIN(TestDAuxGeo)
#include "tst_qpaDAuxGeo.moc"
