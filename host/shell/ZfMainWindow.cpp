#include "host/shell/ZfMainWindow.h"

#include "host/controls/ZfAccelerators.h"
#include "host/controls/ZfImages.h"
#include "host/data/ZfChangeEvents.h"
#include "host/data/ZfEditMarks.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfWorkstations.h"
#include "host/db/ZfBackupHistory.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"
#include "host/forms/ZfAttForm.h"
#include "host/forms/ZfFormsHost.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfHelp.h"
#include "host/interaction/ZfInteraction.h"
#include "host/interaction/ZfLog.h"
#include "host/shell/ZfBackupCommands.h"
#include "host/shell/ZfConnectedUsersDialog.h"
#include "host/shell/ZfContextBar.h"
#include "host/shell/ZfDatabaseDialog.h"
#include "host/shell/ZfDatabaseOpener.h"
#include "host/shell/ZfModuleLoader.h"
#include "host/shell/ZfOptionsDialog.h"
#include "host/shell/ZfSignalHandler.h"
#include "host/shell/ZfWindowSize.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <unistd.h>

namespace {

QLabel *statusLabel(QStatusBar *bar, const QString &name) {
  auto *label = new QLabel(bar);
  label->setObjectName(name);
  bar->addPermanentWidget(label);
  return label;
}

QString shownText(const QComboBox *combo) {
  return combo->currentIndex() < 0 ? QStringLiteral("-") : combo->currentText();
}

// A window that comes forward with no control of its own focused gives the focus to its first control: the keys
// always go somewhere the user sees.
void focusInside(QMdiSubWindow *sub) {
  QWidget *focus = QApplication::focusWidget();
  if (!sub->widget() || (focus && (sub->isAncestorOf(focus) || !sub->window()->isAncestorOf(focus) ||
                                   focus->window() != sub->window())))
    return;
  if (QWidget *inner = sub->widget()->focusWidget()) {
    inner->setFocus(Qt::ActiveWindowFocusReason);
    return;
  }
  for (QWidget *w = sub->widget()->nextInFocusChain(); w && w != sub->widget(); w = w->nextInFocusChain())
    if (sub->widget()->isAncestorOf(w) && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
        w->isVisible()) {
      w->setFocus(Qt::ActiveWindowFocusReason);
      return;
    }
}

// The window's own layout, per user, in the program's settings.
const char *const geometryKey = "finestra/geometria";
const char *const stateKey = "finestra/stato";
const char *const maximizedKey = "finestra/schedeIngrandite";
// The place of each kind of window in the work area, by the window's name.
const QString placeKey = QStringLiteral("finestra/posizioni/%1");

// Seconds a quit without questions waits for open dialogs to end before it ends the process itself.
constexpr qint64 quitGraceMs = 5000;

}  // namespace

