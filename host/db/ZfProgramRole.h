#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>

class TZfSQLConnection;

/// The database role of the program's users. Every user of a school's server database receives it, and it holds the
/// rights on every table, view, procedure, generator and exception of the program, so users other than the database owner
/// work; the users and rights tables it only reads (their procedures write them) and the turn rows it only locks. Connections ask for it when they attach; a database without it (or a user who lacks it) simply attaches
/// without a role.
class ZFHOST_EXPORT TZfProgramRole {
 public:
  static QString Name();
  /// Creates the role when it is missing and grants it the rights on every object of the program, taking back any
  /// write on the users and rights tables; run after every schema step, so objects that later steps add are granted
  /// as well.
  static void Grant(TZfSQLConnection *connection);
};
