#include "host/forms/ZfCampiAggDef.h"

#include "host/interaction/ZfClassRegistry.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfDBNumericEdit.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfQuery.h"
#include "host/frames/ZfFrameOrdGrid.h"

#include <QFormLayout>
#include <QPushButton>

namespace {

// The extra-fields page opens this editor by name.
[[maybe_unused]] const bool registered = [] {
  RegisterClass<TfmZfCampiAggDef>(QStringLiteral("TfmZfCampiAggDef"));
  return true;
}();

}  // namespace

TfmZfCampiAggDef::TfmZfCampiAggDef(QWidget *owner) : TfmZfDialog(owner) {
  setObjectName(QStringLiteral("fmZfCampiAggDef"));
  setWindowTitle(QStringLiteral("Campi aggiuntivi"));
  SetAutoDestroy(false);
  buOk->setText(QStringLiteral("Chiudi"));

  xqcCampiAggDef = new TZfQueryCollection(this);
  xqcCampiAggDef->setObjectName(QStringLiteral("xqcCampiAggDef"));
  xqcCampiAggDef->SetAutoBuildSQL(true);
  xqcCampiAggDef->SetConfirmations(zcTrash | zcDelete);
  xqcCampiAggDef->SetCommandText(QStringLiteral(
      "SELECT c.iZfcId, c.sZfcTabella, c.iCagId, c.sZfcDesc, c.iZftId, c.iZfcDim, c.iZfcOrdine, c.dDelete, t.sZftDesc "
      "FROM TZFC_CAMPIAGG c INNER JOIN TZFT_TIPICAMPO t ON t.iZftId = c.iZftId "
      "WHERE (c.sZfcTabella = :sZfcTabella) AND (c.iCagId IS NOT DISTINCT FROM :iCagId) AND (c.dDelete IS NULL) "
      "ORDER BY c.iZfcOrdine, c.iZfcId"));
  xqcCampiAggDef->CreateParams();
  // A new field belongs to the editor's table and category and comes after the others.
  xqcCampiAggDef->ZfBeforeExec = [this](TZfQueryProp &prop, bool &, bool &) {
    if (prop.Kind() != TZfQueryProp::Insert) return;
    prop.Values().SetValByNames(QStringLiteral("SZFCTABELLA"), tableName);
    prop.Values().SetValByNames(QStringLiteral("ICAGID"), category > 0 ? QVariant(category) : QVariant());
    if (prop.Values().GetValByNames(QStringLiteral("IZFCORDINE")).isNull())
      prop.Values().SetValByNames(QStringLiteral("IZFCORDINE"), xqcCampiAggDef->RecordCount() + 1);
  };
  // The kind's description comes from its table.
  auto reread = [](TZfQueryCollection *dataSet) { dataSet->Refresh(); };
  xqcCampiAggDef->ZfAfterInsert = reread;
  xqcCampiAggDef->ZfAfterUpdate = reread;

  qquOrderCampiAgg = new TZfQuery(nullptr, this);
  qquOrderCampiAgg->setObjectName(QStringLiteral("qquOrderCampiAgg"));
  qquOrderCampiAgg->SetSQL(QStringLiteral("UPDATE TZFC_CAMPIAGG SET iZfcOrdine = :iZfcOrdine WHERE iZfcId = :iZfcId"));

  frCampiAggDef = new TfrZfOrdGrid(paClient);
  frCampiAggDef->setObjectName(QStringLiteral("frCampiAggDef"));
  frCampiAggDef->SetDataSet(xqcCampiAggDef);
  frCampiAggDef->SetOrderQuery(qquOrderCampiAgg);
  frCampiAggDef->SetKeyField(QStringLiteral("iZfcId"));
  frCampiAggDef->SetOrderField(QStringLiteral("iZfcOrdine"));
  frCampiAggDef->grFrame->AddColumn(QStringLiteral("sZfcDesc"), QStringLiteral("Campo"), 220);
  frCampiAggDef->grFrame->AddColumn(QStringLiteral("sZftDesc"), QStringLiteral("Tipo"), 140);
  frCampiAggDef->grFrame->AddColumn(QStringLiteral("iZfcDim"), QStringLiteral("Lunghezza"), 80);
  ClientLayout()->addWidget(frCampiAggDef);

  auto *detail = new QFormLayout(frCampiAggDef->tsDetail);
  xdesZfcDesc = new TZfDBEdit(frCampiAggDef->tsDetail);
  xdesZfcDesc->setObjectName(QStringLiteral("xdesZfcDesc"));
  xdesZfcDesc->SetDataField(QStringLiteral("sZfcDesc"));
  xdesZfcDesc->SetDataSource(frCampiAggDef->xdsMain);
  detail->addRow(QStringLiteral("&Campo"), xdesZfcDesc);
  xdliZftId = new TZfDBLookupEdit(frCampiAggDef->tsDetail);
  xdliZftId->setObjectName(QStringLiteral("xdliZftId"));
  xdliZftId->SetListSQL(
      QStringLiteral("SELECT iZftId, sZftDesc FROM TZFT_TIPICAMPO WHERE (##WHERE##) ORDER BY iZftId"));
  xdliZftId->SetKeyField(QStringLiteral("iZftId"));
  xdliZftId->SetListField(QStringLiteral("sZftDesc"));
  xdliZftId->SetDefaultValue(4);
  xdliZftId->SetDataField(QStringLiteral("iZftId"));
  xdliZftId->SetDataSource(frCampiAggDef->xdsMain);
  detail->addRow(QStringLiteral("&Tipo"), xdliZftId);
  xdeiZfcDim = new TZfDBNumericEdit(frCampiAggDef->tsDetail);
  xdeiZfcDim->setObjectName(QStringLiteral("xdeiZfcDim"));
  xdeiZfcDim->SetDataField(QStringLiteral("iZfcDim"));
  xdeiZfcDim->SetDataSource(frCampiAggDef->xdsMain);
  detail->addRow(QStringLiteral("&Lunghezza (testo)"), xdeiZfcDim);

  resize(560, 380);
}

void TfmZfCampiAggDef::Setup(TZfSQLConnection *connection, const QString &table, int value) {
  tableName = table.toUpper();
  category = value;
  xqcCampiAggDef->Close();
  xqcCampiAggDef->SetConnection(connection);
  qquOrderCampiAgg->SetConnection(connection);
  xdliZftId->SetConnection(connection);
  xqcCampiAggDef->ParamByName(QStringLiteral("sZfcTabella")).SetAsString(tableName);
  xqcCampiAggDef->ParamByName(QStringLiteral("iCagId")).SetValue(category > 0 ? QVariant(category) : QVariant());
  xqcCampiAggDef->Open();
  frCampiAggDef->ShowGrid();
}

void TfmZfCampiAggDef::FormCloseQuery(bool &canClose) {
  TfmZfDialog::FormCloseQuery(canClose);
  canClose = canClose && frCampiAggDef->CheckUnsaved();
}
