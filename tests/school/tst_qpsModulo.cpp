// The school module as the program loads it from the build's plug-in folder: its menu and commands, and the
// first-start guide it offers once the main window is up on a new database.
#include "../support/ZfTestQueries.h"
#include "../support/ZfTestStart.h"

#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"
#include "host/forms/ZfAttForm.h"
#include "host/forms/ZfSearch.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfHelp.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/shell/ZfContextBar.h"
#include "host/shell/ZfHostSettings.h"
#include "host/shell/ZfMainWindow.h"
#include "host/shell/ZfModuleLoader.h"
#include "school/data/qpsDNewSchool.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

TZfStartOptions embedded(const QString &path) { return ZfTest::EmbeddedStart(path, QStringLiteral(ZF_PLUGIN_DIR)); }

const TZfLoadedModule *school(const TZfModuleLoader &loader) {
  for (const TZfLoadedModule &module : loader.Modules())
    if (module.name == QLatin1String("qpsVScuola")) return &module;
  return nullptr;
}

// The module's guide is the loaded library's class: the test reaches its controls by name.
bool isGuide(QDialog *dialog) { return dialog && dialog->objectName() == QLatin1String("fmqpsNuovaScuola"); }

template <class T>
T *in(QDialog *dialog, const char *name) {
  return dialog->findChild<T *>(QLatin1String(name));
}

}  // namespace

class TestQpsModulo : public QObject {
  Q_OBJECT

 private slots:
  void init() { QSettings().clear(); }

  void loadsWithItsMenuAndCommands() {
    TZfScriptedInteraction user;
    TZfModuleLoader loader;
    loader.LoadDirectory(QStringLiteral(ZF_PLUGIN_DIR));
    const TZfLoadedModule *module = school(loader);
    QVERIFY2(module, qPrintable(loader.Refused().join('\n')));
    QCOMPARE(module->menu, QStringLiteral("Scuola"));
    loader.InitializeAll(TZfModuleContext(), [](const QString &name) { return TZfModuleConfig(name, {}); });
    QVERIFY(module->initialized);
    QStringList captions;
    for (TZfAttBase *command : module->module->Commands()) captions << command->Caption();
    QCOMPARE(captions, QStringList({QStringLiteral("&Istituti"), QStringLiteral("&Sedi"),
                                    QStringLiteral("Anni s&colastici"), QStringLiteral("Anni &finanziari"),
                                    QStringLiteral("&Alunni nelle classi"), QStringLiteral("&Passaggio al nuovo anno"),
                                    QStringLiteral("&Nuova scuola...")}));
    for (const char *name : {"TfmqpsIstituti", "TfmqpsSedi", "TfmqpsAnniScolastici", "TfmqpsAnniFinanziari",
                             "TfmqpsSituazioni", "TfmqpsNuovaScuola", "TfmqpsPassaggio"})
      QVERIFY2(GetClass(QLatin1String(name)), name);
    // Every window of the module opens its own help page.
    std::unique_ptr<QObject> form(CreateByName(QStringLiteral("TfmqpsSedi"), nullptr));
    auto *topic = dynamic_cast<TZfHelpTopic *>(form.get());
    QVERIFY(topic);
    QCOMPARE(ZfHelpPage(topic->HelpFile(), topic->HelpContext()), QUrl(QStringLiteral("qrc:/help/Scuola.html")));
    form.reset();
    loader.FinalizeAll();
    QVERIFY(!GetClass(QStringLiteral("TfmqpsNuovaScuola")));
  }

