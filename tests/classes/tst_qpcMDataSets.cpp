#include "qpcTestSchool.h"

#include "classes/data/qpcUQueryText.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"


class TestQpcMDataSets : public QObject {
  Q_OBJECT

  QpcTestSchool school;

  TdmqpcDataSets *dm() const { return dmqpcDataSets; }

  // A plan of the demo with subject rows, and its row count.
  int planWithRows(int *count) {
    const int plan = school.Int(
        "SELECT FIRST 1 p.iPstId FROM TPst_PianiStudio p WHERE p.dDelete IS NULL AND EXISTS (SELECT 1 FROM "
        "TMatRmaPst r WHERE r.iPstId = p.iPstId AND r.dDelete IS NULL) ORDER BY p.iPstId");
    *count = school.Int("SELECT COUNT(*) FROM TMatRmaPst WHERE iPstId = :p1 AND dDelete IS NULL", {plan});
    return plan;
  }

  void openPlan(int plan) {
    dm()->xqcPianiStudio->Open();
    QVERIFY(dm()->xqcPianiStudio->Locate(QStringLiteral("iPstId"), plan));
    dm()->xqcPianiMaterie->ParamByName(QStringLiteral("iPstId")).SetValue(plan);
    dm()->xqcPianiMaterie->Open();
  }

 private slots:
  void initTestCase() { QVERIFY(school.MakeDemo()); }
  void init() { school.Start(); }
  void cleanup() { school.Stop(); }

  void oneDataModuleWithEveryDataset() {
    QVERIFY(dm());
    QCOMPARE(dm()->parent(), school.activations.get());
    const QStringList names = {"xqcMaterie",     "xqcPianiStudio", "xqcPianiMaterie",         "xqcIndirizzi",
                               "xqcClassi",      "xqcClassiPiani", "xqcClassiPianiMaterieRO", "xqcCMDClassi",
                               "xqcCMDMaterie",  "xqcCMDDocenti",  "xqcAnniScol"};
    for (const QString &name : names) {
      auto *dataSet = dm()->findChild<TZfQueryCollection *>(name);
      QVERIFY2(dataSet, qPrintable(name));
      QCOMPARE(dataSet->Connection(), school.Db());
      QCOMPARE(dataSet->Confirmations(), TZfConfirmations(zcTrash) | zcDisable | zcDelete);
    }
    QCOMPARE(dm()->xqcClassi->PacketRecords(), -1);
    QCOMPARE(dm()->xqcMaterie->PacketRecords(), 25);
    QCOMPARE(dm()->xqcClassi->Params().size(), size_t(2));
    QVERIFY(dm()->xqcClassiPianiMaterieRO->ReadOnly());
    // Binding again rebuilds the lists instead of adding to them.
    dm()->SetSQLConnection(school.Db());
    QCOMPARE(dm()->xqcMaterie->SQLInsert().Count(), 2);
    QCOMPARE(dm()->xqcPianiMaterie->SQLDelete().Count(), 2);
    QCOMPARE(dm()->xqcClassi->Params().size(), size_t(2));
  }

