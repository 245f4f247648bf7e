#pragma once

#include "host/ZfHostGlobal.h"
#include "host/report/ZfReportService.h"

#include <QDialog>

class QListWidget;

/// The list of an application's reports, to choose the one to print.
class ZFHOST_EXPORT TfmZfReportChooser : public QDialog {
  Q_OBJECT

 public:
  explicit TfmZfReportChooser(const QList<TZfReportDef> &reports, QWidget *owner = nullptr);
  /// The report chosen (valid after OK).
  TZfReportDef Chosen() const;

  QListWidget *lbReports;

 private:
  QList<TZfReportDef> reports;
};
