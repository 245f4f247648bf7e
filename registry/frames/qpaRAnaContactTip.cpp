#include "registry/frames/qpaRAnaContactTip.h"

#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDAux.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/frames/qpaAnaBaseFormIntf.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>

TfrAnaContactTip::TfrAnaContactTip(QWidget *owner, const TAnaContactTipKind &kind) : TfrZfDBRWGridAna(owner), kind(kind) {
  xqcTip = new TZfQueryCollection(this);
  xqcTip->setObjectName(kind.listName);
  xqcTip->SetConfirmations(zcDelete);
  xqcTip->ZfBeforeExec = [this](TZfQueryProp &prop, bool &first, bool &execute) { beforeExec(prop, first, execute); };

  grFrame->AddColumn(QStringLiteral("STETLDESC"), tr("Abilitato per"), 260);
  auto *layout = new QFormLayout(tsDetail);
  xdlLook = new TZfDBLookupEdit(tsDetail);
  xdlLook->setObjectName(QStringLiteral("xdlLook"));
  xdlLook->SetKeyField(QStringLiteral("tet.ITETID"));
  xdlLook->SetListField(QStringLiteral("STETLDESC"));
  xdlLook->SetDataField(QStringLiteral("ITETID"));
  xdlLook->SetDataSource(xdsMain);
  auto *laLook = new QLabel(tr("Abilitato per"), tsDetail);
  laLook->setObjectName(QStringLiteral("laLook"));
  layout->addRow(laLook, xdlLook);
  xdlLook->OnShowSearchForm = [](TZfDBLookupEdit *, IZfSearchDialog *form) {
    form->Dialog()->setWindowTitle(tr("Categorie / Servizi disponibili"));
    TZfSearchField &use = form->GetFields(1);
    use.Visible = use.Indexed = true;
    use.Caption = tr("Categoria / Servizio");
    use.Width = 220;
    TZfSearchField &abbreviation = form->GetFields(2);
    abbreviation.Visible = abbreviation.Indexed = true;
    abbreviation.Caption = tr("Abbreviazione");
    abbreviation.Width = 100;
    form->Dialog()->resize(370, form->Dialog()->height());
  };
  setLookupCategory(-1);
  xdsMain->SetEnabled(false);
}

TfrAnaContactTip::~TfrAnaContactTip() {
  if (dataModule) dataModule->SyncDatasetRemove(kind.listName);
}

void TfrAnaContactTip::SetFormAnaBase(IAnaBaseForm *form) {
  dataModule = form->AnaDB();
  xqcTip->Close();
  xqcTip->SetConnection(dataModule->Connessione());
  xqcTip->SetCommandText(LoadQueryStr(kind.select));
  for (const QString &name : {QStringLiteral("iCagID"), kind.ownerParam, QStringLiteral("iAnaID")})
    if (!xqcTip->FindParam(name)) xqcTip->AddParam(name, TZfFieldType::Integer).SetValue(-1);
  TdmAux::QCClearCollection(xqcTip);
  TdmAux::QCAddSqlInsert(xqcTip, {QStringLiteral("INSERT INTO %1 ( %2, %3, ITETID ) VALUES ( :ZFGENID, :%3, :ITETID )")
                                      .arg(kind.table, kind.keyColumn, kind.ownerColumn)});
  // A use given by mistake can be taken away again.
  TdmAux::QCAddSqlDelete(xqcTip,
                         {QStringLiteral("DELETE FROM %1 WHERE ( %2 = :ZFCURRID )").arg(kind.table, kind.keyColumn)});
  SetDataSet(xqcTip);
  if (dataModule->SyncDatasetIndex(xqcTip) < 0) dataModule->SyncDatasetAdd(xqcTip);
  ShowGrid();
}

void TfrAnaContactTip::setLookupCategory(int value) {
  xdlLook->SetListSQL(LoadQueryStr(
      QStringLiteral("SELECT tet.ITETID, tet.STETLDESC, tet.STETSDESC FROM TTET_TIPIEMLTEL tet WHERE (##WHERE##) AND "
                     "(tet.ITETSCOPE IN (%1)) AND ((tet.ICAGID = %2) OR (tet.ICAGID IS NULL))")
          .arg(kind.scopes)
          .arg(value)));
}

void TfrAnaContactTip::QueryParamValues(int newCategory, int newOwner) {
  const bool changed = newCategory != category || newOwner != ownerId;
  if (newCategory != category) {
    category = newCategory;
    setLookupCategory(category);
    if (xdlLook->Connection()) xdlLook->RefreshList();
  }
  ownerId = newOwner;
  if (changed && dataModule) {
    xqcTip->ParamByName(kind.ownerParam).SetValue(ownerId);
    xqcTip->ParamByName(QStringLiteral("iCagID")).SetValue(category);
    xqcTip->ParamByName(QStringLiteral("iAnaID")).SetValue(dataModule->GetValueIAnaId());
    if (xqcTip->State() != TZfDataSetState::Browse) xqcTip->Cancel();
    xqcTip->Close();
    xqcTip->Open();
  }
  // Uses belong to a saved number or address only.
  xdsMain->SetEnabled(ownerId > 0);
  UpdateActions();
}

// A use is given once to a number or address: refused here with its name, and by the table's unique constraint
// when two users give it at the same instant.
void TfrAnaContactTip::beforeExec(TZfQueryProp &prop, bool &, bool &) {
  if (prop.Kind() != TZfQueryProp::Insert || prop.TableName().trimmed().toUpper() != kind.table) return;
  TdmAux::ControllaParametro(prop, kind.ownerColumn, ownerId);
  const QVariant use = prop.Values().GetValByNames(QStringLiteral("ITETID"));
  if (use.isNull() || use.toString().trimmed().isEmpty()) throw EZfError(tr("Indicare per che cosa è abilitato."));
  TZfQuery twin(xqcTip->Connection());
  twin.SetSQL(QStringLiteral("SELECT tet.STETLDESC FROM %1 x INNER JOIN TTET_TIPIEMLTEL tet ON tet.ITETID = x.ITETID "
                             "WHERE (x.%2 = :iOwner) AND (x.ITETID = :iTetID)")
                  .arg(kind.table, kind.ownerColumn));
  twin.ParamByName(QStringLiteral("iOwner")).SetValue(ownerId);
  twin.ParamByName(QStringLiteral("iTetID")).SetValue(use.toInt());
  twin.Open();
  if (twin.Eof()) return;
  const QString name = twin.Fields(0).AsString();
  twin.Close();
  throw EZfError(Format(tr("Già abilitato per %s."), {name}));
}
