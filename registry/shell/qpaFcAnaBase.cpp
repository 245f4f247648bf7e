#include "registry/shell/qpaFcAnaBase.h"

#include "host/controls/ZfAccelerators.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/forms/ZfAttForm.h"
#include "host/frames/ZfFrameDBRWGrid.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "host/report/ZfReportChooser.h"
#include "host/report/ZfReportService.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaDDBFilter.h"
#include "registry/data/qpaUKonst.h"
#include "registry/frames/qpaRAnaBase.h"
#include "registry/reports/qpaRptReports.h"
#include "registry/shell/qpaMAtt.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The hourglass for the time the object lives, also when an error passes.
class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor &) = delete;
  TWaitCursor &operator=(const TWaitCursor &) = delete;
};

// Page changes made by the window itself are no user's page change: they do not move the synchronisation.
class TQuietPages {
 public:
  explicit TQuietPages(bool &flag) : flag(flag), was(flag) { flag = true; }
  ~TQuietPages() { flag = was; }
  TQuietPages(const TQuietPages &) = delete;
  TQuietPages &operator=(const TQuietPages &) = delete;

 private:
  bool &flag;
  bool was;
};

}  // namespace

TAnaBaseTabSheet::TAnaBaseTabSheet(QWidget *owner) : QWidget(owner) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

TfmAnaBase::TfmAnaBase(QWidget *owner) : TfmZfChildDBAna(owner) {
  setObjectName(QStringLiteral("fmAnaBase"));
  setWindowTitle(QStringLiteral("Dati anagrafici"));
  setWindowState(Qt::WindowMaximized);

  dmModAnaDB = new TdmModAnaDB(this);
  if (dmModAnaAtt) {
    dmModAnaDB->FilterDialogHelpContext = [](TAnaFilterCAG category) {
      return dmModAnaAtt ? dmModAnaAtt->GetFilterDialogHelpContext(category) : 0;
    };
    dmModAnaDB->FilterDialogHelpFile = dmModAnaAtt->xafAnaBase->HelpFile();
  }
  TZfSQLConnection *connection = dmModAnaAtt && dmModAnaAtt->Connessione() ? dmModAnaAtt->Connessione()
                                                                             : qqoZfGlobConn;
  if (connection) dmModAnaDB->SetConnessione(connection);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  layout->addWidget(Splitter1);
  paBase = new QWidget(Splitter1);
  paBase->setObjectName(QStringLiteral("paBase"));
  paBase->setMinimumHeight(120);
  auto *baseLayout = new QVBoxLayout(paBase);
  baseLayout->setContentsMargins(0, 0, 0, 0);
  // Where the window is short (the message log docked, a small screen) the person's fields scroll, never overlap.
  auto *baseScroll = new QScrollArea(paBase);
  baseScroll->setObjectName(QStringLiteral("sbBase"));
  baseScroll->setWidgetResizable(true);
  baseScroll->setFrameShape(QFrame::NoFrame);
  baseLayout->addWidget(baseScroll);
  frAnaSubject = new TfrAnaBase(this);
  frAnaSubject->setObjectName(QStringLiteral("frAnaSubject"));
  baseScroll->setWidget(frAnaSubject);
  paDetail = new QWidget(Splitter1);
  paDetail->setObjectName(QStringLiteral("paDetail"));
  auto *detailLayout = new QVBoxLayout(paDetail);
  detailLayout->setContentsMargins(0, 0, 0, 0);
  pcDetailContainer = new QTabWidget(paDetail);
  pcDetailContainer->setObjectName(QStringLiteral("pcDetailContainer"));
  detailLayout->addWidget(pcDetailContainer);
  Splitter1->addWidget(paBase);
  Splitter1->addWidget(paDetail);
  Splitter1->setCollapsible(0, false);
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);

  frAnaSubject->SetDataSet(dmModAnaDB->xqcAnaBase);
  frAnaSubject->xdsTsd->SetDataSet(dmModAnaDB->xqcAnaTsd);
  frAnaSubject->xdsPrf->SetDataSet(dmModAnaDB->xqcAnaPrf);

  savedTopHeight = paBase->sizeHint().height();
  frAnaSubject->pcMain->setCurrentWidget(frAnaSubject->tsDetail);
  frAnaSubject->SetOnAfterFilterApply([this](QObject *sender) { MainFrame_AfterSetFilter(sender); });
  frAnaSubject->OnSmartFilter = [this] {
    ApplicaNuovoFiltro([this](QObject *sender) { frAnaSubject->acSmartFilterExecute(sender); });
  };
  frAnaSubject->OnFilterBack = [this] { FilterBack(); };
  frAnaSubject->OnFind = [this] { acFindExecute(); };
  frAnaSubject->OnFrameChange = [this] { ToggleDetailFocus(); };
  frAnaSubject->OnIdle = [this] { EseguiOnIdle(); };
  // Enter in the list ends the list mode.
  connect(frAnaSubject->grFrame, &TZfDBGrid::DetailRequested, this, [this] {
    if (frAnaSubject->acFind->isChecked()) ZfTry([this] { acFindExecute(); });
  });

  // Several persons can be chosen in the list, for their certificates.
  frAnaSubject->grFrame->setSelectionMode(QAbstractItemView::ExtendedSelection);
  acPrint = new QAction(QStringLiteral("Stam&pa…"), this);
  acPrint->setObjectName(QStringLiteral("acPrint"));
  acPrint->setToolTip(QStringLiteral("Stampe della persona corrente, degli alunni scelti o dell'elenco"));
  connect(acPrint, &QAction::triggered, this, [this] { ZfTry([this] { acPrintExecute(); }); });
  auto *obPrint = new QToolButton(frAnaSubject->paContextBar);
  obPrint->setObjectName(QStringLiteral("obPrint"));
  obPrint->setDefaultAction(acPrint);
  obPrint->setToolButtonStyle(Qt::ToolButtonTextOnly);
  obPrint->setAutoRaise(true);
  frAnaSubject->ContextBarLayout()->insertWidget(2, obPrint);

  connect(pcDetailContainer, &QTabWidget::currentChanged, this, &TfmAnaBase::detailPageChanged);
  // Ctrl+Tab and Ctrl+Shift+Tab show the next and the previous detail page, with the focus in it.
  const auto pageKey = [this](const QString &name, const QList<QKeySequence> &keys, int step) {
    auto *action = new QAction(this);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, [this, step] { ZfTry([&] { StepDetailPage(step); }); });
  };
  pageKey(QStringLiteral("acPaginaSuccessiva"), {QKeySequence(Qt::CTRL | Qt::Key_Tab)}, 1);
  pageKey(QStringLiteral("acPaginaPrecedente"),
          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)}, -1);
  connect(qApp, &QApplication::focusChanged, this, &TfmAnaBase::focusChanged);
}

