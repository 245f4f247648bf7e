#pragma once

#include "host/ZfHostGlobal.h"
#include "host/interaction/ZfHelp.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class TZfFrame;

/// Shift states of the frame keys: F12 moves the work area to the next frame (ending the frame loop after the
/// last one), F11 to the next frame and F11 with ZF_PRIORFRAME_SHIFT to the previous one, both going round.
extern ZFHOST_EXPORT Qt::KeyboardModifiers ZF_FRAMESEL_SHIFT;
extern ZFHOST_EXPORT Qt::KeyboardModifiers ZF_NEXTFRAME_SHIFT;
extern ZFHOST_EXPORT Qt::KeyboardModifiers ZF_PRIORFRAME_SHIFT;

/// Base of the host's child windows: the list of the frames (work areas) of the form and the moves between them,
/// the help of the window (F1), and the form's events as overridable handlers. A descendant's handler calls the
/// base handler first. The window frees itself when it closes.
class ZFHOST_EXPORT TfmZfChildGen : public QWidget, public TZfHelpTopic {
  Q_OBJECT

 public:
  explicit TfmZfChildGen(QWidget *owner = nullptr);
  ~TfmZfChildGen() override;

  /// The frames of the form that are work areas (frames not nested in another frame), in tab order.
  int GetFrameCount() const { return int(frames.size()); }
  TZfFrame *GetFrames(int index) const;
  /// Rebuilds the frame list after frames were created or destroyed.
  void RefreshFrameList();
  /// The frame that holds the work area (the one last entered), or nullptr.
  TZfFrame *CurrentFrame() const;
  /// Moves the work area on from the frame to the next frame that can take it; without a frame, to the first.
  /// Moving on from the last frame ends the frame loop: FrameLoopTerminated runs instead.
  void ChangeFrame(TZfFrame *frame);
  /// Moves the work area to the next (or previous) frame, going round at the ends.
  void StepFrame(bool forward);
  /// Makes the frame the work area: shows the pages that hold it and focuses its first control.
  void SetCurrentFrame(TZfFrame *frame);

 protected:
  /// The form is shown (the first time after it was created or closed).
  virtual void FormShow();
  /// The form has become the active window.
  virtual void FormActivate();
  /// The form is about to close; clear canClose to keep it open.
  virtual void FormCloseQuery(bool &canClose);
  /// The form closes (it is freed afterwards).
  virtual void FormClose();
  /// A key that the focused control left to the form; the base handles F1, F11 and F12 and accepts them.
  virtual void FormKeyDown(QKeyEvent *event);
  /// The end of the frame loop: the host starts again from the first frame.
  virtual void FrameLoopTerminated(TZfFrame *frame);

  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void changeEvent(QEvent *event) override;
  /// The frame is enabled and shown (or on a page that is not in front).
  bool canTakeWorkArea(TZfFrame *frame) const;

 private:
  TZfFrame *frameOf(QWidget *widget) const;
  void watchActivation();

  QList<QPointer<TZfFrame>> frames;
  QPointer<TZfFrame> currentFrame;
  bool shown = false;
  bool activationWatched = false;
  QMetaObject::Connection focusWatch;
  QMetaObject::Connection activationWatch;
};
