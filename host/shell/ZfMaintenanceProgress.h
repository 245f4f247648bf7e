#pragma once

#include "host/ZfHostGlobal.h"

#include <QDialog>
#include <atomic>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

/// The progress of a backup or restore that runs on a worker thread: the step the engine's tool is at, a bar
/// counted in tables, the steps so far and "Annulla". Annulla asks the tool to stop and the dialog stays until it
/// has (its partial files removed), so nothing half-written is left when the dialog goes.
class ZFHOST_EXPORT TfmZfMaintenanceProgress : public QDialog {
  Q_OBJECT

 public:
  /// Runs work on a worker thread while the dialog shows its progress; expectedSteps is how many tables the tools
  /// go through. The error of the work, or the stop the user asked for, is raised here.
  static void Run(const QString &title, int expectedSteps, const std::function<void()> &work,
                  QWidget *owner = nullptr);

  QLabel *laFase;
  QProgressBar *pbAvanzamento;
  QPlainTextEdit *meDettagli;
  QPushButton *buAnnulla;

  void done(int result) override;

 private:
  TfmZfMaintenanceProgress(const QString &title, int expectedSteps, QWidget *owner);
  void addLine(const QString &line);
  void showReceived(qint64 bytes);
  void cancel();
  void finishWork();

  int expectedSteps;
  int steps = 0;
  bool finished = false;
  std::atomic<bool> cancelled{false};
};
