// A school's first hour in the program, as a newcomer lives it: the program started on a new, empty database with
// every module from the build's plug-in folder, and from there only keys and clicks on the real windows — "Nuova
// scuola" with the base tables it proposes, two teachers, a pupil born in Rome with both parents and their
// contacts, classes 1A and 2A on the proposed plan, the pupil placed in 1A, the teachers assigned in "Classi Materie
// Docenti" with the hours check clean, the first reports as PDF, an empty lookup that offers its table, the classes
// duplicated into the next year, and Ctrl+Q. After each step the database is read with queries of the test's own.
// The steps run in order on one program.
#include "../support/ZfTestPdf.h"
#include "../support/ZfTestQueries.h"
#include "../support/ZfTestStart.h"

#include "host/controls/ZfDBLookupEdit.h"
#include "host/forms/ZfSearch.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/shell/ZfContextBar.h"
#include "host/shell/ZfMainWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <tuple>

namespace {

QString rows(TZfSQLConnection *c, const QString &sql) { return ZfTest::rows(c, sql); }

template <class T = QWidget>
T *in(QObject *parent, const char *name) {
  return parent ? parent->findChild<T *>(QLatin1String(name)) : nullptr;
}

// Lets queued events and the idle updates run: an event loop that blocks, as the program's does (QTest::qWait
// never blocks, so no idle moment would come).
void idle(int ms = 30) {
  for (int i = 0; i < ms / 10; ++i) {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

// Idles until the condition holds, at most a few seconds.
bool idleUntil(const std::function<bool()> &condition) {
  for (int i = 0; i < 300 && !condition(); ++i) idle(20);
  return condition();
}

// Replaces the text of a field with what the user types.
void type(QWidget *field, const QString &text) {
  field->setFocus();
  if (auto *edit = qobject_cast<QLineEdit *>(field)) edit->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

// The tab of the wizard's page control shown now.
QString pageOf(QDialog *wizard) {
  auto *pages = in<QTabWidget>(wizard, "pcWizard");
  return pages && pages->currentWidget() ? pages->currentWidget()->objectName() : QString();
}

// Lets the registry wizard's idle steps run.
void settle() { idle(90); }

// Clicks the row of a list that shows the text.
bool clickRow(QAbstractItemView *view, const QString &text) {
  QAbstractItemModel *model = view ? view->model() : nullptr;
  for (int row = 0; model && row < model->rowCount(); ++row)
    for (int column = 0; column < model->columnCount(); ++column) {
      const QModelIndex at = model->index(row, column);
      if (model->data(at).toString().compare(text, Qt::CaseInsensitive) != 0) continue;
      view->scrollTo(at);
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
      return true;
    }
  return false;
}

// The registry's filter wizard as the user walks it: the category, "Nessuna condizione", the order offered,
// "Applica" on the last page.
void walkFilter(QDialog *wizard, const QString &category) {
  settle();
  auto *steps = in<QTabWidget>(wizard, "pcSteps");
  auto *next = in<QAbstractButton>(wizard, "buNext");
  const auto page = [steps] { return steps->currentWidget()->objectName(); };
  if (!clickRow(in<QAbstractItemView>(wizard, "grCAG"), category)) return;
  for (int i = 0; i < 10 && wizard->isVisible() && page() != QLatin1String("tsZ"); ++i) {
    if (page() == QLatin1String("tsC")) in<QAbstractButton>(wizard, "rgCanInsert_0")->click();
    next->click();
    settle();
  }
  if (wizard->isVisible() && page() == QLatin1String("tsZ")) in<QAbstractButton>(wizard, "buApply")->click();
}

QAction *action(QObject *owner, const char *name) { return in<QAction>(owner, name); }

// Shows the page of a tab widget by a click on its tab.
void clickTab(QTabWidget *tabs, const QString &caption) {
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i).remove(QLatin1Char('&')) == caption) {
      QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
      return;
    }
}

// The texts of a grid's column, row by row.
QStringList columnTexts(QAbstractItemView *grid, int column) {
  QStringList texts;
  QAbstractItemModel *model = grid->model();
  for (int row = 0; row < model->rowCount(); ++row) texts << model->data(model->index(row, column)).toString();
  return texts;
}

// Clicks a row of a grid.
void clickRowAt(QAbstractItemView *grid, int row) {
  const QModelIndex at = grid->model()->index(row, 0);
  grid->scrollTo(at);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
}

}  // namespace

class TestFirstHour : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  TZfScriptedInteraction user;
  std::unique_ptr<TZfMainWindow> window;

