#include "host/controls/ZfDBFreeLookupEdit.h"

#include "host/interaction/ZfClassRegistry.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfImages.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"

#include <QAction>
#include <QKeyEvent>
#include <memory>

TZfDBFreeLookupEdit::TZfDBFreeLookupEdit(QWidget *parent) : TZfDBEdit(parent) {
  QAction *search = addAction(ZfDefaultImage(QStringLiteral("CERCA")), QLineEdit::TrailingPosition);
  search->setObjectName(QStringLiteral("acSearch"));
  search->setToolTip(QStringLiteral("Cerca (F8)"));
  connect(search, &QAction::triggered, this, [this] { ZfTry([this] { ShowSearchForm(); }); });
}

TZfSQLConnection *TZfDBFreeLookupEdit::Connection() const {
  if (ownConnection) return ownConnection;
  if (DataSource() && DataSource()->DataSet() && DataSource()->DataSet()->Connection())
    return DataSource()->DataSet()->Connection();
  return qqoZfGlobConn;
}

void TZfDBFreeLookupEdit::ShowSearchForm() {
  if (!Editable()) return;
  if (OnSearch) {
    OnSearch(this);
    return;
  }
  if (listSQL.isEmpty() || !GetClass(searchFormClass)) return;
  std::unique_ptr<IZfSearchDialog> form(ZfCreateSearchDialog(searchFormClass, this));
  form->SetDBConnection(Connection());
  QString query = listSQL;
  if (OnSetSearchQuery) OnSetSearchQuery(this, form.get(), query);
  form->SetCommandText(ZfSearchCommandText(query.replace(QStringLiteral("##WHERE##"), QStringLiteral("1=1"))));
  form->SetSearchText(text());
  if (OnShowSearchForm) OnShowSearchForm(this, form.get());
  if (ZfShowModal(form->Dialog()) != IDOK || form->GetDataSet()->RecordNo() == 0) return;
  TZfQueryCollection *chosen = form->GetDataSet();
  const QVariant value = resultField.isEmpty() ? chosen->Fields(0).Value()
                                               : chosen->FieldByName(TZfDBLookupEdit::ColumnName(resultField)).Value();
  form.reset();
  SetValue(value.isNull() ? QVariant() : QVariant(value.toString()));
}

void TZfDBFreeLookupEdit::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F8 && event->modifiers() == Qt::NoModifier) {
    ZfTry([this] { ShowSearchForm(); });
    event->accept();
    return;
  }
  TZfDBEdit::keyPressEvent(event);
}