TZfMainWindow::TZfMainWindow(QWidget *parent) : QMainWindow(parent), modules(std::make_unique<TZfModuleLoader>()) {
  setObjectName(QStringLiteral("fmZfMain"));
  setWindowTitle(QStringLiteral("Segreteria"));
  setWindowIcon(ZfDefaultImage(QStringLiteral("SEGRETERIA")));
  resize(1100, 720);

  mdiArea = new QMdiArea(this);
  mdiArea->setObjectName(QStringLiteral("mdiArea"));
  mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea);
  formsHost = std::make_unique<TZfMdiFormsHost>(mdiArea);
  previousFormsHost = ZfSetFormsHost(formsHost.get());

  tbContesto = new TZfContextBar(this);
  addToolBar(tbContesto);
  connect(tbContesto, &TZfContextBar::Changed, this, &TZfMainWindow::updateStatus);

  laCopiaSicurezza = new QLabel(statusBar());
  laCopiaSicurezza->setObjectName(QStringLiteral("laCopiaSicurezza"));
  statusBar()->addWidget(laCopiaSicurezza);
  buCopiaSicurezza = new QPushButton(QStringLiteral("Fai la copia ora"), statusBar());
  buCopiaSicurezza->setObjectName(QStringLiteral("buCopiaSicurezza"));
  buCopiaSicurezza->setFlat(true);
  statusBar()->addWidget(buCopiaSicurezza);
  laCopiaSicurezza->hide();
  buCopiaSicurezza->hide();
  connect(buCopiaSicurezza, &QPushButton::clicked, this, &TZfMainWindow::BackupDatabase);
  laDatabase = statusLabel(statusBar(), QStringLiteral("laDatabase"));
  laConnessione = statusLabel(statusBar(), QStringLiteral("laConnessione"));
  laConnessione->setText(QStringLiteral("Connessione con la base dati persa"));
  laConnessione->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
  laConnessione->hide();
  // The workstation's heartbeat keeps its row among the connected users and finds a lost connection at once.
  tmHeartbeat = new QTimer(this);
  tmHeartbeat->setObjectName(QStringLiteral("tmHeartbeat"));
  tmHeartbeat->setInterval(HeartbeatMs);
  connect(tmHeartbeat, &QTimer::timeout, this, &TZfMainWindow::Heartbeat);
  tmHeartbeat->start();
  laUtente = statusLabel(statusBar(), QStringLiteral("laUtente"));
  laAnnoScolastico = statusLabel(statusBar(), QStringLiteral("laAnnoScolastico"));
  laIstituto = statusLabel(statusBar(), QStringLiteral("laIstituto"));
  laAnnoFinanziario = statusLabel(statusBar(), QStringLiteral("laAnnoFinanziario"));

  // A hint takes the whole bar while it shows: the context labels would cut it ("Entra in gestione dei da").
  connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString &message) {
    for (QLabel *label : {laDatabase, laUtente, laAnnoScolastico, laIstituto, laAnnoFinanziario})
      label->setVisible(message.isEmpty());
  });

  dwLog = new QDockWidget(QStringLiteral("Registro messaggi"), this);
  dwLog->setObjectName(QStringLiteral("dwLog"));
  meLog = new QPlainTextEdit(dwLog);
  meLog->setObjectName(QStringLiteral("meLog"));
  meLog->setReadOnly(true);
  dwLog->setWidget(meLog);
  addDockWidget(Qt::BottomDockWidgetArea, dwLog);
  dwLog->hide();
  for (const QString &line : TZfLog::Instance().Lines()) meLog->appendPlainText(line);
  connect(&TZfLog::Instance(), &TZfLog::Added, meLog, &QPlainTextEdit::appendPlainText);

  buildMenus();
  // An Alt chord that no menu or label takes must not reach a text field as a letter.
  qApp->installEventFilter(this);
  updateStatus();
  ZfSetHelpOwner(this);
  ZfSetConnectionLostHandler([this](const EZfError &error) { offerReconnect(error); });
  restoreLayout();
  // A window opened while the last one was maximized opens maximized too; otherwise a window opens where the last
  // window of its kind was, and that place is kept when it closes.
  connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
    if (sub) QTimer::singleShot(0, sub, [sub] { focusInside(sub); });
    // The sub-window's own menu closes with Ctrl+F4 too: one key, the work area's Chiudi, or neither would work.
    if (sub)
      for (QAction *own : sub->findChildren<QAction *>())
        if (own->shortcuts().contains(acChiudiFinestra->shortcut())) own->setShortcuts(QList<QKeySequence>());
    if (!sub || sub->property("zfLayoutApplied").toBool()) return;
    sub->setProperty("zfLayoutApplied", true);
    const QString name = sub->widget() ? sub->widget()->objectName() : QString();
    if (QSettings().value(QLatin1String(maximizedKey)).toBool()) {
      sub->showMaximized();
    } else if (const QRect place = QSettings().value(placeKey.arg(name)).toRect(); !name.isEmpty() && place.isValid()) {
      sub->setGeometry(place);
    } else if (!sub->isMaximized()) {
      sub->resize(ZfFittingSize(sub, mdiArea->viewport()->size()));
    }
    if (!name.isEmpty()) sub->installEventFilter(this);
  });
}

TZfMainWindow::~TZfMainWindow() {
  shutDown();
  ZfSetFormsHost(previousFormsHost);
  ZfSetConnectionLostHandler(nullptr);
}

