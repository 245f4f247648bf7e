#include "registry/data/qpaDAuxGpt.h"

#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfInteraction.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDAuxAna.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaMAttTypes.h"
#include "registry/data/qpaUKonst.h"
#include "registry/data/qpaUQrySupport.h"

#include <QHash>
#include <QScopeGuard>

namespace {

const QString personTable = QStringLiteral("TANA_ANAGRAFICHE");

// The degree of relation a row without one gets (an identifier of TGPT_GRADOPARENT).
constexpr int defaultDegree = 22;

int integerOr(const QVariant &value, int fallback) {
  if (value.isNull()) return fallback;
  bool ok = false;
  const int number = value.toString().trimmed().toInt(&ok);
  return ok ? number : fallback;
}

QVariant valueOf(const TZfQueryProp &prop, const QString &name) { return prop.Values().GetValByNames(name); }

bool decided(TDatiTutoreStatus status) { return status == dtsAccepted || status == dtsUpdated || status == dtsInserted; }

// The sex the degree of kinship of the shipped list implies (TGPT_GRADOPARENT, TSEX_SESSO); 0 for none.
int sexOfKinship(int iGptId) {
  constexpr int male = 1, female = 2;
  static const QHash<int, int> sexes = {{1, male},   {2, female},  {3, male},   {4, female},  {5, male},   {6, female},
                                        {7, male},   {8, female},  {9, male},   {10, female}, {11, male},  {12, female},
                                        {13, male},  {14, female}, {15, male},  {16, female}, {17, male},  {18, female}};
  return sexes.value(iGptId, 0);
}

}  // namespace

TdmAuxGpt::TdmAuxGpt(QObject *owner) : TdmAux(owner) {
  setObjectName(QStringLiteral("dmAuxGpt"));
  chosen.iAnaId = 0;
  // The answers about a relative last for one save of one row: every state change of the list starts afresh.
  if (auto *dm = qobject_cast<TdmModAnaDB *>(owner))
    connect(dm->xqcAnaGpt, &TZfQueryCollection::StateChanged, this, &TdmAuxGpt::relationListStateChanged);
}

TdmModAnaDB *TdmAuxGpt::dataModule() const {
  auto *dm = qobject_cast<TdmModAnaDB *>(parent());
  if (!dm) throw EZfInternalError(QStringLiteral("TdmAuxGpt deve appartenere a un TdmModAnaDB."));
  return dm;
}

void TdmAuxGpt::relationListStateChanged() {
  switch (dataModule()->xqcAnaGpt->State()) {
    case TZfDataSetState::Browse: chosen = TDatiTutore(), chosen.iAnaId = 0; break;
    case TZfDataSetState::Insert: chosen = TDatiTutore(); break;
    default: break;
  }
  New_iAnaID_P_reset();
}

void TdmAuxGpt::New_iAnaID_P_reset() { newPerson = TDatiTutore(); }

// ---- The save of the relation list ----