TfmAnaBase::~TfmAnaBase() {
  // The frames work on the data module's collections: they go first.
  disconnect(qApp, nullptr, this, nullptr);
  ScaricaFrames();
  delete frAnaSubject;
  frAnaSubject = nullptr;
  delete dmModAnaDB;
  dmModAnaDB = nullptr;
}

void TfmAnaBase::SetDirectAnaFilter(const TAnaFilter &filter) { directFilter = filter; }

// ---- Category configurations ----

void TfmAnaBase::CagTypeAdd(TAnaFilterCAG category, const QStringList &frames, const QStringList &names,
                            TCfgDenyActions deny) {
  for (auto it = cagTypes.begin(); it != cagTypes.end(); ++it) {
    if ((*it)->Categoria == category) {
      cagTypes.erase(it);
      break;
    }
  }
  cagTypes.push_back(std::make_unique<TAnaBaseCagType>(category, frames, names, deny));
}

void TfmAnaBase::CagTypeClear() { cagTypes.clear(); }

void TfmAnaBase::CagTypeSetCurrent() {
  const TAnaFilterStruct *filter = dmModAnaDB->GetAnaFilter();
  const TAnaFilterCAG category = filter ? filter->Filtro.Categoria : afi_CAG_None;
  const TCfgDenyActions filterDeny = filter ? filter->Filtro.DenyActions : TCfgDenyActions();
  const TAnaBaseCagType *configuration = nullptr;
  for (const auto &entry : cagTypes) {
    if (entry->Categoria == category) {
      configuration = entry.get();
      break;
    }
  }
  if (!configuration) return;
  // The configuration may be replaced while the frames are built: work on a copy.
  const TAnaBaseCagType current = *configuration;
  ScaricaFrames();
  CaricaFrames(current.Frames, current.Names);
  applyDeny(current.DenyActions + filterDeny);
  // "Nuovo" greyed out says why on the button itself, not only in the help.
  QString why;
  if (current.DenyActions.Contains(deaDenyAnaInsert))
    why = QStringLiteral("Nuovo (Ctrl+N): non disponibile per la categoria %1, che qui si consulta soltanto.")
              .arg(FilterBase_Description[category][2]);
  else if (filterDeny.Contains(deaDenyAnaInsert))
    why = QStringLiteral("Nuovo (Ctrl+N): non disponibile perché il filtro corrente impone condizioni. Per inserire "
                         "una persona scegliere \u00abNuovo filtro\u00bb e poi \u00abNessuna condizione\u00bb.");
  frAnaSubject->xacInsert->setToolTip(why);
  if (dmModAnaDB->xqcAnaBase->Active()) frAnaSubject->xdsMainDataChange(QString());
}

