#include "qpcTestSchool.h"

#include "classes/forms/qpcFClassi.h"
#include "classes/forms/qpcFClassiClone.h"
#include "classes/frames/qpcRClassi.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfTransaction.h"
#include "host/forms/ZfAttForm.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

using ZfTest::rows;

// Duplication of classes of the demo's current school year into the next one, which has none yet.
class TestQpcClassiClone : public QObject {
  Q_OBJECT

  QpcTestSchool school;
  int yearId = 0;
  int nextYearId = 0;
  int instituteId = 0;

  TfmqpcClassi *openClassi() {
    return QpcTestSchool::OpenOn<TfmqpcClassi>(school.activations->xafClassi, yearId, instituteId);
  }

  int classesIn(int year) const {
    return school.Int(QStringLiteral("SELECT COUNT(*) FROM TCls_Classi c INNER JOIN TAns_AnniScolast a ON c.dStart "
                                     "BETWEEN a.dAnsZefroInizio AND a.dAnsZefroFine WHERE a.iAnsId = %1 AND c.iDwgId = "
                                     "%2 AND c.dDelete IS NULL")
                          .arg(year)
                          .arg(instituteId));
  }

  QString nextYearText() const {
    return ZfTest::scalar(school.Db(), QStringLiteral("SELECT sAnsAnnoDesc FROM VAns_AnniScolast WHERE iAnsId = %1")
                                           .arg(nextYearId))
        .toString();
  }

  QString created(int classes) const {
    return classes == 1 ? QStringLiteral("Duplicazione terminata: 1 classe creata nell'anno scolastico %1.")
                              .arg(nextYearText())
                        : QStringLiteral("Duplicazione terminata: %1 classi create nell'anno scolastico %2.")
                              .arg(classes)
                              .arg(nextYearText());
  }

  // The classes of the shown year in list order.
  QList<int> listedClasses() const {
    QList<int> keys;
    for (const QString &key : rows(school.Db(), QStringLiteral("SELECT c.iClsId FROM TCls_Classi c INNER JOIN "
                                                               "TAns_AnniScolast a ON c.dStart BETWEEN "
                                                               "a.dAnsZefroInizio AND a.dAnsZefroFine WHERE a.iAnsId = "
                                                               "%1 AND c.iDwgId = %2 AND c.dDelete IS NULL ORDER BY "
                                                               "c.iClsOrdine")
                                                    .arg(yearId)
                                                    .arg(instituteId))
                                  .split(QLatin1Char(' ')))
      keys << key.toInt();
    return keys;
  }

  static void tickFirst(TfmqpcClassiClone *wizard, int count) {
    wizard->obDeSelectAll->click();
    for (int i = 0; i < count; ++i) wizard->clSelectClassi->item(i)->setCheckState(Qt::Checked);
  }

  static QString entries(TfmqpcClassiClone *wizard, int count) {
    QString text;
    for (int i = 0; i < count; ++i) text += wizard->clSelectClassi->item(i)->text() + QStringLiteral("\r\n");
    return text;
  }

  // Runs the wizard from the form: the first classes ticked, the year after the shown one, Fine.
  QString duplicate(TfmqpcClassi *form, int count) {
    QString listed;
    school.user->QueueModal([&listed, count, this](QDialog *dialog) {
      auto *wizard = qobject_cast<TfmqpcClassiClone *>(dialog);
      if (!wizard || wizard->SelectedNewAnnoId() != nextYearId) return IDCANCEL;
      tickFirst(wizard, count);
      listed = entries(wizard, count);
      wizard->Next();
      return IDOK;
    });
    form->obClassiClone->click();
    return listed;
  }

 private slots:
  void initTestCase() {
    QVERIFY(school.MakeDemo());
    school.Start();
    school.CurrentYearAndInstitute(yearId, instituteId);
    school.Stop();
    QVERIFY(yearId > 0 && instituteId > 0);
  }
  void init() {
    school.Start();
    nextYearId = 990001;
    ZfTest::exec(school.Db(), QStringLiteral("INSERT INTO TAns_AnniScolast (iAnsId, iAnsValore, dAnsZefroInizio, "
                                             "dAnsZefroFine) SELECT 990001, iAnsValore + 1, DATEADD(1 YEAR TO "
                                             "dAnsZefroInizio), DATEADD(1 YEAR TO dAnsZefroFine) FROM TAns_AnniScolast "
                                             "WHERE iAnsId = %1")
                                  .arg(yearId));
  }
  void cleanup() { school.Stop(); }