void TdmAuxGpt::AnaGptBeforeExec(TZfQueryProp &prop, bool &first, bool &execute) {
  TdmModAnaDB *dm = dataModule();
  if (dm->GetAnaFilter_Filtro().Categoria == afi_CAG_None) throw EZfError(qpaUKonst::_qpa_00007());
  // Every save starts afresh: a refused save leaves no answer or key behind for the next try.
  if (first) {
    New_iAnaID_P_reset();
    plan = TDatiTutore();
    planned = false;
    lastRelation = insertedPta = insertedTut = 0;
  }
  const int kind = prop.Kind();
  if (kind == TZfQueryProp::Delete) return;
  const QString table = prop.TableName().trimmed().toUpper();

  if (table == personTable) {
    personRow(prop, first, execute);
  } else if (table == QLatin1String("TANACAG")) {
    TDatiTutore data;
    data.iAnaId = newPerson.iAnaId > 0 ? newPerson.iAnaId : integerOr(valueOf(prop, QStringLiteral("iAnaID_P")), 0);
    TDatiTutore result;
    CAGControlla(data, result);
    execute = kind == TZfQueryProp::Insert && result.action == dtaInsertCAG;
    if (!execute) return;
    // A relative new to the parents' category takes its next registry code, as on the category page.
    ControllaParametro(prop, QStringLiteral("sAnaCagCode"), dm->dmAuxAna->NuovaMatricolaGet(afi_CAG_Tutori));
    ControllaParametro(prop, QStringLiteral("iAnaID"), data.iAnaId);
    ControllaParametro(prop, QStringLiteral("iCagID"), int(afi_CAG_Tutori));
  } else if (table == QLatin1String("TANAGPT")) {
    relationRow(prop);
  } else if (table == QLatin1String("TANAPTA") || table == QLatin1String("TANATUT")) {
    const bool authority = table == QLatin1String("TANAPTA");
    const QString key = authority ? QStringLiteral("iAnaPtaID") : QStringLiteral("iAnaTutID");
    const QString value = authority ? QStringLiteral("iPtaID") : QStringLiteral("iTutID");
    const QString rows = authority ? QStringLiteral("TAnaPta") : QStringLiteral("TAnaTut");
    int &inserted = authority ? insertedPta : insertedTut;
    const bool chosenValue = integerOr(valueOf(prop, value), 0) > 0;
    ControllaParametro(prop, key, valueOf(prop, key));
    ControllaParametro(prop, QStringLiteral("iAnaGptID"), lastRelation);
    if (!chosenValue) ControllaParametro(prop, value, 1);
    if (kind == TZfQueryProp::Insert) {
      // A relation gets its first authority (guardianship) row by default; one whose rows have all ended gets a
      // new one only when the user gives a value: an ended authority is not granted again behind the user's back.
      const QString relation = QStringLiteral("(iAnaGptID = %1)").arg(lastRelation);
      execute = dm->ContaRecord(rows, relation + QStringLiteral(" AND (dEnd IS NULL)")) == 0 &&
                (chosenValue || dm->ContaRecord(rows, relation) == 0);
    } else if (inserted > 0) {
      execute = false;
      inserted = 0;
    }
  }
}

// The relation itself: never the person with himself, never a second current relation between the same two
// persons. Both persons' rows are locked first, so two users linking the same pair (or one removing the parents'
// category meanwhile) take turns.
void TdmAuxGpt::relationRow(TZfQueryProp &prop) {
  TdmModAnaDB *dm = dataModule();
  const int person = dm->GetValueIAnaId();
  // Nothing is linked to a relative who is not (or no longer) in the registry.
  if (newPerson.iAnaId <= 0)
    throw EZfError(Format(qpaUKonst::_qpa_00008(), {integerOr(valueOf(prop, QStringLiteral("iAnaID_P")), 0)}));
  if (newPerson.iAnaId == person) {
    ZfMessageBox(tr("Un soggetto non può essere il familiare di se stesso."), MB_OK | MB_ICONWARNING);
    ZfAbort();
  }
  TZfQuery lock(dm->Connessione());
  lock.SetSQL(QStringLiteral("SELECT iAnaId FROM TANA_ANAGRAFICHE WHERE iAnaId IN (:iAnaID, :iAnaID_P) WITH LOCK"));
  lock.ParamByName(QStringLiteral("iAnaID")).SetValue(person);
  lock.ParamByName(QStringLiteral("iAnaID_P")).SetValue(newPerson.iAnaId);
  // Each row is locked as it is fetched.
  for (lock.Open(); !lock.Eof(); lock.Next()) continue;
  lock.Close();
  TZfQuery twin(dm->Connessione());
  twin.SetSQL(QStringLiteral(
      "SELECT ana.sAnaCognome, ana.sAnaNome FROM TANAGPT anagpt INNER JOIN TANA_ANAGRAFICHE ana ON ana.iAnaId = "
      "anagpt.iAnaId_P WHERE (anagpt.iAnaId = :iAnaID) AND (anagpt.iAnaId_P = :iAnaID_P) AND (anagpt.dEnd IS NULL) "
      "AND (anagpt.dDelete IS NULL) AND (anagpt.iAnaGptId <> :iAnaGptID)"));
  twin.ParamByName(QStringLiteral("iAnaID")).SetValue(person);
  twin.ParamByName(QStringLiteral("iAnaID_P")).SetValue(newPerson.iAnaId);
  twin.ParamByName(QStringLiteral("iAnaGptID"))
      .SetValue(prop.Kind() == TZfQueryProp::Update ? integerOr(valueOf(prop, QStringLiteral("ZFCURRID")), -1) : -1);
  twin.Open();
  if (!twin.Eof()) {
    const QString names = (twin.Fields(0).AsString() + QLatin1Char(' ') + twin.Fields(1).AsString()).trimmed();
    twin.Close();
    ZfMessageBox(Format(tr("%s è già collegato a questo soggetto da una parentela in corso."), {names}),
                 MB_OK | MB_ICONWARNING);
    ZfAbort();
  }
  twin.Close();
  ControllaParametro(prop, QStringLiteral("iAnaID"), person);
  ControllaParametro(prop, QStringLiteral("iAnaID_P"), newPerson.iAnaId);
  if (integerOr(valueOf(prop, QStringLiteral("iGptID")), 0) <= 0)
    ControllaParametro(prop, QStringLiteral("iGptID"), defaultDegree);
}

