#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <QStringList>

class TZfSQLConnection;

/// What a run of a script has already done, and the record of each statement it runs: a run stopped half-way
/// (a killed process) goes on from the first statement not recorded.
class ZFHOST_EXPORT TZfScriptJournal {
 public:
  virtual ~TZfScriptJournal() = default;
  virtual bool Done(int statement) const = 0;
  /// Runs in the statement's own transaction, so the record commits together with the statement or not at all.
  virtual void Record(int statement) = 0;
};

/// Runs isql-style scripts (statements ended by the terminator, SET TERM, comments, COMMIT): each DDL statement
/// in a transaction of its own, DML of the script in one transaction.
class ZFHOST_EXPORT TZfScriptRunner {
 public:
  /// The statements of a script, terminators and SET TERM removed.
  static QStringList Split(const QString &script);
  static void Run(TZfSQLConnection *connection, const QString &script, const QString &scriptName = {},
                  TZfScriptJournal *journal = nullptr);
};
