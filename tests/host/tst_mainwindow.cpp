#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestStart.h"

#include "host/interaction/ZfClassRegistry.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSchema.h"
#include "host/forms/ZfChildDB.h"
#include "host/forms/ZfFormsHost.h"
#include "host/frames/ZfFrame.h"
#include "host/interaction/ZfLog.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/interaction/ZfHelp.h"
#include "host/shell/ZfApplication.h"
#include "host/forms/ZfDialog.h"
#include "host/shell/ZfContextBar.h"
#include "host/shell/ZfDatabaseChoicePanel.h"
#include "host/shell/ZfDatabaseDialog.h"
#include "host/shell/ZfLoginDialog.h"
#include "host/shell/ZfMainWindow.h"
#include "host/shell/ZfModuleLoader.h"
#include "host/shell/ZfOptionsDialog.h"

#include <QComboBox>
#include <QDockWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QPointer>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QTest>

namespace {

TZfStartOptions embedded(const QString &path, const QString &plugins = {}) {
  return ZfTest::EmbeddedStart(path, plugins);
}

void writeGarbage(const QString &path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(64 * 1024, 'x'));
}

// The school year that contains today, as the school counts years (from 1 September).
int currentSchoolYear() {
  const QDate today = QDate::currentDate();
  return today.month() >= 9 ? today.year() : today.year() - 1;
}

void addSchool(const QString &path) {
  TZfSQLConnection connection;
  connection.SetDatabase(path);
  connection.Open();
  const int year = currentSchoolYear();
  const QStringList rows = {
      QStringLiteral("INSERT INTO TANS_ANNISCOLAST (iAnsId, iAnsValore, dAnsZefroInizio, dAnsZefroFine) "
                     "VALUES (901, %1, '%1-09-01', '%2-08-31')")
          .arg(year - 1)
          .arg(year),
      QStringLiteral("INSERT INTO TANS_ANNISCOLAST (iAnsId, iAnsValore, dAnsZefroInizio, dAnsZefroFine) "
                     "VALUES (902, %1, '%1-09-01', '%2-08-31')")
          .arg(year)
          .arg(year + 1),
      QStringLiteral("INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc) VALUES (501, 'Liceo Volta')"),
      QStringLiteral("INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc) VALUES (502, 'Istituto Manzoni')"),
      QStringLiteral("INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P) VALUES (601, 501, 501)"),
      QStringLiteral("INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P) VALUES (602, 502, 502)"),
      QStringLiteral("INSERT INTO TANF_ANNIFINANZ (iAnfId, iAnfValore) VALUES (1, %1)")
          .arg(QDate::currentDate().year() - 1),
      QStringLiteral("INSERT INTO TANF_ANNIFINANZ (iAnfId, iAnfValore) VALUES (2, %1)")
          .arg(QDate::currentDate().year()),
  };
  for (const QString &sql : rows) {
    TZfQuery query(&connection);
    query.SetSQL(sql);
    query.ExecSQL();
  }
}

// A window whose frame holds changes the user has not saved yet.
class TfrTstUnsaved : public TZfFrame {
 public:
  using TZfFrame::TZfFrame;
  bool CanCloseFrame() override { return saved; }
  bool saved = false;
};