void TfmAnaBase::applyDeny(TCfgDenyActions deny) {
  currentDeny = deny;
  TfrAnaBase *frame = frAnaSubject;
  // Read-only follows the deny set of each category, so a read-only category does not leave the others so.
  const bool readOnly = deny.Contains(deaDenyAnaEdit);
  for (TZfDataSource *source : {frame->xdsMain, frame->xdsPrf, frame->xdsTsd}) source->SetReadOnly(readOnly);
  frame->xacInsert->SetLocked(deny.Contains(deaDenyAnaInsert));
  frame->xacDelete->SetLocked(deny.Contains(deaDenyAnaDelete));
  frame->acFind->setEnabled(!deny.Contains(deaDenyFind));
  frame->SetFilterLocked(deny.Contains(deaDenySmartFilter));
  frame->obSmartFilter->setVisible(!frame->FilterLocked());
  frame->obFilterBack->setVisible(!frame->FilterLocked());
  frame->SetShowStc(!deny.Contains(deaDenyStatoCivile));
  frame->SetShowVom(!deny.Contains(deaDenyVivente));
  frame->SetShowTsd(!deny.Contains(deaDenyTitStudio));
  frame->SetShowPrf(!deny.Contains(deaDenyProfessioni));
  frame->SetShowPrivacyCk(!deny.Contains(deaDenyPrivacyCheck));
  frame->UpdateActions();
}

// ---- Detail pages ----

void TfmAnaBase::CaricaFrames(const QStringList &frames, const QStringList &names) {
  TQuietPages quiet(loadingPages);
  pcDetailContainer->hide();
  const auto show = qScopeGuard([this] { pcDetailContainer->show(); });
  for (qsizetype i = 0; i < frames.size(); ++i) {
    auto *sheet = new TAnaBaseTabSheet(this);
    sheet->setObjectName(QStringLiteral("ts") + frames.at(i));
    const QString caption = names.size() == frames.size() ? names.at(i) : frames.at(i);
    // Each page is reached with Alt and a letter the window does not use otherwise.
    pcDetailContainer->addTab(sheet, ZfWithAccelerator(caption, ZfUsedAccelerators(window())));
    TZfFrame *frame = CreaFrame(frames.at(i), this, sheet);
    frame->hide();
    frame->setToolTip(caption);
    sheet->SheetFrame = frame;
    sheet->layout()->addWidget(frame);
    frame->show();
  }
  pcDetailContainer->tabBar()->setVisible(frames.size() > 1);
  // Without its tabs the page control is no Tab stop: the keys would stop on a bar no one sees.
  pcDetailContainer->setFocusPolicy(frames.size() > 1 ? Qt::TabFocus : Qt::NoFocus);
  RefreshFrameList();
  if (pcDetailContainer->count() > 0) pcDetailContainer->setCurrentIndex(0);
  currentSheet = pcDetailContainer->currentWidget();
}

