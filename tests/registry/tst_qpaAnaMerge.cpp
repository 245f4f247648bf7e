#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/data/qpaDAnaMerge.h"
#include "registry/forms/qpaFDoppioni.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace ZfTest;

namespace {

int count(TZfSQLConnection *c, const QString &sql) { return scalar(c, sql).toInt(); }

// Rossi Mario twice (9101 stays, 9102 is the copy typed with a slip), with a child, an address, categories,
// placements and relations; a pair by tax code; a deleted copy that is never paired.
const char *const fixture[] = {
    "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, sAnaCognomeNomeIdx) "
    "VALUES (9101, 'ROSSI', 'MARIO', '1980-01-10', 1, 'ROSSI MARIO')",
    "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, sAnaCognomeNomeIdx) "
    "VALUES (9102, 'ROSSSI', 'MARIO', '1980-01-10', 1, 'ROSSSI MARIO')",
    "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, sAnaCognomeNomeIdx) "
    "VALUES (9103, 'ROSSI', 'LUCA', '2014-05-05', 1, 'ROSSI LUCA')",
    "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, sAnaCognomeNomeIdx, "
    "sAnaCodFiscale) VALUES (9104, 'VERDI', 'ANNA', '1990-02-02', 2, 'VERDI ANNA', 'VRDNNA90B42H501X')",
    "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, sAnaCognomeNomeIdx, "
    "sAnaCodFiscale) VALUES (9105, 'VERDI', 'ANNAMARIA', '1990-02-02', 2, 'VERDI ANNAMARIA', 'VRDNNA90B42H501X')",
    "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, sAnaCognomeNomeIdx, dDelete) "
    "VALUES (9106, 'ROSSI', 'MARIO', '1980-01-10', 1, 'ROSSI MARIO', '2025-01-01')",
    // The same category for both (a collision), another only for the copy.
    "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (9201, 9101, 5, '0000000500')",
    "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (9202, 9102, 5, '0000000501')",
    "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (9203, 9102, 1, '0000000502')",
    "INSERT INTO TANAABT (iAnaAbtId, iAnaId, iAbtId, dStart) VALUES (9301, 9102, 2701, '0001-01-01')",
    // Luca has both as his current father (a collision on the current relation), and the two are related.
    "INSERT INTO TANAGPT (iAnaGptId, iAnaId, iAnaId_P, iGptId) VALUES (9401, 9103, 9102, 2)",
    "INSERT INTO TANAGPT (iAnaGptId, iAnaId, iAnaId_P, iGptId) VALUES (9402, 9103, 9101, 2)",
    "INSERT INTO TANAGPT (iAnaGptId, iAnaId, iAnaId_P, iGptId) VALUES (9403, 9102, 9101, 2)",
    "INSERT INTO TANATUT (iAnaTutId, iAnaGptId) VALUES (9451, 9401)",
    "INSERT INTO TANATUT (iAnaTutId, iAnaGptId) VALUES (9452, 9402)",
    // The copy's placement in 2024/25, the survivor's in 2025/26.
    "INSERT INTO TSIT_SITUAZIONI (iSitId, iAnaId, iClsPstId, dStart, iSitOrdine) VALUES (9501, 9102, 1801, "
    "'2024-09-01', 1)",
    "INSERT INTO TSIT_SITUAZIONI (iSitId, iAnaId, iClsPstId, dStart, iSitOrdine) VALUES (9502, 9101, NULL, "
    "'2025-09-01', 1)",
};

// The columns that refer to persons, read independently of the merge: from the foreign-key indices.
QStringList referencingColumns(TZfSQLConnection *c) {
  TZfQuery q(c);
  q.SetSQL(QStringLiteral(
      "SELECT TRIM(i.RDB$RELATION_NAME) || '.' || TRIM(s.RDB$FIELD_NAME) FROM RDB$INDICES i "
      "JOIN RDB$INDICES p ON p.RDB$INDEX_NAME = i.RDB$FOREIGN_KEY "
      "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
      "WHERE p.RDB$RELATION_NAME = 'TANA_ANAGRAFICHE' ORDER BY 1"));
  QStringList out;
  for (q.Open(); !q.Eof(); q.Next()) out << q.Fields(0).AsString();
  return out;
}

}  // namespace

class TestAnaMerge : public QObject {
  Q_OBJECT
  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> c;

