// A module of this host's interface version: one form class, two form commands and a report command.
#include "host/interaction/ZfClassRegistry.h"
#include "host/forms/ZfAttForm.h"
#include "host/forms/ZfChildGen.h"
#include "host/shell/ZfModuleInterface.h"

#include <QObject>
#include <memory>

class TfmTstModulo : public TfmZfChildGen {
  Q_OBJECT

 public:
  explicit TfmTstModulo(QWidget *owner = nullptr) : TfmZfChildGen(owner) {
    setObjectName(QStringLiteral("fmTstModulo"));
    setWindowTitle(QStringLiteral("Finestra di prova"));
  }
};

class TstGoodModule : public QObject, public ZfModuleInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID ZfModuleInterface_iid FILE "tstgoodmodule.json")
  Q_INTERFACES(ZfModuleInterface)

 public:
  void Initialize(const TZfModuleContext &context) override {
    RegisterClass<TfmTstModulo>(QStringLiteral("TfmTstModulo"));
    commands = std::make_unique<QObject>();
    auto *second = new TZfAttForm(commands.get());
    second->setObjectName(QStringLiteral("xafTstModulo"));
    // The caption comes from the module's settings, so a test sees the configuration arrive.
    second->SetCaption(context.config.Value(QStringLiteral("Titolo"), QStringLiteral("Modulo di prova")).toString());
    second->SetClasseForm(QStringLiteral("TfmTstModulo"));
    second->SetOrder(1);
    second->SetShortCut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    second->SetMultipleInstance(false);
    auto *report = new TZfAttReport(commands.get());
    report->setObjectName(QStringLiteral("xarTstReport"));
    report->SetCodAppl(QStringLiteral("TST"));
    auto *first = new TZfAttForm(commands.get());
    first->setObjectName(QStringLiteral("xafTstPrimo"));
    first->SetCaption(QStringLiteral("Primo"));
    first->SetClasseForm(QStringLiteral("TfmTstModulo"));
    first->SetOrder(0);
    first->SetImageIndex(1);
    auto *table = new TZfAttForm(commands.get());
    table->setObjectName(QStringLiteral("xafTstTabella"));
    table->SetCaption(QStringLiteral("Tabella"));
    table->SetClasseForm(QStringLiteral("TfmTstModulo"));
    table->SetSubMenu(QStringLiteral("Tabelle"));
    table->SetOrder(2);
    list = {second, report, first, table};
  }
  void Finalize() override {
    list.clear();
    commands.reset();
    UnRegisterClass(QStringLiteral("TfmTstModulo"));
  }
  QList<TZfAttBase *> Commands() const override { return list; }
  QList<QIcon> CommandImages() const override { return {}; }

 private:
  std::unique_ptr<QObject> commands;
  QList<TZfAttBase *> list;
};

#include "tstgoodmodule.moc"
