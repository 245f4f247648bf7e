// Every window of the program, opened through its menu with the real modules on a new database, read as the user
// reads it: no column or label shows a database name ("SOANLDESC"), no header is cut by its column, and the names
// of the program's vocabulary are the chosen ones.
#include "../support/ZfTestStart.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/shell/ZfMainWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTabBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Names the program no longer uses, and the one it uses instead.
const std::pair<const char *, const char *> vocabulary[] = {
    {"Piani Studio", "Piani di studio"},  {"Codice Fiscale", "Codice fiscale"}, {"Data nascita", "Data di nascita"},
    {"Nato il", "Data di nascita"},       {"Anno Finanzario", "Anno finanziario"}, {"perchè", "perché"},
    {"Patria potesta", "Patria potestà"}, {"Docente / Ata", "Docente / ATA"},  {"Ore Settimanali", "Ore settimanali"},
    {"Anni di Corso", "Anni di corso"},   {"Aree Disciplinari", "Aree disciplinari"}, {"!!", "!"},
    {"Value", "Valore"},                  {"1.22.1", "(nessun numero di versione sulla scheda)"},
    {"Percipient", "Beneficiari"},
};

// A database column name as a text: a type letter, the table's letters and the field, in capitals, one word.
bool rawName(const QString &text) {
  static const QRegularExpression pattern(QStringLiteral("^[SIDN][A-Z]{3}[A-Z0-9_]{2,}$"));
  return pattern.match(text).hasMatch();
}

QString plain(QString text) { return text.remove(QLatin1Char('&')).trimmed(); }

struct Findings {
  QStringList problems;
  // A caption; data (a list's rows) is checked only for the vocabulary: "NAPOLI" is a name, not a column.
  void check(const QString &where, const QString &rawText, bool caption = true) {
    const QString text = plain(rawText);
    if (text.isEmpty()) return;
    if (caption && rawName(text)) problems << QStringLiteral("%1: nome interno \"%2\"").arg(where, text);
    for (const auto &[old, chosen] : vocabulary)
      if (text.contains(QString::fromUtf8(old)) &&
          !(QString::fromUtf8(old) == QLatin1String("Patria potesta") && text.contains(QStringLiteral("potestà"))))
        problems << QStringLiteral("%1: \"%2\" invece di \"%3\"").arg(where, text, QString::fromUtf8(chosen));
  }

  // The visible texts of a window: labels, buttons, tabs, group boxes and the headers of its lists.
  void scan(QWidget *window) {
    const QString name = window->windowTitle().isEmpty() ? window->objectName() : window->windowTitle();
    check(name, window->windowTitle());
    for (QLabel *label : window->findChildren<QLabel *>())
      if (label->isVisible()) {
        check(name, label->text());
        // A label narrower (or, wrapped, shorter) than its words shows them cut.
        const bool cut = label->wordWrap() ? label->height() + 2 < label->heightForWidth(label->width())
                                           : label->width() + 2 < label->sizeHint().width();
        if (cut && !plain(label->text()).isEmpty() && label->pixmap().isNull())
          problems << QStringLiteral("%1: etichetta \"%2\" tagliata (%3 < %4)")
                          .arg(name, plain(label->text()))
                          .arg(label->wordWrap() ? label->height() : label->width())
                          .arg(label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().width());
      }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
      if (button->isVisible()) {
        check(name, button->text());
        // The words, the box or circle of a check or radio button, and the icon need their room.
        const auto *tool = qobject_cast<QToolButton *>(button);
        const Qt::ToolButtonStyle look = tool ? tool->toolButtonStyle() : Qt::ToolButtonTextBesideIcon;
        const QString words = look == Qt::ToolButtonIconOnly ? QString() : plain(button->text());
        const bool mark = qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
        const bool icon = !button->icon().isNull() && look == Qt::ToolButtonTextBesideIcon;
        const int needed = button->fontMetrics().horizontalAdvance(words) + (mark ? 20 : 6) +
                           (icon ? button->iconSize().width() + 4 : 0);
        if (!words.isEmpty() && button->width() < needed)
          problems << QStringLiteral("%1: pulsante \"%2\" tagliato (%3 < %4)")
                          .arg(name, words)
                          .arg(button->width())
                          .arg(needed);
      }
    for (QGroupBox *box : window->findChildren<QGroupBox *>())
      if (box->isVisible()) check(name, box->title());
    for (QTabBar *tabs : window->findChildren<QTabBar *>())
      if (tabs->isVisible())
        for (int i = 0; i < tabs->count(); ++i) check(name, tabs->tabText(i));
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
      auto *table = qobject_cast<QAbstractItemView *>(view);
      if (!table->isVisible() || !table->model()) continue;
      // The rows shown of a short list (the filter's categories) use the same words.
      for (int r = 0; r < std::min(table->model()->rowCount(), 30); ++r)
        for (int c = 0; c < table->model()->columnCount(); ++c)
          check(name, table->model()->index(r, c).data().toString(), false);
      auto *asTable = qobject_cast<QTableView *>(table);
      QHeaderView *header = asTable ? asTable->horizontalHeader() : table->findChild<QHeaderView *>();
      for (int c = 0; c < table->model()->columnCount(); ++c) {
        const QString title = table->model()->headerData(c, Qt::Horizontal).toString();
        check(name, title);
        if (!header || header->orientation() != Qt::Horizontal || header->isSectionHidden(c) ||
            !header->isVisible())
          continue;
        // The header's text fits its column (the stretched last column and a resized one may be wider).
        const int needed = header->fontMetrics().horizontalAdvance(title) + 8;
        if (header->sectionSize(c) < needed)
          problems << QStringLiteral("%1: intestazione \"%2\" tagliata (%3 < %4)")
                          .arg(name, title)
                          .arg(header->sectionSize(c))
                          .arg(needed);
        // Nor is a column much wider than its title and its rows (a class "1A" in 170 pixels), the last one that
        // fills the list apart.
        const int rows = std::min(table->model()->rowCount(), 200);
        if (rows == 0 || header->visualIndex(c) == header->count() - 1 || header->stretchLastSection()) continue;
        int content = 0;
        for (int r = 0; r < rows; ++r)
          content = std::max(content, table->fontMetrics().horizontalAdvance(
                                          table->model()->index(r, c).data().toString()));
        // (A list with more rows to read keeps a quarter more room for them.)
        const int fits = std::max(needed + 20, content * 5 / 4 + 14);
        if (header->sectionSize(c) > fits + 40)
          problems << QStringLiteral("%1: colonna \"%2\" troppo larga (%3 > %4)")
                          .arg(name, title)
                          .arg(header->sectionSize(c))
                          .arg(fits);
      }
      // A search list shows all its columns at once: its dialog is as wide as they need.
      auto *grid = qobject_cast<QTableView *>(table);
      if (grid && window->objectName() == QLatin1String("fmZfSearch") && grid->horizontalScrollBar()->maximum() > 0)
        problems << QStringLiteral("%1: colonne più larghe della finestra di ricerca (%2 px in più)")
                        .arg(name)
                        .arg(grid->horizontalScrollBar()->maximum());
    }
  }
};