void TZfMainWindow::buildMenus() {
  mnFile = menuBar()->addMenu(QStringLiteral("&File"));
  mnFile->setObjectName(QStringLiteral("mnFile"));
  QAction *open = mnFile->addAction(QStringLiteral("&Apri base dati..."), this, &TZfMainWindow::chooseDatabase);
  open->setObjectName(QStringLiteral("acApriBaseDati"));
  QAction *optionsAction = mnFile->addAction(QStringLiteral("&Opzioni..."), this, &TZfMainWindow::showOptions);
  acUtentiCollegati =
      mnFile->addAction(QStringLiteral("&Utenti collegati..."), this, &TZfMainWindow::ShowConnectedUsers);
  acUtentiCollegati->setObjectName(QStringLiteral("acUtentiCollegati"));
  optionsAction->setObjectName(QStringLiteral("acOpzioni"));
  mnFile->addSeparator();
  acCopiaSicurezza =
      mnFile->addAction(QStringLiteral("&Copia di sicurezza..."), this, &TZfMainWindow::BackupDatabase);
  acCopiaSicurezza->setObjectName(QStringLiteral("acCopiaSicurezza"));
  acRipristina = mnFile->addAction(QStringLiteral("&Ripristina..."), this, &TZfMainWindow::RestoreDatabase);
  acRipristina->setObjectName(QStringLiteral("acRipristina"));
  mnFile->addSeparator();
  QAction *quit = mnFile->addAction(QStringLiteral("&Esci"), this, &QWidget::close);
  quit->setObjectName(QStringLiteral("acEsci"));
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  mnFinestre = menuBar()->addMenu(QStringLiteral("F&inestre"));
  mnFinestre->setObjectName(QStringLiteral("mnFinestre"));
  acChiudiFinestra = windowAction(QStringLiteral("acChiudiFinestra"), QStringLiteral("C&hiudi"),
                                  QKeySequence(Qt::CTRL | Qt::Key_F4), [this] {
                                    if (QMdiSubWindow *active = mdiArea->activeSubWindow()) active->close();
                                  });
  acFinestraSuccessiva = windowAction(QStringLiteral("acFinestraSuccessiva"), QStringLiteral("S&uccessiva"),
                                      QKeySequence(Qt::CTRL | Qt::Key_F6), [this] { mdiArea->activateNextSubWindow(); });
  acZonaSuccessiva = windowAction(QStringLiteral("acZonaSuccessiva"), QStringLiteral("Passa a &barra, finestra o registro"),
                                  QKeySequence(Qt::Key_F6), [this] { focusNextArea(); });
  connect(mnFinestre, &QMenu::aboutToShow, this, &TZfMainWindow::fillWindowMenu);
  fillWindowMenu();

  mnHelp = menuBar()->addMenu(QStringLiteral("&?"));
  mnHelp->setObjectName(QStringLiteral("mnHelp"));
  QAction *help = mnHelp->addAction(ZfDefaultImage(QStringLiteral("GUIDA")), QStringLiteral("&Guida"), this,
                                    &TZfMainWindow::showHelp);
  help->setObjectName(QStringLiteral("acGuida"));
  help->setShortcut(QKeySequence::HelpContents);
  QAction *about = mnHelp->addAction(QStringLiteral("&Informazioni su Segreteria"), this, &TZfMainWindow::showAbout);
  about->setObjectName(QStringLiteral("acInformazioni"));
}

void TZfMainWindow::fillWindowMenu() {
  mnFinestre->clear();
  mnFinestre->addAction(QStringLiteral("&Sovrapponi"), mdiArea, &QMdiArea::cascadeSubWindows)
      ->setObjectName(QStringLiteral("acSovrapponi"));
  mnFinestre->addAction(QStringLiteral("&Affianca"), mdiArea, &QMdiArea::tileSubWindows)
      ->setObjectName(QStringLiteral("acAffianca"));
  mnFinestre->addAction(QStringLiteral("&Chiudi tutte"), mdiArea, &QMdiArea::closeAllSubWindows)
      ->setObjectName(QStringLiteral("acChiudiTutte"));
  QList<QMdiSubWindow *> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
  windows.removeIf([](const QMdiSubWindow *sub) { return sub->isHidden(); });
  for (QAction *action : mnFinestre->actions()) action->setEnabled(!windows.isEmpty());
  mnFinestre->addAction(acChiudiFinestra);
  mnFinestre->addAction(acFinestraSuccessiva);
  mnFinestre->addSeparator();
  mnFinestre->addAction(acZonaSuccessiva);
  mnFinestre->addAction(dwLog->toggleViewAction());
  if (!windows.isEmpty()) mnFinestre->addSeparator();
  int number = 0;
  for (QMdiSubWindow *sub : windows) {
    ++number;
    const QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
    QAction *item = mnFinestre->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title) : title);
    item->setObjectName(QStringLiteral("acFinestra%1").arg(number));
    item->setCheckable(true);
    item->setChecked(sub == mdiArea->activeSubWindow());
    connect(item, &QAction::triggered, mdiArea, [this, sub] {
      if (sub->isMinimized()) sub->showNormal();
      mdiArea->setActiveSubWindow(sub);
    });
  }
  ZfAssignAccelerators(mnFinestre);
}

