#pragma once

#include "host/ZfHostGlobal.h"
#include "host/report/ZfReportLink.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TZfQueryCollection;

/// The datasets a report reads, by the names its template uses (compared without regard to case).
using TZfReportDataSets = QMap<QString, TZfQueryCollection *>;

/// A report template: HTML with a few markers, filled from the report's datasets (docs/stampe.md tells the
/// language). Bands repeat for every row of a dataset and nest for master–detail reports:
///
///   <!-- band frdClassi --> ... {{sClsSDesc}} ... <!-- band frdClsMat --> ... <!-- end frdClsMat -->
///   <!-- end frdClassi -->
///   <!-- none frdClassi -->Nessuna classe.<!-- end frdClassi -->
///
/// {{FIELD}} is a field of the innermost band's dataset, {{DATASET.FIELD}} one of any dataset's current row,
/// {{sum DATASET.FIELD}} and {{count DATASET}} the total and the number of that dataset's rows (at the current row
/// of its masters), {{@scuola}}, {{@titolo}}, {{@data}} the report's own values. Every value is written as text
/// (HTML special characters escaped, dates as dd/mm/yyyy): a value never becomes markup.
class ZFHOST_EXPORT TZfReportTemplate {
 public:
  /// Parses the text; EZfError naming the line for an unknown marker, a band left open or closed twice.
  explicit TZfReportTemplate(const QString &text);
  ~TZfReportTemplate();
  TZfReportTemplate(TZfReportTemplate &&) noexcept;

  /// The datasets the template names, in order of first use (upper case).
  QStringList DataSetNames() const;
  /// The datasets of the template's outermost bands (upper case).
  QStringList OuterBands() const;
  /// The datasets that have a "none" text of their own (upper case).
  QStringList NoneTexts() const;
  /// Every band's dataset with the dataset of the band around it, empty for an outermost band (upper case).
  QMap<QString, QString> BandMasters() const;

  /// The HTML of the report. Datasets that are closed are opened; every band starts from the first row. EZfError
  /// for a dataset or a field the report does not have.
  QString Fill(const TZfReportDataSets &dataSets, const QMap<QString, QString> &values) const;
  /// The same with linked details (TZfReportLink): each read once for the whole master set when inSets, else
  /// again for every master row.
  QString Fill(const TZfReportDataSets &dataSets, const TZfReportLinks &links, const QMap<QString, QString> &values,
               bool inSets = true) const;

  struct Node;

 private:
  std::vector<std::unique_ptr<Node>> nodes;
};

/// The text of a field value as a report shows it (dates dd/mm/yyyy, decimals with a comma, null empty).
ZFHOST_EXPORT QString ZfReportText(const QVariant &value);
