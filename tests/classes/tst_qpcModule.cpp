// The classes module as the program loads it: the plug-in file of the build's module folder.
#include "../support/ZfTestAdmin.h"

#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfSQLConnection.h"
#include "host/forms/ZfAttForm.h"
#include "host/forms/ZfFormsHost.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/shell/ZfModuleLoader.h"

#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

class TestQpcModule : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

 private slots:
  void loadsStartsAndStops() {
    const QString path = dir.filePath(QStringLiteral("school.fdb"));
    const ZfAdminResult made = ZfRunAdmin({"demo", path, "--persons", "100"});
    QVERIFY2(made.exit == 0, qPrintable(made.out + made.err));
    TZfSQLConnection connection;
    connection.SetDatabase(path);
    connection.Open();
    qqoZfGlobConn = &connection;
    xgvmGlobalVar.SetConnection(&connection);
    TZfScriptedInteraction user;
    QMdiArea area;
    area.show();
    TZfMdiFormsHost host(&area);
    TZfFormsHost *previous = ZfSetFormsHost(&host);

    TZfModuleLoader loader;
    loader.LoadDirectory(QStringLiteral(ZF_PLUGIN_DIR));
    const TZfLoadedModule *classes = nullptr;
    for (const TZfLoadedModule &module : loader.Modules())
      if (module.name == QLatin1String("qpcVClassi")) classes = &module;
    QVERIFY2(classes, qPrintable(loader.Refused().join(QLatin1Char('\n'))));
    QCOMPARE(classes->description, QStringLiteral("Libreria gestione classi"));
    QCOMPARE(classes->menu, QStringLiteral("Classi"));

    QVERIFY(!GetClass(QStringLiteral("TfmqpcClassi")));
    TZfModuleContext context;
    context.connection = &connection;
    classes->module->Initialize(context);
    for (const char *name : {"TfmqpcClassi", "TfmqpcIndirizzi", "TfmqpcSimpleTabEdit", "TfmqpcAnniScol",
                             "TfmQpcSearchSper", "TfmqpcCMD", "TfmqpcMaterie", "TfmqpcPianiStudio"})
      QVERIFY2(GetClass(QLatin1String(name)), name);
    const QList<TZfAttBase *> commands = classes->module->Commands();
    QCOMPARE(commands.size(), 14);
    QCOMPARE(commands.first()->Caption(), QStringLiteral("Classi"));
    QCOMPARE(commands.first()->HelpFile(), QStringLiteral("Classi.chm"));
    commands.first()->Execute();
    QCOMPARE(ZfOpenForms().size(), 1);
    QCOMPARE(QString::fromLatin1(ZfOpenForms().first()->metaObject()->className()), QStringLiteral("TfmqpcClassi"));
    QVERIFY(user.MessageTexts().isEmpty());
    ZfOpenForms().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The plans, assignments and subjects windows open from the module as loaded.
    for (TZfAttBase *command : commands) {
      auto *window = qobject_cast<TZfAttForm *>(command);
      if (!window || !QStringList({"TfmqpcPianiStudio", "TfmqpcCMD", "TfmqpcMaterie"}).contains(window->ClasseForm()))
        continue;
      window->Execute();
      QCOMPARE(ZfOpenForms().size(), 1);
      QCOMPARE(QString::fromLatin1(ZfOpenForms().first()->metaObject()->className()), window->ClasseForm());
      ZfOpenForms().first()->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY(user.MessageTexts().isEmpty());

    classes->module->Finalize();
    QVERIFY(!GetClass(QStringLiteral("TfmqpcClassi")));
    QVERIFY(!GetClass(QStringLiteral("TfmQpcSearchSper")));
    ZfSetFormsHost(previous);
    xgvmGlobalVar.SetConnection(nullptr);
    qqoZfGlobConn = nullptr;
  }
};

QTEST_MAIN(TestQpcModule)
#include "tst_qpcModule.moc"