QAction *TZfMainWindow::windowAction(const QString &name, const QString &caption, const QKeySequence &key,
                                     const std::function<void()> &execute) {
  auto *action = new QAction(caption, this);
  action->setObjectName(name);
  action->setShortcut(key);
  // On the window as well: the keys work while the menu is closed and whatever it shows.
  addAction(action);
  connect(action, &QAction::triggered, this, execute);
  return action;
}

// F6 goes round the context bar, the active window and the message log (when it is shown).
void TZfMainWindow::focusNextArea() {
  QWidget *focus = QApplication::focusWidget();
  QList<QWidget *> areas;
  for (QComboBox *combo : {tbContesto->cbAnnoScolastico, tbContesto->cbIstituto, tbContesto->cbAnnoFinanziario})
    if (combo->isEnabled()) {
      areas << combo;
      break;
    }
  if (QMdiSubWindow *active = mdiArea->activeSubWindow()) areas << active;
  if (dwLog->isVisible()) areas << meLog;
  if (areas.isEmpty()) return;
  qsizetype current = -1;
  for (qsizetype i = 0; i < areas.size(); ++i)
    if (focus && (focus == areas.at(i) || areas.at(i)->isAncestorOf(focus) ||
                  (i == 0 && tbContesto->isAncestorOf(focus))))
      current = i;
  QWidget *next = areas.at((current + 1) % areas.size());
  if (auto *sub = qobject_cast<QMdiSubWindow *>(next)) {
    mdiArea->setActiveSubWindow(sub);
    QWidget *inner = sub->widget() ? sub->widget()->focusWidget() : nullptr;
    if (inner && inner != sub) next = inner;
    else if (sub->widget()) next = sub->widget()->nextInFocusChain();
  }
  next->setFocus(Qt::ShortcutFocusReason);
}

bool TZfMainWindow::Start(const TZfStartOptions &startOptions) {
  options = startOptions;
  starting = true;
  openDatabase(options.database.value_or(TZfHostSettings::Database()));
  starting = false;
  return connection != nullptr;
}

void TZfMainWindow::openDatabase(TZfDatabaseChoice choice) {
  const TZfDatabaseChoice asked = choice;
  current = choice;
  TZfDatabaseOpener opener(options.passwordStore);
  std::unique_ptr<TZfSQLConnection> opened = opener.OpenWithRecovery(choice, TZfHostSettings::LockTimeout());
  // The engine installs its own signal handlers when it starts: the program's come back on top.
  TZfSignalHandler::Install();
  if (!opened) {
    updateStatus();
    return;
  }
  // What the user chose on the way (another database, a user, the keyring) is kept for the next start.
  if (!(choice == asked)) TZfHostSettings::SetDatabase(choice);
  current = choice;
  connection = std::move(opened);
  qqoZfGlobConn = connection.get();
  ZfTry([this] { xgvmGlobalVar.SetConnection(connection.get()); });
  ZfTry([this] { tbContesto->Reload(connection.get()); });
  ZfTry([this] { TZfWorkstations::Register(connection.get(), QCoreApplication::applicationName()); });
  connectionLost = false;
  changeEvents = std::make_unique<TZfChangeEvents>(connection.get());
  connect(changeEvents.get(), &TZfChangeEvents::Lost, this, &TZfMainWindow::showConnectionLost);
  waitForChanges();
  startModules();
  updateStatus();
  UpdateBackupReminder();
}

bool TZfMainWindow::closeDatabase() {
  mdiArea->closeAllSubWindows();
  for (QMdiSubWindow *sub : mdiArea->subWindowList())
    if (!sub->isHidden()) return false;
  for (QMdiSubWindow *sub : mdiArea->subWindowList()) delete sub;
  qDeleteAll(moduleMenus);
  moduleMenus.clear();
  modules->FinalizeAll();
  if (connection) {
    try {
      TZfEditMarks::EndAll(connection.get());
      TZfWorkstations::Unregister(connection.get());
    } catch (const EZfError &) {
      // Unreachable: the row expires without its heartbeat.
    }
    if (qqoZfGlobConn == connection.get()) qqoZfGlobConn = nullptr;
    ZfTry([] { xgvmGlobalVar.SetConnection(nullptr); });
    changeEvents.reset();
    ZfTry([this] { connection->Close(); });
    connection.reset();
  }
  updateStatus();
  return true;
}

bool TZfMainWindow::SwitchDatabase(const TZfDatabaseChoice &choice) {
  if (!closeDatabase()) return false;
  options.demo = false;
  openDatabase(choice);
  return connection != nullptr;
}

void TZfMainWindow::loadModules() {
  if (modulesLoaded) return;
  modulesLoaded = true;
  if (!options.pluginDirectory.isEmpty()) modules->LoadDirectory(options.pluginDirectory);
  reportModules();
}