  void newDatabaseOffersTheGuideAndTheSelectorsFollow() {
    TZfScriptedInteraction user;
    QTemporaryDir dir;
    bool offered = false;
    user.QueueModal([&](QDialog *dialog) {
      if (!isGuide(dialog)) return IDCANCEL;
      offered = true;
      QTest::keyClicks(in<QLineEdit>(dialog, "edIstituto"), QStringLiteral("Istituto Comprensivo Rodari"));
      QTest::keyClicks(in<QLineEdit>(dialog, "edSedeCodice"), QStringLiteral("TOIC81500L"));
      QTest::keyClicks(in<QLineEdit>(dialog, "edSedeNome"), QStringLiteral("Plesso Collodi"));
      user.QueueModal([](QDialog *inner) {
        auto *search = qobject_cast<TfmZfSearch *>(inner);
        if (!search) return IDCANCEL;
        search->SetOrderColumn(2);
        QTest::keyClicks(search->edValue, QStringLiteral("L219"));
        return IDOK;
      });
      in<QPushButton>(dialog, "buComune")->click();
      if (in<QLineEdit>(dialog, "edComune")->text() != QLatin1String("TORINO (TO)")) return IDCANCEL;
      return IDOK;
    });
    TZfMainWindow window;
    QVERIFY(window.Start(embedded(dir.filePath(QStringLiteral("nuova.fdb")))));
    QCOMPARE(window.tbContesto->cbIstituto->count(), 0);
    auto *menu = window.findChild<QMenu *>(QStringLiteral("mnqpsVScuola"));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("&Scuola"));
    QTRY_VERIFY(offered);
    QVERIFY2(user.MessageTexts().isEmpty(), qPrintable(user.MessageTexts().join('\n')));
    QCOMPARE(window.tbContesto->cbIstituto->currentText(), QStringLiteral("Istituto Comprensivo Rodari"));
    const int year = QpsCurrentSchoolYear(QDate::currentDate());
    QCOMPARE(window.tbContesto->cbAnnoScolastico->currentText(), QStringLiteral("%1/%2").arg(year).arg(year + 1));
    QCOMPARE(window.tbContesto->cbAnnoFinanziario->currentText(), QString::number(QDate::currentDate().year()));
    QCOMPARE(window.laIstituto->text(), QStringLiteral("Istituto: Istituto Comprensivo Rodari"));
    window.close();
  }

  // Ctrl+Q with the classes windows open ends without a word: nothing they left to do runs after the connection.
  void quittingWithWindowsOpenShowsNothing() {
    TZfScriptedInteraction user;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scuola.fdb"));
    TZfSchema::CreateDatabase(path);
    {
      TZfSQLConnection connection;
      connection.SetDatabase(path);
      connection.Open();
      TQpsNewSchool school;
      school.institute = QStringLiteral("Istituto Comprensivo Rodari");
      school.siteCode = QStringLiteral("TOIC81500L");
      school.siteName = QStringLiteral("Plesso Collodi");
      school.comCapId = QpsFindMunicipality(&connection, QStringLiteral("L219")).toInt();
      school.schoolYear = QpsCurrentSchoolYear(QDate::currentDate());
      school.financialYear = QDate::currentDate().year();
      school.baseTables = QpsProposedBaseTables(TQpsSchoolType::SecondariaPrimoGrado);
      QpsCreateSchool(&connection, school);
    }
    TZfMainWindow window;
    window.show();
    QVERIFY(window.Start(embedded(path)));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int opened = 0;
    for (QMenu *menu : window.findChildren<QMenu *>()) {
      if (menu->objectName() != QLatin1String("mnqpcVClassi")) continue;
      for (auto *command : menu->findChildren<QAction *>()) {
        if (command->objectName() == QLatin1String("xafCMD") || command->objectName() == QLatin1String("xafClassi")) {
          command->trigger();
          ++opened;
        }
      }
    }
    QCOMPARE(opened, 2);
    QTest::qWait(50);
    user.Clear();
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    // What the windows left to do after the connection went would throw out of the event loop here.
    QTest::qWait(300);
    QVERIFY(!window.isVisible());
    QVERIFY2(user.MessageTexts().isEmpty(), qPrintable(user.MessageTexts().join('\n')));
  }

  void skippedGuideComesBackFromTheMenu() {
    TZfScriptedInteraction user;
    QTemporaryDir dir;
    int shown = 0;
    auto skip = [&](QDialog *dialog) {
      shown += isGuide(dialog) ? 1 : 0;
      return IDCANCEL;
    };
    user.QueueModal(skip);
    TZfMainWindow window;
    QVERIFY(window.Start(embedded(dir.filePath(QStringLiteral("nuova.fdb")))));
    QTRY_COMPARE(shown, 1);
    QCOMPARE(ZfTest::scalar(window.Connection(), QStringLiteral("SELECT COUNT(*) FROM TDOW_DATAOWNER")).toInt(), 0);
    user.QueueModal(skip);
    auto *menu = window.findChild<QMenu *>(QStringLiteral("mnqpsVScuola"));
    QVERIFY(menu);
    QAction *guide = menu->findChild<QAction *>(QStringLiteral("xafNuovaScuola"));
    QVERIFY(guide);
    guide->trigger();
    QCOMPARE(shown, 2);
    window.close();
  }
};

QTEST_MAIN(TestQpsModulo)
#include "tst_qpsModulo.moc"
