#pragma once

// Drives the progress dialog of a backup or restore (TfmZfMaintenanceProgress) as the user watching it would.

#include "host/interaction/ZfScriptedInteraction.h"
#include "host/shell/ZfMaintenanceProgress.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

/// What the progress dialog showed while it ran.
struct ZfWatchedProgress {
  int highest = 0;
  QString details;
  bool sawDialog = false;
};

/// Watches the dialog until it closes by itself; with cancelAtFirstStep, presses Annulla once a step is shown.
inline TZfScriptedInteraction::ModalDriver ZfWatchProgress(ZfWatchedProgress &watched, bool cancelAtFirstStep = false) {
  return [&watched, cancelAtFirstStep](QDialog *dialog) {
    QPointer<QDialog> guarded(dialog);
    auto *progress = qobject_cast<TfmZfMaintenanceProgress *>(dialog);
    watched.sawDialog = progress != nullptr;
    if (!progress) return int(IDCANCEL);
    QElapsedTimer timer;
    timer.start();
    while (guarded && guarded->isVisible() && timer.elapsed() < 300000) {
      watched.highest = std::max(watched.highest, progress->pbAvanzamento->value());
      watched.details = progress->meDettagli->toPlainText();
      if (cancelAtFirstStep && !watched.details.isEmpty() && progress->buAnnulla->isEnabled())
        QTest::mouseClick(progress->buAnnulla, Qt::LeftButton);
      QTest::qWait(10);
    }
    return int(IDOK);
  };
}
