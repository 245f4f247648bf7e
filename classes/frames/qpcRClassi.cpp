#include "classes/frames/qpcRClassi.h"

#include "classes/data/qpcMDataSets.h"
#include "classes/data/qpcUQueryText.h"
#include "classes/frames/qpcRSearchColumns.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>

namespace {

const QString wherePlaceholder = QStringLiteral("##WHERE##");

}  // namespace

void qpcSyncDetail(TZfQueryCollection *master, const char *keyField, TZfQueryCollection *detail) {
  if (!master || !detail) return;
  if (!master->Active()) {
    detail->Close();
    return;
  }
  const QVariant key = master->IsEmpty() ? QVariant() : master->FieldByName(QLatin1String(keyField)).Value();
  TZfParam &param = detail->ParamByName(QLatin1String(keyField));
  if (detail->Active() && param.Value().isNull() == key.isNull() && param.Value() == key) return;
  detail->Close();
  param.SetValue(key);
  detail->Open();
}

TfrqpcClassi::TfrqpcClassi(QWidget *owner) : TfrZfOrdGrid(owner) {
  // A class is deleted (logically, after its checks) with the delete command; the trash would only rewrite the row.
  xacTrash->SetLocked(true);
  xacTrash->setVisible(false);
  grFrame->AddColumn(QStringLiteral("iClsOrdine"), QStringLiteral("Ordine"), 60);
  grFrame->AddColumn(QStringLiteral("sAcsSDesc"), QStringLiteral("Anno classe"), 90);
  grFrame->AddColumn(QStringLiteral("sSezLDesc"), QStringLiteral("Sezione"), 140);
  grFrame->AddColumn(QStringLiteral("sIndLDesc"), QStringLiteral("Indirizzo"), 280);
  grFrame->AddColumn(QStringLiteral("sSedMecCod"), QStringLiteral("Sede"), 120);

  using namespace qpcUQueryText;
  auto *layout = new QFormLayout(tsDetail);
  xdliAcsId = lookup("xdliAcsId", "iAcsId", LookupAnniCorso, "iAcsId", "sAcsSDesc", "TfmZfSearch");
  xdliAcsId1 = lookup("xdliAcsId1", "iAcsId", LookupAnniCorso, "iAcsId", "sAcsLDesc", nullptr);
  xdliAcsId1->SetReadOnly(true);
  xdliAcsId1->setFocusPolicy(Qt::NoFocus);
  xdliAcsId1->SetIconKind(xctNone);
  auto *year = new QHBoxLayout;
  year->addWidget(xdliAcsId, 1);
  year->addWidget(xdliAcsId1, 3);
  layout->addRow(QStringLiteral("Anno classe"), year);
  xdliSezId = lookup("xdliSezId", "iSezId", LookupSezioni, "iSezId", "sSezLDesc", "TfmZfSearch");
  layout->addRow(QStringLiteral("Sezione"), xdliSezId);
  xdliIndId = lookup("xdliIndId", "iIndId", LookupIndirizzi, "iIndId", "sIndLDesc", "TfmZfSearch");
  layout->addRow(QStringLiteral("Indirizzo"), xdliIndId);
  xdliDwgSedId = lookup("xdliDwgSedId", "iDwgSedId", LookupSedi, "VSed.iDwgSedId", "sSedMecCodSDesc", "TfmZfSearch");
  layout->addRow(QStringLiteral("Sede"), xdliDwgSedId);
  xdliSpzId = lookup("xdliSpzId", "iSpzId", LookupSpecSper, "TSpz.iSpzId", "sSpzDescr", "TfmQpcSearchSper");
  layout->addRow(QStringLiteral("Sperim./Special."), xdliSpzId);
  auto codeEdit = [this](const char *name, const char *field) {
    auto *edit = new TZfDBEdit(tsDetail);
    edit->setObjectName(QLatin1String(name));
    edit->SetDataSource(xdsMain);
    edit->SetDataField(QLatin1String(field));
    edit->SetReadOnly(true);
    return edit;
  };
  xdesSpzSperim = codeEdit("xdesSpzSperim", "sSpzSperim");
  layout->addRow(QStringLiteral("Cod. Sperimentazione"), xdesSpzSperim);
  xdesSpzSpecial = codeEdit("xdesSpzSpecial", "sSpzSpecial");
  layout->addRow(QStringLiteral("Cod. Specializ."), xdesSpzSpecial);

  xdliAcsId->OnShowSearchForm = [this](TZfDBLookupEdit *s, IZfSearchDialog *f) { xdliAcsIdShowSearchForm(s, f); };
  xdliSezId->OnShowSearchForm = [this](TZfDBLookupEdit *s, IZfSearchDialog *f) { GenericShowSearchForm(s, f); };
  xdliIndId->OnShowSearchForm = [this](TZfDBLookupEdit *s, IZfSearchDialog *f) { GenericShowSearchForm(s, f); };
  xdliDwgSedId->OnShowSearchForm = [this](TZfDBLookupEdit *s, IZfSearchDialog *f) {
    xdliDwgSedIdShowSearchForm(s, f);
  };
  xdliSpzId->OnShowSearchForm = [this](TZfDBLookupEdit *s, IZfSearchDialog *f) { xdliSpzIdShowSearchForm(s, f); };
  xdliAcsId->OnChangeFKValue = [this](TZfDBLookupEdit *s) { xdliAcsIdChangeFKValue(s); };
  xdliSpzId->OnChangeFKValue = [this](TZfDBLookupEdit *s) { xdliSpzIdChangeFKValue(s); };
  xdliSpzId->OnSetSearchQuery = [this](TZfDBLookupEdit *s, IZfSearchDialog *f, QString &q) {
    xdliSpzIdSetSearchQuery(s, f, q);
  };
  // No institute and year yet: the two lookups offer nothing until the form gives them.
  SetSediDataOwnerAnnoScol(0, 0);
}

