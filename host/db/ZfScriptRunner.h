#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <QStringList>

class TZfSQLConnection;

/// Runs isql-style scripts (statements ended by the terminator, SET TERM, comments, COMMIT): each DDL statement
/// in a transaction of its own, DML of the script in one transaction.
class ZFHOST_EXPORT TZfScriptRunner {
 public:
  /// The statements of a script, terminators and SET TERM removed.
  static QStringList Split(const QString &script);
  static void Run(TZfSQLConnection *connection, const QString &script, const QString &scriptName = {});
};
