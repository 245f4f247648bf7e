#pragma once

#include "host/ZfHostGlobal.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtPlugin>

class QWidget;
class TZfAttBase;
class TZfSQLConnection;

/// The version of the module interface this host speaks. A module built for another version is refused.
constexpr int ZF_MODULE_INTERFACE_VERSION = 1;

/// A module's part of the host's settings (group "moduli/<name>" of the program's settings).
class ZFHOST_EXPORT TZfModuleConfig {
 public:
  TZfModuleConfig() = default;
  TZfModuleConfig(QString moduleName, QVariantMap values)
      : moduleName(std::move(moduleName)), values(std::move(values)) {}
  QString ModuleName() const { return moduleName; }
  QVariant Value(const QString &key, const QVariant &defaultValue = {}) const {
    return values.value(key, defaultValue);
  }
  bool Contains(const QString &key) const { return values.contains(key); }
  QStringList Keys() const { return values.keys(); }

 private:
  QString moduleName;
  QVariantMap values;
};

/// What the host hands a module when it starts it.
struct ZFHOST_EXPORT TZfModuleContext {
  /// The program's open connection (also qqoZfGlobConn).
  TZfSQLConnection *connection = nullptr;
  /// The main window, parent of the module's windows.
  QWidget *mainWindow = nullptr;
  TZfModuleConfig config;
};

/// A plug-in module. Its JSON metadata carries "Name", "Description", "Menu" (the caption of its menu) and
/// "InterfaceVersion"; the host checks the version before it loads the library.
class ZfModuleInterface {
 public:
  virtual ~ZfModuleInterface() = default;
  /// Registers the module's classes by name and creates its command modules.
  virtual void Initialize(const TZfModuleContext &context) = 0;
  /// Frees the command modules and unregisters the classes; the host calls it at exit.
  virtual void Finalize() = 0;
  /// The commands of the module's menu; they live until Finalize.
  virtual QList<TZfAttBase *> Commands() const = 0;
  /// The images the commands' ImageIndex refers to; empty: the host's standard command images.
  virtual QList<QIcon> CommandImages() const = 0;
};

// The IID names the same version as ZF_MODULE_INTERFACE_VERSION; the two change together.
#define ZfModuleInterface_iid "it.segreteria.ZfModuleInterface/1"
Q_DECLARE_INTERFACE(ZfModuleInterface, ZfModuleInterface_iid)
