#include "qpcTestSchool.h"

#include "classes/forms/qpcFCMD.h"
#include "classes/frames/qpcRCMDClassi.h"
#include "classes/frames/qpcRCMDDocenti.h"
#include "classes/frames/qpcRCMDMaterie.h"
#include "classes/frames/qpcRCMDOre.h"
#include "host/controls/ZfDBCheckBox.h"
#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfDBNumericEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/forms/ZfAttForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

using ZfTest::rows;

// Teacher assignments of the current school year of a copy of the demo school.
class TestQpcCMD : public QObject {
  Q_OBJECT

  QpcTestSchool school;
  int yearId = 0;
  int instituteId = 0;

  TfmqpcCMD *openCMD() { return QpcTestSchool::OpenOn<TfmqpcCMD>(school.activations->xafCMD, yearId, instituteId); }

  int currentClass() const { return dmqpcDataSets->xqcCMDClassi->FieldByName(QStringLiteral("iClsId")).AsInteger(); }
  int currentSubject() const {
    return dmqpcDataSets->xqcCMDMaterie->FieldByName(QStringLiteral("iMatId")).AsInteger();
  }

  // A teacher of the institute's staff not yet assigned to the current subject of the current class.
  int freeTeacher() const {
    return school.Int(QStringLiteral("SELECT FIRST 1 c.iAnaId FROM TAnaPer_Personale p INNER JOIN TAnaCag c "
                                     "ON c.iAnaCagId = p.iAnaCagId WHERE p.iDwgId = %1 AND p.iStabPerId = 1 AND "
                                     "p.iDctId = 1 AND NOT EXISTS (SELECT 1 FROM TClsMatAna m WHERE m.iClsId = %2 AND "
                                     "m.iMatId = %3 AND m.iAnaId = c.iAnaId) ORDER BY c.iAnaId")
                          .arg(AggregateiDwgId(instituteId, school.Db()))
                          .arg(currentClass())
                          .arg(currentSubject()));
  }

  QString assignment(int teacher) const {
    return rows(school.Db(),
                QStringLiteral("SELECT m.iClsMatAnaOre, m.lClsMatAnaCoord, m.lClsMatAnaComp, m.iMatID_I, CASE WHEN "
                               "m.dStart = a.dAnsZefroInizio THEN 'start' END, m.dEnd, CASE WHEN m.dDelete IS NULL "
                               "THEN 'live' ELSE 'deleted' END FROM TClsMatAna m, TAns_AnniScolast a WHERE a.iAnsId = "
                               "%1 AND m.iClsId = %2 AND m.iMatId = %3 AND m.iAnaId = %4")
                    .arg(yearId)
                    .arg(currentClass())
                    .arg(currentSubject())
                    .arg(teacher));
  }

  // Starts a new assignment of the current class and subject to the teacher, with the hours.
  void typeAssignment(TfrqpcCMDDocenti *frame, int teacher, const QString &hours) {
    frame->xacInsert->trigger();
    QCOMPARE(frame->DataSet()->State(), TZfDataSetState::Insert);
    QVERIFY(frame->xdliAnaId->SetKeyValue(teacher));
    frame->xdeiClsMatAnaOre->setFocus();
    QTest::keyClicks(frame->xdeiClsMatAnaOre, hours);
  }

 private slots:
  void initTestCase() {
    QVERIFY(school.MakeDemo());
    school.Start();
    school.CurrentYearAndInstitute(yearId, instituteId);
    school.Stop();
    QVERIFY(yearId > 0 && instituteId > 0);
  }
  void init() { school.Start(); }
  void cleanup() { school.Stop(); }

