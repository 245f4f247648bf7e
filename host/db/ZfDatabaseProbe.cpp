#include "host/db/ZfDatabaseProbe.h"

#include "host/db/ZfEmbeddedEngine.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

namespace {

EZfError fileError(const QString &path, const QString &reason, TZfErrorKind kind, const QString &details = {},
                   int number = 0) {
  return EZfError(QStringLiteral("Impossibile aprire la base dati %1: %2").arg(path, reason), number, kind, {}, details);
}

// A Firebird database starts with its header page: page type 1.
bool looksLikeDatabase(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = file.read(1024);
  return head.size() == 1024 && head.at(0) == 1;
}

}  // namespace

void TZfDatabaseProbe::Check(const QString &path, int timeoutMs) {
  const QFileInfo info(path);
  if (!info.exists()) throw fileError(path, QStringLiteral("il file non esiste."), TZfErrorKind::DatabaseMissing);
  if (!info.isFile() || !info.isReadable())
    throw fileError(path, QStringLiteral("il file non si può leggere."), TZfErrorKind::DatabaseMissing);
  if (!looksLikeDatabase(path))
    throw fileError(path, QStringLiteral("il file non è una base dati oppure è danneggiato."),
                    TZfErrorKind::DatabaseDamaged);

  const QString program = TZfEmbeddedEngine::ProbeProgram();
  if (program.isEmpty()) return;  // installed without its helper: open directly
  QProcess child;
  child.setProgram(program);
  child.setArguments({path});
  child.setStandardInputFile(QProcess::nullDevice());
  child.start();
  if (!child.waitForStarted(5000)) return;
  if (!child.waitForFinished(timeoutMs)) {
    child.kill();
    child.waitForFinished(2000);
    throw fileError(path, QStringLiteral("il controllo del file non è terminato in tempo (file danneggiato o bloccato)."),
                    TZfErrorKind::DatabaseDamaged);
  }
  if (child.exitStatus() == QProcess::CrashExit)
    throw fileError(path, QStringLiteral("il file è danneggiato."), TZfErrorKind::DatabaseDamaged);
  if (child.exitCode() == 0) return;
  const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
  const int number = lines.value(0).toInt();
  const auto kind = TZfErrorKind(lines.value(1).toInt());
  const QString reason = lines.value(2);
  const QString details = lines.mid(3).join(QLatin1Char('\n')).trimmed();
  throw EZfError(reason.isEmpty() ? QStringLiteral("Impossibile aprire la base dati %1.").arg(path) : reason, number,
                 kind, {}, details);
}

int TZfDatabaseProbe::RunChild(const QString &path) {
  QTextStream out(stdout);
  try {
    TZfSQLConnection connection;
    connection.SetCheckBeforeOpen(false);
    connection.SetDatabase(path);
    connection.Open();
    TZfQuery query(&connection);
    query.SetSQL(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
    query.Open();
    query.Close();
    connection.Close();
    return 0;
  } catch (const EZfError &e) {
    out << e.Number() << '\n' << int(e.Kind()) << '\n' << e.Message() << '\n' << e.Details() << '\n';
    return 3;
  }
}
