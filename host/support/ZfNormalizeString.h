#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>

/// Reduces a name to its alphabet: letters (accented ones too, case kept) and the characters of extraAlphabet
/// stay as written; every run of other characters becomes one separator, and none is left at either end.
/// A text that is already made of single-separated words comes back unchanged, which is how callers test it.
ZFHOST_EXPORT QString TJQRNormalizeString(const QString &text, const QString &extraAlphabet = {},
                                          QChar separator = QLatin1Char(' '));
