#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

/// A list of named values (names unique, compared without regard to case): the values a save offers to the
/// hooks of one statement and binds to its parameters.
class ZFHOST_EXPORT TZfFieldValue {
 public:
  int Count() const { return int(entries.size()); }
  /// Position of the name, or -1.
  int IndexOf(const QString &name) const;
  /// Adds a value; a value of the same name is replaced. The tag is kept with the value (callers pass 0).
  int Add(const QString &name, const QVariant &value, int tag = 0);

  /// Adds a value that is worked out the first time it is read (a new key is drawn only when used).
  int AddDeferred(const QString &name, std::function<QVariant()> producer);
  /// True when the value of the name has been worked out (or was given).
  bool Resolved(const QString &name) const;

  QString Names(int index) const { return entries.at(size_t(index)).name; }
  int Tags(int index) const { return entries.at(size_t(index)).tag; }
  QVariant GetValues(int index) const { return value(size_t(index)); }
  void SetValues(int index, const QVariant &value) {
    entries.at(size_t(index)).value = value;
    entries.at(size_t(index)).producer = nullptr;
  }

  /// The value of a name (an invalid QVariant when absent); for "A;B" the list of the values of A and B.
  QVariant GetValByNames(const QString &names) const;
  /// Sets the value of a name, adding it when absent; for "A;B" the value is a list giving A and B in order.
  void SetValByNames(const QString &names, const QVariant &value);

 private:
  struct Entry {
    QString name;
    QVariant value;
    int tag = 0;
    std::function<QVariant()> producer;  // set until a deferred value is worked out
  };
  QVariant value(size_t index) const;
  // Deferred values are filled in on reading.
  mutable std::vector<Entry> entries;
};
