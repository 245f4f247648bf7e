#include "qpaTestDetails.h"

#include "host/data/ZfGlobalValuesManager.h"
#include "host/db/ZfError.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/data/qpaMAttTypes.h"

#include <QScopeGuard>
#include <QTest>

using namespace qpaTestDetails;

// The category and citizenship rows of a person.
class TestDetailLists : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { LoadFilterBase_Description(); }
  void cleanupTestCase() { ClearFilterBase_Description(); }

  void addingStaffGivesAStaffRow_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("staffRows");
    QTest::newRow("staff") << 3 << 1;
    QTest::newRow("others") << 5 << 0;
  }

  // Paolo becomes a member of staff on his category page: he is then found among the staff.
  void addingStaffGivesAStaffRow() {
    QFETCH(int, category);
    QFETCH(int, staffRows);
    Registry r(afi_CAG_Tutori);
    xgvmGlobalVar.SetConnection(r.c.get());
    const auto forget = qScopeGuard([] { xgvmGlobalVar.SetConnection(nullptr); });
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), 601);
    QVERIFY(r.showDetail(r.dm->xqcAnaCAg, paolo));
    TZfScriptedInteraction ui;
    ui.QueueAnswer(IDNO);
    r.dm->xqcAnaCAg->Append();
    r.dm->xqcAnaCAg->FieldByName(QStringLiteral("ICAGID")).SetValue(category);
    r.dm->xqcAnaCAg->Post();
    // Only a new member of staff is asked whether he teaches.
    QCOMPARE(ui.MessageTexts().size(), staffRows);
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM TANACAG WHERE iAnaId = 2003 AND iCagId = %1 AND "
                                     "sAnaCagCode <> '0000000000'")
                          .arg(category))
                 .toInt(),
             1);
    QCOMPARE(r.rows("SELECT anaper.iDwgId FROM TANAPER_PERSONALE anaper INNER JOIN TANACAG anacag ON "
                    "anacag.iAnaCagId = anaper.iAnaCagId WHERE anacag.iAnaId = 2003"),
             staffRows ? QStringLiteral("601") : QString());
    QCOMPARE(r.rows("SELECT anaper.iDctId FROM TANAPER_PERSONALE anaper INNER JOIN TANACAG anacag ON "
                    "anacag.iAnaCagId = anaper.iAnaCagId WHERE anacag.iAnaId = 2003"),
             staffRows ? QStringLiteral("2") : QString());
  }

  void removingACategory_data() {
    QTest::addColumn<bool>("compensation");
    QTest::addColumn<int>("categoryRows");  // Maria's staff rows afterwards
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("with its staff row") << false << 0 << QStringList();
    QTest::newRow("staff with compensations")
        << true << 1
        << QStringList{"Impossibile eliminare la categoria anagrafica: compensi o dati della gestione del personale "
                       "sono ancora collegati al soggetto."};
  }

  // Maria stops being a member of staff, seen from the parents' list.
  void removingACategory() {
    QFETCH(bool, compensation);
    QFETCH(int, categoryRows);
    QFETCH(QStringList, shown);
    Registry r(afi_CAG_Tutori);
    if (compensation) {
      ZfTest::exec(r.c.get(), "INSERT INTO TANF_ANNIFINANZ (iAnfId, iAnfValore) VALUES (39001, 2025)");
      ZfTest::exec(r.c.get(), "INSERT INTO TACOM_COMPENSI (iAcomId, iAnaPerId, iAnfId, iStabId) VALUES (39001, 2601, 39001, 1)");
    }
    QVERIFY(r.showDetail(r.dm->xqcAnaCAg, maria));
    QVERIFY(r.dm->xqcAnaCAg->Locate(QStringLiteral("ICAGID"), 3));
    TZfScriptedInteraction ui;
    if (compensation)
      QVERIFY_THROWS_EXCEPTION(EAbort, r.dm->xqcAnaCAg->Delete());
    else
      r.dm->xqcAnaCAg->Delete();
    QCOMPARE(ui.MessageTexts(), shown);
    QCOMPARE(r.scalar("SELECT COUNT(*) FROM TANACAG WHERE iAnaId = 2001 AND iCagId = 3").toInt(), categoryRows);
    QCOMPARE(r.scalar("SELECT COUNT(*) FROM TANAPER_PERSONALE WHERE iAnaPerId = 2601").toInt(), categoryRows);
    QCOMPARE(r.scalar("SELECT COUNT(*) FROM TANACAG WHERE iAnaId = 2001 AND iCagId = 2").toInt(), 1);
  }

  void citizenships() {
    Registry r;
    QVERIFY(r.showDetail(r.dm->xqcAnaCitt, luca));
    TZfQueryCollection &rows = *r.dm->xqcAnaCitt;
    rows.Append();
    rows.FieldByName(QStringLiteral("ISTAID")).SetValue(r.scalar("SELECT MAX(iStaId) FROM TSTA_STATI"));
    rows.Post();
    QCOMPARE(r.scalar("SELECT COUNT(*) FROM TANACITT WHERE iAnaId = 2002").toInt(), 2);
    QVERIFY(rows.Locate(QStringLiteral("IANACITTID"), 3401));
    rows.Delete();
    QCOMPARE(r.rows("SELECT COUNT(*), MIN(iStaId) FROM TANACITT WHERE iAnaId = 2002"),
             QStringLiteral("1|") + r.scalar("SELECT MAX(iStaId) FROM TSTA_STATI").toString());
  }
};

QTEST_MAIN(TestDetailLists)
#include "tst_qpaDetailLists.moc"
