// Every work-area window of the modules, opened through its menu in a short main window with the message log
// docked and the window maximized: no input control is squeezed over another, each keeps the height it needs, and
// the window's content scrolls instead.
#include "../support/ZfTestStart.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/shell/ZfMainWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

namespace {

void collect(QMenu *menu, QStringList &commands) {
  for (QAction *action : menu->actions()) {
    if (action->menu())
      collect(action->menu(), commands);
    else if (!action->isSeparator() && !action->objectName().isEmpty())
      commands << action->objectName();
  }
}

// A control the user types into, chooses or clicks with; the line edit inside a combo box or a spin box, and the
// buttons inside a line edit, are part of it.
bool isInput(const QWidget *w) {
  const QWidget *parent = w->parentWidget();
  if (qobject_cast<const QLineEdit *>(parent)) return false;
  if (qobject_cast<const QLineEdit *>(w))
    return !qobject_cast<const QComboBox *>(parent) && !qobject_cast<const QAbstractSpinBox *>(parent);
  return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractButton *>(w) ||
         qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
         qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}

bool inList(const QWidget *w, const QWidget *form) {
  for (const QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget())
    if (qobject_cast<const QAbstractItemView *>(p)) return true;
  return false;
}

// The container that cuts the control off, up to the work area: each shows it whole, bar a scroll area of the
// window, which scrolls the rest into view.
const QWidget *cutBy(const QWidget *w, const QWidget *workArea) {
  const QWidget *child = w;
  for (const QWidget *p = w->parentWidget(); p && child != workArea; p = p->parentWidget()) {
    if (auto *area = qobject_cast<const QScrollArea *>(p->parentWidget()); area && area->viewport() == p) {
      child = area;
      p = area;
      continue;
    }
    if (!p->rect().adjusted(-1, -1, 1, 1).contains(QRect(child->mapTo(p, QPoint(0, 0)), child->size()))) return p;
    child = p;
  }
  return nullptr;
}

// Where the control shows in the window: what a scroll area scrolled out of its view does not count.
QRect shownRect(const QWidget *w, const QWidget *form) {
  QRect shown(w->mapTo(form, QPoint(0, 0)), w->size());
  for (const QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget())
    shown &= QRect(p->mapTo(form, QPoint(0, 0)), p->size());
  return shown;
}

QString nameOf(const QWidget *w) {
  if (!w->objectName().isEmpty()) return w->objectName();
  const QWidget *parent = w->parentWidget();
  return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" in ") +
         (parent ? nameOf(parent) : QString());
}

// The registry's filter wizard is applied without conditions, so that the registry window opens behind it.
int applyFilter(QDialog *dialog) {
  if (dialog->objectName() != QLatin1String("fmAnaFilter")) return IDCANCEL;
  auto *next = dialog->findChild<QPushButton *>(QStringLiteral("buNext"));
  auto *apply = dialog->findChild<QPushButton *>(QStringLiteral("buApply"));
  for (int step = 0; step < 6 && next && apply && !apply->isEnabled(); ++step) {
    if (auto *none = dialog->findChild<QRadioButton *>(QStringLiteral("rgCanInsert_0")); none && none->isVisible())
      none->click();
    next->click();
    QTest::qWait(50);
  }
  if (!apply || !apply->isEnabled()) return IDCANCEL;
  apply->click();
  return IDOK;
}

}  // namespace

class TestShortWindow : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  TZfScriptedInteraction user;
  std::unique_ptr<TZfMainWindow> window;

 private slots:
  void initTestCase() {
    QSettings().clear();
    user.QueueModal(applyFilter);
    window = std::make_unique<TZfMainWindow>();
    QVERIFY(window->Start(
        ZfTest::EmbeddedStart(dir.filePath(QStringLiteral("corta.fdb")), QStringLiteral(ZF_PLUGIN_DIR))));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->showNormal();
    user.Clear();
  }

  void everyFieldKeepsItsRoom_data() {
    QTest::addColumn<QString>("command");
    QStringList commands;
    for (QAction *bar : window->menuBar()->actions())
      if (bar->menu() && bar->menu()->objectName().startsWith(QLatin1String("mnqp"))) collect(bar->menu(), commands);
    QVERIFY(commands.size() > 10);
    for (const QString &command : commands) QTest::newRow(qPrintable(command)) << command;
  }

  void everyFieldKeepsItsRoom() {
    QFETCH(QString, command);
    auto *action = window->findChild<QAction *>(command);
    QVERIFY(action);
    for (int i = 0; i < 4; ++i) user.QueueModal(applyFilter);
    // The window opens in a tall main window; then the log is docked and the main window made short.
    window->dwLog->hide();
    window->resize(1000, 900);
    QApplication::processEvents();
    QMdiSubWindow *before = window->mdiArea->activeSubWindow();
    action->trigger();
    QApplication::processEvents();
    QMdiSubWindow *sub = window->mdiArea->activeSubWindow();
    user.Clear();
    if (!sub || sub == before) QSKIP("il comando non apre una finestra di lavoro");
    const auto closeSub = qScopeGuard([sub] {
      sub->close();
      QApplication::processEvents();
    });
    sub->showMaximized();
    QTest::qWait(50);
    window->dwLog->show();
    window->resize(1000, 560);
    QTest::qWait(100);
    QWidget *form = sub->widget();
    QVERIFY(form);
    QVERIFY2(window->mdiArea->viewport()->height() < 480, "la finestra principale non è bassa");

    // The controls, and the panels that lay them out: a panel squeezed below its minimum squeezes its controls.
    QList<QWidget *> inputs;
    QList<QWidget *> laidOut;
    for (QWidget *w : form->findChildren<QWidget *>()) {
      if (!w->isVisible() || inList(w, form)) continue;
      if (isInput(w)) inputs << w;
      if (isInput(w) || w->layout()) laidOut << w;
    }
    QStringList problems;
    for (QWidget *w : laidOut)
      if (w->height() < w->minimumSizeHint().height())
        problems << QStringLiteral("%1 schiacciato (%2 < %3)")
                        .arg(nameOf(w))
                        .arg(w->height())
                        .arg(w->minimumSizeHint().height());
    for (qsizetype i = 0; i < inputs.size(); ++i)
      for (qsizetype j = i + 1; j < inputs.size(); ++j) {
        QWidget *a = inputs.at(i);
        QWidget *b = inputs.at(j);
        if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
        if (shownRect(a, form).intersects(shownRect(b, form)))
          problems << QStringLiteral("%1 sopra %2").arg(nameOf(a), nameOf(b));
      }
    // Nothing is cut off: what does not fit scrolls into view.
    for (QWidget *w : inputs)
      if (const QWidget *cut = cutBy(w, window->mdiArea->viewport()))
        problems << QStringLiteral("%1 tagliato da %2").arg(nameOf(w), nameOf(cut));
    // A scroll area whose content needs more height than it has shows its scroll bar.
    for (QScrollArea *area : form->findChildren<QScrollArea *>())
      if (area->isVisible() && area->widget() &&
          area->widget()->minimumSizeHint().height() > area->viewport()->height() &&
          !area->verticalScrollBar()->isVisible())
        problems << QStringLiteral("%1 senza barra di scorrimento").arg(nameOf(area));
    QVERIFY2(problems.isEmpty(), qPrintable(form->objectName() + QStringLiteral(": ") + problems.join(u", ")));
  }
};

QTEST_MAIN(TestShortWindow)
#include "tst_shortwindow.moc"
