#pragma once

#include "host/ZfHostGlobal.h"

#include <QHash>
#include <QObject>
#include <QString>

class TZfQueryCollection;
class TZfSQLConnection;

/// Whole reference lists (sexes, civil statuses, ...) read once per connection for every control of every window
/// that shows the same statement, instead of once per control. Each list follows the change notices like any list:
/// it reads its rows again after a save commits rows of its tables, here or on another workstation. Controls take
/// a clone of the rows and a new one when the list has read them again.
class ZFHOST_EXPORT TZfSharedLists : public QObject {
  Q_OBJECT

 public:
  /// The open list of the statement (no parameters) on the connection, read now if it is not held or reread is set
  /// (the user asked for the list again).
  static TZfQueryCollection *Rows(TZfSQLConnection *connection, const QString &sql, bool reread = false);

 private:
  explicit TZfSharedLists(TZfSQLConnection *connection);

  QHash<QString, TZfQueryCollection *> lists;
};
