#include "host/data/ZfChangeNotices.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

TZfChangeNotices &TZfChangeNotices::Instance() {
  static TZfChangeNotices notices;
  return notices;
}

void TZfChangeNotices::Committed(const QStringList &tables, const QObject *source) {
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
