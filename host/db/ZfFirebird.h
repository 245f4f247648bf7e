#pragma once

// Internal to host/db: the one place that touches the Firebird client's C++ interface directly.

#include "host/db/ZfError.h"

#include <firebird/Interface.h>

#include <QString>
#include <vector>

namespace ZfFb {

Firebird::IMaster *master();
Firebird::IUtil *util();
Firebird::IProvider *provider();

/// A status vector that turns a failure into EZfError.
class Status {
 public:
  Status();
  ~Status();
  Status(const Status &) = delete;
  Status &operator=(const Status &) = delete;

  Firebird::CheckStatusWrapper *operator&() { return &wrapper; }
  bool failed() const { return (wrapper.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
  /// Throws the classified error when the last call failed.
  void check(const QString &statement = {});
  void clear() { wrapper.init(); }

 private:
  Firebird::IStatus *status;
  Firebird::CheckStatusWrapper wrapper;
};

/// The classified host error for a Firebird error vector.
EZfError errorFromStatus(Firebird::IStatus *status, const QString &statement);
/// Every gds code of an error vector, in order.
std::vector<intptr_t> gdsCodes(const intptr_t *vector);

/// Builds a parameter block (DPB, TPB, SPB) and owns it.
class Xpb {
 public:
  Xpb(unsigned kind, const unsigned char *initial = nullptr, unsigned length = 0);
  ~Xpb();
  Xpb(const Xpb &) = delete;
  Xpb &operator=(const Xpb &) = delete;

  Xpb &tag(unsigned char tag);
  Xpb &integer(unsigned char tag, int value);
  Xpb &string(unsigned char tag, const QByteArray &value);
  const unsigned char *buffer();
  unsigned length();

 private:
  Firebird::IXpbBuilder *builder;
};

}  // namespace ZfFb
