#include "registry/geo/qpaFSearchLoco.h"

#include "host/controls/ZfDBGrid.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfErrorReport.h"
#include "registry/data/qpaUGlobalVar.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/geo/qpaFComuniEsteri.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyleOptionViewItem>

namespace {

const QString stateParam = QStringLiteral("iStaId");
const QString notActiveField = QStringLiteral("ISNOTACTIVE");

void Register() { RegisterClass<TfmQpaSearchLoco>(QStringLiteral("TfmQpaSearchLoco")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfmQpaSearchLoco")); }

[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaFSearchLoco", &Register, &UnRegister);

}  // namespace

TfmQpaSearchLoco::TfmQpaSearchLoco(QWidget *owner) : TfmZfSearch(owner) {
  setObjectName(QStringLiteral("fmQpaSearchLoco"));
  setWindowTitle(QStringLiteral("fmQpaSearchLoco"));

  paStato = new QFrame(paClient);
  paStato->setObjectName(QStringLiteral("paStato"));
  auto *top = new QHBoxLayout(paStato);
  top->setContentsMargins(0, 0, 0, 0);
  laStato = new QLabel(QStringLiteral("&Stato"), paStato);
  laStato->setObjectName(QStringLiteral("laStato"));
  cbStato = new QComboBox(paStato);
  cbStato->setObjectName(QStringLiteral("cbStato"));
  laStato->setBuddy(cbStato);
  top->addWidget(laStato);
  top->addWidget(cbStato, 1);
  ClientLayout()->insertWidget(0, paStato);

  SetMaintenanceFormClass(QStringLiteral("TfmQpaComuniEsteri"));
  OnMaintenance = [this](QWidget *form) { MyEditTab(form); };
  // The places of a state are few enough to be read at once, so the italics and the search see every row.
  GetDataSet()->SetPacketRecords(-1);
  grSearch->OnDrawColumnCell = [this](TZfDBGrid *, QStyleOptionViewItem &option, int row, int) {
    grSearchDrawColumnCell(option, row);
  };
  connect(cbStato, &QComboBox::currentIndexChanged, this, [this] { ZfTry([this] { cbStatoChange(); }); });
  fillStates();
}

void TfmQpaSearchLoco::fillStates() {
  TZfSQLConnection *connection = DBConnection() ? DBConnection() : qqoZfGlobConn;
  if (!connection || cbStato->count() > 0) return;
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT iStaId, sStaLDesc FROM TSta_Stati ORDER BY sStaLDesc"));
  const QSignalBlocker quiet(cbStato);
  for (q.Open(); !q.Eof(); q.Next()) cbStato->addItem(q.Fields(1).AsString(), q.Fields(0).AsInteger());
  cbStato->setCurrentIndex(-1);
}

void TfmQpaSearchLoco::SetDBConnection(TZfSQLConnection *connection) {
  TfmZfSearch::SetDBConnection(connection);
  // Created before any connection existed: the states are read from the first one given.
  fillStates();
}

void TfmQpaSearchLoco::SetStatoId(int id) {
  const int wanted = id > 0 ? id : nQpaStandardNationId;
  if (wanted == statoId) return;
  statoId = wanted;
  const int entry = cbStato->findData(statoId);
  {
    const QSignalBlocker quiet(cbStato);
    cbStato->setCurrentIndex(entry);
  }
  if (entry >= 0) RefreshComuni(statoId);
}

void TfmQpaSearchLoco::RefreshComuni(int id) {
  TZfQueryCollection *result = GetDataSet();
  result->Close();
  // A list that cannot take the state would show every state's places as if one had been chosen.
  TZfParam *param = result->FindParam(stateParam);
  if (!param)
    throw EZfInternalError(
        QStringLiteral("L'elenco dei luoghi non ha il parametro %1: non può mostrare i luoghi dello stato scelto.")
            .arg(stateParam));
  param->SetDataType(TZfFieldType::Integer);
  param->SetValue(id);
  if (!result->Connection()) return;
  result->Open();
}

int TfmQpaSearchLoco::stateOfKey(const QVariant &key) const {
  TZfSQLConnection *connection = DBConnection() ? DBConnection() : qqoZfGlobConn;
  if (key.isNull() || !connection) return nQpaStandardNationId;
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT iStaId FROM TSRPC WHERE iSrpcId = :iSrpcId"));
  q.ParamByName(QStringLiteral("iSrpcId")).SetValue(key);
  q.Open();
  return q.Eof() ? nQpaStandardNationId : q.Fields(0).AsInteger();
}

void TfmQpaSearchLoco::FormShow() {
  // A lookup that did not name the state opens on the state of the place it holds, else on the home state.
  if (statoId < 0) SetStatoId(stateOfKey(InitialKey()));
  TfmZfSearch::FormShow();
}

void TfmQpaSearchLoco::FormActivate() {
  TfmZfSearch::FormActivate();
  TZfQueryCollection *result = GetDataSet();
  result->SetPacketRecords(-1);
  if (!result->Active() || result->RecordNo() == 0) return;
  if (const TZfDataField *state = result->FindField(QStringLiteral("istaid")); state && !state->IsNull())
    SetStatoId(state->AsInteger());
}

void TfmQpaSearchLoco::cbStatoChange() {
  if (cbStato->currentIndex() < 0) return;
  SetStatoId(cbStato->currentData().toInt());
}

void TfmQpaSearchLoco::grSearchDrawColumnCell(QStyleOptionViewItem &option, int row) {
  TZfQueryCollection *result = GetDataSet();
  const int column = result->Active() ? result->FieldIndex(notActiveField) : -1;
  if (column < 0) return;
  const QVariant value = result->RowValue(row, column);
  if (!value.isNull() && value.toInt() == 1) option.font.setItalic(true);
}

void TfmQpaSearchLoco::MyEditTab(QWidget *form) {
  auto *editor = qobject_cast<TfmQpaComuniEsteri *>(form);
  if (!editor) return;
  editor->cbStato->clear();
  for (int i = 0; i < cbStato->count(); ++i) editor->cbStato->addItem(cbStato->itemText(i), cbStato->itemData(i));
  // Supplied Italian places cannot be changed: the editor opens on the first state of the list.
  const int state = statoId == nQpaStandardNationId && cbStato->count() > 0 ? cbStato->itemData(0).toInt() : statoId;
  editor->SetStatoId(state);
  editor->xqcComuni->Open();
  editor->SetRepositionDataSet(GetDataSet());
}
