#include "host/shell/ZfModuleLoader.h"

#include "host/db/ZfError.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

TZfModuleLoader::TZfModuleLoader() = default;

TZfModuleLoader::~TZfModuleLoader() { FinalizeAll(); }

void TZfModuleLoader::report(const QString &message, bool aboutModule) {
  refused << message;
  if (aboutModule) refusedModules << message;
  ZfLog(message);
}

void TZfModuleLoader::LoadDirectory(const QString &directory) {
  const QDir dir(directory);
  if (!dir.exists()) {
    report(QStringLiteral("La cartella dei moduli %1 non esiste: nessun modulo caricato.").arg(dir.absolutePath()),
           false);
    return;
  }
  const QStringList files = dir.entryList(QDir::Files, QDir::Name);
  int libraries = 0;
  for (const QString &file : files) {
    const QString path = dir.absoluteFilePath(file);
    if (!QLibrary::isLibrary(path)) continue;
    ++libraries;
    loadFile(path);
  }
  if (libraries == 0)
    report(QStringLiteral("La cartella dei moduli %1 non contiene moduli: nessun modulo caricato.")
               .arg(dir.absolutePath()),
           false);
}

void TZfModuleLoader::loadFile(const QString &path) {
  const QString file = QFileInfo(path).fileName();
  auto loader = std::make_unique<QPluginLoader>(path);
  const QJsonObject meta = loader->metaData();
  auto refuse = [&](const QString &message) { report(message, true); };
  if (meta.isEmpty()) {
    refuse(QStringLiteral("Il file %1 non è un modulo di Segreteria: %2").arg(file, loader->errorString()));
    return;
  }
  const QJsonObject data = meta.value(QLatin1String("MetaData")).toObject();
  const QString iid = meta.value(QLatin1String("IID")).toString();
  const int version = data.value(QLatin1String("InterfaceVersion")).toInt(-1);
  const QString name = data.value(QLatin1String("Name")).toString(QFileInfo(path).baseName());
  // Check before loading: code built against another interface must never run.
  if (iid != QLatin1String(ZfModuleInterface_iid) || version != ZF_MODULE_INTERFACE_VERSION) {
    refuse(QStringLiteral("Il modulo %1 (%2) è fatto per un'altra versione del programma: interfaccia %3, "
                          "richiesta %4. Il modulo non viene caricato.")
               .arg(name, file, version < 0 ? iid : QString::number(version))
               .arg(ZF_MODULE_INTERFACE_VERSION));
    return;
  }
  if (!loader->load()) {
    refuse(QStringLiteral("Impossibile caricare il modulo %1 (%2): %3").arg(name, file, loader->errorString()));
    return;
  }
  auto *module = qobject_cast<ZfModuleInterface *>(loader->instance());
  if (!module) {
    refuse(QStringLiteral("Impossibile caricare il modulo %1 (%2): %3").arg(name, file, loader->errorString()));
    loader->unload();
    return;
  }
  TZfLoadedModule loaded;
  loaded.file = file;
  loaded.name = name;
  loaded.description = data.value(QLatin1String("Description")).toString();
  loaded.menu = data.value(QLatin1String("Menu")).toString();
  loaded.version = data.value(QLatin1String("Version")).toVariant().toString();
  if (loaded.menu.isEmpty()) loaded.menu = loaded.description.isEmpty() ? name : loaded.description;
  loaded.module = module;
  modules.push_back(loaded);
  loaders.push_back(std::move(loader));
  ZfLog(QStringLiteral("Modulo %1 caricato da %2").arg(name, path));
}

void TZfModuleLoader::InitializeAll(const TZfModuleContext &context,
                                    const std::function<TZfModuleConfig(const QString &)> &configFor) {
  for (TZfLoadedModule &loaded : modules) {
    if (loaded.initialized) continue;
    TZfModuleContext own = context;
    if (configFor) own.config = configFor(loaded.name);
    try {
      loaded.module->Initialize(own);
      loaded.initialized = true;
    } catch (const EZfError &error) {
      ZfShowError(EZfError(QStringLiteral("Il modulo %1 non è stato avviato: %2").arg(loaded.name, error.Message()),
                           error.Number(), error.Kind(), error.Statement(), error.Details()));
    } catch (...) {
      ZfHandleException();
    }
  }
}

void TZfModuleLoader::FinalizeAll() {
  for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
    if (!it->initialized) continue;
    it->initialized = false;
    try {
      it->module->Finalize();
    } catch (...) {
      ZfHandleException();
    }
  }
}

QString TZfModuleLoader::DefaultDirectory() {
  const QDir bin(QCoreApplication::applicationDirPath());
  const QString built = bin.absoluteFilePath(QStringLiteral("../plugins"));
  if (QFileInfo(built).isDir()) return built;
  return QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../" ZF_INSTALLED_PLUGINS)));
}
