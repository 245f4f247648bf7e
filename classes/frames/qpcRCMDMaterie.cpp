#include "classes/frames/qpcRCMDMaterie.h"

#include "classes/data/qpcMDataSets.h"
#include "host/controls/ZfDBGrid.h"
#include "host/data/ZfQueryCollection.h"

#include <QTabBar>
#include <QTabWidget>

TfrqpcCMDMaterie::TfrqpcCMDMaterie(QWidget *owner) : TfrZfDBROGrid(owner) {
  pcMain->tabBar()->hide();
  // Without its tabs the page control is no Tab stop: the keys would stop on a bar no one sees.
  pcMain->setFocusPolicy(Qt::NoFocus);
  grFrame->AddColumn(QStringLiteral("sMatLDesc"), QStringLiteral("Materie"), 260);
}

void TfrqpcCMDMaterie::xdsMainDataChange(const QString &field) {
  TfrZfDBROGrid::xdsMainDataChange(field);
  if (!dmqpcDataSets) return;
  TZfQueryCollection *subjects = DataSet();
  TZfQueryCollection *teachers = dmqpcDataSets->xqcCMDDocenti;
  const QVariant key = subjects && subjects->Active() && !subjects->IsEmpty()
                           ? subjects->FieldByName(QStringLiteral("iMatId")).Value()
                           : QVariant();
  TZfParam &param = teachers->ParamByName(QStringLiteral("iMatId"));
  if (teachers->Active() && param.Value().isNull() == key.isNull() && param.Value() == key) return;
  teachers->Close();
  param.SetValue(key);
  teachers->Open();
}
