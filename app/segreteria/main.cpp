// segreteria: the desktop program of the school office.
#include "app/segreteria/ZfConsoleInteraction.h"
#include "app/segreteria/ZfKeychainPasswordStore.h"
#include "host/db/ZfSQLConnection.h"
#include "host/shell/ZfApplication.h"
#include "host/shell/ZfMainWindow.h"
#include "host/shell/ZfModuleLoader.h"
#include "host/shell/ZfSignalHandler.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QProcess>
#include <QTextStream>

namespace {

// The demo school lives beside the default database; segreteria-admin creates it on first use.
QString DemoDatabase(QTextStream &err) {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(dir);
  const QString path = QDir(dir).absoluteFilePath(QStringLiteral("segreteria-demo.fdb"));
  if (QFileInfo::exists(path)) return path;
  err << "segreteria: creazione della scuola dimostrativa in " << path << "...\n";
  err.flush();
  QProcess admin;
  admin.setProcessChannelMode(QProcess::ForwardedChannels);
  admin.setStandardInputFile(QProcess::nullDevice());
  admin.start(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("segreteria-admin")),
              {QStringLiteral("demo"), path});
  if (!admin.waitForFinished(600000) || admin.exitStatus() != QProcess::NormalExit || admin.exitCode() != 0) {
    err << "segreteria: impossibile creare la scuola dimostrativa.\n";
    return {};
  }
  return path;
}

// The program's options; --help and --version in Italian.
struct Options {
  QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Mostra questo aiuto ed esce.")};
  QCommandLineOption database{QStringLiteral("database"),
                              QStringLiteral("Base dati da aprire: un file, oppure host[/porta]:percorso di un "
                                             "server Firebird."),
                              QStringLiteral("base-dati")};
  QCommandLineOption plugins{QStringLiteral("plugins"), QStringLiteral("Cartella dei moduli."),
                             QStringLiteral("cartella")};
  QCommandLineOption quitAfterStart{
      QStringLiteral("quit-after-start"),
      QStringLiteral("Apre la base dati e i moduli, scrive i messaggi sull'errore standard ed esce "
                     "(0: base dati aperta).")};
  QCommandLineOption demo{QStringLiteral("demo"), QStringLiteral("Apre la scuola dimostrativa.")};

  void AddTo(QCommandLineParser &parser) const {
    parser.setApplicationDescription(QStringLiteral("Segreteria: anagrafe e classi della scuola."));
    parser.addOption(help);
    parser.addVersionOption();
    parser.addOptions({database, plugins, quitAfterStart, demo});
  }
};

void setNames() {
  QCoreApplication::setOrganizationName(QStringLiteral("Segreteria"));
  QCoreApplication::setApplicationName(QStringLiteral("segreteria"));
  QCoreApplication::setApplicationVersion(QStringLiteral(ZF_VERSION));
}

// --help and --version need no screen: they are answered before the window system is opened.
bool onlyText(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray arg(argv[i]);
    if (arg == "-h" || arg == "--help" || arg == "-v" || arg == "--version") return true;
  }
  return false;
}

int printText(int argc, char **argv) {
  QCoreApplication core(argc, argv);
  setNames();
  TZfApplication::LoadQtTranslations();
  const Options options;
  QCommandLineParser parser;
  options.AddTo(parser);
  parser.process(core);
  if (parser.isSet(options.help)) parser.showHelp(0);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (onlyText(argc, argv)) return printText(argc, argv);
  TZfApplication app(argc, argv);
  setNames();
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Segreteria"));

  const Options cli;
  const QCommandLineOption &database = cli.database;
  const QCommandLineOption &plugins = cli.plugins;
  const QCommandLineOption &quitAfterStart = cli.quitAfterStart;
  const QCommandLineOption &demo = cli.demo;
  QCommandLineParser parser;
  cli.AddTo(parser);
  parser.process(app);

  QTextStream err(stderr);
  if (parser.isSet(plugins) && !QFileInfo(parser.value(plugins)).isDir()) {
    err << "segreteria: la cartella dei moduli " << parser.value(plugins) << " non esiste.\n";
    return 2;
  }
  QString demoPath;
  if (parser.isSet(demo)) {
    demoPath = DemoDatabase(err);
    if (demoPath.isEmpty()) return 1;
  }

  std::unique_ptr<TZfConsoleInteraction> console;
  if (parser.isSet(quitAfterStart)) {
    console = std::make_unique<TZfConsoleInteraction>();
    ZfSetInteraction(console.get());
  }

  TZfKeychainPasswordStore keychain;
  TZfStartOptions options;
  options.passwordStore = &keychain;
  options.pluginDirectory =
      parser.isSet(plugins) ? parser.value(plugins) : TZfModuleLoader::DefaultDirectory();
  if (!demoPath.isEmpty()) {
    TZfDatabaseChoice choice = TZfHostSettings::Database();
    choice.kind = TZfDatabaseChoice::Embedded;
    choice.path = demoPath;
    options.database = choice;
    options.demo = true;
  } else if (parser.isSet(database)) {
    TZfDatabaseChoice choice = TZfHostSettings::Database();
    const QString value = parser.value(database);
    if (TZfSQLConnection::IsEmbeddedName(value)) {
      choice.kind = TZfDatabaseChoice::Embedded;
      choice.path = QDir::current().absoluteFilePath(value);
    } else {
      choice.kind = TZfDatabaseChoice::Server;
      choice.server = value;
    }
    options.database = choice;
  }

  // SIGTERM (logout, shutdown) and SIGINT end the program as Esci would, without questions.
  TZfSignalHandler signalHandler;
  TZfMainWindow window;
  QObject::connect(&signalHandler, &TZfSignalHandler::Received, &window, &TZfMainWindow::QuitWithoutQuestions);
  if (console) {
    const bool opened = window.Start(options);
    if (opened) {
      int started = 0;
      for (const TZfLoadedModule &module : window.Modules().Modules()) started += module.initialized ? 1 : 0;
      QTextStream(stdout) << "segreteria: base dati " << window.Connection()->Database() << " aperta, " << started
                          << " moduli avviati\n";
    }
    window.close();
    ZfSetInteraction(nullptr);
    return opened ? 0 : 1;
  }
  window.show();
  window.Start(options);
  return app.exec();
}