  TZfSQLConnection *db() const { return window->Connection(); }
  QString messages() const { return user.MessageTexts().join(QLatin1Char('\n')); }
  QWidget *registry = nullptr;

  // The main window active again after a modal dialog, as the desktop gives it back.
  void reactivate() {
    if (QApplication::activeWindow() == window.get()) return;
    window->activateWindow();
    QTest::qWaitForWindowActive(window.get());
  }

  // Runs a menu command; the sub-window it made active, with the focus on one of its controls.
  QMdiSubWindow *open(const char *command) {
    reactivate();
    auto *action = window->findChild<QAction *>(QLatin1String(command));
    if (!action) return nullptr;
    QMdiSubWindow *before = window->mdiArea->activeSubWindow();
    action->trigger();
    if (!QTest::qWaitFor([&] { return window->mdiArea->activeSubWindow() != before; })) return nullptr;
    QMdiSubWindow *sub = window->mdiArea->activeSubWindow();
    QTest::qWaitFor([sub] { return sub->isAncestorOf(QApplication::focusWidget()); });
    return sub;
  }

  // A new person typed into the registry frame: surname, name, birth date, birth place and sex, from one field to
  // the next with Tab, as the frame offers them.
  void typePerson(QWidget *frame, const QStringList &typed) {
    reactivate();
    action(frame, "xacInsert")->trigger();
    idle();
    const char *order[] = {"xdeCognome", "xdeNome", "xdeDataNascita", "xdcLocoNas", "xdlSex"};
    for (int i = 0; i < typed.size(); ++i) {
      QWidget *field = QApplication::focusWidget();
      QCOMPARE(field ? field->objectName() : QString(), QLatin1String(order[i]));
      QTest::keyClicks(field, typed.at(i));
      QTest::keyClick(field, Qt::Key_Tab);
    }
  }

  // "Dati anagrafici" (or a new filter of the window open) for a category with no conditions.
  void chooseCategory(const QString &category) {
    user.QueueModal([category](QDialog *wizard) {
      walkFilter(wizard, category);
      return int(IDCANCEL);
    });
    if (registry) {
      action(registry, "acSmartFilter")->trigger();
      idle();
      reactivate();
    } else {
      QMdiSubWindow *sub = open("xafAnaBase");
      registry = sub ? sub->widget() : nullptr;
    }
  }

 private slots:
  void initTestCase() {
    ZfTest::IsolateSettings(dir.filePath(QStringLiteral("home")));
    QSettings().clear();
  }

