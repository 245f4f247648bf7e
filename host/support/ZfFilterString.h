#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>

/// The text with every accented letter replaced by its base letter (À → A, ç → c, Ø → O, Æ → AE);
/// case and every other character are kept.
ZFHOST_EXPORT QString ZfRemoveAccents(const QString &text);

/// A search and sort key: upper case, accents removed, blanks removed, and every character found in
/// extraCharsToRemove (compared as written) removed as well.
ZFHOST_EXPORT QString TJQRFilterString(const QString &text, const QString &extraCharsToRemove = {});
