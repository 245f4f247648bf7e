// A module built for an earlier interface of the host, which had only Initialize and Finalize. The host must
// refuse it without running any of its code: loading the library would set ZF_TST_OLD_MODULE_LOADED.
#include "host/interaction/ZfClassRegistry.h"

#include <QObject>
#include <QtPlugin>

namespace {
[[maybe_unused]] const bool loaded = qputenv("ZF_TST_OLD_MODULE_LOADED", "1");
}

class ZfModuleInterfaceV0 {
 public:
  virtual ~ZfModuleInterfaceV0() = default;
  virtual void Initialize() = 0;
  virtual void Finalize() = 0;
};
Q_DECLARE_INTERFACE(ZfModuleInterfaceV0, "it.segreteria.ZfModuleInterface/0")

class TstOldModule : public QObject, public ZfModuleInterfaceV0 {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "it.segreteria.ZfModuleInterface/0" FILE "tstoldmodule.json")
  Q_INTERFACES(ZfModuleInterfaceV0)

 public:
  void Initialize() override { RegisterClass<QObject>(QStringLiteral("TfmTstVecchio")); }
  void Finalize() override { UnRegisterClass(QStringLiteral("TfmTstVecchio")); }
};

#include "tstoldmodule.moc"
