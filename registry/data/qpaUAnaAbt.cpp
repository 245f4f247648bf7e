#include "registry/data/qpaUAnaAbt.h"

#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaDAuxGeo.h"

namespace {

// The postal code and hamlet are bound as parameters, never written into the text.
const QString linkSelect = QStringLiteral(
    "SELECT comcap.ICOMCAPID FROM TCOMCAP comcap LEFT JOIN TCAP cap ON cap.ICAPID = comcap.ICAPID "
    "LEFT JOIN TFRAQUA fraqua ON fraqua.IFRAQUAID = comcap.IFRAQUAID "
    "WHERE (comcap.DEND IS NULL) AND (comcap.ISRPCID = :iSrpcID) AND (%1) AND (%2) ORDER BY comcap.ICOMCAPID");

// The key of the row whose text column holds value, or 0.
int keyOfText(TZfSQLConnection *c, const QString &sql, const QString &value) {
  TZfQuery q(c);
  q.SetSQL(LoadQueryStr(sql));
  q.ParamByName(QStringLiteral("value")).SetValue(value);
  q.Open();
  return q.Eof() ? 0 : q.Fields(0).AsInteger();
}

}  // namespace

TComuneOfAbt::TComuneOfAbt(QObject *owner) : dataModule(qobject_cast<TdmModAnaDB *>(owner)) {
  if (!dataModule)
    throw EZfInternalError(
        QStringLiteral("Wrong DBDatamodule passed to TComuneOfAbt.Create method.\nMust be of type TdmModAnaDB"));
}

void TComuneOfAbt::Fissa(int iSrpcId, const QString &capText, const QString &frazioneText, const QString &comune) {
  resolved = 0;
  locality = iSrpcId > 0 ? iSrpcId : 0;
  cap = capText.trimmed();
  frazione = frazioneText.trimmed();
  comuneName = comune;
}

int TComuneOfAbt::CtrEsistenza_2(TCtrEsistenzaType mode) {
  if (locality <= 0) return -2;
  try {
    TZfQuery q(connection);
    q.SetSQL(LoadQueryStr(linkSelect.arg(cap.isEmpty() ? QStringLiteral("1 = 1") : QStringLiteral("cap.SCAPVALUE = :sCapValue"),
                                         frazione.isEmpty() ? QStringLiteral("fraqua.SFRAQUADESC IS NULL")
                                                            : QStringLiteral("fraqua.SFRAQUADESC = :sFraQuaDesc"))));
    q.ParamByName(QStringLiteral("iSrpcID")).SetValue(locality);
    if (!cap.isEmpty()) q.ParamByName(QStringLiteral("sCapValue")).SetValue(cap);
    if (!frazione.isEmpty()) q.ParamByName(QStringLiteral("sFraQuaDesc")).SetValue(frazione);
    q.Open();
    const int found = q.Eof() ? 0 : q.Fields(0).AsInteger();
    q.Close();
    if (found > 0)
      resolved = found;
    else if (mode == cetCtrInsert)
      resolved = InsertComCap();
    else
      resolved = -1;
  } catch (const EZfError &) {
    return -3;
  }
  return resolved;
}

int TComuneOfAbt::InsertComCap() {
  const int capId = TestInsertCap();
  const int fraId = TestInsertFraQua();
  TZfQuery *place = dataModule->dmAuxGeo->SelectOne_TSrpc(locality);
  QDate start = place->Eof() ? QDate() : place->FieldByName(QStringLiteral("dStart")).AsDate();
  if (!start.isValid()) start = QDate(1, 1, 1);
  if (locality > 0 && capId >= 0 && fraId >= 0)
    return dataModule->dmAuxGeo->Insert_TComCap(capId, fraId, locality, start);
  return 0;
}

int TComuneOfAbt::TestInsertCap() {
  if (cap.isEmpty()) return 0;
  const int found = keyOfText(connection,
                              QStringLiteral("SELECT CAP.iCapID FROM TCap CAP WHERE (CAP.ddelete IS NULL) AND "
                                             "(CAP.sCapValue = :value)"),
                              cap);
  return found > 0 ? found : dataModule->dmAuxGeo->Insert_TCAP(cap);
}

int TComuneOfAbt::TestInsertFraQua() {
  if (frazione.isEmpty()) return 0;
  const int found = keyOfText(connection,
                              QStringLiteral("SELECT FRAQUA.iFraQuaID FROM TFraQua FRAQUA WHERE (FRAQUA.ddelete IS "
                                             "NULL) AND (FRAQUA.sFraQuaDesc = :value)"),
                              frazione);
  return found > 0 ? found : dataModule->dmAuxGeo->Insert_TFraQua(frazione);
}
