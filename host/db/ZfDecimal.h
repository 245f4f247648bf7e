#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <QVariant>

/// Exact decimal numbers as the data engine carries NUMERIC and DECIMAL values: their text, with a point and as
/// many fraction digits as the column's scale ("-1234.50"), never a double.
namespace ZfDecimal {

/// The exact text of a scaled integer (value / 10^decimals).
ZFHOST_EXPORT QString FromScaled(qint64 value, int decimals);
/// The value of a number's text as a scaled integer with the given decimals, rounded half away from zero
/// (a comma counts as the decimal point); false when it is no number or does not fit 18 digits.
ZFHOST_EXPORT bool ToScaled(const QString &text, int decimals, qint64 *scaled);
/// The exact text of a number: an integer as written, a double by its shortest round-trip digits, a text as a
/// number ("1,5" -> "1.5"); empty when the value is no number.
ZFHOST_EXPORT QString Text(const QVariant &value);
/// -1, 0 or 1 by value; both texts are numbers (as Text gives them).
ZFHOST_EXPORT int Compare(const QString &a, const QString &b);

}  // namespace ZfDecimal
