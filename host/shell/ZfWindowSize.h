#pragma once

#include "host/ZfHostGlobal.h"

#include <QSize>

class QWidget;

/// The size at which a window shows its fields and the columns of its lists whole, within the room there is.
ZFHOST_EXPORT QSize ZfFittingSize(const QWidget *window, const QSize &room);
