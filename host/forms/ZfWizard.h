#pragma once

#include "host/forms/ZfDialog.h"

class QAction;
class QTabWidget;

/// Base of the host's wizards: a page control with hidden tabs walked with "< Indietro" and "Avanti >", closed
/// with "Fine" (OK) or "Annulla". After every move CheckButtons sets what the user may press; descendants refine
/// it after calling the base. The help file and context of the wizard answer F1 and the "Guida" button.
/// "Avanti" leaves a page only when PageComplete accepts it; Enter presses "Avanti", and "Fine" on the last page;
/// leaving a wizard in which the user typed or chose something asks first.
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
  /// Whether the fields of the page let the user go on; a descendant that refuses tells the user why.
  virtual bool PageComplete(int page);
  /// Whether the user typed or chose anything since the wizard was shown.
  bool Touched() const { return touched; }
  void FormShow() override;
  void FormCloseQuery(bool &canClose) override;

 private:
  void watchInput();
  void focusPage();

  bool touched = false;
  bool watching = false;
};
