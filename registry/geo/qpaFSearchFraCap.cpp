#include "registry/geo/qpaFSearchFraCap.h"

#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfClassRegistry.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/geo/qpaFCapFrazioni.h"
#include "registry/geo/qpaUPlaceLabel.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

void Register() { RegisterClass<TfmQpaSearchFraCap>(QStringLiteral("TfmQpaSearchFraCap")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfmQpaSearchFraCap")); }

[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaFSearchFraCap", &Register, &UnRegister);

}  // namespace

TfmQpaSearchFraCap::TfmQpaSearchFraCap(QWidget *owner) : TfmZfSearch(owner) {
  setObjectName(QStringLiteral("fmQpaSearchFraCap"));
  setWindowTitle(QStringLiteral("fmQpaSearchFraCap"));

  paComune = new QFrame(paClient);
  paComune->setObjectName(QStringLiteral("paComune"));
  auto *top = new QHBoxLayout(paComune);
  top->setContentsMargins(0, 0, 0, 0);
  laComune = new QLabel(QStringLiteral("&Comune"), paComune);
  laComune->setObjectName(QStringLiteral("laComune"));
  cbComune = new QComboBox(paComune);
  cbComune->setObjectName(QStringLiteral("cbComune"));
  // It only shows the place: the place is the caller's.
  cbComune->setEnabled(false);
  laComune->setBuddy(cbComune);
  top->addWidget(laComune);
  top->addWidget(cbComune, 1);
  ClientLayout()->insertWidget(0, paComune);

  SetCommandText(LoadQueryStr(QStringLiteral(
      "SELECT comcap.ICOMCAPID, cap.SCAPVALUE, fq.SFRAQUADESC, cap.SCAPVALUE AS SCAPVALUE_2, comcap.ILOCKED "
      "FROM TCOMCAP comcap LEFT OUTER JOIN TCAP cap ON cap.ICAPID = comcap.ICAPID "
      "LEFT OUTER JOIN TFRAQUA fq ON fq.IFRAQUAID = comcap.IFRAQUAID WHERE comcap.ISRPCID = :isrpcid")));
  GetDataSet()->ParamByName(QStringLiteral("isrpcid")).SetDataType(TZfFieldType::Integer);
  GetDataSet()->SetPacketRecords(-1);
  SetMaintenanceFormClass(QStringLiteral("TfmQpaCapFrazioni"));
  OnMaintenance = [this](QWidget *form) { MyEditTab(form); };
  SetComuneId(-1);
}

void TfmQpaSearchFraCap::SetComuneId(int id) {
  if (id == comuneId || id <= 0) return;
  comuneId = id;
  TZfSQLConnection *connection = DBConnection() ? DBConnection() : qqoZfGlobConn;
  if (!connection) return;
  TZfQuery q(connection);
  q.SetSQL(QpaPlaceLabelQuery(id));
  const QSignalBlocker quiet(cbComune);
  for (q.Open(); !q.Eof(); q.Next())
    if (cbComune->findData(q.Fields(0).AsInteger()) < 0)
      cbComune->addItem(q.Fields(1).AsString(), q.Fields(0).AsInteger());
  const int entry = cbComune->findData(id);
  cbComune->setCurrentIndex(entry);
  if (entry >= 0) RefreshDataset(id);
}

void TfmQpaSearchFraCap::RefreshDataset(int id) {
  TZfQueryCollection *result = GetDataSet();
  result->Close();
  result->ParamByName(QStringLiteral("iSrpcId")).SetValue(id);
  if (result->Connection()) result->Open();
}

void TfmQpaSearchFraCap::FormShow() {
  TfmZfSearch::FormShow();
  locateInitial();
}

void TfmQpaSearchFraCap::FormActivate() {
  TfmZfSearch::FormActivate();
  GetDataSet()->SetPacketRecords(-1);
}

void TfmQpaSearchFraCap::locateInitial() {
  TZfQueryCollection *result = GetDataSet();
  if (!result->Active()) return;
  // The texts are compared as values, never as SQL: an apostrophe needs no doubling here.
  const QString cap = initialCap.trimmed();
  const QString fraqua = initialFraQua.trimmed();
  if (!cap.isEmpty() && !fraqua.isEmpty())
    result->Locate(QStringLiteral("SCAPVALUE;SFRAQUADESC"), QVariantList{cap, fraqua});
  else if (!cap.isEmpty())
    result->Locate(QStringLiteral("SCAPVALUE"), cap);
  else if (!fraqua.isEmpty())
    result->Locate(QStringLiteral("SFRAQUADESC"), fraqua);
}

void TfmQpaSearchFraCap::MyEditTab(QWidget *form) {
  auto *editor = qobject_cast<TfmQpaCapFrazioni *>(form);
  if (!editor) return;
  for (int i = 0; i < cbComune->count(); ++i)
    if (editor->cbComune->findData(cbComune->itemData(i)) < 0)
      editor->cbComune->addItem(cbComune->itemText(i), cbComune->itemData(i));
  editor->SetComuneID(comuneId);
  editor->xqcCapFra->Open();
}
