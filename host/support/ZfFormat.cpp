#include "host/support/ZfFormat.h"

#include "host/db/ZfError.h"

#include <optional>

namespace {

struct Directive {
  bool leftAlign = false;
  int width = 0;
  std::optional<int> precision;
  QChar conversion;
  QString text;  // the directive as written, for messages
};

[[noreturn]] void formatError(const QString &fmt, const QString &reason) {
  throw EZfError(QStringLiteral("Formato \"%1\" non valido: %2").arg(fmt, reason));
}

bool isSignedInteger(int typeId) {
  return typeId == QMetaType::Int || typeId == QMetaType::LongLong || typeId == QMetaType::Short ||
         typeId == QMetaType::Long || typeId == QMetaType::SChar;
}

bool isUnsignedInteger(int typeId) {
  return typeId == QMetaType::UInt || typeId == QMetaType::ULongLong || typeId == QMetaType::UShort ||
         typeId == QMetaType::ULong || typeId == QMetaType::UChar;
}

bool isWide(int typeId) {
  return typeId == QMetaType::LongLong || typeId == QMetaType::ULongLong ||
         ((typeId == QMetaType::Long || typeId == QMetaType::ULong) && sizeof(long) == 8);
}

// Digits of an integer argument in the given base; %u and %x show a negative value as its two's complement
// at the argument's own width (32 or 64 bits), as Delphi's Format does.
QString integerDigits(const QVariant &value, QChar conversion, bool &negative) {
  const int typeId = value.metaType().id();
  negative = false;
  if (isUnsignedInteger(typeId)) {
    const qulonglong v = value.toULongLong();
    return conversion == u'x' ? QString::number(v, 16).toUpper() : QString::number(v);
  }
  const qlonglong v = value.toLongLong();
  if (conversion == u'd') {
    negative = v < 0;
    return QString::number(negative ? 0 - qulonglong(v) : qulonglong(v));
  }
  const qulonglong bits = isWide(typeId) ? qulonglong(v) : qulonglong(quint32(v));
  return conversion == u'x' ? QString::number(bits, 16).toUpper() : QString::number(bits);
}

// Text of one argument for a conversion among d, u, x, f and s, before the width is applied.
QString convert(const QString &fmt, const Directive &directive, const QVariant &value) {
  const int typeId = value.metaType().id();
  const bool integer = isSignedInteger(typeId) || isUnsignedInteger(typeId);
  const auto mismatch = [&](const QString &expected) {
    formatError(fmt, QStringLiteral("%1 richiede %2").arg(directive.text, expected));
  };
  const QChar conversion = directive.conversion;
  if (conversion == u'd' || conversion == u'u' || conversion == u'x') {
    if (!integer) mismatch(QStringLiteral("un numero intero"));
    bool negative = false;
    QString digits = integerDigits(value, conversion, negative);
    if (directive.precision) digits = digits.rightJustified(*directive.precision, u'0');
    return negative ? QLatin1Char('-') + digits : digits;
  }
  if (conversion == u'f') {
    if (!integer && typeId != QMetaType::Double && typeId != QMetaType::Float) mismatch(QStringLiteral("un numero"));
    return QString::number(value.toDouble(), 'f', directive.precision.value_or(2));
  }
  if (typeId != QMetaType::QString && typeId != QMetaType::QChar) mismatch(QStringLiteral("un testo"));
  const QString text = value.toString();
  return directive.precision ? text.left(*directive.precision) : text;
}

int readNumber(const QString &fmt, qsizetype &i) {
  int n = 0;
  while (i < fmt.size() && fmt[i].isDigit() && fmt[i].unicode() < 128) n = n * 10 + (fmt[i++].unicode() - '0');
  return n;
}

}  // namespace

QString Format(const QString &fmt, const QVariantList &args) {
  QString result;
  result.reserve(fmt.size());
  qsizetype nextArg = 0;
  for (qsizetype i = 0; i < fmt.size();) {
    if (fmt[i] != u'%') {
      result.append(fmt[i++]);
      continue;
    }
    const qsizetype start = i++;
    if (i < fmt.size() && fmt[i] == u'%') {
      result.append(u'%');
      ++i;
      continue;
    }
    Directive directive;
    if (i < fmt.size() && fmt[i] == u'-') {
      directive.leftAlign = true;
      ++i;
    }
    directive.width = readNumber(fmt, i);
    if (i < fmt.size() && fmt[i] == u'.') {
      ++i;
      directive.precision = readNumber(fmt, i);
    }
    if (i < fmt.size()) directive.conversion = fmt[i++].toLower();
    directive.text = fmt.mid(start, i - start);
    if (!QStringLiteral("dufxs").contains(directive.conversion))
      formatError(fmt, QStringLiteral("specifica \"%1\" non riconosciuta").arg(directive.text));
    if (nextArg >= args.size())
      formatError(fmt, QStringLiteral("manca l'argomento %1 per %2").arg(nextArg + 1).arg(directive.text));
    const QString text = convert(fmt, directive, args[nextArg++]);
    result.append(directive.leftAlign ? text.leftJustified(directive.width) : text.rightJustified(directive.width));
  }
  return result;
}

QString PadL(const QString &text, int length, QChar fill) { return text.rightJustified(length, fill); }
