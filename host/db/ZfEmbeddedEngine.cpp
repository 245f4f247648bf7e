#include "host/db/ZfEmbeddedEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// Per user, in the temporary directory; a directory there that this user does not own (another user's, or a
// planted link) is never used: the engine settings and lock files then live in the user's cache.
QString baseDirectory() {
  static const QString base = [] {
    const QString temporary = QDir::tempPath() + QStringLiteral("/segreteria-fb-") + QString::number(getuid());
    const QFileInfo info(temporary);
    if (!info.exists() || (!info.isSymLink() && info.isDir() && info.ownerId() == getuid())) return temporary;
    return QDir::homePath() + QStringLiteral("/.cache/segreteria-fb");
  }();
  return base;
}

void link(const QString &target, const QString &name) {
  const QFileInfo current(name);
  if (current.isSymLink() && current.symLinkTarget() == target) return;
  QFile::remove(name);
  QFile::link(target, name);
}

// The directory holding libzfhost, where the probe program is built and installed beside it.
QString libraryDirectory() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void *>(&TZfEmbeddedEngine::Prepare), &info) && info.dli_fname)
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
  return {};
}

}  // namespace

QString TZfEmbeddedEngine::SystemRoot() {
  const QString configured = qEnvironmentVariable("ZF_FIREBIRD_SYSTEM_ROOT");
  QStringList candidates;
  if (!configured.isEmpty()) candidates << configured;
  for (const QString &arch : QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs))
    candidates << QStringLiteral("/usr/lib/%1/firebird/3.0").arg(arch);
  candidates << QStringLiteral("/usr/lib/firebird/3.0") << QStringLiteral("/opt/firebird");
  for (const QString &dir : candidates)
    if (QFileInfo::exists(dir + QStringLiteral("/plugins/libEngine12.so"))) return dir;
  return {};
}

QString TZfEmbeddedEngine::Root() { return baseDirectory() + QStringLiteral("/root"); }

QString TZfEmbeddedEngine::LockDirectory() { return baseDirectory() + QStringLiteral("/lock"); }

void TZfEmbeddedEngine::Prepare() {
  static bool done = false;
  if (done) return;
  done = true;

  const QString base = baseDirectory();
  QDir().mkpath(Root());
  QDir().mkpath(LockDirectory());
  QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  const QString system = SystemRoot();
  if (!system.isEmpty()) {
    for (const char *entry : {"plugins", "intl", "firebird.msg", "plugins.conf", "UDF"})
      if (QFileInfo::exists(system + QLatin1Char('/') + QLatin1String(entry)))
        link(system + QLatin1Char('/') + QLatin1String(entry), Root() + QLatin1Char('/') + QLatin1String(entry));
  }
  const QByteArray config =
      "# Written by Segreteria: shared embedded access from several processes of this user.\n"
      "ServerMode = SuperClassic\n"
      "Providers = Remote, Engine12, Loopback\n";
  QFile existing(Root() + QStringLiteral("/firebird.conf"));
  if (!existing.open(QIODevice::ReadOnly) || existing.readAll() != config) {
    existing.close();
    QSaveFile file(Root() + QStringLiteral("/firebird.conf"));
    if (file.open(QIODevice::WriteOnly)) {
      file.write(config);
      file.commit();
    }
  }
  qputenv("FIREBIRD", QFile::encodeName(Root()));
  qputenv("FIREBIRD_LOCK", QFile::encodeName(LockDirectory()));
}

int TZfEmbeddedEngine::CachePages(const QString &file) {
  // The engine's default of 256 pages (2 MB) rereads a school of some thousands of persons from the disk on every
  // list; a cache that holds the whole file, within a bound, reads each page once.
  constexpr qint64 pageSize = 8192;
  constexpr qint64 fewest = 256;
  constexpr qint64 most = 16384;
  return int(std::clamp(QFileInfo(file).size() / pageSize + 1, fewest, most));
}

QString TZfEmbeddedEngine::ProbeProgram() {
  const QString configured = qEnvironmentVariable("ZF_DBPROBE");
  if (!configured.isEmpty()) return configured;
  QStringList dirs;
  if (QCoreApplication::instance()) dirs << QCoreApplication::applicationDirPath();
  const QString lib = libraryDirectory();
  if (!lib.isEmpty()) dirs << lib + QStringLiteral("/../bin") << lib;
  for (const QString &dir : dirs) {
    const QString candidate = QDir(dir).absoluteFilePath(QStringLiteral("zfdbprobe"));
    if (QFileInfo(candidate).isExecutable()) return candidate;
  }
  return {};
}