  void panesFollowTheClassAndTheSubject() {
    TfmqpcCMD *form = openCMD();
    QVERIFY(form);
    QCOMPARE(dmqpcDataSets->CMDForm(), form);
    TZfQueryCollection *classes = dmqpcDataSets->xqcCMDClassi;
    TZfQueryCollection *subjects = dmqpcDataSets->xqcCMDMaterie;
    TZfQueryCollection *teachers = dmqpcDataSets->xqcCMDDocenti;
    QVERIFY(classes->RecordCount() > 1);
    QVERIFY(subjects->RecordCount() > 1);
    QVERIFY(teachers->RecordCount() > 0);
    QCOMPARE(teachers->ParamByName(QStringLiteral("iMatId")).Value().toInt(), currentSubject());
    subjects->Next();
    QCOMPARE(teachers->ParamByName(QStringLiteral("iMatId")).Value().toInt(), currentSubject());
    QCOMPARE(teachers->ParamByName(QStringLiteral("iClsId")).Value().toInt(), currentClass());
    classes->Next();
    QCOMPARE(subjects->ParamByName(QStringLiteral("iClsId")).Value().toInt(), currentClass());
    QCOMPARE(subjects->RecordNo(), 1);
    QCOMPARE(teachers->ParamByName(QStringLiteral("iClsId")).Value().toInt(), currentClass());
    QCOMPARE(teachers->ParamByName(QStringLiteral("iMatId")).Value().toInt(), currentSubject());
    form->close();
    QVERIFY(!classes->Active() && !subjects->Active() && !teachers->Active());
  }

