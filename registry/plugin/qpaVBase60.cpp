// The module entry of the person registry: runs the units' initializations, creates the command module and
// configures it from the module's settings (the configuration shipped with the program unless the administrator
// names another file), and undoes all of it when the host finalizes the module.

#include "host/db/ZfError.h"
#include "host/forms/ZfAttForm.h"
#include "host/interaction/ZfInteraction.h"
#include "host/shell/ZfModuleInterface.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/forms/qpaFDoppioni.h"
#include "registry/forms/qpaFImporta.h"
#include "registry/reference/qpaMTabelle.h"
#include "registry/shell/qpaAnaCfgDefault.h"
#include "registry/shell/qpaMAtt.h"

#include <QObject>
#include <memory>

class TqpaVBaseModule : public QObject, public ZfModuleInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID ZfModuleInterface_iid FILE "qpaVBase.json")
  Q_INTERFACES(ZfModuleInterface)

 public:
  void Initialize(const TZfModuleContext &context) override {
    QpaRunUnitInitializations();
    module = std::make_unique<TdmModAnaAtt>();
    module->SetConnessione(context.connection);
    module->xafAnaBase->SetHelpFile(QStringLiteral("Anagrafe"));
    TAnaCfgDefault configuration = TAnaCfgDefault::Default();
    const QString file = context.config.Value(QStringLiteral("FileConfigurazione")).toString().trimmed();
    if (!file.isEmpty()) {
      try {
        configuration = TAnaCfgDefault::FromFile(file);
      } catch (const EZfError &error) {
        ZfMessageBox(error.Message() + QStringLiteral("\nSi usa la configurazione predefinita."),
                     MB_OK | MB_ICONWARNING);
      }
    }
    configuration.Apply(module.get());
    tabelle = std::make_unique<TdmQpaTabelle>();
    module->xarReport->SetHelpFile(QStringLiteral("Anagrafe"));
    doppioni = std::make_unique<TZfAttForm>();
    doppioni->setObjectName(QStringLiteral("xafDoppioni"));
    doppioni->SetCaption(QStringLiteral("Doppioni..."));
    doppioni->SetClasseForm(QLatin1String(TfmQpaDoppioni::staticMetaObject.className()));
    doppioni->SetOrder(90);
    doppioni->SetModalForm(true);
    importa = std::make_unique<TZfAttForm>();
    importa->setObjectName(QStringLiteral("xafImporta"));
    importa->SetCaption(QStringLiteral("Importa..."));
    importa->SetClasseForm(QLatin1String(TfmQpaImporta::staticMetaObject.className()));
    importa->SetOrder(85);
    importa->SetModalForm(true);
  }

  void Finalize() override {
    importa.reset();
    doppioni.reset();
    tabelle.reset();
    module.reset();
    QpaRunUnitFinalizations();
  }

  QList<TZfAttBase *> Commands() const override {
    if (!module) return {};
    QList<TZfAttBase *> commands{module->xafAnaBase};
    if (importa) commands << importa.get();
    if (doppioni) commands << doppioni.get();
    if (tabelle) commands += tabelle->Commands();
    commands << module->xarReport;
    return commands;
  }
  QList<QIcon> CommandImages() const override { return {}; }

 private:
  std::unique_ptr<TdmModAnaAtt> module;
  std::unique_ptr<TdmQpaTabelle> tabelle;
  std::unique_ptr<TZfAttForm> doppioni;
  std::unique_ptr<TZfAttForm> importa;
};

#include "qpaVBase60.moc"
