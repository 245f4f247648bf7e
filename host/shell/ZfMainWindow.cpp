#include "host/shell/ZfMainWindow.h"

#include "host/controls/ZfImages.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/db/ZfSQLConnection.h"
#include "host/forms/ZfAttForm.h"
#include "host/forms/ZfFormsHost.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfHelp.h"
#include "host/interaction/ZfInteraction.h"
#include "host/interaction/ZfLog.h"
#include "host/shell/ZfContextBar.h"
#include "host/shell/ZfDatabaseDialog.h"
#include "host/shell/ZfDatabaseOpener.h"
#include "host/shell/ZfModuleLoader.h"
#include "host/shell/ZfOptionsDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <algorithm>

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

  laDatabase = statusLabel(statusBar(), QStringLiteral("laDatabase"));
  laUtente = statusLabel(statusBar(), QStringLiteral("laUtente"));
  laAnnoScolastico = statusLabel(statusBar(), QStringLiteral("laAnnoScolastico"));
  laIstituto = statusLabel(statusBar(), QStringLiteral("laIstituto"));
  laAnnoFinanziario = statusLabel(statusBar(), QStringLiteral("laAnnoFinanziario"));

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
  updateStatus();
}

TZfMainWindow::~TZfMainWindow() {
  shutDown();
  ZfSetFormsHost(previousFormsHost);
}

void TZfMainWindow::buildMenus() {
  mnFile = menuBar()->addMenu(QStringLiteral("&File"));
  mnFile->setObjectName(QStringLiteral("mnFile"));
  QAction *open = mnFile->addAction(QStringLiteral("&Apri base dati..."), this, &TZfMainWindow::chooseDatabase);
  open->setObjectName(QStringLiteral("acApriBaseDati"));
  QAction *optionsAction = mnFile->addAction(QStringLiteral("&Opzioni..."), this, &TZfMainWindow::showOptions);
  optionsAction->setObjectName(QStringLiteral("acOpzioni"));
  mnFile->addSeparator();
  QAction *quit = mnFile->addAction(QStringLiteral("&Esci"), this, &QWidget::close);
  quit->setObjectName(QStringLiteral("acEsci"));
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  mnFinestre = menuBar()->addMenu(QStringLiteral("F&inestre"));
  mnFinestre->setObjectName(QStringLiteral("mnFinestre"));
  connect(mnFinestre, &QMenu::aboutToShow, this, &TZfMainWindow::fillWindowMenu);
  fillWindowMenu();

  mnHelp = menuBar()->addMenu(QStringLiteral("&?"));
  mnHelp->setObjectName(QStringLiteral("mnHelp"));
  QAction *help = mnHelp->addAction(ZfDefaultImage(QStringLiteral("GUIDA")), QStringLiteral("&Guida"), this,
                                    &TZfMainWindow::showHelp);
  help->setObjectName(QStringLiteral("acGuida"));
  help->setShortcut(QKeySequence::HelpContents);
  QAction *about = mnHelp->addAction(QStringLiteral("&Informazioni su Segreteria"), this, [] {
    ZfMessageBox(QStringLiteral("Segreteria\nGestione dell'anagrafe e delle classi della scuola."),
                 MB_OK | MB_ICONINFORMATION);
  });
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
  mnFinestre->addSeparator();
  mnFinestre->addAction(dwLog->toggleViewAction());
  QList<QMdiSubWindow *> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
  windows.removeIf([](const QMdiSubWindow *sub) { return sub->isHidden(); });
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
}

bool TZfMainWindow::Start(const TZfStartOptions &startOptions) {
  options = startOptions;
  openDatabase(options.database.value_or(TZfHostSettings::Database()));
  return connection != nullptr;
}

