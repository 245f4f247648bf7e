#include "qpcTestHistory.h"

#include "classes/forms/qpcFMaterie.h"
#include "classes/forms/qpcFPianiStudio.h"
#include "classes/frames/qpcRMaterie.h"
#include "classes/frames/qpcRPianiMatierie.h"
#include "classes/frames/qpcRPianiStudio.h"
#include "host/controls/ZfDBCheckBox.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfTransaction.h"
#include "host/forms/ZfAttForm.h"

#include <QAction>

using ZfTest::rows;

// Study plans and subjects, on a copy of the demo school: the three school years of the demo are the current one
// and two that have ended.
class TestQpcPianiStudio : public QObject {
  Q_OBJECT

  QpcTestSchool school;

  TfmqpcPianiStudio *openPlans(int plan) {
    school.activations->xafPianiStudio->Execute();
    auto *form = qobject_cast<TfmqpcPianiStudio *>(school.activations->xafPianiStudio->Forms().value(0));
    if (!form) return nullptr;
    if (plan > 0 && !form->frqpcPianiStudio->DataSet()->Locate(QStringLiteral("iPstId"), plan)) return nullptr;
    return form;
  }

  // The assignments of a subject in the classes that use a plan, in the years ended and in the current one.
  QString assignments(int plan, int subject) const {
    return rows(school.Db(),
                QStringLiteral("SELECT CASE WHEN a.dAnsZefroFine >= CURRENT_DATE THEN 'current' ELSE 'past' END, "
                               "COUNT(*) FROM TClsMatAna m INNER JOIN TCls_Classi c ON c.iClsId = m.iClsId INNER "
                               "JOIN TAns_AnniScolast a ON c.dStart BETWEEN a.dAnsZefroInizio AND a.dAnsZefroFine "
                               "WHERE m.iMatId = %2 AND m.iClsId IN (SELECT iClsId FROM TClsPst WHERE iPstId = %1) "
                               "GROUP BY 1 ORDER BY 1")
                    .arg(plan)
                    .arg(subject));
  }

  int allAssignments() const { return school.Int("SELECT COUNT(*) FROM TClsMatAna"); }

  // The first plan whose classes have assignments in every year, its first row and that row's subject.
  void firstPlanRow(int *plan, int *row, int *subject) const {
    *plan = school.Int(
        "SELECT MIN(cp.iPstId) FROM TClsPst cp WHERE EXISTS (SELECT 1 FROM TClsMatAna m WHERE m.iClsId = cp.iClsId)");
    *row = school.Int(QStringLiteral("SELECT FIRST 1 iMatRmaPstId FROM TMatRmaPst WHERE iPstId = %1 AND dDelete IS "
                                     "NULL ORDER BY iMatRmaPstOrdine")
                          .arg(*plan));
    *subject = school.Int(QStringLiteral("SELECT m.iMatId FROM TMatRmaPst r INNER JOIN TMatRma m ON m.iMatRmaId = "
                                         "r.iMatRmaId WHERE r.iMatRmaPstId = %1")
                              .arg(*row));
  }

  // The link row of the subject of a plan row.
  int linkOf(int row) const {
    return school.Int(QStringLiteral("SELECT iMatRmaId FROM TMatRmaPst WHERE iMatRmaPstId = %1").arg(row));
  }
  int planRows(int plan) const {
    return school.Int(QStringLiteral("SELECT COUNT(*) FROM TMatRmaPst WHERE iPstId = %1").arg(plan));
  }

  int newSubject() const {
    ZfTest::exec(school.Db(), "INSERT INTO TMat_Materie (iMatId, sMatLDesc, iLocked) VALUES (990001, 'Nuova', 0)");
    ZfTest::exec(school.Db(), "INSERT INTO TMatRma (iMatRmaId, iMatId, iMatId_p) VALUES (990001, 990001, 990001)");
    return 990001;
  }