  // Every statement of the module prepares on the engine: lists, statement lists, order queries and lookups.
  void everyStatementPrepares() {
    QStringList statements;
    for (TZfQueryCollection *dataSet : dm()->findChildren<TZfQueryCollection *>()) {
      statements << dataSet->CommandText();
      for (TZfStatementList *list : {&dataSet->SQLInsert(), &dataSet->SQLUpdate(), &dataSet->SQLDelete()})
        for (int i = 0; i < list->Count(); ++i) statements << list->Items(i).SQL();
    }
    statements << dm()->qquOrderClassi->SQL() << dm()->qquOrderPianiMaterie->SQL();
    using namespace qpcUQueryText;
    for (const char *lookup : {LookupAnniCorso, LookupSezioni, LookupIndirizzi, LookupPianiStudio, LookupDiplomi})
      statements << QString::fromUtf8(lookup).replace(QStringLiteral("##WHERE##"), QStringLiteral("1=1"));
    statements << QString::asprintf(LookupSedi, 1, 1).replace(QStringLiteral("##WHERE##"), QStringLiteral("1=1"));
    statements << QString::asprintf(LookupSpecSper, 1).replace(QStringLiteral("##WHERE##"), QStringLiteral("1=1"));
    statements << QString::fromUtf8(ClassiReferences) << QString::fromUtf8(ClassiPianiReferences)
               << QString::fromUtf8(SearchSperTipiScuola) << QString::fromUtf8(SearchSperDefaultTipo);
    QStringList failed;
    for (const QString &sql : statements) {
      TZfQuery query(school.Db());
      query.SetSQL(sql);
      try {
        query.Prepare();
      } catch (const EZfError &error) {
        failed << sql + QStringLiteral(": ") + error.Message();
      }
    }
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char('\n'))));
    QVERIFY(statements.size() > 40);
  }

  void subjectKeyChaining_data() {
    QTest::addColumn<QVariant>("mainSubject");
    QTest::addColumn<bool>("ownMain");
    QTest::newRow("none") << QVariant() << true;
    QTest::newRow("lookup default 0") << QVariant(0) << true;
    QTest::newRow("chosen") << QVariant(-1) << false;
  }
  void subjectKeyChaining() {
    QFETCH(QVariant, mainSubject);
    QFETCH(bool, ownMain);
    const int existing = school.Int("SELECT MIN(iMatId) FROM TMat_Materie WHERE dDelete IS NULL");
    if (mainSubject == QVariant(-1)) mainSubject = existing;
    TZfQueryCollection *subjects = dm()->xqcMaterie;
    subjects->Open();
    subjects->Append();
    subjects->FieldByName(QStringLiteral("sMatLDesc")).SetValue(QStringLiteral("Robotica educativa"));
    subjects->FieldByName(QStringLiteral("iLocked")).SetValue(0);
    subjects->FieldByName(QStringLiteral("iMatId_p")).SetValue(mainSubject);
    subjects->Post();
    const int key = school.Int("SELECT iMatId FROM TMat_Materie WHERE sMatLDesc = 'Robotica educativa'");
    QVERIFY(key > 0);
    QCOMPARE(dm()->LastMatId().toInt(), key);
    QCOMPARE(school.Int("SELECT COUNT(*) FROM TMatRma WHERE iMatId = :p1", {key}), 1);
    QCOMPARE(school.Int("SELECT iMatId_p FROM TMatRma WHERE iMatId = :p1", {key}), ownMain ? key : existing);
  }

  void planRowsGoToTheEnd() {
    int count = 0;
    const int plan = planWithRows(&count);
    QVERIFY(count > 0);
    openPlan(plan);
    // A subject the plan does not list yet: a plan lists each subject once.
    const int rma = school.Int("SELECT MIN(iMatRmaId) FROM TMatRma WHERE dDelete IS NULL AND iMatRmaId NOT IN (SELECT "
                               "iMatRmaId FROM TMatRmaPst WHERE iPstId = :p1 AND dDelete IS NULL)",
                               {plan});
    TZfQueryCollection *planRows = dm()->xqcPianiMaterie;
    planRows->Append();
    planRows->FieldByName(QStringLiteral("iMatRmaId")).SetValue(rma);
    planRows->FieldByName(QStringLiteral("iMatRmaPstInMedia")).SetValue(1);
    planRows->Post();
    QCOMPARE(school.Int("SELECT MAX(iMatRmaPstOrdine) FROM TMatRmaPst WHERE iPstId = :p1 AND dDelete IS NULL", {plan}),
             count + 1);
    QCOMPARE(school.Int("SELECT iMatRmaPstOrdine FROM TMatRmaPst WHERE iPstId = :p1 AND iMatRmaId = :p2 ORDER BY "
                        "iMatRmaPstId DESC ROWS 1",
                        {plan, rma}),
             count + 1);
  }

  void firstRowOfAnEmptyPlanAndTheWeeklyTotal() {
    TZfQueryCollection *plans = dm()->xqcPianiStudio;
    plans->Open();
    plans->Append();
    plans->FieldByName(QStringLiteral("sPstLDesc")).SetValue(QStringLiteral("AAA Piano vuoto"));
    plans->Post();
    const int plan = school.Int("SELECT iPstId FROM TPst_PianiStudio WHERE sPstLDesc = 'AAA Piano vuoto'");
    QVERIFY(plans->Locate(QStringLiteral("iPstId"), plan));
    QVERIFY(plans->FieldByName(QStringLiteral("iPstTotOreSett")).IsNull());
    dm()->xqcPianiMaterie->ParamByName(QStringLiteral("iPstId")).SetValue(plan);
    dm()->xqcPianiMaterie->Open();
    const int rma = school.Int("SELECT MIN(iMatRmaId) FROM TMatRma WHERE dDelete IS NULL");
    const int hours = school.Int("SELECT FIRST 1 iOanId FROM TOan_OreAn WHERE iOanSettimanali = 3");
    QVERIFY(hours > 0);
    dm()->xqcPianiMaterie->Append();
    dm()->xqcPianiMaterie->FieldByName(QStringLiteral("iMatRmaId")).SetValue(rma);
    dm()->xqcPianiMaterie->FieldByName(QStringLiteral("iOanId")).SetValue(hours);
    dm()->xqcPianiMaterie->Post();
    QCOMPARE(school.Int("SELECT iMatRmaPstOrdine FROM TMatRmaPst WHERE iPstId = :p1", {plan}), 1);
    dm()->xqcPianiMaterie->Refresh();
    QCOMPARE(plans->FieldByName(QStringLiteral("iPstId")).AsInteger(), plan);
    QCOMPARE(plans->FieldByName(QStringLiteral("iPstTotOreSett")).AsInteger(), 3);
  }

  // Changing the subject of a plan row moves the assignments of every class using the plan in a school year not
  // ended; deleting it removes them. Years ended keep theirs.
  void planSubjectChangesReachTheAssignments() {
    const int row = school.Int(
        "SELECT FIRST 1 r.iMatRmaPstId FROM TMatRmaPst r INNER JOIN TMatRma m ON m.iMatRmaId = r.iMatRmaId INNER JOIN "
        "TClsPst cp ON cp.iPstId = r.iPstId INNER JOIN TClsMatAna a ON a.iClsId = cp.iClsId AND a.iMatId = m.iMatId "
        "WHERE r.dDelete IS NULL ORDER BY 1");
    QVERIFY(row > 0);
    const int plan = school.Int("SELECT iPstId FROM TMatRmaPst WHERE iMatRmaPstId = :p1", {row});
    const int oldSubject = school.Int(
        "SELECT m.iMatId FROM TMatRmaPst r INNER JOIN TMatRma m ON m.iMatRmaId = r.iMatRmaId WHERE r.iMatRmaPstId = :p1",
        {row});
    const QString inPlan =
        QStringLiteral("SELECT COUNT(*) FROM TClsMatAna a WHERE a.iMatId = :p1 AND a.iClsId IN (SELECT iClsId FROM "
                       "TClsPst WHERE iPstId = %1) AND a.dEnd >= CURRENT_DATE")
            .arg(plan);
    const QString ended = QString(inPlan).replace(QLatin1String("a.dEnd >="), QLatin1String("a.dEnd <"));
    const int kept = school.Int(ended, {oldSubject});
    QVERIFY(kept > 0);
    const int assigned = school.Int(inPlan, {oldSubject});
    QVERIFY(assigned > 0);
    TZfSQLConnection *db = school.Db();
    ZfTest::exec(db, "INSERT INTO TMat_Materie (iMatId, sMatLDesc, iLocked) VALUES (990001, 'Nuova materia', 0)");
    ZfTest::exec(db, "INSERT INTO TMatRma (iMatRmaId, iMatId, iMatId_p) VALUES (990001, 990001, 990001)");

    openPlan(plan);
    TZfQueryCollection *planRows = dm()->xqcPianiMaterie;
    QVERIFY(planRows->Locate(QStringLiteral("iMatRmaPstId"), row));
    planRows->Edit();
    planRows->FieldByName(QStringLiteral("iMatRmaId")).SetValue(990001);
    planRows->Post();
    QCOMPARE(school.Int(inPlan, {990001}), assigned);
    QCOMPARE(school.Int(inPlan, {oldSubject}), 0);
    QCOMPARE(school.Int(ended, {oldSubject}), kept);

    QVERIFY(planRows->Locate(QStringLiteral("iMatRmaPstId"), row));
    planRows->Delete();
    QCOMPARE(school.Int(inPlan, {990001}), 0);
    QCOMPARE(school.Int(ended, {oldSubject}), kept);
    QCOMPARE(school.Int("SELECT COUNT(*) FROM TMatRmaPst WHERE iMatRmaPstId = :p1", {row}), 0);
  }
};

QTEST_MAIN(TestQpcMDataSets)
#include "tst_qpcMDataSets.moc"