  // "Nuova scuola" offered on the new database, walked with Enter: the institute, its site in ROMA found by typing
  // the name, this school year, and the base tables of a secondaria di I grado.
  void theGuideMakesTheSchool() {
    QStringList walked;
    bool guided = false;
    user.QueueModal([&](QDialog *guide) {
      if (guide->objectName() != QLatin1String("fmqpsNuovaScuola")) return int(IDCANCEL);
      guided = true;
      QTest::keyClick(guide, Qt::Key_Return);
      walked << pageOf(guide);
      type(in(guide, "edIstituto"), QStringLiteral("Istituto Comprensivo Rodari"));
      QTest::keyClick(guide, Qt::Key_Return);
      walked << pageOf(guide);
      type(in(guide, "edSedeCodice"), QStringLiteral("rmmm81500l"));
      type(in(guide, "edSedeNome"), QStringLiteral("Plesso Collodi"));
      // Typing in the municipality opens its search with what was typed; Enter takes the row found.
      user.QueueModal([](QDialog *inner) {
        auto *search = qobject_cast<TfmZfSearch *>(inner);
        if (!search) return int(IDCANCEL);
        QTest::keyClicks(search->edValue, QStringLiteral("oma"));
        QTest::keyClick(search->edValue, Qt::Key_Return);
        return int(IDCANCEL);
      });
      in(guide, "edComune")->setFocus();
      QTest::keyClick(in(guide, "edComune"), Qt::Key_R);
      QTest::keyClick(guide, Qt::Key_Return);
      walked << pageOf(guide);
      QTest::keyClick(guide, Qt::Key_Return);
      walked << pageOf(guide);
      auto *type = in<QComboBox>(guide, "cbTipoScuola");
      type->setFocus();
      QTest::keyClick(type, Qt::Key_Down);
      QTest::keyClick(type, Qt::Key_Down);
      QTest::keyClick(guide, Qt::Key_Return);
      walked << pageOf(guide);
      QTest::keyClick(guide, Qt::Key_Return);
      return guide->isVisible() ? int(IDCANCEL) : int(IDOK);
    });
    window = std::make_unique<TZfMainWindow>();
    QVERIFY(window->Start(ZfTest::EmbeddedStart(dir.filePath(QStringLiteral("scuola.fdb")),
                                                QStringLiteral(ZF_PLUGIN_DIR))));
    window->show();
    QTRY_VERIFY(guided);
    QVERIFY2(user.MessageTexts().isEmpty(), qPrintable(messages()));
    QCOMPARE(walked, QStringList({"tsIstituto", "tsSede", "tsAnni", "tsTabelle", "tsRiepilogo"}));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(window->tbContesto->cbIstituto->currentText(), QStringLiteral("Istituto Comprensivo Rodari"));
    QCOMPARE(rows(db(), QStringLiteral("SELECT s.sSedMecCod, s.sSedNomLDesc, r.sSrpcCodCata FROM TSED_SEDI s JOIN "
                                       "TCOMCAP cc ON cc.iComCapId = s.iComCapId JOIN TSRPC r ON r.iSrpcId = "
                                       "cc.iSrpcId")),
             QStringLiteral("RMMM81500L|Plesso Collodi|H501"));
    // The base tables of the type, and its national plan of 30 weekly hours.
    QCOMPARE(rows(db(), QStringLiteral("SELECT (SELECT COUNT(*) FROM TACS_ANNICORSO), (SELECT COUNT(*) FROM "
                                       "TSEZ_SEZIONI), (SELECT COUNT(*) FROM TOAN_OREAN), (SELECT COUNT(*) FROM "
                                       "TMAT_MATERIE) FROM RDB$DATABASE")),
             QStringLiteral("3|6|40|10"));
    QCOMPARE(rows(db(), QStringLiteral("SELECT p.sPstLDesc, COUNT(*), SUM(o.iOanSettimanali) FROM TPST_PIANISTUDIO p "
                                       "JOIN TMATRMAPST m ON m.iPstId = p.iPstId AND m.dDelete IS NULL JOIN "
                                       "TOAN_OREAN o ON o.iOanId = m.iOanId GROUP BY 1")),
             QStringLiteral("Tempo ordinario (30 ore)|10|30"));
  }

  // Two members of staff typed as teachers: "Dati del personale" shows what the save rules gave them.
  void twoTeachers() {
    QVERIFY(window);
    chooseCategory(QStringLiteral("Personale"));
    QVERIFY(registry);
    QWidget *frame = in(registry, "frAnaSubject");
    QVERIFY(frame);
    for (const QStringList &person : {QStringList{"rossi", "anna", "12/05/1980", "Milano", "F"},
                                      QStringList{"bianchi", "marco", "03/11/1975", "Torino", "M"}}) {
      typePerson(frame, person);
      if (QTest::currentTestFailed()) return;
      user.Clear();
      user.QueueAnswer(IDYES);  // "Il nuovo membro del personale è un docente?"
      action(frame, "xacPost")->trigger();
      idle();
      QVERIFY2(user.MessageTexts().size() == 1, qPrintable(messages()));
      QVERIFY2(user.MessageTexts().first().startsWith(QStringLiteral("Il nuovo membro del personale è un docente?")),
               qPrintable(messages()));
      // "Dati del personale" shows what the classes' teacher lookup will read.
      auto *details = in<QTabWidget>(registry, "pcDetailContainer");
      clickTab(details, QStringLiteral("Dati del personale"));
      idle();
      QCOMPARE(details->currentWidget()->objectName(), QStringLiteral("tsTfrAnaPer"));
      QCOMPARE(in<QLineEdit>(details->currentWidget(), "xdlDct")->text(), QStringLiteral("Docente"));
      QVERIFY(in<QAbstractButton>(details->currentWidget(), "xdcStabPer")->isChecked());
      QCOMPARE(in<QLineEdit>(details->currentWidget(), "xdlDwg")->text(),
               QStringLiteral("Istituto Comprensivo Rodari"));
    }
    QCOMPARE(rows(db(), QStringLiteral("SELECT a.sAnaCognome, a.sAnaNome, p.iDctId, p.iStabPerId, p.iDwgId FROM "
                                       "TANA_ANAGRAFICHE a JOIN TANACAG c ON c.iAnaId = a.iAnaId AND c.iCagId = 3 "
                                       "JOIN TANAPER_PERSONALE p ON p.iAnaCagId = c.iAnaCagId ORDER BY 1")),
             QStringLiteral("BIANCHI|MARCO|1|1|%1 ROSSI|ANNA|1|1|%1")
                 .arg(window->tbContesto->cbIstituto->currentData().toInt()));
  }

