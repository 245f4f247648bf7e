#pragma once

#include <QList>
#include <QString>

/// A parameter of a detail dataset and the field of a master's current row it takes.
struct TZfReportBinding {
  QString param;
  QString dataSet;  // the master, or one of the master's own masters
  QString field;
};

/// A detail dataset of a report and the master whose rows it follows: for each row of the master the detail shows
/// the rows its own statement gives with the bound parameters (its other parameters keep the values its BeforeOpen
/// gives them). A detail with several links follows the master that moved last.
struct TZfReportLink {
  QString detail;
  QString master;
  QList<TZfReportBinding> bindings;
};

using TZfReportLinks = QList<TZfReportLink>;
