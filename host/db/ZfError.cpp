#include "host/db/ZfError.h"

EZfError::EZfError(const QString &message, int number, TZfErrorKind kind, const QString &statement,
                   const QString &details)
    : std::runtime_error(message.toStdString()),
      message(message),
      number(number),
      kind(kind),
      statement(statement),
      details(details) {}

void ZfAbort() { throw EAbort(); }