  // A pupil born in ROMA, found by typing the name with the state ITALIA, and the tax code computed from it.
  void aPupilBornInRome() {
    QVERIFY(registry);
    chooseCategory(QStringLiteral("Alunni"));
    QWidget *frame = in(registry, "frAnaSubject");
    typePerson(frame, {"verdi", "luca", "10/09/2016", "roma", "M"});
    if (QTest::currentTestFailed()) return;
    user.Clear();
    user.QueueAnswer(IDOK);
    QTest::mouseClick(in<QAbstractButton>(frame, "buCFRecalc"), Qt::LeftButton);
    action(frame, "xacPost")->trigger();
    idle();
    QCOMPARE(user.MessageTexts().size(), 1);  // the tax code computed
    QCOMPARE(rows(db(), QStringLiteral("SELECT a.sAnaCognome, a.sAnaNome, a.dAnaNascita, r.sSrpcCodCata, a.iSexId, "
                                       "a.sAnaCodFiscale, c.sAnaCagCode FROM TANA_ANAGRAFICHE a JOIN TSRPC r ON "
                                       "r.iSrpcId = a.iSrpcId JOIN TANACAG c ON c.iAnaId = a.iAnaId AND c.iCagId = 1")),
             QStringLiteral("VERDI|LUCA|10/09/2016|H501|1|VRDLCU16P10H501%1|0000000001")
                 .arg(rows(db(), QStringLiteral("SELECT SUBSTRING(sAnaCodFiscale FROM 16 FOR 1) FROM "
                                                "TANA_ANAGRAFICHE WHERE sAnaCognome = 'VERDI'"))));
  }

  // Father and mother typed on the pupil's "Genitori / Tutori" page, each with a telephone and an e-mail reached
  // through "Dati anagrafici del tutore".
  void twoParentsWithTheirContacts() {
    QVERIFY(registry);
    auto *details = in<QTabWidget>(registry, "pcDetailContainer");
    QVERIFY(details);
    const struct {
      const char *surname, *name, *relation, *phone, *mail;
    } parents[] = {{"verdi", "paolo", "PADRE", "3331234567", "paolo.verdi@example.it"},
                   {"neri", "giulia", "MADRE", "3387654321", "giulia.neri@example.it"}};
    for (const auto &parent : parents) {
      reactivate();
      clickTab(details, QStringLiteral("Genitori / Tutori"));
      idle();
      QWidget *page = details->currentWidget();
      QCOMPARE(page->objectName(), QStringLiteral("tsTfrAnaGpt"));
      user.Clear();
      action(page, "xacInsert")->trigger();
      idle();
      type(in(page, "xdeParCognome"), QLatin1String(parent.surname));
      type(in(page, "xdeParNome"), QLatin1String(parent.name));
      type(in(page, "xdlGpt"), QLatin1String(parent.relation));
      QTest::keyClick(in(page, "xdlGpt"), Qt::Key_Tab);
      action(page, "xacPost")->trigger();
      idle();
      QVERIFY2(user.MessageTexts().isEmpty(), qPrintable(messages()));
      QVERIFY(action(page, "acEditTutore")->isEnabled());
      action(page, "acEditTutore")->trigger();
      idle();
      // The window shows the parent alone, with the pages of a parent.
      const QString name = QString::fromLatin1(parent.name).toUpper();
      QVERIFY(idleUntil([&] { return in<QLineEdit>(registry, "xdeNome")->text() == name; }));
      for (const auto &[tab, field, text] :
           {std::tuple{"Telefoni", "xdeTel", parent.phone}, std::tuple{"E-mail", "xdeEml", parent.mail}}) {
        clickTab(details, QLatin1String(tab));
        idle();
        QWidget *contacts = details->currentWidget();
        action(contacts, "xacInsert")->trigger();
        idle();
        type(in(contacts, field), QLatin1String(text));
        action(contacts, "xacPost")->trigger();
        idle();
        QVERIFY2(user.MessageTexts().isEmpty(), qPrintable(tab + QStringLiteral(": ") + messages()));
      }
      action(registry, "acFilterBack")->trigger();
      idle();
      QVERIFY(idleUntil([&] { return in<QLineEdit>(registry, "xdeNome")->text() == QLatin1String("LUCA"); }));
    }
    // Each parent is a whole person: a parent's registry code, the sex of the relation, his own contacts.
    QCOMPARE(rows(db(), QStringLiteral(
                            "SELECT g.sGptSDesc, p.sAnaCognome, p.sAnaNome, p.iSexId, c.sAnaCagCode, t.sTelTelefono, "
                            "e.sEmlEMail FROM TANAGPT r JOIN TANA_ANAGRAFICHE a ON a.iAnaId = r.iAnaId JOIN "
                            "TGPT_GRADOPARENT g ON g.iGptId = r.iGptId JOIN TANA_ANAGRAFICHE p ON p.iAnaId = r.iAnaId_P "
                            "JOIN TANACAG c ON c.iAnaId = p.iAnaId AND c.iCagId = 2 LEFT JOIN TTEL_TELEFONO t ON "
                            "t.iAnaId = p.iAnaId LEFT JOIN TEML_EMAIL e ON e.iAnaId = p.iAnaId WHERE a.sAnaNome = "
                            "'LUCA' AND r.dEnd IS NULL ORDER BY r.iAnaGptId")),
             QStringLiteral("PADRE|VERDI|PAOLO|1|0000000001|3331234567|paolo.verdi@example.it "
                            "MADRE|NERI|GIULIA|2|0000000002|3387654321|giulia.neri@example.it"));
    // The pupil has no contacts of his parents'.
    QCOMPARE(rows(db(), QStringLiteral("SELECT COUNT(*) FROM TTEL_TELEFONO t JOIN TANA_ANAGRAFICHE a ON a.iAnaId = "
                                       "t.iAnaId WHERE a.sAnaNome = 'LUCA'")),
             QStringLiteral("0"));
  }

