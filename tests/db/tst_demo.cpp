#include "../support/ZfTestAdmin.h"
#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"
#include "host/support/ZfAnaIoccGen.h"
#include "host/support/ZfCodiceFiscale.h"
#include "host/support/ZfFilterString.h"
#include "host/support/ZfNormalizeString.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using ZfTest::scalar;

namespace {

constexpr int persons = 300;


std::unique_ptr<TZfSQLConnection> open(const QString &path) {
  auto c = std::make_unique<TZfSQLConnection>();
  c->SetDatabase(path);
  c->Open();
  return c;
}

int count(TZfSQLConnection *c, const QString &sql, const QVariantList &args = {}) {
  return scalar(c, sql, args).toInt();
}

// Every row of the query, one text per row.
QStringList rows(TZfSQLConnection *c, const QString &sql) {
  TZfQuery q(c);
  q.SetSQL(sql);
  QStringList result;
  for (q.Open(); !q.Eof(); q.Next()) {
    QStringList values;
    for (int f = 0; f < q.FieldCount(); ++f)
      values << (q.Fields(f).IsNull() ? QStringLiteral("∅") : q.Fields(f).AsString());
    result << values.join(QLatin1Char('|'));
  }
  return result;
}

QByteArray digest(TZfSQLConnection *c, const QString &sql) {
  return QCryptographicHash::hash(rows(c, sql).join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256);
}

int currentSchoolYear() {
  const QDate today = QDate::currentDate();
  return today.month() >= 9 ? today.year() : today.year() - 1;
}

// Tables the demo writes, ordered by their key so that two databases compare row by row.
const QStringList schoolTables = {
    "SELECT * FROM TANA_ANAGRAFICHE ORDER BY iAnaId", "SELECT * FROM TANACAG ORDER BY iAnaCagId",
    "SELECT * FROM TABT_ABITAZ ORDER BY iAbtId",      "SELECT * FROM TTEL_TELEFONO ORDER BY iTelId",
    "SELECT * FROM TEML_EMAIL ORDER BY iEmlId",       "SELECT * FROM TANAGPT ORDER BY iAnaGptId",
    "SELECT * FROM TCLS_CLASSI ORDER BY iClsId",      "SELECT * FROM TSIT_SITUAZIONI ORDER BY iSitId",
    "SELECT * FROM TCLSMATANA ORDER BY iClsMatAnaId", "SELECT * FROM TSED_SEDI ORDER BY iSedId"};

}  // namespace

