#include "host/interaction/ZfClassRegistry.h"
#include "host/db/ZfError.h"
#include "host/forms/ZfAttForm.h"
#include "host/forms/ZfChildGen.h"
#include "host/forms/ZfDialog.h"
#include "host/forms/ZfFormsHost.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfScriptedInteraction.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class TfmTstCmd : public TfmZfChildGen {
  Q_OBJECT

 public:
  explicit TfmTstCmd(QWidget *owner = nullptr) : TfmZfChildGen(owner) {
    setObjectName(QStringLiteral("fmTstCmd"));
    setWindowTitle(QStringLiteral("Comando di prova"));
    ++created;
  }
  static inline int created = 0;
};

class TfmTstCmdDialog : public TfmZfDialog {
  Q_OBJECT

 public:
  explicit TfmTstCmdDialog(QWidget *owner = nullptr) : TfmZfDialog(owner) {
    setObjectName(QStringLiteral("fmTstCmdDialog"));
  }
};

class TdmTstModule : public QObject {
  Q_OBJECT

 public:
  explicit TdmTstModule(QObject *owner = nullptr) : QObject(owner) {}
};

void releasePending() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

class TestCommands : public QObject {
  Q_OBJECT

  QMdiArea *area = nullptr;
  TZfMdiFormsHost *host = nullptr;
  TZfFormsHost *previousHost = nullptr;

  std::unique_ptr<TZfAttForm> command(bool multiple = true) {
    auto cmd = std::make_unique<TZfAttForm>();
    cmd->setObjectName(QStringLiteral("xafTstCmd"));
    cmd->SetCaption(QStringLiteral("Comando di prova"));
    cmd->SetClasseForm(QStringLiteral("TfmTstCmd"));
    cmd->SetMultipleInstance(multiple);
    return cmd;
  }

  static int openForms() { return int(ZfOpenForms().size()); }

 private slots:
  void initTestCase() {
    RegisterClass<TfmTstCmd>(QStringLiteral("TfmTstCmd"));
    RegisterClass<TfmTstCmdDialog>(QStringLiteral("TfmTstCmdDialog"));
    RegisterClass<TdmTstModule>(QStringLiteral("TdmTstModule"));
  }

  void init() {
    area = new QMdiArea;
    area->resize(800, 600);
    area->show();
    host = new TZfMdiFormsHost(area);
    previousHost = ZfSetFormsHost(host);
    TfmTstCmd::created = 0;
  }

  void cleanup() {
    ZfSetFormsHost(previousHost);
    delete host;
    delete area;
    releasePending();
  }

  void beforeExecuteVetoCreatesNothing() {
    auto cmd = command();
    int after = 0;
    cmd->BeforeExecute = [](TZfAttForm *, bool &execute) { execute = false; };
    cmd->AfterExecute = [&](TZfAttForm *) { ++after; };
    cmd->Execute();
    QCOMPARE(TfmTstCmd::created, 0);
    QCOMPARE(after, 0);
    QCOMPARE(openForms(), 0);
  }

  void errorInBeforeExecuteStopsTheCommand() {
    TZfScriptedInteraction script;
    auto cmd = command();
    cmd->BeforeExecute = [](TZfAttForm *, bool &) {
      throw EZfError(QStringLiteral("Proprietà Connessione non assegnata in TdmModAnaAtt"));
    };
    QVERIFY(!ZfTry([&] { cmd->Execute(); }));
    QCOMPARE(TfmTstCmd::created, 0);
    QCOMPARE(script.MessageTexts(), QStringList{QStringLiteral("Proprietà Connessione non assegnata in TdmModAnaAtt")});
  }

