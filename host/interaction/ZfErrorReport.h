#pragma once

#include "host/ZfHostGlobal.h"

#include <functional>

class EZfError;

/// Shows a host error once, with its Italian message, through the interaction service; the database's own text
/// and the failing statement go to the log.
ZFHOST_EXPORT void ZfShowError(const EZfError &error);
/// Inside a catch block: reports the exception being handled. The silent abort shows nothing; any other
/// exception is shown as an unexpected error.
ZFHOST_EXPORT void ZfHandleException();
/// Installs what happens when a reported error says the connection with the database is lost (the program offers to
/// connect again); none: the error is shown like any other.
ZFHOST_EXPORT void ZfSetConnectionLostHandler(std::function<void(const EZfError &error)> handler);
/// Runs the work and reports what it throws; true when it ended normally.
ZFHOST_EXPORT bool ZfTry(const std::function<void()> &work);
