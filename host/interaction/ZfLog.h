#pragma once

#include "host/ZfHostGlobal.h"

#include <QObject>
#include <QStringList>

/// The program's message log: what went wrong, with the database's own text that the user's message leaves out.
/// The main window shows it in its log window. Passwords never reach it.
class ZFHOST_EXPORT TZfLog : public QObject {
  Q_OBJECT

 public:
  static TZfLog &Instance();
  void Add(const QString &text);
  QStringList Lines() const { return lines; }
  void Clear() { lines.clear(); }

 signals:
  void Added(const QString &line);

 private:
  TZfLog() = default;
  QStringList lines;
};

/// Adds a line to the program's log.
ZFHOST_EXPORT void ZfLog(const QString &text);