  // Classes 1A and 2A of the site, each on the plan the guide proposed, typed in "Classi".
  void twoClassesOnTheProposedPlan() {
    QVERIFY(window);
    QMdiSubWindow *sub = open("xafClassi");
    QVERIFY(sub);
    QWidget *classes = in(sub, "frqpcClassi");
    QWidget *plans = in(sub, "frqpcClassiPiani");
    QVERIFY(classes && plans);
    for (const char *year : {"1", "2"}) {
      user.Clear();
      action(classes, "xacInsert")->trigger();
      idle();
      for (const auto &[field, text] : {std::pair{"xdliAcsId", year}, std::pair{"xdliSezId", "Sezione A"},
                                        std::pair{"xdliDwgSedId", "RMMM81500L"}}) {
        type(in(classes, field), QLatin1String(text));
        QTest::keyClick(in(classes, field), Qt::Key_Tab);
      }
      action(classes, "xacPost")->trigger();
      idle();
      QVERIFY2(user.MessageTexts().isEmpty(), qPrintable(messages()));
      action(plans, "xacInsert")->trigger();
      idle();
      type(in(plans, "xdliPstId"), QStringLiteral("Tempo ordinario"));
      QTest::keyClick(in(plans, "xdliPstId"), Qt::Key_Tab);
      action(plans, "xacPost")->trigger();
      idle();
      QVERIFY2(user.MessageTexts().isEmpty(), qPrintable(messages()));
    }
    QCOMPARE(rows(db(), QStringLiteral("SELECT c.sClsDesc, p.sPstLDesc FROM VCLS_CLASSI c JOIN TCLSPST cp ON "
                                       "cp.iClsId = c.iClsId AND cp.dDelete IS NULL JOIN TPST_PIANISTUDIO p ON "
                                       "p.iPstId = cp.iPstId ORDER BY 1")),
             QStringLiteral("1A|Tempo ordinario (30 ore) 2A|Tempo ordinario (30 ore)"));
  }

