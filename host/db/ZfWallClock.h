#pragma once

#include "host/ZfHostGlobal.h"

#include <QDateTime>
#include <QString>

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
