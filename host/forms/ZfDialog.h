#pragma once

#include "host/ZfHostGlobal.h"
#include "host/interaction/ZfHelp.h"

#include <QDialog>

class QFrame;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class TZfActionList;

/// Base of the host's modal dialogs: the client area above, the bottom panel Panel1 with the OK button buOk,
/// the action list alDlg, help on F1. Every way of closing (OK, Esc, the window's close button, done()) passes
/// FormCloseQuery first; the dialog's result is a Windows code (IDOK, IDCANCEL, ...). With automatic destruction
/// on (the default) the dialog frees itself once it has closed.
class ZFHOST_EXPORT TfmZfDialog : public QDialog, public TZfHelpTopic {
  Q_OBJECT

 public:
  explicit TfmZfDialog(QWidget *owner = nullptr);

  void SetAutoDestroy(bool value) { autoDestroy = value; }
  bool AutoDestroy() const { return autoDestroy; }
  /// The result the dialog is closing (or closed) with; 0 while it is open.
  int ModalResult() const { return modalResult; }
  /// Closes the dialog with the result, unless FormCloseQuery keeps it open.
  void done(int result) override;

  /// The client area, where descendants put their controls.
  QWidget *paClient;
  QVBoxLayout *ClientLayout() const { return clientLayout; }
  /// The bottom panel; its layout holds the buttons, right-aligned.
  QFrame *Panel1;
  QHBoxLayout *ButtonLayout() const { return buttonLayout; }
  QPushButton *buOk;
  TZfActionList *alDlg;

 protected:
  /// The dialog is shown (the first time after it was created or closed).
  virtual void FormShow();
  virtual void FormActivate();
  /// The dialog is about to close with ModalResult(); clear canClose to keep it open.
  virtual void FormCloseQuery(bool &canClose);
  /// The dialog closes with ModalResult().
  virtual void FormClose();
  /// A key the focused control left to the dialog; the base handles F1 and leaves the rest to QDialog.
  virtual void FormKeyDown(QKeyEvent *event);

  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  QVBoxLayout *clientLayout;
  QHBoxLayout *buttonLayout;
  bool autoDestroy = true;
  bool shown = false;
  int modalResult = 0;
};