TDatiTutore TdmAuxGpt::decide(const TZfQueryProp &prop) {
  TDatiTutore data;
  data.iAnaId = chosen.iAnaId == -1 ? -1
                : chosen.iAnaId > 0 ? chosen.iAnaId
                                    : integerOr(valueOf(prop, QStringLiteral("iAnaID_P")), 0);
  data.sAnaCognome = valueOf(prop, QStringLiteral("sAnaCognome")).toString().trimmed();
  data.sAnaNome = valueOf(prop, QStringLiteral("sAnaNome")).toString().trimmed();
  data.dAnaNascita = valueOf(prop, QStringLiteral("dAnaNascita")).toDate();
  if (data.sAnaCognome.isEmpty()) throw EZfError(tr("Indicare il cognome del familiare."));
  if (data.sAnaNome.isEmpty()) throw EZfError(tr("Indicare il nome del familiare."));
  savedRelation = integerOr(valueOf(prop, QStringLiteral("iAnaGptID")), -1);

  TDatiTutore result;
  if (data.iAnaId > 0)
    SoggettoControlla(data, result);
  else
    SoggettoVerifica(data, result);
  if (result.iAnaId > 0 && result.iAnaId == dataModule()->GetValueIAnaId()) {
    ZfMessageBox(tr("Un soggetto non può essere il familiare di se stesso."), MB_OK | MB_ICONWARNING);
    ZfAbort();
  }
  return result;
}

