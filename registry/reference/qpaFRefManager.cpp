#include "registry/reference/qpaFRefManager.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/forms/ZfSearch.h"
#include "host/frames/ZfFrameDBRW.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/geo/qpaUSuppliedRows.h"
#include "registry/reference/qpaRRefManager.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// The list of an editor and its statements follow from its tables and keys: an entry is written as its row of the
// main table, then its row of the link table; it is deleted the other way round.
QString listQuery(const TQpaRefManagerDef &d) {
  return LoadQueryStr(QStringLiteral("SELECT L.%1, L.%2, L.%3, L.ILOCKED, C.%4, M.%5, M.%6, "
                                     "CASE L.ILOCKED WHEN 1 THEN 'NO' ELSE 'SI' END AS USERDATA FROM %7 L "
                                     "INNER JOIN %8 M ON (M.%3 = L.%3) INNER JOIN %9 C ON (C.%2 = L.%2) ")
                          .arg(d.LinkKey, d.CategKey, d.MainKey, d.CategShown, d.ShortDesc, d.LongDesc, d.LinkTable,
                               d.MainTable, d.CategTable));
}

QStringList insertStatements(const TQpaRefManagerDef &d) {
  return {LoadQueryStr(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (:ZFGENID, :%3, :%4) ")
                           .arg(d.MainTable, d.MainKey, d.LongDesc, d.ShortDesc)),
          LoadQueryStr(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (:ZFGENID, :%3, :%4) ")
                           .arg(d.LinkTable, d.LinkKey, d.CategKey, d.MainKey))};
}

QStringList updateStatements(const TQpaRefManagerDef &d) {
  return {LoadQueryStr(QStringLiteral("UPDATE %1 SET %2 = :%2, %3 = :%3 WHERE %4 = :%4 ")
                           .arg(d.MainTable, d.LongDesc, d.ShortDesc, d.MainKey)),
          LoadQueryStr(QStringLiteral("UPDATE %1 SET %2 = :%2, %3 = :%3 WHERE %4 = :ZFCURRID ")
                           .arg(d.LinkTable, d.CategKey, d.MainKey, d.LinkKey))};
}

QStringList deleteStatements(const TQpaRefManagerDef &d) {
  return {LoadQueryStr(QStringLiteral("DELETE FROM %1 WHERE %2 = :ZFCURRID ").arg(d.LinkTable, d.LinkKey)),
          LoadQueryStr(QStringLiteral("DELETE FROM %1 WHERE %2 = :%2 ").arg(d.MainTable, d.MainKey))};
}

}  // namespace

TfmQpaRefManager::TfmQpaRefManager(QWidget *owner, const TQpaRefManagerDef &definition)
    : TfmZfDialog(owner), def(definition) {
  setObjectName(def.FormName);
  setWindowTitle(def.Caption);
  resize(def.Width > 0 ? def.Width : 640, 480);

  frame = new TfrQpaRefManager(paClient, def.Heading, def.Tag);
  frame->setObjectName(def.FrameName);
  ClientLayout()->addWidget(frame, 1);

  collection = new TZfQueryCollection(this);
  collection->setObjectName(def.CollectionName);
  collection->SetPacketRecords(25);
  collection->SetConfirmations(zcDelete);
  collection->ZfBeforeExec = [this](TZfQueryProp &prop, bool &first, bool &execute) {
    ZfBeforeExec(prop, first, execute);
  };
  collection->ZfAfterExec = [this](TZfQueryProp &prop) { ZfAfterExec(prop); };
  auto check = [this](TZfQueryCollection *d) {
    QString missing;
    if (d->FieldByName(def.CategKey).IsNull())
      missing = QStringLiteral("Indicare la categoria.");
    else if (d->FieldByName(def.ShortDesc).AsString().trimmed().isEmpty())
      missing = QStringLiteral("Indicare la descrizione breve.");
    if (missing.isEmpty()) return;
    ZfMessageBox(missing, MB_OK | MB_ICONWARNING);
    ZfAbort();
  };
  collection->ZfBeforeInsert = check;
  collection->ZfBeforeUpdate = check;
  // The list shows the category just chosen.
  collection->ZfAfterInsert = [](TZfQueryCollection *d) { d->Refresh(); };
  collection->ZfAfterUpdate = [](TZfQueryCollection *d) { d->Refresh(); };

  collection->SetConnection(qqoZfGlobConn);
  collection->SetCommandText(listQuery(def));
  for (const QString &sql : insertStatements(def)) collection->SQLInsert().Add(sql);
  for (const QString &sql : updateStatements(def)) collection->SQLUpdate().Add(sql);
  for (const QString &sql : deleteStatements(def)) collection->SQLDelete().Add(sql);
  frame->SetDataSet(collection);

  frame->xelCateg->SetListSQL(def.CategQuery);
  frame->xelCateg->SetDataField(def.CategKey);
  frame->xelCateg->SetKeyField(def.CategKey);
  frame->xelCateg->SetListField(def.CategShown);
  frame->xelCateg->OnShowSearchForm = [this](TZfDBLookupEdit *, IZfSearchDialog *form) {
    xelCategShowSearchForm(form);
  };
  frame->xedShort->SetDataField(def.ShortDesc);
  frame->xedLong->SetDataField(def.LongDesc);
  frame->xedLong->installEventFilter(this);

  TZfDBGrid *grid = frame->grFrame;
  grid->ClearColumns();
  grid->ClearColsIndex();
  const int first = grid->AddColumn(def.ShortDesc, def.Heading, 300);
  const int second = grid->AddColumn(def.CategShown, QStringLiteral("Categoria"), 300);
  grid->AddColumn(QStringLiteral("USERDATA"), QStringLiteral("Ins.utente"), 80);
  grid->AddColsIndex(first, def.ShortDesc, {}, ioUsable | ioBothDirections);
  grid->AddColsIndex(second, def.CategShown + QLatin1Char(';') + def.ShortDesc, {}, ioUsable | ioBothDirections);

  collection->Open();
  grid->SetIndex(0);
}

