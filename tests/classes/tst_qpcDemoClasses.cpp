// The demo school writes its classes, study plans, plan links, placements and teacher assignments in bulk: its rows
// must be those the classes module's datasets and the school module's placement rules write for the same input,
// so that the demo shows nothing a school made in the program could not have.

#include "qpcTestSchool.h"

#include "classes/data/qpcUFormLinks.h"
#include "host/data/ZfQueryCollection.h"
#include "school/data/qpsDSituazioni.h"

namespace {

// The school year and institute a classes window has chosen.
class YearSelection : public QObject, public IqpcYearSelection {
 public:
  YearSelection(int dwgId, const QDate &start, const QDate &end) : dwgId(dwgId), start(start), end(end) {}
  int GetSelectediDwgId() const override { return dwgId; }
  QDate GetSelectdAnsZefroInizio() const override { return start; }
  QDate GetSelectdAnsZefroFine() const override { return end; }

 private:
  int dwgId;
  QDate start;
  QDate end;
};

// What a column holds, without its value: nothing, 0, or something.
QString kind(const QString &column) {
  return QStringLiteral("CASE WHEN %1 IS NULL THEN 'null' WHEN %1 = 0 THEN '0' ELSE 'set' END").arg(column);
}
// A flag or count that is part of the rule: its value, or null.
QString value(const QString &column) { return QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(12)), 'null')").arg(column); }
// A date against the record period of the school year that holds start.
QString inYear(const QString &column, const QString &start) {
  return QStringLiteral("(SELECT CASE WHEN %1 IS NULL THEN 'null' WHEN %1 = a.dAnsZefroInizio THEN 'year start' "
                        "WHEN %1 = a.dAnsZefroFine THEN 'year end' WHEN %1 BETWEEN a.dAnsZefroInizio AND "
                        "a.dAnsZefroFine THEN 'in year' ELSE 'outside' END FROM TANS_ANNISCOLAST a WHERE %2 BETWEEN "
                        "a.dAnsZefroInizio AND a.dAnsZefroFine)")
      .arg(column, start);
}
// A stamp: none, or a moment not in the future.
QString stamp(const QString &column) {
  return QStringLiteral("CASE WHEN %1 IS NULL THEN 'null' WHEN %1 <= CURRENT_TIMESTAMP THEN 'stamped' ELSE 'future' "
                        "END")
      .arg(column);
}
// An order number: a position of its own among the live rows of its list, 1 or more.
QString position(const QString &column, const QString &table, const QString &sameList, const QString &key) {
  return QStringLiteral("CASE WHEN %1 IS NULL THEN 'null' WHEN %1 >= 1 AND NOT EXISTS (SELECT 1 FROM %2 o WHERE %3 "
                        "AND o.%4 <> r.%4 AND o.%1 = r.%1 AND o.dDelete IS NULL) THEN 'own position' ELSE 'shared' END")
      .arg(column, table, sameList, key);
}

QString profile(TZfSQLConnection *c, const QStringList &columns, const QString &from, int key) {
  return ZfTest::rows(c, QStringLiteral("SELECT %1 FROM %2 = %3").arg(columns.join(QStringLiteral(", ")), from).arg(key));
}

QString classProfile(TZfSQLConnection *c, int cls) {
  return profile(c,
                 {kind("r.iAcsId"), kind("r.iSezId"), kind("r.iIndId"), kind("r.iDwgSedId"), kind("r.iSpzId"),
                  position("iClsOrdine", "TCLS_CLASSI", "o.iDwgId = r.iDwgId AND o.dStart = r.dStart", "iClsId"),
                  kind("r.iDwgId"), inYear("r.dStart", "r.dStart"), inYear("r.dEnd", "r.dStart"), stamp("r.dDelete"),
                  stamp("r.dInsert")},
                 QStringLiteral("TCLS_CLASSI r WHERE r.iClsId"), cls);
}

QString linkProfile(TZfSQLConnection *c, int clsPst) {
  return profile(c,
                 {kind("r.iPstId"), inYear("r.dStart", "c.dStart"), inYear("r.dEnd", "c.dStart"), stamp("r.dDelete"),
                  stamp("r.dInsert"), "(SELECT COUNT(*) FROM TCLSPST o WHERE o.iClsId = r.iClsId)"},
                 QStringLiteral("TCLSPST r JOIN TCLS_CLASSI c ON c.iClsId = r.iClsId WHERE r.iClsPstId"), clsPst);
}

