#include "host/db/ZfWallClock.h"

#include <QTimeZone>

QDateTime ZfWallClock(const QDate &date, const QTime &time) { return QDateTime(date, time, QTimeZone::utc()); }

QDateTime ZfWallClock(const QDateTime &value) {
  if (value.isNull()) return {};
  if (value.timeSpec() == Qt::UTC) return value;
  return ZfWallClock(value.date(), value.time());
}

QDateTime ZfWallClockFromString(const QString &text) {
  const QString s = text.trimmed();
  qsizetype split = s.indexOf(QLatin1Char('T'));
  if (split < 0) split = s.indexOf(QLatin1Char(' '));
  const QString datePart = split < 0 ? s : s.left(split);
  const QString timePart = split < 0 ? QString() : s.mid(split + 1).trimmed();
  QDate d = QDate::fromString(datePart, Qt::ISODate);
  if (!d.isValid()) d = QDate::fromString(datePart, QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid()) return {};
  if (timePart.isEmpty()) return ZfWallClock(d);
  QTime t = QTime::fromString(timePart, Qt::ISODateWithMs);
  if (!t.isValid()) t = QTime::fromString(timePart, QStringLiteral("hh:mm:ss"));
  if (!t.isValid()) t = QTime::fromString(timePart, QStringLiteral("hh:mm"));
  return t.isValid() ? ZfWallClock(d, t) : QDateTime();
}

QDateTime ZfWallClockNow() {
  const QDateTime now = QDateTime::currentDateTime();
  return ZfWallClock(now.date(), now.time());
}
