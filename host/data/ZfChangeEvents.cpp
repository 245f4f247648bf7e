#include "host/data/ZfChangeEvents.h"

#include "host/data/ZfChangeNotices.h"
#include "host/db/ZfError.h"
#include "host/db/ZfEventListener.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"

#include <QHash>

TZfChangeEvents::TZfChangeEvents(TZfSQLConnection *connection, QObject *parent)
    : QObject(parent), connection(connection), listener(new TZfEventListener(connection, this)) {
  connect(connection, &TZfSQLConnection::AfterConnect, this, [this] {
    try {
      start();
    } catch (const EZfError &error) {
      emit Lost(error.Message());
    }
  });
  connect(connection, &TZfSQLConnection::BeforeDisconnect, this, &TZfChangeEvents::stop);
  connect(listener, &TZfEventListener::Lost, this, [this](const QString &reason) {
    TZfChangeNotices::Instance().SetToldByEvents({});
    emit Lost(reason);
  });
  connect(listener, &TZfEventListener::Posted, this, [](const QHash<QString, int> &posted) {
    QHash<QString, int> commits;
    for (auto i = posted.cbegin(); i != posted.cend(); ++i) commits.insert(i.key().mid(5), i.value());
    TZfChangeNotices::Instance().CommittedElsewhere(commits);
  });
}

TZfChangeEvents::~TZfChangeEvents() { stop(); }

void TZfChangeEvents::stop() {
  listener->Stop();
  TZfChangeNotices::Instance().SetToldByEvents({});
}

bool TZfChangeEvents::Listening() const { return listener->Listening(); }

void TZfChangeEvents::Restart() {
  if (connection->Connected() && !listener->Listening()) start();
}

void TZfChangeEvents::start() {
  // The tables are those the schema gave a trigger of the notices (a database not yet brought up to date has none).
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME STARTING WITH "
                          "'ZFEV_' AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0 ORDER BY 1"));
  tables.clear();
  QStringList names;
  for (q.Open(); !q.Eof(); q.Next()) {
    tables << q.Fields(0).AsString();
    names << EventName(tables.last());
  }
  q.Close();
  listener->Listen(names);
  TZfChangeNotices::Instance().SetToldByEvents(tables);
}
