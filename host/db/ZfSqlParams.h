#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <QStringList>
#include <functional>

/// A statement whose named parameters (:name) have been turned into positional markers.
struct ZFHOST_EXPORT TZfParsedSql {
  QString sql;               ///< the text sent to the server, with '?' for each parameter occurrence
  QStringList occurrences;   ///< parameter name of each '?', in order (as written)
  QStringList names;         ///< distinct parameter names in order of first appearance (as written)

  /// Parses named parameters outside quotes and comments; in an EXECUTE BLOCK only its header's
  /// parameter list carries them: the body keeps its own :variables.
  static TZfParsedSql Parse(const QString &text);
  /// The text with each named parameter :name written as :to(name) (the places Parse finds them).
  static QString Rename(const QString &text, const std::function<QString(const QString &)> &to);
};
