#pragma once

#include "host/forms/ZfDialog.h"

#include <QAction>
#include <vector>

class QPushButton;
class QTabWidget;
class TZfActionList;

// A dialog that walks a sequence of steps, one page of pcSteps per step. The descendant adds the pages and puts on
// the step path the pages the current run visits, in order; "< Indietro" and "Avanti >" move along the path and
// are usable exactly when there is a step to move to.
class TfmWizard : public TfmZfDialog {
  Q_OBJECT

 public:
  explicit TfmWizard(QWidget *owner = nullptr);

  virtual int GetStepsCount() const;
  int CurrentStep() const { return currentStep; }
  // Moves to the step when the move is allowed (see the class comment); always refreshes the two actions.
  void SetCurrentStep(int value);
  void SetCanStepNext(bool value) { canStepNext = value; }
  void SetCanStepPrior(bool value) { canStepPrior = value; }
  bool CanStepNext() const { return canStepNext; }
  bool CanStepPrior() const { return canStepPrior; }
  void StepPathClear();
  void StepPathPush(int pageIndex);
  // The page shown at a step of the path, -1 outside it.
  int StepPage(int step) const;
  // +1 after a forward request, -1 after a backward one.
  int StepDirection() const { return stepDirection; }
  void SetStepDirection(int value) { stepDirection = value; }

  QTabWidget *pcSteps;
  QPushButton *buPrev;
  QPushButton *buNext;
  TZfActionList *alDialog;
  QAction *xacStepPrior;
  QAction *xacStepNext;

 protected:
  virtual void xacStepNextExecute();
  virtual void xacStepPriorExecute();
  // Starts a run when the dialog is shown: both moves allowed, before the first step (no page change, no action
  // update). Not on every activation: a message box or a switch of application would throw the run away.
  void FormShow() override;
  // The current step set without any check or page change.
  void ResetCurrentStep(int value) { currentStep = value; }

 private:
  std::vector<int> stepPath;
  int currentStep = -1;
  bool canStepNext = true;
  bool canStepPrior = true;
  int stepDirection = 1;
};