QString planProfile(TZfSQLConnection *c, int plan) {
  return profile(c, {kind("CHAR_LENGTH(r.sPstLDesc)"), kind("CHAR_LENGTH(r.sPstSDesc)"), kind("r.iIndId"),
                     stamp("r.dDelete")},
                 QStringLiteral("TPST_PIANISTUDIO r WHERE r.iPstId"), plan);
}

QString planRowProfile(TZfSQLConnection *c, int row) {
  return profile(c,
                 {position("iMatRmaPstOrdine", "TMATRMAPST", "o.iPstId = r.iPstId", "iMatRmaPstId"),
                  kind("r.iOanId"), kind("r.iAdiId"), kind("r.iMatRmaPstnInseg"), kind("r.iCmaId"),
                  kind("r.iTstUstId"), value("r.iMatRmaPstInMedia"), stamp("r.dDelete")},
                 QStringLiteral("TMATRMAPST r WHERE r.iMatRmaPstId"), row);
}

QString placementProfile(TZfSQLConnection *c, int sit) {
  return profile(c, {kind("r.iClsPstId"), inYear("r.dStart", "c.dStart"), value("r.iSitOrdine")},
                 QStringLiteral("TSIT_SITUAZIONI r JOIN TCLSPST p ON p.iClsPstId = r.iClsPstId JOIN TCLS_CLASSI c ON "
                                "c.iClsId = p.iClsId WHERE r.iSitId"),
                 sit);
}

QString assignmentProfile(TZfSQLConnection *c, int assignment) {
  return profile(c,
                 {inYear("r.dStart", "c.dStart"), inYear("r.dEnd", "c.dStart"), stamp("r.dDelete"),
                  kind("r.iClsMatAnaOre"), value("r.lClsMatAnaCoord"), value("r.lClsMatAnaComp"), kind("r.iMatID_I")},
                 QStringLiteral("TCLSMATANA r JOIN TCLS_CLASSI c ON c.iClsId = r.iClsId WHERE r.iClsMatAnaId"),
                 assignment);
}

}  // namespace

class TestQpcDemoClasses : public QObject {
  Q_OBJECT

  QpcTestSchool school;

 private slots:
  void initTestCase() { QVERIFY(school.MakeDemo()); }
  void init() { school.Start(); }
  void cleanup() { school.Stop(); }

  // A plan typed in with the same track, and its first row with the same subject, hours and average.
  void aDemoPlanIsWhatTheRulesWrite() {
    TZfSQLConnection *db = school.Db();
    const int demoPlan = school.Int("SELECT MIN(iPstId) FROM TPST_PIANISTUDIO WHERE dDelete IS NULL");
    const int demoRow = school.Int("SELECT FIRST 1 iMatRmaPstId FROM TMATRMAPST WHERE iPstId = :p1 ORDER BY "
                                   "iMatRmaPstOrdine",
                                   {demoPlan});
    QVERIFY(demoRow > 0);
    TZfQueryCollection *plans = dmqpcDataSets->xqcPianiStudio;
    plans->Open();
    plans->Append();
    plans->FieldByName(QStringLiteral("sPstLDesc")).SetValue(QStringLiteral("Piano nuovo - primo anno"));
    plans->FieldByName(QStringLiteral("sPstSDesc")).SetValue(QStringLiteral("PN1"));
    plans->FieldByName(QStringLiteral("iIndId"))
        .SetValue(school.Int("SELECT iIndId FROM TPST_PIANISTUDIO WHERE iPstId = :p1", {demoPlan}));
    plans->Post();
    const int plan = school.Int("SELECT iPstId FROM TPST_PIANISTUDIO WHERE sPstSDesc = 'PN1'");
    QVERIFY(plan > 0);
    QCOMPARE(planProfile(db, plan), planProfile(db, demoPlan));

    QVERIFY(plans->Locate(QStringLiteral("iPstId"), plan));
    TZfQueryCollection *rows = dmqpcDataSets->xqcPianiMaterie;
    rows->ParamByName(QStringLiteral("iPstId")).SetValue(plan);
    rows->Open();
    rows->Append();
    for (const char *field : {"iMatRmaId", "iOanId", "iMatRmaPstInMedia"})
      rows->FieldByName(QLatin1String(field))
          .SetValue(ZfTest::scalar(db, QStringLiteral("SELECT %1 FROM TMATRMAPST WHERE iMatRmaPstId = :p1").arg(field),
                                   {demoRow}));
    rows->Post();
    const int row = school.Int("SELECT iMatRmaPstId FROM TMATRMAPST WHERE iPstId = :p1", {plan});
    QVERIFY(row > 0);
    QCOMPARE(planRowProfile(db, row), planRowProfile(db, demoRow));
  }

