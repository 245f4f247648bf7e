#include "school/frames/qpsRSedi.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfClassRegistry.h"
#include "school/data/qpsDNewSchool.h"
#include "school/data/qpsDRules.h"

#include <QDialog>

namespace {

void refuse(const QString &message) { throw EZfError(message, 0, TZfErrorKind::CheckViolation); }

QString dateText(const QDate &date) { return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The municipality search of the site's place: the bare municipality rows of the places, as the lookup lists them.
QString municipalityList() {
  return QpsMunicipalitySearchSQL().replace(QStringLiteral("ORDER BY"), QStringLiteral("AND ##WHERE## ORDER BY"));
}

// The state of the site's place, or 0 (the search then shows the home state).
int stateOfLink(TZfSQLConnection *connection, const QVariant &comCapId) {
  if (!connection || comCapId.isNull()) return 0;
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT srpc.iStaId FROM TCOMCAP comcap JOIN TSRPC srpc ON srpc.iSrpcId = comcap.iSrpcId "
                          "WHERE comcap.iComCapId = :id"));
  q.ParamByName(QStringLiteral("id")).SetValue(comCapId);
  q.Open();
  return q.Eof() ? 0 : q.Fields(0).AsInteger();
}

// With the registry's place search, when the program has it, the site's place is chosen one state at a time.
void searchByState(TZfDBLookupEdit *lookup) {
  const QString placeSearch = QStringLiteral("TfmQpaSearchLoco");
  if (!GetClass(placeSearch)) return;
  lookup->SetSearchFormClass(placeSearch);
  lookup->OnSetSearchQuery = [](TZfDBLookupEdit *, IZfSearchDialog *, QString &query) {
    query.replace(query.indexOf(QStringLiteral("##WHERE##")), 9, QStringLiteral("(srpc.iStaId = :iStaId)"));
  };
  lookup->OnShowSearchForm = [](TZfDBLookupEdit *sender, IZfSearchDialog *form) {
    form->Dialog()->setWindowTitle(QStringLiteral("Comune della sede"));
    TZfSearchField &name = form->GetFields(1);
    name = TZfSearchField{true, true, QStringLiteral("sComune"), QStringLiteral("Comune"), 260, {}};
    form->GetFields(2) = TZfSearchField{true, true, QStringLiteral("sSrpcCodCata"), QStringLiteral("Codice catastale"),
                                        110, {}};
    // The place search otherwise reads the state from its key, which here is the postal link, not the place.
    QMetaObject::invokeMethod(form->Dialog(), "SetStatoId",
                              Q_ARG(int, stateOfLink(sender->Connection(), sender->KeyValue())));
  };
}

}  // namespace

TfrqpsSedi::TfrqpsSedi(QWidget *owner) : TfrqpsEditGrid(owner) {
  setObjectName(QStringLiteral("frSedi"));
  setToolTip(QStringLiteral("Sedi"));
  xqcMain->SetCommandText(
      QStringLiteral("SELECT sed.iSedId, sed.sSedMecCod, sed.sSedNomLDesc, sed.sSedNomSDesc, sed.iComCapId, "
                     "com.sComDesc AS sComune, sed.dStart, sed.dEnd FROM TSED_SEDI sed "
                     "LEFT JOIN TCOMCAP comcap ON comcap.iComCapId = sed.iComCapId "
                     "LEFT JOIN TSRPC srpc ON srpc.iSrpcId = comcap.iSrpcId "
                     "LEFT JOIN TCOM_COMUNI com ON com.iComId = srpc.iComId "
                     "WHERE sed.dDelete IS NULL ORDER BY sed.sSedMecCod"));
  xqcMain->SQLInsert().Add(
      QStringLiteral("INSERT INTO TSED_SEDI (iSedId, sSedMecCod, sSedNomLDesc, sSedNomSDesc, iComCapId, dStart, dEnd) "
                     "VALUES (:ZFGENID, :SSEDMECCOD, :SSEDNOMLDESC, :SSEDNOMSDESC, :ICOMCAPID, :DSTART, :DEND)"));
  xqcMain->SQLUpdate().Add(QStringLiteral(
      "UPDATE TSED_SEDI SET sSedMecCod = :SSEDMECCOD, sSedNomLDesc = :SSEDNOMLDESC, sSedNomSDesc = :SSEDNOMSDESC, "
      "iComCapId = :ICOMCAPID, dStart = :DSTART, dEnd = :DEND WHERE iSedId = :ZFCURRID"));
  xqcMain->SQLDelete().Add(QStringLiteral("UPDATE TSED_SEDI SET dDelete = :ZFCURRDATETIME WHERE iSedId = :ZFCURRID"));
  xqcMain->SQLDelete().Add(
      QStringLiteral("UPDATE TDWGSED SET dDelete = :ZFCURRDATETIME WHERE iSedId = :ZFCURRID AND dDelete IS NULL"));
  AddGridColumn(QStringLiteral("sSedMecCod"), QStringLiteral("Codice meccanografico"), 140);
  AddGridColumn(QStringLiteral("sSedNomLDesc"), QStringLiteral("Nome"), 260);
  AddGridColumn(QStringLiteral("sComune"), QStringLiteral("Comune"), 180);
  AddGridColumn(QStringLiteral("dStart"), QStringLiteral("Dal"), 90);
  AddGridColumn(QStringLiteral("dEnd"), QStringLiteral("Al"), 90);
  xdesSedMecCod = AddText(QStringLiteral("sSedMecCod"), QStringLiteral("Codice meccanografico"), 120, true);
  xdesSedMecCod->setMaxLength(10);
  AddText(QStringLiteral("sSedNomLDesc"), QStringLiteral("Nome"), 360);
  AddText(QStringLiteral("sSedNomSDesc"), QStringLiteral("Nome breve"), 200);
  xdliComCapId = AddLookup(QStringLiteral("iComCapId"), QStringLiteral("Comune"), municipalityList(),
                           QStringLiteral("comcap.iComCapId"), QStringLiteral("sComune"), 300);
  searchByState(xdliComCapId);
  AddDate(QStringLiteral("dStart"), QStringLiteral("Attiva dal"));
  AddDate(QStringLiteral("dEnd"), QStringLiteral("Attiva fino al"));
  xqcMain->ZfAfterInsert = xqcMain->ZfAfterUpdate = [this](TZfQueryCollection *dataSet) {
    dataSet->Refresh();
    if (OnSaved) OnSaved();
  };
}

