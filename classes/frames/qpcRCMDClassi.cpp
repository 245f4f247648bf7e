#include "classes/frames/qpcRCMDClassi.h"

#include "classes/data/qpcMDataSets.h"
#include "host/controls/ZfDBGrid.h"
#include "host/data/ZfQueryCollection.h"

#include <QTabBar>
#include <QTabWidget>

namespace {

bool holds(TZfQueryCollection *dataSet, const char *param, const QVariant &key) {
  const QVariant value = dataSet->ParamByName(QLatin1String(param)).Value();
  return dataSet->Active() && value.isNull() == key.isNull() && value == key;
}

}  // namespace

TfrqpcCMDClassi::TfrqpcCMDClassi(QWidget *owner) : TfrZfDBROGrid(owner) {
  pcMain->tabBar()->hide();
  // Without its tabs the page control is no Tab stop: the keys would stop on a bar no one sees.
  pcMain->setFocusPolicy(Qt::NoFocus);
  grFrame->AddColumn(QStringLiteral("iClsOrdine"), QStringLiteral("Ordine"), 60);
  grFrame->AddColumn(QStringLiteral("sAcsSDesc"), QStringLiteral("Anno"), 70);
  grFrame->AddColumn(QStringLiteral("sSezLDesc"), QStringLiteral("Sezione"), 120);
  grFrame->AddColumn(QStringLiteral("sIndLDesc"), QStringLiteral("Indirizzo"), 260);
  grFrame->AddColumn(QStringLiteral("sSedMecCod"), QStringLiteral("Sede"), 110);
}

void TfrqpcCMDClassi::xdsMainDataChange(const QString &field) {
  TfrZfDBROGrid::xdsMainDataChange(field);
  if (!dmqpcDataSets) return;
  TZfQueryCollection *classes = DataSet();
  TZfQueryCollection *subjects = dmqpcDataSets->xqcCMDMaterie;
  TZfQueryCollection *teachers = dmqpcDataSets->xqcCMDDocenti;
  if (!classes || !classes->Active()) {
    teachers->Close();
    subjects->Close();
    return;
  }
  const QVariant key = classes->IsEmpty() ? QVariant() : classes->FieldByName(QStringLiteral("iClsId")).Value();
  if (!holds(teachers, "iClsId", key)) {
    teachers->Close();
    teachers->ParamByName(QStringLiteral("iClsId")).SetValue(key);
  }
  if (!holds(subjects, "iClsId", key)) {
    subjects->Close();
    subjects->ParamByName(QStringLiteral("iClsId")).SetValue(key);
    // Opening stands on the first subject, which parameterizes the teachers.
    subjects->Open();
  }
  if (!teachers->Active()) teachers->Open();
}
