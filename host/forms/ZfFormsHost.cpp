#include "host/forms/ZfFormsHost.h"

#include "host/forms/ZfFormScrollArea.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Without a main window: each form is a top-level window of its own.
class TopLevelFormsHost : public TZfFormsHost {
 public:
  void ShowChildForm(QWidget *form) override {
    if (!forms.contains(form)) forms << form;
    ZfScrollFormContent(form);
    form->setWindowFlag(Qt::Window, true);
    form->show();
  }
  void BringToFront(QWidget *form) override {
    form->show();
    form->raise();
    form->activateWindow();
  }
  QList<QWidget *> Forms() const override {
    QList<QWidget *> open;
    for (const QPointer<QWidget> &form : forms)
      if (form && form->isVisible()) open << form;
    return open;
  }

 private:
  QList<QPointer<QWidget>> forms;
};

TZfFormsHost *installed = nullptr;

}  // namespace

TZfFormsHost::~TZfFormsHost() = default;

TZfMdiFormsHost::TZfMdiFormsHost(QMdiArea *area) : area(area) {}

QMdiSubWindow *TZfMdiFormsHost::SubWindowOf(QWidget *form) {
  for (QWidget *w = form ? form->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) return sub;
  return nullptr;
}

void TZfMdiFormsHost::ShowChildForm(QWidget *form) {
  QMdiSubWindow *sub = SubWindowOf(form);
  if (!sub || sub->mdiArea() != area) {
    ZfScrollFormContent(form);
    sub = area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A form that deletes itself takes its frame with it.
    QObject::connect(form, &QObject::destroyed, sub, &QObject::deleteLater);
    sub->setWindowIcon(form->windowIcon());
  }
  const bool maximized = form->windowState() & Qt::WindowMaximized;
  if (maximized)
    sub->showMaximized();
  else
    sub->show();
  form->show();
  area->setActiveSubWindow(sub);
}

void TZfMdiFormsHost::BringToFront(QWidget *form) {
  QMdiSubWindow *sub = SubWindowOf(form);
  if (!sub) return;
  if (sub->isMinimized()) sub->showNormal();
  sub->show();
  area->setActiveSubWindow(sub);
  sub->raise();
}

QList<QWidget *> TZfMdiFormsHost::Forms() const {
  QList<QWidget *> forms;
  // A closed sub-window waits to be freed; a minimized one still counts (its form is hidden, the frame is not).
  for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::CreationOrder))
    if (sub->widget() && !sub->isHidden()) forms << sub->widget();
  return forms;
}

TZfFormsHost *ZfSetFormsHost(TZfFormsHost *host) {
  TZfFormsHost *previous = installed;
  installed = host;
  return previous;
}

TZfFormsHost &ZfFormsHost() {
  if (installed) return *installed;
  static TopLevelFormsHost topLevel;
  return topLevel;
}

QList<QWidget *> ZfOpenForms() { return ZfFormsHost().Forms(); }

void ZfShowChildForm(QWidget *form) { ZfFormsHost().ShowChildForm(form); }

void ZfBringToFront(QWidget *form) { ZfFormsHost().BringToFront(form); }
