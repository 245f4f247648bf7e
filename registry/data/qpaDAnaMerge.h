#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TZfSQLConnection;

/// A column that refers to persons, as the schema's foreign keys declare it.
struct TqpaPersonReference {
  QString Table;
  QString Column;
};

/// Two live persons that may be one: why they were paired and how they differ.
struct TqpaDuplicatePair {
  int First = 0;
  int Second = 0;
  QString Reason;
  QStringList Differences;
};

/// A row of the merged person that cannot simply move to the one that stays. Resolved ones are settled by the
/// merge as Resolution says; a blocking one stops the merge until the user settles it.
struct TqpaMergeCollision {
  QString Table;
  int Row = 0;
  QString Text;
  QString Resolution;
  bool Blocking = false;
};

/// Duplicate persons: finding them, and joining one into another. The tables that refer to persons are read from
/// the schema's foreign keys, so a table added later moves with the rest.
class TqpaAnaMerge {
 public:
  explicit TqpaAnaMerge(TZfSQLConnection *connection) : connection(connection) {}

  /// Every column of every table with a foreign key to TANA_ANAGRAFICHE.
  std::vector<TqpaPersonReference> References() const;
  /// Live persons only: the same tax code; the same surname, name and birth date (the registry's search key);
  /// surnames one or two edits apart after normalisation, with the same name and birth date.
  std::vector<TqpaDuplicatePair> FindDuplicates() const;
  /// What the merge of removed into survivor would have to settle, before anything is written.
  std::vector<TqpaMergeCollision> Collisions(int survivor, int removed) const;
  /// Moves every row of removed to survivor in one transaction, settles the collisions, deletes removed as a
  /// deletion does (dDelete) and records the merge; returns the record's key. Throws EZfError (and writes
  /// nothing) when a collision blocks or when either person was deleted meanwhile.
  int Merge(int survivor, int removed);

  /// Edit distance (insertions, deletions, substitutions) between two texts.
  static int EditDistance(const QString &a, const QString &b);

 private:
  TZfSQLConnection *connection;
};