void TfrqpsSedi::CheckRow(TZfQueryProp &prop) {
  const TZfFieldValue &values = prop.Values();
  const QString code = values.GetValByNames(QStringLiteral("SSEDMECCOD")).toString().trimmed();
  QpsCheckMecCode(code);
  QpsCheckSiteCodeFree(Connection(), code,
                       prop.DataSet()->State() == TZfDataSetState::Insert
                           ? QVariant()
                           : values.GetValByNames(QStringLiteral("ZFCURRID")));
  if (values.GetValByNames(QStringLiteral("SSEDNOMLDESC")).toString().trimmed().isEmpty())
    refuse(QStringLiteral("Indicare il nome della sede."));
  QpsCheckPeriod(values.GetValByNames(QStringLiteral("DSTART")).toDate(),
                 values.GetValByNames(QStringLiteral("DEND")).toDate());
}

void TfrqpsSedi::CheckDeletion() {
  QpsRefuseReferenced(Connection(), TQpsReferred::Site, xqcMain->FieldByName(QStringLiteral("iSedId")).AsInteger(),
                      QStringLiteral("la sede %1").arg(xqcMain->FieldByName(QStringLiteral("sSedMecCod")).AsString()));
}

TfrqpsSediIstituti::TfrqpsSediIstituti(QWidget *owner) : TfrqpsEditGrid(owner) {
  setObjectName(QStringLiteral("frSediIstituti"));
  setToolTip(QStringLiteral("Istituti della sede"));
  xqcMain->SetCommandText(
      QStringLiteral("SELECT dwgsed.iDwgSedId, dwgsed.iSedId, dwgsed.iDwgId, dow.sDowLDesc, dwgsed.dStart, dwgsed.dEnd "
                     "FROM TDWGSED dwgsed LEFT JOIN VDOW_DATAOWNER dow ON dow.iDwgId = dwgsed.iDwgId "
                     "WHERE dwgsed.dDelete IS NULL AND dwgsed.iSedId = :ISEDID ORDER BY dwgsed.dStart"));
  xqcMain->AddParam(QStringLiteral("ISEDID"), TZfFieldType::Integer).SetAsInteger(0);
  xqcMain->SQLInsert().Add(
      QStringLiteral("INSERT INTO TDWGSED (iDwgSedId, iDwgId, iSedId, dStart, dEnd) VALUES (:ZFGENID, :IDWGID, "
                     ":ISEDID, :DSTART, :DEND)"));
  xqcMain->SQLUpdate().Add(QStringLiteral(
      "UPDATE TDWGSED SET iDwgId = :IDWGID, dStart = :DSTART, dEnd = :DEND WHERE iDwgSedId = :ZFCURRID"));
  xqcMain->SQLDelete().Add(QStringLiteral("UPDATE TDWGSED SET dDelete = :ZFCURRDATETIME WHERE iDwgSedId = :ZFCURRID"));
  AddGridColumn(QStringLiteral("sDowLDesc"), QStringLiteral("Istituto"), 300);
  AddGridColumn(QStringLiteral("dStart"), QStringLiteral("Dal"), 90);
  AddGridColumn(QStringLiteral("dEnd"), QStringLiteral("Al"), 90);
  AddLookup(QStringLiteral("iDwgId"), QStringLiteral("Istituto"),
            QStringLiteral("SELECT dow.iDwgId, dow.sDowLDesc FROM VDOW_DATAOWNER dow "
                           "WHERE dow.iDowId IS NOT NULL AND ##WHERE## ORDER BY dow.sDowLDesc"),
            QStringLiteral("dow.iDwgId"), QStringLiteral("sDowLDesc"), 300);
  AddDate(QStringLiteral("dStart"), QStringLiteral("Assegnata dal"));
  AddDate(QStringLiteral("dEnd"), QStringLiteral("Assegnata fino al"));
  xqcMain->ZfAfterInsert = xqcMain->ZfAfterUpdate = [this](TZfQueryCollection *dataSet) {
    dataSet->Refresh();
    if (OnSaved) OnSaved();
  };
}

