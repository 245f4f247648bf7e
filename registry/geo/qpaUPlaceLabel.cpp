#include "registry/geo/qpaUPlaceLabel.h"

#include "registry/data/qpaUQrySupport.h"

QString QpaPlaceLabelQuery(int srpcId) {
  return LoadQueryStr(QStringLiteral("SELECT srpc.ISRPCID, comsta.SCOMSTADESC sComPlus FROM tsrpc srpc "
                                     "INNER JOIN tpro_province pro ON pro.iproid = srpc.iproid "
                                     "INNER JOIN tsta_stati sta on sta.istaid = srpc.istaid "
                                     "LEFT JOIN tcom_comuni com ON com.icomid = srpc.icomid , "
                                     "PZFL_COMSTA(sta.sstaldesc, pro.SPROSIGLA, com.scomdesc) comsta "
                                     "WHERE (srpc.ICOMID IS NOT NULL) AND (srpc.ISTAID = 1) AND (srpc.ISRPCID = %1 ) "
                                     "UNION SELECT srpc.ISRPCID, comsta.SCOMSTADESC sComPlus FROM tsrpc srpc "
                                     "INNER JOIN tpro_province pro ON pro.iproid = srpc.iproid "
                                     "INNER JOIN tsta_stati sta on sta.istaid = srpc.istaid "
                                     "LEFT JOIN tcom_comuni com ON com.icomid = srpc.icomid , "
                                     "PZFL_COMSTA(sta.sstaldesc, sta.SSTALDESC, com.scomdesc) comsta "
                                     "WHERE (srpc.ICOMID IS NOT NULL) AND (srpc.ISTAID <> 1) AND (srpc.ISRPCID = %1 )"))
      .arg(srpcId);
}
