#include "BenchSupport.h"

#include "host/db/ZfSchema.h"
#include "host/db/ZfScriptRunner.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <sys/resource.h>

BenchDatabase::BenchDatabase(const QString &script, bool withSchema) {
  path = dir.filePath(QStringLiteral("bench.fdb"));
  if (withSchema) TZfSchema::CreateDatabase(path, false);
  else TZfSQLConnection::CreateDatabase(path, QStringLiteral("SYSDBA"), {}, false);
  if (!script.isEmpty()) {
    auto c = Connect();
    TZfScriptRunner::Run(c.get(), script, QStringLiteral("benchmark"));
  }
}

std::unique_ptr<TZfSQLConnection> BenchDatabase::Connect() const {
  auto c = std::make_unique<TZfSQLConnection>();
  c->SetDatabase(path);
  c->SetCheckBeforeOpen(false);
  c->Open();
  return c;
}

double BenchBestMs(int runs, const std::function<void()> &setup, const std::function<void()> &work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    if (setup) setup();
    QElapsedTimer timer;
    timer.start();
    work();
    best = std::min(best, timer.nsecsElapsed() / 1e6);
  }
  return best;
}

void BenchReport(const QString &what, double oursMs, double referenceMs) {
  QTextStream out(stdout);
  out << "time " << what << ": " << QString::number(oursMs, 'f', 1) << " ms / reference "
      << QString::number(referenceMs, 'f', 1) << " ms\n";
  out << "ratio " << what << ": " << QString::number(oursMs / referenceMs, 'f', 2) << "\n";
  out.flush();
}

qint64 BenchPeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return qint64(usage.ru_maxrss) * 1024;
}
