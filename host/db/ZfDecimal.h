#pragma once

#include "host/ZfHostGlobal.h"

#include <QDateTime>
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

/// Timestamps are wall-clock values: a date and a time of day with no time zone (carried as UTC so that every
/// date and time is valid, also the hour a daylight-saving change skips).
ZFHOST_EXPORT QDateTime ZfWallClock(const QDate &date, const QTime &time = QTime(0, 0));
/// The same date and time of day as a wall-clock value.
ZFHOST_EXPORT QDateTime ZfWallClock(const QDateTime &value);
/// A date and time written "yyyy-MM-dd hh:mm[:ss[.zzz]]" (or with T), "dd/MM/yyyy hh:mm[:ss]" or a date alone
/// (midnight), as a wall-clock value; invalid when the text is none of these.
ZFHOST_EXPORT QDateTime ZfWallClockFromString(const QString &text);
/// Now, as the local clock shows it.
ZFHOST_EXPORT QDateTime ZfWallClockNow();