void TfrqpsSediIstituti::ShowSite(int sedId) {
  if (sedId == site && xqcMain->Active()) return;
  site = sedId;
  xqcMain->ParamByName(QStringLiteral("ISEDID")).SetAsInteger(sedId);
  if (xqcMain->Active()) xqcMain->Close();
  OpenList();
  UpdateActions();
}

void TfrqpsSediIstituti::CheckRow(TZfQueryProp &prop) {
  TZfFieldValue &values = prop.Values();
  values.SetValByNames(QStringLiteral("ISEDID"), site);
  if (values.GetValByNames(QStringLiteral("IDWGID")).isNull()) refuse(QStringLiteral("Indicare l'istituto."));
  const QDate start = values.GetValByNames(QStringLiteral("DSTART")).toDate();
  const QDate end = values.GetValByNames(QStringLiteral("DEND")).toDate();
  QpsCheckPeriod(start, end);
  // A site belongs to one institute at a time: the assignments of one site are saved in turns, on the site's row.
  QpsScalar(Connection(), QStringLiteral("SELECT iSedId FROM TSED_SEDI WHERE iSedId = :id WITH LOCK"), {site});
  TZfQuery q(Connection());
  q.SetSQL(QStringLiteral(
      "SELECT FIRST 1 dow.sDowLDesc, dwgsed.dStart, dwgsed.dEnd FROM TDWGSED dwgsed "
      "LEFT JOIN VDOW_DATAOWNER dow ON dow.iDwgId = dwgsed.iDwgId "
      "WHERE dwgsed.dDelete IS NULL AND dwgsed.iSedId = :sed AND dwgsed.iDwgSedId <> :id "
      "AND COALESCE(dwgsed.dStart, DATE '0001-01-01') <= :e AND COALESCE(dwgsed.dEnd, DATE '9999-12-31') >= :s"));
  q.ParamByName(QStringLiteral("sed")).SetAsInteger(site);
  const QVariant self = values.GetValByNames(QStringLiteral("ZFCURRID"));
  q.ParamByName(QStringLiteral("id"))
      .SetAsInteger(prop.DataSet()->State() == TZfDataSetState::Insert || self.isNull() ? -1 : self.toInt());
  q.ParamByName(QStringLiteral("e")).SetAsDate(end.isValid() ? end : QDate(9999, 12, 31));
  q.ParamByName(QStringLiteral("s")).SetAsDate(start.isValid() ? start : QDate(1, 1, 1));
  q.Open();
  if (!q.Eof()) {
    const QString until = q.Fields(2).IsNull() ? QStringLiteral("senza termine")
                                               : QStringLiteral("fino al %1").arg(dateText(q.Fields(2).AsDate()));
    refuse(QStringLiteral("Nello stesso periodo la sede è già assegnata all'istituto «%1» (%2%3).")
               .arg(q.Fields(0).AsString(),
                    q.Fields(1).IsNull() ? QString() : QStringLiteral("dal %1 ").arg(dateText(q.Fields(1).AsDate())),
                    until));
  }
}

void TfrqpsSediIstituti::CheckDeletion() {
  QpsRefuseReferenced(Connection(), TQpsReferred::SiteAssignment,
                      xqcMain->FieldByName(QStringLiteral("iDwgSedId")).AsInteger(),
                      QStringLiteral("l'assegnazione all'istituto «%1»")
                          .arg(xqcMain->FieldByName(QStringLiteral("sDowLDesc")).AsString()));
}