class TestDemo : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    path = dir.filePath(QStringLiteral("demo.fdb"));
    made = ZfRunAdmin({"demo", path, "--persons", QString::number(persons)});
    QVERIFY2(made.exit == 0, qPrintable(made.out + made.err));
    checked = ZfRunAdmin({"db", "check", path});
    db = open(path);
  }

  void databaseIsCurrentAndPassesTheCheck() {
    QCOMPARE(TZfSchema::Version(db.get()), TZfSchema::LatestVersion());
    QVERIFY2(checked.exit == 0 && checked.out.contains(QStringLiteral("Controllo superato")), qPrintable(checked.out));
  }

  void printsTheRowsWrittenPerTable() {
    ZfTestDatabase empty;
    auto before = empty.Connect();
    const QRegularExpression line(QStringLiteral("^\\s+(T\\w+)\\s+(\\d+)$"), QRegularExpression::MultilineOption);
    QStringList tables;
    for (auto m = line.globalMatch(made.out); m.hasNext();) {
      const QRegularExpressionMatch hit = m.next();
      const QString table = hit.captured(1);
      tables << table;
      const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(table);
      QCOMPARE(count(db.get(), sql) - count(before.get(), sql), hit.captured(2).toInt());
    }
    for (const char *t : {"TANA_ANAGRAFICHE", "TSIT_SITUAZIONI", "TCLSMATANA", "TANAPER_PERSONALE", "TTETEML"})
      QVERIFY2(tables.contains(QString::fromLatin1(t)), qPrintable(made.out));
    QCOMPARE(count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE")), persons);
  }

  void schoolYearsAreTheCurrentAndTheTwoBefore() {
    TZfQuery q(db.get());
    q.SetSQL(
        QStringLiteral("SELECT iAnsValore, dAnsZefroInizio, dAnsZefroFine FROM TANS_ANNISCOLAST ORDER BY iAnsValore"));
    int year = currentSchoolYear() - 2;
    for (q.Open(); !q.Eof(); q.Next(), ++year) {
      QCOMPARE(q.Fields(0).AsInteger(), year);
      QCOMPARE(q.Fields(1).AsDate(), QDate(year, 9, 1));
      QCOMPARE(q.Fields(2).AsDate(), QDate(year + 1, 8, 31));
    }
    QCOMPARE(year, currentSchoolYear() + 1);
    QCOMPARE(count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TANS_ANNISCOLAST WHERE NOT (dAnsInizio BETWEEN "
                                            "dAnsZefroInizio AND dAnsZefroFine AND dAnsFine BETWEEN dAnsInizio AND "
                                            "dAnsZefroFine)")),
             0);
  }

  void everyPupilIsInOneClassOfTheCurrentYear() {
    const QString current = QStringLiteral(
        "FROM TANACAG c "
        "JOIN TANA_ANAGRAFICHE a ON a.iAnaId = c.iAnaId "
        "JOIN TSIT_SITUAZIONI s ON s.iAnaId = c.iAnaId AND s.iSitOrdine = 1 "
        "JOIN TCLSPST cp ON cp.iClsPstId = s.iClsPstId "
        "JOIN TCLS_CLASSI cl ON cl.iClsId = cp.iClsId "
        "JOIN TACS_ANNICORSO acs ON acs.iAcsId = cl.iAcsId "
        "JOIN TANS_ANNISCOLAST ans ON cl.dStart BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine "
        "WHERE c.iCagId = 1 AND ans.iAnsValore = :y AND s.dStart = ans.dAnsZefroInizio");
    const int pupils = count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TANACAG WHERE iCagId = 1"));
    QVERIFY(pupils > persons / 4);
    const int s = currentSchoolYear();
    QCOMPARE(count(db.get(), QStringLiteral("SELECT COUNT(DISTINCT c.iAnaId) ") + current, {s}), pupils);
    QCOMPARE(count(db.get(), QStringLiteral("SELECT COUNT(*) ") + current, {s}), pupils);
    // Born in the year that fits the year of course: 14 years old in the first year's autumn.
    QCOMPARE(count(db.get(),
                   QStringLiteral("SELECT COUNT(*) ") + current +
                       QStringLiteral(" AND EXTRACT(YEAR FROM a.dAnaNascita) <> :y - 13 - acs.iAcsAnnoCorso"),
                   {s}),
             0);
    // Every placement row is in a class of its own school year, on a plan of the class's track.
    QCOMPARE(
        count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TSIT_SITUAZIONI s "
                                       "JOIN TCLSPST cp ON cp.iClsPstId = s.iClsPstId "
                                       "JOIN TCLS_CLASSI cl ON cl.iClsId = cp.iClsId "
                                       "JOIN TPST_PIANISTUDIO p ON p.iPstId = cp.iPstId "
                                       "WHERE s.dStart <> cl.dStart OR cp.dStart <> cl.dStart OR p.iIndId <> cl.iIndId "
                                       "OR cl.iIndId <= 1000000 OR s.iSitOrdine <> 1")),
        0);
  }

  void parentsShareTheirChildsAddress() {
    QVERIFY(count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TANAGPT")) > 0);
    QCOMPARE(
        count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TANAGPT g WHERE NOT EXISTS (SELECT 1 FROM TANAABT child "
                                       "JOIN TANAABT parent ON parent.iAbtId = child.iAbtId "
                                       "WHERE child.iAnaId = g.iAnaId AND parent.iAnaId = g.iAnaId_P)")),
        0);
    // Every pupil has a relative with parental authority or guardianship; every relative is a parent.
    QCOMPARE(count(db.get(),
                   QStringLiteral("SELECT COUNT(*) FROM TANACAG c WHERE c.iCagId = 1 AND NOT EXISTS (SELECT 1 FROM "
                                  "TANAGPT g JOIN TANAPTA pta ON pta.iAnaGptId = g.iAnaGptId "
                                  "JOIN TANATUT tut ON tut.iAnaGptId = g.iAnaGptId "
                                  "WHERE g.iAnaId = c.iAnaId AND (pta.iPtaId = 1 OR tut.iTutId = 1))")),
             0);
    QCOMPARE(count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TANAGPT g WHERE NOT EXISTS (SELECT 1 FROM TANACAG c "
                                            "WHERE c.iAnaId = g.iAnaId_P AND c.iCagId = 2)")),
             0);
    // Each person lives at an address of the province's municipalities, as the residence.
    QCOMPARE(
        count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE a WHERE (SELECT COUNT(*) FROM TANAABT aa "
                                       "JOIN TABTLOC l ON l.iAnaAbtId = aa.iAnaAbtId AND l.iLocId = 1 "
                                       "JOIN TABT_ABITAZ abt ON abt.iAbtId = aa.iAbtId "
                                       "JOIN TCOMCAP cc ON cc.iComCapId = abt.iComCapId "
                                       "JOIN TSRPC s ON s.iSrpcId = cc.iSrpcId "
                                       "JOIN TPRO_PROVINCE p ON p.iProId = s.iProId AND p.sProSigla = 'BO' "
                                       "WHERE aa.iAnaId = a.iAnaId) <> 1")),
        0);
  }

  void registryCodesAreUniquePerCategory() {
    QCOMPARE(
        rows(db.get(), QStringLiteral("SELECT iCagId, sAnaCagCode FROM TANACAG GROUP BY 1, 2 HAVING COUNT(*) > 1")),
        QStringList());
    QCOMPARE(count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TANACAG WHERE CHAR_LENGTH(sAnaCagCode) <> 10 "
                                            "OR sAnaCagCode SIMILAR TO '%[^0-9]%'")),
             0);
    QCOMPARE(count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE a WHERE (SELECT COUNT(*) FROM "
                                            "TANACAG c WHERE c.iAnaId = a.iAnaId) <> 1")),
             0);
    // The next code a user gets follows the last one used.
    for (int category = 1; category <= 3; ++category) {
      const int last = count(db.get(),
                             QStringLiteral("SELECT MAX(CAST(sAnaCagCode AS INTEGER)) FROM TANACAG "
                                            "WHERE iCagId = :c"),
                             {category});
      QVERIFY(last > 0);
      QCOMPARE(count(db.get(), QStringLiteral("SELECT GEN_ID(GANACAG_%1, 0) FROM RDB$DATABASE").arg(category)), last);
    }
  }

  void personDataAreWhatTheSaveRulesGive() {
    TZfQuery q(db.get());
    q.SetSQL(QStringLiteral(
        "SELECT a.sAnaCognome, a.sAnaNome, a.dAnaNascita, a.iSexId, s.sSrpcCodCata, a.sAnaCodFiscale, a.iIOCtrlCode, "
        "a.sAnaCognomeNomeIdx FROM TANA_ANAGRAFICHE a JOIN TSRPC s ON s.iSrpcId = a.iSrpcId ORDER BY a.iAnaId"));
    int checkedPersons = 0;
    int apostrophes = 0;
    int accents = 0;
    int abroad = 0;
    const QString apostrophe(QLatin1Char('\''));
    for (q.Open(); !q.Eof(); q.Next()) {
      const QString surname = q.Fields(0).AsString();
      const QString name = q.Fields(1).AsString();
      const QDate birth = q.Fields(2).AsDate();
      const QString cadastral = q.Fields(4).AsString();
      const QChar sex = q.Fields(3).AsInteger() == 1 ? QLatin1Char('M') : QLatin1Char('F');
      QCOMPARE(surname, surname.toUpper());
      QCOMPARE(q.Fields(5).AsString(), MakeCodiceFiscale(surname, name, cadastral, sex, birth));
      QCOMPARE(q.Fields(6).AsInteger(), TJQRAnaIoccGen(surname, name, birth));
      QCOMPARE(q.Fields(7).AsString(), TJQRFilterString(TJQRNormalizeString(surname), apostrophe) + QLatin1Char(' ') +
                                           TJQRFilterString(TJQRNormalizeString(name), apostrophe));
      apostrophes += (surname + name).contains(apostrophe) ? 1 : 0;
      accents += ZfRemoveAccents(surname + name) != surname + name ? 1 : 0;
      abroad += cadastral.startsWith(QLatin1Char('Z')) ? 1 : 0;
      ++checkedPersons;
    }
    QCOMPARE(checkedPersons, persons);
    QVERIFY(apostrophes > 0);
    QVERIFY(accents > 0);
    QVERIFY(abroad > 0);
    // Born where the place existed on that day, mostly in the school's province.
    QCOMPARE(
        count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE a JOIN TSRPC s ON s.iSrpcId = a.iSrpcId "
                                       "WHERE s.dStart > a.dAnaNascita OR s.dEnd < a.dAnaNascita "
                                       "OR s.iStaId = 1 AND s.iComId IS NULL")),
        0);
    QVERIFY(count(db.get(), QStringLiteral(
                                "SELECT COUNT(*) FROM TANA_ANAGRAFICHE a JOIN TSRPC s ON s.iSrpcId = a.iSrpcId "
                                "JOIN TPRO_PROVINCE p ON p.iProId = s.iProId WHERE p.sProSigla = 'BO'")) > persons / 2);
    // Living, with a modification time, a civil status of the person's sex and a citizenship.
    QCOMPARE(
        count(db.get(),
              QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE a WHERE a.iVomId <> 1 OR a.dModified IS NULL "
                             "OR a.iSexId NOT IN (1, 2) OR a.lAnaConsPrivacy IS NULL "
                             "OR NOT EXISTS (SELECT 1 FROM TANASTC stc JOIN TSTCSEX x ON x.iStcSexId = stc.iStcSexId "
                             "WHERE stc.iAnaId = a.iAnaId AND x.iSexId = a.iSexId) "
                             "OR NOT EXISTS (SELECT 1 FROM TANACITT ct WHERE ct.iAnaId = a.iAnaId)")),
        0);
  }

  void contactsServeUsesOfTheirKindAndCategory() {
    QVERIFY(count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TTETTEL")) > 0);
    QVERIFY(count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TTETEML")) > 0);
    QCOMPARE(
        count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TTETTEL u JOIN TTEL_TELEFONO t ON t.iTelId = u.iTelId "
                                       "JOIN TTET_TIPIEMLTEL tet ON tet.iTetId = u.iTetId "
                                       "JOIN TANACAG c ON c.iAnaId = t.iAnaId "
                                       "WHERE tet.iTetScope = 1 OR tet.iCagId <> c.iCagId")),
        0);
    QCOMPARE(count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TTETEML u JOIN TEML_EMAIL e ON e.iEmlId = u.iEmlId "
                                            "JOIN TTET_TIPIEMLTEL tet ON tet.iTetId = u.iTetId "
                                            "JOIN TANACAG c ON c.iAnaId = e.iAnaId "
                                            "WHERE tet.iTetScope = 2 OR tet.iCagId <> c.iCagId")),
             0);
  }

  void teachersAreAssignedToTheSubjectsOfTheirClasses() {
    QVERIFY(count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TCLSMATANA")) > 0);
    // The teacher is staff of the class's institute as a whole, a teacher, in service; the subject is in
    // the plan of the class; the assignment is dated with the class's school year.
    QCOMPARE(count(db.get(), QStringLiteral(
                                 "SELECT COUNT(*) FROM TCLSMATANA m JOIN TCLS_CLASSI cl ON cl.iClsId = m.iClsId "
                                 "JOIN TDWG_DATAOWNERGRP school ON school.iDwgId = cl.iDwgId "
                                 "WHERE m.dStart <> cl.dStart OR m.dEnd <> cl.dEnd "
                                 "OR NOT EXISTS (SELECT 1 FROM TANACAG c "
                                 "JOIN TANAPER_PERSONALE p ON p.iAnaCagId = c.iAnaCagId "
                                 "JOIN TDWG_DATAOWNERGRP whole ON whole.iDwgId = p.iDwgId "
                                 "WHERE c.iAnaId = m.iAnaId AND c.iCagId = 3 AND p.iDctId = 1 AND p.iStabPerId = 1 "
                                 "AND p.iStabVegaId = 1 AND whole.iDowId IS NULL AND whole.iDowId_P = school.iDowId_P) "
                                 "OR NOT EXISTS (SELECT 1 FROM TCLSPST cp JOIN VMATPST v ON v.iPstId = cp.iPstId "
                                 "WHERE cp.iClsId = m.iClsId AND v.iMatId = m.iMatId)")),
             0);
    // One coordinator per class that has teachers.
    QCOMPARE(rows(db.get(), QStringLiteral("SELECT iClsId FROM TCLSMATANA GROUP BY iClsId "
                                           "HAVING SUM(lClsMatAnaCoord) <> 1")),
             QStringList());
    // Every site is offered in every school year: the wizard's tree finds it under a school of an institute.
    QCOMPARE(
        count(db.get(),
              QStringLiteral("SELECT COUNT(*) FROM VSED_SEDI sed JOIN VDOW_DATAOWNER dow ON dow.iDwgId = sed.iDwgId "
                             "WHERE dow.iDowId IS NULL OR sed.dStart_DwgSed > (SELECT MIN(dAnsZefroInizio) "
                             "FROM TANS_ANNISCOLAST)")),
        0);
  }

  void countersAreAboveEveryKey() {
    TZfQuery keys(db.get());
    keys.SetSQL(QStringLiteral(
        "SELECT TRIM(rc.RDB$RELATION_NAME), TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS rc "
        "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
        "JOIN RDB$RELATION_FIELDS rf ON rf.RDB$RELATION_NAME = rc.RDB$RELATION_NAME AND rf.RDB$FIELD_NAME = "
        "s.RDB$FIELD_NAME "
        "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "WHERE rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND f.RDB$FIELD_TYPE = 8 "
        "AND (SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS s2 WHERE s2.RDB$INDEX_NAME = rc.RDB$INDEX_NAME) = 1"));
    QStringList below;
    int tables = 0;
    for (keys.Open(); !keys.Eof(); keys.Next()) {
      const QString table = keys.Fields(0).AsString();
      if (table == QLatin1String("TZF_SCHEMAVERSION")) continue;
      const int highest =
          count(db.get(),
                QStringLiteral("SELECT COALESCE(MAX(\"%1\"), 0) FROM \"%2\"").arg(keys.Fields(1).AsString(), table));
      const int counter =
          count(db.get(), QStringLiteral("SELECT ICNTVALUE FROM TCNT_CONTATORI WHERE SCNTTABLENAME = :t"), {table});
      if (counter < highest) below << QStringLiteral("%1: %2 < %3").arg(table).arg(counter).arg(highest);
      ++tables;
    }
    QVERIFY(tables > 50);
    QVERIFY2(below.isEmpty(), qPrintable(below.join(QLatin1Char('\n'))));
  }

  void placeRowsAreUntouched() {
    ZfTestDatabase shipped;
    auto before = shipped.Connect();
    for (const char *sql : {"SELECT * FROM TSRPC ORDER BY iSrpcId", "SELECT * FROM TCOMCAP ORDER BY iComCapId",
                            "SELECT * FROM TCOM_COMUNI ORDER BY iComId", "SELECT * FROM TSTA_STATI ORDER BY iStaId",
                            "SELECT * FROM TPRO_PROVINCE ORDER BY iProId", "SELECT * FROM TREG_REGIONI ORDER BY iRegId",
                            "SELECT * FROM TCAP ORDER BY iCapId", "SELECT * FROM TFRAQUA ORDER BY iFraQuaId"})
      QVERIFY2(digest(db.get(), QString::fromLatin1(sql)) == digest(before.get(), QString::fromLatin1(sql)), sql);
    QVERIFY(count(db.get(), QStringLiteral("SELECT COUNT(*) FROM TSRPC")) > 9000);
  }

  void theSameCountGivesTheSameSchool() {
    const QString again = dir.filePath(QStringLiteral("again.fdb"));
    const ZfAdminResult r = ZfRunAdmin({"demo", again, "--persons", QString::number(persons)});
    QVERIFY2(r.exit == 0, qPrintable(r.err));
    auto other = open(again);
    for (const QString &sql : schoolTables)
      QVERIFY2(digest(db.get(), sql) == digest(other.get(), sql), qPrintable(sql));
  }

  void badArguments_data() {
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("exit");
    QTest::newRow("too few persons") << QStringList{"--persons", "99"} << 2;
    QTest::newRow("not a number") << QStringList{"--persons", "molte"} << 2;
    QTest::newRow("count missing") << QStringList{"--persons"} << 2;
    QTest::newRow("two paths") << QStringList{"altra.fdb"} << 2;
  }

  void badArguments() {
    QFETCH(QStringList, extra);
    QFETCH(int, exit);
    const QString target = dir.filePath(QStringLiteral("rifiutata.fdb"));
    const ZfAdminResult r = ZfRunAdmin(QStringList{"demo", target} + extra);
    QCOMPARE(r.exit, exit);
    QVERIFY2(r.err.contains(QStringLiteral("uso: segreteria-admin demo")), qPrintable(r.err));
    QVERIFY(!QFile::exists(target));
  }

  void anExistingFileIsLeftAlone() {
    const QString existing = dir.filePath(QStringLiteral("esistente.fdb"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("non toccare");
    file.close();
    const ZfAdminResult r = ZfRunAdmin({"demo", existing});
    QCOMPARE(r.exit, 1);
    QVERIFY2(r.err.contains(QStringLiteral("esiste già")), qPrintable(r.err));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("non toccare"));
  }

  void cleanupTestCase() { db.reset(); }

 private:
  QTemporaryDir dir;
  QString path;
  ZfAdminResult made;
  ZfAdminResult checked;
  std::unique_ptr<TZfSQLConnection> db;
};

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
