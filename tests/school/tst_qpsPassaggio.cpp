// The school year's turn on a demo school with a new school year after its last one: the proposal against an
// independent query, a run with promoted pupils, one not admitted and the last year's leavers, a second run that
// writes nothing, an undo that leaves every table as it was, an undo refused after a move, a cancel halfway, two
// runs at once, the command line with and without --dry-run, and the window that does all of it; the classes created
// as the duplication creates them, and an institute with more pupils than one block of the run's writes.
#include "../support/ZfTestAdmin.h"
#include "../support/ZfTestPdf.h"
#include "../support/ZfTestQueries.h"

#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfStoredProc.h"
#include "host/db/ZfTransaction.h"
#include "school/data/qpsDRules.h"
#include "school/data/qpsDSituazioni.h"
#include "school/data/qpsDYearTurn.h"
#include "school/forms/qpsFPassaggio.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QUuid>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace ZfTest;

class tst_qpsPassaggio : public QObject {
  Q_OBJECT

  QTemporaryDir demoDir;
  QString demoPath;
  std::unique_ptr<QTemporaryDir> caseDir;
  QString path;    // the case's file
  QString name;    // what connections open: the file, or the file on the private server (server variant)
  QString server;  // "127.0.0.1/port" in the server variant
  QString password;
  std::unique_ptr<TZfSQLConnection> db;
  int dwg = 0, fromAns = 0, toAns = 0, fromValue = 0;

  int count(const QString &sql, const QVariantList &args = {}) { return scalar(db.get(), sql, args).toInt(); }

  std::unique_ptr<TZfSQLConnection> open() {
    auto c = std::make_unique<TZfSQLConnection>();
    c->SetDatabase(name);
    if (!server.isEmpty()) c->SetPassword(password);
    c->Open();
    return c;
  }

