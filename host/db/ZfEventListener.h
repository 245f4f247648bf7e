#pragma once

#include "host/ZfHostGlobal.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <memory>

namespace Firebird {
class IEvents;
class IEventCallback;
}

class TZfSQLConnection;

/// Waits for the database's events (POST_EVENT, delivered when the posting transaction commits) on a connection:
/// every delivery tells which of the names were posted since the last one, on the thread of the listener, and the
/// wait is queued again. The engine delivers on a thread of its own; nothing is read on the connection until the
/// delivery has come over to the listener's thread.
class ZFHOST_EXPORT TZfEventListener : public QObject {
  Q_OBJECT

 public:
  explicit TZfEventListener(TZfSQLConnection *connection, QObject *parent = nullptr);
  ~TZfEventListener() override;

  /// Starts waiting for names on the open connection (the wait before, if any, ends); EZfError when the
  /// connection cannot take it.
  void Listen(const QStringList &names);
  /// Ends the wait; nothing more is told.
  void Stop();
  bool Listening() const { return events != nullptr; }
  QStringList Names() const { return names; }

  struct Shared;
  /// A delivery of wait generation (counts empty: the wait failed), come over from the engine's thread.
  void Delivered(quint64 generation, const QByteArray &counts);

 signals:
  /// The names posted since the last delivery, each with the number of times (a transaction's own included).
  void Posted(const QHash<QString, int> &posted);
  /// The wait ended without a word from the database: the connection to it is lost.
  void Lost(const QString &reason);

 private:
  void queue();
  void forgetWait();
  void lost(const QString &reason);

  TZfSQLConnection *connection;
  QStringList names;
  QByteArray block;  ///< the event block: each name with the count last seen
  Firebird::IEvents *events = nullptr;
  Firebird::IEventCallback *callback = nullptr;
  quint64 generation = 0;
  std::shared_ptr<Shared> shared;
};
