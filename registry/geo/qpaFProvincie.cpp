#include "registry/geo/qpaFProvincie.h"

#include "host/controls/ZfDBGrid.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/interaction/ZfInteraction.h"
#include "registry/geo/qpaRProvincie.h"
#include "registry/geo/qpaUSuppliedRows.h"

#include <QVBoxLayout>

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
  qquMain->ZfBeforeUpdate = qquMain->ZfBeforeInsert;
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
