#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <stdexcept>

/// What went wrong, as far as the user needs to know; the database's own text stays in Details().
enum class TZfErrorKind {
  General,
  LockConflict,       ///< another user is changing the same data (lock or update conflict, deadlock)
  UniqueViolation,
  ForeignKeyViolation,
  CheckViolation,
  StringTooLong,
  ConversionError,
  ConnectionLost,     ///< server unreachable or connection broken
  DatabaseMissing,
  DatabaseDamaged,
  DatabaseInUse,      ///< opened by a program using another engine mode, or locked
  LoginFailed,
  NoPermission,
  SqlError,           ///< a statement the database refused to prepare
  ClassNotFound,
  NotAvailable,       ///< an operation a dataset does not offer
  RowChanged,         ///< the row a save changes is gone or another user changed it after it was read
};

/// Host exception: a message for the user, a number, the statement that failed and the database's text.
class ZFHOST_EXPORT EZfError : public std::runtime_error {
 public:
  explicit EZfError(const QString &message, int number = 0, TZfErrorKind kind = TZfErrorKind::General,
                    const QString &statement = {}, const QString &details = {});

  QString Message() const { return message; }
  int Number() const { return number; }
  TZfErrorKind Kind() const { return kind; }
  QString Statement() const { return statement; }
  /// The database's own text, for the log window; never put in front of the user.
  QString Details() const { return details; }

 private:
  QString message;
  int number;
  TZfErrorKind kind;
  QString statement;
  QString details;
};

/// A programming error inside the host or a module (wrong owner, broken invariant).
class ZFHOST_EXPORT EZfInternalError : public EZfError {
 public:
  using EZfError::EZfError;
};

/// The silent abort: abandons the current operation and shows nothing.
class ZFHOST_EXPORT EAbort : public std::exception {
 public:
  const char *what() const noexcept override { return "Operation aborted"; }
};

/// Raises the silent abort.
[[noreturn]] ZFHOST_EXPORT void ZfAbort();