 private slots:
  void init() {
    db = std::make_unique<ZfTestDatabase>();
    db->Load(QStringLiteral("small_school.sql"));
    c = db->Connect();
    for (const char *sql : fixture) {
      try {
        exec(c.get(), QLatin1String(sql));
      } catch (const EZfError &e) {
        QFAIL(qPrintable(QLatin1String(sql) + QLatin1String(": ") + QString::fromUtf8(e.what())));
      }
    }
  }
  void cleanup() {
    c.reset();
    db.reset();
  }

  void findsThePairsOfLivePersons() {
    QStringList found;
    for (const TqpaDuplicatePair &p : TqpaAnaMerge(c.get()).FindDuplicates())
      if (p.First > 9100 && p.Second > 9100) found << QStringLiteral("%1-%2 %3").arg(p.First).arg(p.Second).arg(p.Reason);
    QCOMPARE(found, QStringList({"9101-9102 Cognome simile, stessi nome e data di nascita",
                                 "9104-9105 Stesso codice fiscale"}));
    const auto pairs = TqpaAnaMerge(c.get()).FindDuplicates();
    const auto rossi = std::find_if(pairs.begin(), pairs.end(), [](const auto &p) { return p.First == 9101; });
    QCOMPARE(rossi->Differences, QStringList({"Cognome: ROSSI / ROSSSI"}));
  }