  // Every table but the turn's own records and the key counters, row by row.
  QMap<QString, QString> snapshot() {
    QMap<QString, QString> tables;
    TZfQuery q(db.get());
    q.SetSQL(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                            "AND RDB$VIEW_BLR IS NULL AND RDB$RELATION_NAME NOT STARTING WITH 'TQPS_' "
                            "AND RDB$RELATION_NAME <> 'TCNT_CONTATORI' ORDER BY 1"));
    QStringList names;
    for (q.Open(); !q.Eof(); q.Next()) names << q.Fields(0).AsString();
    q.Close();
    for (const QString &name : names) tables.insert(name, rows(db.get(), QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(name)));
    return tables;
  }

  int targetPlacements() {
    return count(QStringLiteral("SELECT COUNT(*) FROM TSIT_SITUAZIONI WHERE dStart >= (SELECT dAnsZefroInizio FROM "
                                "TANS_ANNISCOLAST WHERE iAnsId = :a)"),
                 {toAns});
  }

  // The window on the demo's last year, the new one and the institute, with the proposal shown.
  std::unique_ptr<TfmqpsPassaggio> openForm() {
    auto form = std::make_unique<TfmqpsPassaggio>();
    form->SetConnection(db.get());
    form->show();
    for (auto [combo, key] : {std::pair{form->cbAnnoDa, fromAns}, std::pair{form->cbAnnoA, toAns},
                              std::pair{form->cbIstituto, dwg}})
      combo->setCurrentIndex(combo->findData(key));
    QTest::mouseClick(form->buAnteprima, Qt::LeftButton);
    return form;
  }

  // The list's row of a pupil.
  static QTreeWidgetItem *rowOf(QTreeWidget *tree, int pupil) {
    for (int g = 0; g < tree->topLevelItemCount(); ++g)
      for (int c = 0; c < tree->topLevelItem(g)->childCount(); ++c)
        if (tree->topLevelItem(g)->child(c)->data(0, Qt::UserRole).toInt() == pupil) return tree->topLevelItem(g)->child(c);
    return nullptr;
  }

  // The first pupil proposed for a year of course.
  int pupilOfCourse(const TQpsTurnPreview &preview, int course, TQpsTurnOutcome outcome) {
    for (int i = 0; i < preview.pupils.size(); ++i)
      if (preview.pupils[i].fromCourse == course && preview.pupils[i].outcome == outcome) return i;
    return -1;
  }

  // A demo school of that many persons, with the school year after its last as the years editor checks and
  // writes it.
  void makeDemo(const QString &file, int persons) {
    const ZfAdminResult made = ZfRunAdmin({"demo", file, "--persons", QString::number(persons)});
    QVERIFY2(made.exit == 0, qPrintable(made.out + made.err));
    TZfSQLConnection c;
    c.SetDatabase(file);
    c.Open();
    fromValue = scalar(&c, QStringLiteral("SELECT MAX(iAnsValore) FROM TANS_ANNISCOLAST")).toInt();
    const int value = fromValue + 1;
    QpsCheckSchoolYear(&c, value, QpsSchoolYearStart(value), QpsSchoolYearEnd(value), {}, {});
    TZfTransaction transaction(&c);
    transaction.StartTransaction();
    const int key = QpsNewKey(&c, QStringLiteral("TANS_ANNISCOLAST"));
    TZfQuery q(&c);
    q.SetSQL(QStringLiteral("INSERT INTO TANS_ANNISCOLAST (iAnsId, iAnsValore, dAnsZefroInizio, dAnsZefroFine) "
                            "VALUES (:id, :v, :s, :e)"));
    q.Params().at(0).SetValue(key);
    q.Params().at(1).SetValue(value);
    q.Params().at(2).SetValue(QpsSchoolYearStart(value));
    q.Params().at(3).SetValue(QpsSchoolYearEnd(value));
    q.ExecSQL();
    transaction.Commit();
    c.Close();
  }

  // The case's database copied from a demo file, and the years and institute of the turn taken from it.
  void openCase(const QString &file) {
    db.reset();
    QFile::remove(path);
    QVERIFY(QFile::copy(file, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db = open();
    fromAns = QpsSchoolYearId(db.get(), fromValue);
    toAns = QpsSchoolYearId(db.get(), fromValue + 1);
    dwg = count(QStringLiteral("SELECT FIRST 1 c.iDwgId FROM TCLS_CLASSI c WHERE c.dStart >= (SELECT dAnsZefroInizio "
                               "FROM TANS_ANNISCOLAST WHERE iAnsId = :a) GROUP BY c.iDwgId ORDER BY COUNT(*) DESC"),
                {fromAns});
    QVERIFY(dwg > 0);
  }

 private slots:
  void initTestCase() {
    QVERIFY(demoDir.isValid());
    demoPath = demoDir.filePath(QStringLiteral("demo.fdb"));
    makeDemo(demoPath, 300);
  }

  void init() {
    caseDir = std::make_unique<QTemporaryDir>();
    path = caseDir->filePath(QStringLiteral("school.fdb"));
    name = path;
    // The server variant keeps the copy in the private server's data folder and connects through loopback.
    const QString home = qEnvironmentVariable("ZF_TEST_ON_SERVER");
    if (!home.isEmpty()) {
      const auto firstLine = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readLine()).trimmed() : QString();
      };
      server = QStringLiteral("127.0.0.1/") + firstLine(home + QStringLiteral("/port"));
      password = firstLine(home + QStringLiteral("/password"));
      path = home + QStringLiteral("/data/") + QUuid::createUuid().toString(QUuid::WithoutBraces) +
             QStringLiteral("-turn.fdb");
      name = server + QLatin1Char(':') + path;
    }
    openCase(demoPath);
  }

  void cleanup() {
    db.reset();
    if (!server.isEmpty()) QFile::remove(path);
    caseDir.reset();
  }

  // Each pupil's proposal is the source year's class of the next year of course, same section, track and site
  // (the class the run creates from it), or leaving from the highest year of course of the track.
  void previewMatchesIndependentQuery() {
    const TQpsTurnPreview preview = QpsTurnPreview(db.get(), dwg, fromAns, toAns);
    QMap<int, QString> proposed;
    for (const TQpsTurnPupil &p : preview.pupils)
      proposed.insert(p.anaId, p.outcome == TQpsTurnOutcome::Leaves ? QStringLiteral("esce")
                               : p.target >= 0                      ? preview.classes[p.target].desc
                                                                    : QStringLiteral("nessuna"));
    TZfQuery q(db.get());
    q.SetSQL(QStringLiteral(
        "SELECT sit.iAnaId, "
        "CASE WHEN acs.iAcsAnnoCorso = (SELECT MAX(a2.iAcsAnnoCorso) FROM TCLS_CLASSI c2 INNER JOIN TACS_ANNICORSO a2 "
        "ON a2.iAcsId = c2.iAcsId WHERE c2.iDwgId = cls.iDwgId AND c2.iIndId = cls.iIndId AND c2.dDelete IS NULL "
        "AND c2.dStart BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine) THEN 'esce' "
        "ELSE COALESCE((SELECT FIRST 1 v.sClsDesc FROM TCLS_CLASSI n INNER JOIN TACS_ANNICORSO an ON an.iAcsId = "
        "n.iAcsId INNER JOIN VCLS_CLASSI v ON v.iClsId = n.iClsId WHERE n.iDwgId = cls.iDwgId AND n.iSezId = "
        "cls.iSezId AND n.iIndId = cls.iIndId AND n.iDwgSedId = cls.iDwgSedId AND n.dDelete IS NULL "
        "AND an.iAcsAnnoCorso = acs.iAcsAnnoCorso + 1 AND n.dStart BETWEEN ans.dAnsZefroInizio AND "
        "ans.dAnsZefroFine), 'nessuna') END "
        "FROM TSIT_SITUAZIONI sit INNER JOIN TCLSPST cp ON cp.iClsPstId = sit.iClsPstId "
        "INNER JOIN TCLS_CLASSI cls ON cls.iClsId = cp.iClsId INNER JOIN TACS_ANNICORSO acs ON acs.iAcsId = "
        "cls.iAcsId INNER JOIN TANS_ANNISCOLAST ans ON ans.iAnsId = :ans "
        "WHERE sit.iSitOrdine = 1 AND sit.dStart BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine "
        "AND cls.iDwgId = :dwg AND cls.dDelete IS NULL AND cls.dStart BETWEEN ans.dAnsZefroInizio AND "
        "ans.dAnsZefroFine"));
    q.Params().at(0).SetValue(fromAns);
    q.Params().at(1).SetValue(dwg);
    QMap<int, QString> expected;
    for (q.Open(); !q.Eof(); q.Next()) expected.insert(q.Fields(0).AsInteger(), q.Fields(1).AsString().trimmed());
    QVERIFY(expected.size() > 50);
    QCOMPARE(proposed, expected);
    QVERIFY(preview.Count(TQpsTurnOutcome::Leaves) > 0);
    QVERIFY(preview.Count(TQpsTurnOutcome::Carried) > 0);
  }

  // Promoted pupils go to the next year of course, one not admitted stays, the last year leaves; the classes are
  // created with the target year's dates; a second run writes nothing and says so.
  void runThenSecondRunWritesNothing() {
    TQpsTurnPreview preview = QpsTurnPreview(db.get(), dwg, fromAns, toAns);
    const int promoted = pupilOfCourse(preview, 1, TQpsTurnOutcome::Carried);
    const int notAdmitted = pupilOfCourse(preview, 2, TQpsTurnOutcome::Carried);
    const int leaver = pupilOfCourse(preview, 5, TQpsTurnOutcome::Leaves);
    QVERIFY(promoted >= 0 && notAdmitted >= 0 && leaver >= 0);
    QVERIFY(QpsSetTurnOutcome(preview, notAdmitted, TQpsTurnOutcome::Stays));
    const int toCreate = int(std::count_if(preview.classes.begin(), preview.classes.end(),
                                           [](const TQpsTurnClass &c) { return c.clsId == 0; }));
    const int placing = preview.Count(TQpsTurnOutcome::Carried) + preview.Count(TQpsTurnOutcome::Stays);
    const int run = QpsApplyTurn(db.get(), preview, QStringLiteral("segreteria1"));
    QVERIFY(run > 0);

    const QString classIn = QStringLiteral(
        "SELECT v.sClsDesc || '|' || sit.dStart FROM TSIT_SITUAZIONI sit INNER JOIN TCLSPST cp ON cp.iClsPstId = "
        "sit.iClsPstId INNER JOIN VCLS_CLASSI v ON v.iClsId = cp.iClsId INNER JOIN TANS_ANNISCOLAST ans ON "
        "ans.iAnsId = :a AND sit.dStart BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine "
        "WHERE sit.iAnaId = :p AND sit.iSitOrdine = 1");
    const QString start = QpsSchoolYearStart(fromValue + 1).toString(Qt::ISODate);
    const TQpsTurnPupil &p = preview.pupils[promoted];
    QCOMPARE(scalar(db.get(), classIn, {toAns, p.anaId}).toString(),
             QStringLiteral("2%1|%2").arg(p.fromDesc.mid(1), start));
    const TQpsTurnPupil &s = preview.pupils[notAdmitted];
    QCOMPARE(scalar(db.get(), classIn, {toAns, s.anaId}).toString(), QStringLiteral("%1|%2").arg(s.fromDesc, start));
    QVERIFY(scalar(db.get(), classIn, {toAns, preview.pupils[leaver].anaId}).isNull());
    // The leaver's placement of the source year stays his current one there.
    QVERIFY(!scalar(db.get(), classIn, {fromAns, preview.pupils[leaver].anaId}).isNull());
    QCOMPARE(targetPlacements(), placing);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TCLS_CLASSI c INNER JOIN TANS_ANNISCOLAST a ON a.iAnsId = :a "
                                  "WHERE c.iDwgId = :d AND c.dStart = a.dAnsZefroInizio AND c.dEnd = a.dAnsZefroFine"),
                   {toAns, dwg}),
             toCreate);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TQPS_PASSAGGIRIGHE WHERE iPasId = :r AND sTabella = "
                                  "'TSIT_SITUAZIONI'"),
                   {run}),
             placing);
    QCOMPARE(scalar(db.get(), QStringLiteral("SELECT sUtente FROM TQPS_PASSAGGI WHERE iPasId = :r"), {run}).toString(),
             QStringLiteral("segreteria1"));

    const TQpsTurnPreview again = QpsTurnPreview(db.get(), dwg, fromAns, toAns);
    QVERIFY(again.Empty());
    QCOMPARE(again.Count(TQpsTurnOutcome::NotCarried), again.pupils.size());
    QVERIFY(again.pupils[promoted].note.startsWith(QStringLiteral("già nella classe")));
    const int runs = count(QStringLiteral("SELECT COUNT(*) FROM TQPS_PASSAGGI"));
    try {
      QpsApplyTurn(db.get(), again, QStringLiteral("segreteria1"));
      QFAIL("a run with nothing to write was accepted");
    } catch (const EZfError &e) {
      QVERIFY2(e.Message().startsWith(QStringLiteral("Non c'è nulla da scrivere")), qPrintable(e.Message()));
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TQPS_PASSAGGI")), runs);
    QCOMPARE(targetPlacements(), placing);
  }

  // The classes the run creates are those the duplication makes of their source classes one by one, in the same
  // order: the same columns, places among the institute's classes, dates and plan rows.
  void classesCreatedAsTheDuplicationCreatesThem() {
    // One source class with a second plan row, another with a removed one that is not copied.
    TQpsTurnPreview preview = QpsTurnPreview(db.get(), dwg, fromAns, toAns);
    QList<int> sources;
    for (const TQpsTurnClass &cls : preview.classes)
      if (cls.clsId == 0) sources << cls.sourceClsId;
    QVERIFY(sources.size() >= 2);
    TZfTransaction transaction(db.get());
    QVERIFY(transaction.StartTransaction());
    for (const auto &[cls, removed] : {std::pair{sources.first(), false}, std::pair{sources.last(), true}}) {
      TZfQuery plan(db.get());
      plan.SetSQL(QStringLiteral("INSERT INTO TCLSPST (iClsPstId, iPstId, iClsId, dStart, dEnd, dDelete) SELECT :id, "
                                 "(SELECT MAX(iPstId) FROM TPST_PIANISTUDIO), iClsId, dStart, dEnd, "
                                 "IIF(:removed = 1, CURRENT_TIMESTAMP, NULL) "
                                 "FROM TCLS_CLASSI WHERE iClsId = :cls"));
      plan.Params().at(0).SetValue(QpsNewKey(db.get(), QStringLiteral("TCLSPST")));
      plan.Params().at(1).SetValue(removed ? 1 : 0);
      plan.Params().at(2).SetValue(cls);
      plan.ExecSQL();
    }
    transaction.Commit();
    preview = QpsTurnPreview(db.get(), dwg, fromAns, toAns);
    const QString inTarget = QStringLiteral("c.iDwgId = %1 AND c.dStart BETWEEN '%2' AND '%3'")
                                 .arg(dwg)
                                 .arg(preview.toStart.toString(Qt::ISODate), preview.toEnd.toString(Qt::ISODate));
    const auto created = [&] {
      return rows(db.get(), QStringLiteral("SELECT c.iAcsId, c.iSezId, c.iIndId, c.iDwgSedId, c.iSpzId, c.iClsOrdine, "
                                           "c.dStart, c.dEnd, c.dDelete FROM TCLS_CLASSI c WHERE %1 ORDER BY "
                                           "c.iClsOrdine")
                                .arg(inTarget)) +
             QStringLiteral(" / ") +
             rows(db.get(), QStringLiteral("SELECT c.iClsOrdine, p.iPstId, p.dStart, p.dEnd, p.dDelete FROM TCLSPST p "
                                           "INNER JOIN TCLS_CLASSI c ON c.iClsId = p.iClsId WHERE %1 "
                                           "ORDER BY c.iClsOrdine, p.iClsPstId")
                                .arg(inTarget));
    };
    QString byDuplication;
    {
      TZfTransaction trial(db.get());
      QVERIFY(trial.StartTransaction());
      TZfStoredProc clone(db.get());
      clone.SetStoredProcName(QStringLiteral("PQPC_CLONECLASSE"));
      for (const TQpsTurnClass &cls : preview.classes) {
        if (cls.clsId != 0) continue;
        clone.ParamByName(QStringLiteral("IANSID")).SetAsInteger(toAns);
        clone.ParamByName(QStringLiteral("ICLSID")).SetAsInteger(cls.sourceClsId);
        clone.ExecProc();
        QVERIFY(clone.ParamByName(QStringLiteral("INEWCLSID")).AsInteger() > 0);
      }
      byDuplication = created();
      trial.Rollback();
    }
    QVERIFY(byDuplication.contains(QLatin1Char('|')));
    QCOMPARE(created(), QStringLiteral(" / "));
    QVERIFY(QpsApplyTurn(db.get(), preview, QStringLiteral("a")) > 0);
    QCOMPARE(created(), byDuplication);
  }

  // An institute with more pupils than the run sends to the engine in one block (190): every pupil's outcome,
  // classes and placement as the proposal says, in its order, whatever block he falls in.
  void manyPupilsWrittenInBlocks() {
    QTemporaryDir bigDir;
    const QString big = bigDir.filePath(QStringLiteral("big.fdb"));
    makeDemo(big, 1500);
    openCase(big);
    TQpsTurnPreview preview = QpsTurnPreview(db.get(), dwg, fromAns, toAns);
    QVERIFY2(preview.pupils.size() > 2 * 190, qPrintable(QString::number(preview.pupils.size())));
    // Outcomes of every kind in the later blocks too.
    for (int i = 200; i < preview.pupils.size(); i += 97)
      QpsSetTurnOutcome(preview, i, i % 2 ? TQpsTurnOutcome::Stays : TQpsTurnOutcome::NotCarried);
    const int run = QpsApplyTurn(db.get(), preview, QStringLiteral("a"));
    QStringList expected;
    for (const TQpsTurnPupil &p : preview.pupils) {
      const bool placed =
          (p.outcome == TQpsTurnOutcome::Carried || p.outcome == TQpsTurnOutcome::Stays) && p.target >= 0;
      const QString to = placed ? preview.classes[p.target].desc : QStringLiteral("-");
      expected << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                      .arg(p.anaId)
                      .arg(p.fromClsId)
                      .arg(to)
                      .arg(int(p.outcome))
                      .arg(placed ? QString::number(p.anaId) : QStringLiteral("-"), to,
                           placed ? QStringLiteral("1") : QStringLiteral("-"));
    }
    QCOMPARE(rows(db.get(),
                  // A view's computed column is not null on a row the outer join did not find.
                  QStringLiteral("SELECT alu.iAnaId, alu.iClsId_Da, IIF(a.iClsId IS NULL, NULL, a.sClsDesc), "
                                 "alu.iEsito, sit.iAnaId, IIF(s.iClsId IS NULL, NULL, s.sClsDesc), "
                                 "IIF(sit.dStart = '%1' AND sit.iSitOrdine = 1, 1, NULL) "
                                 "FROM TQPS_PASSAGGIALUNNI alu LEFT JOIN VCLS_CLASSI a ON a.iClsId = alu.iClsId_A "
                                 "LEFT JOIN TSIT_SITUAZIONI sit ON sit.iSitId = alu.iSitId "
                                 "LEFT JOIN TCLSPST cp ON cp.iClsPstId = sit.iClsPstId "
                                 "LEFT JOIN VCLS_CLASSI s ON s.iClsId = cp.iClsId "
                                 "WHERE alu.iPasId = %2 ORDER BY alu.iPasAluId")
                      .arg(preview.toStart.toString(Qt::ISODate))
                      .arg(run)),
             expected.join(QLatin1Char(' ')));
    QCOMPARE(targetPlacements(), preview.Count(TQpsTurnOutcome::Carried) + preview.Count(TQpsTurnOutcome::Stays));
    // The keys are those of the blocks taken from the counters: no gap, none beyond what the counter issued.
    for (const auto &[table, key] :
         {std::pair{"TQPS_PASSAGGIALUNNI", "alu.iPasAluId"}, std::pair{"TSIT_SITUAZIONI", "alu.iSitId"}})
      QCOMPARE(rows(db.get(), QStringLiteral("SELECT MAX(%2) - MIN(%2) + 1 - COUNT(%2), IIF(MAX(%2) <= (SELECT "
                                             "ICNTVALUE FROM TCNT_CONTATORI WHERE SCNTTABLENAME = '%1'), 1, 0) "
                                             "FROM TQPS_PASSAGGIALUNNI alu WHERE alu.iPasId = %3")
                                  .arg(QLatin1String(table), QLatin1String(key))
                                  .arg(run)),
               QStringLiteral("0|1"));
  }

  // A proposal that no longer holds writes nothing: its pupil left his class, or another run went first.
  void staleProposalIsRefused_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("pupil taken out of his class") << 0 << QStringLiteral("non è più nella classe");
    QTest::newRow("another run went first") << 1 << QStringLiteral("è stato collocato nella classe");
    QTest::newRow("site of a class to create closed") << 2 << QStringLiteral("non è più aperta");
  }

  void staleProposalIsRefused() {
    QFETCH(int, change);
    QFETCH(QString, message);
    const TQpsTurnPreview preview = QpsTurnPreview(db.get(), dwg, fromAns, toAns);
    if (change == 1) {
      QpsApplyTurn(db.get(), QpsTurnPreview(db.get(), dwg, fromAns, toAns), QStringLiteral("primo"));
    } else if (change == 2) {
      const auto created = std::find_if(preview.classes.begin(), preview.classes.end(),
                                        [](const TQpsTurnClass &c) { return c.clsId == 0; });
      QVERIFY(created != preview.classes.end());
      TZfQuery close(db.get());
      close.SetSQL(QStringLiteral("UPDATE TDWGSED SET dEnd = :e WHERE iDwgSedId = :s"));
      close.Params().at(0).SetValue(QpsSchoolYearEnd(fromValue));
      close.Params().at(1).SetValue(created->dwgSedId);
      close.ExecSQL();
    } else {
      const int last = pupilOfCourse(preview, 4, TQpsTurnOutcome::Carried);
      QVERIFY(last >= 0);
      QpsRemovePupil(db.get(), preview.pupils[last].anaId, preview.pupils[last].fromClsId);
    }
    const QMap<QString, QString> before = snapshot();
    const int runs = count(QStringLiteral("SELECT COUNT(*) FROM TQPS_PASSAGGI"));
    try {
      QpsApplyTurn(db.get(), preview, QStringLiteral("secondo"));
      QFAIL("a proposal that no longer holds was written");
    } catch (const EZfError &e) {
      QVERIFY2(e.Message().contains(message), qPrintable(e.Message()));
      QVERIFY2(e.Message().endsWith(QStringLiteral("rifare l'anteprima.")), qPrintable(e.Message()));
    }
    QCOMPARE(snapshot(), before);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TQPS_PASSAGGI")), runs);
  }

  // A site whose assignment to the institute ends with the source year is reported; its classes are not created
  // and its pupils wait for a class chosen by the user.
  void closedSiteIsReported() {
    const int site = count(QStringLiteral("SELECT FIRST 1 c.iDwgSedId FROM TCLS_CLASSI c WHERE c.iDwgId = :d AND "
                                          "c.dStart >= :s GROUP BY c.iDwgSedId ORDER BY COUNT(*)"),
                           {dwg, QpsSchoolYearStart(fromValue)});
    TZfQuery close(db.get());
    close.SetSQL(QStringLiteral("UPDATE TDWGSED SET dEnd = :e WHERE iDwgSedId = :s"));
    close.Params().at(0).SetValue(QpsSchoolYearEnd(fromValue));
    close.Params().at(1).SetValue(site);
    close.ExecSQL();
    const TQpsTurnPreview preview = QpsTurnPreview(db.get(), dwg, fromAns, toAns);
    QCOMPARE(preview.closedSites.size(), 1);
    QVERIFY2(preview.closedSites.first().contains(QStringLiteral("non create")), qPrintable(preview.closedSites.first()));
    for (const TQpsTurnClass &c : preview.classes) QVERIFY(c.dwgSedId != site);
    for (const TQpsTurnPupil &p : preview.pupils)
      if (p.fromDwgSedId == site && p.outcome != TQpsTurnOutcome::Leaves)
        QVERIFY2(p.target < 0 || preview.classes[p.target].dwgSedId != site, qPrintable(p.name));
  }

  void undoLeavesTablesAsBefore() {
    const QMap<QString, QString> before = snapshot();
    const int run = QpsApplyTurn(db.get(), QpsTurnPreview(db.get(), dwg, fromAns, toAns), QStringLiteral("a"));
    QVERIFY(targetPlacements() > 0);
    QCOMPARE(QpsLastTurn(db.get(), dwg, toAns), run);
    QVERIFY(QpsTurnDependents(db.get(), run).isEmpty());
    QpsUndoTurn(db.get(), run, QStringLiteral("b"));
    const QMap<QString, QString> after = snapshot();
    QCOMPARE(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it) QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(QpsLastTurn(db.get(), dwg, toAns), 0);
    try {
      QpsUndoTurn(db.get(), run, QStringLiteral("b"));
      QFAIL("a run undone twice");
    } catch (const EZfError &e) {
      QCOMPARE(e.Message(), QStringLiteral("Il passaggio è già stato annullato."));
    }
  }

  void undoRefusedAfterMove() {
    const TQpsTurnPreview preview = QpsTurnPreview(db.get(), dwg, fromAns, toAns);
    const int run = QpsApplyTurn(db.get(), preview, QStringLiteral("a"));
    // A pupil carried to 4A is moved to 4B of the new year.
    const int pupil = pupilOfCourse(preview, 3, TQpsTurnOutcome::Carried);
    QVERIFY(pupil >= 0);
    const int from = count(QStringLiteral("SELECT cp.iClsId FROM TSIT_SITUAZIONI sit INNER JOIN TCLSPST cp ON "
                                          "cp.iClsPstId = sit.iClsPstId WHERE sit.iAnaId = :p AND sit.iSitOrdine = 1 "
                                          "AND sit.dStart >= :s"),
                           {preview.pupils[pupil].anaId, preview.toStart});
    const int to = count(QStringLiteral("SELECT FIRST 1 v.iClsId FROM VCLS_CLASSI v INNER JOIN TCLS_CLASSI c ON "
                                        "c.iClsId = v.iClsId WHERE v.iAcsAnnoCorso = 4 AND c.iDwgId = :d AND "
                                        "c.dStart >= :s AND v.iClsId <> :f"),
                         {dwg, preview.toStart, from});
    QVERIFY(from > 0 && to > 0);
    QpsMovePupil(db.get(), preview.pupils[pupil].anaId, from, to);
    const QMap<QString, QString> before = snapshot();
    const QStringList dependents = QpsTurnDependents(db.get(), run);
    // The moved placement, and the new placement in the class the run created.
    QCOMPARE(dependents.size(), 2);
    QVERIFY2(dependents.last().contains(QStringLiteral("1 collocazioni di alunni fatte dopo il passaggio")),
             qPrintable(dependents.last()));
    QVERIFY2(dependents.first().startsWith(preview.pupils[pupil].name), qPrintable(dependents.first()));
    try {
      QpsUndoTurn(db.get(), run, QStringLiteral("b"));
      QFAIL("an undo over a moved pupil was accepted");
    } catch (const EZfError &e) {
      QVERIFY2(e.Message().contains(preview.pupils[pupil].name), qPrintable(e.Message()));
    }
    QCOMPARE(snapshot(), before);
    QCOMPARE(QpsLastTurn(db.get(), dwg, toAns), run);
  }

  void cancelHalfwayLeavesNothing() {
    const QMap<QString, QString> before = snapshot();
    const TQpsTurnPreview preview = QpsTurnPreview(db.get(), dwg, fromAns, toAns);
    int seen = 0;
    try {
      QpsApplyTurn(db.get(), preview, QStringLiteral("a"), [&](int done, int total) {
        seen = done;
        return done < total / 2;
      });
      QFAIL("the cancelled run completed");
    } catch (const EZfError &e) {
      QCOMPARE(e.Message(), QStringLiteral("Passaggio annullato: non è stato scritto nulla."));
    }
    QCOMPARE(seen, int(preview.pupils.size()) / 2);
    QCOMPARE(snapshot(), before);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TQPS_PASSAGGI")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TQPS_PASSAGGIRIGHE")), 0);
  }

  // While one user's run writes, a second user's run on another connection is refused, naming the first; the
  // first completes.
  void twoRunsAtOnce() {
    auto other = open();
    other->SetLockTimeout(1);
    const TQpsTurnPreview preview = QpsTurnPreview(db.get(), dwg, fromAns, toAns);
    const TQpsTurnPreview otherPreview = QpsTurnPreview(other.get(), dwg, fromAns, toAns);
    QString refusal;
    bool otherWrote = false;
    // The placement editor waits for the run too: a pupil of the institute cannot be moved meanwhile.
    const TQpsTurnPupil &pupil = preview.pupils[pupilOfCourse(preview, 1, TQpsTurnOutcome::Carried)];
    const int sibling = count(QStringLiteral("SELECT FIRST 1 c.iClsId FROM TCLS_CLASSI c WHERE c.iDwgId = :d AND "
                                             "c.dStart >= :s AND c.dStart <= :e AND c.iClsId <> :c AND c.dDelete IS NULL"),
                              {dwg, QpsSchoolYearStart(fromValue), QpsSchoolYearEnd(fromValue), pupil.fromClsId});
    QVERIFY(sibling > 0);
    bool moved = false;
    TZfErrorKind moveRefusal = TZfErrorKind::General;
    const int run = QpsApplyTurn(db.get(), preview, QStringLiteral("Rossi"), [&](int done, int) {
      if (done != 1) return true;
      try {
        QpsApplyTurn(other.get(), otherPreview, QStringLiteral("Bianchi"));
        otherWrote = true;
      } catch (const EZfError &e) {
        refusal = e.Message();
      }
      try {
        QpsMovePupil(other.get(), pupil.anaId, pupil.fromClsId, sibling);
        moved = true;
      } catch (const EZfError &e) {
        moveRefusal = e.Kind();
      }
      return true;
    });
    QVERIFY(run > 0);
    QVERIFY(!otherWrote);
    QVERIFY(!moved);
    QCOMPARE(int(moveRefusal), int(TZfErrorKind::LockConflict));
    QVERIFY2(refusal.startsWith(QStringLiteral("Il passaggio al nuovo anno di questo istituto è in corso: lo ha "
                                               "avviato Rossi")),
             qPrintable(refusal));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TQPS_PASSAGGI")), 1);
    // Once the first has ended, the second finds nothing left to do.
    QVERIFY(QpsTurnPreview(other.get(), dwg, fromAns, toAns).Empty());
  }

  // Through the window: the proposal class by class, one pupil kept in his year of course, the size warning, the
  // run after the question, and "Annulla passaggio".
  void windowChangesRunsAndUndoes() {
    TZfScriptedInteraction user;
    auto form = openForm();
    QVERIFY2(user.MessageTexts().isEmpty(), qPrintable(user.MessageTexts().join('\n')));
    const TQpsTurnPreview preview = form->Preview();
    QCOMPARE(form->trAlunni->topLevelItemCount(),
             count(QStringLiteral("SELECT COUNT(DISTINCT cp.iClsId) FROM TSIT_SITUAZIONI sit INNER JOIN TCLSPST cp "
                                  "ON cp.iClsPstId = sit.iClsPstId INNER JOIN TCLS_CLASSI c ON c.iClsId = cp.iClsId "
                                  "WHERE sit.iSitOrdine = 1 AND c.iDwgId = :d AND sit.dStart >= :s AND c.dStart >= :s2"),
                   {dwg, QpsSchoolYearStart(fromValue), QpsSchoolYearStart(fromValue)}));
    const int pupil = pupilOfCourse(preview, 2, TQpsTurnOutcome::Carried);
    QVERIFY(pupil >= 0);
    const TQpsTurnPupil chosen = preview.pupils[pupil];
    QTreeWidgetItem *row = rowOf(form->trAlunni, pupil);
    QVERIFY(row);
    form->trAlunni->setCurrentItem(row);
    const int own = preview.ClassIndexOfTarget(chosen.fromClsId);
    form->cbDestinazione->setCurrentIndex(form->cbDestinazione->findData(own));
    QTest::mouseClick(form->buCambia, Qt::LeftButton);
    QCOMPARE(row->text(1), QStringLiteral("Resta"));
    QCOMPARE(row->text(2), chosen.fromDesc);
    // Another through "Resta nello stesso anno di corso".
    int second = -1;
    for (int i = pupil + 1; i < preview.pupils.size() && second < 0; ++i)
      if (preview.pupils[i].fromCourse == 3 && preview.pupils[i].outcome == TQpsTurnOutcome::Carried) second = i;
    QVERIFY(second >= 0);
    QTreeWidgetItem *secondRow = rowOf(form->trAlunni, second);
    form->trAlunni->setCurrentItem(secondRow);
    form->cbDestinazione->setCurrentIndex(form->cbDestinazione->findText(QStringLiteral("Resta nello stesso anno di corso (non ammesso)")));
    QTest::mouseClick(form->buCambia, Qt::LeftButton);
    QCOMPARE(secondRow->text(1), QStringLiteral("Resta"));
    QCOMPARE(secondRow->text(2), preview.pupils[second].fromDesc);
    QCOMPARE(form->Preview().Count(TQpsTurnOutcome::Stays), 2);
    form->sbDimensione->setValue(5);
    QVERIFY2(form->laAvviso->text().startsWith(QStringLiteral("Classi con più di 5 alunni:")),
             qPrintable(form->laAvviso->text()));

    user.QueueAnswer(IDYES);
    QTest::mouseClick(form->buEsegui, Qt::LeftButton);
    QCOMPARE(user.MessageTexts().last(), QStringLiteral("Passaggio al %1 eseguito.").arg(preview.toText));
    QCOMPARE(scalar(db.get(),
                    QStringLiteral("SELECT v.sClsDesc FROM TSIT_SITUAZIONI sit INNER JOIN TCLSPST cp ON cp.iClsPstId "
                                   "= sit.iClsPstId INNER JOIN VCLS_CLASSI v ON v.iClsId = cp.iClsId WHERE sit.iAnaId "
                                   "= :p AND sit.iSitOrdine = 1 AND sit.dStart >= :s"),
                    {chosen.anaId, QpsSchoolYearStart(fromValue + 1)})
                 .toString()
                 .trimmed(),
             chosen.fromDesc);
    QVERIFY(targetPlacements() > 0);
    // The proposal shown again has nothing left to write.
    QVERIFY(!form->buEsegui->isEnabled());
    QVERIFY(form->laRiepilogo->text().contains(QStringLiteral("Non c'è nulla da scrivere")));

    // The run's report: the pupil kept in his class, and one who left.
    const QString pdf = caseDir->filePath(QStringLiteral("passaggio.pdf"));
    user.QueueFileName(pdf);
    QTest::mouseClick(form->buStampa, Qt::LeftButton);
    const QString text = ZfTestPdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Passaggio dal %1 al %2").arg(preview.fromText, preview.toText)),
             qPrintable(text.left(400)));
    QVERIFY(text.contains(QStringLiteral("Classe %1").arg(chosen.fromDesc)));
    QVERIFY(QRegularExpression(QRegularExpression::escape(chosen.name) + QStringLiteral("\\s+Resta\\s+") +
                               QRegularExpression::escape(chosen.fromDesc))
                .match(text)
                .hasMatch());
    const int leaver = pupilOfCourse(preview, 5, TQpsTurnOutcome::Leaves);
    QVERIFY(leaver >= 0);
    QVERIFY(QRegularExpression(QRegularExpression::escape(preview.pupils[leaver].name) + QStringLiteral("\\s+Esce"))
                .match(text)
                .hasMatch());

    user.QueueAnswer(IDYES);
    QTest::mouseClick(form->buAnnullaPassaggio, Qt::LeftButton);
    QCOMPARE(user.MessageTexts().last(), QStringLiteral("Passaggio annullato."));
    QCOMPARE(targetPlacements(), 0);
    QVERIFY(form->buEsegui->isEnabled());
  }

  // "Interrompi" during the run: the transaction is rolled back and the user is told nothing was written.
  void windowCancelWritesNothing() {
    TZfScriptedInteraction user;
    auto form = openForm();
    const QMap<QString, QString> before = snapshot();
    user.QueueAnswer(IDYES);
    QTimer::singleShot(0, form->buInterrompi, [&] {
      QVERIFY(form->buInterrompi->isEnabled());
      form->close();
      QTest::mouseClick(form->buInterrompi, Qt::LeftButton);
    });
    QTest::mouseClick(form->buEsegui, Qt::LeftButton);
    QVERIFY(form->isVisible());
    QCOMPARE(user.MessageTexts().last(), QStringLiteral("Passaggio annullato: non è stato scritto nulla."));
    QCOMPARE(snapshot(), before);
    QVERIFY(form->buEsegui->isEnabled());
  }

  void adminCommand() {
    if (!server.isEmpty()) QSKIP("the command line opens the file itself: covered by the embedded run");
    const QString from = QString::number(fromValue), to = QString::number(fromValue + 1), institute = QString::number(dwg);
    db.reset();
    const ZfAdminResult dry =
        ZfRunAdmin({"school", "turn", path, "--from", from, "--to", to, "--institute", institute, "--dry-run"});
    QVERIFY2(dry.exit == 0, qPrintable(dry.out + dry.err));
    QVERIFY(dry.out.contains(QStringLiteral("Promosso")));
    QVERIFY(dry.out.contains(QStringLiteral("Esce")));
    QVERIFY(dry.out.contains(QStringLiteral("Prova: non è stato scritto nulla.")));
    db = open();
    QCOMPARE(targetPlacements(), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TQPS_PASSAGGI")), 0);
    const int expected = QpsTurnPreview(db.get(), dwg, fromAns, toAns).Count(TQpsTurnOutcome::Carried);
    db.reset();
    const ZfAdminResult real =
        ZfRunAdmin({"school", "turn", path, "--from", from, "--to", to, "--institute", institute});
    QVERIFY2(real.exit == 0, qPrintable(real.out + real.err));
    QVERIFY2(real.out.contains(QStringLiteral("%1 alunni collocati").arg(expected)), qPrintable(real.out));
    db = open();
    QCOMPARE(targetPlacements(), expected);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TQPS_PASSAGGI")), 1);
    const ZfAdminResult wrong =
        ZfRunAdmin({"school", "turn", path, "--from", to, "--to", from, "--institute", institute});
    QCOMPARE(wrong.exit, 1);
    QVERIFY2(wrong.err.contains(QStringLiteral("deve iniziare dopo la fine")), qPrintable(wrong.err));
  }
};

QTEST_MAIN(tst_qpsPassaggio)
#include "tst_qpsPassaggio.moc"
