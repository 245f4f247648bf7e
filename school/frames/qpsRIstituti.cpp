#include "school/frames/qpsRIstituti.h"

#include "host/controls/ZfDBLookupEdit.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "school/data/qpsDRules.h"

void QpsCheckDataOwner(TZfQueryProp &prop) {
  if (prop.Values().GetValByNames(QStringLiteral("SDOWLDESC")).toString().trimmed().isEmpty())
    throw EZfError(QStringLiteral("Indicare il nome dell'istituto."), 0, TZfErrorKind::CheckViolation);
  QpsCheckPeriod(prop.Values().GetValByNames(QStringLiteral("DSTART")).toDate(),
                 prop.Values().GetValByNames(QStringLiteral("DEND")).toDate());
}

namespace {

QString ownerName(TZfQueryCollection *dataSet) { return dataSet->FieldByName(QStringLiteral("sDowLDesc")).AsString(); }

}  // namespace

TfrqpsIstitutiPrincipali::TfrqpsIstitutiPrincipali(QWidget *owner) : TfrqpsEditGrid(owner) {
  setObjectName(QStringLiteral("frIstitutiPrincipali"));
  setToolTip(QStringLiteral("Istituti principali"));
  xqcMain->SetCommandText(
      QStringLiteral("SELECT dow.iDowId, dow.sDowLDesc, dow.sDowSDesc, dow.dStart, dow.dEnd, dwg.iDwgId "
                     "FROM TDOW_DATAOWNER dow INNER JOIN TDWG_DATAOWNERGRP dwg ON dwg.iDowId_P = dow.iDowId "
                     "AND dwg.iDowId IS NULL AND dwg.dDelete IS NULL "
                     "WHERE dow.dDelete IS NULL ORDER BY dow.sDowLDesc"));
  xqcMain->SQLInsert().Add(
      QStringLiteral("INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc, sDowSDesc, dStart, dEnd) "
                     "VALUES (:ZFGENID, :SDOWLDESC, :SDOWSDESC, :DSTART, :DEND)"));
  xqcMain->SQLInsert().Add(
      QStringLiteral("INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P, dStart, dEnd) "
                     "VALUES (:ZFGENID, NULL, :IDOWID, :DSTART, :DEND)"));
  xqcMain->SQLUpdate().Add(QStringLiteral(
      "UPDATE TDOW_DATAOWNER SET sDowLDesc = :SDOWLDESC, sDowSDesc = :SDOWSDESC, dStart = :DSTART, dEnd = :DEND "
      "WHERE iDowId = :ZFCURRID"));
  xqcMain->SQLUpdate().Add(
      QStringLiteral("UPDATE TDWG_DATAOWNERGRP SET dStart = :DSTART, dEnd = :DEND WHERE iDwgId = :IDWGID"));
  xqcMain->SQLDelete().Add(
      QStringLiteral("UPDATE TDOW_DATAOWNER SET dDelete = :ZFCURRDATETIME WHERE iDowId = :ZFCURRID"));
  xqcMain->SQLDelete().Add(QStringLiteral(
      "UPDATE TDWG_DATAOWNERGRP SET dDelete = :ZFCURRDATETIME WHERE iDowId IS NULL AND iDowId_P = :ZFCURRID "
      "AND dDelete IS NULL"));
  auto column = [this](const QString &field, const QString &caption, int width) {
    AddGridColumn(field, caption, width);
    AddText(field, caption, width);
  };
  column(QStringLiteral("sDowLDesc"), QStringLiteral("Nome"), 300);
  column(QStringLiteral("sDowSDesc"), QStringLiteral("Nome breve"), 160);
  AddGridColumn(QStringLiteral("dStart"), QStringLiteral("Dal"), 90);
  AddGridColumn(QStringLiteral("dEnd"), QStringLiteral("Al"), 90);
  AddDate(QStringLiteral("dStart"), QStringLiteral("Valido dal"));
  AddDate(QStringLiteral("dEnd"), QStringLiteral("Valido fino al"));
}

void TfrqpsIstitutiPrincipali::CheckRow(TZfQueryProp &prop) { QpsCheckDataOwner(prop); }

void TfrqpsIstitutiPrincipali::BeforeStatement(TZfQueryProp &prop, bool &) {
  if (prop.Kind() != TZfQueryProp::Insert) return;
  // The group row belongs to the data owner the first statement has just written.
  if (prop.Position() == 0)
    newDowId = prop.Values().GetValByNames(QStringLiteral("ZFGENID"));
  else
    prop.Values().SetValByNames(QStringLiteral("IDOWID"), newDowId);
}

void TfrqpsIstitutiPrincipali::CheckDeletion() {
  QpsRefuseReferenced(Connection(), TQpsReferred::DataOwner, xqcMain->FieldByName(QStringLiteral("iDowId")).AsInteger(),
                      QStringLiteral("l'istituto principale «%1»").arg(ownerName(xqcMain)));
}

