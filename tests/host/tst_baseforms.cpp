#include "../support/ZfTestDatabase.h"

#include "host/controls/ZfActionList.h"
#include "host/controls/ZfImages.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/forms/ZfChildDBAna.h"
#include "host/forms/ZfFormsHost.h"
#include "host/forms/ZfWizard.h"
#include "host/forms/ZfuFASDwg.h"
#include "host/frames/ZfFrame.h"
#include "host/interaction/ZfHelp.h"
#include "host/interaction/ZfScriptedInteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A frame with one edit; a data frame counts how often its data sets were opened.
class TfrTst : public TZfFrame {
 public:
  TfrTst(const QString &name, QWidget *parent, bool data = false) : TZfFrame(parent), data(data) {
    setObjectName(name);
    setToolTip(name);
    auto *layout = new QVBoxLayout(this);
    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("ed") + name);
    layout->addWidget(edit);
  }
  bool IsDBFrame() const override { return data; }
  void OpenFrameDatasets() override { ++opened; }
  bool CanCloseFrame() override { return canClose; }

  QLineEdit *edit;
  bool data;
  int opened = 0;
  bool canClose = true;
};

// Frame A on top with a frame nested in it, frames B and C on the two pages of a page control.
class TfmTstFrames : public TfmZfChildDBAna {
 public:
  TfmTstFrames() {
    setObjectName(QStringLiteral("fmTstFrames"));
    auto *layout = new QVBoxLayout(this);
    frA = new TfrTst(QStringLiteral("frA"), this, true);
    frNested = new TfrTst(QStringLiteral("frNested"), frA, true);
    frA->layout()->addWidget(frNested);
    pcPages = new QTabWidget(this);
    frB = new TfrTst(QStringLiteral("frB"), pcPages);
    frC = new TfrTst(QStringLiteral("frC"), pcPages, true);
    pcPages->addTab(frB, QStringLiteral("B"));
    pcPages->addTab(frC, QStringLiteral("C"));
    layout->addWidget(frA);
    layout->addWidget(pcPages);
  }
  QList<TZfFrame *> loopEnds;
  TfrTst *frA, *frNested, *frB, *frC;
  QTabWidget *pcPages;

 protected:
  void FrameLoopTerminated(TZfFrame *frame) override {
    loopEnds << frame;
    TfmZfChildDBAna::FrameLoopTerminated(frame);
  }
};

class TfmTstActivations : public TfmZfChildGen {
 public:
  explicit TfmTstActivations(const QString &title) { setWindowTitle(title); }
  int activations = 0;
  int shows = 0;

 protected:
  void FormShow() override {
    TfmZfChildGen::FormShow();
    ++shows;
  }
  void FormActivate() override {
    TfmZfChildGen::FormActivate();
    ++activations;
  }
};

class TfmTstWizard : public TfmZfWizard {
 public:
  TfmTstWizard() {
    setObjectName(QStringLiteral("fmTstWizard"));
    SetAutoDestroy(false);
    for (const char *name : {"tsUno", "tsDue", "tsTre"}) {
      auto *page = new QWidget;
      page->setObjectName(QLatin1String(name));
      AddPage(page);
    }
    ckConsenso = new QCheckBox(QStringLiteral("Consenso"), pcWizard->widget(2));
    connect(ckConsenso, &QCheckBox::toggled, this, [this] { CheckButtons(); });
  }
  QCheckBox *ckConsenso;

 protected:
  void CheckButtons() override {
    TfmZfWizard::CheckButtons();
    buOk->setEnabled(buOk->isEnabled() && ckConsenso->isChecked());
  }
};

class TfmTstSelectors : public TfmZfuFASDwg {
 public:
  TfmTstSelectors() { setObjectName(QStringLiteral("fmTstSelectors")); }
  int yearChanges = 0;
  int instituteChanges = 0;

 protected:
  void FillcbIstituti() override {
    TfmZfuFASDwg::FillcbIstituti();
    if (cbIstituti->currentIndex() < 0 && cbIstituti->count() > 0) cbIstituti->setCurrentIndex(0);
  }
  void cbAnniScolasticiChange() override {
    TfmZfuFASDwg::cbAnniScolasticiChange();
    ++yearChanges;
  }
  void cbIstitutiChange() override {
    TfmZfuFASDwg::cbIstitutiChange();
    ++instituteChanges;
  }
};

