#pragma once

#include "host/ZfHostGlobal.h"

#include <QHash>
#include <QString>
#include <QVariant>

class TZfSQLConnection;

/// The host settings, kept in host tables of the database: per user the ZFUP_* values (ZFUP_AnsId school year,
/// ZFUP_DwgId institute, ZFUP_AnfId financial year), per school every other option (PQPA_ONLYALPHA_NAMES,
/// PQPA_LOWCASE_NAMES: "SI" in any case is on; off when never set). Names are compared without regard to case.
class ZFHOST_EXPORT TZfGlobalValuesManager {
 public:
  /// A host setting as a variant: null when stored as NULL; EZfError when the name is unknown.
  QVariant GetValues(const QString &name) const;
  /// The setting as stored, before it is read as its type (a number setting holding text reads as null through
  /// GetValues); a null string when never stored or stored as NULL.
  QString StoredText(const QString &name) const;
  /// Stores a setting: per user for ZFUP_* values, per school (database) for options. Only the administrator
  /// changes the school's options (EZfError NoPermission for another user).
  void SetValues(const QString &name, const QVariant &value);
  /// Loads the settings of the connection's user and gives the connection that user's rights (ZfLoadAccessProfile).
  void SetConnection(TZfSQLConnection *connection);
  QString UserName() const;

  /// Reads the settings again (another workstation may have changed the school's options).
  void Reload();

 private:
  TZfSQLConnection *connection = nullptr;
  QString user;
  QHash<QString, QVariant> stored;  // upper-case name → stored text (null: NULL)
};

extern ZFHOST_EXPORT TZfGlobalValuesManager xgvmGlobalVar;