void TdmAuxGpt::personRow(TZfQueryProp &prop, bool &first, bool &execute) {
  TdmModAnaDB *dm = dataModule();
  const int kind = prop.Kind();
  // Both person statements of a list consult the same decision: the questions come once per save.
  if (!planned) {
    plan = decide(prop);
    planned = true;
  }
  const int person = plan.iAnaId;
  execute = kind == TZfQueryProp::Update ? plan.action == dtaUpdate : plan.action == dtaInsert;
  if (!execute) {
    if (newPerson.iAnaId <= 0 && person > 0) newPerson.iAnaId = person;
    return;
  }

  ControllaParametro(prop, QStringLiteral("iAnaID"), person);
  // The relation list shows only part of the person: what it does not show is written back as stored (a new
  // relative takes the person rules' defaults).
  if (kind == TZfQueryProp::Update && person > 0) {
    TZfQuery stored(dm->Connessione());
    stored.SetSQL(QStringLiteral("SELECT iSexID FROM TANA_ANAGRAFICHE WHERE iAnaID = :iAnaID"));
    stored.ParamByName(QStringLiteral("iAnaID")).SetValue(person);
    stored.Open();
    if (!stored.Eof()) ControllaParametro(prop, QStringLiteral("iSexID"), stored.Fields(0).Value());
  }

  // A new relative whose sex was not given takes the one the relation implies (a father is male).
  if (kind == TZfQueryProp::Insert) {
    const int sex = integerOr(valueOf(prop, QStringLiteral("iSexID")), 0);
    const int implied = sexOfKinship(integerOr(valueOf(prop, QStringLiteral("iGptID")), 0));
    if ((sex <= 0 || sex == 3) && implied > 0) ControllaParametro(prop, QStringLiteral("iSexID"), implied);
  }

  // The person rules complete the row as for any person. The identity question has been settled here already, so
  // they see the relative as the person under check: no second question about the same data.
  TdmAuxAna *rules = dm->dmAuxAna;
  const int current = rules->CurrentIAnaId();
  const auto restore = qScopeGuard([rules, current] { rules->SetCurrentIAnaId(current); });
  int checked = person;
  if (kind == TZfQueryProp::Insert) {
    const TDatiBaseSoggetto same =
        dm->EsisteSoggetto(valueOf(prop, QStringLiteral("sAnaCognome")).toString().trimmed(),
                           valueOf(prop, QStringLiteral("sAnaNome")).toString().trimmed(),
                           valueOf(prop, QStringLiteral("dAnaNascita")).toDate());
    checked = same.iAnaId;
  }
  rules->SetCurrentIAnaId(checked);
  TZfQueryProp asPerson(prop.DataSet(), prop.Query(), prop.TableName(), TZfQueryProp::Update, prop.Position());
  asPerson.Values() = prop.Values();
  bool personExecute = true;
  rules->AnaBaseBeforeExec(asPerson, first, personExecute);
  prop.Values() = asPerson.Values();
}

void TdmAuxGpt::AnaGptAfterExec(TZfQueryProp &prop) {
  const int kind = prop.Kind();
  const QString table = prop.TableName().trimmed().toUpper();
  const int key = integerOr(valueOf(prop, kind == TZfQueryProp::Insert ? QStringLiteral("ZFGENID") : QStringLiteral("ZFCURRID")), 0);
  if (table == personTable) {
    if (kind == TZfQueryProp::Update) {
      newPerson.iAnaId = integerOr(valueOf(prop, QStringLiteral("iAnaID")), 0);
      newPerson.status = dtsUpdated;
    } else if (kind == TZfQueryProp::Insert) {
      newPerson.iAnaId = key;
      newPerson.status = dtsInserted;
    }
  } else if (table == QLatin1String("TANAGPT")) {
    if (kind == TZfQueryProp::Update || kind == TZfQueryProp::Insert) lastRelation = key;
  } else if (table == QLatin1String("TANAPTA") && kind == TZfQueryProp::Insert) {
    insertedPta = key;
  } else if (table == QLatin1String("TANATUT") && kind == TZfQueryProp::Insert) {
    insertedTut = key;
  }
}

// ---- The related person ----

