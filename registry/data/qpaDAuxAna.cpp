#include "registry/data/qpaDAuxAna.h"

#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfQuery.h"

TdmAuxAna::TdmAuxAna(QObject *owner) : TdmAux(owner) {
  setObjectName(QStringLiteral("dmAuxAna"));

  qcdAnaFilter = new TZfQueryCollection(this);
  qcdAnaFilter->setObjectName(QStringLiteral("qcdAnaFilter"));
  qcdAnaFilter->SetCommandText(
      QStringList{QStringLiteral("SELECT CAG.iCagId, CAG.sCagLDescZefro"), QStringLiteral("FROM TCAG_ANACATEG CAG"),
                  QStringLiteral("WHERE (CAG.dDelete IS NULL) AND (CAG.dEnd IS NULL) ORDER BY CAG.sCagLDescZefro")}
          .join(QLatin1Char('\n')));

  qquCodCata = new TZfQuery(nullptr, this);
  qquCodCata->setObjectName(QStringLiteral("qquCodCata"));
  qquCodCata->SetSQL(QStringList{QStringLiteral("SELECT tsrpc.isrpcid, tsrpc.ssrpccodcata"),
                                 QStringLiteral("FROM tsrpc"), QStringLiteral("WHERE tsrpc.isrpcid = :isrpcid")}
                         .join(QLatin1Char('\n')));
  qquCodCata->ParamByName(QStringLiteral("isrpcid")).SetDataType(TZfFieldType::Integer);
}

void TdmAuxAna::AnaBaseBeforeExec(TZfQueryProp &prop, bool &first, bool &execute) {}

int TdmAuxAna::AnaBaseAfterExec(TZfQueryProp &prop) {
  if (prop.TableName().trimmed() != QLatin1String("TANA_ANAGRAFICHE")) return 0;
  switch (prop.Kind()) {
    case TZfQueryProp::Update: return prop.Values().GetValByNames(QStringLiteral("ZFCURRID")).toInt();
    case TZfQueryProp::Insert: return prop.Values().GetValByNames(QStringLiteral("ZFGENID")).toInt();
    default: return 0;
  }
}