TZfFrame *TfmAnaBase::CreaFrame(const QString &className, QWidget *owner, QWidget *parent) {
  const TZfClassInfo &info = FindClass(className);
  QObject *object = info.create(owner);
  auto *frame = qobject_cast<TZfFrame *>(object);
  if (!frame) {
    delete object;
    throw EZfInternalError(QStringLiteral("La classe %1 non è un riquadro.").arg(className), 0,
                           TZfErrorKind::ClassNotFound);
  }
  try {
    frame->setParent(parent);
  } catch (...) {
    delete frame;
    throw;
  }
  return frame;
}

void TfmAnaBase::ScaricaFrames() {
  if (!pcDetailContainer) return;
  TQuietPages quiet(loadingPages);
  pcDetailContainer->hide();
  const auto show = qScopeGuard([this] { pcDetailContainer->show(); });
  for (int i = pcDetailContainer->count() - 1; i >= 0; --i) {
    auto *sheet = qobject_cast<TAnaBaseTabSheet *>(pcDetailContainer->widget(i));
    if (!sheet) continue;
    delete sheet->SheetFrame.data();
    pcDetailContainer->removeTab(i);
    delete sheet;
  }
  currentSheet = nullptr;
  RefreshFrameList();
}

void TfmAnaBase::ToggleDetailFocus() {
  auto *sheet = DetailPage(pcDetailContainer->currentIndex());
  const bool inPerson = frAnaSubject->isAncestorOf(QApplication::focusWidget());
  if (inPerson && sheet && sheet->SheetFrame && canTakeWorkArea(sheet->SheetFrame))
    SetCurrentFrame(sheet->SheetFrame);
  else
    SetCurrentFrame(frAnaSubject);
}

void TfmAnaBase::StepDetailPage(int step) {
  const int count = pcDetailContainer->count();
  if (count == 0) return;
  const int page = ((pcDetailContainer->currentIndex() + step) % count + count) % count;
  pcDetailContainer->setCurrentIndex(page);
  if (auto *sheet = DetailPage(page); sheet && sheet->SheetFrame) SetCurrentFrame(sheet->SheetFrame);
}

int TfmAnaBase::DetailPageCount() const { return pcDetailContainer->count(); }

TAnaBaseTabSheet *TfmAnaBase::DetailPage(int index) const {
  return qobject_cast<TAnaBaseTabSheet *>(pcDetailContainer->widget(index));
}

int TfmAnaBase::CurrentDetailPage() const { return pcDetailContainer->currentIndex(); }

void TfmAnaBase::CambioPaginaBefore(QWidget *page) {
  auto *sheet = qobject_cast<TAnaBaseTabSheet *>(page);
  if (!sheet) return;
  if (auto *frame = qobject_cast<TfrZfDB *>(sheet->SheetFrame.data()); frame && frame->DataSet())
    dmModAnaDB->SyncDatasetRemove(frame->DataSet()->objectName());
}

void TfmAnaBase::CambioPaginaAfter(QWidget *page) {
  auto *sheet = qobject_cast<TAnaBaseTabSheet *>(page);
  if (!sheet) return;
  rememberedPage = pcDetailContainer->currentIndex();
  currentSheet = sheet;
  // Only the data module's own details follow the person; a frame with a data set of its own follows it itself.
  if (auto *frame = qobject_cast<TfrZfDB *>(sheet->SheetFrame.data())) {
    TZfQueryCollection *dataSet = frame->DataSet();
    if (dataSet && dataSet->parent() == dmModAnaDB) {
      if (dmModAnaDB->SyncDatasetIndex(dataSet) < 0) dmModAnaDB->SyncDatasetAdd(dataSet);
      dmModAnaDB->SyncDatasets();
    }
  }
  if (!isVisible()) return;
  auto *grid = qobject_cast<TfrZfDBRWGrid *>(sheet->SheetFrame.data());
  if (grid && grid->grFrame->isVisible() && grid->grFrame->isEnabled())
    grid->grFrame->setFocus(Qt::OtherFocusReason);
  else if (sheet->isVisible() && sheet->isEnabled())
    sheet->setFocus(Qt::OtherFocusReason);
}

void TfmAnaBase::detailPageChanged(int) {
  QWidget *now = pcDetailContainer->currentWidget();
  if (loadingPages) {
    currentSheet = now;
    return;
  }
  ZfTry([&] {
    if (currentSheet && currentSheet != now) CambioPaginaBefore(currentSheet);
    currentSheet = now;
    CambioPaginaAfter(now);
  });
}