void TdmAuxGpt::SoggettoControlla(const TDatiTutore &data, TDatiTutore &result) {
  result = data;
  result.action = dtaNone;
  const TDatiBaseSoggetto found =
      dataModule()->EsisteSoggetto(data.iAnaId, data.sAnaCognome, data.sAnaNome, data.dAnaNascita);
  if (found.iAnaId == -1) {
    // Removed by another user meanwhile: the relation is not written with a key that names nobody.
    ZfMessageBox(Format(qpaUKonst::_qpa_00008(), {data.iAnaId}), MB_OK | MB_ICONINFORMATION);
    ZfAbort();
  }
  if (found.iAnaId > 0) {
    result.action = dtaUpdate;
    return;
  }
  if (newPerson.status == dtsDiscarded) {
    result.action = dtaDiscard;
    return;
  }
  if (decided(newPerson.status)) {
    result.action = dtaUpdate;
    return;
  }
  // The new data may be those of another person of the registry: linking that person rewrites nobody.
  const TDatiBaseSoggetto other = dataModule()->EsisteSoggetto(data.sAnaCognome, data.sAnaNome, data.dAnaNascita);
  if (other.iAnaId > 0 && other.iAnaId != data.iAnaId &&
      ZfMessageBox(Format(qpaUKonst::_qpa_01008(), {other.sAnaCognome, other.sAnaNome,
                                                     other.dAnaNascita.toString(QStringLiteral("dd/MM/yyyy")),
                                                     other.sComDesc}),
                   MB_YESNO | MB_ICONQUESTION) == IDYES) {
    result.iAnaId = other.iAnaId;
    result.status = newPerson.status = dtsAccepted;
    return;
  }
  // A person who is somebody else's relative too, or belongs to other categories, is not rewritten without saying
  // so: the user corrects her everywhere, or links a new person with the data shown.
  if (otherUses(data.iAnaId, savedRelation) > 0) {
    const int answer = ZfMessageBox(
        tr("I dati visualizzati sono diversi rispetto a quelli registrati nel database\nper il soggetto selezionato, "
           "che compare anche in altre parentele o categorie anagrafiche.\n\nSì: correggere i dati del soggetto "
           "ovunque.\nNo: collegare un altro soggetto con i dati visualizzati.\nAnnulla: non salvare."),
        MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) ZfAbort();
    if (answer == IDYES) {
      result.action = dtaUpdate;
      result.status = newPerson.status = dtsAccepted;
    } else {
      result.iAnaId = -1;
      result.action = dtaInsert;
    }
    return;
  }
  if (ZfMessageBox(qpaUKonst::_qpa_01007(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
    result.action = dtaUpdate;
    result.status = newPerson.status = dtsAccepted;
  } else {
    result.action = dtaDiscard;
    result.status = newPerson.status = dtsDiscarded;
  }
}

int TdmAuxGpt::otherUses(int person, int relation) {
  return GetRecordValue(dataModule()->Connessione(),
                        QStringLiteral("SELECT (SELECT COUNT(*) FROM TANAGPT WHERE ((iAnaId_P = %d) OR (iAnaId = %d)) "
                                       "AND (iAnaGptId <> %d) AND (dDelete IS NULL)) + (SELECT COUNT(*) FROM TANACAG "
                                       "WHERE (iAnaId = %d) AND (iCagId <> %d)) AS Numero FROM RDB$DATABASE"),
                        QStringLiteral("Numero"), {person, person, relation, person, int(afi_CAG_Tutori)})
      .toInt();
}

void TdmAuxGpt::SoggettoVerifica(const TDatiTutore &data, TDatiTutore &result) {
  result = data;
  result.iAnaId = -1;
  result.action = dtaNone;
  result.status = dtsNone;
  const TDatiBaseSoggetto found = dataModule()->EsisteSoggetto(data.sAnaCognome, data.sAnaNome, data.dAnaNascita);
  if (found.iAnaId > 0) {
    const bool same =
        decided(newPerson.status) ||
        ZfMessageBox(Format(qpaUKonst::_qpa_01008(), {found.sAnaCognome, found.sAnaNome,
                                                       found.dAnaNascita.toString(QStringLiteral("dd/MM/yyyy")),
                                                       found.sComDesc}),
                     MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (same) {
      result.iAnaId = found.iAnaId;
      result.status = newPerson.status = dtsAccepted;
      return;
    }
  }
  result.action = dtaInsert;
}

void TdmAuxGpt::CAGControlla(const TDatiTutore &data, TDatiTutore &result) {
  result = data;
  result.action = dtaDiscard;
  if (data.iAnaId <= 0) return;
  const QVariant rows = GetRecordValue(
      dataModule()->Connessione(),
      QStringLiteral("SELECT COUNT(iAnaCagID) AS Number FROM TANACAG WHERE (iAnaID = %d ) AND (iCagID = %d)"),
      QStringLiteral("Number"), {data.iAnaId, int(afi_CAG_Tutori)});
  if (rows.toInt() == 0) result.action = dtaInsertCAG;
}