void TZfMainWindow::reportModules() {
  if (modules->Refused().isEmpty()) return;
  const int count = int(modules->Refused().size());
  statusBar()->showMessage(count == 1 ? modules->Refused().first()
                                      : QStringLiteral("%1 problemi nel caricamento dei moduli: vedere il registro "
                                                       "messaggi (menu Finestre).")
                                            .arg(count));
  const QStringList versions = modules->RefusedModules();
  if (!versions.isEmpty()) ZfMessageBox(versions.join(QStringLiteral("\n\n")), MB_OK | MB_ICONWARNING);
}

void TZfMainWindow::startModules() {
  loadModules();
  TZfModuleContext context;
  context.connection = connection.get();
  context.mainWindow = this;
  modules->InitializeAll(
      context, [](const QString &name) { return TZfModuleConfig(name, TZfHostSettings::ModuleValues(name)); });
  for (const TZfLoadedModule &module : modules->Modules())
    if (module.initialized) addModuleMenu(module);
  ZfAssignAccelerators(menuBar(), tbContesto->Letters());
}

void TZfMainWindow::addModuleMenu(const TZfLoadedModule &module) {
  QList<TZfAttBase *> commands = module.module->Commands();
  // Forms first, then reports, each by Order; equal orders keep the module's order.
  std::stable_sort(commands.begin(), commands.end(), [](TZfAttBase *a, TZfAttBase *b) {
    const bool aReport = qobject_cast<TZfAttReport *>(a) != nullptr;
    const bool bReport = qobject_cast<TZfAttReport *>(b) != nullptr;
    return aReport != bReport ? bReport : a->Order() < b->Order();
  });
  QList<QIcon> images = module.module->CommandImages();
  if (images.isEmpty())
    for (const QString &name : ZfCommandImages()) images << ZfDefaultImage(name);

  auto *menu = new QMenu(module.menu, this);
  menu->setObjectName(QStringLiteral("mn") + module.name);
  bool reports = false;
  for (TZfAttBase *command : commands) {
    const bool report = qobject_cast<TZfAttReport *>(command) != nullptr;
    if (report && !reports && !menu->isEmpty()) menu->addSeparator();
    reports = reports || report;
    QMenu *parent = menu;
    if (!command->SubMenu().isEmpty()) {
      const QString name = QStringLiteral("mn") + QString(command->SubMenu()).remove(QLatin1Char('&')).remove(QLatin1Char(' '));
      parent = menu->findChild<QMenu *>(name, Qt::FindDirectChildrenOnly);
      if (!parent) {
        parent = menu->addMenu(command->SubMenu());
        parent->setObjectName(name);
      }
    }
    QAction *action = parent->addAction(command->Caption());
    action->setObjectName(command->objectName());
    auto show = [action, command, images] {
      action->setText(ZfKeepAccelerator(command->Caption(), action));
      action->setShortcut(command->ShortCut());
      action->setIcon(command->ImageIndex() >= 0 ? images.value(command->ImageIndex()) : QIcon());
      action->setVisible(command->Visible());
      action->setEnabled(command->Enabled());
    };
    show();
    connect(command, &TZfAttBase::Changed, action, show);
    connect(action, &QAction::triggered, this, [this, command] { ExecuteCommand(command); });
  }
  menuBar()->insertMenu(mnFinestre->menuAction(), menu);
  moduleMenus << menu;
}

void TZfMainWindow::ExecuteCommand(TZfAttBase *command) {
  ZfTry([command] { command->Execute(); });
}

void TZfMainWindow::chooseDatabase() {
  TfmZfDatabase dialog(current, this);
  if (ZfShowModal(&dialog) != IDOK) return;
  SwitchDatabase(dialog.Choice());
}

void TZfMainWindow::showOptions() {
  TfmZfOptions dialog(connection.get(), this);
  if (ZfShowModal(&dialog) != IDOK) return;
  if (dialog.DatabaseChanged()) SwitchDatabase(TZfHostSettings::Database());
  updateStatus();
}

