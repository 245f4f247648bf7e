#include "registry/data/qpaDAuxCAG.h"

#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfInteraction.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaMAttTypes.h"
#include "registry/data/qpaUKonst.h"
#include "registry/data/qpaUQrySupport.h"

TdmAuxCag::TdmAuxCag(QObject *owner) : TdmAux(owner) {
  setObjectName(QStringLiteral("dmAuxCag"));
  qquAppo = new TZfQuery(nullptr, this);
  qquAppo->setObjectName(QStringLiteral("qquAppo"));
}

TdmModAnaDB *TdmAuxCag::dataModule() const {
  auto *dm = qobject_cast<TdmModAnaDB *>(parent());
  if (!dm) throw EZfInternalError(QStringLiteral("TdmAuxCag deve appartenere a un TdmModAnaDB."));
  return dm;
}

QString TdmAuxCag::categoryName(int iCagId) {
  QString name = iCagId > afi_CAG_None && iCagId <= afi_CAG_Altro ? FilterBase_Description[iCagId][2] : QString();
  if (name.isEmpty()) {
    const QVariant description =
        GetRecordValue(Connessione(), QStringLiteral("SELECT sCagLDescZefro FROM TCAG_ANACATEG WHERE iCagId = %d"),
                       QStringLiteral("sCagLDescZefro"), {iCagId});
    if (description.metaType().id() == QMetaType::QString) name = description.toString();  // else: no such row
  }
  return name.toUpper();
}

void TdmAuxCag::AnaCAgZfBeforeExec(TZfQueryProp &prop, bool &, bool &execute) {
  TdmModAnaDB *dm = dataModule();
  switch (prop.Kind()) {
    case TZfQueryProp::Delete: {
      const int category = prop.Values().GetValByNames(QStringLiteral("ICAGID")).toInt();
      if (category != dm->GetAnaFilter_Filtro().Categoria) return;
      ZfMessageBox(Format(qpaUKonst::_qpa_01014(), {categoryName(category)}), MB_OK | MB_ICONINFORMATION);
      execute = false;
      return;
    }
    case TZfQueryProp::Update:
      ZfMessageBox(qpaUKonst::_qpa_01015(), MB_OK | MB_ICONWARNING);
      execute = false;
      return;
    case TZfQueryProp::Insert: {
      const int person = dm->GetValueIAnaId();
      const int category = prop.Values().GetValByNames(QStringLiteral("iCagID")).toInt();
      qquAppo->Close();
      qquAppo->SetSQL(Format(
          LoadQueryStr(QStringLiteral("SELECT COUNT(*) AS Numero FROM TANACAG WHERE (iAnaID = %d) AND (ICagID = %d)")),
          {person, category}));
      qquAppo->Open();
      const int rows = qquAppo->FieldByName(QStringLiteral("Numero")).AsInteger();
      qquAppo->Close();
      if (rows != 0) {
        ZfMessageBox(Format(qpaUKonst::_qpa_01016(), {categoryName(category)}), MB_OK | MB_ICONINFORMATION);
        execute = false;
        return;
      }
      ControllaParametro(prop, QStringLiteral("iAnaId"), person);
      return;
    }
    default: return;
  }
}

void TdmAuxCag::AnaCAgZfAfterExec(TZfQueryProp &) {}
