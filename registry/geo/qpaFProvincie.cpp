#include "registry/geo/qpaFProvincie.h"

#include "host/controls/ZfDBGrid.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfInteraction.h"
#include "registry/data/qpaUPlaceSuccession.h"
#include "registry/geo/qpaRProvincie.h"
#include "registry/geo/qpaUSuppliedRows.h"

#include <QVBoxLayout>

namespace {

// The sign is part of every label of the province's places: changing it would relabel the persons born and the
// addresses written there before. A province whose places are already named keeps its sign; a new sign is a new
// province, and its municipalities move to it with "Termina e sostituisci".
void refuseRelabellingHistory(TZfQueryCollection *dataSet) {
  TZfQuery q(dataSet->Connection());
  q.SetSQL(QStringLiteral("SELECT sProSigla FROM TPRO_PROVINCE WHERE iProId = :id"));
  q.ParamByName(QStringLiteral("id")).SetValue(dataSet->FieldByName(QStringLiteral("IPROID")).Value());
  q.Open();
  if (q.Eof()) return;
  const QString before = q.Fields(0).AsString().trimmed().toUpper();
  q.Close();
  if (before == dataSet->FieldByName(QStringLiteral("SPROSIGLA")).AsString().trimmed().toUpper()) return;
  TZfQuery places(dataSet->Connection());
  places.SetSQL(QStringLiteral("SELECT iSrpcId FROM TSRPC WHERE iProId = :id AND iComId IS NOT NULL"));
  places.ParamByName(QStringLiteral("id")).SetValue(dataSet->FieldByName(QStringLiteral("IPROID")).Value());
  bool used = false;
  for (places.Open(); !places.Eof() && !used; places.Next())
    used = QpaPlaceUses(dataSet->Connection(), places.Fields(0).AsInteger()) > 0;
  if (!used) return;
  ZfMessageBox(QStringLiteral("I comuni di questa provincia sono già indicati da persone, indirizzi o sedi: cambiarne "
                              "la sigla cambierebbe anche i loro dati passati.\nPer un cambio di sigla aggiungere la "
                              "nuova provincia e passarvi i comuni con \"Termina e sostituisci\" (Comuni italiani)."),
               MB_OK | MB_ICONWARNING);
  ZfAbort();
}

}  // namespace

TfmQpaProvincie::TfmQpaProvincie(QWidget *owner) : TfmZfDialog(owner) {
  setObjectName(QStringLiteral("fmProvincie"));
  setWindowTitle(QStringLiteral("Provincie"));
  resize(520, 460);
  frProvincie_on_fmProvincie = new TfrProvincie(paClient);
  frProvincie_on_fmProvincie->setObjectName(QStringLiteral("frProvincie_on_fmProvincie"));
  ClientLayout()->addWidget(frProvincie_on_fmProvincie, 1);

  qquMain = new TZfQueryCollection(this);
  qquMain->setObjectName(QStringLiteral("qquMain"));
  qquMain->SetPacketRecords(25);
  qquMain->SetConfirmations(zcDelete);
  qquMain->SetAutoBuildSQL(true);
  qquMain->SetConnection(qqoZfGlobConn);
  // USERDATA is computed, so the statements built for TPRO_PROVINCE leave it out.
  qquMain->SetCommandText(
      QStringLiteral("SELECT pro.IPROID, pro.SPRODESC, pro.SPROSIGLA, pro.SPROISTAT, pro.ILOCKED, "
                     "CASE pro.ILOCKED WHEN 1 THEN 'NO' ELSE 'SI' END AS USERDATA FROM TPRO_PROVINCE pro "));
  qquMain->ZfBeforeInsert = [](TZfQueryCollection *d) {
    if (d->FieldByName(QStringLiteral("SPRODESC")).AsString().trimmed().isEmpty()) {
      ZfMessageBox(QStringLiteral("Indicare il nome della provincia."), MB_OK | MB_ICONWARNING);
      ZfAbort();
    }
  };
  qquMain->ZfBeforeUpdate = [](TZfQueryCollection *d) {
    d->ZfBeforeInsert(d);
    refuseRelabellingHistory(d);
  };
  qquMain->ZfBeforeExec = [](TZfQueryProp &prop, bool &first, bool &) {
    QpaRefuseSuppliedRow(prop, first);
    // A province the user adds is the user's, whatever the edit buffer holds.
    if (prop.Kind() == TZfQueryProp::Insert) prop.Values().Add(QStringLiteral("ILOCKED"), 0);
  };
  frProvincie_on_fmProvincie->SetDataSet(qquMain);
  frProvincie_on_fmProvincie->ShowGrid();
  qquMain->Open();
  frProvincie_on_fmProvincie->grFrame->SetIndex(0);
}

void TfmQpaProvincie::FormCloseQuery(bool &canClose) {
  TfmZfDialog::FormCloseQuery(canClose);
  canClose = canClose && frProvincie_on_fmProvincie->CheckUnsaved();
}
