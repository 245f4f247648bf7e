#include "host/frames/ZfCampiAgg.h"

#include "host/interaction/ZfClassRegistry.h"
#include "host/controls/ZfDBCheckBox.h"
#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBNumericEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"

#include <QAction>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolBar>
#include <memory>
#include <QVBoxLayout>

namespace {

const QString recordParam = QStringLiteral("IZFVRECID");
constexpr int defaultTextSize = 250;

QString valueColumn(TZfCampoAggType type) {
  switch (type) {
    case catInteger:
      return QStringLiteral("iZfvIntero");
    case catFloat:
      return QStringLiteral("fZfvNumero");
    case catDate:
      return QStringLiteral("dZfvData");
    case catFlag:
      return QStringLiteral("lZfvFlag");
    case catText:
      break;
  }
  return QStringLiteral("sZfvTesto");
}

QString fieldName(const TZfCampoAgg &field) { return QStringLiteral("CA%1").arg(field.Id); }

}  // namespace

TfrZfCampiAgg::TfrZfCampiAgg(QWidget *owner) : TfrZfDBRW(owner) {
  xqcCampiAgg = new TZfQueryCollection(this);
  xqcCampiAgg->setObjectName(QStringLiteral("xqcCampiAgg"));
  // Values are written only for the fields whose value changed.
  xqcCampiAgg->ZfBeforeExec = [this](TZfQueryProp &prop, bool &, bool &execute) {
    const TZfDataField &field = xqcCampiAgg->Fields(prop.Position() / 2 + 1);
    const QVariant now = prop.Values().GetValByNames(field.FieldName());
    const QVariant before = field.OldValue();
    const bool changed = now.isNull() != before.isNull() || (!now.isNull() && now != before);
    execute = changed && (prop.Kind() == TZfQueryProp::Delete || !now.isNull());
  };
  SetDataSet(xqcCampiAgg);
  for (TZfRecordAction *action : {xacFirst, xacPrior, xacNext, xacLast, xacInsert, xacDelete, xacTrash}) {
    action->SetLocked(true);
    action->setVisible(false);
  }

  acDefinizioni = new QAction(QStringLiteral("Campi aggiuntivi..."), this);
  acDefinizioni->setObjectName(QStringLiteral("acDefinizioni"));
  acDefinizioni->setToolTip(QStringLiteral("Definizione dei campi aggiuntivi"));
  xoaCustom->addAction(acDefinizioni);
  connect(acDefinizioni, &QAction::triggered, this, [this] { ZfTry([this] { EditDefinitions(); }); });

  laNessunCampo = new QLabel(QStringLiteral("Nessun campo aggiuntivo definito."), paClient);
  laNessunCampo->setObjectName(QStringLiteral("laNessunCampo"));
  ClientLayout()->addWidget(laNessunCampo);
  auto *scroll = new QScrollArea(paClient);
  scroll->setObjectName(QStringLiteral("sbFields"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  paFields = new QWidget;
  paFields->setObjectName(QStringLiteral("paFields"));
  fieldsLayout = new QFormLayout(paFields);
  fieldsLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  scroll->setWidget(paFields);
  ClientLayout()->addWidget(scroll, 1);
}

void TfrZfCampiAgg::SetDBConnection(TZfSQLConnection *value) {
  connection = value;
  xqcCampiAgg->SetConnection(value);
  Rebuild();
}

void TfrZfCampiAgg::SetDataSource(TZfDataSource *source) {
  if (master) disconnect(master, nullptr, this, nullptr);
  master = source;
  if (master) {
    connect(master, &TZfDataSource::DataChange, this, [this](const QString &field) {
      if (field.isEmpty()) ZfTry([this] { masterChanged(); });
    });
    connect(master, &TZfDataSource::StateChange, this, [this] { ZfTry([this] { masterChanged(); }); });
  }
  shownKey = QVariant();
  ZfTry([this] { readValues(); });
}

void TfrZfCampiAgg::SetFieldRightSpacing(int spacing) {
  const QMargins m = fieldsLayout->contentsMargins();
  fieldsLayout->setContentsMargins(m.left(), m.top(), spacing, m.bottom());
}

void TfrZfCampiAgg::SetTableName(const QString &name) {
  tableName = name.toUpper();
  Rebuild();
}

void TfrZfCampiAgg::SetAnaCategory(int value) {
  category = value;
  Rebuild();
}

void TfrZfCampiAgg::Rebuild() {
  if (!connection || tableName.isEmpty()) return;
  xqcCampiAgg->Close();
  readDefinitions();
  buildStatements();
  buildControls();
  shownKey = QVariant();
  readValues();
}

void TfrZfCampiAgg::readDefinitions() {
  definitions.clear();
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral(
      "SELECT c.iZfcId, c.sZfcDesc, c.iZftId, c.iZfcDim FROM TZFC_CAMPIAGG c "
      "WHERE (c.sZfcTabella = :sZfcTabella) AND ((c.iCagId = :iCagId) OR (c.iCagId IS NULL)) AND (c.dDelete IS NULL) "
      "ORDER BY c.iZfcOrdine, c.iZfcId"));
  q.ParamByName(QStringLiteral("sZfcTabella")).SetAsString(tableName);
  q.ParamByName(QStringLiteral("iCagId")).SetValue(category > 0 ? QVariant(category) : QVariant());
  for (q.Open(); !q.Eof(); q.Next()) {
    TZfCampoAgg field;
    field.Id = q.Fields(0).AsInteger();
    field.Caption = q.Fields(1).AsString();
    const int type = q.Fields(2).AsInteger();
    field.Type = type >= catInteger && type <= catText ? TZfCampoAggType(type) : catText;
    field.Size = q.Fields(3).IsNull() ? defaultTextSize : q.Fields(3).AsInteger();
    definitions.push_back(field);
  }
  q.Close();
}

void TfrZfCampiAgg::buildStatements() {
  // One row: the key of the row the values are of, then one column per field, of the field's type.
  QStringList columns{QStringLiteral("CAST(:%1 AS INTEGER) AS %1").arg(recordParam)};
  xqcCampiAgg->SQLUpdate().Clear();
  for (const TZfCampoAgg &field : definitions) {
    const QString column = valueColumn(field.Type);
    const QString value =
        field.Type == catText
            ? QStringLiteral("CAST(SUBSTRING(v.%1 FROM 1 FOR %2) AS VARCHAR(%2))").arg(column).arg(field.Size)
            : QStringLiteral("v.") + column;
    columns << QStringLiteral("(SELECT %1 FROM TZFV_VALORIAGG v WHERE (v.iZfcId = %2) AND (v.iZfvRecId = :%3)) AS %4")
                   .arg(value)
                   .arg(field.Id)
                   .arg(recordParam, fieldName(field));
    xqcCampiAgg->SQLUpdate().Add(
        QStringLiteral("DELETE FROM TZFV_VALORIAGG WHERE (iZfcId = %1) AND (iZfvRecId = :ZFCURRID)").arg(field.Id));
    xqcCampiAgg->SQLUpdate().Add(
        QStringLiteral(
            "INSERT INTO TZFV_VALORIAGG (iZfvId, iZfcId, iZfvRecId, %1) VALUES (:ZFGENID, %2, :ZFCURRID, :%3)")
            .arg(column)
            .arg(field.Id)
            .arg(fieldName(field)));
  }
  xqcCampiAgg->SetCommandText(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM RDB$DATABASE"));
  xqcCampiAgg->CreateParams();
}

void TfrZfCampiAgg::buildControls() {
  while (fieldsLayout->rowCount() > 0) fieldsLayout->removeRow(0);
  for (const TZfCampoAgg &field : definitions) {
    QWidget *control = nullptr;
    TZfDataControl *data = nullptr;
    switch (field.Type) {
      case catInteger:
      case catFloat: {
        auto *edit = new TZfDBNumericEdit(paFields);
        edit->SetDecimals(field.Type == catFloat);
        control = edit;
        data = edit;
        break;
      }
      case catDate: {
        auto *edit = new TZfDBDateEdit(paFields);
        control = edit;
        data = edit;
        break;
      }
      case catFlag: {
        auto *box = new TZfDBCheckBox(paFields);
        control = box;
        data = box;
        break;
      }
      case catText: {
        auto *edit = new TZfDBEdit(paFields);
        control = edit;
        data = edit;
        break;
      }
    }
    control->setObjectName(QStringLiteral("xdeCA%1").arg(field.Id));
    data->SetDataField(fieldName(field));
    data->SetDataSource(xdsMain);
    fieldsLayout->addRow(field.Caption, control);
  }
  laNessunCampo->setVisible(definitions.empty());
}

QWidget *TfrZfCampiAgg::FieldControl(int id) const {
  return paFields->findChild<QWidget *>(QStringLiteral("xdeCA%1").arg(id));
}

QVariant TfrZfCampiAgg::masterKey() const {
  // A row being inserted has no key yet: its values wait for it to be saved.
  if (!master || master->State() == TZfDataSource::dsInsert) return {};
  TZfQueryCollection *dataSet = master->DataSet();
  if (!dataSet || !dataSet->Active() || dataSet->RecordNo() == 0) return {};
  const TZfDataField *key = dataSet->FindField(dataSet->KeyField());
  return key ? key->Value() : QVariant();
}

void TfrZfCampiAgg::readValues() {
  const QVariant key = masterKey();
  shownKey = key;
  xqcCampiAgg->Close();
  if (key.isNull() || definitions.empty() || !connection) return;
  xqcCampiAgg->ParamByName(recordParam).SetValue(key);
  xqcCampiAgg->Open();
}

void TfrZfCampiAgg::masterChanged() {
  const QVariant key = masterKey();
  if (key == shownKey && key.isNull() == shownKey.isNull()) return;
  // The values being edited belong to the row the data source has left: they are saved for that row or dropped.
  if (xdsMain->State() != TZfDataSource::dsBrowse) {
    if (xqcCampiAgg->Modified() &&
        ZfMessageBox(QStringLiteral("I campi aggiuntivi sono stati modificati.\nSalvare le modifiche?"),
                     MB_YESNO | MB_ICONQUESTION) == IDYES)
      ZfTry([this] { xacPostExecute(); });
    xqcCampiAgg->Cancel();
  }
  readValues();
}

void TfrZfCampiAgg::EditDefinitions() {
  if (!connection || tableName.isEmpty() || !CheckUnsaved()) return;
  // The editor is a form: the page reaches it by name, as the lookups reach their search forms.
  std::unique_ptr<QDialog> editor(CreateByName<QDialog>(QStringLiteral("TfmZfCampiAggDef"), this));
  QMetaObject::invokeMethod(editor.get(), "Setup", Qt::DirectConnection, Q_ARG(TZfSQLConnection *, connection),
                            Q_ARG(QString, tableName), Q_ARG(int, category));
  ZfShowModal(editor.get());
  editor.reset();
  Rebuild();
}
