#include "classes/reports/qpcMRptDataSets.h"

#include "classes/reports/qpcURptQueryText.h"
#include "host/data/ZfDataField.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"

namespace {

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

TZfReportLinks TdmqpcRptDataSets::Links() {
  const auto link = [](const char *detail, const char *master, QList<TZfReportBinding> bindings) {
    return TZfReportLink{QLatin1String(detail), QLatin1String(master), bindings};
  };
  const auto on = [](const char *param, const char *dataSet, const char *field) {
    return TZfReportBinding{QLatin1String(param), QLatin1String(dataSet), QLatin1String(field)};
  };
  return {
      link("frdMateriePst", "frdPainiStudio", {on("iPstId", "frdPainiStudio", "iPstId")}),
      link("frdClassiPst", "frdClassi", {on("iClsId", "frdClassi", "iClsId")}),
      link("frdMateriePst", "frdClassiPst", {on("iPstId", "frdClassiPst", "iPstId")}),
      link("frdClsMat", "frdClassi", {on("iClsId", "frdClassi", "iClsId")}),
      link("frdClsMatAna", "frdClsMat", {on("iMatId", "frdClsMat", "iMatId"), on("iClsId", "frdClassi", "iClsId")}),
      link("frdAnaCls", "frdAna", {on("iAnaId", "frdAna", "iAnaId")}),
      link("frdAnaClsMat", "frdAnaCls", {on("iClsId", "frdAnaCls", "iClsId"), on("iAnaId", "frdAna", "iAnaId")}),
      link("frdAlunniClasse", "frdClassiAnno", {on("iClsId", "frdClassiAnno", "iClsId")}),
      link("frdControlloOre", "frdClassiAnno", {on("iClsId", "frdClassiAnno", "iClsId")}),
  };
}
