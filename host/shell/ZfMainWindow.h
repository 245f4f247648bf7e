#pragma once

#include "host/ZfHostGlobal.h"
#include "host/shell/ZfHostSettings.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QPlainTextEdit;
class TZfAttBase;
class TZfContextBar;
class TZfFormsHost;
class TZfMdiFormsHost;
class TZfModuleLoader;
class TZfPasswordStore;
class TZfSQLConnection;
struct TZfLoadedModule;

/// How the program starts: the database (default: the one of the settings), where the modules are, and the
/// keyring for server passwords (none: passwords stay in memory).
struct ZFHOST_EXPORT TZfStartOptions {
  std::optional<TZfDatabaseChoice> database;
  QString pluginDirectory;
  TZfPasswordStore *passwordStore = nullptr;
};

/// The program's main window: the MDI area of the modules' windows, a menu per module built from its commands
/// (by Order, with shortcuts and images), "Finestre" and help menus, the tool bar of the current school year,
/// institute and financial year, the status bar and the message log.
class ZFHOST_EXPORT TZfMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit TZfMainWindow(QWidget *parent = nullptr);
  ~TZfMainWindow() override;

  /// Opens the database (creating or upgrading it, offering another one when it cannot be opened), then loads
  /// and starts the modules. True when a database is open; without one the window still works and File offers
  /// another database.
  bool Start(const TZfStartOptions &options);
  TZfSQLConnection *Connection() const { return connection.get(); }
  const TZfModuleLoader &Modules() const { return *modules; }
  /// Runs a command and reports its error, if any, through the interaction service.
  void ExecuteCommand(TZfAttBase *command);

  QMdiArea *mdiArea;
  TZfContextBar *tbContesto;
  QMenu *mnFile;
  QMenu *mnFinestre;
  QMenu *mnHelp;
  QLabel *laDatabase;
  QLabel *laUtente;
  QLabel *laAnnoScolastico;
  QLabel *laIstituto;
  QLabel *laAnnoFinanziario;
  QDockWidget *dwLog;
  QPlainTextEdit *meLog;

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  void buildMenus();
  void openDatabase(TZfDatabaseChoice choice);
  void startModules();
  void addModuleMenu(const TZfLoadedModule &module);
  void fillWindowMenu();
  void chooseDatabase();
  void showOptions();
  void showHelp();
  void updateStatus();
  void shutDown();

  TZfStartOptions options;
  std::unique_ptr<TZfSQLConnection> connection;
  std::unique_ptr<TZfModuleLoader> modules;
  std::unique_ptr<TZfMdiFormsHost> formsHost;
  TZfFormsHost *previousFormsHost = nullptr;
  bool modulesStarted = false;
  bool shutDownDone = false;
};