const char *schoolRows[] = {
    "INSERT INTO TANS_ANNISCOLAST (iAnsId, iAnsValore, dAnsZefroInizio, dAnsZefroFine) "
    "VALUES (902, 2025, '2025-09-01', '2026-08-31')",
    "INSERT INTO TANS_ANNISCOLAST (iAnsId, iAnsValore, dAnsZefroInizio, dAnsZefroFine) "
    "VALUES (901, 2024, '2024-09-01', '2025-08-31')",
    "INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc) VALUES (501, 'Liceo Volta')",
    "INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc) VALUES (502, 'Istituto Comprensivo Manzoni')",
    "INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc) VALUES (503, 'Scuola chiusa')",
    "INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P) VALUES (601, NULL, 501)",
    "INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P) VALUES (602, 502, 502)",
    "INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P, dDelete) VALUES (603, 503, 503, CURRENT_TIMESTAMP)",
};

// Lets the event loop run until it has nothing to do, as the program's own loop does between events.
void idleFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void run(TZfSQLConnection *connection, const char *sql) {
  TZfQuery query(connection);
  query.SetSQL(QLatin1String(sql));
  query.ExecSQL();
}

}  // namespace

class TestBaseForms : public QObject {
  Q_OBJECT

 private slots:
  void frameListHoldsTheWorkAreas() {
    TfmTstFrames form;
    form.show();
    QCOMPARE(form.GetFrameCount(), 3);
    QCOMPARE(form.GetFrames(0), form.frA);
    QCOMPARE(form.GetFrames(1), form.frB);
    QCOMPARE(form.GetFrames(2), form.frC);
    QVERIFY(!form.GetFrames(3));
    delete form.frB;
    form.RefreshFrameList();
    QCOMPARE(form.GetFrameCount(), 2);
  }

  void frameKeysMoveTheWorkArea() {
    TfmTstFrames form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.ChangeFrame(nullptr);
    QCOMPARE(form.CurrentFrame(), form.frA);
    QTest::keyClick(&form, Qt::Key_F12);
    QCOMPARE(form.CurrentFrame(), form.frB);
    QTest::keyClick(&form, Qt::Key_F12);
    QCOMPARE(form.CurrentFrame(), form.frC);
    QCOMPARE(form.pcPages->currentWidget(), form.frC);
    QCOMPARE(QApplication::focusWidget(), form.frC->edit);
    QVERIFY(form.loopEnds.isEmpty());
    QTest::keyClick(&form, Qt::Key_F12);
    QCOMPARE(form.loopEnds, QList<TZfFrame *>{form.frC});
    QCOMPARE(form.CurrentFrame(), form.frA);
    QTest::keyClick(&form, Qt::Key_F11, ZF_PRIORFRAME_SHIFT);
    QCOMPARE(form.CurrentFrame(), form.frC);
    QTest::keyClick(&form, Qt::Key_F11, ZF_NEXTFRAME_SHIFT);
    QCOMPARE(form.CurrentFrame(), form.frA);
    QCOMPARE(form.loopEnds.size(), 1);
  }

  void frameThatCannotTakeTheWorkAreaIsSkipped() {
    TfmTstFrames form;
    form.show();
    form.frB->setEnabled(false);
    form.SetCurrentFrame(form.frA);
    form.ChangeFrame(form.frA);
    QCOMPARE(form.CurrentFrame(), form.frC);
  }

  void childWindowsAreActivatedInTheMdiArea() {
    QMdiArea area;
    area.show();
    TZfMdiFormsHost host(&area);
    TZfFormsHost *previous = ZfSetFormsHost(&host);
    auto *first = new TfmTstActivations(QStringLiteral("Prima"));
    auto *second = new TfmTstActivations(QStringLiteral("Seconda"));
    ZfShowChildForm(first);
    QCOMPARE(first->activations, 1);
    ZfShowChildForm(second);
    QCOMPARE(second->activations, 1);
    ZfBringToFront(first);
    QCOMPARE(first->activations, 2);
    QCOMPARE(first->shows, 1);
    QCOMPARE(ZfOpenForms(), (QList<QWidget *>{first, second}));
    QCOMPARE(TZfMdiFormsHost::SubWindowOf(second)->windowTitle(), QStringLiteral("Seconda"));
    ZfSetFormsHost(previous);
  }

