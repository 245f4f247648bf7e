#include "host/db/ZfBackupFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QString stampFormat = QStringLiteral("yyyy-MM-dd-HHmm");

// The name of a server database ("host/port:/path/school.fdb" or an alias) or of a file, without folder or suffix.
QString stemOf(const QString &database) {
  QString name = database;
  name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
  name = QFileInfo(name).completeBaseName();
  name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
  return name.isEmpty() ? QStringLiteral("segreteria") : name;
}

}  // namespace

TZfBackupFolder::TZfBackupFolder(const QString &folder, const QString &database)
    : folder(QDir(folder).absolutePath()), stem(stemOf(database)) {}

QString TZfBackupFolder::NewFileName(const QDateTime &when) const {
  const QDir dir(folder);
  const QString base = stem + QLatin1Char('-') + when.toString(stampFormat);
  QString name = dir.absoluteFilePath(base + QStringLiteral(".fbk"));
  for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral(".partial")); ++n)
    name = dir.absoluteFilePath(QStringLiteral("%1-%2.fbk").arg(base).arg(n));
  return name;
}

QList<TZfBackupFile> TZfBackupFolder::Files() const {
  static const QRegularExpression stamp(QStringLiteral("^-(\\d{4}-\\d{2}-\\d{2}-\\d{4})(-\\d+)?\\.fbk$"));
  QList<TZfBackupFile> files;
  const QDir dir(folder);
  for (const QFileInfo &info : dir.entryInfoList({stem + QStringLiteral("-*.fbk")}, QDir::Files)) {
    const QRegularExpressionMatch m = stamp.match(info.fileName().mid(stem.size()));
    if (!m.hasMatch()) continue;
    TZfBackupFile file;
    file.path = info.absoluteFilePath();
    file.taken = QDateTime::fromString(m.captured(1), stampFormat);
    if (!file.taken.isValid()) file.taken = info.lastModified();
    file.size = info.size();
    files << file;
  }
  std::sort(files.begin(), files.end(), [](const TZfBackupFile &a, const TZfBackupFile &b) {
    return a.taken != b.taken ? a.taken > b.taken : a.path > b.path;
  });
  return files;
}

QStringList TZfBackupFolder::Prune(int keep, const QString &keepAlways) const {
  QStringList removed;
  const QList<TZfBackupFile> files = Files();
  const QString kept = keepAlways.isEmpty() ? QString() : QFileInfo(keepAlways).absoluteFilePath();
  int remaining = 0;
  for (const TZfBackupFile &file : files) {
    if (file.path == kept || remaining < std::max(keep, 1)) {
      ++remaining;
      continue;
    }
    if (QFile::remove(file.path)) removed << file.path;
  }
  return removed;
}
