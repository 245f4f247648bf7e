// The program's keys with the real modules loaded from the build's plug-in folder, on a new database: accelerator
// letters of every menu, Esc in a classes window, Alt chords in a text field, F6, Ctrl+F4 and Ctrl+F6, Esc in help.
#include "../support/ZfTestQueries.h"
#include "../support/ZfTestStart.h"

#include "host/controls/ZfAccelerators.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/frames/ZfFrameDBRWGrid.h"
#include "host/interaction/ZfHelp.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/shell/ZfContextBar.h"
#include "host/shell/ZfMainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The program on a new database with every module; the first-start guide is skipped.
struct Program {
  QTemporaryDir dir;
  TZfScriptedInteraction user;
  TZfMainWindow window;

  Program() {
    user.QueueModal([this](QDialog *) {
      guideOffered = true;
      return IDCANCEL;
    });
    const TZfStartOptions options =
        ZfTest::EmbeddedStart(dir.filePath(QStringLiteral("nuova.fdb")), QStringLiteral(ZF_PLUGIN_DIR));
    started = window.Start(options);
    window.show();
    // The guide comes once the window is up; the window is active again after it.
    QTRY_VERIFY(guideOffered);
    window.activateWindow();
    active = QTest::qWaitForWindowActive(&window);
  }
  ~Program() { window.close(); }

  // Opens a window through its menu command; the sub-window, or nullptr.
  QMdiSubWindow *Open(const char *command) {
    auto *action = window.menuBar()->findChild<QAction *>(QLatin1String(command));
    if (!action) action = window.findChild<QAction *>(QLatin1String(command));
    if (!action) return nullptr;
    QMdiSubWindow *before = window.mdiArea->activeSubWindow();
    action->trigger();
    if (!QTest::qWaitFor([&] { return window.mdiArea->activeSubWindow() != before; })) return nullptr;
    QMdiSubWindow *sub = window.mdiArea->activeSubWindow();
    // The window opened has the focus on one of its controls.
    if (!QTest::qWaitFor([sub] { return sub->isAncestorOf(QApplication::focusWidget()); })) return nullptr;
    return sub;
  }

  bool guideOffered = false;
  bool started = false;
  bool active = false;
};

void checkLetters(const QString &where, const QList<QAction *> &actions, QString taken) {
  for (QAction *action : actions) {
    if (action->isSeparator() || action->text().isEmpty()) continue;
    const QChar letter = ZfAccelerator(action->text());
    QStringList all;
    for (QAction *a : actions) all << a->text();
    QVERIFY2(!letter.isNull(), qPrintable(all.join(QLatin1Char('|')) + where + QStringLiteral(": ") + action->text()));
    QVERIFY2(!taken.contains(letter), qPrintable(where + QStringLiteral(": ") + action->text() +
                                                 QStringLiteral(" (") + letter + QStringLiteral(")")));
    taken += letter;
    if (action->menu()) checkLetters(where + QStringLiteral(" > ") + action->text(), action->menu()->actions(), {});
  }
}

}  // namespace

class TestKeys : public QObject {
  Q_OBJECT

 private slots:
  void init() { QSettings().clear(); }

  // Every menu of the bar and every item of every menu has a letter that no other entry beside it uses; the
  // context bar's labels take letters the menu bar leaves free.
  void everyMenuAndItemHasItsOwnLetter() {
    Program program;
    QVERIFY(program.started);
    QStringList modules;
    for (QAction *action : program.window.menuBar()->actions()) modules << action->text();
    for (const char *name : {"mnqpaVBase", "mnqpcVClassi", "mnqpsVScuola"})
      QVERIFY2(program.window.findChild<QMenu *>(QLatin1String(name)), qPrintable(modules.join(QLatin1Char(' '))));
    checkLetters(QStringLiteral("barra dei menu"), program.window.menuBar()->actions(),
                 program.window.tbContesto->Letters());
    QCOMPARE(program.window.tbContesto->Letters().size(), 3);
    // With windows open the Finestre menu lists them, still each with its own letter.
    QVERIFY(program.Open("xafMaterie"));
    QVERIFY(program.Open("xafIndirizzi"));
    emit program.window.mnFinestre->aboutToShow();
    checkLetters(QStringLiteral("Finestre"), program.window.mnFinestre->actions(), {});
  }

  // Esc leaves a new subject unsaved; Alt with a letter never lands in the field; Ctrl+F6, Ctrl+F4 and F6.
  void windowKeysDoWhatTheHelpSays() {
    Program program;
    QVERIFY(program.started);
    QVERIFY(program.active);
    QMdiSubWindow *subjects = program.Open("xafMaterie");
    QVERIFY(subjects);
    auto *frame = subjects->findChild<TfrZfDBRWGrid *>();
    QVERIFY(frame);
    QTRY_VERIFY(frame->xacInsert->isEnabled());
    auto *description = subjects->findChild<TZfDBEdit *>(QStringLiteral("xdesMatLDesc"));
    QVERIFY(description);
    frame->grFrame->setFocus();
    QTest::keyClick(frame->grFrame, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsInsert);
    description->setFocus();
    QTest::keyClicks(description, QStringLiteral("Storia"));
    // Alt+A opens the Anagrafe menu, and a letter nothing uses goes nowhere: the field keeps its text.
    QString unused;
    const QString used = ZfUsedAccelerators(&program.window);
    for (QChar c = QLatin1Char('a'); c <= QLatin1Char('z'); c = QChar(c.unicode() + 1))
      if (!used.contains(c)) unused += c;
    QVERIFY(!unused.isEmpty());
    QTest::keyClick(description, unused.at(0).toLatin1(), Qt::AltModifier);
    QCOMPARE(description->text(), QStringLiteral("Storia"));
    QTest::keyClick(description, Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("mnqpaVBase"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    program.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.window));
    description->setFocus();
    QCOMPARE(description->text(), QStringLiteral("Storia"));
    QTest::keyClick(description, Qt::Key_Escape);
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsBrowse);
    QCOMPARE(ZfTest::scalar(program.window.Connection(), QStringLiteral("SELECT COUNT(*) FROM TMAT_MATERIE")).toInt(), 0);

    // F6: from the window to the log, the context bar, and the window again.
    program.window.dwLog->show();
    QTest::keyClick(description, Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), program.window.meLog);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QVERIFY(program.window.tbContesto->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QVERIFY(subjects->isAncestorOf(QApplication::focusWidget()));
    // Alt and the label's letter reach a selector of the context bar.
    description->setFocus();
    QTest::keyClick(description, Qt::Key_T, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), program.window.tbContesto->cbIstituto);

    // Ctrl+F6 goes to the next window, Ctrl+F4 closes the active one.
    QMdiSubWindow *tracks = program.Open("xafIndirizzi");
    QVERIFY(tracks && tracks != subjects);
    int nextRuns = 0;
    connect(program.window.acFinestraSuccessiva, &QAction::triggered, this, [&] { ++nextRuns; });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
    QCOMPARE(nextRuns, 1);
    QCOMPARE(program.window.mdiArea->activeSubWindow(), subjects);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(!program.window.mdiArea->subWindowList().contains(subjects) || subjects->isHidden());
    QCOMPARE(program.window.mdiArea->activeSubWindow(), tracks);
  }

  void helpClosesWithEsc() {
    Program program;
    QVERIFY(program.started);
    QTest::keyClick(&program.window, Qt::Key_F1);
    TfmZfHelp *help = TfmZfHelp::Instance();
    QTRY_VERIFY(help->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help, Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
  }
};

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