  void showOpensTheDataFrames() {
    TfmTstFrames form;
    form.show();
    QCOMPARE(form.frA->opened, 1);
    QCOMPARE(form.frC->opened, 1);
    QCOMPARE(form.frNested->opened, 0);
    QList<TZfFrame *> scanned;
    form.ScanForDBFrames([&](TZfFrame *frame) { scanned << frame; });
    QCOMPARE(scanned, (QList<TZfFrame *>{form.frA, form.frC}));
  }

  void frameWithUnsavedChangesKeepsTheWindowOpen() {
    auto *form = new TfmTstFrames;
    QPointer<TfmTstFrames> alive(form);
    form->show();
    form->frC->canClose = false;
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    form->frC->canClose = true;
    QVERIFY(form->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
  }

  void dialogClosesThroughItsCloseQuery_data() {
    QTest::addColumn<bool>("autoDestroy");
    QTest::newRow("frees itself") << true;
    QTest::newRow("kept by the caller") << false;
  }

  void dialogClosesThroughItsCloseQuery() {
    QFETCH(bool, autoDestroy);
    TZfScriptedInteraction script;
    auto *dialog = new TfmTstWizard;
    dialog->SetAutoDestroy(autoDestroy);
    QPointer<TfmTstWizard> alive(dialog);
    int answer = 0;
    script.QueueModal([&](QDialog *) {
      QTest::keyClick(dialog, Qt::Key_Escape);
      return IDOK;
    });
    answer = ZfShowModal(dialog);
    QCOMPARE(answer, IDCANCEL);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(alive.isNull(), autoDestroy);
    delete alive;
  }

  void wizardButtonsFollowThePage() {
    TZfScriptedInteraction script;
    TfmTstWizard wizard;
    QList<QList<bool>> states;
    auto state = [&] {
      states << QList<bool>{wizard.buPrior->isEnabled(), wizard.buNext->isEnabled(), wizard.buOk->isEnabled()};
    };
    script.QueueModal([&](QDialog *) {
      state();
      QTest::mouseClick(wizard.buNext, Qt::LeftButton);
      state();
      QTest::mouseClick(wizard.buNext, Qt::LeftButton);
      state();
      QTest::mouseClick(wizard.buNext, Qt::LeftButton);
      QTest::mouseClick(wizard.buOk, Qt::LeftButton);
      const bool stillOpen = wizard.isVisible();
      wizard.ckConsenso->setChecked(true);
      state();
      states << QList<bool>{stillOpen};
      QTest::mouseClick(wizard.buOk, Qt::LeftButton);
      return IDCANCEL;
    });
    QCOMPARE(ZfShowModal(&wizard), IDOK);
    QCOMPARE(wizard.pcWizard->tabBar()->isVisible(), false);
    QCOMPARE(states,
             (QList<QList<bool>>{
                 {false, true, false}, {true, true, false}, {true, false, false}, {true, false, true}, {true}}));
    QCOMPARE(wizard.CurrentPage(), 2);
  }

  void selectorsComeFromTheDatabase() {
    ZfTestDatabase db;
    auto connection = db.Connect();
    for (const char *sql : schoolRows) run(connection.get(), sql);
    xgvmGlobalVar.SetConnection(connection.get());
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnsId"), 902);
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), QVariant());
    qqoZfGlobConn = connection.get();

    TfmTstSelectors form;
    form.show();
    QCOMPARE(form.cbAnniScolastici->count(), 2);
    QCOMPARE(form.cbAnniScolastici->itemText(0), QStringLiteral("2024/2025"));
    QCOMPARE(form.cbAnniScolastici->itemData(1).toInt(), 902);
    QCOMPARE(form.GetSelectediAnsId(), 902);
    QCOMPARE(form.GetSelectedAnsZefroInizio(), QDate(2025, 9, 1));
    QCOMPARE(form.GetSelectedAnsZefroFine(), QDate(2026, 8, 31));
    QStringList institutes;
    for (int i = 0; i < form.cbIstituti->count(); ++i) institutes << form.cbIstituti->itemText(i);
    QCOMPARE(institutes, QStringList({"Istituto Comprensivo Manzoni", "Liceo Volta"}));
    // No current institute: the override took the first one.
    QCOMPARE(form.GetSelectediDwgId(), 602);
    QCOMPARE(form.yearChanges + form.instituteChanges, 0);
    QCOMPARE(form.xoaAnnoScolastico->findChild<QComboBox *>(QStringLiteral("cbAnniScolastici")), form.cbAnniScolastici);

