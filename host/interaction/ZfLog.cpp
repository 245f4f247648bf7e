#include "host/interaction/ZfLog.h"

#include <QDateTime>

TZfLog &TZfLog::Instance() {
  static TZfLog log;
  return log;
}

void TZfLog::Add(const QString &text) {
  const QString line =
      QStringLiteral("%1  %2").arg(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), text);
  lines << line;
  emit Added(line);
}

void ZfLog(const QString &text) { TZfLog::Instance().Add(text); }
