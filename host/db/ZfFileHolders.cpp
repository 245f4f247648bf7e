#include "host/db/ZfFileHolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <unistd.h>

QList<TZfFileHolder> TZfFileHolders::Of(const QString &path, const QList<qint64> &except) {
  const QString target = QFileInfo(path).canonicalFilePath();
  QList<TZfFileHolder> holders;
  if (target.isEmpty()) return holders;
  const QDir proc(QStringLiteral("/proc"));
  for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool number = false;
    const qint64 pid = entry.toLongLong(&number);
    if (!number || pid == qint64(::getpid()) || except.contains(pid)) continue;
    const QDir fds(proc.filePath(entry + QStringLiteral("/fd")));
    bool holds = false;
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
      if (QFile::symLinkTarget(fds.filePath(fd)) == target) {
        holds = true;
        break;
      }
    }
    if (!holds) continue;
    TZfFileHolder holder;
    holder.pid = pid;
    holder.program = QFileInfo(QFile::symLinkTarget(proc.filePath(entry + QStringLiteral("/exe")))).fileName();
    if (holder.program.isEmpty()) {
      QFile comm(proc.filePath(entry + QStringLiteral("/comm")));
      if (comm.open(QIODevice::ReadOnly)) holder.program = QString::fromLocal8Bit(comm.readAll()).trimmed();
    }
    holders << holder;
  }
  return holders;
}

bool TZfFileHolders::RemoveLeftover(const QString &path) {
  if (!QFileInfo::exists(path)) return true;
  if (!Of(path).isEmpty()) return false;
  QFile::remove(path);
  return true;
}

QString TZfFileHolders::Describe(const QList<TZfFileHolder> &holders) {
  QStringList names;
  for (const TZfFileHolder &holder : holders)
    names << QStringLiteral("%1 (processo %2)").arg(holder.program).arg(holder.pid);
  return names.join(QStringLiteral(", "));
}