  // The pupil placed in 1A through "Alunni nelle classi": the class chosen in its list, the pupil found by surname.
  void thePupilPlacedIn1A() {
    QVERIFY(window);
    QMdiSubWindow *sub = open("xafSituazioni");
    QVERIFY(sub);
    auto *classes = in<QComboBox>(sub, "cbClasse");
    QVERIFY(classes);
    classes->setFocus();
    QTest::keyClicks(classes, QStringLiteral("1A"));
    QCOMPARE(classes->currentText(), QStringLiteral("1A"));
    user.Clear();
    user.QueueModal([](QDialog *dialog) {
      auto *search = qobject_cast<TfmZfSearch *>(dialog);
      if (!search) return int(IDCANCEL);
      QTest::keyClicks(search->edValue, QStringLiteral("verdi"));
      QTest::keyClick(search->edValue, Qt::Key_Return);
      return int(IDCANCEL);
    });
    QTest::mouseClick(in<QAbstractButton>(sub, "buAggiungi"), Qt::LeftButton);
    idle();
    QVERIFY2(user.MessageTexts().isEmpty(), qPrintable(messages()));
    QCOMPARE(in<QLabel>(sub, "laConteggio")->text(), QStringLiteral("1 alunno"));
    QCOMPARE(rows(db(), QStringLiteral("SELECT a.sAnaNome, c.sClsDesc, s.iSitOrdine, CASE WHEN s.dStart = "
                                       "y.dAnsZefroInizio THEN 'inizio' END FROM TSIT_SITUAZIONI s JOIN "
                                       "TANA_ANAGRAFICHE a ON a.iAnaId = s.iAnaId JOIN TCLSPST cp ON cp.iClsPstId = "
                                       "s.iClsPstId JOIN VCLS_CLASSI c ON c.iClsId = cp.iClsId JOIN TANS_ANNISCOLAST "
                                       "y ON s.dStart BETWEEN y.dAnsZefroInizio AND y.dAnsZefroFine")),
             QStringLiteral("LUCA|1A|1|inizio"));
  }

  // Every subject of both classes given a teacher in "Classi Materie Docenti" for the hours of the plan, the
  // teachers found by surname: the hours check has nothing to say.
  void teachersAssignedWithTheHoursCheckClean() {
    QVERIFY(window);
    QMdiSubWindow *sub = open("xafCMD");
    QVERIFY(sub);
    auto *classes = in(sub, "frqpcCMDClassi")->findChild<QAbstractItemView *>();
    auto *subjects = in(sub, "frqpcCMDMaterie")->findChild<QAbstractItemView *>();
    auto *check = in(sub, "frqpcCMDOre")->findChild<QAbstractItemView *>();
    QWidget *teachers = in(sub, "frqpcCMDDocenti");
    QVERIFY(classes && subjects && check && teachers);
    QCOMPARE(classes->model()->rowCount(), 2);
    int assigned = 0;
    for (int cls = 0; cls < 2; ++cls) {
      clickRowAt(classes, cls);
      idle();
      QCOMPARE(subjects->model()->rowCount(), 10);
      for (int subject = 0; subject < subjects->model()->rowCount(); ++subject) {
        clickRowAt(subjects, subject);
        idle();
        const QString name = columnTexts(subjects, 0).at(subject);
        const int row = int(columnTexts(check, 1).indexOf(name));
        QVERIFY2(row >= 0, qPrintable(name));
        const QString hours = columnTexts(check, 2).at(row);
        user.Clear();
        action(teachers, "xacInsert")->trigger();
        idle();
        type(in(teachers, "xdliAnaId"), subject % 2 ? QStringLiteral("bianchi") : QStringLiteral("rossi"));
        QTest::keyClick(in(teachers, "xdliAnaId"), Qt::Key_Tab);
        type(in(teachers, "xdeiClsMatAnaOre"), hours);
        action(teachers, "xacPost")->trigger();
        idle();
        QVERIFY2(user.MessageTexts().isEmpty(), qPrintable(name + QStringLiteral(": ") + messages()));
        ++assigned;
      }
    }
    QCOMPARE(assigned, 20);
    idle(100);
    QCOMPARE(columnTexts(check, 5).join(QString()).trimmed(), QString());
    QCOMPARE(rows(db(), QStringLiteral("SELECT c.sClsDesc, a.sAnaCognome, COUNT(*), SUM(m.iClsMatAnaOre) FROM "
                                       "TCLSMATANA m JOIN VCLS_CLASSI c ON c.iClsId = m.iClsId JOIN TANA_ANAGRAFICHE "
                                       "a ON a.iAnaId = m.iAnaId WHERE m.dDelete IS NULL GROUP BY 1, 2 ORDER BY 1, 2")),
             QStringLiteral("1A|BIANCHI|5|9 1A|ROSSI|5|21 2A|BIANCHI|5|9 2A|ROSSI|5|21"));
  }

