#include "host/support/ZfNormalizeString.h"

QString TJQRNormalizeString(const QString &text, const QString &extraAlphabet, QChar separator) {
  QString result;
  result.reserve(text.size());
  bool pendingSeparator = false;
  bool previousKept = false;
  for (qsizetype i = 0; i < text.size();) {
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const qsizetype length = pair ? 2 : 1;
    const char32_t cp = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
    // A combining accent written after its letter (decomposed input) belongs to that letter.
    const bool kept = QChar::isLetter(cp) || (length == 1 && extraAlphabet.contains(text[i])) ||
                      (previousKept && QChar::isMark(cp));
    if (kept) {
      if (pendingSeparator && !result.isEmpty()) result.append(separator);
      pendingSeparator = false;
      result.append(QStringView(text).mid(i, length));
    } else {
      pendingSeparator = true;
    }
    previousKept = kept;
    i += length;
  }
  return result;
}
