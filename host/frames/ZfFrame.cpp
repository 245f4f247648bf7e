#include "host/frames/ZfFrame.h"

TZfFrame::TZfFrame(QWidget *owner) : QFrame(owner) {}

QString TZfFrame::FrameCaption() const { return toolTip().isEmpty() ? objectName() : toolTip(); }
