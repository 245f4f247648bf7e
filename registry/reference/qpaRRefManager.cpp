#include "registry/reference/qpaRRefManager.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "registry/geo/qpaUSuppliedRows.h"

#include <QFont>
#include <QFormLayout>
#include <QLabel>

TfrQpaRefManager::TfrQpaRefManager(QWidget *owner, const QString &heading, const QString &tag) : TfrZfDBRWGrid(owner) {
  auto *form = new QFormLayout(tsDetail);
  xelCateg = new TZfDBLookupEdit(tsDetail);
  xelCateg->setObjectName(QStringLiteral("xelCateg"));
  laCateg = new QLabel(QStringLiteral("Categoria"), tsDetail);
  laCateg->setObjectName(QStringLiteral("laCateg"));
  laCateg->setBuddy(xelCateg);
  form->addRow(laCateg, xelCateg);

  laHeading = new QLabel(heading, tsDetail);
  laHeading->setObjectName(QStringLiteral("laHeading"));
  QFont bold = laHeading->font();
  bold.setBold(true);
  laHeading->setFont(bold);
  form->addRow(laHeading);

  xedShort = new TZfDBEdit(tsDetail);
  xedShort->setObjectName(QStringLiteral("xed") + tag + QStringLiteral("Short"));
  xedShort->SetCharCase(ecUpperCase);
  laShort = new QLabel(QStringLiteral("Descrizione breve"), tsDetail);
  laShort->setObjectName(QStringLiteral("laShort"));
  laShort->setBuddy(xedShort);
  form->addRow(laShort, xedShort);

  xedLong = new TZfDBEdit(tsDetail);
  xedLong->setObjectName(QStringLiteral("xed") + tag + QStringLiteral("Long"));
  xedLong->SetCharCase(ecUpperCase);
  laLong = new QLabel(QStringLiteral("Descrizione lunga"), tsDetail);
  laLong->setObjectName(QStringLiteral("laLong"));
  laLong->setBuddy(xedLong);
  form->addRow(laLong, xedLong);

  for (TZfDataControl *control : std::initializer_list<TZfDataControl *>{xelCateg, xedShort, xedLong})
    control->SetDataSource(xdsMain);
  SuppliedNote = new TQpaSuppliedNote(this);
}

bool TfrQpaRefManager::RowWritable() const { return !QpaRowSupplied(DataSet()); }
