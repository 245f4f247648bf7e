#pragma once

#include "host/ZfHostGlobal.h"
#include "host/shell/ZfHostSettings.h"

#include <QKeySequence>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

class QDockWidget;
class QLabel;
class QTimer;
class EZfError;
class QMdiArea;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TZfAttBase;
class TZfChangeEvents;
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
  /// The database is the demo school: the title says so.
  bool demo = false;
};

/// The program's main window: the MDI area of the modules' windows, a menu per module built from its commands
/// (by Order, with shortcuts and images; every entry gets an accelerator letter of its own), "Finestre" and help menus, the tool bar of the current school year,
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
  /// A reported error says the connection is lost: asks whether to connect again, and does.
  void offerReconnect(const EZfError &error);
  TZfSQLConnection *Connection() const { return connection.get(); }
  const TZfModuleLoader &Modules() const { return *modules; }
  /// Runs a command and reports its error, if any, through the interaction service.
  void ExecuteCommand(TZfAttBase *command);
  /// Ends the program as Esci would, without questions: open dialogs are cancelled, the windows closed with their
  /// unsaved edits, the modules finalized and the connection closed (open transactions rolled back); then the
  /// event loop ends with 0. For SIGTERM and SIGINT.
  void QuitWithoutQuestions();
  /// The database that is open (or, with none, the one last asked for).
  TZfDatabaseChoice CurrentDatabase() const { return current; }
  /// Closes the windows (their unsaved edits are asked about first), the modules and the database, then opens
  /// the choice and starts the modules on it. False when a window stayed open or the choice could not be opened.
  bool SwitchDatabase(const TZfDatabaseChoice &choice);
  /// "Copia di sicurezza...": a backup of the open database in the backup folder (asked the first time), under a
  /// dated name, with its progress; checked, recorded in the database, and the oldest beyond the count kept removed.
  void BackupDatabase();
  /// "Ripristina...": the backup chosen from the folder's list replaces the open database once it has passed the
  /// check, refused while other programs have it open; the windows open before come back on the restored database.
  void RestoreDatabase();
  /// The status bar's reminder of the backup, from the date of the last one recorded in the database.
  void UpdateBackupReminder();

  /// Stamps this workstation's row among the connected users; a failure shows the lost connection in the status
  /// bar at once (as the end of the wait for the other workstations' change notices does), a success takes the
  /// notice away and waits for the notices again if that wait had ended.
  void Heartbeat();
  /// "Utenti collegati": the workstations attached to the database, with user, computer, program and since when.
  void ShowConnectedUsers();
  static constexpr int HeartbeatMs = 60000;

  /// The text of "Informazioni": program, schema and engine versions, modules, place data licences.
  QString AboutText() const;

  QMdiArea *mdiArea;
  TZfContextBar *tbContesto;
  QMenu *mnFile;
  QMenu *mnFinestre;
  QMenu *mnHelp;
  QLabel *laDatabase;
  QLabel *laUtente;
  QLabel *laConnessione;
  QLabel *laAnnoScolastico;
  QLabel *laIstituto;
  QLabel *laAnnoFinanziario;
  QLabel *laCopiaSicurezza;
  QPushButton *buCopiaSicurezza;
  QAction *acCopiaSicurezza;
  QAction *acRipristina;
  QAction *acUtentiCollegati;
  QTimer *tmHeartbeat;
  QDockWidget *dwLog;
  QPlainTextEdit *meLog;
  /// Finestre: Ctrl+F4 closes the active window, Ctrl+F6 activates the next one, F6 moves the focus round the
  /// context bar, the active window and the message log.
  QAction *acChiudiFinestra;
  QAction *acFinestraSuccessiva;
  QAction *acZonaSuccessiva;

 protected:
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void buildMenus();
  void openDatabase(TZfDatabaseChoice choice);
  bool closeDatabase();
  void loadModules();
  void startModules();
  void reportModules();
  void updateTitle();
  void showAbout();
  void rememberLayout();
  void restoreLayout();
  void addModuleMenu(const TZfLoadedModule &module);
  void fillWindowMenu();
  QAction *windowAction(const QString &name, const QString &caption, const QKeySequence &key,
                        const std::function<void()> &execute);
  void focusNextArea();
  void chooseDatabase();
  void showOptions();
  void showHelp();
  void updateStatus();
  void shutDown();
  bool reconnecting = false;
  void closeOwnWindows();
  /// The commands whose windows are open (module, command, how many windows), to open them again.
  QList<std::tuple<QString, QString, int>> openWindows() const;
  void reopenWindows(const QList<std::tuple<QString, QString, int>> &windows);
  QString chooseBackupFolder();

  TZfStartOptions options;
  std::unique_ptr<TZfSQLConnection> connection;
  /// The other workstations' change notices on the connection (goes before it).
  std::unique_ptr<TZfChangeEvents> changeEvents;
  bool connectionLost = false;
  bool changeEventsRefused = false;
  void showConnectionLost(const QString &reason);
  /// Begins the wait for the other workstations' change notices when none is under way.
  void waitForChanges();
  std::unique_ptr<TZfModuleLoader> modules;
  std::unique_ptr<TZfMdiFormsHost> formsHost;
  TZfFormsHost *previousFormsHost = nullptr;
  TZfDatabaseChoice current;
  QList<QMenu *> moduleMenus;
  bool modulesLoaded = false;
  bool shutDownDone = false;
  bool quitting = false;
  bool starting = false;
  qint64 quitStarted = 0;
};
