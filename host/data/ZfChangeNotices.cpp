#include "host/data/ZfChangeNotices.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>

TZfChangeNotices &TZfChangeNotices::Instance() {
  static TZfChangeNotices notices;
  return notices;
}

namespace {

// A save whose event never came (no trigger on the table, or a statement that changed no row) is not waited for long.
void forgetOld(QList<qint64> &own, qint64 now) {
  own.erase(std::remove_if(own.begin(), own.end(), [now](qint64 at) { return now - at > TZfChangeNotices::OwnEventMs; }),
            own.end());
}

}  // namespace

void TZfChangeNotices::Committed(const QStringList &tables, const QObject *source) {
  if (!clock.isValid()) clock.start();
  const qint64 now = clock.elapsed();
  for (const QString &t : tables) {
    if (!toldByEvents.contains(t.toUpper())) continue;
    QList<qint64> &own = ownCommits[t.toUpper()];
    forgetOld(own, now);
    own.append(now);
  }
  schedule(tables, source);
}

void TZfChangeNotices::SetToldByEvents(const QStringList &tables) {
  toldByEvents.clear();
  for (const QString &t : tables) toldByEvents.insert(t.toUpper());
  ownCommits.clear();
}

void TZfChangeNotices::CommittedElsewhere(const QHash<QString, int> &commits) {
  if (!clock.isValid()) clock.start();
  const qint64 now = clock.elapsed();
  QStringList others;
  for (auto i = commits.cbegin(); i != commits.cend(); ++i) {
    const QString table = i.key().toUpper();
    int count = i.value();
    auto own = ownCommits.find(table);
    if (own != ownCommits.end()) {
      forgetOld(*own, now);
      while (count > 0 && !own->isEmpty()) {
        own->removeFirst();
        --count;
      }
      if (own->isEmpty()) ownCommits.erase(own);
    }
    if (count > 0) others << table;
  }
  schedule(others, nullptr);
}

void TZfChangeNotices::schedule(const QStringList &tables, const QObject *source) {
  if (tables.isEmpty()) return;
  for (const QString &t : tables) pending.insert(t.toUpper());
  // Several saves before the next idle moment: no single list holds all of them.
  pendingSource = !sourceSet ? source : pendingSource == source ? source : nullptr;
  sourceSet = true;
  if (scheduled) return;
  scheduled = true;
  QTimer::singleShot(0, this, &TZfChangeNotices::deliver);
}

void TZfChangeNotices::deliver() {
  // Not under a question or a dialog: the code that asked goes on with the rows it was working on.
  if (QGuiApplication::modalWindow()) {
    QTimer::singleShot(250, this, &TZfChangeNotices::deliver);
    return;
  }
  scheduled = false;
  const QStringList tables(pending.cbegin(), pending.cend());
  const QObject *source = pendingSource;
  pending.clear();
  pendingSource = nullptr;
  sourceSet = false;
  emit TablesChanged(tables, source);
}
