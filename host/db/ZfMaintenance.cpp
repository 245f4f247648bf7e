#include "host/db/ZfMaintenance.h"

#include "host/db/ZfEmbeddedEngine.h"
#include "host/db/ZfError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace {

QString tool(const QString &name) {
  for (const QString &candidate : {name, name + QStringLiteral("-fb")}) {
    const QString path = QStandardPaths::findExecutable(candidate);
    if (!path.isEmpty()) return path;
  }
  throw EZfError(QStringLiteral("Il programma %1 di Firebird non è installato (pacchetto firebird3.0-utils).").arg(name));
}

// Runs a Firebird tool under this program's engine set-up; returns its output, throws on failure or time-out.
QString run(const QString &program, const QStringList &args, int timeoutSeconds, const QString &what) {
  TZfEmbeddedEngine::Prepare();
  QProcess process;
  process.setProgram(tool(program));
  process.setArguments(args);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start();
  if (!process.waitForStarted(10000)) throw EZfError(QStringLiteral("Impossibile avviare %1.").arg(program));
  if (!process.waitForFinished(timeoutSeconds * 1000)) {
    process.kill();
    process.waitForFinished(5000);
    throw EZfError(QStringLiteral("%1: tempo scaduto dopo %2 secondi.").arg(what).arg(timeoutSeconds));
  }
  const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    throw EZfError(QStringLiteral("%1 non riuscito.").arg(what), process.exitCode(), TZfErrorKind::General, {}, output);
  return output;
}

QString absolute(const QString &path) { return QFileInfo(path).absoluteFilePath(); }

}  // namespace

QStringList TZfMaintenance::Validate(const QString &database, int timeoutSeconds) {
  if (!QFileInfo::exists(database))
    throw EZfError(QStringLiteral("La base dati %1 non esiste.").arg(database), 0, TZfErrorKind::DatabaseMissing);
  const QString output = run(QStringLiteral("fbsvcmgr"),
                             {QStringLiteral("service_mgr"), QStringLiteral("user"), QStringLiteral("SYSDBA"),
                              QStringLiteral("action_validate"), QStringLiteral("dbname"), absolute(database)},
                             timeoutSeconds, QStringLiteral("Controllo della base dati"));
  QStringList problems;
  for (const QString &line : output.split(QLatin1Char('\n'))) {
    const QString l = line.trimmed();
    if (l.contains(QLatin1String("error"), Qt::CaseInsensitive) && !l.contains(QLatin1String("0 errors")))
      problems << l;
  }
  return problems;
}

void TZfMaintenance::Backup(const QString &database, const QString &backupFile, int timeoutSeconds) {
  if (!QFileInfo::exists(database))
    throw EZfError(QStringLiteral("La base dati %1 non esiste.").arg(database), 0, TZfErrorKind::DatabaseMissing);
  if (QFileInfo::exists(backupFile))
    throw EZfError(QStringLiteral("Il file %1 esiste già: non viene sovrascritto.").arg(backupFile));
  const QString partial = absolute(backupFile) + QStringLiteral(".partial");
  QFile::remove(partial);
  try {
    run(QStringLiteral("gbak"),
        {QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), absolute(database), partial},
        timeoutSeconds, QStringLiteral("Copia di sicurezza"));
  } catch (...) {
    QFile::remove(partial);
    throw;
  }
  if (!QFile::rename(partial, absolute(backupFile))) {
    QFile::remove(partial);
    throw EZfError(QStringLiteral("Impossibile scrivere il file %1.").arg(backupFile));
  }
}

void TZfMaintenance::Restore(const QString &backupFile, const QString &database, bool replace, int timeoutSeconds) {
  if (!QFileInfo::exists(backupFile))
    throw EZfError(QStringLiteral("La copia di sicurezza %1 non esiste.").arg(backupFile));
  const QString target = absolute(database);
  if (QFileInfo::exists(target) && !replace)
    throw EZfError(QStringLiteral("La base dati %1 esiste già: indicare --replace per sostituirla.").arg(database));
  QDir().mkpath(QFileInfo(target).absolutePath());
  const QString temporary = target + QStringLiteral(".restoring");
  QFile::remove(temporary);
  try {
    run(QStringLiteral("gbak"),
        {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), absolute(backupFile), temporary},
        timeoutSeconds, QStringLiteral("Ripristino"));
    const QStringList problems = Validate(temporary, timeoutSeconds);
    if (!problems.isEmpty())
      throw EZfError(QStringLiteral("La base dati ripristinata non supera il controllo."), 0,
                     TZfErrorKind::DatabaseDamaged, {}, problems.join(QLatin1Char('\n')));
    // rename() replaces an existing target in one step: there is never a moment without a database.
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
      throw EZfError(QStringLiteral("Impossibile scrivere %1.").arg(database));
  } catch (...) {
    QFile::remove(temporary);
    throw;
  }
}
