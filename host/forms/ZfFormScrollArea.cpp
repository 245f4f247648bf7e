#include "host/forms/ZfFormScrollArea.h"

#include <QKeyEvent>
#include <QLayout>
#include <QVBoxLayout>

TZfFormScrollArea::TZfFormScrollArea(QWidget *owner) : QScrollArea(owner) {
  setObjectName(QStringLiteral("sbForm"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  // The area is no stop of the tab order: the focus goes from the form straight to its first control.
  setFocusPolicy(Qt::NoFocus);
}

QSize TZfFormScrollArea::sizeHint() const {
  if (!widget()) return QScrollArea::sizeHint();
  const int frame = 2 * frameWidth();
  return widget()->sizeHint() + QSize(frame, frame);
}

void TZfFormScrollArea::keyPressEvent(QKeyEvent *event) { event->ignore(); }

void ZfScrollFormContent(QWidget *form) {
  if (!form || !form->layout() || form->findChild<TZfFormScrollArea *>(QString(), Qt::FindDirectChildrenOnly))
    return;
  auto *scroll = new TZfFormScrollArea(form);
  auto *content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("paFormContent"));
  // Taking the layout moves the widgets it holds onto the content; the window stays the same, so the tab order
  // (and with it the order of the form's frames) is kept.
  content->setLayout(form->layout());
  scroll->setWidget(content);
  auto *outer = new QVBoxLayout(form);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
}