  // The class list and the classes with their plans and teachers, from the classes' "Stampe", saved as PDF from the
  // preview: what they say is what was typed.
  void theFirstReports_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("alunni") << QStringLiteral("Elenco alunni per classe")
                            << QStringList{"1A", "VERDI", "LUCA", "10/09/2016"};
    QTest::newRow("classi") << QStringLiteral("Classi con piani di studio e docenti")
                            << QStringList{"1A", "2A", "Tempo ordinario (30 ore)", "ROSSI", "BIANCHI"};
  }
  void theFirstReports() {
    QFETCH(QString, title);
    QFETCH(QStringList, said);
    QVERIFY(window);
    reactivate();
    const QString file = dir.filePath(QTest::currentDataTag() + QStringLiteral(".pdf"));
    bool chosen = false, previewed = false;
    user.Clear();
    user.QueueModal([&](QDialog *chooser) {
      auto *list = in<QAbstractItemView>(chooser, "lbReports");
      chosen = clickRow(list, title);
      QTest::keyClick(list, Qt::Key_Return);
      return int(IDOK);
    });
    user.QueueModal([&](QDialog *preview) {
      previewed = preview->objectName() == QLatin1String("fmZfReportPreview");
      user.QueueFileName(file);
      action(preview, "acSavePdf")->trigger();
      return int(IDCANCEL);
    });
    // The classes' menu holds its own "Stampe".
    action(window->findChild<QMenu *>(QStringLiteral("mnqpcVClassi")), "xarReport")->trigger();
    QVERIFY(chosen);
    QVERIFY(previewed);
    QVERIFY2(user.MessageTexts().isEmpty(), qPrintable(messages()));
    const QString text = ZfTestPdfText(file).simplified();
    for (const QString &words : said) QVERIFY2(text.contains(words), qPrintable(words + QStringLiteral(": ") + text));
  }

  // A new school has no track of its own: the track lookup of a new class says so and offers the tracks' window;
  // the track added there is in the lookup once that window is closed.
  void anEmptyLookupOffersItsTable() {
    QVERIFY(window);
    QMdiSubWindow *classes = nullptr;
    for (QMdiSubWindow *sub : window->mdiArea->subWindowList())
      if (in(sub, "frqpcClassi")) classes = sub;
    QVERIFY(classes);
    window->mdiArea->setActiveSubWindow(classes);
    QWidget *frame = in(classes, "frqpcClassi");
    action(frame, "xacInsert")->trigger();
    idle();
    auto *track = in<TZfDBLookupEdit>(frame, "xdliIndId");
    user.Clear();
    user.QueueAnswer(IDYES);
    track->setFocus();
    QTest::keyClick(track, Qt::Key_F8);
    idle();
    QCOMPARE(user.MessageTexts(),
             QStringList{QStringLiteral("L'elenco «Indirizzi» è vuoto: non c'è ancora nulla da scegliere.\nAprire "
                                        "«Gestione tabella» per aggiungere le voci?")});
    QMdiSubWindow *tracks = window->mdiArea->activeSubWindow();
    QVERIFY(tracks && tracks != classes);
    QWidget *editor = in(tracks, "frqpcIndirizzi");
    QVERIFY(editor);
    action(editor, "xacInsert")->trigger();
    idle();
    type(in(editor, "xdesIndLDesc"), QStringLiteral("Indirizzo musicale"));
    action(editor, "xacPost")->trigger();
    idle();
    QVERIFY2(user.MessageTexts().size() == 1, qPrintable(messages()));
    tracks->close();
    idle(100);
    window->mdiArea->setActiveSubWindow(classes);
    type(track, QStringLiteral("Indirizzo musicale"));
    QTest::keyClick(track, Qt::Key_Tab);
    QCOMPARE(track->KeyValue(),
             ZfTest::scalar(db(), QStringLiteral("SELECT iIndId FROM TIND_INDIRIZZO WHERE sIndLDesc = 'Indirizzo "
                                                 "musicale'")));
    QTest::keyClick(track, Qt::Key_Escape);
    action(frame, "xacCancel")->trigger();
    idle();
  }

  // The next school year added in "Anni scolastici" as proposed, then both classes duplicated into it from the
  // "Classi" window opened before the year was there.
  void duplicatedInto2027() {
    QVERIFY(window);
    const int year = window->tbContesto->cbAnnoScolastico->currentText().left(4).toInt();
    QMdiSubWindow *years = open("xafAnniScolastici");
    QVERIFY(years);
    user.Clear();
    action(years, "xacInsert")->trigger();
    idle();
    action(years, "xacPost")->trigger();
    idle();
    QVERIFY2(user.MessageTexts().isEmpty(), qPrintable(messages()));
    const QString next = QStringLiteral("%1/%2").arg(year + 1).arg(year + 2);
    QMdiSubWindow *classes = nullptr;
    for (QMdiSubWindow *sub : window->mdiArea->subWindowList())
      if (in(sub, "frqpcClassi")) classes = sub;
    QVERIFY(classes);
    window->mdiArea->setActiveSubWindow(classes);
    idle();
    QString offered;
    user.QueueAnswer(IDYES);  // "Confermi la duplicazione?"
    user.QueueModal([&](QDialog *wizard) {
      QTest::mouseClick(in<QAbstractButton>(wizard, "obSelectAll"), Qt::LeftButton);
      QTest::keyClick(wizard, Qt::Key_Return);
      auto *target = in<QComboBox>(wizard, "cbNewAnno");
      for (int i = 0; i < target->count(); ++i) offered += target->itemText(i) + QLatin1Char(' ');
      target->setFocus();
      QTest::keyClicks(target, next);
      QTest::keyClick(wizard, Qt::Key_Return);
      return int(IDCANCEL);
    });
    QTest::mouseClick(in<QAbstractButton>(classes, "obClassiClone"), Qt::LeftButton);
    idle();
    QVERIFY2(offered.contains(next), qPrintable(offered));
    const QStringList told{QStringLiteral("Confermi la duplicazione?"),
                           QStringLiteral("Duplicazione terminata: 2 classi create nell'anno scolastico %1.").arg(next)};
    QCOMPARE(user.MessageTexts(), told);
    QCOMPARE(rows(db(), QStringLiteral("SELECT c.sClsDesc, p.sPstLDesc FROM TCLS_CLASSI k JOIN VCLS_CLASSI c ON c.iClsId = "
                                       "k.iClsId JOIN TANS_ANNISCOLAST y ON k.dStart = y.dAnsZefroInizio JOIN TCLSPST cp ON cp.iClsId = c.iClsId AND "
                                       "cp.dDelete IS NULL JOIN TPST_PIANISTUDIO p ON p.iPstId = cp.iPstId WHERE "
                                       "y.iAnsValore = %1 ORDER BY 1")
                            .arg(year + 1)),
             QStringLiteral("1A|Tempo ordinario (30 ore) 2A|Tempo ordinario (30 ore)"));
  }

  // With the message log docked in a short window, the registry window maximized: the person's fields keep the
  // height they need and scroll, none is squeezed over another.
  void aShortWindowScrollsThePersonsFields() {
    QVERIFY(registry);
    QMdiSubWindow *sub = nullptr;
    for (QMdiSubWindow *w : window->mdiArea->subWindowList())
      if (w->widget() == registry) sub = w;
    QVERIFY(sub);
    window->dwLog->show();
    window->showNormal();
    window->resize(1000, 560);
    sub->showMaximized();
    idle(200);
    QWidget *detail = in(in(registry, "frAnaSubject"), "tsDetail");
    QVERIFY(detail && detail->isVisible());
    QVERIFY2(detail->height() >= detail->minimumSizeHint().height(),
             qPrintable(QStringLiteral("%1 < %2").arg(detail->height()).arg(detail->minimumSizeHint().height())));
    for (QLineEdit *field : detail->findChildren<QLineEdit *>())
      if (field->isVisible() && !field->objectName().isEmpty())
        QVERIFY2(field->height() >= field->minimumSizeHint().height(), qPrintable(field->objectName()));
    QVERIFY(in<QAbstractScrollArea>(registry, "sbBase")->verticalScrollBar()->isVisible());
  }

  // Ctrl+Q with the windows open: the program ends without a word.
  void quitWithoutAnErrorBox() {
    QVERIFY(window);
    reactivate();
    user.Clear();
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    idle(300);
    QVERIFY(!window->isVisible());
    QVERIFY2(user.MessageTexts().isEmpty(), qPrintable(messages()));
  }
};

QTEST_MAIN(TestFirstHour)
#include "tst_firsthour.moc"
