#include "classes/reports/qpcMRptDataSets.h"

#include "classes/reports/qpcURptQueryText.h"
#include "host/data/ZfDataField.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"

namespace {

// Closes the detail, copies the master's key into its parameter and opens it again.
void follow(TZfQueryCollection *detail, const QString &param, TZfQueryCollection *master, const QString &field,
            bool asInteger = false) {
  detail->Close();
  QVariant value;
  if (!master->IsEmpty() && !master->Eof()) value = master->FieldByName(field).Value();
  if (asInteger && !value.isNull()) value = value.toInt();
  detail->ParamByName(param).SetValue(value);
  detail->Open();
}

QVariant hostValue(const QString &name) {
  try {
    return xgvmGlobalVar.GetValues(name);
  } catch (const EZfError &) {
    return {};
  }
}

}  // namespace

TdmqpcRptDataSets::TdmqpcRptDataSets(TZfSQLConnection *connection, QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("dmqpcRptDataSets"));
  using namespace qpcURptQueryText;
  qquMaterie = query("qquMaterie", Materie(), QStringLiteral("frdMaterie"));
  qquPianiStudio = query("qquPianiStudio", PianiStudio(), QStringLiteral("frdPainiStudio"));
  qquMateriePst = query("qquMateriePst", MateriePst(), QStringLiteral("frdMateriePst"));
  qquClassi = query("qquClassi", Classi(), QStringLiteral("frdClassi"));
  qquClassiPst = query("qquClassiPst", ClassiPst(), QStringLiteral("frdClassiPst"));
  qquClsMat = query("qquClsMat", ClsMat(), QStringLiteral("frdClsMat"));
  qquClsMatAna = query("qquClsMatAna", ClsMatAna(), QStringLiteral("frdClsMatAna"));
  qquAna = query("qquAna", Ana(), QStringLiteral("frdAna"));
  qquAnaCls = query("qquAnaCls", AnaCls(), QStringLiteral("frdAnaCls"));
  qquAnaClsMat = query("qquAnaClsMat", AnaClsMat(), QStringLiteral("frdAnaClsMat"));
  qquOreSettimanali = query("qquOreSettimanali", OreSettimanali(), QStringLiteral("frdOreSettimanali"));
  qquAreeDisciplinari = query("qquAreeDisciplinari", AreeDisciplinari(), QStringLiteral("frdAreeDisciplinari"));
  qquAnniCorso = query("qquAnniCorso", AnniCorso(), QStringLiteral("frdAnniCorso"));
  qquSezioni = query("qquSezioni", Sezioni(), QStringLiteral("frdSezioni"));
  qquSperimentazioni = query("qquSperimentazioni", Sperimentazioni(), QStringLiteral("frdSperimentazioni"));
  qquIndirizzi = query("qquIndirizzi", Indirizzi(), QStringLiteral("frdIndirizzi"));
  qquClassiAnno = query("qquClassiAnno", ClassiAnno(), QStringLiteral("frdClassiAnno"));
  qquAlunniClasse = query("qquAlunniClasse", AlunniClasse(), QStringLiteral("frdAlunniClasse"));
  qquControlloOre = query("qquControlloOre", ControlloOre(), QStringLiteral("frdControlloOre"));
  SetSQLTest();
  SetConnection(connection);

  qquClassi->BeforeOpen = [this](TZfQueryCollection *q) { qquClassiBeforeOpen(q); };
  qquClassiAnno->BeforeOpen = [this](TZfQueryCollection *q) { qquClassiAnnoBeforeOpen(q); };
  qquAnaCls->BeforeOpen = [this](TZfQueryCollection *q) { qquAnaClsBeforeOpen(q); };
  qquPianiStudio->AfterScroll = [this](TZfQueryCollection *q) { qquPianiStudioAfterScroll(q); };
  qquClassi->AfterScroll = [this](TZfQueryCollection *q) { qquClassiAfterScroll(q); };
  qquClassiPst->AfterScroll = [this](TZfQueryCollection *q) { qquClassiPstAfterScroll(q); };
  qquClsMat->AfterScroll = [this](TZfQueryCollection *q) { qquClsMatAfterScroll(q); };
  qquAna->AfterScroll = [this](TZfQueryCollection *q) { qquAnaAfterScroll(q); };
  qquAnaCls->AfterScroll = [this](TZfQueryCollection *q) { qquAnaClsAfterScroll(q); };
  qquClassiAnno->AfterScroll = [this](TZfQueryCollection *q) { qquClassiAnnoAfterScroll(q); };
}

