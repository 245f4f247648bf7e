#pragma once

#include "host/ZfHostGlobal.h"
#include "host/frames/ZfFrame.h"

class QHBoxLayout;
class QLabel;
class QToolBar;
class QVBoxLayout;

/// The empty frame every host frame starts from: a context bar on top (the frame's tool bars and panels; it can
/// be hidden), an info panel at the left of the work area (a caption and a longer text in a panel of a given
/// width, shown while it has something to say) and the work area itself (paClient).
class ZFHOST_EXPORT TfrZfVuoto : public TZfFrame {
  Q_OBJECT

 public:
  explicit TfrZfVuoto(QWidget *owner = nullptr);

  void SetInfoCaption(const QString &caption);
  QString InfoCaption() const;
  void SetInfoLongText(const QString &text);
  QString InfoLongText() const;
  void SetInfoWidth(int width);
  int InfoWidth() const { return infoWidth; }

  void SetContextBarVisible(bool visible);
  bool ContextBarVisible() const;

  QWidget *paContextBar;
  QHBoxLayout *ContextBarLayout() const { return contextBarLayout; }
  /// The frame's own tool bar on the context bar, for the descendants' commands.
  QToolBar *xoaCustom;
  QFrame *paInfo;
  QLabel *laInfoCaption;
  QLabel *laInfoText;
  QWidget *paClient;
  QVBoxLayout *ClientLayout() const { return clientLayout; }

 private:
  void showInfo();

  QHBoxLayout *contextBarLayout;
  QVBoxLayout *clientLayout;
  int infoWidth = 150;
};