TfrqpsIstituti::TfrqpsIstituti(QWidget *owner) : TfrqpsEditGrid(owner) {
  setObjectName(QStringLiteral("frIstituti"));
  setToolTip(QStringLiteral("Istituti"));
  // iDowId_P reads NULL for an institute that is its own group, so the lookup shows "none".
  xqcMain->SetCommandText(QStringLiteral(
      "SELECT dwg.iDwgId, dow.iDowId, dow.sDowLDesc, dow.sDowSDesc, NULLIF(dwg.iDowId_P, dwg.iDowId) AS iDowId_P, "
      "mdow.sDowLDesc AS sDowLDesc_P, dow.dStart, dow.dEnd "
      "FROM TDWG_DATAOWNERGRP dwg INNER JOIN TDOW_DATAOWNER dow ON dow.iDowId = dwg.iDowId "
      "LEFT JOIN TDOW_DATAOWNER mdow ON mdow.iDowId = dwg.iDowId_P AND dwg.iDowId_P <> dwg.iDowId "
      "WHERE dwg.dDelete IS NULL AND dow.dDelete IS NULL ORDER BY dow.sDowLDesc"));
  xqcMain->SQLInsert().Add(
      QStringLiteral("INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc, sDowSDesc, dStart, dEnd) "
                     "VALUES (:ZFGENID, :SDOWLDESC, :SDOWSDESC, :DSTART, :DEND)"));
  xqcMain->SQLInsert().Add(
      QStringLiteral("INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P, dStart, dEnd) "
                     "VALUES (:IDWGID, :IDOWID, COALESCE(CAST(:IDOWID_P AS INTEGER), :IDOWID), :DSTART, :DEND)"));
  xqcMain->SQLUpdate().Add(QStringLiteral(
      "UPDATE TDWG_DATAOWNERGRP SET iDowId_P = COALESCE(:IDOWID_P, iDowId), dStart = :DSTART, dEnd = :DEND "
      "WHERE iDwgId = :ZFCURRID"));
  xqcMain->SQLUpdate().Add(QStringLiteral(
      "UPDATE TDOW_DATAOWNER SET sDowLDesc = :SDOWLDESC, sDowSDesc = :SDOWSDESC, dStart = :DSTART, dEnd = :DEND "
      "WHERE iDowId = :IDOWID"));
  xqcMain->SQLDelete().Add(
      QStringLiteral("UPDATE TDWG_DATAOWNERGRP SET dDelete = :ZFCURRDATETIME WHERE iDwgId = :ZFCURRID"));
  xqcMain->SQLDelete().Add(
      QStringLiteral("UPDATE TDOW_DATAOWNER SET dDelete = :ZFCURRDATETIME WHERE iDowId = :IDOWID"));
  auto column = [this](const QString &field, const QString &caption, int width) {
    AddGridColumn(field, caption, width);
    AddText(field, caption, width);
  };
  column(QStringLiteral("sDowLDesc"), QStringLiteral("Nome"), 300);
  column(QStringLiteral("sDowSDesc"), QStringLiteral("Nome breve"), 160);
  AddGridColumn(QStringLiteral("sDowLDesc_P"), QStringLiteral("Istituto principale"), 240);
  AddGridColumn(QStringLiteral("dStart"), QStringLiteral("Dal"), 90);
  AddGridColumn(QStringLiteral("dEnd"), QStringLiteral("Al"), 90);
  AddLookup(QStringLiteral("iDowId_P"), QStringLiteral("Istituto principale"),
            QStringLiteral("SELECT dow.iDowId_P, dow.sDowLDesc FROM VDOW_DATAOWNER dow "
                           "WHERE dow.iDowId IS NULL AND ##WHERE## ORDER BY dow.sDowLDesc"),
            QStringLiteral("dow.iDowId_P"), QStringLiteral("sDowLDesc"), 300);
  AddDate(QStringLiteral("dStart"), QStringLiteral("Valido dal"));
  AddDate(QStringLiteral("dEnd"), QStringLiteral("Valido fino al"));
  // The main institute's name in the list comes from the database.
  xqcMain->ZfAfterInsert = xqcMain->ZfAfterUpdate = [this](TZfQueryCollection *dataSet) {
    dataSet->Refresh();
    if (OnSaved) OnSaved();
  };
}

void TfrqpsIstituti::CheckRow(TZfQueryProp &prop) { QpsCheckDataOwner(prop); }

void TfrqpsIstituti::BeforeStatement(TZfQueryProp &prop, bool &) {
  if (prop.Kind() != TZfQueryProp::Insert) return;
  // The row's key is its group row's: drawn with the first statement, written by the second.
  if (prop.Position() == 0) {
    newDowId = prop.Values().GetValByNames(QStringLiteral("ZFGENID"));
    newDwgId = QpsNewKey(Connection(), QStringLiteral("TDWG_DATAOWNERGRP"));
  }
  prop.Values().SetValByNames(QStringLiteral("IDWGID"), newDwgId);
  prop.Values().SetValByNames(QStringLiteral("IDOWID"), newDowId);
}

void TfrqpsIstituti::CheckDeletion() {
  QpsRefuseReferenced(Connection(), TQpsReferred::DataOwner, xqcMain->FieldByName(QStringLiteral("iDowId")).AsInteger(),
                      QStringLiteral("l'istituto «%1»").arg(ownerName(xqcMain)));
}
