#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <vector>

#include <cstdint>

/// Where a server database is: "host[/port]:path-or-alias" (port 3050 when not given).
struct ZFHOST_EXPORT TZfServerAddress {
  QString host;
  int port = 3050;
  QString path;

  static TZfServerAddress Parse(const QString &database);
  /// "host (porta N)".
  QString Shown() const;
};

/// What went wrong while attaching a server database, in words that name the server and say what happened.
/// Empty when the engine's codes are not about the network or the login.
ZFHOST_EXPORT QString ZfServerFailure(const TZfServerAddress &server, const std::vector<intptr_t> &codes,
                                      int elapsedMs, int connectTimeoutSeconds);

/// Tries a plain TCP connection to the server's port (waiting at most timeoutMs); answers why it failed, or an
/// empty text when the port accepts connections. Finds out whether the server is up before a password is asked.
ZFHOST_EXPORT QString ZfServerUnreachable(const TZfServerAddress &server, int timeoutMs);
