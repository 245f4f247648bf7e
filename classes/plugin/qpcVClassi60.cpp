// The entry of the classes module: loading runs the units' initializations and creates the command data module,
// unloading frees it and runs the finalizations.
#include "classes/data/qpcMDataSets.h"
#include "classes/data/qpcUUnitInit.h"
#include "classes/plugin/qpcMActivations.h"
#include "host/shell/ZfModuleInterface.h"

#include <QObject>

class TqpcVClassi : public QObject, public ZfModuleInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID ZfModuleInterface_iid FILE "qpcVClassi.json")
  Q_INTERFACES(ZfModuleInterface)

 public:
  void Initialize(const TZfModuleContext &context) override {
    QpcRunUnitInitializations();
    activations = new TdmqpcActivations;
    if (context.connection && dmqpcDataSets) dmqpcDataSets->SetSQLConnection(context.connection);
  }

  void Finalize() override {
    delete activations;
    activations = nullptr;
    QpcRunUnitFinalizations();
  }

  QList<TZfAttBase *> Commands() const override { return activations ? activations->Commands() : QList<TZfAttBase *>(); }
  QList<QIcon> CommandImages() const override { return {}; }

 private:
  TdmqpcActivations *activations = nullptr;
};

#include "qpcVClassi60.moc"