QString TZfMainWindow::AboutText() const {
  QStringList lines;
  lines << QStringLiteral("Segreteria %1").arg(QCoreApplication::applicationVersion())
        << QStringLiteral("Gestione dell'anagrafe e delle classi della scuola.") << QString();
  if (connection && connection->Connected()) {
    lines << QStringLiteral("Base dati: %1").arg(connection->Database());
    QString schema = QStringLiteral("?");
    QString engine = QStringLiteral("?");
    ZfTry([&] {
      schema = QString::number(TZfSchema::Version(connection.get()));
      TZfQuery q(connection.get());
      q.SetSQL(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE"));
      q.Open();
      engine = q.Fields(0).AsString();
    });
    lines << QStringLiteral("Versione dello schema: %1 (programma: %2)").arg(schema).arg(TZfSchema::LatestVersion())
          << QStringLiteral("Motore Firebird: %1").arg(engine);
  } else {
    lines << QStringLiteral("Nessuna base dati aperta.");
  }
  lines << QString() << QStringLiteral("Moduli:");
  if (modules->Modules().empty()) lines << QStringLiteral("  nessuno");
  for (const TZfLoadedModule &module : modules->Modules())
    lines << QStringLiteral("  %1 %2 (%3)%4")
                 .arg(module.name, module.version.isEmpty() ? QStringLiteral("-") : module.version, module.file,
                      module.initialized ? QString() : QStringLiteral(", non avviato"));
  lines << QString()
        << QStringLiteral("Elenchi di comuni, province e stati: dati del Ministero dell'Interno (ANPR), "
                          "dell'Agenzia delle Entrate (licenza CC BY 4.0) e dell'ISTAT (licenza CC BY 3.0), "
                          "modificati; fonti e modifiche in db/data/PLACES-LICENSE.md.");
  return lines.join(QLatin1Char('\n'));
}

void TZfMainWindow::showAbout() { ZfMessageBox(AboutText(), MB_OK | MB_ICONINFORMATION); }

void TZfMainWindow::showHelp() {
  QMdiSubWindow *active = mdiArea->activeSubWindow();
  if (auto *topic = active ? dynamic_cast<TZfHelpTopic *>(active->widget()) : nullptr)
    topic->ShowHelp();
  else
    ZfShowHelp(QString(), 0);
}

void TZfMainWindow::updateStatus() {
  const bool open = connection && connection->Connected();
  laDatabase->setText(open ? QStringLiteral("Base dati: %1").arg(connection->Database())
                           : QStringLiteral("Nessuna base dati aperta"));
  QString user;
  if (open) {
    user = connection->UserName();
    ZfTry([&user] {
      if (!xgvmGlobalVar.UserName().isEmpty()) user = xgvmGlobalVar.UserName();
    });
  }
  laUtente->setText(open ? QStringLiteral("Utente: %1").arg(user) : QString());
  laConnessione->setVisible(open && connectionLost);
  laAnnoScolastico->setText(QStringLiteral("A.S. %1").arg(shownText(tbContesto->cbAnnoScolastico)));
  laIstituto->setText(QStringLiteral("Istituto: %1").arg(shownText(tbContesto->cbIstituto)));
  laAnnoFinanziario->setText(QStringLiteral("A.F. %1").arg(shownText(tbContesto->cbAnnoFinanziario)));
  tbContesto->setEnabled(open);
  acCopiaSicurezza->setEnabled(open);
  acRipristina->setEnabled(open);
  acUtentiCollegati->setEnabled(open);
  if (!open) {
    laCopiaSicurezza->hide();
    buCopiaSicurezza->hide();
  }
  updateTitle();
}

void TZfMainWindow::Heartbeat() {
  if (!connection || !connection->Connected() || reconnecting) return;
  const bool wasLost = connectionLost;
  try {
    TZfWorkstations::Heartbeat(connection.get(), QCoreApplication::applicationName());
    connectionLost = false;
  } catch (const EZfError &error) {
    connectionLost = true;
    if (!wasLost) ZfLog(QStringLiteral("Connessione con la base dati persa: %1").arg(error.Message()));
  }
  if (!connectionLost) waitForChanges();
  if (connectionLost != wasLost) updateStatus();
}

void TZfMainWindow::waitForChanges() {
  if (!changeEvents || changeEvents->Listening()) return;
  try {
    changeEvents->Restart();
    changeEventsRefused = false;
  } catch (const EZfError &error) {
    // The windows still work, refreshed by Aggiorna; said once, tried again at each heartbeat.
    if (!changeEventsRefused)
      ZfLog(QStringLiteral("Gli avvisi di modifica delle altre postazioni non arrivano: %1").arg(error.Message()));
    changeEventsRefused = true;
  }
}

void TZfMainWindow::showConnectionLost(const QString &reason) {
  if (connectionLost || reconnecting) return;
  connectionLost = true;
  ZfLog(QStringLiteral("Connessione con la base dati persa: %1").arg(reason));
  updateStatus();
}

void TZfMainWindow::ShowConnectedUsers() {
  if (!connection || !connection->Connected()) return;
  TZfConnectedUsersDialog dialog(TZfWorkstations::Attached(connection.get()), this);
  ZfShowModal(&dialog);
}

void TZfMainWindow::updateTitle() {
  // The window system adds the program's display name after the title ("… — Segreteria"): it is not written twice.
  QStringList parts;
  if (connection && connection->Connected()) {
    if (options.demo) parts << QStringLiteral("DEMO");
    parts << connection->Database();
  }
  setWindowTitle(parts.join(QStringLiteral(" - ")));
}

bool TZfMainWindow::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    // Reached here, an Alt chord found no menu or control to go to (those take it as a shortcut first).
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers chord = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    if (chord == Qt::AltModifier && !key->text().isEmpty() && key->text().at(0).isPrint()) return true;
    return QMainWindow::eventFilter(watched, event);
  }
  if (event->type() == QEvent::Close)
    if (auto *sub = qobject_cast<QMdiSubWindow *>(watched); sub && sub->widget() && !sub->isMaximized())
      QSettings().setValue(placeKey.arg(sub->widget()->objectName()), sub->geometry());
  return QMainWindow::eventFilter(watched, event);
}

