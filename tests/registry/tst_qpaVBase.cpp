// The registry module as the program finds it: the plug-in of a fresh build, loaded, started and finalized.

#include "../support/ZfTestDatabase.h"

#include "host/forms/ZfAttForm.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/shell/ZfModuleLoader.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestVBase : public QObject {
  Q_OBJECT

 private slots:
  void pluginIsLoadedStartedAndFinalized() {
    ZfTestDatabase db;
    auto connection = db.Connect();
    TZfModuleLoader loader;
    loader.LoadDirectory(QStringLiteral(ZF_PLUGIN_DIR));
    QVERIFY2(loader.Refused().isEmpty(), qPrintable(loader.Refused().join(QLatin1Char('\n'))));
    const TZfLoadedModule *registry = nullptr;
    for (const TZfLoadedModule &module : loader.Modules())
      if (module.name == QLatin1String("qpaVBase")) registry = &module;
    QVERIFY(registry);
    QCOMPARE(registry->description, QStringLiteral("modulo anagrafico persone fisiche"));

    TZfModuleContext context;
    context.connection = connection.get();
    loader.InitializeAll(context, [](const QString &name) { return TZfModuleConfig(name, {}); });
    QVERIFY(registry->initialized);
    const QList<TZfAttBase *> commands = registry->module->Commands();
    // "Dati anagrafici", "Importa...", "Doppioni...", the six commands of the "Tabelle" submenu, then "Stampe" with the
    // registry's reports.
    QCOMPARE(commands.size(), 10);
    for (int i = 3; i < 9; ++i) QCOMPARE(commands[i]->SubMenu(), QStringLiteral("Tabelle"));
    auto *importa = qobject_cast<TZfAttForm *>(commands[1]);
    QVERIFY(importa);
    QCOMPARE(importa->Caption(), QStringLiteral("Importa..."));
    QVERIFY(importa->SubMenu().isEmpty());
    QVERIFY(GetClass(importa->ClasseForm()));
    auto *duplicates = qobject_cast<TZfAttForm *>(commands[2]);
    QVERIFY(duplicates);
    QCOMPARE(duplicates->Caption(), QStringLiteral("Doppioni..."));
    QVERIFY(duplicates->SubMenu().isEmpty());
    QVERIFY(GetClass(duplicates->ClasseForm()));
    auto *reports = qobject_cast<TZfAttReport *>(commands.last());
    QVERIFY(reports);
    QCOMPARE(reports->Caption(), QStringLiteral("Stampe"));
    QCOMPARE(reports->CodAppl(), QStringLiteral("QPA"));
    QVERIFY(reports->SubMenu().isEmpty());
    auto *command = qobject_cast<TZfAttForm *>(commands.first());
    QVERIFY(command);
    QCOMPARE(command->Caption(), QStringLiteral("Dati anagrafici"));
    QCOMPARE(command->ClasseForm(), QStringLiteral("TfmAnaBase"));
    QVERIFY(command->MultipleInstance());
    for (const char *name : {"TfmAnaBase", "TfrAnaBase", "TfrAnaCA"}) QVERIFY2(GetClass(QLatin1String(name)), name);

    loader.FinalizeAll();
    QVERIFY(!GetClass(QStringLiteral("TfmAnaBase")));
    QVERIFY(!GetClass(QStringLiteral("TfrAnaBase")));
  }

  // A broken configuration file named in the settings is reported and the shipped configuration is used.
  void programStartsWithTheModule_data() {
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<QString>("warning");
    QTest::newRow("shipped") << QString() << QString();
    QTest::newRow("broken file") << QStringLiteral("{ \"categorie\": { \"studenti\": {} } }")
                                 << QStringLiteral("categoria sconosciuta \"studenti\"");
  }

  void programStartsWithTheModule() {
    QFETCH(QString, configuration);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scuola.fdb"));
    QVERIFY(QFile::copy(QStringLiteral(ZF_TEMPLATE_DB), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!configuration.isEmpty()) {
      const QString file = dir.filePath(QStringLiteral("categorie.json"));
      QFile out(file);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(configuration.toUtf8());
      out.close();
      QDir().mkpath(dir.filePath(QStringLiteral("config/Segreteria")));
      QFile settings(dir.filePath(QStringLiteral("config/Segreteria/segreteria.conf")));
      QVERIFY(settings.open(QIODevice::WriteOnly));
      settings.write("[moduli]\nqpaVBase\\FileConfigurazione=" + file.toUtf8() + "\n");
    }
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZF_SEGRETERIA), {QStringLiteral("--database"), path, QStringLiteral("--quit-after-start")});
    QVERIFY(program.waitForFinished(120000));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitCode(), 0);
    static const QRegularExpression started(QStringLiteral("aperta, [1-9][0-9]* moduli avviati"));
    QVERIFY2(started.match(out).hasMatch(), qPrintable(out + err));
    QVERIFY2(!err.contains(QStringLiteral("qpaVBase")) || !warning.isEmpty(), qPrintable(err));
    if (!warning.isEmpty()) QVERIFY2(err.contains(warning), qPrintable(err));
  }
};

QTEST_MAIN(TestVBase)
#include "tst_qpaVBase.moc"