  void classWithoutPlanHasNoSubjectsAndTakesNoTeacher() {
    ZfTest::exec(school.Db(),
                 QStringLiteral("INSERT INTO TCls_Classi (iClsId, iAcsId, iSezId, iIndId, iDwgSedId, iClsOrdine, iDwgId, "
                                "dStart, dEnd) SELECT FIRST 1 990001, c.iAcsId, c.iSezId, c.iIndId, c.iDwgSedId, 0, "
                                "c.iDwgId, c.dStart, c.dEnd FROM TCls_Classi c INNER JOIN TAns_AnniScolast a ON c.dStart "
                                "BETWEEN a.dAnsZefroInizio AND a.dAnsZefroFine WHERE a.iAnsId = %1 AND c.iDwgId = %2")
                     .arg(yearId)
                     .arg(instituteId));
    TfmqpcCMD *form = openCMD();
    QVERIFY(form);
    QVERIFY(dmqpcDataSets->xqcCMDClassi->Locate(QStringLiteral("iClsId"), 990001));
    QVERIFY(dmqpcDataSets->xqcCMDMaterie->Active() && dmqpcDataSets->xqcCMDMaterie->IsEmpty());
    QVERIFY(dmqpcDataSets->xqcCMDDocenti->Active() && dmqpcDataSets->xqcCMDDocenti->IsEmpty());
    TfrqpcCMDDocenti *frame = form->frqpcCMDDocenti;
    frame->xacInsert->trigger();
    QVERIFY(frame->xdliAnaId->SetKeyValue(freeTeacher()));
    frame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList({"Scegliere prima la classe e la materia."}));
    QCOMPARE(school.Int("SELECT COUNT(*) FROM TClsMatAna WHERE iClsId = 990001"), 0);
    QCOMPARE(form->frqpcCMDOre->xqcCMDOre->RecordCount(), 0);
  }

  void assignmentAddedCorrectedAndRemoved() {
    TfmqpcCMD *form = openCMD();
    QVERIFY(form);
    TfrqpcCMDDocenti *frame = form->frqpcCMDDocenti;
    const int teacher = freeTeacher();
    QVERIFY(teacher > 0);
    const int shown = frame->DataSet()->RecordCount();
    typeAssignment(frame, teacher, QStringLiteral("2"));
    frame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    const QString yearEnd =
        ZfTest::scalar(school.Db(), QStringLiteral("SELECT dAnsZefroFine FROM TAns_AnniScolast WHERE iAnsId = %1")
                                        .arg(yearId))
            .toDate()
            .toString(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(assignment(teacher), QStringLiteral("2|0|0|0|start|%1|live").arg(yearEnd));
    QCOMPARE(frame->DataSet()->RecordCount(), shown + 1);
    // The list shows the teacher's name as stored.
    QCoreApplication::processEvents();
    QCOMPARE(frame->DataSet()->FieldByName(QStringLiteral("iAnaId")).AsInteger(), teacher);
    QCOMPARE(frame->DataSet()->FieldByName(QStringLiteral("sAnaCognome")).AsString(),
             ZfTest::scalar(school.Db(), QStringLiteral("SELECT sAnaCognome FROM TAna_Anagrafiche WHERE iAnaId = %1")
                                             .arg(teacher))
                 .toString());

    // Corrected: more hours, and the teacher leaves before the end of the year.
    QVERIFY(frame->DataSet()->Locate(QStringLiteral("iAnaId"), teacher));
    frame->xacEdit->trigger();
    frame->xdeiClsMatAnaOre->clear();
    QTest::keyClicks(frame->xdeiClsMatAnaOre, QStringLiteral("4"));
    const QDate leaves = QDate::fromString(yearEnd, QStringLiteral("dd/MM/yyyy")).addMonths(-2);
    frame->DataSet()->FieldByName(QStringLiteral("dEnd")).SetValue(leaves);
    frame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    QCOMPARE(assignment(teacher), QStringLiteral("4|0|0|0|start|%1|live").arg(leaves.toString(QStringLiteral("dd/MM/yyyy"))));

    // An end outside the year is refused and the entry stays.
    frame->xacEdit->trigger();
    frame->DataSet()->FieldByName(QStringLiteral("dEnd")).SetValue(leaves.addYears(1));
    frame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts().size(), 1);
    QVERIFY(school.user->MessageTexts().first().startsWith(QLatin1String("La data di fine dell'assegnazione")));
    QCOMPARE(frame->DataSet()->State(), TZfDataSetState::Edit);
    frame->xacCancel->trigger();
    school.user->Clear();

    // Removed: stamped, no longer listed.
    QVERIFY(frame->DataSet()->Locate(QStringLiteral("iAnaId"), teacher));
    school.user->QueueAnswer(IDYES);
    frame->xacDelete->trigger();
    QCOMPARE(assignment(teacher), QStringLiteral("4|0|0|0|start|%1|deleted").arg(leaves.toString(QStringLiteral("dd/MM/yyyy"))));
    QCOMPARE(frame->DataSet()->RecordCount(), shown);
    QVERIFY(!frame->DataSet()->Locate(QStringLiteral("iAnaId"), teacher));
  }

  void coPresenceNeedsItsSubject_data() {
    QTest::addColumn<bool>("coPresence");
    QTest::addColumn<bool>("subjectChosen");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("storedSubject");
    QTest::newRow("co-presence without subject") << true << false
                                                 << "Indicare la materia insegnata in compresenza." << false;
    QTest::newRow("co-presence with subject") << true << true << QString() << true;
    QTest::newRow("subject chosen, then co-presence unticked") << false << true << QString() << false;
  }
  void coPresenceNeedsItsSubject() {
    QFETCH(bool, coPresence);
    QFETCH(bool, subjectChosen);
    QFETCH(QString, message);
    QFETCH(bool, storedSubject);
    TfmqpcCMD *form = openCMD();
    QVERIFY(form);
    TfrqpcCMDDocenti *frame = form->frqpcCMDDocenti;
    const int teacher = freeTeacher();
    const int other = school.Int(QStringLiteral("SELECT MAX(iMatId) FROM TMat_Materie WHERE iMatId <> %1")
                                     .arg(currentSubject()));
    typeAssignment(frame, teacher, QStringLiteral("1"));
    QVERIFY(frame->xdliMatID_I->isHidden());
    frame->xdclClsMatAnaComp->click();
    QVERIFY(frame->xdclClsMatAnaComp->isChecked());
    QVERIFY(!frame->xdliMatID_I->isHidden() && !frame->laiMatCompID->isHidden());
    if (subjectChosen) QVERIFY(frame->xdliMatID_I->SetKeyValue(other));
    if (!coPresence) {
      frame->xdclClsMatAnaComp->click();
      QVERIFY(frame->xdliMatID_I->isHidden());
    }
    frame->xacPost->trigger();
    if (!message.isEmpty()) {
      QCOMPARE(school.user->MessageTexts(), QStringList({message}));
      QCOMPARE(frame->DataSet()->State(), TZfDataSetState::Insert);
      QCOMPARE(frame->xdliAnaId->KeyValue().toInt(), teacher);
      QCOMPARE(assignment(teacher), QString());
      return;
    }
    QCOMPARE(school.user->MessageTexts(), QStringList());
    QCOMPARE(assignment(teacher).section(QLatin1Char('|'), 2, 3),
             storedSubject ? QStringLiteral("1|%1").arg(other) : QStringLiteral("0|0"));
  }

  void oneCoordinatorPerClass() {
    TfmqpcCMD *form = openCMD();
    QVERIFY(form);
    TfrqpcCMDDocenti *frame = form->frqpcCMDDocenti;
    const QString coordinatorOf = QStringLiteral(
        "SELECT a.sAnaCognome || ' ' || a.sAnaNome || ' (' || t.sMatLDesc || ')' FROM TClsMatAna m INNER JOIN "
        "TAna_Anagrafiche a ON a.iAnaId = m.iAnaId INNER JOIN TMat_Materie t ON t.iMatId = m.iMatId WHERE m.iClsId = "
        "%1 AND m.lClsMatAnaCoord = 1 AND m.dDelete IS NULL");
    const QString first = ZfTest::scalar(school.Db(), coordinatorOf.arg(currentClass())).toString();
    QVERIFY2(!first.isEmpty(), "the demo gives every class a coordinator");
    const int teacher = freeTeacher();
    typeAssignment(frame, teacher, QStringLiteral("1"));
    frame->xdclClsMatAnaCoord->click();
    frame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(),
             QStringList({QStringLiteral("La classe ha già un coordinatore: %1. Togliere prima quell'incarico.")
                              .arg(first)}));
    QCOMPARE(frame->DataSet()->State(), TZfDataSetState::Insert);
    QCOMPARE(assignment(teacher), QString());

    // Once the first one no longer coordinates, the new teacher may.
    school.user->Clear();
    ZfTest::exec(school.Db(), QStringLiteral("UPDATE TClsMatAna SET lClsMatAnaCoord = 0 WHERE iClsId = %1")
                                  .arg(currentClass()));
    frame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    QCOMPARE(assignment(teacher).section(QLatin1Char('|'), 1, 1), QStringLiteral("1"));
  }

  void hoursCheckMarksMissingTeachersAndExtraHours() {
    TfmqpcCMD *form = openCMD();
    QVERIFY(form);
    TZfQueryCollection *classes = dmqpcDataSets->xqcCMDClassi;
    classes->First();
    const int missing = currentClass();
    const int missingSubject = currentSubject();
    classes->Next();
    const int extra = currentClass();
    const int extraSubject = currentSubject();
    // One class loses the teachers of its first subject, the other gets two hours more in its first.
    ZfTest::exec(school.Db(), QStringLiteral("UPDATE TClsMatAna SET dDelete = CURRENT_TIMESTAMP WHERE iClsId = %1 AND "
                                             "iMatId = %2")
                                  .arg(missing)
                                  .arg(missingSubject));
    ZfTest::exec(school.Db(), QStringLiteral("UPDATE TClsMatAna SET iClsMatAnaOre = iClsMatAnaOre + 2 WHERE iClsId = "
                                             "%1 AND iMatId = %2 AND dDelete IS NULL ROWS 1")
                                  .arg(extra)
                                  .arg(extraSubject));
    TfrqpcCMDOre *check = form->frqpcCMDOre;
    check->RefreshOre();
    check->cbTutteClassi->setChecked(true);
    TZfQueryCollection *hours = check->xqcCMDOre;
    auto result = [hours](int schoolClass, int subject) {
      if (!hours->Locate(QStringLiteral("iClsId;iMatId"), QVariantList({schoolClass, subject}))) return QString();
      return hours->FieldByName(QStringLiteral("sEsito")).AsString() + QLatin1Char('|') +
             hours->FieldByName(QStringLiteral("iOreCompresenza")).AsString();
    };
    QCOMPARE(result(missing, missingSubject), QStringLiteral("Senza docente|0"));
    QCOMPARE(result(extra, extraSubject), QStringLiteral("Ore in più: 2|0"));
    // Every other subject of the two classes is as its plan wants it.
    int wrong = 0;
    for (hours->First(); !hours->Eof(); hours->Next())
      if (!hours->FieldByName(QStringLiteral("sEsito")).AsString().isEmpty()) ++wrong;
    QCOMPARE(wrong, 2);

    // Only the current class, unless every class is asked for; a co-presence teacher counts apart.
    check->cbTutteClassi->setChecked(false);
    classes->First();
    QCOMPARE(hours->RecordCount(),
             school.Int(QStringLiteral("SELECT COUNT(DISTINCT m.iMatId) FROM TClsPst cp INNER JOIN TMatRmaPst r ON "
                                       "r.iPstId = cp.iPstId AND r.dDelete IS NULL INNER JOIN TMatRma m ON "
                                       "m.iMatRmaId = r.iMatRmaId WHERE cp.iClsId = %1 AND cp.dDelete IS NULL")
                            .arg(missing)));
    TfrqpcCMDDocenti *frame = form->frqpcCMDDocenti;
    typeAssignment(frame, freeTeacher(), QStringLiteral("3"));
    frame->xdclClsMatAnaComp->click();
    QVERIFY(frame->xdliMatID_I->SetKeyValue(missingSubject));
    frame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    QCoreApplication::processEvents();
    QCOMPARE(result(missing, missingSubject), QStringLiteral("Senza docente|3"));
    QVERIFY(hours->Locate(QStringLiteral("iMatId"), missingSubject));
    const int planned = hours->FieldByName(QStringLiteral("iOrePiano")).AsInteger();
    QVERIFY(planned > 1);
    typeAssignment(frame, freeTeacher(), QString::number(planned - 1));
    frame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    QCoreApplication::processEvents();
    QCOMPARE(result(missing, missingSubject), QStringLiteral("Ore mancanti: 1|3"));
  }

  void teacherLookupOffersTheInstitutesTeachers() {
    TfmqpcCMD *form = openCMD();
    QVERIFY(form);
    TfrqpcCMDDocenti *frame = form->frqpcCMDDocenti;
    const int notTeacher = school.Int(QStringLiteral("SELECT FIRST 1 c.iAnaId FROM TAnaPer_Personale p INNER JOIN "
                                                     "TAnaCag c ON c.iAnaCagId = p.iAnaCagId WHERE p.iDctId <> 1 AND "
                                                     "NOT EXISTS (SELECT 1 FROM TAnaPer_Personale q INNER JOIN "
                                                     "TAnaCag d ON d.iAnaCagId = q.iAnaCagId WHERE d.iAnaId = c.iAnaId "
                                                     "AND q.iDctId = 1)"));
    QVERIFY(notTeacher > 0);
    frame->xacInsert->trigger();
    QVERIFY(frame->xdliAnaId->SetKeyValue(freeTeacher()));
    QVERIFY(!frame->xdliAnaId->text().isEmpty());
    frame->xdliAnaId->SetKeyValue(notTeacher);
    QVERIFY(frame->xdliAnaId->text().isEmpty());
    frame->xacCancel->trigger();
  }
};

QTEST_MAIN(TestQpcCMD)
#include "tst_qpcCMD.moc"
