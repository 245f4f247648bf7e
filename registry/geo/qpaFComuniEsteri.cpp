#include "registry/geo/qpaFComuniEsteri.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "registry/data/qpaUGlobalVar.h"
#include "registry/data/qpaUPlaceSuccession.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/geo/qpaFProvincie.h"
#include "registry/geo/qpaRComEsteri.h"
#include "registry/geo/qpaUSuppliedRows.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int foreignProvince = 20000;

// The key of the last link row inserted or updated: the bare postal link that follows belongs to it.
int lastSrpcId = 0;

const QString comuniQuery = QStringLiteral(
    "SELECT srpc.ISRPCID, srpc.ISTAID, srpc.ICOMID, srpc.IPROID, srpc.IREGID, srpc.SSRPCCODCATA, "
    "srpc.SSRPCCOMRISTAT, com.SCOMDESC, pro.SPROSIGLA, srpc.DSTART, srpc.DEND, srpc.ILOCKED, "
    "CASE srpc.ILOCKED WHEN 1 THEN 'NO' ELSE 'SI' END AS USERDATA, NULL AS Nullo "
    "FROM TSRPC srpc INNER JOIN TCOM_COMUNI com ON (srpc.ICOMID = com.ICOMID) "
    "INNER JOIN TSTA_STATI sta ON (srpc.ISTAID = sta.ISTAID) "
    "LEFT JOIN TREG_REGIONI reg ON (srpc.IREGID = reg.IREGID) "
    "LEFT JOIN TPRO_PROVINCE pro ON (srpc.IPROID = pro.IPROID) "
    "WHERE sta.ISTAID LIKE :iStaId ORDER BY com.SCOMDESC");

const QString bareLinkInsert = QStringLiteral(
    "INSERT INTO TCOMCAP ( ICOMCAPID, ISRPCID, DSTART ) VALUES ( (SELECT L_ICNTID FROM PYSETGETID('TCOMCAP',1)), "
    ":isrpcid, '0001-01-01' )");

// Only the state's own row (no municipality) gives the state's codes.
const QString stateLookup = QStringLiteral(
    "SELECT DISTINCT sta.ISTAID, sta.SSTALDESC, sta.SSTACODICE, sta.SSTAISTAT, srpc.SSRPCCODCATA, NULL AS Nullo "
    "FROM TSTA_STATI sta LEFT JOIN TSRPC srpc ON srpc.ISTAID = sta.ISTAID AND srpc.ICOMID IS NULL "
    "WHERE (1=1) AND (##WHERE##)");

void Register() {
  RegisterClass<TfmQpaComuniEsteri>(QStringLiteral("TfmQpaComuniEsteri"));
  RegisterClass<TfmQpaProvincie>(QStringLiteral("TfmQpaProvincie"));
}

void UnRegister() {
  UnRegisterClass(QStringLiteral("TfmQpaComuniEsteri"));
  UnRegisterClass(QStringLiteral("TfmQpaProvincie"));
}

[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaFComuniEsteri", &Register, &UnRegister);

}  // namespace

