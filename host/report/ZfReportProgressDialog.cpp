#include "host/report/ZfReportProgressDialog.h"

#include <QCoreApplication>
#include <limits>

namespace {

// A run shorter than this shows no window.
constexpr qint64 showAfterMs = 500;

}  // namespace

TfmZfReportProgress::TfmZfReportProgress(const QString &title, QWidget *owner) : QProgressDialog(owner) {
  setObjectName(QStringLiteral("fmZfReportProgress"));
  setWindowTitle(title);
  setLabelText(QStringLiteral("Preparazione della stampa…"));
  setCancelButtonText(QStringLiteral("Interrompi"));
  setRange(0, 0);
  setWindowModality(Qt::ApplicationModal);
  setAutoReset(false);
  setAutoClose(false);
  // Shown by the watch, not by the dialog's own timer, which would show it before a short run ends.
  setMinimumDuration(std::numeric_limits<int>::max());
  progress.Watcher = [this](const QString &step) { return watch(step); };
}

// Events are let through only once the window shows: a short run is never interrupted by other work, and while the
// window shows the program's other windows take no input.
bool TfmZfReportProgress::watch(const QString &step) {
  if (!isVisible()) {
    if (progress.ElapsedMs() < showAfterMs) return true;
    show();
  }
  if (labelText() != step) setLabelText(step);
  QCoreApplication::processEvents();
  return !wasCanceled();
}