  void editDistance_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("distance");
    QTest::newRow("same") << "ROSSI" << "ROSSI" << 0;
    QTest::newRow("one more") << "ROSSI" << "ROSSSI" << 1;
    QTest::newRow("two changed") << "BIANCHI" << "BIANCKE" << 2;
    QTest::newRow("far") << "ROSSI" << "VERDI" << 4;
  }
  void editDistance() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, distance);
    QCOMPARE(TqpaAnaMerge::EditDistance(a, b), distance);
  }

  // Every referencing table, one added after the merge was written included, holds the surviving key only.
  void everyReferenceMovesToTheSurvivor() {
    exec(c.get(), QStringLiteral("CREATE TABLE TTST_NOTE (iTstId INTEGER NOT NULL PRIMARY KEY, "
                                 "iAnaId INTEGER NOT NULL REFERENCES TANA_ANAGRAFICHE (iAnaId))"));
    c->SchemaChanged();
    exec(c.get(), QStringLiteral("INSERT INTO TTST_NOTE (iTstId, iAnaId) VALUES (1, 9102)"));
    TqpaAnaMerge merge(c.get());
    QStringList listed;
    for (const TqpaPersonReference &r : merge.References()) listed << r.Table + QLatin1Char('.') + r.Column;
    QCOMPARE(listed, referencingColumns(c.get()));
    QVERIFY(listed.contains(QStringLiteral("TTST_NOTE.IANAID")));

    QStringList collisions;
    for (const TqpaMergeCollision &col : merge.Collisions(9101, 9102)) {
      QVERIFY(!col.Blocking);
      collisions << QStringLiteral("%1 %2").arg(col.Table).arg(col.Row);
    }
    QCOMPARE(collisions, QStringList({"TANACAG 9202", "TANAGPT 9401", "TANAGPT 9403"}));

    const int record = merge.Merge(9101, 9102);
    for (const QString &ref : referencingColumns(c.get())) {
      const QString table = ref.section(QLatin1Char('.'), 0, 0), column = ref.section(QLatin1Char('.'), 1);
      QCOMPARE(count(c.get(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 9102").arg(table, column)), 0);
    }
    QCOMPARE(rows(c.get(), "SELECT iAnaCagId, iCagId, sAnaCagCode FROM TANACAG WHERE iAnaId = 9101 ORDER BY 1"),
             QStringLiteral("9201|5|0000000500 9203|1|0000000502"));
    QCOMPARE(count(c.get(), "SELECT COUNT(*) FROM TANAABT WHERE iAnaId = 9101 AND iAbtId = 2701"), 1);
    QCOMPARE(rows(c.get(), "SELECT iSitId FROM TSIT_SITUAZIONI WHERE iAnaId = 9101 ORDER BY 1"),
             QStringLiteral("9501 9502"));
    QCOMPARE(count(c.get(), "SELECT iAnaId FROM TTST_NOTE WHERE iTstId = 1"), 9101);
    // Luca keeps one current father; the copy's relation and its guardianship row are kept, ended.
    QCOMPARE(rows(c.get(), "SELECT iAnaGptId, iAnaId, iAnaId_P, IIF(dEnd IS NULL, 'corrente', 'chiusa') "
                           "FROM TANAGPT WHERE iAnaGptId BETWEEN 9401 AND 9403 ORDER BY 1"),
             QStringLiteral("9401|9103|9101|chiusa 9402|9103|9101|corrente 9403|9101|9101|chiusa"));
    QCOMPARE(count(c.get(), "SELECT COUNT(*) FROM TANATUT WHERE iAnaTutId IN (9451, 9452)"), 2);
    // The copy is deleted as a deletion is, and the merge is recorded.
    QCOMPARE(count(c.get(), "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId = 9102 AND dDelete IS NOT NULL"), 1);
    QCOMPARE(rows(c.get(), QStringLiteral("SELECT iAnaId, iAnaId_M FROM TANAMRG_UNIONI WHERE iAnaMrgId = %1").arg(record)),
             QStringLiteral("9101|9102"));
    QVERIFY(scalar(c.get(), QStringLiteral("SELECT sAnaMrgRighe FROM TANAMRG_UNIONI WHERE iAnaMrgId = %1").arg(record))
                .toString()
                .contains(QLatin1String("TSIT_SITUAZIONI.IANAID: 1 righe")));
    QVERIFY(TqpaAnaMerge(c.get()).FindDuplicates().front().First != 9101);
  }

  // From the window: the pair chosen, the second person kept, the settlement shown and confirmed.
  void theWindowMergesTheChosenPair() {
    qqoZfGlobConn = c.get();
    TZfScriptedInteraction user;
    auto *form = new TfmQpaDoppioni;
    form->SetAutoDestroy(false);
    std::unique_ptr<TfmQpaDoppioni> owner(form);
    form->show();
    auto *pairs = form->findChild<QTableWidget *>(QStringLiteral("twCoppie"));
    int row = -1;
    for (int r = 0; r < pairs->rowCount(); ++r)
      if (pairs->item(r, 0)->text().contains(QLatin1String("n. 9101"))) row = r;
    QVERIFY(row >= 0);
    QVERIFY(pairs->item(row, 3)->text().contains(QLatin1String("Cognome: ROSSI / ROSSSI")));
    pairs->setCurrentCell(row, 0);
    QTest::mouseClick(form->findChild<QRadioButton *>(QStringLiteral("rbTieniSeconda")), Qt::LeftButton);
    QVERIFY(form->findChild<QPlainTextEdit *>(QStringLiteral("mmCollisioni"))->toPlainText().contains(QLatin1String("TANACAG 9201")));
    user.QueueAnswer(IDYES);
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("buUnisci")), Qt::LeftButton);
    QCOMPARE(user.PendingAnswers(), 0);
    QCOMPARE(count(c.get(), "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId = 9101 AND dDelete IS NOT NULL"), 1);
    QCOMPARE(count(c.get(), "SELECT COUNT(*) FROM TANACAG WHERE iAnaId = 9101"), 0);
    QCOMPARE(count(c.get(), "SELECT COUNT(*) FROM TANACAG WHERE iAnaId = 9102"), 2);
    QCOMPARE(count(c.get(), "SELECT COUNT(*) FROM TSIT_SITUAZIONI WHERE iAnaId = 9102"), 2);
    for (int r = 0; r < pairs->rowCount(); ++r) QVERIFY(!pairs->item(r, 0)->text().contains(QLatin1String("n. 9101")));
    owner.reset();
    qqoZfGlobConn = nullptr;
  }

  // Two different placements in one year are for the user to settle: the merge refuses and writes nothing.
  void twoPlacementsInOneYearBlock() {
    exec(c.get(), "INSERT INTO TSIT_SITUAZIONI (iSitId, iAnaId, iClsPstId, dStart, iSitOrdine) "
                  "VALUES (9503, 9101, NULL, '2024-10-01', 2)");
    TqpaAnaMerge merge(c.get());
    const auto collisions = merge.Collisions(9101, 9102);
    QVERIFY(std::any_of(collisions.begin(), collisions.end(),
                        [](const auto &col) { return col.Table == QLatin1String("TSIT_SITUAZIONI") && col.Blocking; }));
    QVERIFY_THROWS_EXCEPTION(EZfError, merge.Merge(9101, 9102));
    QCOMPARE(count(c.get(), "SELECT COUNT(*) FROM TANACAG WHERE iAnaId = 9102"), 2);
    QCOMPARE(count(c.get(), "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId = 9102 AND dDelete IS NULL"), 1);
    QCOMPARE(count(c.get(), "SELECT COUNT(*) FROM TANAMRG_UNIONI"), 0);
  }
};

QTEST_MAIN(TestAnaMerge)
#include "tst_qpaAnaMerge.moc"
