#pragma once

#include "host/ZfHostGlobal.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;

/// Where the commands' windows live. The main window installs its MDI area; without one, windows open as
/// top-level windows.
class ZFHOST_EXPORT TZfFormsHost {
 public:
  virtual ~TZfFormsHost();
  /// Shows a form as a child window; a form already shown is only brought forward.
  virtual void ShowChildForm(QWidget *form) = 0;
  virtual void BringToFront(QWidget *form) = 0;
  /// The open forms, in the order they were opened.
  virtual QList<QWidget *> Forms() const = 0;
};

/// The forms host of an MDI area: each form in its own sub-window, which closes with the form.
class ZFHOST_EXPORT TZfMdiFormsHost : public TZfFormsHost {
 public:
  explicit TZfMdiFormsHost(QMdiArea *area);
  void ShowChildForm(QWidget *form) override;
  void BringToFront(QWidget *form) override;
  QList<QWidget *> Forms() const override;
  QMdiArea *Area() const { return area; }
  static QMdiSubWindow *SubWindowOf(QWidget *form);

 private:
  QMdiArea *area;
};

/// Installs the host of child windows (nullptr: top-level windows) and answers the previous one.
ZFHOST_EXPORT TZfFormsHost *ZfSetFormsHost(TZfFormsHost *host);
ZFHOST_EXPORT TZfFormsHost &ZfFormsHost();
/// The platform's list of open forms, in opening order.
ZFHOST_EXPORT QList<QWidget *> ZfOpenForms();
/// Shows a form as a child window of the main window.
ZFHOST_EXPORT void ZfShowChildForm(QWidget *form);
/// Shows an open form and brings it to the front.
ZFHOST_EXPORT void ZfBringToFront(QWidget *form);
