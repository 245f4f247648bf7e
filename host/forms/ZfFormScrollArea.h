#pragma once

#include "host/ZfHostGlobal.h"

#include <QScrollArea>

class QWidget;

/// The scroll area a child window's content sits in: where the window is smaller than the content needs (the
/// message log docked, a small screen) the content keeps its layout's minimum size and scrolls, its fields are
/// never squeezed over one another. It asks for the room the content asks for, not for a bounded room.
class ZFHOST_EXPORT TZfFormScrollArea : public QScrollArea {
  Q_OBJECT

 public:
  explicit TZfFormScrollArea(QWidget *owner);
  QSize sizeHint() const override;

 protected:
  /// The keys the content leaves (arrows, page keys) go on to the form, which may handle them: they do not scroll.
  void keyPressEvent(QKeyEvent *event) override;
};

/// Moves the form's laid-out content into a TZfFormScrollArea inside the form ("sbForm"): the form itself stays
/// the window's widget. A form without a layout, or already wrapped, is left as it is.
ZFHOST_EXPORT void ZfScrollFormContent(QWidget *form);
