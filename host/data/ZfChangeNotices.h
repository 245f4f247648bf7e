#pragma once

#include "host/ZfHostGlobal.h"

#include <QObject>
#include <QSet>
#include <QStringList>


/// Tells the open windows which tables a save committed, once the program is idle: the lists of those tables
/// read their rows again and the selectors reload. Saves on this workstation come from the save pipeline; the
/// notices of the same kind from other workstations come in through the connection's events.
class ZFHOST_EXPORT TZfChangeNotices : public QObject {
  Q_OBJECT

 public:
  /// The program's one notifier.
  static TZfChangeNotices &Instance();

  /// A save of source (nullptr: another workstation) committed rows of tables (upper case).
  void Committed(const QStringList &tables, const QObject *source = nullptr);

 signals:
  /// The tables committed since the last notice; source is the list whose save committed them when it was one
  /// alone (it holds what it saved already), otherwise nullptr.
  void TablesChanged(const QStringList &tables, const QObject *source);

 private:
  TZfChangeNotices() = default;
  void deliver();

  QSet<QString> pending;
  const QObject *pendingSource = nullptr;
  bool sourceSet = false;
  bool scheduled = false;
};
