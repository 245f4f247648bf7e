#include "classes/forms/qpcFSearchSper.h"

#include "classes/data/qpcUQueryText.h"
#include "classes/data/qpcUUnitInit.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfErrorReport.h"

#include "host/controls/ZfDBGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

void Initialization() { RegisterClass<TfmQpcSearchSper>(QStringLiteral("TfmQpcSearchSper")); }
void Finalization() { UnRegisterClass(QStringLiteral("TfmQpcSearchSper")); }

[[maybe_unused]] const bool unitInit = QpcAddUnitInit("qpcFSearchSper", &Initialization, &Finalization);

const QString typeParam = QStringLiteral("sSpzTipoScuola");

}  // namespace

TfmQpcSearchSper::TfmQpcSearchSper(QWidget *owner) : TfmZfSearch(owner) {
  setObjectName(QStringLiteral("fmQpcSearchSper"));
  auto *bar = new QWidget(paClient);
  bar->setObjectName(QStringLiteral("paSchoolType"));
  auto *layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *label = new QLabel(QStringLiteral("Tipo scuola"), bar);
  label->setObjectName(QStringLiteral("laSchoolType"));
  cbSchoolType = new QComboBox(bar);
  cbSchoolType->setObjectName(QStringLiteral("cbSchoolType"));
  cbSchoolType->setEditable(false);
  label->setBuddy(cbSchoolType);
  layout->addWidget(label);
  layout->addWidget(cbSchoolType);
  layout->addStretch(1);
  ClientLayout()->insertWidget(ClientLayout()->indexOf(static_cast<QWidget *>(grSearch)), bar);
  connect(cbSchoolType, &QComboBox::activated, this, [this] { ZfTry([this] { cbSchoolTypeChange(); }); });
  fillSchoolTypes(qqoZfGlobConn);
}

void TfmQpcSearchSper::SetDBConnection(TZfSQLConnection *connection) {
  TfmZfSearch::SetDBConnection(connection);
  fillSchoolTypes(connection);
}

void TfmQpcSearchSper::fillSchoolTypes(TZfSQLConnection *connection) {
  cbSchoolType->clear();
  if (!connection) return;
  std::vector<TZfEnumValue> types;
  LoadEnumValues(connection, types, QString::fromUtf8(qpcUQueryText::SearchSperTipiScuola));
  for (const TZfEnumValue &type : types) cbSchoolType->addItem(type.Text);
  cbSchoolType->setCurrentIndex(-1);
}

void TfmQpcSearchSper::FormActivate() {
  TfmZfSearch::FormActivate();
  TZfQueryCollection *dataSet = GetDataSet();
  dataSet->SetPacketRecords(-1);
  if (dataSet->Active() && !dataSet->IsEmpty() && dataSet->FindField(typeParam))
    SetSchoolTypeCod(dataSet->FieldByName(typeParam).AsString());
}

void TfmQpcSearchSper::SetSchoolTypeCod(const QString &code) {
  if (code == schoolTypeCod && !code.isEmpty()) return;
  if (!code.isEmpty()) {
    schoolTypeCod = code;
  } else {
    int dwgId = dataOwner;
    if (dwgId <= 0) {
      try {
        dwgId = xgvmGlobalVar.GetValues(QStringLiteral("ZFUP_DwgId")).toInt();
      } catch (const EZfError &) {
        dwgId = 0;
      }
    }
    schoolTypeCod = GetDefaultSchoolType(dwgId);
  }
  cbSchoolType->setCurrentIndex(cbSchoolType->findText(schoolTypeCod, Qt::MatchExactly | Qt::MatchCaseSensitive));
  if (cbSchoolType->currentIndex() < 0 && cbSchoolType->count() > 0) {
    cbSchoolType->setCurrentIndex(0);
    schoolTypeCod = cbSchoolType->currentText();
  }
  if (cbSchoolType->currentIndex() >= 0) RefreshSperimentaz(schoolTypeCod);
}

void TfmQpcSearchSper::RefreshSperimentaz(const QString &code) {
  TZfQueryCollection *dataSet = GetDataSet();
  if (!dataSet) throw EZfInternalError(QStringLiteral("Il dataset non è di tipo TZfQueryCollection"));
  if (dataSet->CommandText().isEmpty()) return;
  dataSet->Close();
  TZfParam *param = dataSet->FindParam(typeParam);
  if (!param) param = &dataSet->AddParam(typeParam, TZfFieldType::String);
  param->SetAsString(code);
  dataSet->Open();
}

QString TfmQpcSearchSper::GetDefaultSchoolType(int dwgId) const {
  TZfSQLConnection *connection = GetDataSet()->Connection() ? GetDataSet()->Connection() : qqoZfGlobConn;
  if (!connection) return {};
  TZfQuery query(connection);
  query.SetSQL(QString::fromUtf8(qpcUQueryText::SearchSperDefaultTipo));
  query.Params().at(0).SetValue(dwgId);
  query.Open();
  const QString code = query.Eof() ? QString() : query.Fields(0).AsString();
  query.Close();
  return code.mid(2, 2);
}

void TfmQpcSearchSper::cbSchoolTypeChange() { SetSchoolTypeCod(cbSchoolType->currentText()); }
