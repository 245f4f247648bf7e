#pragma once

#include "host/ZfHostGlobal.h"
#include "host/report/ZfReportProgress.h"

#include <QProgressDialog>

/// The window of a report run that takes long: what it is doing (reading, laying out, writing page n of m) and
/// "Interrompi", which stops the run with nothing written. It watches the runs for as long as it lives, appears once
/// a run has taken half a second and keeps the program's other windows still while it is shown.
class ZFHOST_EXPORT TfmZfReportProgress : public QProgressDialog {
  Q_OBJECT

 public:
  explicit TfmZfReportProgress(const QString &title, QWidget *owner = nullptr);

 private:
  bool watch(const QString &step);

  TZfReportProgress progress;
};
