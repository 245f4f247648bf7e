#include "registry/geo/qpaFCapFrazioni.h"

#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/data/qpaDAuxGeo.h"
#include "registry/geo/qpaFSearchLoco.h"
#include "registry/geo/qpaRCapFrazioni.h"
#include "registry/geo/qpaUPlaceLabel.h"
#include "registry/geo/qpaUSuppliedRows.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

void Register() { RegisterClass<TfmQpaCapFrazioni>(QStringLiteral("TfmQpaCapFrazioni")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfmQpaCapFrazioni")); }

[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaFCapFrazioni", &Register, &UnRegister);

// The live places of a state for the place search, labelled as the lookups label them.
const QString placesOfState = QStringLiteral(
    "SELECT srpc.ISRPCID, comsta.SCOMSTADESC sComProv, com.SCOMDESC, srpc.ISTAID, srpc.DEND, "
    "(srpc.DEND - srpc.DEND) + 1 AS ISNOTACTIVE FROM TSRPC srpc "
    "INNER JOIN TCOM_COMUNI com ON com.ICOMID = srpc.ICOMID "
    "INNER JOIN TSTA_STATI sta ON sta.ISTAID = srpc.ISTAID "
    "LEFT JOIN TPRO_PROVINCE pro ON pro.IPROID = srpc.IPROID, "
    "PZFL_COMSTA(sta.SSTALDESC, pro.SPROSIGLA, com.SCOMDESC) comsta "
    "WHERE (srpc.DDELETE IS NULL) AND (srpc.ISTAID = :iStaId) ORDER BY ##ORDERBY##");

}  // namespace

TfmQpaCapFrazioni::TfmQpaCapFrazioni(QWidget *owner) : TfmZfDialog(owner) {
  setObjectName(QStringLiteral("fmQpaCapFrazioni"));
  setWindowTitle(QStringLiteral("Tabella C.A.P. / Frazioni / Quartieri"));
  resize(680, 420);

  paTop = new QFrame(paClient);
  paTop->setObjectName(QStringLiteral("paTop"));
  auto *top = new QHBoxLayout(paTop);
  top->setContentsMargins(0, 0, 0, 0);
  laComune = new QLabel(QStringLiteral("&Comune"), paTop);
  laComune->setObjectName(QStringLiteral("laComune"));
  cbComune = new QComboBox(paTop);
  cbComune->setObjectName(QStringLiteral("cbComune"));
  cbComune->setEnabled(false);
  laComune->setBuddy(cbComune);
  buComune = new QPushButton(QStringLiteral("Scegli..."), paTop);
  buComune->setObjectName(QStringLiteral("buComune"));
  buComune->setAutoDefault(false);
  buComune->hide();
  top->addWidget(laComune);
  top->addWidget(cbComune, 1);
  top->addWidget(buComune);
  ClientLayout()->addWidget(paTop);

  frQpaCapFraDlg = new TfrQpaCapFrazioni(paClient);
  frQpaCapFraDlg->setObjectName(QStringLiteral("frQpaCapFraDlg"));
  ClientLayout()->addWidget(frQpaCapFraDlg, 1);

  xqcCapFra = new TZfQueryCollection(this);
  xqcCapFra->setObjectName(QStringLiteral("xqcCapFra"));
  xqcCapFra->SetPacketRecords(25);
  xqcCapFra->SetConfirmations(zcTrash | zcDisable | zcDelete);
  xqcCapFra->SetConnection(qqoZfGlobConn);
  xqcCapFra->SetCommandText(LoadQueryStr(QStringLiteral(
      "SELECT comcap.ICOMCAPID, comcap.ICAPID, comcap.IFRAQUAID, comcap.ISRPCID, cap.SCAPVALUE, fq.SFRAQUADESC, "
      "comcap.ILOCKED, CASE comcap.ILOCKED WHEN 1 THEN 'NO' ELSE 'SI' END AS USERDATA "
      "FROM TCOMCAP comcap LEFT OUTER JOIN TCAP cap ON cap.ICAPID = comcap.ICAPID "
      "LEFT OUTER JOIN TFRAQUA fq ON fq.IFRAQUAID = comcap.IFRAQUAID WHERE comcap.ISRPCID = :isrpcid")));
  xqcCapFra->CreateParams();
  xqcCapFra->ParamByName(QStringLiteral("isrpcid")).SetDataType(TZfFieldType::Integer);
  // Present so the frame offers the delete; the delete hook puts the one statement that runs.
  xqcCapFra->SQLDelete().Add(QStringLiteral("DELETE FROM TCOMCAP WHERE ICOMCAPID = :ZFCURRID"));
  xqcCapFra->ZfBeforeDelete = [this](TZfQueryCollection *d) { xqcCapFraZfBeforeDelete(d); };
  frQpaCapFraDlg->SetDataSet(xqcCapFra);

  connect(buComune, &QPushButton::clicked, this, [this] { ZfTry([this] { ChooseComune(); }); });

  acAddCapFra = frQpaCapFraDlg->xoaCustom->addAction(QStringLiteral("Aggiungi C.A.P. / frazione"));
  acAddCapFra->setObjectName(QStringLiteral("acAddCapFra"));
  acAddCapFra->setToolTip(QStringLiteral("Collega al comune un C.A.P. o una frazione / un quartiere"));
  connect(acAddCapFra, &QAction::triggered, this, [this] { ZfTry([this] { AddCapFra(); }); });
}

bool TfmQpaCapFrazioni::AddCapFra() {
  if (comuneId <= 0 || !xqcCapFra->Active()) return false;
  QString cap, hamlet;
  if (!ZfInputQuery(windowTitle(), QStringLiteral("C.A.P. (vuoto se non c'è):"), cap)) return false;
  if (!ZfInputQuery(windowTitle(), QStringLiteral("Frazione / quartiere (vuoto se non c'è):"), hamlet)) return false;
  cap = cap.trimmed().toUpper();
  hamlet = hamlet.trimmed().toUpper();
  if (cap.isEmpty() && hamlet.isEmpty()) {
    ZfMessageBox(QStringLiteral("Indicare il C.A.P. o la frazione / il quartiere."), MB_OK | MB_ICONWARNING);
    return false;
  }
  for (int row = 0; row < xqcCapFra->RecordCount(); ++row) {
    const QString rowCap = xqcCapFra->RowValue(row, xqcCapFra->FieldIndex(QStringLiteral("SCAPVALUE"))).toString();
    const QString rowHamlet = xqcCapFra->RowValue(row, xqcCapFra->FieldIndex(QStringLiteral("SFRAQUADESC"))).toString();
    if (rowCap == cap && rowHamlet == hamlet) {
      ZfMessageBox(QStringLiteral("Il comune ha già questo C.A.P. e questa frazione."), MB_OK | MB_ICONWARNING);
      return false;
    }
  }
  TZfSQLConnection *connection = xqcCapFra->Connection();
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  int link = -1;
  try {
    TdmAuxGeo geo;
    geo.SetConnessione(connection);
    // A postal code or hamlet already known is reused: only the link to this place is new.
    auto known = [connection](const QString &sql, const QString &value) {
      TZfQuery q(connection);
      q.SetSQL(sql);
      q.ParamByName(QStringLiteral("v")).SetValue(value);
      q.Open();
      return q.Eof() ? 0 : q.Fields(0).AsInteger();
    };
    int capId = 0, hamletId = 0;
    if (!cap.isEmpty()) {
      capId = known(QStringLiteral("SELECT MIN(iCapId) FROM TCap WHERE dDelete IS NULL AND sCapValue = :v"), cap);
      if (capId <= 0) capId = geo.Insert_TCAP(cap);
    }
    if (!hamlet.isEmpty()) {
      hamletId = known(QStringLiteral("SELECT MIN(iFraQuaId) FROM TFraQua WHERE dDelete IS NULL AND sFraQuaDesc = :v"),
                       hamlet);
      if (hamletId <= 0) hamletId = geo.Insert_TFraQua(hamlet);
    }
    const QDate start = geo.SelectOne_TSrpc(comuneId)->FieldByName(QStringLiteral("dStart")).AsDate();
    if (capId >= 0 && hamletId >= 0)
      link = geo.Insert_TComCap(capId, hamletId, comuneId, start.isValid() ? start : QDate(1, 1, 1));
    if (link <= 0) throw EZfError(QStringLiteral("Impossibile collegare il C.A.P. / la frazione al comune."));
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
  xqcCapFra->Refresh();
  xqcCapFra->Locate(QStringLiteral("ICOMCAPID"), link);
  return true;
}

void TfmQpaCapFrazioni::SetPlaceChoice(bool on) { buComune->setVisible(on); }

void TfmQpaCapFrazioni::SetComuneID(int id) {
  comuneId = id;
  if (xqcCapFra->Params().empty()) throw EZfInternalError(QStringLiteral("Nessun parametro trovato"));
  const bool open = xqcCapFra->Active();
  xqcCapFra->Close();
  xqcCapFra->ParamByName(QStringLiteral("isrpcid")).SetValue(id);
  if (open) xqcCapFra->Open();
  const QSignalBlocker quiet(cbComune);
  if (cbComune->currentIndex() < 0 || cbComune->currentData().toInt() != id) {
    if (cbComune->findData(id) < 0 && xqcCapFra->Connection()) {
      TZfQuery q(xqcCapFra->Connection());
      q.SetSQL(QpaPlaceLabelQuery(id));
      for (q.Open(); !q.Eof(); q.Next()) cbComune->addItem(q.Fields(1).AsString(), q.Fields(0).AsInteger());
    }
    cbComune->setCurrentIndex(cbComune->findData(id));
  }
  frQpaCapFraDlg->SetDescriptionText(cbComune->currentText());
}

bool TfmQpaCapFrazioni::ChooseComune() {
  TfmQpaSearchLoco search(this);
  search.SetDBConnection(xqcCapFra->Connection());
  search.setWindowTitle(QStringLiteral("Scelta del comune"));
  search.SetCommandText(LoadQueryStr(placesOfState));
  TZfSearchField &name = search.GetFields(1);
  name.Caption = QStringLiteral("Comune");
  name.Visible = true;
  name.Indexed = true;
  name.Width = 300;
  name.OrderBy = QStringLiteral("com.SCOMDESC");
  // The places are kept in their own editor, not from here.
  search.SetMaintenanceFormClass({});
  search.SetInitialKey(comuneId > 0 ? QVariant(comuneId) : QVariant());
  search.SetWidth(420);
  if (comuneId > 0) {
    TZfQuery q(xqcCapFra->Connection());
    q.SetSQL(QStringLiteral("SELECT iStaId FROM TSRPC WHERE iSrpcId = :id"));
    q.ParamByName(QStringLiteral("id")).SetValue(comuneId);
    q.Open();
    if (!q.Eof()) search.SetStatoId(q.Fields(0).AsInteger());
  }
  if (ZfShowModal(&search) != IDOK || search.GetDataSet()->RecordNo() == 0) return false;
  SetComuneID(search.GetDataSet()->FieldByName(QStringLiteral("ISRPCID")).AsInteger());
  if (!xqcCapFra->Active()) xqcCapFra->Open();
  return true;
}

void TfmQpaCapFrazioni::FormActivate() {
  TfmZfDialog::FormActivate();
  if (frQpaCapFraDlg->grFrame->isEnabled() && frQpaCapFraDlg->grFrame->isVisible())
    frQpaCapFraDlg->grFrame->setFocus(Qt::OtherFocusReason);
}

void TfmQpaCapFrazioni::FormCloseQuery(bool &canClose) {
  TfmZfDialog::FormCloseQuery(canClose);
  canClose = canClose && frQpaCapFraDlg->CheckUnsaved();
}

void TfmQpaCapFrazioni::xqcCapFraZfBeforeDelete(TZfQueryCollection *dataSet) {
  if (QpaRowSupplied(dataSet)) {
    ZfMessageBox(QpaSuppliedRowMessage(), MB_OK | MB_ICONWARNING);
    ZfAbort();
  }
  // The bare link stands for the place itself: addresses without postal code and the place's editor need it.
  if (dataSet->FieldByName(QStringLiteral("ICAPID")).IsNull() &&
      dataSet->FieldByName(QStringLiteral("IFRAQUAID")).IsNull()) {
    ZfMessageBox(QStringLiteral("La riga senza C.A.P. e senza frazione rappresenta il comune stesso e non può "
                                "essere eliminata."),
                 MB_OK | MB_ICONWARNING);
    ZfAbort();
  }
  dataSet->SQLDelete().Clear();
  dataSet->SQLDelete().Add(LoadQueryStr(QStringLiteral("DELETE FROM TCOMCAP WHERE ICOMCAPID = :ZFCURRID")));
}