void TZfMainWindow::rememberLayout() {
  QSettings settings;
  for (QMdiSubWindow *sub : mdiArea->subWindowList())
    if (sub->widget() && !sub->widget()->objectName().isEmpty() && !sub->isMaximized())
      settings.setValue(placeKey.arg(sub->widget()->objectName()), sub->geometry());
  settings.setValue(QLatin1String(geometryKey), saveGeometry());
  settings.setValue(QLatin1String(stateKey), saveState());
  QMdiSubWindow *active = mdiArea->activeSubWindow();
  if (active || !mdiArea->subWindowList().isEmpty())
    settings.setValue(QLatin1String(maximizedKey), active && active->isMaximized());
}

void TZfMainWindow::restoreLayout() {
  const QSettings settings;
  // The first time, the program takes the whole screen; afterwards it opens as it was left.
  if (!restoreGeometry(settings.value(QLatin1String(geometryKey)).toByteArray()))
    setWindowState(windowState() | Qt::WindowMaximized);
  restoreState(settings.value(QLatin1String(stateKey)).toByteArray());
}

void TZfMainWindow::QuitWithoutQuestions() {
  if (!quitting) {
    quitting = true;
    quitStarted = QDateTime::currentMSecsSinceEpoch();
    ZfLog(QStringLiteral("Il programma viene chiuso su richiesta del sistema."));
  }
  // An open dialog or question (a nested event loop) ends first, as if cancelled; the windows can go only
  // once every such loop has returned.
  QWidget *modal = QApplication::activeModalWidget();
  // During Start the questions run before the program's own event loop: that one has to be reached too.
  const bool nested = starting || QThread::currentThread()->loopLevel() > 1;
  if (modal || nested) {
    if (QDateTime::currentMSecsSinceEpoch() - quitStarted > quitGraceMs) {
      // A dialog that will not end: nothing is saved, the database connection is closed and the process ends.
      if (connection) ZfTry([this] { connection->Close(); });
      ::_exit(0);
    }
    if (auto *dialog = qobject_cast<QDialog *>(modal))
      dialog->reject();
    else if (modal)
      modal->close();
    QTimer::singleShot(50, this, &TZfMainWindow::QuitWithoutQuestions);
    return;
  }
  shutDown();
  hide();
  // Without a running event loop there is none to end (and exit() would end the next one at once).
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void TZfMainWindow::closeEvent(QCloseEvent *event) {
  if (quitting) {
    shutDown();
    closeOwnWindows();
    event->accept();
    return;
  }
  rememberLayout();
  mdiArea->closeAllSubWindows();
  for (QMdiSubWindow *sub : mdiArea->subWindowList())
    if (!sub->isHidden()) {
      // A window that refused to close (unsaved changes the user keeps) keeps the program open.
      event->ignore();
      return;
    }
  shutDown();
  closeOwnWindows();
  event->accept();
}

// Windows of their own that belong to the main window (help) go with it: Esci ends the program.
void TZfMainWindow::closeOwnWindows() {
  for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (child->isWindow() && child->isVisible()) child->close();
}

void TZfMainWindow::offerReconnect(const EZfError &error) {
  if (!connection || reconnecting) {
    ZfMessageBox(error.Message(), MB_OK | MB_ICONERROR);
    return;
  }
  if (ZfMessageBox(error.Message() + QStringLiteral("\n\nRiconnettersi alla base dati? Quanto scritto nelle finestre "
                                                    "resta com'è e si potrà salvare di nuovo."),
                   MB_YESNO | MB_ICONERROR) != IDYES)
    return;
  reconnecting = true;
  const auto done = qScopeGuard([this] { reconnecting = false; });
  try {
    // The same connection object opens again, with the login it was given: the windows' lists keep working on it.
    connection->Close();
    connection->Open();
    connectionLost = false;
    ZfLog(QStringLiteral("Connessione con %1 ripristinata").arg(connection->Database()));
    ZfMessageBox(QStringLiteral("Connessione ripristinata: ripetere l'operazione."), MB_OK | MB_ICONINFORMATION);
  } catch (const EZfError &again) {
    ZfLog(again.Message());
    ZfMessageBox(QStringLiteral("La connessione non si è potuta ripristinare: %1").arg(again.Message()),
                 MB_OK | MB_ICONERROR);
  }
  updateStatus();
}

void TZfMainWindow::shutDown() {
  if (shutDownDone) return;
  shutDownDone = true;
  if (quitting) rememberLayout();
  for (QMdiSubWindow *sub : mdiArea->subWindowList()) delete sub;
  qDeleteAll(moduleMenus);
  moduleMenus.clear();
  modules->FinalizeAll();
  if (!connection) return;
  if (qqoZfGlobConn == connection.get()) qqoZfGlobConn = nullptr;
  ZfTry([] { xgvmGlobalVar.SetConnection(nullptr); });
  changeEvents.reset();
  ZfTry([this] { connection->Close(); });
  connection.reset();
}

void TZfMainWindow::UpdateBackupReminder() {
  bool due = false;
  QString text;
  if (connection && connection->Connected()) {
    try {
      const std::optional<int> days = TZfBackupHistory::DaysSinceLast(connection.get());
      due = !days || *days > TZfHostSettings::BackupReminderDays();
      text = !days ? QStringLiteral("Nessuna copia di sicurezza di questa base dati.")
                   : QStringLiteral("L'ultima copia di sicurezza è di %1 giorni fa.").arg(*days);
    } catch (const EZfError &e) {
      ZfLog(e.Message());
    }
  }
  laCopiaSicurezza->setText(text);
  laCopiaSicurezza->setVisible(due);
  buCopiaSicurezza->setVisible(due);
}

void TZfMainWindow::BackupDatabase() {
  if (!connection || !connection->Connected()) return;
  ZfTry([this] {
    if (!TZfBackupCommands::Backup(connection.get(), this).isEmpty()) UpdateBackupReminder();
  });
}

QList<std::tuple<QString, QString, int>> TZfMainWindow::openWindows() const {
  QList<std::tuple<QString, QString, int>> open;
  for (const TZfLoadedModule &module : modules->Modules()) {
    if (!module.initialized) continue;
    for (TZfAttBase *command : module.module->Commands())
      if (auto *form = qobject_cast<TZfAttForm *>(command); form && !form->Forms().isEmpty())
        open.append({module.name, form->objectName(), int(form->Forms().size())});
  }
  return open;
}

void TZfMainWindow::reopenWindows(const QList<std::tuple<QString, QString, int>> &windows) {
  for (const auto &[moduleName, commandName, count] : windows)
    for (const TZfLoadedModule &module : modules->Modules()) {
      if (module.name != moduleName || !module.initialized) continue;
      for (TZfAttBase *command : module.module->Commands())
        if (command->objectName() == commandName)
          for (int i = 0; i < count; ++i) ExecuteCommand(command);
    }
}

void TZfMainWindow::RestoreDatabase() {
  if (!connection || !connection->Connected()) return;
  const TZfDatabaseChoice database = current;
  QString file;
  int tables = 0;
  const QString password = connection->Password();
  if (!ZfTry([&] {
        file = TZfBackupCommands::ChooseRestore(database, this);
        tables = TZfBackupCommands::TableCount(connection.get());
      }) ||
      file.isEmpty())
    return;
  const QList<std::tuple<QString, QString, int>> windows = openWindows();
  // A window that keeps unsaved edits keeps the database as it is.
  if (!closeDatabase()) return;
  const bool restored = ZfTry([&] { TZfBackupCommands::Restore(file, database, password, tables, this); });
  openDatabase(database);
  if (!connection) return;
  reopenWindows(windows);
  if (restored)
    ZfMessageBox(QStringLiteral("Base dati %1 ripristinata dalla copia %2.").arg(database.Database(), file),
                 MB_OK | MB_ICONINFORMATION);
}
