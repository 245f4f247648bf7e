#include "qpcTestSchool.h"

#include "classes/forms/qpcFAnniScol.h"
#include "classes/forms/qpcFIndirizzi.h"
#include "classes/forms/qpcFSimpleTabEdit.h"
#include "classes/frames/qpcRAnniScol.h"
#include "classes/frames/qpcRIndirizzi.h"
#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfQueryCollection.h"
#include "host/forms/ZfAttForm.h"
#include "host/frames/ZfSimpleTabEdit.h"

#include <QLineEdit>

using ZfTest::rows;

class TestQpcTables : public QObject {
  Q_OBJECT

  QpcTestSchool school;

  TZfAttForm *command(const QString &name) const { return school.activations->findChild<TZfAttForm *>(name); }

  template <class T>
  T *open(const QString &name) {
    command(name)->Execute();
    return qobject_cast<T *>(command(name)->Forms().value(0));
  }

  static void retype(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }

 private slots:
  void initTestCase() { QVERIFY(school.MakeDemo()); }
  void init() { school.Start(); }
  void cleanup() { school.Stop(); }

  void schoolYearWithoutACurrentOne_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("year");
    QTest::newRow("15 August") << QDate(2005, 8, 15) << 2004;
    QTest::newRow("1 September") << QDate(2005, 9, 1) << 2005;
    QTest::newRow("31 December") << QDate(2005, 12, 31) << 2005;
    QTest::newRow("1 January") << QDate(2006, 1, 1) << 2005;
  }
  void schoolYearWithoutACurrentOne() {
    QFETCH(QDate, today);
    QFETCH(int, year);
    QCOMPARE(qpcSchoolYearOf(today), year);
  }

  // The current school year is a key: the window opens on that year, not on the year whose value equals the key.
  void schoolYearsOpenOnTheCurrentYear() {
    // Neither the year of today's date nor the first row, so that only the key can lead there.
    const int key = school.Int(QStringLiteral("SELECT FIRST 1 iAnsId FROM TAns_AnniScolast WHERE iAnsValore <> %1 AND "
                                              "iAnsId > (SELECT MIN(iAnsId) FROM TAns_AnniScolast) ORDER BY "
                                              "iAnsValore DESC")
                                   .arg(qpcSchoolYearOf(QDate::currentDate())));
    QVERIFY(key > 0);
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnsId"), key);
    auto *form = open<TfmqpcAnniScol>(QStringLiteral("xafAnniScol"));
    QVERIFY(form);
    TZfQueryCollection *years = form->frqpcAnniScolastici->DataSet();
    QCOMPARE(years, dmqpcDataSets->xqcAnniScol);
    QVERIFY(years->RecordCount() > 1);
    QCOMPARE(years->FieldByName(QStringLiteral("iAnsId")).AsInteger(), key);
    QVERIFY(form->frqpcAnniScolastici->GridShown());
    // No insert and no delete here.
    for (TZfRecordAction *action : {form->frqpcAnniScolastici->xacInsert, form->frqpcAnniScolastici->xacDelete}) {
      QVERIFY(action->Locked());
      QVERIFY(!action->isVisible());
      QVERIFY(!action->isEnabled());
    }
  }

  void schoolYearsWithoutACurrentYearUseTheDate() {
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnsId"), QVariant());
    const int value = qpcSchoolYearOf(QDate::currentDate());
    if (school.Int(QStringLiteral("SELECT COUNT(*) FROM TAns_AnniScolast WHERE iAnsValore = %1").arg(value)) == 0)
      QSKIP("the demo school has no school year of today");
    auto *form = open<TfmqpcAnniScol>(QStringLiteral("xafAnniScol"));
    QVERIFY(form);
    QCOMPARE(form->frqpcAnniScolastici->DataSet()->FieldByName(QStringLiteral("iAnsValore")).AsInteger(), value);
  }

  void lessonDatesCheck_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("offset");  // years after the one the school year begins in
    QTest::addColumn<QString>("dayMonth");
    QTest::addColumn<QString>("message");
    QTest::newRow("start on 31/12") << "xddStart" << 0 << "31/12" << QString();
    QTest::newRow("start on 01/01 after") << "xddStart" << 1 << "01/01"
                                          << "La data di inizio anno scolastico dev'essere interna all'anno %1.";
    QTest::newRow("end on 30/06 after") << "xddEnd" << 1 << "30/06" << QString();
    QTest::newRow("end in the first year") << "xddEnd" << 0 << "30/06"
                                           << "La data di fine anno scolastico dev'essere interna all'anno %1.";
  }
  void lessonDatesCheck() {
    QFETCH(QString, control);
    QFETCH(int, offset);
    QFETCH(QString, dayMonth);
    QFETCH(QString, message);
    auto *form = open<TfmqpcAnniScol>(QStringLiteral("xafAnniScol"));
    QVERIFY(form);
    TfrqpcAnniScol *frame = form->frqpcAnniScolastici;
    const int year = frame->DataSet()->FieldByName(QStringLiteral("iAnsValore")).AsInteger();
    auto *edit = frame->findChild<TZfDBDateEdit *>(control);
    QVERIFY(edit);
    edit->setText(QStringLiteral("%1/%2").arg(dayMonth).arg(year + offset));
    bool valid = true;
    QString text;
    frame->xddDateValidate(edit, valid, text);
    QCOMPARE(valid, message.isEmpty());
    // The end date is named with the year after the one the school year begins in.
    const int named = control == QLatin1String("xddEnd") ? year + 1 : year;
    QCOMPARE(text, message.isEmpty() ? QString() : message.arg(named));
  }

  // Within the right calendar year, a lesson date must still lie in the school year's period.
  void lessonDatesWithinThePeriod_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("dayMonth");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("start before the period") << "xddStart" << 0 << "15/01" << false;
    QTest::newRow("start on the first day") << "xddStart" << 0 << "01/09" << true;
    QTest::newRow("end after the period") << "xddEnd" << 1 << "15/09" << false;
    QTest::newRow("end on the last day") << "xddEnd" << 1 << "31/08" << true;
  }
  void lessonDatesWithinThePeriod() {
    QFETCH(QString, control);
    QFETCH(int, offset);
    QFETCH(QString, dayMonth);
    QFETCH(bool, accepted);
    auto *form = open<TfmqpcAnniScol>(QStringLiteral("xafAnniScol"));
    QVERIFY(form);
    TfrqpcAnniScol *frame = form->frqpcAnniScolastici;
    const int key = frame->DataSet()->FieldByName(QStringLiteral("iAnsId")).AsInteger();
    const int year = frame->DataSet()->FieldByName(QStringLiteral("iAnsValore")).AsInteger();
    const QString period = rows(school.Db(), QStringLiteral("SELECT dAnsZefroInizio, dAnsZefroFine FROM "
                                                            "TAns_AnniScolast WHERE iAnsId = %1")
                                                 .arg(key));
    QCOMPARE(period, QStringLiteral("01/09/%1|31/08/%2").arg(year).arg(year + 1));
    const QString before = rows(school.Db(), QStringLiteral("SELECT dAnsInizio, dAnsFine FROM TAns_AnniScolast WHERE "
                                                            "iAnsId = %1")
                                                 .arg(key));
    frame->xacEdit->trigger();
    auto *edit = frame->findChild<TZfDBDateEdit *>(control);
    QVERIFY(edit);
    retype(edit, QStringLiteral("%1/%2").arg(dayMonth).arg(year + offset));
    frame->xacPost->trigger();
    if (accepted) {
      QCOMPARE(school.user->MessageTexts(), QStringList());
      QCOMPARE(frame->DataSet()->State(), TZfDataSetState::Browse);
      return;
    }
    QCOMPARE(school.user->MessageTexts(),
             QStringList{QStringLiteral("Le date delle lezioni devono cadere nel periodo dell'anno scolastico (%1).")
                             .arg(QString(period).replace(QLatin1Char('|'), QStringLiteral(" - ")))});
    QCOMPARE(frame->DataSet()->State(), TZfDataSetState::Edit);
    QCOMPARE(rows(school.Db(), QStringLiteral("SELECT dAnsInizio, dAnsFine FROM TAns_AnniScolast WHERE iAnsId = %1")
                                   .arg(key)),
             before);
  }

  void lessonDatesSaved() {
    auto *form = open<TfmqpcAnniScol>(QStringLiteral("xafAnniScol"));
    QVERIFY(form);
    TfrqpcAnniScol *frame = form->frqpcAnniScolastici;
    const int key = frame->DataSet()->FieldByName(QStringLiteral("iAnsId")).AsInteger();
    const int year = frame->DataSet()->FieldByName(QStringLiteral("iAnsValore")).AsInteger();
    frame->xacEdit->trigger();
    retype(frame->xddStart, QStringLiteral("14/09/%1").arg(year));
    retype(frame->xddEnd, QStringLiteral("10/06/%1").arg(year + 1));
    frame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    QCOMPARE(rows(school.Db(), QStringLiteral("SELECT dAnsInizio, dAnsFine FROM TAns_AnniScolast WHERE iAnsId = %1")
                                   .arg(key)),
             QStringLiteral("14/09/%1|10/06/%2").arg(year).arg(year + 1));

    // A refused date keeps the row in edit with what was typed, and writes nothing.
    frame->xacEdit->trigger();
    retype(frame->xddEnd, QStringLiteral("10/06/%1").arg(year));
    frame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts().size(), 1);
    QCOMPARE(frame->DataSet()->State(), TZfDataSetState::Edit);
    QCOMPARE(frame->xddEnd->text(), QStringLiteral("10/06/%1").arg(year));
    QCOMPARE(rows(school.Db(), QStringLiteral("SELECT dAnsFine FROM TAns_AnniScolast WHERE iAnsId = %1").arg(key)),
             QStringLiteral("10/06/%1").arg(year + 1));
  }

  void trackEdited() {
    auto *form = open<TfmqpcIndirizzi>(QStringLiteral("xafIndirizzi"));
    QVERIFY(form);
    TfrqpcIndirizzi *frame = form->frqpcIndirizzi;
    TZfQueryCollection *tracks = frame->DataSet();
    const int listed = tracks->RecordCount();
    QCOMPARE(listed, school.Int("SELECT COUNT(*) FROM TInd_Indirizzo WHERE iIndId > 1000000 AND dDelete IS NULL"));
    QVERIFY(!tracks->Locate(QStringLiteral("iIndId"), 1));
    ZfTest::exec(school.Db(), "INSERT INTO TDpl_Diplomi (iDplId, sDplLDesc, sDplSDesc) VALUES (77, 'Diploma di prova', 'DP')");
    frame->xacInsert->trigger();
    QTest::keyClicks(frame->xdesIndLDesc, QStringLiteral("Informatica serale"));
    QTest::keyClicks(frame->xdesIndSDesc, QStringLiteral("INF-S"));
    QTest::keyClicks(frame->xdesIndCodMin, QStringLiteral("ITIA"));
    QVERIFY(frame->xdliDplId->SetKeyValue(77));
    frame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    const int key = school.Int("SELECT iIndId FROM TInd_Indirizzo WHERE sIndLDesc = 'Informatica serale'");
    QVERIFY(key > 1000000);
    QCOMPARE(rows(school.Db(), QStringLiteral("SELECT sIndSDesc, sIndCodMin, iDplId FROM TInd_Indirizzo WHERE "
                                              "iIndId = %1").arg(key)),
             QStringLiteral("INF-S|ITIA|77"));
    QCOMPARE(frame->xdliDplId->text(), QStringLiteral("Diploma di prova"));
    QCOMPARE(tracks->RecordCount(), listed + 1);

    frame->xacEdit->trigger();
    retype(frame->xdesIndCod, QStringLiteral("42"));
    frame->xacPost->trigger();
    QCOMPARE(rows(school.Db(), QStringLiteral("SELECT sIndCod FROM TInd_Indirizzo WHERE iIndId = %1").arg(key)),
             QStringLiteral("42"));
  }

  void simpleTableEdited_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("ore") << "xafOreSettimanali" << "TOan_OreAn"
                         << QStringList{"sOanLDesc", "iOanSettimanali", "iOanAnnuali"}
                         << QStringList{"trentatre ore", "33", "1089"} << "TRENTATRE ORE|33|1089";
    QTest::newRow("aree") << "xafAreeDisciplinari" << "TAdi_AreeDiscip" << QStringList{"sAdiLDesc", "sAdiSDesc"}
                          << QStringList{"area tecnica", "tec"} << "AREA TECNICA|TEC";
    QTest::newRow("anni di corso") << "xafAnniCorso" << "TAcs_AnniCorso"
                                   << QStringList{"sAcsLDesc", "sAcsSDesc", "iAcsAnnoCorso"}
                                   << QStringList{"sesta", "6a", "6"} << "SESTA|6A|6";
    QTest::newRow("sezioni") << "xafSezioni" << "TSez_Sezioni" << QStringList{"sSezLDesc", "sSezSDesc"}
                             << QStringList{"Sezione Zeta", "Zb"} << "Sezione Zeta|Zb";
    QTest::newRow("sperimentazioni") << "xafSperimentazioni" << "TSpe_Sperimentaz" << QStringList{"sSpeDesc", "sSpeCod"}
                                     << QStringList{"musicale", "mus"} << "MUSICALE|MUS";
    QTest::newRow("diplomi") << "xafDiplomi" << "TDpl_Diplomi" << QStringList{"sDplLDesc", "sDplSDesc"}
                             << QStringList{"perito chimico", "pc"} << "PERITO CHIMICO|PC";
    QTest::newRow("debiti") << "xafClasDebiti" << "TCld_Clas_Debiti" << QStringList{"sCldLDesc", "sCldSDesc"}
                            << QStringList{"carenza lieve", "cl"} << "CARENZA LIEVE|CL";
  }
  void simpleTableEdited() {
    QFETCH(QString, name);
    QFETCH(QString, table);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, typed);
    QFETCH(QString, stored);
    auto *form = open<TfmqpcSimpleTabEdit>(name);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), command(name)->Caption());
    TfrZfSimpleTabEdit *frame = form->frqpcSimpleTab;
    QCOMPARE(frame->ColumnCount(), int(fields.size()));
    const int before = frame->xqcMain->RecordCount();
    frame->xacInsert->trigger();
    for (int i = 0; i < fields.size(); ++i) {
      auto *edit = frame->findChild<QLineEdit *>(QStringLiteral("xde") + fields[i]);
      QVERIFY2(edit, qPrintable(fields[i]));
      QTest::keyClicks(edit, typed[i]);
    }
    frame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    const QString where = QStringLiteral("%1 = '%2'").arg(fields[0], stored.section(QLatin1Char('|'), 0, 0));
    QCOMPARE(rows(school.Db(), QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(fields.join(", "), table, where)),
             stored);
    QCOMPARE(frame->xqcMain->RecordCount(), before + 1);

    // The row is edited in place.
    auto *first = frame->findChild<QLineEdit *>(QStringLiteral("xde") + fields[1]);
    frame->xacEdit->trigger();
    retype(first, QStringLiteral("9"));
    frame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    QCOMPARE(rows(school.Db(), QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(fields[1], table, where)),
             QStringLiteral("9"));
  }
};

QTEST_MAIN(TestQpcTables)
#include "tst_qpcTables.moc"
