#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <QVariantList>

/// Delphi-style formatting: %d (integer), %u (unsigned), %x (upper-case hex), %f (any number, fixed with a
/// decimal point, 2 decimals by default), %s (text or character) and %%, each with an optional "-" (left align),
/// a width and a ".precision" (least digits for %d/%u/%x, decimals for %f, most characters for %s).
/// Arguments are used in order; extra ones are ignored. A null value of an integer or text type counts as 0 or "".
/// Raises EZfError for a missing argument, an argument of the wrong kind or an unknown conversion.
ZFHOST_EXPORT QString Format(const QString &fmt, const QVariantList &args);

/// The text filled on the left with fill up to length characters; a text already that long is returned as it is.
ZFHOST_EXPORT QString PadL(const QString &text, int length, QChar fill = QLatin1Char(' '));