void collect(QMenu *menu, QList<QAction *> &commands) {
  for (QAction *action : menu->actions()) {
    if (action->menu())
      collect(action->menu(), commands);
    else if (!action->isSeparator() && !action->objectName().isEmpty())
      commands << action;
  }
}

}  // namespace

class TestWords : public QObject {
  Q_OBJECT

 private slots:
  void init() { QSettings().clear(); }

  void everyWindowReadsAsItalian() {
    QTemporaryDir dir;
    TZfScriptedInteraction user;
    Findings found;
    // Every modal dialog on the way (the first-start guide, the filter wizard, a report's choices) is read too.
    // The filter wizard is read on every page and applied without conditions, so that the registry window behind
    // it opens and is read too.
    const auto readAndCancel = [&found](QDialog *dialog) {
      found.scan(dialog);
      if (dialog->objectName() != QLatin1String("fmAnaFilter")) return IDCANCEL;
      auto *next = dialog->findChild<QPushButton *>(QStringLiteral("buNext"));
      auto *apply = dialog->findChild<QPushButton *>(QStringLiteral("buApply"));
      for (int step = 0; step < 6 && next && apply && !apply->isEnabled(); ++step) {
        if (auto *none = dialog->findChild<QRadioButton *>(QStringLiteral("rgCanInsert_0")); none && none->isVisible())
          none->click();
        next->click();
        QTest::qWait(50);
        found.scan(dialog);
      }
      if (!apply || !apply->isEnabled()) {
        found.problems << QStringLiteral("la procedura guidata del filtro non arriva ad Applica");
        return IDCANCEL;
      }
      apply->click();
      return IDOK;
    };
    user.QueueModal(readAndCancel);
    TZfMainWindow window;
    const TZfStartOptions options =
        ZfTest::EmbeddedStart(dir.filePath(QStringLiteral("nuova.fdb")), QStringLiteral(ZF_PLUGIN_DIR));
    QVERIFY(window.Start(options));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);

    int lookups = 0;
    bool registryRead = false;
    QList<QAction *> commands;
    for (QAction *bar : window.menuBar()->actions())
      if (bar->menu()) {
        found.check(QStringLiteral("menu"), bar->text());
        for (QAction *item : bar->menu()->actions()) found.check(bar->text(), item->text());
        if (bar->menu()->objectName().startsWith(QLatin1String("mnqp"))) collect(bar->menu(), commands);
      }
    QVERIFY(commands.size() > 10);
    for (QAction *command : commands) {
      for (int i = 0; i < 4; ++i) user.QueueModal(readAndCancel);
      command->trigger();
      QApplication::processEvents();
      if (QMdiSubWindow *sub = window.mdiArea->activeSubWindow()) {
        QTest::qWait(20);
        found.scan(sub);
        registryRead = registryRead || sub->widget()->objectName() == QLatin1String("fmAnaBase");
        // Every lookup's list: its headers are words too.
        for (TZfDBLookupEdit *lookup : sub->findChildren<TZfDBLookupEdit *>()) {
          user.QueueModal(readAndCancel);
          ZfTry([lookup] { lookup->ShowSearchForm(); });
          ++lookups;
        }
        sub->close();
        QApplication::processEvents();
      }
      user.Clear();
    }
    QVERIFY(lookups > 5);
    QVERIFY2(registryRead, "la finestra dei dati anagrafici non si è aperta");
    QVERIFY2(found.problems.isEmpty(), qPrintable(found.problems.join(QLatin1Char('\n'))));
    window.close();
  }
};

QTEST_MAIN(TestWords)
#include "tst_words.moc"