 private slots:
  void initTestCase() { QVERIFY(school.MakeDemo()); }
  void init() { school.Start(); }
  void cleanup() { school.Stop(); }

  void changedPlanSubjectMovesOnlyTheCurrentYearsAssignments() {
    int plan = 0, row = 0, subject = 0;
    firstPlanRow(&plan, &row, &subject);
    const QString before = assignments(plan, subject);
    QVERIFY2(before.startsWith(QLatin1String("current|")) && before.contains(QLatin1String("past|")),
             qPrintable(before));
    const int total = allAssignments();
    const int moved = before.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('|'), 1).toInt();
    const QString past = before.section(QLatin1Char(' '), 1);
    const int other = newSubject();
    TfmqpcPianiStudio *form = openPlans(plan);
    QVERIFY(form);
    TfrqpcPianiMaterie *rowsFrame = form->frqpcPianiMaterie;
    QVERIFY(rowsFrame->DataSet()->Locate(QStringLiteral("iMatRmaPstId"), row));
    rowsFrame->xacEdit->trigger();
    QVERIFY(rowsFrame->xdliMatRmaId->SetKeyValue(990001));
    rowsFrame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    QCOMPARE(assignments(plan, other), QStringLiteral("current|%1").arg(moved));
    QCOMPARE(assignments(plan, subject), past);
    QCOMPARE(allAssignments(), total);
  }

  void typedCodeChoosesTheSubject_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("subject");
    QTest::newRow("a number code") << "5" << "Quinta materia";
    QTest::newRow("the short name in small letters") << "qm" << "Quinta materia";
  }

  // Typed into the row's Materia while the row is in edit, a subject's "Codice" or short name chooses it.
  void typedCodeChoosesTheSubject() {
    QFETCH(QString, typed);
    QFETCH(QString, subject);
    ZfTest::exec(school.Db(), "INSERT INTO TMat_Materie (iMatId, sMatLDesc, sMatSDesc, sMatCodUser, iLocked) "
                              "VALUES (990002, 'Quinta materia', 'QM', '5', 0)");
    ZfTest::exec(school.Db(), "INSERT INTO TMatRma (iMatRmaId, iMatId, iMatId_p) VALUES (990002, 990002, 990002)");
    int plan = 0, row = 0, first = 0;
    firstPlanRow(&plan, &row, &first);
    TfmqpcPianiStudio *form = openPlans(plan);
    QVERIFY(form);
    TfrqpcPianiMaterie *rowsFrame = form->frqpcPianiMaterie;
    QVERIFY(rowsFrame->DataSet()->Locate(QStringLiteral("iMatRmaPstId"), row));
    rowsFrame->xacEdit->trigger();
    rowsFrame->xdliMatRmaId->setFocus();
    rowsFrame->xdliMatRmaId->selectAll();
    QTest::keyClicks(rowsFrame->xdliMatRmaId, typed);
    QTest::keyClick(rowsFrame->xdliMatRmaId, Qt::Key_Return);
    rowsFrame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    QCOMPARE(rows(school.Db(), QStringLiteral("SELECT m.sMatLDesc FROM TMatRmaPst r INNER JOIN TMatRma a ON "
                                              "a.iMatRmaId = r.iMatRmaId INNER JOIN TMat_Materie m ON m.iMatId = "
                                              "a.iMatId WHERE r.iMatRmaPstId = %1").arg(row)),
             subject);
  }

  void removedPlanSubjectDeletesOnlyTheCurrentYearsAssignments() {
    int plan = 0, row = 0, subject = 0;
    firstPlanRow(&plan, &row, &subject);
    const QString before = assignments(plan, subject);
    const int removed = before.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('|'), 1).toInt();
    QVERIFY(removed > 0);
    const int total = allAssignments();
    TfmqpcPianiStudio *form = openPlans(plan);
    QVERIFY(form);
    QVERIFY(form->frqpcPianiMaterie->DataSet()->Locate(QStringLiteral("iMatRmaPstId"), row));
    school.user->QueueAnswer(IDYES);
    form->frqpcPianiMaterie->xacDelete->trigger();
    QCOMPARE(school.Int(QStringLiteral("SELECT COUNT(*) FROM TMatRmaPst WHERE iMatRmaPstId = %1").arg(row)), 0);
    QCOMPARE(assignments(plan, subject), before.section(QLatin1Char(' '), 1));
    QCOMPARE(allAssignments(), total - removed);
  }

  // A class that still has the subject through another of its plans keeps its teachers.
  void subjectOfAnotherPlanOfTheClassStays() {
    int plan = 0, row = 0, subject = 0;
    firstPlanRow(&plan, &row, &subject);
    const int schoolClass = school.Int(
        QStringLiteral("SELECT MAX(cp.iClsId) FROM TClsPst cp INNER JOIN TCls_Classi c ON c.iClsId = cp.iClsId INNER "
                       "JOIN TAns_AnniScolast a ON c.dStart BETWEEN a.dAnsZefroInizio AND a.dAnsZefroFine WHERE "
                       "cp.iPstId = %1 AND a.dAnsZefroFine >= CURRENT_DATE")
            .arg(plan));
    const int other = school.Int(
        QStringLiteral("SELECT MIN(r.iPstId) FROM TMatRmaPst r INNER JOIN TMatRma m ON m.iMatRmaId = r.iMatRmaId "
                       "WHERE m.iMatId = %1 AND r.iPstId <> %2 AND r.dDelete IS NULL")
            .arg(subject)
            .arg(plan));
    QVERIFY(schoolClass > 0 && other > 0);
    ZfTest::exec(school.Db(), QStringLiteral("INSERT INTO TClsPst (iClsPstId, iPstId, iClsId, dStart, dEnd) SELECT "
                                             "990001, %1, iClsId, dStart, dEnd FROM TCls_Classi WHERE iClsId = %2")
                                  .arg(other)
                                  .arg(schoolClass));
    const QString kept =
        QStringLiteral("SELECT COUNT(*) FROM TClsMatAna WHERE iClsId = %1 AND iMatId = %2").arg(schoolClass).arg(subject);
    const int teachers = school.Int(kept);
    QVERIFY(teachers > 0);
    TfmqpcPianiStudio *form = openPlans(plan);
    QVERIFY(form);
    QVERIFY(form->frqpcPianiMaterie->DataSet()->Locate(QStringLiteral("iMatRmaPstId"), row));
    school.user->QueueAnswer(IDYES);
    form->frqpcPianiMaterie->xacDelete->trigger();
    QCOMPARE(school.Int(QStringLiteral("SELECT COUNT(*) FROM TMatRmaPst WHERE iMatRmaPstId = %1").arg(row)), 0);
    QCOMPARE(school.Int(kept), teachers);
  }

  // A subject is listed once in a plan: adding it again, or turning another row into it, is refused and writes nothing.
  void subjectListedOnceInAPlan_data() {
    QTest::addColumn<bool>("adding");
    QTest::newRow("new row") << true;
    QTest::newRow("other row changed") << false;
  }
  void subjectListedOnceInAPlan() {
    QFETCH(bool, adding);
    int plan = 0, row = 0, subject = 0;
    firstPlanRow(&plan, &row, &subject);
    const QString before = rows(school.Db(), QStringLiteral("SELECT iMatRmaPstId, iMatRmaId FROM TMatRmaPst WHERE "
                                                            "iPstId = %1 ORDER BY 1")
                                                 .arg(plan));
    const QString teachers = assignments(plan, subject);
    const QString name =
        ZfTest::scalar(school.Db(), QStringLiteral("SELECT sMatLDesc FROM TMat_Materie WHERE iMatId = %1").arg(subject))
            .toString();
    TfmqpcPianiStudio *form = openPlans(plan);
    QVERIFY(form);
    TfrqpcPianiMaterie *rowsFrame = form->frqpcPianiMaterie;
    if (adding) {
      rowsFrame->xacInsert->trigger();
    } else {
      QVERIFY(rowsFrame->DataSet()->Locate(QStringLiteral("iMatRmaPstOrdine"), 2));
      rowsFrame->xacEdit->trigger();
    }
    QVERIFY(rowsFrame->xdliMatRmaId->SetKeyValue(linkOf(row)));
    rowsFrame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(),
             QStringList{QStringLiteral("La materia «%1» è già nel piano di studio.").arg(name)});
    QCOMPARE(rowsFrame->DataSet()->State(), adding ? TZfDataSetState::Insert : TZfDataSetState::Edit);
    QCOMPARE(rows(school.Db(), QStringLiteral("SELECT iMatRmaPstId, iMatRmaId FROM TMatRmaPst WHERE iPstId = %1 "
                                              "ORDER BY 1")
                                   .arg(plan)),
             before);
    QCOMPARE(assignments(plan, subject), teachers);
  }

  // While another user's save holds the plan, a save of the same plan waits for it and is then refused: two users
  // cannot both add the subject.
  void twoUsersAddingOneSubject() {
    int plan = 0, row = 0, subject = 0;
    firstPlanRow(&plan, &row, &subject);
    const int other = newSubject();
    const int rowsBefore = planRows(plan);
    TfmqpcPianiStudio *form = openPlans(plan);
    QVERIFY(form);
    TZfSQLConnection second;
    second.SetDatabase(school.Db()->Database());
    second.Open();
    TZfTransaction elsewhere(&second);
    QVERIFY(elsewhere.StartTransaction());
    ZfTest::exec(&second, QStringLiteral("SELECT iPstId FROM TPst_PianiStudio WHERE iPstId = %1 WITH LOCK").arg(plan));
    ZfTest::exec(&second, QStringLiteral("INSERT INTO TMatRmaPst (iMatRmaPstId, iPstId, iMatRmaId, iMatRmaPstOrdine) "
                                         "VALUES (990201, %1, %2, 99)")
                              .arg(plan)
                              .arg(other));
    school.Db()->SetLockTimeout(1);
    TfrqpcPianiMaterie *rowsFrame = form->frqpcPianiMaterie;
    rowsFrame->xacInsert->trigger();
    QVERIFY(rowsFrame->xdliMatRmaId->SetKeyValue(other));
    rowsFrame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts().size(), 1);
    QCOMPARE(rowsFrame->DataSet()->State(), TZfDataSetState::Insert);
    elsewhere.Commit();
    school.user->Clear();
    rowsFrame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(),
             QStringList{QStringLiteral("La materia «Nuova» è già nel piano di studio.")});
    QCOMPARE(planRows(plan), rowsBefore + 1);
  }

  // A plan that still lists the subject in another row (data of older versions) keeps the subject's teachers when
  // one of the two rows is removed or changed to another subject.
  void subjectStillListedByThePlanKeepsItsAssignments_data() {
    QTest::addColumn<bool>("removing");
    QTest::newRow("row removed") << true;
    QTest::newRow("row changed") << false;
  }
  void subjectStillListedByThePlanKeepsItsAssignments() {
    QFETCH(bool, removing);
    int plan = 0, row = 0, subject = 0;
    firstPlanRow(&plan, &row, &subject);
    ZfTest::exec(school.Db(), QStringLiteral("INSERT INTO TMatRmaPst (iMatRmaPstId, iPstId, iMatRmaId, "
                                             "iMatRmaPstOrdine) VALUES (990201, %1, %2, 99)")
                                  .arg(plan)
                                  .arg(linkOf(row)));
    const QString teachers = assignments(plan, subject);
    QVERIFY(teachers.startsWith(QLatin1String("current|")));
    const int total = allAssignments();
    const int other = newSubject();
    TfmqpcPianiStudio *form = openPlans(plan);
    QVERIFY(form);
    TfrqpcPianiMaterie *rowsFrame = form->frqpcPianiMaterie;
    QVERIFY(rowsFrame->DataSet()->Locate(QStringLiteral("iMatRmaPstId"), 990201));
    if (removing) {
      school.user->QueueAnswer(IDYES);
      rowsFrame->xacDelete->trigger();
      QCOMPARE(school.Int("SELECT COUNT(*) FROM TMatRmaPst WHERE iMatRmaPstId = 990201"), 0);
    } else {
      rowsFrame->xacEdit->trigger();
      QVERIFY(rowsFrame->xdliMatRmaId->SetKeyValue(other));
      rowsFrame->xacPost->trigger();
      QCOMPARE(school.user->MessageTexts(), QStringList());
      QCOMPARE(linkOf(990201), other);
    }
    QCOMPARE(assignments(plan, subject), teachers);
    QCOMPARE(assignments(plan, other), QString());
    QCOMPARE(allAssignments(), total);
  }

  // A subject that live plans list cannot be removed; the message names the plans.
  void subjectOfLivePlansIsNotRemoved() {
    int plan = 0, row = 0, subject = 0;
    firstPlanRow(&plan, &row, &subject);
    TZfQuery users(school.Db());
    users.SetSQL(QStringLiteral("SELECT DISTINCT p.sPstLDesc FROM TMatRmaPst r JOIN TMatRma m ON m.iMatRmaId = "
                                "r.iMatRmaId JOIN TPst_PianiStudio p ON p.iPstId = r.iPstId WHERE m.iMatId = %1 AND "
                                "r.dDelete IS NULL AND p.dDelete IS NULL ORDER BY 1")
                     .arg(subject));
    QStringList plans;
    for (users.Open(); !users.Eof(); users.Next()) plans << users.Fields(0).AsString();
    users.Close();
    QVERIFY(!plans.isEmpty());
    school.activations->xafMaterie->Execute();
    auto *form = qobject_cast<TfmqpcMaterie *>(school.activations->xafMaterie->Forms().value(0));
    QVERIFY(form);
    TfrqpcMaterie *frame = form->frqpcMaterie;
    QVERIFY(frame->DataSet()->Locate(QStringLiteral("iMatId"), subject));
    school.user->QueueAnswer(IDYES);
    frame->xacDelete->trigger();
    QCOMPARE(school.user->MessageTexts().size(), 2);
    const QString refused = school.user->MessageTexts().last();
    QVERIFY2(refused.startsWith(QStringLiteral("La materia non può essere eliminata: è nei piani di studio ")),
             qPrintable(refused));
    QVERIFY2(refused.contains(plans.join(QStringLiteral(", "))), qPrintable(refused));
    QCOMPARE(school.Int(QStringLiteral("SELECT COUNT(*) FROM TMat_Materie WHERE iMatId = %1 AND dDelete IS NULL")
                            .arg(subject)),
             1);
    QCOMPARE(school.Int(QStringLiteral("SELECT COUNT(*) FROM TMatRma WHERE iMatId = %1").arg(subject)), 1);
  }

  // After a plan row and a subject were removed logically, the plans window totals exactly the rows it lists.
  void planTotalIsTheSumOfTheRowsShown() {
    QpcTestHistory history;
    history.Make(school);
    TfmqpcPianiStudio *form = openPlans(history.plan);
    QVERIFY(form);
    TZfQueryCollection *shown = form->frqpcPianiMaterie->DataSet();
    int sum = 0;
    for (int i = 0; i < shown->RecordCount(); ++i)
      sum += shown->RowValue(i, shown->FieldIndex(QStringLiteral("iOanSettimanali"))).toInt();
    QCOMPARE(sum, school.Int(QStringLiteral("SELECT SUM(o.iOanSettimanali) FROM TMatRmaPst r JOIN TMatRma m ON "
                                            "m.iMatRmaId = r.iMatRmaId AND m.dDelete IS NULL JOIN TMat_Materie t ON "
                                            "t.iMatId = m.iMatId AND t.dDelete IS NULL JOIN TOan_OreAn o ON o.iOanId = "
                                            "r.iOanId AND o.dDelete IS NULL WHERE r.iPstId = %1 AND r.dDelete IS NULL")
                                 .arg(history.plan)));
    QCOMPARE(form->frqpcPianiStudio->DataSet()->FieldByName(QStringLiteral("iPstTotOreSett")).AsInteger(), sum);
  }

  // After a deletion the next row goes after the highest position, never beside the last row.
  void newRowAfterADeletionTakesTheNextFreePosition() {
    int plan = 0, row = 0, subject = 0;
    firstPlanRow(&plan, &row, &subject);
    const int last = school.Int(
        QStringLiteral("SELECT MAX(iMatRmaPstOrdine) FROM TMatRmaPst WHERE iPstId = %1 AND dDelete IS NULL").arg(plan));
    QVERIFY(last >= 3);
    TfmqpcPianiStudio *form = openPlans(plan);
    QVERIFY(form);
    TfrqpcPianiMaterie *rowsFrame = form->frqpcPianiMaterie;
    QVERIFY(rowsFrame->DataSet()->Locate(QStringLiteral("iMatRmaPstOrdine"), 2));
    const int hoursOfRow = rowsFrame->DataSet()->FieldByName(QStringLiteral("iOanSettimanali")).AsInteger();
    QVERIFY(hoursOfRow > 0);
    const int total = form->frqpcPianiStudio->DataSet()->FieldByName(QStringLiteral("iPstTotOreSett")).AsInteger();
    school.user->QueueAnswer(IDYES);
    rowsFrame->xacDelete->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(form->frqpcPianiStudio->DataSet()->FieldByName(QStringLiteral("iPstTotOreSett")).AsInteger(),
             total - hoursOfRow);
    school.user->Clear();
    rowsFrame->xacInsert->trigger();
    QVERIFY(rowsFrame->xdliMatRmaId->SetKeyValue(newSubject()));
    QVERIFY(rowsFrame->xdciMatRmaPstInMedia->isChecked());
    rowsFrame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    QCOMPARE(rows(school.Db(), QStringLiteral("SELECT r.iMatRmaPstOrdine, r.iMatRmaPstInMedia FROM TMatRmaPst r "
                                              "INNER JOIN TMatRma m ON m.iMatRmaId = r.iMatRmaId WHERE r.iPstId = %1 "
                                              "AND m.iMatId = 990001")
                                   .arg(plan)),
             QStringLiteral("%1|1").arg(last + 1));
    // The list shows the new row's subject, and the plan its new weekly total.
    QCoreApplication::processEvents();
    QCOMPARE(rowsFrame->DataSet()->FieldByName(QStringLiteral("sMatLDesc")).AsString(), QStringLiteral("Nuova"));
    QCOMPARE(rowsFrame->DataSet()->FieldByName(QStringLiteral("iMatRmaPstOrdine")).AsInteger(), last + 1);
    TZfQueryCollection *plans = form->frqpcPianiStudio->DataSet();
    QCOMPARE(plans->FieldByName(QStringLiteral("iPstId")).AsInteger(), plan);
    QCOMPARE(plans->FieldByName(QStringLiteral("iPstTotOreSett")).AsInteger(),
             school.Int(QStringLiteral("SELECT SUM(o.iOanSettimanali) FROM TMatRmaPst r INNER JOIN TOan_OreAn o ON "
                                       "o.iOanId = r.iOanId WHERE r.iPstId = %1 AND r.dDelete IS NULL")
                            .arg(plan)));
  }

  void planDuplicatedBecomesCurrent() {
    int plan = 0, row = 0, subject = 0;
    firstPlanRow(&plan, &row, &subject);
    TfmqpcPianiStudio *form = openPlans(plan);
    QVERIFY(form);
    TfrqpcPianiStudio *plans = form->frqpcPianiStudio;
    const int before = school.Int("SELECT COUNT(*) FROM TPst_PianiStudio");
    plans->acClonePstUpdate();
    QVERIFY(plans->acClonePst->isEnabled());
    school.user->QueueAnswer(IDNO);
    plans->acClonePst->trigger();
    QCOMPARE(school.Int("SELECT COUNT(*) FROM TPst_PianiStudio"), before);
    QCOMPARE(plans->DataSet()->FieldByName(QStringLiteral("iPstId")).AsInteger(), plan);

    school.user->QueueAnswer(IDYES);
    plans->acClonePst->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList({"Confermi la duplicazione?", "Confermi la duplicazione?"}));
    const int copy = school.Int("SELECT MAX(iPstId) FROM TPst_PianiStudio");
    QCOMPARE(school.Int("SELECT COUNT(*) FROM TPst_PianiStudio"), before + 1);
    QCOMPARE(plans->DataSet()->FieldByName(QStringLiteral("iPstId")).AsInteger(), copy);
    const QString subjects = QStringLiteral("SELECT iMatRmaId, iMatRmaPstOrdine, iOanId FROM TMatRmaPst WHERE "
                                            "iPstId = %1 AND dDelete IS NULL ORDER BY iMatRmaPstOrdine");
    QCOMPARE(rows(school.Db(), subjects.arg(copy)), rows(school.Db(), subjects.arg(plan)));
    QCOMPARE(form->frqpcPianiMaterie->DataSet()->RecordCount(),
             school.Int(QStringLiteral("SELECT COUNT(*) FROM TMatRmaPst WHERE iPstId = %1").arg(copy)));
  }

  void duplicationNeedsTheRightAndBrowsing() {
    TfmqpcPianiStudio *form = openPlans(0);
    QVERIFY(form);
    TfrqpcPianiStudio *plans = form->frqpcPianiStudio;
    plans->acClonePstUpdate();
    QVERIFY(plans->acClonePst->isEnabled());
    plans->xacEdit->trigger();
    plans->acClonePstUpdate();
    QVERIFY(!plans->acClonePst->isEnabled());
    plans->xacCancel->trigger();
    school.Db()->SetAccessProfileHandler([](int right) { return right != 448; });
    plans->acClonePstUpdate();
    QVERIFY(!plans->acClonePst->isEnabled());
  }

  // A plan not copied because the connection's transaction belongs to other work is said so.
  void duplicationWithoutATransactionOfItsOwnIsReported() {
    TfmqpcPianiStudio *form = openPlans(0);
    QVERIFY(form);
    const int before = school.Int("SELECT COUNT(*) FROM TPst_PianiStudio");
    {
      TZfTransaction other(school.Db());
      QVERIFY(other.StartTransaction());
      school.user->QueueAnswer(IDYES);
      form->frqpcPianiStudio->acClonePst->trigger();
      other.Rollback();
    }
    QCOMPARE(school.user->MessageTexts().size(), 2);
    QVERIFY(school.user->MessageTexts().last().startsWith(QLatin1String("Piano di studio non duplicato")));
    QCOMPARE(school.Int("SELECT COUNT(*) FROM TPst_PianiStudio"), before);
  }

  // A plan saved with its track left empty has none: nothing writes 0 for it.
  void planWithoutTrackHasNone() {
    TfmqpcPianiStudio *form = openPlans(0);
    QVERIFY(form);
    TfrqpcPianiStudio *plans = form->frqpcPianiStudio;
    plans->xacInsert->trigger();
    plans->xdesPstLDesc->setFocus();
    QTest::keyClicks(plans->xdesPstLDesc, QStringLiteral("Tempo prolungato"));
    plans->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    QCOMPARE(rows(school.Db(), "SELECT COALESCE(CAST(iIndId AS VARCHAR(20)), 'null') FROM TPst_PianiStudio WHERE "
                               "sPstLDesc = 'Tempo prolungato'"),
             QStringLiteral("null"));
  }

  void newSubjectWithoutMainSubjectShowsItself() {
    school.activations->xafMaterie->Execute();
    auto *form = qobject_cast<TfmqpcMaterie *>(school.activations->xafMaterie->Forms().value(0));
    QVERIFY(form);
    TfrqpcMaterie *frame = form->frqpcMaterie;
    frame->xacInsert->trigger();
    frame->xdesMatLDesc->setFocus();
    QTest::keyClicks(frame->xdesMatLDesc, QStringLiteral("Robotica educativa"));
    frame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    const int key = school.Int("SELECT iMatId FROM TMat_Materie WHERE sMatLDesc = 'Robotica educativa'");
    QCOMPARE(school.Int(QStringLiteral("SELECT iMatId_p FROM TMatRma WHERE iMatId = %1").arg(key)), key);
    QCoreApplication::processEvents();
    QCOMPARE(frame->DataSet()->FieldByName(QStringLiteral("iMatId")).AsInteger(), key);
    QCOMPARE(frame->xdliMatId_p->text(), QStringLiteral("Robotica educativa"));
  }

  void subjectWithoutMainSubjectIsItsOwn_data() {
    QTest::addColumn<QVariant>("mainSubject");
    QTest::newRow("lookup default 0") << QVariant(0);
    QTest::newRow("none") << QVariant();
  }
  void subjectWithoutMainSubjectIsItsOwn() {
    QFETCH(QVariant, mainSubject);
    school.activations->xafMaterie->Execute();
    auto *form = qobject_cast<TfmqpcMaterie *>(school.activations->xafMaterie->Forms().value(0));
    QVERIFY(form);
    TfrqpcMaterie *frame = form->frqpcMaterie;
    const int key = school.Int("SELECT MIN(iMatId) FROM TMat_Materie WHERE dDelete IS NULL");
    const int main = school.Int(QStringLiteral("SELECT MAX(iMatId) FROM TMat_Materie WHERE iMatId <> %1").arg(key));
    ZfTest::exec(school.Db(), QStringLiteral("UPDATE TMatRma SET iMatId_p = %1 WHERE iMatId = %2").arg(main).arg(key));
    frame->DataSet()->Refresh();
    QVERIFY(frame->DataSet()->Locate(QStringLiteral("iMatId"), key));
    const int shown = frame->DataSet()->RecordCount();
    frame->xacEdit->trigger();
    frame->DataSet()->FieldByName(QStringLiteral("iMatId_p")).SetValue(mainSubject);
    frame->xdesMatLinguaStra->setFocus();
    QTest::keyClicks(frame->xdesMatLinguaStra, QStringLiteral("en"));
    frame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    QCOMPARE(rows(school.Db(), QStringLiteral("SELECT r.iMatId_p, t.sMatLinguaStra FROM TMatRma r INNER JOIN "
                                              "TMat_Materie t ON t.iMatId = r.iMatId WHERE r.iMatId = %1")
                                   .arg(key)),
             QStringLiteral("%1|EN").arg(key));
    QCoreApplication::processEvents();
    QCOMPARE(frame->DataSet()->RecordCount(), shown);
    QCOMPARE(frame->DataSet()->FieldByName(QStringLiteral("iMatId")).AsInteger(), key);
    QCOMPARE(frame->DataSet()->FieldByName(QStringLiteral("iMatId_p")).AsInteger(), key);
    QCOMPARE(frame->xdliMatId_p->text(), frame->xdesMatLDesc->text());
  }
};

QTEST_MAIN(TestQpcPianiStudio)
#include "tst_qpcPianiStudio.moc"
