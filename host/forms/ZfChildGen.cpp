#include "host/forms/ZfChildGen.h"

#include "host/frames/ZfFrame.h"
#include "host/interaction/ZfErrorReport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTabWidget>

Qt::KeyboardModifiers ZF_FRAMESEL_SHIFT = Qt::NoModifier;
Qt::KeyboardModifiers ZF_NEXTFRAME_SHIFT = Qt::NoModifier;
Qt::KeyboardModifiers ZF_PRIORFRAME_SHIFT = Qt::ShiftModifier;

namespace {

Qt::KeyboardModifiers shiftState(const QKeyEvent *event) {
  return event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// A page of a page control is hidden while another page is current; that does not make its frames unreachable.
bool isStackedPage(const QWidget *widget) {
  return qobject_cast<const QStackedWidget *>(widget->parentWidget()) != nullptr;
}

}  // namespace

TfmZfChildGen::TfmZfChildGen(QWidget *owner) : QWidget(owner, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
    if (TZfFrame *frame = frameOf(now)) currentFrame = frame;
  });
}

// QWidget's destructor deletes the children, which moves the focus: by then this is no longer a form.
TfmZfChildGen::~TfmZfChildGen() {
  disconnect(focusWatch);
  disconnect(activationWatch);
}

TZfFrame *TfmZfChildGen::GetFrames(int index) const { return frames.value(index); }

void TfmZfChildGen::RefreshFrameList() {
  // Tab order, not the children list: raising a page reorders the children, the focus chain keeps the order in
  // which the frames were made (or the order set with setTabOrder).
  frames.clear();
  for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    auto *frame = qobject_cast<TZfFrame *>(w);
    if (!frame || !isAncestorOf(frame)) continue;
    bool nested = false;
    for (QWidget *p = frame->parentWidget(); p && p != this; p = p->parentWidget())
      if (qobject_cast<TZfFrame *>(p)) nested = true;
    if (!nested) frames << frame;
  }
  if (currentFrame && !frames.contains(currentFrame)) currentFrame = nullptr;
}

TZfFrame *TfmZfChildGen::frameOf(QWidget *widget) const {
  if (!widget || !isAncestorOf(widget)) return nullptr;
  for (QWidget *w = widget; w && w != this; w = w->parentWidget())
    if (auto *frame = qobject_cast<TZfFrame *>(w); frame && frames.contains(frame)) return frame;
  return nullptr;
}

TZfFrame *TfmZfChildGen::CurrentFrame() const { return currentFrame; }

bool TfmZfChildGen::canTakeWorkArea(TZfFrame *frame) const {
  if (!frame || !frame->isEnabledTo(const_cast<TfmZfChildGen *>(this))) return false;
  for (const QWidget *w = frame; w && w != this; w = w->parentWidget())
    if (w->isHidden() && !isStackedPage(w)) return false;
  return true;
}

void TfmZfChildGen::SetCurrentFrame(TZfFrame *frame) {
  if (!frame) return;
  // Bring forward every page that holds the frame, outermost last so the inner pages are set first.
  for (QWidget *w = frame; w && w != this; w = w->parentWidget()) {
    auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
    if (!stack) continue;
    if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
      tabs->setCurrentWidget(w);
    else
      stack->setCurrentWidget(w);
  }
  currentFrame = frame;
  // The first control of the frame in the tab order takes the focus. The whole chain is walked: a frame made
  // elsewhere and moved onto its page need not have its controls right after it in the chain.
  QWidget *target = frame;
  for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    // A widget with a focus proxy (a tab widget's hidden bar) is skipped: the chain reaches the proxy itself.
    if (frame->isAncestorOf(w) && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
        w->isVisibleTo(frame)) {
      target = w;
      break;
    }
  }
  target->setFocus(Qt::OtherFocusReason);
}

void TfmZfChildGen::ChangeFrame(TZfFrame *frame) {
  if (frames.isEmpty()) RefreshFrameList();
  const int from = frame ? int(frames.indexOf(frame)) : -1;
  for (int i = from + 1; i < frames.size(); ++i) {
    if (canTakeWorkArea(frames.at(i))) {
      SetCurrentFrame(frames.at(i));
      return;
    }
  }
  if (frame) FrameLoopTerminated(frame);
}

void TfmZfChildGen::StepFrame(bool forward) {
  if (frames.isEmpty()) RefreshFrameList();
  const int count = int(frames.size());
  if (count == 0) return;
  int index = int(frames.indexOf(currentFrame));
  if (index < 0) index = forward ? -1 : count;
  for (int step = 1; step <= count; ++step) {
    const int candidate = ((index + (forward ? step : -step)) % count + count) % count;
    if (canTakeWorkArea(frames.at(candidate))) {
      SetCurrentFrame(frames.at(candidate));
      return;
    }
  }
}

void TfmZfChildGen::FrameLoopTerminated(TZfFrame *) { ChangeFrame(nullptr); }

void TfmZfChildGen::FormShow() { RefreshFrameList(); }

void TfmZfChildGen::FormActivate() {}

void TfmZfChildGen::FormCloseQuery(bool &) {}

void TfmZfChildGen::FormClose() {}

void TfmZfChildGen::FormKeyDown(QKeyEvent *event) {
  const Qt::KeyboardModifiers shift = shiftState(event);
  if (event->key() == Qt::Key_F1 && shift == Qt::NoModifier) {
    ShowHelp();
  } else if (event->key() == Qt::Key_F12 && shift == ZF_FRAMESEL_SHIFT) {
    ChangeFrame(CurrentFrame());
  } else if (event->key() == Qt::Key_F11 && shift == ZF_NEXTFRAME_SHIFT) {
    StepFrame(true);
  } else if (event->key() == Qt::Key_F11 && shift == ZF_PRIORFRAME_SHIFT) {
    StepFrame(false);
  } else {
    event->ignore();
    return;
  }
  event->accept();
}

void TfmZfChildGen::keyPressEvent(QKeyEvent *event) {
  event->ignore();
  ZfTry([&] { FormKeyDown(event); });
  if (!event->isAccepted()) QWidget::keyPressEvent(event);
}

void TfmZfChildGen::watchActivation() {
  if (activationWatched) return;
  auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
  if (!sub || !sub->mdiArea()) return;
  activationWatched = true;
  activationWatch = connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow *active) {
    if (active == sub) ZfTry([this] { FormActivate(); });
  });
}

void TfmZfChildGen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  watchActivation();
  if (shown) return;
  shown = true;
  ZfTry([this] { FormShow(); });
}

void TfmZfChildGen::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  // Watch from the moment the form enters its sub-window: the area activates it before it is shown.
  if (event->type() == QEvent::ParentChange) watchActivation();
  if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) ZfTry([this] { FormActivate(); });
}

void TfmZfChildGen::closeEvent(QCloseEvent *event) {
  bool canClose = true;
  // A failing handler keeps the window open, as a refusal would.
  if (!ZfTry([&] { FormCloseQuery(canClose); }) || !canClose || !ZfTry([this] { FormClose(); })) {
    event->ignore();
    return;
  }
  shown = false;
  event->accept();
  // The sub-window goes with its form at once, not only when the form is freed.
  if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
}
