#pragma once

#include "host/ZfHostGlobal.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>


/// Tells the open windows which tables a save committed, once the program is idle: the lists of those tables
/// read their rows again and the selectors reload. Saves on this workstation come from the save pipeline
/// (Committed); those of every workstation come in through the database's events (CommittedElsewhere, from
/// TZfChangeEvents), this one's too: a commit already told is not told again.
class ZFHOST_EXPORT TZfChangeNotices : public QObject {
  Q_OBJECT

 public:
  /// The program's one notifier.
  static TZfChangeNotices &Instance();

  /// A save of this workstation (of the list source, or nullptr) committed rows of tables (upper case).
  void Committed(const QStringList &tables, const QObject *source = nullptr);
  /// Commits told by the database's events: each table with the number of transactions that changed it, this
  /// workstation's own among them; those already told by Committed are left out.
  void CommittedElsewhere(const QHash<QString, int> &commits);
  /// The tables whose commits the database's events tell now (none while nobody waits for them): only their
  /// commits told by Committed are waited for among the events.
  void SetToldByEvents(const QStringList &tables);
  /// How long a commit told by Committed waits for its own event before it is forgotten.
  static constexpr qint64 OwnEventMs = 5000;

 signals:
  /// The tables committed since the last notice; source is the list whose save committed them when it was one
  /// alone (it holds what it saved already), otherwise nullptr.
  void TablesChanged(const QStringList &tables, const QObject *source);

 private:
  TZfChangeNotices() = default;
  void schedule(const QStringList &tables, const QObject *source);
  void deliver();

  QSet<QString> pending;
  const QObject *pendingSource = nullptr;
  bool sourceSet = false;
  bool scheduled = false;
  /// This workstation's commits whose events have not come back yet: table, when (on clock).
  QHash<QString, QList<qint64>> ownCommits;
  QSet<QString> toldByEvents;
  QElapsedTimer clock;
};
