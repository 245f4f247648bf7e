#include "host/support/ZfFilterString.h"

namespace {

// Latin letters with a stroke, and ligatures, that have no Unicode decomposition into base letters.
QString undecomposedBase(QChar c) {
  switch (c.unicode()) {
    case 0x00D8: return QStringLiteral("O");   // Ø
    case 0x00F8: return QStringLiteral("o");   // ø
    case 0x0110: return QStringLiteral("D");   // Đ
    case 0x0111: return QStringLiteral("d");   // đ
    case 0x0141: return QStringLiteral("L");   // Ł
    case 0x0142: return QStringLiteral("l");   // ł
    case 0x0126: return QStringLiteral("H");   // Ħ
    case 0x0127: return QStringLiteral("h");   // ħ
    case 0x0131: return QStringLiteral("i");   // ı
    case 0x00C6: return QStringLiteral("AE");  // Æ
    case 0x00E6: return QStringLiteral("ae");  // æ
    case 0x0152: return QStringLiteral("OE");  // Œ
    case 0x0153: return QStringLiteral("oe");  // œ
    default: return {};
  }
}

}  // namespace

QString ZfRemoveAccents(const QString &text) {
  const QString decomposed = text.normalized(QString::NormalizationForm_D);
  QString result;
  result.reserve(decomposed.size());
  for (const QChar c : decomposed) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    const QString base = undecomposedBase(c);
    if (base.isEmpty())
      result.append(c);
    else
      result.append(base);
  }
  // Decomposing also splits letters that carry no accent (Hangul syllables); composing again restores them.
  return result.normalized(QString::NormalizationForm_C);
}

QString TJQRFilterString(const QString &text, const QString &extraCharsToRemove) {
  QString kept;
  kept.reserve(text.size());
  for (const QChar c : text) {
    if (c.isSpace() || extraCharsToRemove.contains(c)) continue;
    kept.append(c);
  }
  return ZfRemoveAccents(kept).toUpper();
}
