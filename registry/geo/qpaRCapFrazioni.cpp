#include "registry/geo/qpaRCapFrazioni.h"

#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfQueryCollection.h"
#include "registry/geo/qpaUSuppliedRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

TfrQpaCapFrazioni::TfrQpaCapFrazioni(QWidget *owner) : TfrZfDBRWGrid(owner) {
  setObjectName(QStringLiteral("frQpaCapFrazioni"));
  SetDetailEnabled(false);
  pcMain->tabBar()->hide();
  ShowGrid();
  for (TZfRecordAction *action : {xacInsert, xacEdit, xacPost, xacCancel}) {
    action->SetLocked(true);
    action->setVisible(false);
  }
  const int cap = grFrame->AddColumn(QStringLiteral("SCAPVALUE"), QStringLiteral("C.A.P."), 80);
  const int hamlet = grFrame->AddColumn(QStringLiteral("SFRAQUADESC"), QStringLiteral("Frazione / Quartiere"), 250);
  const int user = grFrame->AddColumn(QStringLiteral("USERDATA"), QStringLiteral("Ins.utente"), 80);
  for (int column : {cap, hamlet, user})
    grFrame->AddColsIndex(column, grFrame->Columns(column).FieldName, {}, ioUsable | ioBothDirections);

  laDescription = new QLabel(paContextBar);
  laDescription->setObjectName(QStringLiteral("laDescription"));
  ContextBarLayout()->addWidget(laDescription, 1);
  SuppliedNote = new TQpaSuppliedNote(this);
}

void TfrQpaCapFrazioni::SetDescriptionText(const QString &text) { laDescription->setText(text); }

QString TfrQpaCapFrazioni::DescriptionText() const { return laDescription->text(); }

bool TfrQpaCapFrazioni::RowWritable() const { return !QpaRowSupplied(DataSet()); }
