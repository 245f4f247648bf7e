#include "registry/data/qpaDAuxCAG.h"

#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfInteraction.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDAuxAna.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaDStaff.h"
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

void TdmAuxCag::AnaCAgZfBeforeExec(TZfQueryProp &prop, bool &first, bool &execute) {
  TdmModAnaDB *dm = dataModule();
  if (first) addedCategory = 0;
  if (prop.TableName().trimmed().toUpper() == QLatin1String("TANAPER_PERSONALE")) {
    staffRow(prop, execute);
    return;
  }
  switch (prop.Kind()) {
    // A refusal stops the save (nothing written, the list keeps the row as the database does).
    case TZfQueryProp::Delete: {
      const int category = prop.Values().GetValByNames(QStringLiteral("ICAGID")).toInt();
      if (category == dm->GetAnaFilter_Filtro().Categoria) {
        ZfMessageBox(Format(qpaUKonst::_qpa_01014(), {categoryName(category)}), MB_OK | MB_ICONINFORMATION);
        ZfAbort();
      }
      if (category == afi_CAG_Tutori) refuseParentStillLinked(prop.Values().GetValByNames(QStringLiteral("IANAID")).toInt());
      refuseStaffWithRecords(prop.Values().GetValByNames(QStringLiteral("IANACAGID")).toInt());
      return;
    }
    case TZfQueryProp::Update:
      ZfMessageBox(qpaUKonst::_qpa_01015(), MB_OK | MB_ICONWARNING);
      ZfAbort();
    case TZfQueryProp::Insert: {
      const int person = dm->GetValueIAnaId();
      const int category = prop.Values().GetValByNames(QStringLiteral("iCagID")).toInt();
      qquAppo->Close();
      qquAppo->SetSQL(LoadQueryStr(
          QStringLiteral("SELECT COUNT(*) AS Numero FROM TANACAG WHERE (iAnaID = :iAnaID) AND (ICagID = :iCagID)")));
      qquAppo->ParamByName(QStringLiteral("iAnaID")).SetAsInteger(person);
      qquAppo->ParamByName(QStringLiteral("iCagID")).SetAsInteger(category);
      qquAppo->Open();
      const int rows = qquAppo->FieldByName(QStringLiteral("Numero")).AsInteger();
      qquAppo->Close();
      if (rows != 0) {
        ZfMessageBox(Format(qpaUKonst::_qpa_01016(), {categoryName(category)}), MB_OK | MB_ICONINFORMATION);
        ZfAbort();
      }
      ControllaParametro(prop, QStringLiteral("iAnaId"), person);
      // A row added without a registry code takes the category's next one.
      if (prop.Values().GetValByNames(QStringLiteral("sAnaCagCode")).toString().trimmed().isEmpty())
        ControllaParametro(prop, QStringLiteral("sAnaCagCode"),
                           dm->dmAuxAna->NuovaMatricolaGet(TAnaFilterCAG(category)));
      addedCategory = category;
      return;
    }
    default: return;
  }
}

void TdmAuxCag::AnaCAgZfAfterExec(TZfQueryProp &) {}

// The staff row of a staff category added on the category page, written as for a new member of staff.
void TdmAuxCag::staffRow(TZfQueryProp &prop, bool &execute) {
  if (prop.Kind() != TZfQueryProp::Insert || addedCategory != afi_CAG_Personale) {
    execute = false;
    return;
  }
  ControllaParametro(prop, QStringLiteral("IANACAGID"), GetId(Connessione(), QStringLiteral("TANACAG")));
  qpaDStaff::FillNewRow(prop, Connessione());
}

// The staff row goes with its category row, but not while compensations or staff records refer to it.
void TdmAuxCag::refuseStaffWithRecords(int iAnaCagId) {
  const QVariant records = GetRecordValue(
      Connessione(),
      QStringLiteral("SELECT (SELECT COUNT(*) FROM TACOM_COMPENSI acom INNER JOIN TANAPER_PERSONALE anaper ON "
                     "anaper.iAnaPerId = acom.iAnaPerId WHERE anaper.iAnaCagId = %d) + (SELECT COUNT(*) FROM "
                     "TAPER_PERSONALE aper INNER JOIN TANAPER_PERSONALE anaper ON anaper.iAnaPerId = aper.iAnaPerId "
                     "WHERE anaper.iAnaCagId = %d) AS Numero FROM RDB$DATABASE"),
      QStringLiteral("Numero"), {iAnaCagId, iAnaCagId});
  if (records.toInt() == 0) return;
  ZfMessageBox(tr("Impossibile eliminare la categoria anagrafica: compensi o dati della gestione del personale sono "
                  "ancora collegati al soggetto."),
               MB_OK | MB_ICONWARNING);
  ZfAbort();
}

// The parents' category goes only with the person's last current relation: the relation search and the parents'
// list find their relatives through it. The person's row is locked as a relation save locks it, so a relation
// added meanwhile is seen.
void TdmAuxCag::refuseParentStillLinked(int person) {
  TZfQuery lock(Connessione());
  lock.SetSQL(QStringLiteral("SELECT iAnaId FROM TANA_ANAGRAFICHE WHERE iAnaId = :iAnaID WITH LOCK"));
  lock.ParamByName(QStringLiteral("iAnaID")).SetValue(person);
  lock.Open();
  lock.Close();
  TZfQuery children(Connessione());
  children.SetSQL(QStringLiteral(
      "SELECT ana.sAnaCognome, ana.sAnaNome FROM TANAGPT anagpt INNER JOIN TANA_ANAGRAFICHE ana ON ana.iAnaId = "
      "anagpt.iAnaId WHERE (anagpt.iAnaId_P = :iAnaID) AND (anagpt.dEnd IS NULL) AND (anagpt.dDelete IS NULL) ORDER "
      "BY ana.sAnaCognome, ana.sAnaNome"));
  children.ParamByName(QStringLiteral("iAnaID")).SetValue(person);
  QStringList names;
  for (children.Open(); !children.Eof(); children.Next())
    names << (children.Fields(0).AsString() + QLatin1Char(' ') + children.Fields(1).AsString()).trimmed();
  children.Close();
  if (names.isEmpty()) return;
  ZfMessageBox(Format(tr("Impossibile escludere il soggetto dalla categoria anagrafica %s: è ancora il familiare di: "
                         "%s."),
                      {categoryName(afi_CAG_Tutori), names.join(QStringLiteral(", "))}),
               MB_OK | MB_ICONWARNING);
  ZfAbort();
}
