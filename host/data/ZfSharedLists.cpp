#include "host/data/ZfSharedLists.h"

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfSQLConnection.h"

TZfSharedLists::TZfSharedLists(TZfSQLConnection *connection) : QObject(connection) {}

TZfQueryCollection *TZfSharedLists::Rows(TZfSQLConnection *connection, const QString &sql, bool reread) {
  auto *held = connection->findChild<TZfSharedLists *>(QString(), Qt::FindDirectChildrenOnly);
  if (!held) held = new TZfSharedLists(connection);
  TZfQueryCollection *&list = held->lists[sql];
  if (!list) {
    list = new TZfQueryCollection(held);
    list->SetReadOnly(true);
    list->SetConnection(connection);
    list->SetCommandText(sql);
  }
  if (reread) list->Close();
  if (!list->Active()) {
    try {
      list->Open();
      list->FetchAll();
    } catch (...) {
      delete list;
      held->lists.remove(sql);
      throw;
    }
  }
  return list;
}