// ---- Filters ----

void TfmAnaBase::ApplicaNuovoFiltro(const std::function<void(QObject *)> &step) {
  TWaitCursor wait;
  dmModAnaDB->AnaFilter_SaveDetailActivePage(CurrentDetailPage());
  dmModAnaDB->SyncDatasetClear();
  if (step) step(this);
  CagTypeSetCurrent();
  CambioPaginaBefore(pcDetailContainer->currentWidget());
  CambioPaginaAfter(pcDetailContainer->currentWidget());
}

void TfmAnaBase::FilterBack() {
  TWaitCursor wait;
  dmModAnaDB->SyncDatasetClear();
  frAnaSubject->acFilterBackExecute(this);
  CagTypeSetCurrent();
  CambioPaginaBefore(pcDetailContainer->currentWidget());
  if (const TAnaFilterStruct *filter = dmModAnaDB->GetAnaFilter()) {
    TQuietPages quiet(loadingPages);
    const int page = filter->Filtro.DetailActivePage;
    if (page >= 0 && page < pcDetailContainer->count()) pcDetailContainer->setCurrentIndex(page);
  }
  CambioPaginaAfter(pcDetailContainer->currentWidget());
}

void TfmAnaBase::EseguiOnIdle() {
  if (directFilter.Categoria == afi_CAG_None) return;
  frAnaSubject->SetNextDirectFilter(directFilter);
  directFilter.Categoria = afi_CAG_None;
  directFilter.FilterType = filterNone;
  directFilter.SqlSelect.clear();
  directFilter.SqlWhere.clear();
  directFilter.Description.clear();
  ApplicaNuovoFiltro([this](QObject *sender) { frAnaSubject->DirectFilterExecute(sender); });
}

void TfmAnaBase::FormStabilizzata(QObject *sender) {
  if (!qobject_cast<TfrAnaBase *>(sender)) return;
  if (pcDetailContainer->count() > 0) {
    TQuietPages quiet(loadingPages);
    pcDetailContainer->setCurrentIndex(0);
  }
  CambioPaginaBefore(pcDetailContainer->currentWidget());
  CambioPaginaAfter(pcDetailContainer->currentWidget());
  // The user who already started typing in the frame (a new person) keeps the field.
  if (frAnaSubject->isVisible()) frAnaSubject->FocusControls();
}

// ---- Form events ----

void TfmAnaBase::OpenFormDatasets() { OpenFrameDatasets(frAnaSubject); }

void TfmAnaBase::FormShow() {
  TfmZfChildDBAna::FormShow();
  rememberedPage = -1;
  CagTypeSetCurrent();
  for (TZfQueryCollection *dataSet : {dmModAnaDB->xqcAnaBase, dmModAnaDB->xqcAnaTsd, dmModAnaDB->xqcAnaPrf})
    if (!dataSet->Active() && !dataSet->CommandText().isEmpty()) dataSet->Open();
}

void TfmAnaBase::FormActivate() {
  TfmZfChildDBAna::FormActivate();
  ScanForDBFrames([this](TZfFrame *frame) { ApreFramePrimoPiano(frame); });
  if (!firstActivation) return;
  firstActivation = false;
  if (frAnaSubject->xdeCognome->isVisible() && frAnaSubject->xdeCognome->isEnabled())
    frAnaSubject->xdeCognome->setFocus(Qt::OtherFocusReason);
  MainFrame_AfterSetFilter(this);
}

void TfmAnaBase::ApreFramePrimoPiano(TZfFrame *frame) {
  auto *sheet = qobject_cast<TAnaBaseTabSheet *>(pcDetailContainer->currentWidget());
  if (!sheet || sheet->SheetFrame != frame) return;
  auto *dataFrame = qobject_cast<TfrZfDB *>(frame);
  if (!dataFrame || !dataFrame->DataSet() || dataFrame->DataSet()->Active()) return;
  CambioPaginaAfter(sheet);
  if (!dataFrame->DataSet()->Active()) dataFrame->DataSet()->Open();
}

