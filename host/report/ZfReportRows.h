#pragma once

#include "host/ZfHostGlobal.h"
#include "host/data/ZfQueryCollection.h"
#include "host/report/ZfReportLink.h"
#include "host/report/ZfReportSetRead.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class TZfReportReader;

/// A dataset of a report as its template walks it. One with no link is walked with its own cursor (its scroll
/// handlers run as they would anywhere). A linked detail shows, for its master's current row, the rows its own
/// statement gives for the parameters that row binds: from the set read of the whole master set (read once, on
/// first use), or, for a row the set read did not meet, or when sets are off, by running its own statement.
class ZFHOST_EXPORT TZfReportRows {
 public:
  TZfReportRows(TZfReportReader &reader, const QString &name, TZfQueryCollection *own);

  void Open();
  void First();
  void Next();
  bool Eof();
  bool IsEmpty();
  int FieldIndex(const QString &name);
  QString FieldName(int column);
  int FieldCount();
  /// Whether the column holds numbers with decimals.
  bool Decimal(int column);
  /// The value of the current row (the last one at the end); null when there are no rows.
  QVariant Value(int column);

  struct Mark {
    TZfBookmark bookmark;
    int row = -1;
  };
  /// The current row, to come back to after a walk; the return moves the rows like a scroll does.
  Mark Position();
  void Restore(const Mark &mark);

 private:
  friend class TZfReportReader;

  void sync();
  void follow(const TZfReportLink &link, bool live);
  // True for a dataset open, or a detail with a master that is: one whose masters nobody opened follows none.
  bool Live(int depth = 0) const;
  void readOwn(const QList<std::pair<QString, QVariant>> &values);
  std::unique_ptr<TZfReportSetRead> readSet(const TZfReportLink &link);
  void moved();

  TZfReportReader &reader;
  QString name;  // upper case
  TZfQueryCollection *own;
  std::vector<const TZfReportLink *> links;
  const TZfReportLink *following = nullptr;  // the link of the rows shown
  quint64 movedAt = 0;   // when the rows moved last, on the reader's clock
  quint64 seenAt = 0;    // the newest move of the masters the rows shown follow
  bool placed = false;
  bool syncing = false;
  // A linked detail's rows: from..to of the set read, or of its own statement's rows when set is null.
  TZfReportSetRead *set = nullptr;
  int from = 0, to = 0, at = 0;
  std::map<const TZfReportLink *, std::unique_ptr<TZfReportSetRead>> sets;  // null: the set cannot be read
};

/// The datasets of one filling of a template, and the links between them.
class ZFHOST_EXPORT TZfReportReader {
 public:
  /// inSets: read each linked detail once for the whole master set (the default); off, each master row reads its
  /// details again, as a form does.
  TZfReportReader(const QMap<QString, TZfQueryCollection *> &dataSets, const TZfReportLinks &links, bool inSets = true);
  ~TZfReportReader();
  TZfReportReader(const TZfReportReader &) = delete;
  TZfReportReader &operator=(const TZfReportReader &) = delete;

  /// The rows of the dataset (upper-case name), or nullptr when the report has none of that name.
  TZfReportRows *Rows(const QString &upperName) const;

 private:
  friend class TZfReportRows;

  std::map<QString, std::unique_ptr<TZfReportRows>> rows;
  TZfReportLinks links;
  bool inSets;
  quint64 clock = 0;
};
