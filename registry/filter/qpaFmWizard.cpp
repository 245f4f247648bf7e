#include "registry/filter/qpaFmWizard.h"

#include "host/controls/ZfActionList.h"
#include "host/interaction/ZfErrorReport.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TfmWizard::TfmWizard(QWidget *owner) : TfmZfDialog(owner) {
  setWindowTitle(QStringLiteral("Dialog"));
  pcSteps = new QTabWidget(paClient);
  pcSteps->setObjectName(QStringLiteral("pcSteps"));
  pcSteps->tabBar()->hide();
  // The steps are chosen by the buttons: a page control without its tabs is no Tab stop.
  pcSteps->setFocusPolicy(Qt::NoFocus);
  pcSteps->setDocumentMode(true);
  ClientLayout()->addWidget(pcSteps, 1);

  alDialog = new TZfActionList(this);
  alDialog->setObjectName(QStringLiteral("alDialog"));
  xacStepPrior = alDialog->AddAction(QStringLiteral("xacStepPrior"), QStringLiteral("Indietro"),
                                     [this] { ZfTry([this] { xacStepPriorExecute(); }); });
  xacStepPrior->setToolTip(QStringLiteral("Passo precedente"));
  xacStepPrior->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left));
  xacStepNext = alDialog->AddAction(QStringLiteral("xacStepNext"), QStringLiteral("Avanti"),
                                    [this] { ZfTry([this] { xacStepNextExecute(); }); });
  xacStepNext->setToolTip(QStringLiteral("Passo successivo"));
  xacStepNext->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right));
  addAction(xacStepPrior);
  addAction(xacStepNext);

  buOk->setText(QStringLiteral("Fine"));
  buOk->setDefault(false);
  buPrev = new QPushButton(QStringLiteral("< Indietro"), Panel1);
  buPrev->setObjectName(QStringLiteral("buPrev"));
  buNext = new QPushButton(QStringLiteral("Avanti >"), Panel1);
  buNext->setObjectName(QStringLiteral("buNext"));
  buNext->setDefault(true);
  ButtonLayout()->insertWidget(ButtonLayout()->indexOf(buOk), buPrev);
  ButtonLayout()->insertWidget(ButtonLayout()->indexOf(buOk), buNext);
  // The buttons follow their actions both ways: pressing triggers, the action's state shows on the button.
  connect(buPrev, &QPushButton::clicked, xacStepPrior, &QAction::trigger);
  connect(buNext, &QPushButton::clicked, xacStepNext, &QAction::trigger);
  connect(xacStepPrior, &QAction::changed, buPrev, [this] { buPrev->setEnabled(xacStepPrior->isEnabled()); });
  connect(xacStepNext, &QAction::changed, buNext, [this] { buNext->setEnabled(xacStepNext->isEnabled()); });
}

int TfmWizard::GetStepsCount() const { return int(stepPath.size()); }

int TfmWizard::StepPage(int step) const {
  return step >= 0 && step < int(stepPath.size()) ? stepPath[size_t(step)] : -1;
}

void TfmWizard::SetCurrentStep(int value) {
  const bool forward = value > currentStep && canStepNext && value < GetStepsCount();
  const bool backward = value < currentStep && canStepPrior && value >= 0;
  if (forward || backward) {
    currentStep = value;
    pcSteps->setCurrentIndex(StepPage(value));
  }
  xacStepPrior->setEnabled(currentStep > 0);
  xacStepNext->setEnabled(GetStepsCount() - 1 > currentStep);
}

void TfmWizard::StepPathClear() { stepPath.clear(); }

void TfmWizard::StepPathPush(int pageIndex) { stepPath.push_back(pageIndex); }

void TfmWizard::xacStepNextExecute() {
  stepDirection = 1;
  SetCurrentStep(currentStep + 1);
}

void TfmWizard::xacStepPriorExecute() {
  stepDirection = -1;
  SetCurrentStep(currentStep - 1);
}

void TfmWizard::FormShow() {
  TfmZfDialog::FormShow();
  canStepNext = true;
  canStepPrior = true;
  currentStep = -1;
}