void TfmQpaRefManager::FormShow() {
  TfmZfDialog::FormShow();
  frame->ShowGrid();
  frame->grFrame->setFocus(Qt::OtherFocusReason);
}

void TfmQpaRefManager::FormCloseQuery(bool &canClose) {
  TfmZfDialog::FormCloseQuery(canClose);
  if (!canClose || frame->xdsMain->State() == TZfDataSource::dsBrowse) return;
  const int answer = ZfMessageDlg(KZfCDoc_SalvaChiudi(), mtConfirmation, mbYes | mbNo | mbCancel, 0, mbYes);
  if (answer == IDYES) {
    // A refused or failed save keeps the dialog open with everything typed.
    canClose = frame->UpdateRecord() && ZfTry([this] { frame->xdsMain->Post(); });
  } else if (answer == IDNO) {
    frame->xdsMain->Cancel();
  } else {
    canClose = false;
  }
}

void TfmQpaRefManager::FormKeyDown(QKeyEvent *event) {
  if (def.OkOnEscape && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    done(IDOK);
    return;
  }
  TfmZfDialog::FormKeyDown(event);
}

bool TfmQpaRefManager::eventFilter(QObject *watched, QEvent *event) {
  if (watched == frame->xedLong && event->type() == QEvent::FocusIn) xedLongEnter();
  return TfmZfDialog::eventFilter(watched, event);
}

void TfmQpaRefManager::xedLongEnter() {
  if (!frame->xedLong->text().isEmpty() || frame->xedShort->text().isEmpty()) return;
  frame->xedLong->SetValue(frame->xedShort->text());
}

void TfmQpaRefManager::xelCategShowSearchForm(IZfSearchDialog *form) {
  if (auto *search = dynamic_cast<TfmZfSearch *>(form)) search->SetWidth(550);
  TZfSearchField &f = form->GetFields(1);
  f.Caption = def.CategCaption;
  f.Width = 520;
  f.Visible = true;
  f.Indexed = true;
}

int TfmQpaRefManager::drawKey(const QString &table) const {
  TZfQuery q(collection->Connection());
  q.SetSQL(QStringLiteral("SELECT L_ICNTID FROM PYSETGETID(:STABLENAME, NULL)"));
  q.ParamByName(QStringLiteral("STABLENAME")).SetAsString(table);
  q.Open();
  return q.Fields(0).AsInteger();
}

int TfmQpaRefManager::otherLinks(int entry, int link) const {
  TZfQuery q(collection->Connection());
  q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :entry AND %3 <> :link")
               .arg(def.LinkTable, def.MainKey, def.LinkKey));
  q.ParamByName(QStringLiteral("entry")).SetValue(entry);
  q.ParamByName(QStringLiteral("link")).SetValue(link);
  q.Open();
  return q.Fields(0).AsInteger();
}

void TfmQpaRefManager::ZfBeforeExec(TZfQueryProp &prop, bool first, bool &execute) {
  QpaRefuseSuppliedRow(prop, first);
  TZfFieldValue &values = prop.Values();
  const int kind = prop.DataSet()->State() == TZfDataSetState::Insert ? TZfQueryProp::Insert
                   : prop.DataSet()->State() == TZfDataSetState::Edit ? TZfQueryProp::Update
                                                                      : TZfQueryProp::Delete;
  if (kind == TZfQueryProp::Insert && prop.Position() == 0) {
    // The link row's key is the key of the new row of the list: it is drawn before the first statement.
    newLinkKey = drawKey(def.LinkTable);
    values.Add(def.LinkKey, newLinkKey);
  } else if (kind == TZfQueryProp::Insert && prop.Position() == 1) {
    values.Add(QStringLiteral("ZFGENID"), newLinkKey);
    values.Add(def.MainKey, mainKey);
  } else if (kind == TZfQueryProp::Update && prop.Position() == 0) {
    values.Add(def.MainKey, collection->FieldByName(def.MainKey).Value());
  } else if (kind == TZfQueryProp::Delete && prop.Position() == 0) {
    mainKey = collection->FieldByName(def.MainKey).AsInteger();
    deletedLink = collection->FieldByName(def.LinkKey).AsInteger();
  } else if (kind == TZfQueryProp::Delete && prop.Position() == 1) {
    values.Add(def.MainKey, mainKey);
    // An entry kept in another category too stays for that category.
    execute = otherLinks(mainKey, deletedLink) == 0;
  }
}

void TfmQpaRefManager::ZfAfterExec(TZfQueryProp &prop) {
  if (prop.Kind() == TZfQueryProp::Insert && prop.Position() == 0)
    mainKey = prop.Values().GetValByNames(QStringLiteral("ZFGENID")).toInt();
}
