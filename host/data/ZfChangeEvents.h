#pragma once

#include "host/ZfHostGlobal.h"

#include <QObject>
#include <QStringList>

class TZfEventListener;
class TZfSQLConnection;

/// The change notices of other workstations: while the connection is open it waits for the events the tables'
/// triggers post when a transaction that changed them commits (ZFEV_ and the table's name), and hands the tables
/// to the program's notifier (TZfChangeNotices::CommittedElsewhere). Restart begins the wait; then it follows the
/// connection: closed and opened again, it waits again.
class ZFHOST_EXPORT TZfChangeEvents : public QObject {
  Q_OBJECT

 public:
  explicit TZfChangeEvents(TZfSQLConnection *connection, QObject *parent = nullptr);
  ~TZfChangeEvents() override;

  /// The event of a table's changes.
  static QString EventName(const QString &table) { return QStringLiteral("ZFEV_") + table.toUpper(); }

  /// Waits when the connection is open and no wait is under way; EZfError when the database cannot take it.
  void Restart();
  bool Listening() const;
  /// The tables whose changes are told.
  QStringList Tables() const { return tables; }

 signals:
  /// The wait for the notices ended because the database no longer answers.
  void Lost(const QString &reason);

 private:
  void start();
  void stop();

  TZfSQLConnection *connection;
  TZfEventListener *listener;
  QStringList tables;
};
