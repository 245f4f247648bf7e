// The wizard base: which moves along the step path it accepts and what the two step actions allow.

#include "registry/filter/qpaFmWizard.h"

#include "host/interaction/ZfInteraction.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// A wizard of three pages whose run visits pages 2 and 0, in this order.
struct Wizard {
  TfmWizard w;
  Wizard() {
    for (const char *name : {"one", "two", "three"}) {
      auto *page = new QLabel(QLatin1String(name));
      page->setObjectName(QLatin1String(name));
      w.pcSteps->addTab(page, QLatin1String(name));
    }
    w.show();  // starts the run: before the first step
    w.StepPathPush(2);
    w.StepPathPush(0);
  }
  QString page() const { return w.pcSteps->currentWidget()->objectName(); }
};

}  // namespace

class TestWizard : public QObject {
  Q_OBJECT

 private slots:
  void controls() {
    TfmWizard w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(w.buOk->text(), QStringLiteral("Fine"));
    QCOMPARE(w.buPrev->text(), QStringLiteral("< Indietro"));
    QCOMPARE(w.buNext->text(), QStringLiteral("Avanti >"));
    QCOMPARE(w.xacStepNext->text(), QStringLiteral("Avanti"));
    QCOMPARE(w.xacStepPrior->toolTip(), QStringLiteral("Passo precedente"));
    QCOMPARE(w.xacStepNext->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Right));
    QCOMPARE(w.findChild<QTabWidget *>("pcSteps"), w.pcSteps);
  }

  void walksThePath() {
    Wizard z;
    QCOMPARE(z.w.CurrentStep(), -1);
    z.w.buNext->click();
    QCOMPARE(z.w.CurrentStep(), 0);
    QCOMPARE(z.page(), QStringLiteral("three"));
    QVERIFY(!z.w.xacStepPrior->isEnabled());
    QVERIFY(z.w.xacStepNext->isEnabled());
    z.w.buNext->click();
    QCOMPARE(z.page(), QStringLiteral("one"));
    QCOMPARE(z.w.StepDirection(), 1);
    // At the end: "Avanti" is disabled and a forward request changes nothing; "Indietro" is enabled.
    QVERIFY(!z.w.xacStepNext->isEnabled());
    QVERIFY(!z.w.buNext->isEnabled());
    QVERIFY(z.w.xacStepPrior->isEnabled());
    QVERIFY(z.w.buPrev->isEnabled());
    z.w.SetCurrentStep(2);
    QCOMPARE(z.w.CurrentStep(), 1);
    QCOMPARE(z.page(), QStringLiteral("one"));
    z.w.buPrev->click();
    QCOMPARE(z.w.CurrentStep(), 0);
    QCOMPARE(z.w.StepDirection(), -1);
    QCOMPARE(z.page(), QStringLiteral("three"));
  }

  void refusedMoves() {
    Wizard z;
    z.w.SetCurrentStep(0);
    // Step -1 from step 0 is refused; the page stays.
    z.w.SetCurrentStep(-1);
    QCOMPARE(z.w.CurrentStep(), 0);
    QCOMPARE(z.page(), QStringLiteral("three"));
    // Withheld permissions refuse the move but still refresh the actions.
    z.w.SetCanStepNext(false);
    z.w.xacStepNext->setEnabled(false);
    z.w.SetCurrentStep(1);
    QCOMPARE(z.w.CurrentStep(), 0);
    QVERIFY(z.w.xacStepNext->isEnabled());
    z.w.SetCanStepNext(true);
    z.w.SetCurrentStep(1);
    z.w.SetCanStepPrior(false);
    z.w.SetCurrentStep(0);
    QCOMPARE(z.w.CurrentStep(), 1);
  }

  void sameStepOnlyRefreshes() {
    Wizard z;
    z.w.SetCurrentStep(0);
    z.w.xacStepPrior->setEnabled(true);
    z.w.xacStepNext->setEnabled(false);
    z.w.SetCurrentStep(0);
    QCOMPARE(z.w.CurrentStep(), 0);
    QVERIFY(!z.w.xacStepPrior->isEnabled());
    QVERIFY(z.w.xacStepNext->isEnabled());
  }

  void emptiedPath() {
    Wizard z;
    z.w.SetCurrentStep(0);
    z.w.StepPathClear();
    QCOMPARE(z.w.GetStepsCount(), 0);
    z.w.SetCurrentStep(1);
    QCOMPARE(z.w.CurrentStep(), 0);
    QVERIFY(!z.w.xacStepNext->isEnabled());
  }

  void showingAgainStartsAnotherRun() {
    Wizard z;
    z.w.SetCurrentStep(1);
    z.w.SetAutoDestroy(false);
    z.w.done(IDCANCEL);
    z.w.SetCanStepNext(false);
    z.w.show();
    QCOMPARE(z.w.CurrentStep(), -1);
    QVERIFY(z.w.CanStepNext());
    QVERIFY(z.w.CanStepPrior());
  }
};

QTEST_MAIN(TestWizard)
#include "tst_qpaFmWizard.moc"