void TfmAnaBase::FormClose() {
  dmModAnaDB->SyncDatasetClear();
  dmModAnaDB->AnaFilterClear();
  CagTypeClear();
  TfmZfChildDBAna::FormClose();
}

void TfmAnaBase::FormKeyDown(QKeyEvent *event) {
  const int key = event->key();
  const Qt::KeyboardModifiers shift = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (key == Qt::Key_F12 && shift == ZF_FRAMESEL_SHIFT) {
    ToggleDetailFocus();
    event->accept();
    return;
  }
  TfmZfChildDBAna::FormKeyDown(event);
  const bool frameKey = (key == Qt::Key_F12 && shift == ZF_FRAMESEL_SHIFT) ||
                        (key == Qt::Key_F11 && (shift == ZF_NEXTFRAME_SHIFT || shift == ZF_PRIORFRAME_SHIFT));
  if (!frameKey || pcDetailContainer->currentIndex() == rememberedPage) return;
  if (rememberedPage >= 0) CambioPaginaBefore(pcDetailContainer->widget(rememberedPage));
  CambioPaginaAfter(pcDetailContainer->currentWidget());
}

void TfmAnaBase::FrameLoopTerminated(TZfFrame *) {
  CambioPaginaBefore(pcDetailContainer->currentWidget());
  ChangeFrame(nullptr);
  TZfFrame *noted = CurrentFrame();
  CambioPaginaAfter(pcDetailContainer->currentWidget());
  if (noted && noted->isVisible() && noted->isEnabled()) noted->setFocus(Qt::OtherFocusReason);
}

// ---- Find mode and person list ----

void TfmAnaBase::acFindExecute() {
  frAnaSubject->acFindExecute();
  QList<int> sizes = Splitter1->sizes();
  if (sizes.size() != 2) return;
  const int total = sizes[0] + sizes[1];
  if (frAnaSubject->acFind->isChecked()) {
    savedTopHeight = sizes[0];
    Splitter1->setSizes({total, 0});
  } else {
    Splitter1->setSizes({savedTopHeight, qMax(0, total - savedTopHeight)});
  }
}

bool TfmAnaBase::inListPage(QWidget *widget) const {
  return widget && (widget == frAnaSubject->tsGrid || frAnaSubject->tsGrid->isAncestorOf(widget));
}

void TfmAnaBase::focusChanged(QWidget *old, QWidget *now) {
  if (!frAnaSubject) return;
  const bool wasIn = inListPage(old);
  const bool isIn = inListPage(now);
  if (!wasIn && isIn) {
    dmModAnaDB->SetSyncSwitch(0);
  } else if (wasIn && !isIn && now && now->window() == old->window()) {
    dmModAnaDB->SetSyncSwitch(1);
    ZfTry([this] {
      dmModAnaDB->SyncDatasets();
      // Leaving the list while in list mode ends it.
      if (frAnaSubject->acFind->isChecked()) acFindExecute();
    });
  }
}

