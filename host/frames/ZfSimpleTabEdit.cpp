#include "host/frames/ZfSimpleTabEdit.h"

#include "host/controls/ZfDBCheckBox.h"
#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBNumericEdit.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"

#include <QFormLayout>
#include <QLabel>

namespace {

const QString lockedField = QStringLiteral("ILOCKED");
// A size past this stands for "as wide as there is room".
constexpr int widest = 1000;

}  // namespace

TfrZfSimpleTabEdit::TfrZfSimpleTabEdit(QWidget *owner) : TfrZfDBRWGrid(owner) {
  xqcMain = new TZfQueryCollection(this);
  xqcMain->setObjectName(QStringLiteral("xqcMain"));
  xqcMain->SetAutoBuildSQL(true);
  xqcMain->SetConfirmations(zcTrash | zcDisable | zcDelete);
  // Rows the user adds are the user's, whatever default the table has.
  xqcMain->ZfBeforeExec = [](TZfQueryProp &prop, bool &, bool &) {
    if (prop.Kind() != TZfQueryProp::Insert) return;
    const int at = prop.Values().IndexOf(lockedField);
    if (at >= 0 && prop.Values().GetValues(at).isNull()) prop.Values().SetValues(at, 0);
  };
  detailLayout = new QFormLayout(tsDetail);
  SetDataSet(xqcMain);
}

TZfSimpleTabColumn &TfrZfSimpleTabEdit::AddColumn(const QString &fieldName, const QString &caption,
                                                  TZfSimpleColType type, int size,
                                                  std::function<void(QWidget *)> onCreateControl) {
  columns.push_back({fieldName, caption, type, size, std::move(onCreateControl)});
  return columns.back();
}

QWidget *TfrZfSimpleTabEdit::makeControl(const TZfSimpleTabColumn &column) {
  QWidget *control = nullptr;
  TZfDataControl *data = nullptr;
  switch (column.Type) {
    case sctInteger:
    case sctFloat: {
      auto *edit = new TZfDBNumericEdit(tsDetail);
      control = edit;
      data = edit;
      break;
    }
    case sctDate: {
      auto *edit = new TZfDBDateEdit(tsDetail);
      control = edit;
      data = edit;
      break;
    }
    case sctBoolean: {
      auto *box = new TZfDBCheckBox(tsDetail);
      control = box;
      data = box;
      break;
    }
    case sctText: {
      auto *edit = new TZfDBEdit(tsDetail);
      edit->SetCharCase(ecUpperCase);
      control = edit;
      data = edit;
      break;
    }
  }
  control->setObjectName(QStringLiteral("xde") + column.FieldName);
  if (column.Size <= widest) control->setFixedWidth(column.Size);
  data->SetDataField(column.FieldName);
  data->SetDataSource(xdsMain);
  return control;
}

void TfrZfSimpleTabEdit::Execute() {
  xqcMain->Close();
  xqcMain->SetConnection(ownConnection ? ownConnection : qqoZfGlobConn);
  xqcMain->SetCommandText(query);
  xqcMain->CreateParams();

  grFrame->ClearColumns();
  grFrame->ClearColsIndex();
  while (detailLayout->rowCount() > 0) detailLayout->removeRow(0);
  for (const TZfSimpleTabColumn &column : columns) {
    const int index = grFrame->AddColumn(column.FieldName, column.Caption, column.Size <= widest ? column.Size : 250);
    grFrame->AddColsIndex(index, column.FieldName, {}, ioUsable | ioBothDirections);
    QWidget *control = makeControl(column);
    auto *label = new QLabel(column.Caption, tsDetail);
    label->setBuddy(control);
    detailLayout->addRow(label, control);
    if (column.OnCreateControl) column.OnCreateControl(control);
  }
  xqcMain->Open();
  ShowGrid();
}

bool TfrZfSimpleTabEdit::RowWritable() const {
  const TZfDataField *locked = xqcMain->Active() ? xqcMain->FindField(lockedField) : nullptr;
  return !locked || locked->AsInteger() != 1;
}