TZfDBLookupEdit *TfrqpcClassi::lookup(const char *name, const char *field, const char *sql, const char *key,
                                      const char *shown, const char *searchForm) {
  auto *edit = new TZfDBLookupEdit(tsDetail);
  edit->setObjectName(QLatin1String(name));
  edit->SetDataSource(xdsMain);
  edit->SetDataField(QLatin1String(field));
  edit->SetListSQL(QString::fromUtf8(sql));
  edit->SetKeyField(QLatin1String(key));
  edit->SetListField(QLatin1String(shown));
  if (searchForm) edit->SetSearchFormClass(QLatin1String(searchForm));
  edit->SetAutoSeek(false);
  edit->SetIconKind(xctSelectIns);
  return edit;
}

void TfrqpcClassi::SetSediDataOwnerAnnoScol(int ansId, int dwgId) {
  dataOwner = dwgId;
  xdliDwgSedId->SetListSQL(QString::asprintf(qpcUQueryText::LookupSedi, dwgId, ansId));
  xdliSpzId->SetListSQL(QString::asprintf(qpcUQueryText::LookupSpecSper, ansId));
}

void TfrqpcClassi::xdsMainDataChange(const QString &field) {
  TfrZfOrdGrid::xdsMainDataChange(field);
  if (dmqpcDataSets) qpcSyncDetail(DataSet(), "iClsId", dmqpcDataSets->xqcClassiPiani);
}

void TfrqpcClassi::xdliAcsIdShowSearchForm(TZfDBLookupEdit *, IZfSearchDialog *form) {
  qpcHideKeyColumn(form);
  qpcSearchColumn(form, 1, QStringLiteral("Anno classe"));
  qpcSearchColumn(form, 2, QStringLiteral("Descrizione"));
  qpcSearchColumn(form, 3, QStringLiteral("Anno di corso"));
}

void TfrqpcClassi::GenericShowSearchForm(TZfDBLookupEdit *, IZfSearchDialog *form) {
  qpcHideKeyColumn(form);
  qpcSearchColumn(form, 1, QStringLiteral("Descrizione"), qpcWideColumn(form));
}

void TfrqpcClassi::xdliDwgSedIdShowSearchForm(TZfDBLookupEdit *, IZfSearchDialog *form) {
  qpcHideKeyColumn(form);
  qpcHideColumn(form, 1);
  qpcSearchColumn(form, 2, QStringLiteral("Codice"));
  qpcSearchColumn(form, 3, QStringLiteral("Nome"));
  qpcSearchColumn(form, 4, QStringLiteral("Comune"));
  qpcSearchColumn(form, 5, QStringLiteral("Prov."));
}

void TfrqpcClassi::xdliSpzIdShowSearchForm(TZfDBLookupEdit *sender, IZfSearchDialog *form) {
  qpcHideKeyColumn(form);
  qpcHideColumn(form, 1);
  qpcSearchColumn(form, 2, QStringLiteral("Specializ."));
  qpcSearchColumn(form, 3, QStringLiteral("Sperimentaz."));
  qpcSearchColumn(form, 4, QStringLiteral("Descrizione"), qpcWideColumn(form));
  TZfQueryCollection *own = sender->LookupDataSet();
  // The module's own search (TfmQpcSearchSper) lists the programmes of one school type.
  QDialog *search = form->Dialog();
  if (search->metaObject()->indexOfMethod("SetSchoolTypeCod(QString)") < 0) return;
  QMetaObject::invokeMethod(search, "SetDataOwner", Q_ARG(int, dataOwner));
  if (own && !own->Active() && own->FieldCount() > 0) own->Open();
  // A new class starts from the institute's own school type, an existing one from its programme's.
  if (xdsMain->State() == TZfDataSource::dsInsert || !own || !own->Active() || own->IsEmpty() ||
      !own->FindField(QStringLiteral("sSpzTipoScuola")))
    QMetaObject::invokeMethod(search, "SetSchoolTypeCod", Q_ARG(QString, QString()));
  else
    QMetaObject::invokeMethod(search, "SetSchoolTypeCod",
                              Q_ARG(QString, own->FieldByName(QStringLiteral("sSpzTipoScuola")).AsString()));
}

void TfrqpcClassi::xdliAcsIdChangeFKValue(TZfDBLookupEdit *) {
  const int state = xdsMain->State();
  if (state != TZfDataSource::dsInsert && state != TZfDataSource::dsEdit) return;
  xdliAcsId1->SetReadOnly(false);
  xdliAcsId1->SetKeyValue(xdliAcsId->KeyValue());
  if (!xdliAcsId->KeyValue().isNull() && xdliAcsId->KeyValue().toInt() < 0) xdliAcsId1->clear();
  xdliAcsId1->SetReadOnly(true);
}

void TfrqpcClassi::xdliSpzIdChangeFKValue(TZfDBLookupEdit *sender) {
  TZfQueryCollection *own = sender->LookupDataSet();
  if (!own || !own->Active() || own->IsEmpty()) return;
  if (TZfDataField *code = own->FindField(QStringLiteral("sSpzSperim"))) xdesSpzSperim->setText(code->AsString());
  if (TZfDataField *code = own->FindField(QStringLiteral("sSpzSpecial"))) xdesSpzSpecial->setText(code->AsString());
}

void TfrqpcClassi::xdliSpzIdSetSearchQuery(TZfDBLookupEdit *, IZfSearchDialog *, QString &query) {
  query.replace(wherePlaceholder, QStringLiteral("(TSpz.sSpzTipoScuola = :sSpzTipoScuola)"));
}