  void initializedFormRunsBeforeTheFormShows() {
    auto cmd = command();
    bool visibleInHandler = true;
    TZfAttForm *commandInHandler = nullptr;
    QWidget *formInHandler = nullptr;
    cmd->OnInizializedForm = [&](QWidget *form, TZfAttForm *c) {
      visibleInHandler = form->isVisible();
      formInHandler = form;
      commandInHandler = c;
      form->setWindowTitle(c->Caption());
    };
    int after = 0;
    cmd->AfterExecute = [&](TZfAttForm *) { ++after; };
    cmd->Execute();
    QVERIFY(!visibleInHandler);
    QCOMPARE(commandInHandler, cmd.get());
    QVERIFY(formInHandler->isVisible());
    QCOMPARE(ZfOpenForms(), QList<QWidget *>{formInHandler});
    QCOMPARE(area->activeSubWindow()->widget(), formInHandler);
    QCOMPARE(after, 1);
  }

  void errorInInitializedFormReleasesTheForm_data() {
    QTest::addColumn<bool>("silent");
    QTest::newRow("error") << false;
    QTest::newRow("silent abort") << true;
  }

  void errorInInitializedFormReleasesTheForm() {
    QFETCH(bool, silent);
    TZfScriptedInteraction script;
    auto cmd = command();
    QPointer<QWidget> created;
    cmd->OnInizializedForm = [&](QWidget *form, TZfAttForm *) {
      created = form;
      if (silent) ZfAbort();
      throw EZfError(QStringLiteral("Filtro non valido"));
    };
    QVERIFY(!ZfTry([&] { cmd->Execute(); }));
    QVERIFY(created);
    QVERIFY(!created->isVisible());
    releasePending();
    QVERIFY(!created);
    QCOMPARE(openForms(), 0);
    QCOMPARE(script.MessageTexts(), silent ? QStringList() : QStringList{QStringLiteral("Filtro non valido")});
  }

  void singleInstance_data() {
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<int>("forms");
    QTest::newRow("one window per command") << false << 1;
    QTest::newRow("a window per run") << true << 2;
  }

  void singleInstance() {
    QFETCH(bool, multiple);
    QFETCH(int, forms);
    auto cmd = command(multiple);
    auto other = command(true);
    other->Execute();
    QWidget *otherForm = area->activeSubWindow()->widget();
    cmd->Execute();
    QWidget *first = area->activeSubWindow()->widget();
    QVERIFY(first != otherForm);
    area->setActiveSubWindow(TZfMdiFormsHost::SubWindowOf(otherForm));
    cmd->Execute();
    QCOMPARE(cmd->Forms().size(), forms);
    QCOMPARE(openForms(), forms + 1);
    if (!multiple) QCOMPARE(area->activeSubWindow()->widget(), first);
  }

  void singleInstanceOpensAgainAfterClosing() {
    auto cmd = command(false);
    cmd->Execute();
    QPointer<QWidget> first = cmd->Forms().value(0);
    QVERIFY(first);
    QVERIFY(first->close());
    QVERIFY(cmd->Forms().isEmpty());
    QCOMPARE(openForms(), 0);
    releasePending();
    QVERIFY(area->subWindowList().isEmpty());
    QVERIFY(!first);
    cmd->Execute();
    QCOMPARE(cmd->Forms().size(), 1);
    QCOMPARE(TfmTstCmd::created, 2);
  }

  void unknownClassRaisesClassNotFound() {
    TZfScriptedInteraction script;
    auto cmd = command();
    cmd->SetClasseForm(QStringLiteral("TfmNonEsiste"));
    try {
      cmd->Execute();
      QFAIL("an unknown class was created");
    } catch (const EZfError &error) {
      QCOMPARE(error.Kind(), TZfErrorKind::ClassNotFound);
      QCOMPARE(error.Message(), QStringLiteral("Classe TfmNonEsiste non trovata."));
    }
    QVERIFY(!ZfTry([&] { cmd->Execute(); }));
    QCOMPARE(script.MessageTexts(), QStringList{QStringLiteral("Classe TfmNonEsiste non trovata.")});
  }

