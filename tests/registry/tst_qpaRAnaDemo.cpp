#include "qpaTestWindow.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "registry/frames/qpaRAnaAbt.h"
#include "registry/shell/qpaAnaCfgDefault.h"

#include <QPushButton>
#include <QTabWidget>

using namespace qpaTestWindow;

// The detail pages in the registry window of the demo school, with the configuration the program ships.
class TestRAnaDemo : public QObject {
  Q_OBJECT

  static TAnaFilter pupils() {
    return Described(qpaTestFilters::CategoryFilter(afi_CAG_Alunni), QStringLiteral("CATEGORIA=Alunni"));
  }

  static QStringList pageClasses(TfmAnaBase *form) {
    QStringList classes;
    for (int i = 0; i < form->pcDetailContainer->count(); ++i)
      if (TAnaBaseTabSheet *page = form->DetailPage(i); page && page->SheetFrame)
        classes << QLatin1String(page->SheetFrame->metaObject()->className());
    return classes;
  }

 private slots:
  void initTestCase() { LoadFilterBase_Description(); }
  void cleanupTestCase() { ClearFilterBase_Description(); }

  void pagesOfEachCategory_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("classes");
    QTest::newRow("pupils") << int(afi_CAG_Alunni)
                            << QStringList{"TfrAnaAbt", "TfrAnaGpt", "TfrAnaTel", "TfrAnaEMail", "TfrQpaAnaCitt",
                                           "TfrAnaCAg", "TfrAnaCA"};
    QTest::newRow("parents") << int(afi_CAG_Tutori)
                             << QStringList{"TfrAnaAbt", "TfrQpaAnaFigliRO", "TfrAnaTel", "TfrAnaEMail",
                                            "TfrQpaAnaCitt", "TfrAnaCAg"};
  }

  void pagesOfEachCategory() {
    QFETCH(int, category);
    QFETCH(QStringList, classes);
    DemoDatabase db;
    Module m(db);
    TAnaCfgDefault::Default().Apply(m.att.get());
    TfmAnaBase *form =
        m.Open(Described(qpaTestFilters::CategoryFilter(TAnaFilterCAG(category)), QStringLiteral("CATEGORIA=x")));
    QVERIFY(form);
    QCOMPARE(pageClasses(form), classes);
  }

  // A pupil of the demo and the parents share one address: a change for the pupil only leaves the parents' row.
  void aPupilMovesAlone() {
    DemoDatabase db;
    Module m(db);
    TAnaCfgDefault::Default().Apply(m.att.get());
    const QString shared = ZfTest::rows(
        m.connection.get(),
        QStringLiteral("SELECT FIRST 1 pupil.iAnaId, parent.iAnaId, pupil.iAbtId FROM TANAGPT anagpt "
                       "INNER JOIN TANACAG anacag ON anacag.iAnaId = anagpt.iAnaId AND anacag.iCagId = 1 "
                       "INNER JOIN TANAABT pupil ON pupil.iAnaId = anagpt.iAnaId "
                       "INNER JOIN TANAABT parent ON parent.iAnaId = anagpt.iAnaId_P AND parent.iAbtId = pupil.iAbtId "
                       "INNER JOIN TABT_ABITAZ abt ON abt.iAbtId = pupil.iAbtId WHERE abt.iComCapId IS NOT NULL "
                       "ORDER BY pupil.iAnaId"));
    const QStringList keys = shared.split(QLatin1Char('|'));
    QCOMPARE(keys.size(), 3);
    const int pupil = keys[0].toInt(), parent = keys[1].toInt(), address = keys[2].toInt();
    TfmAnaBase *form = m.Open(pupils());
    QVERIFY(form);
    QVERIFY(form->AnaDB()->xqcAnaBase->Locate(QStringLiteral("iAnaId"), pupil));
    IdleFor(20);
    form->pcDetailContainer->setCurrentIndex(0);
    auto *frame = qobject_cast<TfrAnaAbt *>(form->DetailPage(0)->SheetFrame.data());
    QVERIFY(frame);
    QCOMPARE(frame->DataSet()->FieldByName(QStringLiteral("IABTID")).AsInteger(), address);
    frame->xacEdit->trigger();
    frame->xdeIndi->selectAll();
    QTest::keyClicks(frame->xdeIndi, QStringLiteral("via dei tigli 4"));
    m.answers.QueueModal([](QDialog *dialog) {
      dialog->findChild<QPushButton *>(QStringLiteral("buNo"))->click();
      return int(IDNO);
    });
    frame->xacPost->trigger();
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsBrowse);
    const QString where = QStringLiteral(
        "SELECT abt.iAbtId, abt.sAbtIndirizzo FROM TANAABT anaabt INNER JOIN TABT_ABITAZ abt ON abt.iAbtId = "
        "anaabt.iAbtId WHERE anaabt.iAnaId = %1");
    const QStringList moved = ZfTest::rows(m.connection.get(), where.arg(pupil)).split(QLatin1Char('|'));
    QVERIFY(moved.first().toInt() != address);
    QCOMPARE(moved.last(), "VIA DEI TIGLI 4");
    QVERIFY(ZfTest::rows(m.connection.get(), where.arg(parent)).startsWith(QString::number(address) + QLatin1Char('|')));
    QCOMPARE(ZfTest::scalar(m.connection.get(),
                            QStringLiteral("SELECT a.iComCapId - b.iComCapId FROM TABT_ABITAZ a, TABT_ABITAZ b WHERE "
                                           "a.iAbtId = %1 AND b.iAbtId = %2")
                                .arg(moved.first().toInt())
                                .arg(address))
                 .toInt(),
             0);
  }
};

QTEST_MAIN(TestRAnaDemo)
#include "tst_qpaRAnaDemo.moc"