TZfQueryCollection *TdmqpcRptDataSets::query(const char *name, const QString &sql, const QString &reportName) {
  auto *q = new TZfQueryCollection(this);
  q->setObjectName(QLatin1String(name));
  q->SetReadOnly(true);
  q->SetCommandText(sql);
  reportDataSets.insert(reportName, q);
  return q;
}

void TdmqpcRptDataSets::SetSQLTest() {
  for (TZfQueryCollection *q : reportDataSets) {
    q->CreateParams();
    for (TZfParam &p : q->Params()) {
      p.SetDataType(TZfFieldType::Integer);
      p.SetValue(QVariant());
    }
  }
}

void TdmqpcRptDataSets::SetConnection(TZfSQLConnection *connection) {
  CloseAll();
  for (TZfQueryCollection *q : reportDataSets) q->SetConnection(connection);
}

void TdmqpcRptDataSets::CloseAll() {
  for (TZfQueryCollection *q : reportDataSets) q->Close();
}

TZfReportDataSets TdmqpcRptDataSets::DataSets() const { return reportDataSets; }

void TdmqpcRptDataSets::qquClassiBeforeOpen(TZfQueryCollection *) {
  const QVariant dwg = hostValue(QStringLiteral("ZFUP_DwgId"));
  qquClassi->ParamByName(QStringLiteral("iDwgId")).SetValue(dwg.isNull() ? QVariant() : QVariant(dwg.toInt()));
}

void TdmqpcRptDataSets::qquAnaClsBeforeOpen(TZfQueryCollection *) {
  const QVariant dwg = hostValue(QStringLiteral("ZFUP_DwgId"));
  qquAnaCls->ParamByName(QStringLiteral("iDwgId")).SetValue(dwg.isNull() ? QVariant() : QVariant(dwg.toInt()));
}

void TdmqpcRptDataSets::qquClassiAnnoBeforeOpen(TZfQueryCollection *) {
  const QVariant dwg = hostValue(QStringLiteral("ZFUP_DwgId"));
  const QVariant ans = hostValue(QStringLiteral("ZFUP_AnsId"));
  qquClassiAnno->ParamByName(QStringLiteral("iDwgId")).SetValue(dwg.isNull() ? QVariant() : QVariant(dwg.toInt()));
  qquClassiAnno->ParamByName(QStringLiteral("iAnsId")).SetValue(ans.isNull() ? QVariant() : QVariant(ans.toInt()));
}

void TdmqpcRptDataSets::qquPianiStudioAfterScroll(TZfQueryCollection *) {
  follow(qquMateriePst, QStringLiteral("iPstId"), qquPianiStudio, QStringLiteral("iPstId"));
}

void TdmqpcRptDataSets::qquClassiAfterScroll(TZfQueryCollection *) {
  follow(qquClassiPst, QStringLiteral("iClsId"), qquClassi, QStringLiteral("iClsId"));
  qquClsMatAna->ParamByName(QStringLiteral("iClsId"))
      .SetValue(qquClassi->IsEmpty() || qquClassi->Eof() ? QVariant()
                                                          : qquClassi->FieldByName(QStringLiteral("iClsId")).Value());
  follow(qquClsMat, QStringLiteral("iClsId"), qquClassi, QStringLiteral("iClsId"));
}

void TdmqpcRptDataSets::qquClassiPstAfterScroll(TZfQueryCollection *) {
  follow(qquMateriePst, QStringLiteral("iPstId"), qquClassiPst, QStringLiteral("iPstId"));
}

void TdmqpcRptDataSets::qquClsMatAfterScroll(TZfQueryCollection *) {
  follow(qquClsMatAna, QStringLiteral("iMatId"), qquClsMat, QStringLiteral("iMatId"), true);
}

void TdmqpcRptDataSets::qquAnaAfterScroll(TZfQueryCollection *) {
  qquAnaClsMat->ParamByName(QStringLiteral("iAnaId"))
      .SetValue(qquAna->IsEmpty() || qquAna->Eof() ? QVariant() : qquAna->FieldByName(QStringLiteral("iAnaId")).Value());
  follow(qquAnaCls, QStringLiteral("iAnaId"), qquAna, QStringLiteral("iAnaId"));
}

void TdmqpcRptDataSets::qquAnaClsAfterScroll(TZfQueryCollection *) {
  follow(qquAnaClsMat, QStringLiteral("iClsId"), qquAnaCls, QStringLiteral("iClsId"), true);
}

void TdmqpcRptDataSets::qquClassiAnnoAfterScroll(TZfQueryCollection *) {
  follow(qquAlunniClasse, QStringLiteral("iClsId"), qquClassiAnno, QStringLiteral("iClsId"));
  follow(qquControlloOre, QStringLiteral("iClsId"), qquClassiAnno, QStringLiteral("iClsId"));
}
