#pragma once

#include "host/ZfHostGlobal.h"

#include <QFrame>

/// Root of the host's frames: a work area of a form. The form keeps a list of its frames and moves the work
/// area between them (F11/F12); data frames add their data sets on top of this.
class ZFHOST_EXPORT TZfFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TZfFrame(QWidget *owner = nullptr);

  /// True for a frame that shows a data set; the form opens and guards the data sets of these.
  virtual bool IsDBFrame() const { return false; }
  /// Opens the frame's data sets that are closed.
  virtual void OpenFrameDatasets() {}
  /// Asked before the form closes; a frame with unsaved changes asks the user and may refuse.
  virtual bool CanCloseFrame() { return true; }
  /// The caption the frame list shows: the hint, else the object name.
  QString FrameCaption() const;
};
