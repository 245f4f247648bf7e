// The filter wizard: its controls, the run and the moves between steps, the display, the fragment slots and
// applying the filter. The work of each page is in qpaFmAnaFilterSteps.cpp, the institute tree in
// qpaFmAnaFilterTree.cpp.

#include "registry/filter/qpaFmAnaFilter.h"

#include "host/controls/ZfActionList.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfImages.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "registry/data/qpaDAuxAna.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/filter/qpaKQuery.h"
#include "registry/filter/qpbFDbgInfo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

void Register() { RegisterClass<TfmAnaFilter>(QStringLiteral("TfmAnaFilter")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfmAnaFilter")); }
[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaFmAnaFilter", &Register, &UnRegister);

QWidget *newPage(QTabWidget *pages, const char *name) {
  auto *page = new QWidget(pages);
  page->setObjectName(QLatin1String(name));
  pages->addTab(page, QLatin1String(name));
  return page;
}

QLabel *newLabel(const QString &text, QWidget *parent, const char *name = nullptr) {
  auto *label = new QLabel(text, parent);
  if (name) label->setObjectName(QLatin1String(name));
  return label;
}

QLineEdit *newEdit(QWidget *parent, const char *name, int maxLength = 0) {
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

QComboBox *newCombo(QWidget *parent, const char *name) {
  auto *combo = new QComboBox(parent);
  combo->setObjectName(QLatin1String(name));
  combo->setEditable(false);
  return combo;
}

// The four tree images: main institute, institute, site, class.
QIcon treeImage(int kind) {
  static const QColor colours[4] = {QColor(0x1f, 0x3a, 0x93), QColor(0x3b, 0x82, 0xf6), QColor(0x16, 0xa3, 0x4a),
                                    QColor(0xea, 0x8a, 0x0c)};
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(colours[kind].darker(140));
  p.setBrush(colours[kind]);
  switch (kind) {
    case 0:  // a building with a pediment
      p.drawPolygon(QPolygon({QPoint(1, 6), QPoint(8, 1), QPoint(15, 6)}));
      p.drawRect(2, 7, 12, 8);
      break;
    case 1:  // a building
      p.drawRect(3, 3, 10, 12);
      break;
    case 2:  // a house
      p.drawPolygon(QPolygon({QPoint(2, 8), QPoint(8, 2), QPoint(14, 8), QPoint(14, 15), QPoint(2, 15)}));
      break;
    default:  // a desk
      p.drawRoundedRect(2, 5, 12, 7, 2, 2);
      break;
  }
  return QIcon(pixmap);
}

}  // namespace

// ---- TQpaRadioGroup ----

TQpaRadioGroup::TQpaRadioGroup(const QString &name, const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent), group(new QButtonGroup(this)) {
  setObjectName(name);
  auto *layout = new QVBoxLayout(this);
  for (int i = 0; i < items.size(); ++i) {
    auto *button = new QRadioButton(items[i], this);
    button->setObjectName(QStringLiteral("%1_%2").arg(objectName()).arg(i));
    group->addButton(button, i);
    layout->addWidget(button);
  }
  layout->addStretch(1);
}

int TQpaRadioGroup::ItemIndex() const { return group->checkedId(); }

void TQpaRadioGroup::SetItemIndex(int index) {
  if (QAbstractButton *button = group->button(index)) {
    button->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked; lift the rule to leave none.
  group->setExclusive(false);
  for (QAbstractButton *b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
}

int TQpaRadioGroup::Count() const { return int(group->buttons().size()); }

QString TQpaRadioGroup::ItemText(int index) const {
  const QAbstractButton *button = group->button(index);
  return button ? button->text() : QString();
}

// ---- TfmAnaFilter ----

TfmAnaFilter::TfmAnaFilter(QWidget *owner) : TfmWizard(owner) {
  setObjectName(QStringLiteral("fmAnaFilter"));
  setWindowTitle(QStringLiteral("Impostazione filtro sui dati anagrafici"));
  // The registry data module reads the result after the dialog has closed, then frees it.
  SetAutoDestroy(false);
  resize(620, 520);

  xdsWiz = new TZfDataSource(this);
  xdsWiz->setObjectName(QStringLiteral("xdsWiz"));
  cdsAppo1 = new TZfQueryCollection(this);
  cdsAppo1->setObjectName(QStringLiteral("cdsAppo1"));
  cdsAppo2 = new TZfQueryCollection(this);
  cdsAppo2->setObjectName(QStringLiteral("cdsAppo2"));

  buildCategoryPages();
  buildConditionPages();
  buildTreePage();

  meDisplay = new QPlainTextEdit(paClient);
  meDisplay->setObjectName(QStringLiteral("meDisplay"));
  meDisplay->setReadOnly(true);
  meDisplay->setFrameShape(QFrame::NoFrame);
  meDisplay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  meDisplay->setMaximumHeight(110);
  // A summary without a frame could not show the focus: it is read, never a Tab stop.
  meDisplay->setFocusPolicy(Qt::NoFocus);
  meDisplay->viewport()->installEventFilter(this);
  ClientLayout()->addWidget(meDisplay);

  // Bottom panel, left to right: Annulla, < Indietro, Avanti >, Applica.
  buOk->hide();
  xacAbort = alDialog->AddAction(QStringLiteral("xacAbort"), QStringLiteral("Chiudi"),
                                 [this] { ZfTry([this] { xacAbortExecute(); }); });
  xacAbort->setShortcut(QKeySequence(Qt::Key_Escape));
  addAction(xacAbort);
  buAbort = new QPushButton(QStringLiteral("Annulla"), Panel1);
  buAbort->setObjectName(QStringLiteral("buAbort"));
  connect(buAbort, &QPushButton::clicked, xacAbort, &QAction::trigger);
  ButtonLayout()->insertWidget(ButtonLayout()->indexOf(buPrev), buAbort);
  buApply = new QPushButton(QStringLiteral("&Applica"), Panel1);
  buApply->setObjectName(QStringLiteral("buApply"));
  buApply->setEnabled(false);
  ButtonLayout()->insertWidget(ButtonLayout()->indexOf(buNext) + 1, buApply);
  connect(buApply, &QPushButton::clicked, this, [this] { ZfTry([this] { buApplyClick(); }); });

  alDialog->OnUpdate = [this](TZfActionList *) { alDialogUpdate(); };
  // Enter or a double click on a row of a list chooses it and goes on.
  connect(grCAG, &TZfDBGrid::DetailRequested, xacStepNext, &QAction::trigger);
  connect(grANF, &TZfDBGrid::DetailRequested, xacStepNext, &QAction::trigger);
  insertAllowed = false;
  busyDepth = 0;
  unitDirection = 1;
}

TfmAnaFilter::~TfmAnaFilter() {
  if (cursorOverridden) QApplication::restoreOverrideCursor();
}

void TfmAnaFilter::buildCategoryPages() {
  tsA = newPage(pcSteps, "tsA");
  auto *layA = new QVBoxLayout(tsA);
  laCAG = newLabel(QStringLiteral("&Scegliere la categoria anagrafica:"), tsA, "laCAG");
  grCAG = new TZfDBGrid(tsA);
  grCAG->setObjectName(QStringLiteral("grCAG"));
  grCAG->AddColumn(QStringLiteral("SCAGLDESCZEFRO"), QStringLiteral("Categoria"));
  grCAG->SetDataSource(xdsWiz);
  laCAG->setBuddy(grCAG);
  layA->addWidget(laCAG);
  layA->addWidget(grCAG, 1);

  tsC = newPage(pcSteps, "tsC");
  auto *layC = new QVBoxLayout(tsC);
  rgCanInsert = new TQpaRadioGroup(
      QStringLiteral("rgCanInsert"), QStringLiteral("Condizioni del filtro: "),
      {QStringLiteral("Nessuna condizione   (ammesso l'inserimento di nuovi soggetti)"),
       QStringLiteral("Imponi condizioni   (non ammesso inserimento di nuovi soggetti)")},
      tsC);
  layC->addWidget(rgCanInsert);
  layC->addStretch(1);

  tsX = newPage(pcSteps, "tsX");
  auto *layX = new QVBoxLayout(tsX);
  rgOrder = new TQpaRadioGroup(QStringLiteral("rgOrder"), QStringLiteral("Ordina per: "),
                               {QStringLiteral("Cognome e nome"), QStringLiteral("Data di nascita"),
                                QStringLiteral("Codice fiscale"), QStringLiteral("Codice anagrafico")},
                               tsX);
  layX->addWidget(rgOrder);
  layX->addStretch(1);

  tsZ = newPage(pcSteps, "tsZ");
  auto *layZ = new QVBoxLayout(tsZ);
  imEnd = newLabel(QString(), tsZ, "imEnd");
  imEnd->setAlignment(Qt::AlignCenter);
  imEnd->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(96, 96));
  layZ->addWidget(imEnd, 1);
  laSummary = newLabel(QString(), tsZ, "laSummary");
  laSummary->setWordWrap(true);
  laSummary->setAlignment(Qt::AlignCenter);
  layZ->addWidget(laSummary);
  layZ->addStretch(1);
}

void TfmAnaFilter::buildConditionPages() {
  tsA_other = newPage(pcSteps, "tsA_other");
  auto *layO = new QVBoxLayout(tsA_other);
  gbBY = new QGroupBox(QStringLiteral("Anno di nascita: "), tsA_other);
  gbBY->setObjectName(QStringLiteral("gbBY"));
  auto *layBY = new QHBoxLayout(gbBY);
  cbBYop = newCombo(gbBY, "cbBYop");
  cbBYop->addItems({QStringLiteral("TUTTI"), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("="),
                    QStringLiteral(">"), QStringLiteral(">=")});
  mdBY = newEdit(gbBY, "mdBY");
  mdBY->setInputMask(QStringLiteral("9999;_"));
  mdBY->setText(QStringLiteral("2000"));
  mdBY->setEnabled(false);
  layBY->addWidget(cbBYop);
  layBY->addWidget(mdBY);
  layBY->addStretch(1);
  layO->addWidget(gbBY);
  layO->addStretch(1);
  connect(cbBYop, &QComboBox::currentIndexChanged, this, [this] { cbBYopChange(); });

  TsPer = newPage(pcSteps, "TsPer");
  auto *layP = new QGridLayout(TsPer);
  edCognome = newEdit(TsPer, "edCognome");
  edMatrFrom = newEdit(TsPer, "edMatrFrom", 10);
  edMatrTo = newEdit(TsPer, "edMatrTo", 10);
  cbCatLiq = newCombo(TsPer, "cbCatLiq");
  cbDocAta = newCombo(TsPer, "cbDocAta");
  cbQualif = newCombo(TsPer, "cbQualif");
  layP->addWidget(newLabel(QStringLiteral("Cognome"), TsPer), 0, 0);
  layP->addWidget(newLabel(QStringLiteral("Inizia per"), TsPer), 0, 1);
  layP->addWidget(edCognome, 0, 2, 1, 3);
  layP->addWidget(newLabel(QStringLiteral("Codice\nAnagrafico"), TsPer), 1, 0);
  layP->addWidget(newLabel(QStringLiteral("Da:"), TsPer), 1, 1);
  layP->addWidget(edMatrFrom, 1, 2);
  layP->addWidget(newLabel(QStringLiteral("a:"), TsPer), 1, 3);
  layP->addWidget(edMatrTo, 1, 4);
  layP->addWidget(newLabel(QStringLiteral("Categoria"), TsPer), 2, 0);
  layP->addWidget(cbCatLiq, 2, 1, 1, 4);
  layP->addWidget(newLabel(QStringLiteral("Docente / ATA"), TsPer), 3, 0);
  layP->addWidget(cbDocAta, 3, 1, 1, 4);
  layP->addWidget(newLabel(QStringLiteral("Qualifica"), TsPer), 4, 0);
  layP->addWidget(cbQualif, 4, 1, 1, 4);
  layP->setRowStretch(5, 1);

  tsA_Anf = newPage(pcSteps, "tsA_Anf");
  auto *layF = new QVBoxLayout(tsA_Anf);
  laANF = newLabel(QStringLiteral("Scegliere l'anno &finanziario"), tsA_Anf, "laANF");
  grANF = new TZfDBGrid(tsA_Anf);
  grANF->setObjectName(QStringLiteral("grANF"));
  grANF->AddColumn(QStringLiteral("ianfvalore"), QStringLiteral("Anno finanziario"));
  grANF->SetDataSource(xdsWiz);
  laANF->setBuddy(grANF);
  layF->addWidget(laANF);
  layF->addWidget(grANF, 1);
}

void TfmAnaFilter::buildTreePage() {
  tsTreeISC = newPage(pcSteps, "tsTreeISC");
  auto *layT = new QVBoxLayout(tsTreeISC);
  laTreeISC = newLabel(QStringLiteral("Scelta di: anno scolastico, istituto, sede e classe"), tsTreeISC, "laTreeISC");
  cbAS = newCombo(tsTreeISC, "cbAS");
  tvISeCla = new QTreeWidget(tsTreeISC);
  tvISeCla->setObjectName(QStringLiteral("tvISeCla"));
  tvISeCla->setHeaderHidden(true);
  tvISeCla->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvISeCla->viewport()->installEventFilter(this);
  ilTvISC = new TZfImageList(this);
  ilTvISC->setObjectName(QStringLiteral("ilTvISC"));
  for (int kind = 0; kind < 4; ++kind) ilTvISC->Add(treeImage(kind));
  layT->addWidget(laTreeISC);
  layT->addWidget(cbAS);
  layT->addWidget(tvISeCla, 1);
  connect(cbAS, &QComboBox::currentIndexChanged, this, [this] { ZfTry([this] { cbASChange(); }); });
}

// ---- Declaring the categories ----

void TfmAnaFilter::SetDBDatamodule(TdmModAnaDB *module) { dataModule = module; }

void TfmAnaFilter::SetCags(TAnaFilterCAGs categories, const TAnaFilterSpecList *list) {
  QString ids = QStringLiteral("0");
  cagsCount = 0;
  singleCag = -1;
  for (int ordinal = afi_CAG_Alunni; ordinal <= afi_CAG_Altro; ++ordinal) {
    if (!categories.Contains(TAnaFilterCAG(ordinal))) continue;
    ids += QLatin1Char(',') + QString::number(ordinal);
    singleCag = ordinal;
    ++cagsCount;
  }
  if (cagsCount != 1) singleCag = -1;
  cagListSql = LoadQueryStr(
      QStringLiteral("SELECT CAG.iCagId, CAG.sCagLDescZefro FROM TCAG_ANACATEG CAG WHERE (CAG.dDelete IS NULL) "
                     "AND (CAG.dEnd IS NULL) AND (CAG.iCagID IN ( %1 ))")
          .arg(ids));
  specifics = list ? list : &ownSpecifics;
}

TAnaFilterSpecifics TfmAnaFilter::SpecificsOfCag(int cagId) const {
  if (!specifics) return {};
  const int at = specifics->IndexOf(QString::number(cagId));
  if (at < 0) return {};
  const TAnaFilterSpecObj *object = specifics->Objects(at);
  return object ? object->Specifics : TAnaFilterSpecifics();
}

TZfSQLConnection *TfmAnaFilter::connection() const {
  return dataModule && dataModule->dmAuxAna ? dataModule->dmAuxAna->Connessione() : nullptr;
}

TZfQueryCollection *TfmAnaFilter::sharedDataSet() const {
  if (!dataModule || !dataModule->dmAuxAna)
    throw EZfInternalError(QStringLiteral("La procedura guidata del filtro non ha il modulo dati anagrafico."));
  return dataModule->dmAuxAna->qcdAnaFilter;
}

// ---- The run ----

void TfmAnaFilter::FormShow() {
  TfmWizard::FormShow();
  meDisplay->clear();
  orderClause.clear();
  filter = TAnaFilter();
  StepPathReset();
  ResetCurrentStep(-1);
  xacStepNextExecute();
  xacStepNext->setEnabled(true);
}

void TfmAnaFilter::FormClose() {
  if (ModalResult() != IDOK) filter = AnaFilterEmpty();
  closeWizDataSet();
  forceStepPending = false;
  TfmWizard::FormClose();
}

void TfmAnaFilter::xacStepNextExecute() {
  unitDirection = 1;
  if (!StepExit()) return;
  TfmWizard::xacStepNextExecute();
  StepEnter();
}

void TfmAnaFilter::xacStepPriorExecute() {
  unitDirection = -1;
  StepExit();
  TfmWizard::xacStepPriorExecute();
  StepEnter();
}

void TfmAnaFilter::xacAbortExecute() { done(IDCANCEL); }

void TfmAnaFilter::buApplyClick() { FilterApply(); }

void TfmAnaFilter::StepPathReset() {
  StepPathClear();
  StepPathPush(pgCategory);
  StepPathPush(pgConditions);
}

void TfmAnaFilter::StepEnter() {
  buNext->setDefault(true);
  const int page = StepPage(CurrentStep());
  if (CurrentStep() >= 0) FilterSet(CurrentStep(), QString());
  SetStepSkipping(true);
  try {
    enterPage(page);
  } catch (...) {
    SetStepSkipping(false);
    throw;
  }
  SetStepSkipping(false);
}

bool TfmAnaFilter::StepExit() {
  bool leave = true;
  try {
    leave = exitPage(StepPage(CurrentStep()));
  } catch (...) {
    if (leave) closeWizDataSet();
    throw;
  }
  if (leave) closeWizDataSet();
  return leave;
}

void TfmAnaFilter::closeWizDataSet() {
  if (TZfQueryCollection *dataSet = xdsWiz->DataSet()) dataSet->Close();
}

// ---- Automatic steps ----

void TfmAnaFilter::ForceStep() {
  forceStepPending = true;
  // Wakes the event loop so that the idle update comes even when nothing else happens.
  QTimer::singleShot(0, this, [] {});
}

void TfmAnaFilter::alDialogUpdate() { ForceStepExecute(); }

void TfmAnaFilter::ForceStepExecute() {
  if (CurrentStep() != rememberedStep)
    rememberedStep = CurrentStep();
  else
    SetStepDirection(-StepDirection());
  if (!forceStepPending) return;
  forceStepPending = false;
  if (!StepExit()) return;
  SetCurrentStep(CurrentStep() + StepDirection());
  StepEnter();
}

void TfmAnaFilter::SetStepSkipping(bool on) {
  if (on) {
    if (busyDepth++ == 0 && !cursorOverridden) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      cursorOverridden = true;
    }
    return;
  }
  if (busyDepth > 0 && --busyDepth == 0 && cursorOverridden) {
    QApplication::restoreOverrideCursor();
    cursorOverridden = false;
  }
}

// ---- Display and fragment slots ----

void TfmAnaFilter::DisplaySet(const QString &key, const QString &value) {
  const QString upper = key.toUpper();
  QStringList lines = meDisplay->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].section(QLatin1Char('='), 0, 0).compare(upper, Qt::CaseInsensitive) == 0) {
      lines = lines.mid(0, i);
      break;
    }
  }
  lines << upper + QLatin1Char('=') + value;
  meDisplay->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfmAnaFilter::FilterSet(int position, const QString &text) {
  if (position < 0 || position >= fragmentSlots.size()) return;
  for (int i = position; i < fragmentSlots.size(); ++i) fragmentSlots[i].clear();
  fragmentSlots[position] = text;
}

void TfmAnaFilter::ClearSlot() {
  const int position = CurrentStep();
  if (position >= 0 && position < fragmentSlots.size()) fragmentSlots[position].clear();
}

// ---- Applying ----

void TfmAnaFilter::FilterApply() {
  TAnaFilterAnswers answers;
  answers.iCagId = chosenCagId;
  answers.iAnsId = ansId;
  answers.Slots = fragmentSlots;
  answers.OrderClause = orderClause;
  answers.InsertAllowed = insertAllowed;
  answers.iASStart = ansStart;
  answers.iASStop = ansStop;
  answers.iClsId = clsId;
  answers.Description = meDisplay->toPlainText().split(QLatin1Char('\n')).join(QStringLiteral("\r\n"));
  TAnaFilter built;
  if (!AnaFilterBuild(answers, built)) return;
  filter = built;
  done(IDOK);
}

// ---- Diagnostic views ----

bool TfmAnaFilter::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonPress) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (watched == meDisplay->viewport()) ZfTry([&] { meDisplayMouseDown(mouse); });
    if (watched == tvISeCla->viewport()) ZfTry([&] { tvISeClaMouseDown(mouse); });
  }
  return TfmWizard::eventFilter(watched, event);
}

namespace {

bool diagnosticPress(const QMouseEvent *event) {
  const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  return event->button() == Qt::RightButton && (event->modifiers() & all) == all;
}

}  // namespace

void TfmAnaFilter::meDisplayMouseDown(QMouseEvent *event) {
  if (!diagnosticPress(event)) return;
  // The fragments are SQL: a fixed-pitch viewer reads better than a message box.
  ShowDebugInfo(QStringLiteral("Frammenti del filtro"), fragmentSlots);
}

void TfmAnaFilter::tvISeClaMouseDown(QMouseEvent *event) {
  if (!diagnosticPress(event)) return;
  QTreeWidgetItem *node = tvISeCla->currentItem();
  if (!node) return;
  const RNDes data = NodeData(node);
  ZfMessageBox(QStringLiteral("Campo: %1\nValore: %2").arg(data.Name).arg(data.Value), MB_OK);
}

void TfmAnaFilter::cbBYopChange() { mdBY->setEnabled(cbBYop->currentText() != QLatin1String("TUTTI")); }