TfmQpaComuniEsteri::TfmQpaComuniEsteri(QWidget *owner) : TfmZfDialog(owner) {
  setObjectName(QStringLiteral("fmQpaComuniEsteri"));
  setWindowTitle(QStringLiteral("Comune estero"));
  resize(640, 480);

  paTop = new QFrame(paClient);
  paTop->setObjectName(QStringLiteral("paTop"));
  auto *top = new QHBoxLayout(paTop);
  top->setContentsMargins(0, 0, 0, 0);
  laStato = new QLabel(QStringLiteral("&Stato"), paTop);
  laStato->setObjectName(QStringLiteral("laStato"));
  cbStato = new QComboBox(paTop);
  cbStato->setObjectName(QStringLiteral("cbStato"));
  laStato->setBuddy(cbStato);
  top->addWidget(laStato);
  top->addWidget(cbStato, 1);
  ClientLayout()->addWidget(paTop);

  frQpaComEsteriDlg = new TfrQpaComEsteri(paClient);
  frQpaComEsteriDlg->setObjectName(QStringLiteral("frQpaComEsteriDlg"));
  ClientLayout()->addWidget(frQpaComEsteriDlg, 1);

  xqcComuni = new TZfQueryCollection(this);
  xqcComuni->setObjectName(QStringLiteral("xqcComuni"));
  xqcComuni->SetPacketRecords(25);
  xqcComuni->SetConfirmations(zcDelete);
  xqcComuni->ZfBeforeExec = [this](TZfQueryProp &prop, bool &first, bool &execute) {
    xqcComuniZfBeforeExec(prop, first, execute);
  };
  xqcComuni->ZfAfterExec = [this](TZfQueryProp &prop) { xqcComuniZfAfterExec(prop); };
  xqcComuni->ZfBeforeInsert = [this](TZfQueryCollection *d) { xqcComuniBeforePost(d); };
  xqcComuni->ZfBeforeUpdate = [this](TZfQueryCollection *d) { xqcComuniBeforePost(d); };
  // The list shows what the three tables now hold (province sign, user data), on the same municipality.
  xqcComuni->ZfAfterInsert = [](TZfQueryCollection *d) { d->Refresh(); };
  xqcComuni->ZfAfterUpdate = [](TZfQueryCollection *d) { d->Refresh(); };

  xqcComuni->SetConnection(qqoZfGlobConn);
  xqcComuni->SetCommandText(LoadQueryStr(comuniQuery));
  xqcComuni->SQLInsert().Add(
      LoadQueryStr(QStringLiteral("INSERT INTO TCOM_COMUNI ( ICOMID, SCOMDESC, DSTART, DEND, DDELETE, ILOCKED ) "
                                  "VALUES ( :ZFGENID, :SCOMDESC, '0001-01-01', NULL, NULL, 0 )")));
  xqcComuni->SQLInsert().Add(LoadQueryStr(QStringLiteral(
      "INSERT INTO TSRPC ( ISRPCID, ISTAID, IREGID, IPROID, ICOMID, SSRPCCOMRISTAT, SSRPCCODCATA, SSRPCFLAG, "
      "DSTART, DEND, DDELETE, ILOCKED ) VALUES ( :ZFGENID, :ISTAID, :IREGID, :IPROID, :ICOMID, :SSRPCCOMRISTAT, "
      ":SSRPCCODCATA, '', '0001-01-01', NULL, NULL, 0 )")));
  xqcComuni->SQLInsert().Add(LoadQueryStr(bareLinkInsert));
  xqcComuni->SQLDelete().Add(QStringLiteral("delete from tcomcap where (isrpcid = :ZFCURRID)"));
  xqcComuni->SQLDelete().Add(QStringLiteral("delete from tsrpc where (isrpcid = :ZFCURRID)"));
  xqcComuni->SQLDelete().Add(QStringLiteral("delete from tcom_comuni where (icomid = :icomid)"));
  xqcComuni->SQLUpdate().Add(
      LoadQueryStr(QStringLiteral("UPDATE TCOM_COMUNI SET SCOMDESC = :SCOMDESC "
                                  "WHERE (ICOMID = (SELECT FIRST 1 ICOMID FROM TSRPC WHERE ISRPCID = :ZFCURRID))")));
  // A single statement carries no terminator: the engine refuses one.
  xqcComuni->SQLUpdate().Add(LoadQueryStr(QStringLiteral(
      "UPDATE TSRPC SET ISTAID = :ISTAID, IREGID = :IREGID, IPROID = :IPROID, SSRPCCOMRISTAT = :SSRPCCOMRISTAT, "
      "SSRPCCODCATA = :SSRPCCODCATA WHERE (ISRPCID = :ZFCURRID)")));
  xqcComuni->SQLUpdate().Add(LoadQueryStr(bareLinkInsert));
  xqcComuni->CreateParams();
  xqcComuni->ParamByName(QStringLiteral("iStaId")).SetDataType(TZfFieldType::Integer);
  frQpaComEsteriDlg->SetDataSet(xqcComuni);

  TfrQpaComEsteri *fr = frQpaComEsteriDlg;
  fr->xelStato->SetListSQL(LoadQueryStr(stateLookup));
  fr->xelStato->SetKeyField(QStringLiteral("sta.istaid"));
  fr->xelStato->SetListField(QStringLiteral("sta.sstaldesc"));
  fr->xelProv->SetListSQL(LoadQueryStr(
      QStringLiteral("SELECT DISTINCT pro.IPROID, pro.SPRODESC, pro.SPROSIGLA, NULL AS Nullo FROM TPRO_PROVINCE pro "
                     "WHERE (##WHERE##)")));
  fr->xelProv->SetKeyField(QStringLiteral("pro.IPROID"));
  fr->xelProv->SetListField(QStringLiteral("pro.SPRODESC"));
  fr->xelReg->SetListSQL(LoadQueryStr(QStringLiteral(
      "SELECT DISTINCT reg.IREGID, reg.SREGDESC, NULL AS Nullo FROM TREG_REGIONI reg WHERE (##WHERE##)")));
  fr->xelReg->SetKeyField(QStringLiteral("reg.IREGID"));
  fr->xelReg->SetListField(QStringLiteral("reg.SREGDESC"));
  fr->xelStato->OnChangeFKValue = [this](TZfDBLookupEdit *) { frQpaComEsteriDlgxelStatoChangeFKValue(); };
  connect(fr->xdsMain, &TZfDataSource::StateChange, this, [this] { frQpaComEsteriDlgxdsMainAfterStateChange(); });

  TZfDBGrid *grid = fr->grFrame;
  const QList<std::pair<QString, QString>> columns = {
      {QStringLiteral("SCOMDESC"), QStringLiteral("Comune")},
      {QStringLiteral("SPROSIGLA"), QStringLiteral("Provincia")},
      {QStringLiteral("SSRPCCODCATA"), QStringLiteral("Cod. catastale")},
      {QStringLiteral("USERDATA"), QStringLiteral("Ins.utente")},
      {QStringLiteral("DSTART"), QStringLiteral("Valido dal")},
      {QStringLiteral("DEND"), QStringLiteral("al")}};
  const int widths[] = {300, 90, 90, 100, 90, 90};
  for (int i = 0; i < columns.size(); ++i) {
    const int at = grid->AddColumn(columns[i].first, columns[i].second, widths[i]);
    grid->AddColsIndex(at, columns[i].first, {}, ioUsable | ioBothDirections);
  }
  fr->ShowGrid();

  acTerminaSostituisci = fr->xoaCustom->addAction(QStringLiteral("Termina e sostituisci"));
  acTerminaSostituisci->setObjectName(QStringLiteral("acTerminaSostituisci"));
  acTerminaSostituisci->setToolTip(
      QStringLiteral("Chiude il comune in una data e crea il comune che lo sostituisce dal giorno dopo (nuovo nome, "
                     "codice o provincia): i dati precedenti restano sul comune chiuso"));
  connect(acTerminaSostituisci, &QAction::triggered, this, [this] { ZfTry([this] { acTerminaSostituisciExecute(); }); });
  connect(fr->xdsMain, &TZfDataSource::DataChange, this, [this] { updateCommands(); });
  connect(fr->xdsMain, &TZfDataSource::StateChange, this, [this] { updateCommands(); });
  updateCommands();

  connect(cbStato, &QComboBox::currentIndexChanged, this, [this] { ZfTry([this] { cbStatoChange(); }); });
}