  // A class of this year typed in with the same year of course, section, track and site, given the same plan, with a
  // pupil placed in it and the same teacher assigned to the same subject for the same hours.
  void aDemoClassIsWhatTheRulesWrite() {
    TZfSQLConnection *db = school.Db();
    int year = 0, institute = 0;
    school.CurrentYearAndInstitute(year, institute);
    QVERIFY(year > 0 && institute > 0);
    const int demoClass = school.Int(
        "SELECT FIRST 1 c.iClsId FROM TCLS_CLASSI c JOIN TANS_ANNISCOLAST a ON c.dStart BETWEEN a.dAnsZefroInizio AND "
        "a.dAnsZefroFine WHERE a.iAnsId = :p1 AND c.iDwgId = :p2 AND EXISTS (SELECT 1 FROM TCLSMATANA m WHERE "
        "m.iClsId = c.iClsId) AND EXISTS (SELECT 1 FROM TCLSPST p JOIN TSIT_SITUAZIONI s ON s.iClsPstId = p.iClsPstId "
        "WHERE p.iClsId = c.iClsId) ORDER BY c.iClsId",
        {year, institute});
    QVERIFY(demoClass > 0);
    const int demoLink = school.Int("SELECT iClsPstId FROM TCLSPST WHERE iClsId = :p1", {demoClass});
    const int demoPlacement =
        school.Int("SELECT FIRST 1 iSitId FROM TSIT_SITUAZIONI WHERE iClsPstId = :p1 ORDER BY iSitId", {demoLink});
    const int demoAssignment =
        school.Int("SELECT FIRST 1 iClsMatAnaId FROM TCLSMATANA WHERE iClsId = :p1 ORDER BY iClsMatAnaId", {demoClass});
    QVERIFY(demoPlacement > 0 && demoAssignment > 0);
    YearSelection chosen(institute,
                         ZfTest::scalar(db, "SELECT dAnsZefroInizio FROM TANS_ANNISCOLAST WHERE iAnsId = :p1", {year})
                             .toDate(),
                         ZfTest::scalar(db, "SELECT dAnsZefroFine FROM TANS_ANNISCOLAST WHERE iAnsId = :p1", {year})
                             .toDate());
    dmqpcDataSets->SetClassiForm(&chosen);
    dmqpcDataSets->SetCMDForm(&chosen);

    // "Classi": the class, then its plan.
    TZfQueryCollection *classes = dmqpcDataSets->xqcClassi;
    classes->ParamByName(QStringLiteral("iDwgId")).SetValue(institute);
    classes->ParamByName(QStringLiteral("iAnsId")).SetValue(year);
    classes->Open();
    const int before = school.Int("SELECT MAX(iClsId) FROM TCLS_CLASSI");
    classes->Append();
    for (const char *field : {"iAcsId", "iSezId", "iIndId", "iDwgSedId"})
      classes->FieldByName(QLatin1String(field))
          .SetValue(ZfTest::scalar(db, QStringLiteral("SELECT %1 FROM TCLS_CLASSI WHERE iClsId = :p1").arg(field),
                                   {demoClass}));
    classes->Post();
    const int cls = school.Int("SELECT MAX(iClsId) FROM TCLS_CLASSI");
    QVERIFY(cls > before);
    QCOMPARE(classProfile(db, cls), classProfile(db, demoClass));

    QVERIFY(classes->Locate(QStringLiteral("iClsId"), cls));
    TZfQueryCollection *links = dmqpcDataSets->xqcClassiPiani;
    links->ParamByName(QStringLiteral("iClsId")).SetValue(cls);
    links->Open();
    links->Append();
    links->FieldByName(QStringLiteral("iPstId"))
        .SetValue(school.Int("SELECT iPstId FROM TCLSPST WHERE iClsPstId = :p1", {demoLink}));
    links->Post();
    const int link = school.Int("SELECT iClsPstId FROM TCLSPST WHERE iClsId = :p1", {cls});
    QVERIFY(link > 0);
    QCOMPARE(linkProfile(db, link), linkProfile(db, demoLink));

    // "Alunni nelle classi": a pupil of the institute taken out of another class and placed in the new one.
    const int pupil = school.Int(
        "SELECT FIRST 1 s.iAnaId FROM TSIT_SITUAZIONI s JOIN TCLSPST p ON p.iClsPstId = s.iClsPstId WHERE p.iClsId = "
        ":p1 AND s.iSitId <> :p2 ORDER BY s.iSitId",
        {demoClass, demoPlacement});
    QVERIFY(pupil > 0);
    QpsRemovePupil(db, pupil, demoClass);
    const int placement = QpsPlacePupil(db, pupil, cls);
    QCOMPARE(placementProfile(db, placement), placementProfile(db, demoPlacement));

    // "Classi Materie Docenti": the teacher of the demo assignment, with its hours and coordination.
    TZfQueryCollection *cmdClasses = dmqpcDataSets->xqcCMDClassi;
    cmdClasses->ParamByName(QStringLiteral("iDwgId")).SetValue(institute);
    cmdClasses->ParamByName(QStringLiteral("iAnsId")).SetValue(year);
    cmdClasses->Open();
    QVERIFY(cmdClasses->Locate(QStringLiteral("iClsId"), cls));
    const int subject = school.Int("SELECT iMatId FROM TCLSMATANA WHERE iClsMatAnaId = :p1", {demoAssignment});
    TZfQueryCollection *subjects = dmqpcDataSets->xqcCMDMaterie;
    subjects->ParamByName(QStringLiteral("iClsId")).SetValue(cls);
    subjects->Open();
    QVERIFY(subjects->Locate(QStringLiteral("iMatId"), subject));
    TZfQueryCollection *teachers = dmqpcDataSets->xqcCMDDocenti;
    teachers->ParamByName(QStringLiteral("iClsId")).SetValue(cls);
    teachers->ParamByName(QStringLiteral("iMatId")).SetValue(subject);
    teachers->ParamByName(QStringLiteral("iAnsId")).SetValue(year);
    teachers->Open();
    teachers->Append();
    for (const char *field : {"iAnaId", "iClsMatAnaOre", "lClsMatAnaCoord"})
      teachers->FieldByName(QLatin1String(field))
          .SetValue(ZfTest::scalar(db, QStringLiteral("SELECT %1 FROM TCLSMATANA WHERE iClsMatAnaId = :p1").arg(field),
                                   {demoAssignment}));
    teachers->Post();
    const int assignment = school.Int("SELECT iClsMatAnaId FROM TCLSMATANA WHERE iClsId = :p1", {cls});
    QVERIFY(assignment > 0);
    QCOMPARE(assignmentProfile(db, assignment), assignmentProfile(db, demoAssignment));
    dmqpcDataSets->SetClassiForm(nullptr);
    dmqpcDataSets->SetCMDForm(nullptr);
  }

