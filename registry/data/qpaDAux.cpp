#include "registry/data/qpaDAux.h"

#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfStoredProc.h"
#include "registry/data/qpaUQrySupport.h"

TdmAux::TdmAux(QObject *owner) : QObject(owner) {
  qsoSetGetID = new TZfStoredProc(nullptr, this);
  qsoSetGetID->setObjectName(QStringLiteral("qsoSetGetID"));
  qsoSetGetID->SetStoredProcName(QStringLiteral("PYSETGETID"));

  qsoServerDate = new TZfQuery(nullptr, this);
  qsoServerDate->setObjectName(QStringLiteral("qsoServerDate"));
  qsoServerDate->SetSQL(QStringList{QStringLiteral("SELECT current_timestamp AS ServerDate"),
                                    QStringLiteral("FROM TSex_Sesso"), QStringLiteral("WHERE iSexID = 1")}
                            .join(QLatin1Char('\n')));
}

void TdmAux::SetConnessione(TZfSQLConnection *c) {
  AssegnaConnessione(c);
  InitConnessione();
  InitComponents();
}

void TdmAux::AssegnaConnessione(TZfSQLConnection *c) {
  if (connection && connection->Connected()) connection->Close();
  connection = c;
  for (QObject *child : children()) {
    if (auto *collection = qobject_cast<TZfQueryCollection *>(child)) collection->SetConnection(c);
    else if (auto *query = qobject_cast<TZfQuery *>(child)) query->SetConnection(c);
    else if (auto *proc = qobject_cast<TZfStoredProc *>(child)) proc->SetConnection(c);
  }
}

void TdmAux::InitConnessione() {
  if (connection && !connection->Connected()) connection->Open();
}

void TdmAux::InitComponents() {}

int TdmAux::SP_SetGetID(const QString &tableName) {
  try {
    qsoSetGetID->ParamByName(QStringLiteral("STABLENAME")).SetValue(tableName.trimmed().toUpper());
    qsoSetGetID->ExecProc();
    return qsoSetGetID->ParamByName(QStringLiteral("L_ICNTID")).AsInteger();
  } catch (...) {
    return -1;
  }
}

QDateTime TdmAux::ServerDate() {
  const char *const known = "qpaServerClockOffset";
  const QVariantList held = connection ? connection->property(known).toList() : QVariantList();
  if (held.size() == 2 && held[0].toString() == connection->Database())
    return QDateTime::currentDateTime().addMSecs(held[1].toLongLong());
  qsoServerDate->Open();
  const QDateTime server = qsoServerDate->FieldByName(QStringLiteral("ServerDate")).AsDateTime();
  qsoServerDate->Close();
  if (connection && server.isValid())
    connection->setProperty(known, QVariantList{connection->Database(), QDateTime::currentDateTime().msecsTo(server)});
  return server;
}

void TdmAux::CheckParams(TZfQueryCollection *dataSet) {
  if (dataSet->Params().empty()) dataSet->CreateParams();
  for (TZfParam &param : dataSet->Params()) {
    if (param.DataType() != TZfFieldType::Unknown) continue;
    param.SetDataType(TZfFieldType::String);
    param.Clear();
  }
}

void TdmAux::ControllaParametro(TZfQueryProp &prop, const QString &name, const QVariant &value) {
  prop.Values().Add(name, value);
}

namespace {

void addStatements(TZfStatementList &list, const QStringList &sql) {
  for (const QString &text : sql) list.Add(LoadQueryStr(text));
}

}  // namespace

void TdmAux::QCAddSqlInsert(TZfQueryCollection *collection, const QStringList &sql) {
  addStatements(collection->SQLInsert(), sql);
}

void TdmAux::QCAddSqlUpdate(TZfQueryCollection *collection, const QStringList &sql) {
  addStatements(collection->SQLUpdate(), sql);
}

void TdmAux::QCAddSqlDelete(TZfQueryCollection *collection, const QStringList &sql) {
  addStatements(collection->SQLDelete(), sql);
}

void TdmAux::QCClearCollection(TZfQueryCollection *collection) {
  collection->SQLInsert().Clear();
  collection->SQLUpdate().Clear();
  collection->SQLDelete().Clear();
}