  void threeClassesIntoTheNextYearThenAgain() {
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    QVERIFY(classesIn(yearId) >= 4);
    school.user->QueueAnswer(IDYES);
    const QString three = duplicate(form, 3);
    QCOMPARE(school.user->MessageTexts(),
             QStringList({"Confermi la duplicazione?", created(3)}));
    QCOMPARE(classesIn(nextYearId), 3);
    // The copies keep their plans and are dated with the target year.
    QCOMPARE(school.Int(QStringLiteral("SELECT COUNT(*) FROM TClsPst cp INNER JOIN TCls_Classi c ON c.iClsId = "
                                       "cp.iClsId INNER JOIN TAns_AnniScolast a ON c.dStart = a.dAnsZefroInizio AND "
                                       "cp.dStart = a.dAnsZefroInizio WHERE a.iAnsId = %1")
                            .arg(nextYearId)),
             3);
    // The form shows the target year, its classes numbered from 1.
    QCOMPARE(form->GetSelectediAnsId(), nextYearId);
    TZfQueryCollection *list = dmqpcDataSets->xqcClassi;
    QCOMPARE(list->RecordCount(), 3);
    QStringList order;
    for (list->First(); !list->Eof(); list->Next()) order << list->FieldByName(QStringLiteral("iClsOrdine")).AsString();
    QCOMPARE(order, QStringList({"1", "2", "3"}));

    // Again: nothing doubled, the classes present listed before anything is written, no question.
    school.user->Clear();
    QpcTestSchool::Choose(form->cbAnniScolastici, yearId);
    QCOMPARE(duplicate(form, 3), three);
    QCOMPARE(school.user->MessageTexts(),
             QStringList({QStringLiteral("Classi non duplicate perché già presenti: \r\n\r\n") + three}));
    QCOMPARE(classesIn(nextYearId), 3);

    // Four: the three present listed, the fourth copied.
    school.user->Clear();
    QpcTestSchool::Choose(form->cbAnniScolastici, yearId);
    school.user->QueueAnswer(IDYES);
    duplicate(form, 4);
    QCOMPARE(school.user->MessageTexts(),
             QStringList({QStringLiteral("Classi non duplicate perché già presenti: \r\n\r\n") + three,
                          "Confermi la duplicazione?", created(1)}));
    QCOMPARE(classesIn(nextYearId), 4);
  }

