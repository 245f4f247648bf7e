#include "host/report/ZfReportProgress.h"

namespace {

thread_local TZfReportProgress *current = nullptr;

// The watcher is asked at most this often: a dialog that paints less often looks stuck, more often costs time.
constexpr qint64 askEveryMs = 100;

}  // namespace

TZfReportProgress::TZfReportProgress(int timeLimitSeconds) : outer(current), timeLimit(timeLimitSeconds) {
  clock.start();
  current = this;
}

TZfReportProgress::~TZfReportProgress() { current = outer; }

void TZfReportProgress::Step(const QString &step) {
  if (current) current->check(step);
}

void TZfReportProgress::check(const QString &step) {
  const qint64 now = clock.elapsed();
  if (timeLimit > 0 && now > qint64(timeLimit) * 1000)
    throw EZfReportStopped(QStringLiteral("La stampa non è finita entro il tempo massimo di %1 secondi ed è stata "
                                          "interrotta: non è stato scritto nessun file.")
                               .arg(timeLimit));
  if (!Watcher || now - askedAt < askEveryMs) return;
  askedAt = now;
  if (!Watcher(step))
    throw EZfReportStopped(QStringLiteral("Stampa interrotta: non è stato scritto nessun file."));
}
