#include "school/frames/qpsREditGrid.h"

#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfDBNumericEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"

#include <QFormLayout>
#include <QLabel>

TfrqpsEditGrid::TfrqpsEditGrid(QWidget *owner) : TfrZfDBRWGrid(owner) {
  xqcMain = new TZfQueryCollection(this);
  xqcMain->setObjectName(QStringLiteral("xqcMain"));
  xqcMain->SetConfirmations(zcDelete);
  xqcMain->ZfBeforeExec = [this](TZfQueryProp &prop, bool &first, bool &execute) {
    if (first && prop.Kind() != TZfQueryProp::Delete) CheckRow(prop);
    BeforeStatement(prop, execute);
  };
  xqcMain->ZfBeforeDelete = [this](TZfQueryCollection *) { CheckDeletion(); };
  auto saved = [this](TZfQueryCollection *) {
    if (OnSaved) OnSaved();
  };
  xqcMain->ZfAfterInsert = saved;
  xqcMain->ZfAfterUpdate = saved;
  // The school's rows are deleted as their tables define it (the delete statements); the trash is not offered.
  xacTrash->SetLocked(true);
  xacTrash->setVisible(false);
  detailLayout = new QFormLayout(tsDetail);
  SetDataSet(xqcMain);
}

TZfSQLConnection *TfrqpsEditGrid::Connection() const { return connection ? connection : qqoZfGlobConn; }

void TfrqpsEditGrid::OpenList() {
  if (xqcMain->Active()) {
    xqcMain->Refresh();
    return;
  }
  xqcMain->SetConnection(Connection());
  xqcMain->Open();
  ShowGrid();
}

void TfrqpsEditGrid::xacDeleteExecute() {
  const int rows = xqcMain->RecordCount();
  TfrZfDBRWGrid::xacDeleteExecute();
  if (xqcMain->RecordCount() != rows && OnSaved) OnSaved();
}

namespace {

template <class Control>
Control *place(QFormLayout *layout, QWidget *page, const QString &name, const QString &caption, TZfDataSource *source,
               const QString &field) {
  auto *control = new Control(page);
  control->setObjectName(name);
  control->SetDataField(field);
  control->SetDataSource(source);
  auto *label = new QLabel(caption, page);
  label->setObjectName(QStringLiteral("la") + name.mid(3));
  label->setBuddy(control);
  layout->addRow(label, control);
  return control;
}

}  // namespace

TZfDBEdit *TfrqpsEditGrid::AddText(const QString &field, const QString &caption, int width, bool upperCase) {
  auto *edit = place<TZfDBEdit>(detailLayout, tsDetail, QStringLiteral("xde") + field, caption, xdsMain, field);
  if (upperCase) edit->SetCharCase(ecUpperCase);
  if (width > 0) edit->setFixedWidth(width);
  return edit;
}

TZfDBNumericEdit *TfrqpsEditGrid::AddNumber(const QString &field, const QString &caption, int width) {
  auto *edit = place<TZfDBNumericEdit>(detailLayout, tsDetail, QStringLiteral("xde") + field, caption, xdsMain, field);
  edit->setFixedWidth(width);
  return edit;
}

TZfDBDateEdit *TfrqpsEditGrid::AddDate(const QString &field, const QString &caption) {
  auto *edit = place<TZfDBDateEdit>(detailLayout, tsDetail, QStringLiteral("xde") + field, caption, xdsMain, field);
  edit->setFixedWidth(110);
  return edit;
}

TZfDBLookupEdit *TfrqpsEditGrid::AddLookup(const QString &field, const QString &caption, const QString &listSql,
                                           const QString &keyField, const QString &listField, int width) {
  auto *edit = place<TZfDBLookupEdit>(detailLayout, tsDetail, QStringLiteral("xdl") + field, caption, xdsMain, field);
  edit->SetListSQL(listSql);
  edit->SetKeyField(keyField);
  edit->SetListField(listField);
  if (width > 0) edit->setFixedWidth(width);
  return edit;
}

void TfrqpsEditGrid::AddGridColumn(const QString &field, const QString &title, int width) {
  const int column = grFrame->AddColumn(field, title, width);
  grFrame->AddColsIndex(column, field, {}, ioUsable | ioBothDirections);
}
