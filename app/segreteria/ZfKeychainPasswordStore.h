#pragma once

#include "host/shell/ZfPasswordStore.h"

/// Server passwords in the desktop keyring (Secret Service, KWallet) through QtKeychain. A keyring that is not
/// available only means the password is asked again next time; the reason goes to the log.
class TZfKeychainPasswordStore : public TZfPasswordStore {
 public:
  std::optional<QString> Read(const QString &key) override;
  void Write(const QString &key, const QString &password) override;
  void Remove(const QString &key) override;
};