void TZfMainWindow::openDatabase(TZfDatabaseChoice choice) {
  const TZfDatabaseChoice asked = choice;
  TZfDatabaseOpener opener(options.passwordStore);
  std::unique_ptr<TZfSQLConnection> opened = opener.OpenWithRecovery(choice, TZfHostSettings::LockTimeout());
  if (!opened) {
    updateStatus();
    return;
  }
  // What the user chose on the way (another database, a user, the keyring) is kept for the next start.
  if (!(choice == asked)) TZfHostSettings::SetDatabase(choice);
  connection = std::move(opened);
  qqoZfGlobConn = connection.get();
  ZfTry([this] { xgvmGlobalVar.SetConnection(connection.get()); });
  ZfTry([this] { tbContesto->Reload(connection.get()); });
  startModules();
  updateStatus();
}

void TZfMainWindow::startModules() {
  if (modulesStarted) return;
  modulesStarted = true;
  if (!options.pluginDirectory.isEmpty()) modules->LoadDirectory(options.pluginDirectory);
  if (!modules->Refused().isEmpty())
    ZfMessageBox(modules->Refused().join(QStringLiteral("\n\n")), MB_OK | MB_ICONWARNING);
  TZfModuleContext context;
  context.connection = connection.get();
  context.mainWindow = this;
  modules->InitializeAll(
      context, [](const QString &name) { return TZfModuleConfig(name, TZfHostSettings::ModuleValues(name)); });
  for (const TZfLoadedModule &module : modules->Modules())
    if (module.initialized) addModuleMenu(module);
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
      action->setText(command->Caption());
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
}

void TZfMainWindow::ExecuteCommand(TZfAttBase *command) {
  ZfTry([command] { command->Execute(); });
}

void TZfMainWindow::chooseDatabase() {
  TfmZfDatabase dialog(
      connection ? TZfHostSettings::Database() : options.database.value_or(TZfHostSettings::Database()), this);
  if (ZfShowModal(&dialog) != IDOK) return;
  if (connection) {
    TZfHostSettings::SetDatabase(dialog.Choice());
    ZfMessageBox(QStringLiteral("La base dati scelta sarà aperta al prossimo avvio del programma."),
                 MB_OK | MB_ICONINFORMATION);
    return;
  }
  openDatabase(dialog.Choice());
}

void TZfMainWindow::showOptions() {
  TfmZfOptions dialog(connection.get(), this);
  if (ZfShowModal(&dialog) != IDOK) return;
  if (dialog.DatabaseChanged()) {
    if (connection)
      ZfMessageBox(QStringLiteral("La base dati scelta sarà aperta al prossimo avvio del programma."),
                   MB_OK | MB_ICONINFORMATION);
    else
      openDatabase(TZfHostSettings::Database());
  }
  updateStatus();
}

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
  laAnnoScolastico->setText(QStringLiteral("A.S. %1").arg(shownText(tbContesto->cbAnnoScolastico)));
  laIstituto->setText(QStringLiteral("Istituto: %1").arg(shownText(tbContesto->cbIstituto)));
  laAnnoFinanziario->setText(QStringLiteral("A.F. %1").arg(shownText(tbContesto->cbAnnoFinanziario)));
  tbContesto->setEnabled(open);
}

void TZfMainWindow::closeEvent(QCloseEvent *event) {
  mdiArea->closeAllSubWindows();
  for (QMdiSubWindow *sub : mdiArea->subWindowList())
    if (!sub->isHidden()) {
      // A window that refused to close (unsaved changes the user keeps) keeps the program open.
      event->ignore();
      return;
    }
  shutDown();
  event->accept();
}

void TZfMainWindow::shutDown() {
  if (shutDownDone) return;
  shutDownDone = true;
  for (QMdiSubWindow *sub : mdiArea->subWindowList()) delete sub;
  modules->FinalizeAll();
  if (!connection) return;
  if (qqoZfGlobConn == connection.get()) qqoZfGlobConn = nullptr;
  ZfTry([] { xgvmGlobalVar.SetConnection(nullptr); });
  ZfTry([this] { connection->Close(); });
  connection.reset();
}
