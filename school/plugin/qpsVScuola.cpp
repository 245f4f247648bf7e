// The school-setup module: institutes, sites, school and financial years, pupils placed in classes, and the
// first-start guide of a new school.
#include "host/shell/ZfModuleInterface.h"
#include "school/plugin/qpsMActivations.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

class TqpsVScuola : public QObject, public ZfModuleInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID ZfModuleInterface_iid FILE "qpsVScuola.json")
  Q_INTERFACES(ZfModuleInterface)

 public:
  void Initialize(const TZfModuleContext &context) override {
    QpsRegisterClasses();
    activations = std::make_unique<TdmqpsActivations>(context.connection);
    // Offered once the main window is up and idle, after every module has started.
    QTimer::singleShot(0, activations.get(), [guard = QPointer<TdmqpsActivations>(activations.get())] {
      if (guard) guard->OfferNewSchool();
    });
  }
  void Finalize() override {
    activations.reset();
    QpsUnregisterClasses();
  }
  QList<TZfAttBase *> Commands() const override {
    return activations ? activations->Commands() : QList<TZfAttBase *>();
  }
  QList<QIcon> CommandImages() const override { return {}; }

 private:
  std::unique_ptr<TdmqpsActivations> activations;
};

#include "qpsVScuola.moc"