  // A failure at the second class of the run leaves nothing; the wizard stays open and the run can be repeated.
  void failureHalfWayLeavesNothing() {
    ZfTest::exec(school.Db(), "CREATE SEQUENCE GQPCTEST");
    // Three classes: the check runs the procedure three times, the copy fails on its second.
    ZfTest::exec(school.Db(), "CREATE TRIGGER TQPCTEST FOR TCLS_CLASSI BEFORE INSERT AS BEGIN IF (GEN_ID(GQPCTEST, "
                              "1) = 5) THEN EXCEPTION EZF_PARAMETRO_NON_VALIDO 'Guasto di prova'; END");
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    bool stayedOpen = false;
    int afterFailure = -1;
    school.user->QueueAnswer(IDYES);
    school.user->QueueAnswer(IDYES);
    school.user->QueueModal([&, this](QDialog *dialog) {
      auto *wizard = qobject_cast<TfmqpcClassiClone *>(dialog);
      if (!wizard) return IDCANCEL;
      tickFirst(wizard, 3);
      wizard->Next();
      wizard->done(IDOK);
      stayedOpen = wizard->isVisible();
      afterFailure = classesIn(nextYearId);
      return IDOK;
    });
    form->obClassiClone->click();
    QVERIFY(stayedOpen);
    QCOMPARE(afterFailure, 0);
    const QStringList shown = school.user->MessageTexts();
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown.at(0), QStringLiteral("Confermi la duplicazione?"));
    QCOMPARE(school.user->Messages().at(1).icon, TZfMessageIcon::Error);
    QCOMPARE(shown.at(2), QStringLiteral("Confermi la duplicazione?"));
    QCOMPARE(shown.at(3), created(3));
    QCOMPARE(classesIn(nextYearId), 3);
  }

  void buttonsFollowTheTicks() {
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    QString ticks;
    school.user->QueueModal([&ticks](QDialog *dialog) {
      auto *wizard = qobject_cast<TfmqpcClassiClone *>(dialog);
      if (!wizard || wizard->clSelectClassi->count() < 3) return IDCANCEL;
      if (!wizard->buNext->isEnabled()) return IDCANCEL;
      // Its help is the page of the duplication.
      if (wizard->HelpFile() == QLatin1String("Classi.chm") && wizard->HelpContext() == 12 &&
          QFile::exists(QStringLiteral(":/help/Classi-12.html")))
        ticks += QStringLiteral("help ");
      wizard->obDeSelectAll->click();
      ticks += wizard->buNext->isEnabled() ? QStringLiteral("next ") : QStringLiteral("none ");
      wizard->clSelectClassi->item(0)->setCheckState(Qt::Checked);
      wizard->clSelectClassi->item(2)->setCheckState(Qt::Checked);
      ticks += wizard->buNext->isEnabled() ? QStringLiteral("next ") : QStringLiteral("none ");
      wizard->obSelectInvert->click();
      for (int i = 0; i < 3; ++i) ticks += wizard->clSelectClassi->item(i)->checkState() == Qt::Checked ? "1" : "0";
      wizard->obSelectAll->click();
      ticks += QStringLiteral(" %1").arg(wizard->clSelectClassi->item(1)->checkState() == Qt::Checked);
      return IDCANCEL;
    });
    form->obClassiClone->click();
    QCOMPARE(ticks, QStringLiteral("help none next 010 1"));
    QCOMPARE(form->GetSelectediAnsId(), yearId);
  }

  void answeringNoKeepsTheWizardAsItWas() {
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    QString state;
    school.user->QueueAnswer(IDNO);
    school.user->QueueModal([&state](QDialog *dialog) {
      auto *wizard = qobject_cast<TfmqpcClassiClone *>(dialog);
      if (!wizard) return IDCANCEL;
      tickFirst(wizard, 2);
      wizard->Next();
      wizard->done(IDOK);
      state = wizard->isVisible() ? QStringLiteral("open ") : QStringLiteral("closed ");
      state += QString::number(wizard->clSelectClassi->item(1)->checkState() == Qt::Checked);
      state += QString::number(wizard->clSelectClassi->item(2)->checkState() == Qt::Checked);
      return IDCANCEL;
    });
    form->obClassiClone->click();
    QCOMPARE(state, QStringLiteral("open 10"));
    QCOMPARE(classesIn(nextYearId), 0);
    QCOMPARE(form->GetSelectediAnsId(), yearId);
  }

  // Without a transaction of its own the run does nothing and lists the classes not copied.
  void runSkippedWithoutItsOwnTransactionIsReported() {
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    QString listed;
    bool stayedOpen = false;
    school.user->QueueModal([&, this](QDialog *dialog) {
      auto *wizard = qobject_cast<TfmqpcClassiClone *>(dialog);
      if (!wizard) return IDCANCEL;
      tickFirst(wizard, 2);
      listed = entries(wizard, 2);
      wizard->Next();
      TZfTransaction other(school.Db());
      if (!other.StartTransaction()) return IDCANCEL;
      wizard->done(IDOK);
      stayedOpen = wizard->isVisible();
      other.Rollback();
      return IDCANCEL;
    });
    form->obClassiClone->click();
    QVERIFY(stayedOpen);
    QCOMPARE(school.user->MessageTexts(),
             QStringList({QStringLiteral("Duplicazione non eseguita: è in corso un'altra operazione sulla base dati. "
                                         "Classi non duplicate:\r\n\r\n") +
                          listed}));
    QCOMPARE(classesIn(nextYearId), 0);
  }

  // Only years that have not ended are offered as targets; the one after the shown year is proposed.
  void endedYearsAreNotOffered() {
    ZfTest::exec(school.Db(), "INSERT INTO TAns_AnniScolast (iAnsId, iAnsValore, dAnsZefroInizio, dAnsZefroFine) "
                              "VALUES (990002, 1990, '1990-09-01', '1991-08-31')");
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    QList<int> offered;
    int proposed = 0;
    school.user->QueueModal([&](QDialog *dialog) {
      auto *wizard = qobject_cast<TfmqpcClassiClone *>(dialog);
      if (!wizard) return IDCANCEL;
      for (int i = 0; i < wizard->cbNewAnno->count(); ++i) offered << wizard->cbNewAnno->itemData(i).toInt();
      proposed = wizard->SelectedNewAnnoId();
      return IDCANCEL;
    });
    form->obClassiClone->click();
    QList<int> open;
    for (const QString &key : rows(school.Db(), "SELECT iAnsId FROM TAns_AnniScolast WHERE dAnsZefroFine >= "
                                                "CURRENT_DATE ORDER BY iAnsValore")
                                  .split(QLatin1Char(' ')))
      open << key.toInt();
    QCOMPARE(offered, open);
    QVERIFY(!offered.contains(990002));
    QCOMPARE(proposed, nextYearId);
  }

  // A class whose site is closed in the target year is not copied and is named; the others are copied.
  void classesOfAClosedSiteAreReported() {
    const QList<int> keys = listedClasses();
    QVERIFY(keys.size() >= 2);
    ZfTest::exec(school.Db(), QStringLiteral("INSERT INTO TSed_Sedi (iSedId, sSedMecCod, sSedNomLDesc, dStart) VALUES "
                                             "(990101, 'RMEE99901A', 'Sede chiusa', '2000-09-01')"));
    ZfTest::exec(school.Db(), QStringLiteral("INSERT INTO TDwgSed (iDwgSedId, iDwgId, iSedId, dStart, dEnd) SELECT "
                                             "990102, %1, 990101, '2000-09-01', dAnsZefroFine FROM TAns_AnniScolast "
                                             "WHERE iAnsId = %2")
                                  .arg(instituteId)
                                  .arg(yearId));
    ZfTest::exec(school.Db(),
                 QStringLiteral("UPDATE TCls_Classi SET iDwgSedId = 990102 WHERE iClsId = %1").arg(keys.at(1)));
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    school.user->QueueAnswer(IDYES);
    const QString two = duplicate(form, 2);
    const QString second = two.section(QStringLiteral("\r\n"), 1, 1) + QStringLiteral("\r\n");
    QVERIFY(second.contains(QStringLiteral("RMEE99901A")));
    QCOMPARE(school.user->MessageTexts(),
             QStringList({QStringLiteral("Classi non duplicate perché la loro sede non è aperta nell'anno scolastico "
                                         "%1: \r\n\r\n")
                                  .arg(nextYearText()) +
                              second,
                          "Confermi la duplicazione?", created(1)}));
    QCOMPARE(classesIn(nextYearId), 1);
    QCOMPARE(school.Int(QStringLiteral("SELECT COUNT(*) FROM TCls_Classi WHERE iDwgSedId = 990102")), 1);
  }

  // Two classes that differ only in their experimental programme are two classes: both are copied.
  void theProgrammeTellsClassesApart() {
    const QList<int> keys = listedClasses();
    QVERIFY(keys.size() >= 2);
    ZfTest::exec(school.Db(), "INSERT INTO TSpz_SpecSper (iSpzId, sSpzTipoScuola, sSpzSperim, sSpzDescr) VALUES "
                              "(990201, 'MM', 'SPER', 'Sperimentazione di prova')");
    QString copyOfFirst = QStringLiteral("UPDATE TCls_Classi SET iSpzId = 990201");
    for (const char *column : {"iAcsId", "iSezId", "iIndId", "iDwgSedId"})
      copyOfFirst += QStringLiteral(", %1 = (SELECT o.%1 FROM TCls_Classi o WHERE o.iClsId = %2)")
                         .arg(QLatin1String(column))
                         .arg(keys.at(0));
    ZfTest::exec(school.Db(), copyOfFirst + QStringLiteral(" WHERE iClsId = %1").arg(keys.at(1)));
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    school.user->QueueAnswer(IDYES);
    duplicate(form, 2);
    QCOMPARE(school.user->MessageTexts(), QStringList({"Confermi la duplicazione?", created(2)}));
    QCOMPARE(classesIn(nextYearId), 2);
  }
};

QTEST_MAIN(TestQpcClassiClone)
#include "tst_qpcClassiClone.moc"
