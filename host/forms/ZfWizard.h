#pragma once

#include "host/forms/ZfDialog.h"

class QAction;
class QTabWidget;

/// Base of the host's wizards: a page control with hidden tabs walked with "< Indietro" and "Avanti >", closed
/// with "Fine" (OK) or "Annulla". After every move CheckButtons sets what the user may press; descendants refine
/// it after calling the base. The help file and context of the wizard answer F1 and the "Guida" button.
class ZFHOST_EXPORT TfmZfWizard : public TfmZfDialog {
  Q_OBJECT

 public:
  explicit TfmZfWizard(QWidget *owner = nullptr);

  QTabWidget *pcWizard;
  QPushButton *buPrior;
  QPushButton *buNext;
  QPushButton *buCancel;
  QPushButton *buHelp;
  QAction *xacPrior;
  QAction *xacNext;

  /// Appends a page; its tab stays hidden.
  int AddPage(QWidget *page, const QString &caption = {});
  int PageCount() const;
  int CurrentPage() const;
  void SetCurrentPage(int index);
  void Next();
  void Prior();

 protected:
  /// Prior enabled past the first page, Next before the last, Fine on the last page.
  virtual void CheckButtons();
  void FormShow() override;
};
