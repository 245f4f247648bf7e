#include "host/support/ZfAnaIoccGen.h"

#include "host/support/ZfFilterString.h"
#include "host/support/ZfNormalizeString.h"

namespace {

QString identityKey(const QString &text) { return ZfRemoveAccents(TJQRNormalizeString(text)).toUpper(); }

}  // namespace

qint32 TJQRAnaIoccGen(const QString &surname, const QString &name, const QDate &birthDate) {
  const QByteArray key = (identityKey(surname) + u'|' + identityKey(name) + u'|' +
                          birthDate.toString(QStringLiteral("yyyyMMdd")))
                             .toUtf8();
  // 32-bit FNV-1a: fixed constants, no seed, so stored codes stay valid across versions and machines.
  quint32 hash = 2166136261u;
  for (const char byte : key) {
    hash ^= quint8(byte);
    hash *= 16777619u;
  }
  return qint32(hash & 0x7FFFFFFFu);
}