  void modalFormEndsWithModalExit() {
    TZfScriptedInteraction script;
    auto cmd = command();
    cmd->SetClasseForm(QStringLiteral("TfmTstCmdDialog"));
    cmd->SetModalForm(true);
    QPointer<QWidget> exitedForm;
    int exitResult = 0;
    cmd->OnModalExit = [&](QWidget *form, int result) {
      exitedForm = form;
      exitResult = result;
    };
    script.QueueModal([](QDialog *dialog) {
      QTest::mouseClick(static_cast<TfmZfDialog *>(dialog)->buOk, Qt::LeftButton);
      return IDCANCEL;
    });
    cmd->Execute();
    QCOMPARE(exitResult, IDOK);
    QVERIFY(exitedForm);
    QCOMPARE(exitedForm->objectName(), QStringLiteral("fmTstCmdDialog"));
    releasePending();
    QVERIFY(!exitedForm);
    QCOMPARE(openForms(), 0);
  }

  void disabledCommandDoesNothing() {
    auto cmd = command();
    int before = 0;
    cmd->BeforeExecute = [&](TZfAttForm *, bool &) { ++before; };
    cmd->SetEnabled(false);
    cmd->Execute();
    QCOMPARE(before, 0);
    QCOMPARE(TfmTstCmd::created, 0);
  }

  void commandHelpReachesTheForm() {
    auto cmd = command();
    cmd->SetHelpFile(QStringLiteral("Classi.chm"));
    cmd->SetHelpContext(6);
    cmd->Execute();
    auto *form = qobject_cast<TfmTstCmd *>(area->activeSubWindow()->widget());
    QVERIFY(form);
    QCOMPARE(form->HelpFile(), QStringLiteral("Classi.chm"));
    QCOMPARE(form->HelpContext(), 6);
  }

  void reportCommandSaysThereIsNoReport() {
    TZfScriptedInteraction script;
    TZfAttReport report;
    report.SetCodAppl(QStringLiteral("QVR"));
    report.Execute();
    QCOMPARE(script.MessageTexts(), QStringList{QStringLiteral("Nessuna stampa disponibile per l'applicazione QVR.")});
    QCOMPARE(script.Last().icon, TZfMessageIcon::Information);
  }

  void registryCreatesByNameWithTheOwner() {
    QWidget owner;
    QObject *form = CreateByName(QStringLiteral("tfmtstcmd"), &owner);
    QVERIFY(qobject_cast<TfmTstCmd *>(form));
    QCOMPARE(static_cast<QWidget *>(form)->parentWidget(), &owner);
    QObject module;
    QObject *data = CreateByName(QStringLiteral("TdmTstModule"), &module);
    QCOMPARE(data->parent(), &module);
    QCOMPARE(FindClass(QStringLiteral("TFMTSTCMD")).name, QStringLiteral("TfmTstCmd"));
  }

  void registryChecksTheKindCreated() {
    QObject owner;
    try {
      CreateByName<TfmZfDialog>(QStringLiteral("TdmTstModule"), &owner);
      QFAIL("a data module was taken for a dialog");
    } catch (const EZfInternalError &error) {
      QVERIFY2(error.Message().contains(QStringLiteral("TdmTstModule")), qPrintable(error.Message()));
    }
    QVERIFY(owner.children().isEmpty());
  }

  void unregisteredClassIsGone() {
    RegisterClass<TdmTstModule>(QStringLiteral("TdmTstTemporaneo"));
    QVERIFY(GetClass(QStringLiteral("TdmTstTemporaneo")));
    UnRegisterClass(QStringLiteral("TdmTstTemporaneo"));
    QVERIFY(!GetClass(QStringLiteral("TdmTstTemporaneo")));
    QVERIFY_THROWS_EXCEPTION(EZfError, FindClass(QStringLiteral("TdmTstTemporaneo")));
    UnRegisterClass(QStringLiteral("TdmTstTemporaneo"));
    QVERIFY(!RegisteredClasses().contains(QStringLiteral("TdmTstTemporaneo")));
  }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
