#include "host/interaction/ZfClassRegistry.h"
#include "host/forms/ZfAttForm.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/interaction/ZfLog.h"
#include "host/shell/ZfModuleLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A plug-in directory with the two test modules and a file that only looks like a library.
struct PluginDirectory {
  QTemporaryDir dir;
  PluginDirectory() {
    for (const char *module : {"tstgoodmodule.so", "tstoldmodule.so"})
      QFile::copy(QStringLiteral(ZF_TEST_PLUGIN_DIR "/") + QLatin1String(module), dir.filePath(QLatin1String(module)));
    QFile fake(dir.filePath(QStringLiteral("libnonmodulo.so")));
    fake.open(QIODevice::WriteOnly);
    fake.write("questo non è un modulo");
  }
  QString Path() const { return dir.path(); }
};

QStringList captions(const QList<TZfAttBase *> &commands) {
  QStringList list;
  for (TZfAttBase *command : commands) list << command->Caption();
  return list;
}

}  // namespace

class TestModules : public QObject {
  Q_OBJECT

 private slots:
  void refusesModulesOfAnotherVersion() {
    PluginDirectory plugins;
    TZfModuleLoader loader;
    loader.LoadDirectory(plugins.Path());

    QCOMPARE(loader.Modules().size(), size_t(1));
    QCOMPARE(loader.Modules().front().name, QStringLiteral("tstgoodmodule"));
    QCOMPARE(loader.Modules().front().menu, QStringLiteral("Prova"));

    const QStringList refused = loader.Refused();
    QCOMPARE(refused.size(), 2);
    const QString fake = refused.at(0);
    QVERIFY2(fake.startsWith(QStringLiteral("Il file libnonmodulo.so non è un modulo di Segreteria: ")),
             qPrintable(fake));
    QVERIFY2(fake.size() > QStringLiteral("Il file libnonmodulo.so non è un modulo di Segreteria: ").size() + 5,
             qPrintable(fake));
    const QString old = refused.at(1);
    QVERIFY2(old.contains(QStringLiteral("tstoldmodule")), qPrintable(old));
    QVERIFY2(old.contains(QStringLiteral("interfaccia 0, richiesta 1")), qPrintable(old));
    // Refused before its library was loaded: none of its code ran.
    QVERIFY(!qEnvironmentVariableIsSet("ZF_TST_OLD_MODULE_LOADED"));
  }

  void initializesWithItsSettingsAndFinalizes() {
    PluginDirectory plugins;
    TZfModuleLoader loader;
    loader.LoadDirectory(plugins.Path());
    TZfModuleContext context;
    QString askedFor;
    loader.InitializeAll(context, [&](const QString &name) {
      askedFor = name;
      return TZfModuleConfig(name, {{QStringLiteral("Titolo"), QStringLiteral("Titolo dalle impostazioni")}});
    });
    QCOMPARE(askedFor, QStringLiteral("tstgoodmodule"));
    const TZfLoadedModule &module = loader.Modules().front();
    QVERIFY(module.initialized);
    QCOMPARE(captions(module.module->Commands()), QStringList({"Titolo dalle impostazioni", "Stampe", "Primo", "Tabella"}));
    QVERIFY(GetClass(QStringLiteral("TfmTstModulo")));

    loader.FinalizeAll();
    QVERIFY(!loader.Modules().front().initialized);
    QVERIFY(!GetClass(QStringLiteral("TfmTstModulo")));
    QVERIFY(module.module->Commands().isEmpty());
  }

  void finalizesAtDestruction() {
    PluginDirectory plugins;
    {
      TZfModuleLoader loader;
      loader.LoadDirectory(plugins.Path());
      loader.InitializeAll(TZfModuleContext(), {});
      QVERIFY(GetClass(QStringLiteral("TfmTstModulo")));
    }
    QVERIFY(!GetClass(QStringLiteral("TfmTstModulo")));
  }

  void emptyOrMissingDirectoryLoadsNothing() {
    TZfLog::Instance().Clear();
    TZfModuleLoader loader;
    loader.LoadDirectory(QStringLiteral("/nonexistent/plugins"));
    QTemporaryDir empty;
    QFile other(empty.filePath(QStringLiteral("leggimi.txt")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    loader.LoadDirectory(empty.path());
    QVERIFY(loader.Modules().empty());
    // Both are reported, in the message log too, but neither is a module refused.
    const QStringList expected = {
        QStringLiteral("La cartella dei moduli /nonexistent/plugins non esiste: nessun modulo caricato."),
        QStringLiteral("La cartella dei moduli %1 non contiene moduli: nessun modulo caricato.").arg(empty.path())};
    QCOMPARE(loader.Refused(), expected);
    QVERIFY(loader.RefusedModules().isEmpty());
    QCOMPARE(TZfLog::Instance().Lines().size(), 2);
    QVERIFY(TZfLog::Instance().Lines().last().contains(expected.last()));
  }
};

QTEST_MAIN(TestModules)
#include "tst_modules.moc"
