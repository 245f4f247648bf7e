#pragma once

#include "host/ZfHostGlobal.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TZfSQLConnection;

/// One workstation attached to the database.
struct ZFHOST_EXPORT TZfWorkstation {
  QString user;
  QString computer;
  QString program;
  QDateTime since;
  bool mine = false;  ///< this connection
};

/// The workstations attached to the database, as the program records them (TZFW_POSTAZIONI): a program that
/// connects records itself, stamps its row while it runs (Heartbeat) and removes it when it disconnects; a row
/// not stamped for StaleMinutes() is a workstation gone without a word and is left out.
class ZFHOST_EXPORT TZfWorkstations {
 public:
  static int StaleMinutes() { return 3; }
  /// Records the connection's workstation: user, computer, program, since now.
  static void Register(TZfSQLConnection *connection, const QString &program);
  /// Stamps the connection's row (recorded again when it was taken away meanwhile); EZfError when the
  /// database cannot be reached.
  static void Heartbeat(TZfSQLConnection *connection, const QString &program);
  static void Unregister(TZfSQLConnection *connection);
  /// The workstations attached now, by user and time.
  static QList<TZfWorkstation> Attached(TZfSQLConnection *connection);
};