  // What the rules refuse, or the windows never offer, the demo does not write either: the rows that would break
  // them, counted over the live rows of every year.
  void theDemoHasNothingTheRulesRefuse_data() {
    QTest::addColumn<QString>("breaking");
    QTest::newRow("two coordinators in a class")
        << "SELECT COUNT(*) FROM TCLS_CLASSI c WHERE (SELECT COUNT(DISTINCT m.iAnaId) FROM TCLSMATANA m WHERE "
           "m.iClsId = c.iClsId AND m.lClsMatAnaCoord = 1 AND m.dDelete IS NULL) > 1";
    QTest::newRow("two current placements in a year")
        << "SELECT COUNT(*) FROM TSIT_SITUAZIONI s JOIN TSIT_SITUAZIONI o ON o.iAnaId = s.iAnaId AND o.iSitId > "
           "s.iSitId AND o.iSitOrdine = 1 JOIN TANS_ANNISCOLAST a ON s.dStart BETWEEN a.dAnsZefroInizio AND "
           "a.dAnsZefroFine AND o.dStart BETWEEN a.dAnsZefroInizio AND a.dAnsZefroFine WHERE s.iSitOrdine = 1";
    QTest::newRow("a placement of someone who is no pupil")
        << "SELECT COUNT(*) FROM TSIT_SITUAZIONI s WHERE NOT EXISTS (SELECT 1 FROM TANACAG g WHERE g.iAnaId = "
           "s.iAnaId AND g.iCagId = 1)";
    QTest::newRow("a subject twice in a plan")
        << "SELECT COUNT(*) FROM TMATRMAPST r JOIN TMATRMAPST o ON o.iPstId = r.iPstId AND o.iMatRmaId = r.iMatRmaId "
           "AND o.iMatRmaPstId > r.iMatRmaPstId AND o.dDelete IS NULL WHERE r.dDelete IS NULL";
    QTest::newRow("two plan rows at one position")
        << "SELECT COUNT(*) FROM TMATRMAPST r JOIN TMATRMAPST o ON o.iPstId = r.iPstId AND o.iMatRmaPstOrdine = "
           "r.iMatRmaPstOrdine AND o.iMatRmaPstId > r.iMatRmaPstId AND o.dDelete IS NULL WHERE r.dDelete IS NULL";
    QTest::newRow("two classes at one position")
        << "SELECT COUNT(*) FROM TCLS_CLASSI c JOIN TCLS_CLASSI o ON o.iDwgId = c.iDwgId AND o.dStart = c.dStart AND "
           "o.iClsOrdine = c.iClsOrdine AND o.iClsId > c.iClsId AND o.dDelete IS NULL WHERE c.dDelete IS NULL";
    QTest::newRow("a class on a site of another school")
        << "SELECT COUNT(*) FROM TCLS_CLASSI c JOIN TDWGSED s ON s.iDwgSedId = c.iDwgSedId WHERE s.iDwgId <> "
           "c.iDwgId";
    QTest::newRow("an assigned subject the class's plans do not list")
        << "SELECT COUNT(*) FROM TCLSMATANA m WHERE m.dDelete IS NULL AND NOT EXISTS (SELECT 1 FROM TCLSPST p JOIN "
           "TMATRMAPST r ON r.iPstId = p.iPstId AND r.dDelete IS NULL JOIN TMATRMA k ON k.iMatRmaId = r.iMatRmaId "
           "WHERE p.iClsId = m.iClsId AND p.dDelete IS NULL AND k.iMatId = m.iMatId)";
    QTest::newRow("an assignment outside its school year")
        << "SELECT COUNT(*) FROM TCLSMATANA m JOIN TCLS_CLASSI c ON c.iClsId = m.iClsId JOIN TANS_ANNISCOLAST a ON "
           "c.dStart BETWEEN a.dAnsZefroInizio AND a.dAnsZefroFine WHERE m.dStart < a.dAnsZefroInizio OR m.dEnd IS "
           "NULL OR m.dEnd < m.dStart OR m.dEnd > a.dAnsZefroFine";
    QTest::newRow("an assignment to someone who is no teacher of the institute")
        << "SELECT COUNT(*) FROM TCLSMATANA m JOIN TCLS_CLASSI c ON c.iClsId = m.iClsId JOIN TDWG_DATAOWNERGRP s ON "
           "s.iDwgId = c.iDwgId WHERE NOT EXISTS (SELECT 1 FROM TANAPER_PERSONALE p JOIN TANACAG g ON g.iAnaCagId = "
           "p.iAnaCagId JOIN TDWG_DATAOWNERGRP whole ON whole.iDwgId = p.iDwgId WHERE g.iAnaId = m.iAnaId AND "
           "g.iCagId = 3 AND p.iDctId = 1 AND p.iStabPerId = 1 AND whole.iDowId IS NULL AND whole.iDowId_P = "
           "s.iDowId_P)";
  }
  void theDemoHasNothingTheRulesRefuse() {
    QFETCH(QString, breaking);
    QVERIFY(school.Int("SELECT COUNT(*) FROM TCLSMATANA") > 0);
    QCOMPARE(school.Int(breaking), 0);
  }
};

QTEST_MAIN(TestQpcDemoClasses)
#include "tst_qpcDemoClasses.moc"