void TfmAnaBase::MainFrame_AfterSetFilter(QObject *) {
  TZfDBGrid *grid = frAnaSubject->grFrame;
  grid->ClearColumns();
  grid->ClearColsIndex();
  grid->AddColumn(QStringLiteral("sAnaCagCode"), QStringLiteral("Codice anagrafico"), 100);
  grid->AddColumn(QStringLiteral("sAnaCognome"), QStringLiteral("Cognome"), 120);
  grid->AddColumn(QStringLiteral("sAnaNome"), QStringLiteral("Nome"), 100);
  grid->AddColumn(QStringLiteral("dAnaNascita"), QStringLiteral("Data di nascita"), 90);
  grid->AddColumn(QStringLiteral("sAnaCodFiscale"), QStringLiteral("Codice fiscale"), 130);
  grid->AddColumn(QStringLiteral("sSexSDesc"), QStringLiteral("Sesso"), 40);
  bool schoolYear = false;
  const TAnaFilterStruct *filter = dmModAnaDB->GetAnaFilter();
  if (filter && filter->Filtro.Categoria == afi_CAG_Alunni) {
    const QString key = qpaUKonst::_qpa_02018().toUpper();
    for (const QString &line : frAnaSubject->FilterDescription().split(QLatin1Char('\n'))) {
      const qsizetype eq = line.indexOf(QLatin1Char('='));
      if (eq > 0 && line.left(eq).trimmed() == key && !line.mid(eq + 1).trimmed().isEmpty()) schoolYear = true;
    }
  }
  if (schoolYear) {
    grid->AddColumn(QStringLiteral("SCLSDESC"), QStringLiteral("Classe"), 170);
    grid->AddColumn(QStringLiteral("SSEDMECCOD"), QStringLiteral("Sede"), 90);
  }
  // The entries sort by their fields; "both directions" lets a second click reverse them.
  const TZfColsIndexOptions set = ioUsable | ioBothDirections;
  const TZfColsIndexOptions cleared = ioUsable;
  grid->AddColsIndex(0, QStringLiteral("sAnaCagCode"), {}, set);
  grid->AddColsIndex(1, QStringLiteral("sAnaCognomeNomeIdx"), {}, set);
  grid->AddColsIndex(3, QStringLiteral("dAnaNascita;sAnaCognomeNomeIdx"), {}, cleared);
  grid->AddColsIndex(4, QStringLiteral("sAnaCodFiscale"), {}, set);
  grid->AddColsIndex(5, QStringLiteral("sSexSDesc;sAnaCognomeNomeIdx"), {}, cleared);
  if (schoolYear) {
    grid->AddColsIndex(6, QStringLiteral("SCLSDESC;sAnaCognomeNomeIdx"), {}, set);
    grid->AddColsIndex(7, QStringLiteral("SSEDMECCOD;sAnaCognomeNomeIdx"), {}, set);
  }
  // The list comes in the order the filter chose: a sort the user asked for in the previous list is dropped, and
  // the entry of the filter's order is marked, so that typing in the list searches the column it is sorted by.
  TZfQueryCollection *list = dmModAnaDB->xqcAnaBase;
  if (!list->IndexFieldNames().isEmpty()) grid->SetIndex(-1);
  if (filter) grid->SetReadOrder(ReadOrderEntry(filter->Filtro.SqlWhere));
}

int TfmAnaBase::ReadOrderEntry(const QString &sqlWhere) {
  const qsizetype order = sqlWhere.lastIndexOf(QLatin1String("ORDER BY"), -1, Qt::CaseInsensitive);
  if (order < 0) return -1;
  QString first = sqlWhere.mid(order + 8).section(QLatin1Char(','), 0, 0).trimmed().section(QLatin1Char(' '), 0, 0);
  first = first.section(QLatin1Char('.'), -1);
  // The first fields of the sort entries 0 to 3 (code, surname and name, birth date, tax code).
  static const QString entries[] = {QStringLiteral("sAnaCagCode"), QStringLiteral("sAnaCognomeNomeIdx"),
                                    QStringLiteral("dAnaNascita"), QStringLiteral("sAnaCodFiscale")};
  for (int i = 0; i < 4; ++i)
    if (first.compare(entries[i], Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// ---- Reports ----

QList<int> TfmAnaBase::ReportPersons() const {
  TZfQueryCollection *list = dmModAnaDB->xqcAnaBase;
  if (!list->Active() || list->IsEmpty()) return {};
  const int key = list->FieldIndex(QStringLiteral("iAnaId"));
  QList<int> persons;
  QModelIndexList rows = frAnaSubject->grFrame->selectionModel()->selectedRows();
  std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
  for (const QModelIndex &row : rows)
    if (row.row() < list->RecordCount()) persons << list->RowValue(row.row(), key).toInt();
  if (persons.isEmpty() && !list->Eof()) persons << list->Fields(key).AsInteger();
  return persons;
}

void TfmAnaBase::acPrintExecute() {
  const QList<TZfReportDef> reports = TZfReportService::Reports(qpaRptCodAppl);
  if (reports.isEmpty()) throw EZfError(QStringLiteral("Nessuna stampa disponibile per l'anagrafe."));
  TZfReportService::SetPersons(ReportPersons());
  TfmZfReportChooser chooser(reports, this);
  if (ZfShowModal(&chooser) != IDOK) return;
  TZfReportService::Preview(chooser.Chosen(), dmModAnaDB->Connessione());
}