    form.cbIstituti->setFocus();
    QTest::keyClick(form.cbIstituti, Qt::Key_Down);
    QCOMPARE(form.GetSelectediDwgId(), 601);
    QCOMPARE(form.instituteChanges, 1);
    QCOMPARE(form.yearChanges, 0);

    xgvmGlobalVar.SetConnection(nullptr);
    qqoZfGlobConn = nullptr;
  }

  void selectedValueNotInTheListSelectsNothing() {
    ZfTestDatabase db;
    auto connection = db.Connect();
    for (const char *sql : schoolRows) run(connection.get(), sql);
    xgvmGlobalVar.SetConnection(connection.get());
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnsId"), 777);
    TfmZfuFASDwg form;
    form.SetConnection(connection.get());
    form.show();
    QCOMPARE(form.cbAnniScolastici->currentIndex(), -1);
    QCOMPARE(form.GetSelectediAnsId(), 0);
    QVERIFY(form.GetSelectedAnsZefroInizio().isNull());
    xgvmGlobalVar.SetConnection(nullptr);
  }

  void defaultImagesByName() {
    TZfImageList images;
    LoadDefaultImages(&images, ZfRecordActionImages());
    LoadDefaultImages(&images, {QStringLiteral("DUPLICAZIONE")}, zitLarge);
    QCOMPARE(images.Count(), 12);
    QCOMPARE(images.ImageSize(), QSize(24, 24));
    for (int i = 0; i < images.Count(); ++i)
      QVERIFY2(!images.Icon(i).pixmap(16).isNull(), qPrintable(QString::number(i)));
    LoadDefaultImages(&images,
                      {QStringLiteral("SelectAll"), QStringLiteral("DESELECTALL"), QStringLiteral("INVERTISELECT")});
    QCOMPARE(images.Count(), 15);
    QVERIFY_THROWS_EXCEPTION(EZfInternalError,
                             LoadDefaultImages(&images, {QStringLiteral("CERCA"), QStringLiteral("NONESISTE")}));
    QCOMPARE(images.Count(), 15);
  }

  void helpPageOfATopic_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("page");
    QTest::newRow("the program") << "" << 0 << "qrc:/help/segreteria.html";
    QTest::newRow("a topic of the program") << "segreteria" << 1 << "qrc:/help/segreteria-1.html";
    QTest::newRow("a topic without a page") << "segreteria" << 99 << "qrc:/help/segreteria.html";
    QTest::newRow("a help file without pages") << "Nessuno.chm" << 3 << "qrc:/help/index.html";
  }

  void helpPageOfATopic() {
    QFETCH(QString, file);
    QFETCH(int, context);
    QFETCH(QString, page);
    QCOMPARE(ZfHelpPage(file, context).toString(), page);
  }

  void f1ShowsTheFormsHelp() {
    TfmTstFrames form;
    form.SetHelpFile(QStringLiteral("segreteria"));
    form.SetHelpContext(1);
    form.show();
    QTest::keyClick(&form, Qt::Key_F1);
    QCOMPARE(TfmZfHelp::Instance()->CurrentPage().toString(), QStringLiteral("qrc:/help/segreteria-1.html"));
    QVERIFY(TfmZfHelp::Instance()->isVisible());
    TfmZfHelp::Instance()->close();
  }

  void actionsUpdateWhenTheProgramIsIdle() {
    QWidget owner;
    auto *list = new TZfActionList(&owner);
    QAction *action = list->AddAction(QStringLiteral("acSalva"), QStringLiteral("Salva"));
    bool canSave = false;
    int updates = 0;
    list->SetActionUpdate(action, [&](QAction *a) {
      ++updates;
      a->setEnabled(canSave);
    });
    owner.show();
    idleFor(20);
    QVERIFY(updates > 0);
    QVERIFY(!action->isEnabled());
    canSave = true;
    idleFor(20);
    QVERIFY(action->isEnabled());
    owner.hide();
    const int hidden = updates;
    idleFor(20);
    QCOMPARE(updates, hidden);
  }
};

QTEST_MAIN(TestBaseForms)
#include "tst_baseforms.moc"