void TfmQpaComuniEsteri::updateCommands() {
  const bool browsing = frQpaComEsteriDlg->xdsMain->State() == TZfDataSource::dsBrowse;
  const bool row = xqcComuni->Active() && xqcComuni->RecordNo() > 0;
  acTerminaSostituisci->setEnabled(browsing && row && !QpaRowSupplied(xqcComuni) &&
                                   xqcComuni->FieldByName(QStringLiteral("DEND")).IsNull());
}

void TfmQpaComuniEsteri::acTerminaSostituisciExecute() {
  if (!acTerminaSostituisci->isEnabled()) return;
  const QString caption = acTerminaSostituisci->text();
  const int srpcId = xqcComuni->FieldByName(QStringLiteral("ISRPCID")).AsInteger();
  const QString oldName = xqcComuni->FieldByName(QStringLiteral("SCOMDESC")).AsString();
  const QString oldSign = xqcComuni->FieldByName(QStringLiteral("SPROSIGLA")).AsString();
  QString day = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  if (!ZfInputQuery(caption, QStringLiteral("Ultimo giorno di validità di %1 (gg/mm/aaaa):").arg(oldName), day)) return;
  TQpaSuccessor successor;
  successor.srpcId = srpcId;
  successor.lastDay = QDate::fromString(day.trimmed(), QStringLiteral("dd/MM/yyyy"));
  if (!successor.lastDay.isValid()) {
    ZfMessageBox(QStringLiteral("\"%1\" non è una data (gg/mm/aaaa).").arg(day.trimmed()), MB_OK | MB_ICONWARNING);
    return;
  }
  const QString from = successor.lastDay.addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
  successor.name = oldName;
  if (!ZfInputQuery(caption, QStringLiteral("Nome del comune dal %1:").arg(from), successor.name)) return;
  successor.cadastral = xqcComuni->FieldByName(QStringLiteral("SSRPCCODCATA")).AsString();
  if (!ZfInputQuery(caption, QStringLiteral("Codice catastale dal %1:").arg(from), successor.cadastral)) return;
  successor.cadastral = successor.cadastral.trimmed().toUpper();
  static const QRegularExpression cadastral(QStringLiteral("^[A-Z][0-9]{3}$"));
  if (!successor.cadastral.isEmpty() && !cadastral.match(successor.cadastral).hasMatch()) {
    ZfMessageBox(QStringLiteral("Il codice catastale è una lettera seguita da tre cifre (per esempio A001)."),
                 MB_OK | MB_ICONWARNING);
    return;
  }
  QString sign = oldSign;
  if (statoId == nQpaStandardNationId) {
    if (!ZfInputQuery(caption, QStringLiteral("Sigla della provincia dal %1:").arg(from), sign)) return;
    sign = sign.trimmed().toUpper();
    TZfQuery q(xqcComuni->Connection());
    q.SetSQL(QStringLiteral("SELECT iProId FROM TPRO_PROVINCE WHERE UPPER(sProSigla) = :sign"));
    q.ParamByName(QStringLiteral("sign")).SetAsString(sign);
    q.Open();
    if (q.Eof()) {
      ZfMessageBox(QStringLiteral("Nessuna provincia ha la sigla \"%1\".").arg(sign), MB_OK | MB_ICONWARNING);
      return;
    }
    successor.proId = q.Fields(0).AsInteger();
  }
  const QString newName = successor.name.trimmed().toUpper();
  if (newName.isEmpty()) {
    ZfMessageBox(QStringLiteral("Indicare il nome del comune."), MB_OK | MB_ICONWARNING);
    return;
  }
  const QString question =
      QStringLiteral("%1 resta valido fino al %2.\nDal %3 il comune è %4%5, codice catastale %6.\n\nLe persone nate e "
                     "gli indirizzi scritti fino al %2 restano sul comune attuale.\n\nConfermi?")
          .arg(oldName, day.trimmed(), from, newName, sign.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(sign),
               successor.cadastral.isEmpty() ? QStringLiteral("nessuno") : successor.cadastral);
  if (ZfMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  int moved = 0;
  const int created = QpaEndAndReplace(xqcComuni->Connection(), successor, &moved);
  xqcComuni->Refresh();
  xqcComuni->Locate(QStringLiteral("ISRPCID"), created);
  if (moved > 0)
    ZfMessageBox(QStringLiteral("%1 persone nate dopo il %2 hanno ora come luogo di nascita %3.")
                     .arg(moved)
                     .arg(day.trimmed(), newName),
                 MB_OK | MB_ICONINFORMATION);
}

void TfmQpaComuniEsteri::FillStates() {
  TZfSQLConnection *connection = xqcComuni->Connection();
  if (!connection) return;
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT iStaId, sStaLDesc FROM TSta_Stati ORDER BY sStaLDesc"));
  const QSignalBlocker quiet(cbStato);
  cbStato->clear();
  for (q.Open(); !q.Eof(); q.Next()) cbStato->addItem(q.Fields(1).AsString(), q.Fields(0).AsInteger());
  cbStato->setCurrentIndex(cbStato->findData(statoId));
}

void TfmQpaComuniEsteri::SetStatoId(int id) {
  const int state = id > 0 ? id : nQpaStandardNationId;
  if (state == statoId) return;
  statoId = state;
  if (xqcComuni->Params().empty()) throw EZfInternalError(QStringLiteral("Nessun parametro trovato"));
  const bool open = xqcComuni->Active();
  xqcComuni->Close();
  xqcComuni->ParamByName(QStringLiteral("iStaId")).SetValue(state);
  if (open) xqcComuni->Open();
  if (cbStato->currentIndex() < 0 || cbStato->currentData().toInt() != state) {
    const QSignalBlocker quiet(cbStato);
    cbStato->setCurrentIndex(cbStato->findData(state));
  }
  TfrQpaComEsteri *fr = frQpaComEsteriDlg;
  fr->xelStato->SetDefaultValue(state);
  applyStateDefaults(state);
  const bool home = state == nQpaStandardNationId;
  setWindowTitle(home ? QStringLiteral("Comuni italiani") : QStringLiteral("Comuni esteri"));
  fr->grFrame->SetColumnVisible(1, home);
  fr->paOpt->setVisible(home);
}

void TfmQpaComuniEsteri::cbStatoChange() {
  if (cbStato->currentIndex() < 0) return;
  SetStatoId(cbStato->currentData().toInt());
}

void TfmQpaComuniEsteri::applyStateDefaults(int state) {
  TfrQpaComEsteri *fr = frQpaComEsteriDlg;
  QVariant istat, cadastral;
  if (state != nQpaStandardNationId && xqcComuni->Connection()) {
    TZfQuery q(xqcComuni->Connection());
    q.SetSQL(
        QString(LoadQueryStr(stateLookup)).replace(QStringLiteral("##WHERE##"), QStringLiteral("sta.ISTAID = :id")));
    q.ParamByName(QStringLiteral("id")).SetValue(state);
    q.Open();
    if (!q.Eof()) {
      istat = q.FieldByName(QStringLiteral("SSTAISTAT")).Value();
      cadastral = q.FieldByName(QStringLiteral("SSRPCCODCATA")).Value();
    }
  }
  fr->xedISTAT->SetDefaultValue(istat);
  fr->xedCat->SetDefaultValue(cadastral);
}

void TfmQpaComuniEsteri::frQpaComEsteriDlgxelStatoChangeFKValue() {
  TfrQpaComEsteri *fr = frQpaComEsteriDlg;
  TZfQueryCollection *state = fr->xelStato->LookupDataSet();
  const QVariant key = fr->xelStato->KeyValue();
  if (key.isNull() || key.toInt() == nQpaStandardNationId || !state->Active() || state->RecordNo() == 0) {
    fr->xedISTAT->SetDefaultValue({});
    fr->xedCat->SetDefaultValue({});
    return;
  }
  fr->xedISTAT->SetDefaultValue(state->FieldByName(QStringLiteral("sstaistat")).Value());
  fr->xedCat->SetDefaultValue(state->FieldByName(QStringLiteral("SSRPCCODCATA")).Value());
}

void TfmQpaComuniEsteri::frQpaComEsteriDlgxdsMainAfterStateChange() {
  cbStato->setEnabled(frQpaComEsteriDlg->xdsMain->State() == TZfDataSource::dsBrowse);
}

void TfmQpaComuniEsteri::xqcComuniBeforePost(TZfQueryCollection *dataSet) {
  if (dataSet->FieldByName(QStringLiteral("SCOMDESC")).AsString().trimmed().isEmpty()) {
    ZfMessageBox(QStringLiteral("Indicare il nome del comune."), MB_OK | MB_ICONWARNING);
    ZfAbort();
  }
  if (statoId == nQpaStandardNationId && dataSet->FieldByName(QStringLiteral("IPROID")).IsNull()) {
    ZfMessageBox(QStringLiteral("Indicare la provincia del comune."), MB_OK | MB_ICONWARNING);
    ZfAbort();
  }
  // The tax codes of the persons born there are made from it.
  static const QRegularExpression cadastral(QStringLiteral("^[A-Z][0-9]{3}$"));
  const QString code = dataSet->FieldByName(QStringLiteral("SSRPCCODCATA")).AsString().trimmed();
  if (!code.isEmpty() && !cadastral.match(code).hasMatch()) {
    ZfMessageBox(QStringLiteral("Il codice catastale è una lettera seguita da tre cifre (per esempio A001)."),
                 MB_OK | MB_ICONWARNING);
    ZfAbort();
  }
  if (dataSet->State() == TZfDataSetState::Edit) refuseRewritingHistory(dataSet);
}

// A municipality that persons, addresses or sites already name keeps what they were written with: a change of its
// name, code or province is a new period ("Termina e sostituisci"), never an edit of the old one.
void TfmQpaComuniEsteri::refuseRewritingHistory(TZfQueryCollection *dataSet) {
  const int srpcId = dataSet->FieldByName(QStringLiteral("ISRPCID")).AsInteger();
  TZfQuery q(dataSet->Connection());
  q.SetSQL(QStringLiteral("SELECT com.sComDesc, srpc.sSrpcCodCata, srpc.iProId FROM TSRPC srpc "
                          "JOIN TCOM_COMUNI com ON com.iComId = srpc.iComId WHERE srpc.iSrpcId = :id"));
  q.ParamByName(QStringLiteral("id")).SetAsInteger(srpcId);
  q.Open();
  if (q.Eof()) return;
  const auto text = [](const QVariant &v) { return v.isNull() ? QString() : v.toString().trimmed().toUpper(); };
  const bool changed =
      text(q.Fields(0).Value()) != text(dataSet->FieldByName(QStringLiteral("SCOMDESC")).Value()) ||
      text(q.Fields(1).Value()) != text(dataSet->FieldByName(QStringLiteral("SSRPCCODCATA")).Value()) ||
      (statoId == nQpaStandardNationId &&
       text(q.Fields(2).Value()) != text(dataSet->FieldByName(QStringLiteral("IPROID")).Value()));
  q.Close();
  if (!changed || QpaPlaceUses(dataSet->Connection(), srpcId) == 0) return;
  ZfMessageBox(QStringLiteral("Il comune è già indicato da persone, indirizzi o sedi: cambiarne il nome, il codice "
                              "catastale o la provincia cambierebbe anche i loro dati passati.\n"
                              "Per registrare un cambio di nome, una fusione o un cambio di provincia usare "
                              "\"Termina e sostituisci\"."),
               MB_OK | MB_ICONWARNING);
  ZfAbort();
}

int TfmQpaComuniEsteri::drawKey(const QString &table) const {
  TZfQuery q(xqcComuni->Connection());
  q.SetSQL(QStringLiteral("SELECT L_ICNTID FROM PYSETGETID(:STABLENAME, NULL)"));
  q.ParamByName(QStringLiteral("STABLENAME")).SetAsString(table);
  q.Open();
  return q.Fields(0).AsInteger();
}

int TfmQpaComuniEsteri::bareLink(int srpcId) const {
  TZfQuery q(xqcComuni->Connection());
  q.SetSQL(LoadQueryStr(QStringLiteral(
      "SELECT comcap.ICOMCAPID FROM TCOMCAP comcap WHERE (comcap.ISRPCID = :isrpcid) AND (comcap.ICAPID IS NULL) "
      "AND (comcap.IFRAQUAID IS NULL) ")));
  q.ParamByName(QStringLiteral("isrpcid")).SetValue(srpcId);
  q.Open();
  return q.Eof() ? 0 : q.Fields(0).AsInteger();
}

// Inside the save's transaction: the check locks the home state's row until the save ends.
void TfmQpaComuniEsteri::checkCadastralCode(int self, TZfFieldValue &values) {
  try {
    QpaCheckCadastralCodeFree(xqcComuni->Connection(), self, statoId,
                              values.GetValByNames(QStringLiteral("SSRPCCODCATA")).toString(),
                              xqcComuni->FieldByName(QStringLiteral("DSTART")).AsDate(),
                              xqcComuni->FieldByName(QStringLiteral("DEND")).AsDate());
  } catch (const EZfError &error) {
    if (error.Kind() != TZfErrorKind::CheckViolation) throw;
    ZfMessageBox(error.Message(), MB_OK | MB_ICONWARNING);
    ZfAbort();
  }
}

void TfmQpaComuniEsteri::xqcComuniZfBeforeExec(TZfQueryProp &prop, bool first, bool &execute) {
  QpaRefuseSuppliedRow(prop, first);
  TZfFieldValue &values = prop.Values();
  const QString table = prop.TableName();
  const bool home = statoId == nQpaStandardNationId;
  switch (prop.Kind()) {
    case TZfQueryProp::Insert:
      if (table == QLatin1String("TCOM_COMUNI")) {
        // The link row's key is drawn first: it is the key of the new row of the list.
        newSrpcId = drawKey(QStringLiteral("TSRPC"));
        values.Add(QStringLiteral("ISRPCID"), newSrpcId);
      } else if (table == QLatin1String("TSRPC")) {
        checkCadastralCode(0, values);
        values.Add(QStringLiteral("ZFGENID"), newSrpcId);
        values.Add(QStringLiteral("istaid"), statoId);
        values.Add(QStringLiteral("icomid"), newComId);
        if (!home) {
          values.Add(QStringLiteral("iregid"), ZfNullOf(TZfFieldType::Integer));
          values.Add(QStringLiteral("iproid"), foreignProvince);
        }
      } else if (table == QLatin1String("TCOMCAP")) {
        values.Add(QStringLiteral("iSrpcID"), lastSrpcId);
        execute = bareLink(lastSrpcId) < 1;
      }
      break;
    case TZfQueryProp::Update:
      if (table == QLatin1String("TSRPC")) {
        checkCadastralCode(values.GetValByNames(QStringLiteral("ZFCURRID")).toInt(), values);
        values.Add(QStringLiteral("istaid"), statoId);
        values.Add(QStringLiteral("icomid"), newComId);
        if (!home) {
          values.Add(QStringLiteral("iregid"), ZfNullOf(TZfFieldType::Integer));
          values.Add(QStringLiteral("iproid"), foreignProvince);
        }
      }
      break;
    case TZfQueryProp::Delete:
      if (table == QLatin1String("TSRPC"))
        newComId = xqcComuni->FieldByName(QStringLiteral("icomid")).AsInteger();
      else
        values.Add(QStringLiteral("icomid"), newComId);
      break;
  }
}

void TfmQpaComuniEsteri::xqcComuniZfAfterExec(TZfQueryProp &prop) {
  const QString table = prop.TableName();
  if (prop.Kind() == TZfQueryProp::Insert && table == QLatin1String("TCOM_COMUNI"))
    newComId = prop.Values().GetValByNames(QStringLiteral("ZFGENID")).toInt();
  else if (prop.Kind() == TZfQueryProp::Insert && table == QLatin1String("TSRPC"))
    lastSrpcId = prop.Values().GetValByNames(QStringLiteral("ZFGENID")).toInt();
  else if (prop.Kind() == TZfQueryProp::Update && table == QLatin1String("TSRPC"))
    lastSrpcId = prop.Values().GetValByNames(QStringLiteral("ZFCURRID")).toInt();
}

void TfmQpaComuniEsteri::buOkClick() {
  if (!reposition || !reposition->Active() || !xqcComuni->Active() || xqcComuni->RecordNo() == 0) return;
  const QString field = reposition->Fields(0).FieldName();
  const QVariant key = xqcComuni->Fields(0).Value();
  // A municipality just added is not in the other list yet: read it again first.
  if (!reposition->Locate(field, key)) {
    reposition->Refresh();
    reposition->Locate(field, key);
  }
}

void TfmQpaComuniEsteri::FormCloseQuery(bool &canClose) {
  TfmZfDialog::FormCloseQuery(canClose);
  canClose = canClose && frQpaComEsteriDlg->CheckUnsaved();
}

void TfmQpaComuniEsteri::FormClose() {
  TfmZfDialog::FormClose();
  if (ModalResult() == IDOK) buOkClick();
}
