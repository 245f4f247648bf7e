#pragma once

#include "host/ZfHostGlobal.h"
#include "host/shell/ZfModuleInterface.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPluginLoader;

/// One module the host has loaded.
struct ZFHOST_EXPORT TZfLoadedModule {
  QString file;
  QString name;
  QString description;
  /// Caption of the module's menu ("Menu" of its metadata, else its description or name).
  QString menu;
  /// "Version" of its metadata; empty when it names none.
  QString version;
  ZfModuleInterface *module = nullptr;
  bool initialized = false;
};

/// Finds the modules of a plug-in directory, refuses those built for another interface version, starts them with
/// the host's services and finalizes them, in reverse order, at exit.
class ZFHOST_EXPORT TZfModuleLoader {
 public:
  TZfModuleLoader();
  ~TZfModuleLoader();
  TZfModuleLoader(const TZfModuleLoader &) = delete;
  TZfModuleLoader &operator=(const TZfModuleLoader &) = delete;

  /// Loads every module of the directory in file-name order; a refused module, a missing directory and one
  /// without modules each leave a message in Refused() and in the message log.
  void LoadDirectory(const QString &directory);
  /// The program's modules: build/plugins beside the built program's bin, otherwise the installed program's
  /// private folder below the same prefix (lib/<architecture>/segreteria/plugins).
  static QString DefaultDirectory();
  /// Initializes the loaded modules, each with its own settings; a module whose Initialize fails is reported
  /// through the interaction service and left out.
  void InitializeAll(const TZfModuleContext &context,
                     const std::function<TZfModuleConfig(const QString &moduleName)> &configFor);
  /// Finalizes the initialized modules, last started first.
  void FinalizeAll();

  const std::vector<TZfLoadedModule> &Modules() const { return modules; }
  /// The Italian messages of everything that kept modules from loading so far.
  QStringList Refused() const { return refused; }
  /// Those of Refused() about a module file (another version, a library that does not load).
  QStringList RefusedModules() const { return refusedModules; }

 private:
  void loadFile(const QString &path);
  void report(const QString &message, bool aboutModule);

  std::vector<TZfLoadedModule> modules;
  std::vector<std::unique_ptr<QPluginLoader>> loaders;
  QStringList refused;
  QStringList refusedModules;
};
