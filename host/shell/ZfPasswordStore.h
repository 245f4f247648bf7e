#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <optional>

/// Where a server password is kept when the user asks for it: the desktop keyring. Without a store, passwords
/// live only in memory for the session.
class ZFHOST_EXPORT TZfPasswordStore {
 public:
  virtual ~TZfPasswordStore();
  /// The stored password of the key ("user@server"), or nothing.
  virtual std::optional<QString> Read(const QString &key) = 0;
  virtual void Write(const QString &key, const QString &password) = 0;
  virtual void Remove(const QString &key) = 0;
};