QStringList menuTexts(const QMenu *menu) {
  QStringList texts;
  for (const QAction *action : menu->actions()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

}  // namespace

class TestMainWindow : public QObject {
  Q_OBJECT

  QTemporaryDir home;

 private slots:
  void initTestCase() {
    ZfTest::IsolateSettings(home.path());
  }

  void init() { QSettings().clear(); }

  void startsOnAFreshEmbeddedDatabase() {
    TZfScriptedInteraction script;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("segreteria.fdb"));
    TZfMainWindow window;
    QVERIFY(window.Start(embedded(path)));
    QVERIFY(QFile::exists(path));
    QCOMPARE(TZfSchema::Version(window.Connection()), TZfSchema::LatestVersion());
    QCOMPARE(qqoZfGlobConn, window.Connection());
    QCOMPARE(window.laDatabase->text(), QStringLiteral("Base dati: %1").arg(path));
    QCOMPARE(window.laUtente->text(), QStringLiteral("Utente: SYSDBA"));
    QVERIFY2(script.History().isEmpty(), qPrintable(script.MessageTexts().join('\n')));
    QVERIFY(window.tbContesto->isEnabled());
    QCOMPARE(window.tbContesto->cbAnnoScolastico->count(), 0);
    window.close();
    QVERIFY(!qqoZfGlobConn);
  }

  void aMissingFolderIsCreatedOnlyWhenTheUserSaysSo_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(IDYES);
    QTest::newRow("no") << int(IDNO);
  }

  void aMissingFolderIsCreatedOnlyWhenTheUserSaysSo() {
    QFETCH(int, answer);
    TZfScriptedInteraction script;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nuova/segreteria.fdb"));
    script.QueueAnswer(answer);
    script.QueueAnswer(IDNO);  // no other database, after a refusal
    TZfMainWindow window;
    QCOMPARE(window.Start(embedded(path)), answer == IDYES);
    QVERIFY(!script.Messages().isEmpty());
    const TZfScriptedInteraction::Shown question = script.Messages().first();
    QCOMPARE(question.text, QStringLiteral("Creare una nuova base dati vuota in %1?\n\nLa cartella %2 non esiste.")
                                .arg(path, dir.filePath(QStringLiteral("nuova"))));
    QCOMPARE(question.icon, TZfMessageIcon::Question);
    QCOMPARE(QFile::exists(path), answer == IDYES);
    QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("nuova"))), answer == IDYES);
    if (answer == IDNO) {
      QCOMPARE(script.Messages().size(), 2);
      QVERIFY(script.Last().text.contains(QStringLiteral("non è stata creata")));
    }
    window.close();
  }

  void startsOnTheDefaultDatabaseOfTheSettings() {
    TZfScriptedInteraction script;
    const QString path = TZfHostSettings::DefaultDatabasePath();
    QFile::remove(path);
    TZfMainWindow window;
    TZfStartOptions options;
    const bool started = window.Start(options);
    QVERIFY2(started, qPrintable(script.MessageTexts().join('\n')));
    QCOMPARE(window.Connection()->Database(), path);
    QVERIFY(QFile::exists(path));
    window.close();
    QFile::remove(path);
  }

  void unopenableDatabaseGivesOneClearMessage_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("not a database") << "garbage";
    QTest::newRow("a directory") << "directory";
  }

  void unopenableDatabaseGivesOneClearMessage() {
    QFETCH(QString, kind);
    TZfScriptedInteraction script;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rotta.fdb"));
    if (kind == QLatin1String("garbage"))
      writeGarbage(path);
    else
      QVERIFY(QDir().mkpath(path));
    script.QueueAnswer(IDNO);
    TZfMainWindow window;
    QVERIFY(!window.Start(embedded(path)));
    QCOMPARE(script.History().size(), 1);
    const auto message = script.Last();
    QVERIFY2(message.text.contains(path), qPrintable(message.text));
    QVERIFY(message.text.startsWith(QStringLiteral("Impossibile aprire la base dati")));
    QCOMPARE(message.icon, TZfMessageIcon::Error);
    QCOMPARE(message.buttons, (QList<int>{IDYES, IDNO}));
    QVERIFY(!window.Connection());
    QCOMPARE(window.laDatabase->text(), QStringLiteral("Nessuna base dati aperta"));
    QVERIFY(!window.tbContesto->isEnabled());
    QVERIFY(!qqoZfGlobConn);
  }

  void anotherDatabaseCanBeChosen() {
    TZfScriptedInteraction script;
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("rotta.fdb"));
    const QString good = dir.filePath(QStringLiteral("scelta.fdb"));
    writeGarbage(bad);
    script.QueueAnswer(IDYES);
    script.QueueModal([&](QDialog *dialog) {
      auto *chooser = static_cast<TfmZfDatabase *>(dialog);
      chooser->paDatabaseChoice->edPath->setText(good);
      QTest::mouseClick(chooser->buOk, Qt::LeftButton);
      return IDCANCEL;
    });
    TZfMainWindow window;
    QVERIFY(window.Start(embedded(bad)));
    QCOMPARE(window.Connection()->Database(), good);
    QCOMPARE(script.Last().kind, TZfScriptedInteraction::Kind::Modal);
    QCOMPARE(script.Last().text, QStringLiteral("fmZfDatabase"));
    // The user's choice is the database of the next start.
    QCOMPARE(TZfHostSettings::Database().path, good);
    window.close();
  }

  void openDatabaseSwitchesNow() {
    TZfScriptedInteraction script;
    ZfTestDatabase first;
    ZfTestDatabase second;
    TZfMainWindow window;
    TZfStartOptions options = embedded(first.Path(), QStringLiteral(ZF_TEST_PLUGIN_DIR));
    options.demo = true;
    QVERIFY(window.Start(options));
    // The window system adds the program's display name ("… — Segreteria"): the title does not repeat it.
    QCOMPARE(window.windowTitle(), QStringLiteral("DEMO - %1").arg(first.Path()));
    // With no window open the arrangements have nothing to arrange.
    emit window.mnFinestre->aboutToShow();
    QVERIFY(!window.findChild<QAction *>(QStringLiteral("acAffianca"))->isEnabled());
    window.findChild<QMenu *>(QStringLiteral("mntstgoodmodule"))
        ->findChild<QAction *>(QStringLiteral("xafTstPrimo"))
        ->trigger();
    QCOMPARE(window.mdiArea->subWindowList().size(), 1);
    emit window.mnFinestre->aboutToShow();
    QVERIFY(window.findChild<QAction *>(QStringLiteral("acAffianca"))->isEnabled());

    QString shown;
    script.Clear();
    script.QueueModal([&](QDialog *dialog) {
      auto *chooser = static_cast<TfmZfDatabase *>(dialog);
      shown = chooser->paDatabaseChoice->edPath->text();
      chooser->paDatabaseChoice->edPath->setText(second.Path());
      QTest::mouseClick(chooser->buOk, Qt::LeftButton);
      return IDCANCEL;
    });
    window.findChild<QAction *>(QStringLiteral("acApriBaseDati"))->trigger();
    // The dialog showed the database that was open; the one chosen is open now, the windows of the other gone.
    QCOMPARE(shown, first.Path());
    QCOMPARE(window.Connection()->Database(), second.Path());
    QCOMPARE(qqoZfGlobConn, window.Connection());
    QCOMPARE(window.mdiArea->subWindowList().size(), 0);
    QCOMPARE(window.findChildren<QMenu *>(QStringLiteral("mntstgoodmodule")).size(), 1);
    QCOMPARE(window.windowTitle(), second.Path());
    QCOMPARE(window.CurrentDatabase().path, second.Path());

    const QString about = window.AboutText();
    for (const QString &part : {QStringLiteral("Versione dello schema: %1").arg(TZfSchema::LatestVersion()),
                                QStringLiteral("Motore Firebird: 3."), QStringLiteral("tstgoodmodule"),
                                QStringLiteral("CC BY 4.0")})
      QVERIFY2(about.contains(part), qPrintable(about));
    window.close();
  }

  void helpBelongsToTheMainWindowOrTheOpenDialog() {
    TZfScriptedInteraction script;
    auto window = std::make_unique<TZfMainWindow>();
    window->show();
    ZfShowHelp(QString(), 0);
    QPointer<TfmZfHelp> help = TfmZfHelp::Instance();
    QVERIFY(help->isVisible());
    QCOMPARE(help->parentWidget(), window.get());
    // From a modal dialog the help window belongs to the dialog, so it is above it and can be used.
    auto *dialog = new TfmZfDialog(window.get());  // freed with the main window
    dialog->SetAutoDestroy(false);
    QWidget *ownerMeanwhile = nullptr;
    QTimer::singleShot(0, dialog, [&] {
      ZfShowHelp(QString(), 0);
      ownerMeanwhile = help ? help->parentWidget() : nullptr;
      dialog->reject();
    });
    dialog->exec();
    QCOMPARE(ownerMeanwhile, dialog);
    // Esci with the help window open ends the program: it is not a window of its own.
    ZfShowHelp(QString(), 0);
    QCOMPARE(help->parentWidget(), window.get());
    window->close();
    QVERIFY(!help || !help->isVisible());
    for (QWidget *top : QApplication::topLevelWidgets()) QVERIFY(!top->isVisible());
    window.reset();
    QVERIFY(!help);
  }

  void qtTextsAreItalian() {
    QVERIFY(TZfApplication::LoadQtTranslations());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
  }

  void windowLayoutIsRemembered() {
    TZfScriptedInteraction script;
    ZfTestDatabase db;
    {
      TZfMainWindow window;
      window.show();
      window.resize(900, 640);
      window.dwLog->show();
      QVERIFY(window.Start(embedded(db.Path())));
      window.close();
    }
    TZfMainWindow again;
    QCOMPARE(again.size(), QSize(900, 640));
    QVERIFY(!again.dwLog->isHidden());
  }

  // A window opens where the last window of its kind was left.
  // The first start takes the whole screen; a window opened the first time shows its list's columns whole.
  void firstStartFillsTheScreenAndWindowsFitTheirLists() {
    TZfScriptedInteraction script;
    ZfTestDatabase db;
    TZfMainWindow window;
    QVERIFY(window.windowState() & Qt::WindowMaximized);
    window.show();
    QVERIFY(window.Start(embedded(db.Path())));
    window.setWindowState(Qt::WindowNoState);
    window.resize(1600, 1000);
    auto *form = new TfmZfChildDB;
    form->setObjectName(QStringLiteral("fmProvaColonne"));
    auto *list = new QTableWidget(3, 4, form);
    for (int column = 0; column < 4; ++column) list->setColumnWidth(column, 260);
    auto *layout = new QVBoxLayout(form);
    layout->addWidget(list);
    ZfShowChildForm(form);
    QMdiSubWindow *sub = window.mdiArea->activeSubWindow();
    QVERIFY(sub);
    QVERIFY2(list->viewport()->width() >= 4 * 260, qPrintable(QString::number(list->viewport()->width())));
    QVERIFY(sub->width() <= window.mdiArea->viewport()->width());
    window.close();
  }

  void aWindowOpensWhereItWasLeft() {
    TZfScriptedInteraction script;
    ZfTestDatabase db;
    const QRect place(40, 30, 420, 260);
    {
      TZfMainWindow window;
      window.show();
      window.resize(1000, 700);
      QVERIFY(window.Start(embedded(db.Path())));
      auto *form = new TfmZfChildDB;
      form->setObjectName(QStringLiteral("fmProvaPosto"));
      ZfShowChildForm(form);
      QMdiSubWindow *sub = window.mdiArea->activeSubWindow();
      QVERIFY(sub);
      sub->showNormal();
      sub->setGeometry(place);
      sub->close();
      window.close();
    }
    TZfMainWindow again;
    again.show();
    again.resize(1000, 700);
    QVERIFY(again.Start(embedded(db.Path())));
    auto *form = new TfmZfChildDB;
    form->setObjectName(QStringLiteral("fmProvaPosto"));
    ZfShowChildForm(form);
    QMdiSubWindow *sub = again.mdiArea->activeSubWindow();
    QVERIFY(sub);
    QCOMPARE(sub->geometry(), place);
    again.close();
  }

  void cancellingTheChoiceLeavesNoDatabase() {
    TZfScriptedInteraction script;
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("rotta.fdb"));
    writeGarbage(bad);
    script.QueueAnswer(IDYES);
    TZfMainWindow window;
    QVERIFY(!window.Start(embedded(bad)));
    QCOMPARE(script.Messages().size(), 1);
    QCOMPARE(script.Last().kind, TZfScriptedInteraction::Kind::Modal);
  }

  void contextToolBarSetsTheUsersValues() {
    TZfScriptedInteraction script;
    ZfTestDatabase db;
    addSchool(db.Path());
    {
      TZfMainWindow window;
      QVERIFY(window.Start(embedded(db.Path())));
      TZfContextBar *bar = window.tbContesto;
      QCOMPARE(bar->cbAnnoScolastico->count(), 2);
      // A user without values gets the school year of today and the financial year of this calendar year.
      QCOMPARE(bar->cbAnnoScolastico->currentData().toInt(), 902);
      QCOMPARE(xgvmGlobalVar.GetValues(QStringLiteral("ZFUP_AnsId")).toInt(), 902);
      QCOMPARE(bar->cbAnnoFinanziario->currentData().toInt(), 2);
      // Two institutes: none is chosen for the user.
      QCOMPARE(bar->cbIstituto->currentIndex(), -1);
      QVERIFY(xgvmGlobalVar.GetValues(QStringLiteral("ZFUP_DwgId")).isNull());

      const int volta = bar->cbIstituto->findText(QStringLiteral("Liceo Volta"));
      bar->cbIstituto->setCurrentIndex(volta);
      emit bar->cbIstituto->activated(volta);
      bar->cbAnnoScolastico->setCurrentIndex(0);
      emit bar->cbAnnoScolastico->activated(0);
      QCOMPARE(xgvmGlobalVar.GetValues(QStringLiteral("ZFUP_DwgId")).toInt(), 601);
      QCOMPARE(window.laIstituto->text(), QStringLiteral("Istituto: Liceo Volta"));
      QCOMPARE(window.laAnnoScolastico->text(),
               QStringLiteral("A.S. %1/%2").arg(currentSchoolYear() - 1).arg(currentSchoolYear()));
      window.close();
    }
    TZfMainWindow again;
    QVERIFY(again.Start(embedded(db.Path())));
    QCOMPARE(again.tbContesto->cbIstituto->currentText(), QStringLiteral("Liceo Volta"));
    QCOMPARE(again.tbContesto->cbAnnoScolastico->currentData().toInt(), 901);
    QVERIFY(script.History().isEmpty());
    again.close();
  }

  void modulesBuildTheirMenus() {
    TZfScriptedInteraction script;
    ZfTestDatabase db;
    QSettings().setValue(QStringLiteral("moduli/tstgoodmodule/Titolo"), QStringLiteral("Finestra unica"));
    TZfMainWindow window;
    QVERIFY(window.Start(embedded(db.Path(), QStringLiteral(ZF_TEST_PLUGIN_DIR))));

    // The module of another interface version is refused in one message.
    QCOMPARE(script.Messages().size(), 1);
    QVERIFY2(script.Last().text.contains(QStringLiteral("tstoldmodule")), qPrintable(script.Last().text));
    QCOMPARE(script.Last().icon, TZfMessageIcon::Warning);
    QVERIFY2(window.statusBar()->currentMessage().contains(QStringLiteral("tstoldmodule")),
             qPrintable(window.statusBar()->currentMessage()));

    auto *menu = window.findChild<QMenu *>(QStringLiteral("mntstgoodmodule"));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("&Prova"));
    QCOMPARE(menuTexts(menu), QStringList({"&Primo", "&Finestra unica", "&Tabelle", "-", "&Stampe"}));
    auto *tables = menu->findChild<QMenu *>(QStringLiteral("mnTabelle"));
    QVERIFY(tables);
    QCOMPARE(menuTexts(tables), QStringList{"&Tabella"});
    const QList<QAction *> bar = window.menuBar()->actions();
    QCOMPARE(bar.indexOf(menu->menuAction()) + 1, bar.indexOf(window.mnFinestre->menuAction()));
    auto *single = menu->findChild<QAction *>(QStringLiteral("xafTstModulo"));
    QVERIFY(single);
    QCOMPARE(single->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    QVERIFY(single->icon().isNull());
    QVERIFY(!menu->findChild<QAction *>(QStringLiteral("xafTstPrimo"))->icon().isNull());

    single->trigger();
    single->trigger();
    QCOMPARE(window.mdiArea->subWindowList().size(), 1);
    QCOMPARE(window.mdiArea->activeSubWindow()->widget()->objectName(), QStringLiteral("fmTstModulo"));
    menu->findChild<QAction *>(QStringLiteral("xafTstPrimo"))->trigger();
    QCOMPARE(window.mdiArea->subWindowList().size(), 2);
    emit window.mnFinestre->aboutToShow();
    const QStringList windows = menuTexts(window.mnFinestre);
    QCOMPARE(windows.mid(windows.size() - 2), QStringList({"&1 Finestra di prova", "&2 Finestra di prova"}));

    QVERIFY(GetClass(QStringLiteral("TfmTstModulo")));
    window.close();
    QVERIFY(!GetClass(QStringLiteral("TfmTstModulo")));
  }

  void unsavedChangesKeepTheProgramOpen() {
    TZfScriptedInteraction script;
    ZfTestDatabase db;
    TZfMainWindow window;
    window.show();
    QVERIFY(window.Start(embedded(db.Path())));
    auto *form = new TfmZfChildDB;
    auto *frame = new TfrTstUnsaved(form);
    ZfShowChildForm(form);
    QVERIFY(!window.close());
    QVERIFY(window.Connection());
    QVERIFY(form->isVisible());
    frame->saved = true;
    QVERIFY(window.close());
    QVERIFY(!window.Connection());
  }

  void quitWithoutQuestionsDropsUnsavedEdits() {
    TZfScriptedInteraction script;
    ZfTestDatabase db;
    TZfMainWindow window;
    window.show();
    QVERIFY(window.Start(embedded(db.Path())));
    auto *form = new TfmZfChildDB;
    QPointer<TfrTstUnsaved> frame = new TfrTstUnsaved(form);
    ZfShowChildForm(form);
    // As on SIGTERM: the window with unsaved edits goes without a question, the connection is closed.
    window.QuitWithoutQuestions();
    QVERIFY(!frame);
    QVERIFY(!window.Connection());
    QVERIFY(!qqoZfGlobConn);
    QVERIFY2(script.History().isEmpty(), qPrintable(script.MessageTexts().join('\n')));
    QVERIFY(window.isHidden());
  }

  void optionsAreSaved() {
    TZfScriptedInteraction script;
    ZfTestDatabase db;
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("altra.fdb"));
    TZfMainWindow window;
    QVERIFY(window.Start(embedded(db.Path())));
    script.QueueModal([&](QDialog *dialog) {
      auto *options = static_cast<TfmZfOptions *>(dialog);
      options->seLockTimeout->setValue(25);
      options->ckOnlyAlphaNames->setChecked(true);
      QTest::mouseClick(options->buOk, Qt::LeftButton);
      return IDCANCEL;
    });
    window.findChild<QAction *>(QStringLiteral("acOpzioni"))->trigger();
    QCOMPARE(script.History().first().text, QStringLiteral("fmZfOptions"));
    QCOMPARE(TZfHostSettings::LockTimeout(), 25);
    QCOMPARE(window.Connection()->LockTimeout(), 25);
    QCOMPARE(xgvmGlobalVar.GetValues(QStringLiteral("PQPA_ONLYALPHA_NAMES")).toString(), QStringLiteral("SI"));
    QCOMPARE(xgvmGlobalVar.GetValues(QStringLiteral("PQPA_LOWCASE_NAMES")).toString(), QStringLiteral("NO"));
    QCOMPARE(window.Connection()->Database(), db.Path());

    // Another database chosen there is opened at once (a new one in an existing folder is created).
    script.Clear();
    script.QueueModal([&](QDialog *dialog) {
      auto *options = static_cast<TfmZfOptions *>(dialog);
      options->paDatabaseChoice->edPath->setText(other);
      QTest::mouseClick(options->buOk, Qt::LeftButton);
      return IDCANCEL;
    });
    window.findChild<QAction *>(QStringLiteral("acOpzioni"))->trigger();
    QCOMPARE(TZfHostSettings::Database().path, other);
    QVERIFY(window.Connection());
    QCOMPARE(window.Connection()->Database(), other);
    QCOMPARE(window.Connection()->LockTimeout(), 25);
    QCOMPARE(qqoZfGlobConn, window.Connection());
    QVERIFY2(script.MessageTexts().isEmpty(), qPrintable(script.MessageTexts().join('\n')));
    window.close();
  }

  void unreachableServerIsFoundBeforeThePasswordIsAsked() {
    TZfScriptedInteraction script;
    TZfLog::Instance().Clear();
    TZfStartOptions options;
    TZfDatabaseChoice choice;
    choice.kind = TZfDatabaseChoice::Server;
    choice.server = QStringLiteral("127.0.0.1/1:/scuola/segreteria.fdb");
    choice.user = QStringLiteral("segreteria");
    options.database = choice;
    script.QueueAnswer(IDNO);
    TZfMainWindow window;
    QVERIFY(!window.Start(options));
    // No login: the closed port is reported at once, naming the server and what happened.
    QCOMPARE(script.History().size(), 1);
    QCOMPARE(script.Messages().size(), 1);
    QVERIFY2(script.Last().text.contains(choice.server), qPrintable(script.Last().text));
    QVERIFY2(script.Last().text.contains(QStringLiteral("127.0.0.1 (porta 1) rifiuta la connessione")),
             qPrintable(script.Last().text));
  }

  void programExitsWithAMessageOnABadFile() {
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("rotta.fdb"));
    writeGarbage(bad);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZF_SEGRETERIA),
                  {QStringLiteral("--database"), bad, QStringLiteral("--quit-after-start")});
    QVERIFY(program.waitForFinished(120000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("Impossibile aprire la base dati %1").arg(bad)), qPrintable(err));
  }

  void programStartsOnAFreshFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nuova.fdb"));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZF_SEGRETERIA),
                  {QStringLiteral("--database"), path, QStringLiteral("--quit-after-start")});
    QVERIFY(program.waitForFinished(120000));
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(QFile::exists(path));
    QVERIFY(QString::fromUtf8(program.readAllStandardOutput()).contains(path));
  }

  void programOpensTheDemoSchool() {
    QTemporaryDir dir;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZF_SEGRETERIA), {QStringLiteral("--demo"), QStringLiteral("--quit-after-start")});
    QVERIFY(program.waitForFinished(300000));
    QCOMPARE(program.exitCode(), 0);
    const QString demo = dir.filePath(QStringLiteral("data/Segreteria/segreteria/segreteria-demo.fdb"));
    QVERIFY(QFile::exists(demo));
    QVERIFY(QString::fromUtf8(program.readAllStandardOutput()).contains(demo));
    TZfSQLConnection c;
    c.SetDatabase(demo);
    c.Open();
    TZfQuery persons(&c);
    persons.SetSQL(QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE"));
    persons.Open();
    QCOMPARE(persons.Fields(0).AsInteger(), 1000);
  }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
