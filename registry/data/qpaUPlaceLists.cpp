#include "registry/data/qpaUPlaceLists.h"

QString QpaStateCondition() { return QStringLiteral("(srpc.iStaId = :iStaId)"); }

QString QpaPlaceOrderList(const QString &dateSql) {
  return QStringLiteral(
             "COALESCE(com.scomdesc, sta.sstaldesc), "
             "CASE WHEN COALESCE(srpc.dstart, DATE '0001-01-01') <= %1 AND (srpc.dend IS NULL OR srpc.dend >= %1) "
             "THEN 0 ELSE 1 END, srpc.dend DESC NULLS FIRST, srpc.isrpcid")
      .arg(dateSql);
}

QString QpaPlaceOrder(const QString &dateSql) { return QStringLiteral(" ORDER BY ") + QpaPlaceOrderList(dateSql); }

QString QpaBirthDateParam() { return QStringLiteral("dRef"); }
