#include "registry/geo/qpaRCapFrazioni.h"

#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfQueryCollection.h"
#include "registry/geo/qpaUSuppliedRows.h"

#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

TfrQpaCapFrazioni::TfrQpaCapFrazioni(QWidget *owner) : TfrZfDBRWGrid(owner) {
  setObjectName(QStringLiteral("frQpaCapFrazioni"));
  SetDetailEnabled(false);
  pcMain->tabBar()->hide();
  // Without its tabs the page control is no Tab stop: the keys would stop on a bar no one sees.
  pcMain->setFocusPolicy(Qt::NoFocus);
  ShowGrid();
  for (TZfRecordAction *action : {xacInsert, xacEdit, xacPost, xacCancel}) {
    action->SetLocked(true);
    action->setVisible(false);
  }
  // Its size follows the actions left.
  xoaRecord->setMinimumWidth(xoaRecord->sizeHint().width());
  const int cap = grFrame->AddColumn(QStringLiteral("SCAPVALUE"), QStringLiteral("C.A.P."), 80);
  const int hamlet = grFrame->AddColumn(QStringLiteral("SFRAQUADESC"), QStringLiteral("Frazione / Quartiere"), 250);
  const int user = grFrame->AddColumn(QStringLiteral("USERDATA"), QStringLiteral("Ins.utente"), 80);
  for (int column : {cap, hamlet, user})
    grFrame->AddColsIndex(column, grFrame->Columns(column).FieldName, {}, ioUsable | ioBothDirections);

  SuppliedNote = new TQpaSuppliedNote(this);
}

void TfrQpaCapFrazioni::SetDescriptionText(const QString &text) {
  descriptionText = text;
  grFrame->setToolTip(text);
}

bool TfrQpaCapFrazioni::RowWritable() const { return !QpaRowSupplied(DataSet()); }
