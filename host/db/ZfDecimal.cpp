#include "host/db/ZfDecimal.h"

#include <QLocale>

namespace {

// Sign, integer digits (no leading zeros) and fraction digits (no trailing zeros) of a number's text.
struct Parts {
  bool negative = false;
  QString whole;
  QString fraction;
};

bool split(const QString &text, Parts *out) {
  QString s = text.trimmed();
  s.replace(QLatin1Char(','), QLatin1Char('.'));
  qsizetype i = 0;
  if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) out->negative = s[i++] == QLatin1Char('-');
  const qsizetype point = s.indexOf(QLatin1Char('.'), i);
  const QString whole = s.mid(i, point < 0 ? -1 : point - i);
  const QString fraction = point < 0 ? QString() : s.mid(point + 1);
  if (whole.isEmpty() && fraction.isEmpty()) return false;
  for (const QString &digits : {whole, fraction})
    for (QChar c : digits)
      if (!c.isDigit() || c.unicode() > '9') return false;
  qsizetype lead = 0;
  while (lead < whole.size() && whole[lead] == QLatin1Char('0')) ++lead;
  qsizetype trail = fraction.size();
  while (trail > 0 && fraction[trail - 1] == QLatin1Char('0')) --trail;
  out->whole = whole.mid(lead);
  out->fraction = fraction.left(trail);
  if (out->whole.isEmpty() && out->fraction.isEmpty()) out->negative = false;
  return true;
}

}  // namespace

namespace ZfDecimal {

QString FromScaled(qint64 value, int decimals) {
  const bool negative = value < 0;
  // The magnitude as unsigned, so the smallest value has one too.
  const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
  QString digits = QString::number(magnitude);
  if (decimals <= 0) return (negative ? QStringLiteral("-") : QString()) + digits;
  if (digits.size() <= decimals) digits.prepend(QString(decimals - digits.size() + 1, QLatin1Char('0')));
  digits.insert(digits.size() - decimals, QLatin1Char('.'));
  return (negative ? QStringLiteral("-") : QString()) + digits;
}

bool ToScaled(const QString &text, int decimals, qint64 *scaled) {
  Parts p;
  if (!split(text, &p)) return false;
  QString fraction = p.fraction;
  bool roundUp = false;
  if (fraction.size() > decimals) {
    roundUp = fraction[decimals] >= QLatin1Char('5');
    fraction.truncate(decimals);
  }
  fraction = fraction.leftJustified(decimals, QLatin1Char('0'));
  const QString digits = p.whole + fraction;
  if (digits.size() > 18) return false;
  quint64 v = digits.isEmpty() ? 0 : digits.toULongLong();
  if (roundUp) ++v;
  if (v > quint64(999999999999999999ULL)) return false;
  *scaled = p.negative ? -qint64(v) : qint64(v);
  return true;
}

QString Text(const QVariant &value) {
  switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return QString::number(value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong: return QString::number(value.toULongLong());
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = value.toDouble();
      if (!qIsFinite(d)) return {};
      return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    default: {
      Parts p;
      if (!split(value.toString(), &p)) return {};
      QString s = p.negative ? QStringLiteral("-") : QString();
      s += p.whole.isEmpty() ? QStringLiteral("0") : p.whole;
      if (!p.fraction.isEmpty()) s += QLatin1Char('.') + p.fraction;
      return s;
    }
  }
}

int Compare(const QString &a, const QString &b) {
  Parts x, y;
  split(a, &x);
  split(b, &y);
  if (x.negative != y.negative) return x.negative ? -1 : 1;
  int c = 0;
  if (x.whole.size() != y.whole.size()) {
    c = x.whole.size() < y.whole.size() ? -1 : 1;
  } else {
    c = x.whole.compare(y.whole);
    if (c == 0) {
      const qsizetype n = std::max(x.fraction.size(), y.fraction.size());
      c = x.fraction.leftJustified(n, QLatin1Char('0')).compare(y.fraction.leftJustified(n, QLatin1Char('0')));
    }
    c = c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return x.negative ? -c : c;
}

}  // namespace ZfDecimal
