#include "registry/data/qpaDAuxAna.h"

#include "host/data/ZfChangeNotices.h"
#include "host/data/ZfDataField.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfStoredProc.h"
#include "host/db/ZfTransaction.h"
#include "host/interaction/ZfInteraction.h"
#include "host/support/ZfAnaIoccGen.h"
#include "host/support/ZfFilterString.h"
#include "host/support/ZfFormat.h"
#include "host/support/ZfNormalizeString.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaDStaff.h"
#include "registry/data/qpaUKonst.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaDAuxGeo.h"

#include <QGuiApplication>
#include <algorithm>

namespace {

const QString personTable = QStringLiteral("TANA_ANAGRAFICHE");
const QString categoryTable = QStringLiteral("TANACAG");
const QString staffTable = QStringLiteral("TANAPER_PERSONALE");
const QString compensationTable = QStringLiteral("TACOM_COMPENSI");
const QString civilStatusTable = QStringLiteral("TANASTC");

// xqcAnaBase's mark while an existing person is saved.
constexpr int savingExistingPerson = 101;

// A value the save offers; a null entry offers none.
bool offered(const TZfFieldValue &values, const QString &name) {
  const int at = values.IndexOf(name);
  return at >= 0 && !values.GetValues(at).isNull();
}

// Gives name the value unless the save already offers one.
void ensure(TZfQueryProp &prop, const QString &name, const QVariant &value) {
  if (!offered(prop.Values(), name)) TdmAux::ControllaParametro(prop, name, value);
}

// The integer a value holds, or fallback.
int integerOr(const QVariant &value, int fallback) {
  if (value.isNull()) return fallback;
  bool ok = false;
  const int number = value.toString().trimmed().toInt(&ok);
  return ok ? number : fallback;
}

// A field of the row being saved as the collection shows it while the statements run: an edited row as it is
// stored, a new row as it was typed.
QVariant storedValue(const TZfQueryProp &prop, const QString &name) {
  TZfQueryCollection *dataSet = prop.DataSet();
  if (!dataSet) return {};
  TZfDataField *field = dataSet->FindField(name);
  return field ? field->Value() : QVariant();
}

// A host setting, null when it cannot be read.
QVariant hostSetting(const QString &name) {
  try {
    return xgvmGlobalVar.GetValues(name);
  } catch (const EZfError &) {
    return {};
  }
}

bool optionOn(const QString &name) {
  return hostSetting(name).toString().trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}


QString generatorName(TAnaFilterCAG category) { return QStringLiteral("GANACAG_%1").arg(int(category)); }

QString registryCode(int number) { return PadL(QString::number(number), 10, QLatin1Char('0')); }

}  // namespace

QString AnaNameSearchKey(const QString &name) {
  return TJQRFilterString(TJQRNormalizeString(name), QStringLiteral("'"));
}

TdmAuxAna::TdmAuxAna(QObject *owner) : TdmAux(owner) {
  setObjectName(QStringLiteral("dmAuxAna"));
  connect(&TZfChangeNotices::Instance(), &TZfChangeNotices::TablesChanged, this,
          [this](const QStringList &tables) {
            if (tables.contains(QStringLiteral("TSTCSEX"))) civilStatusesOf = nullptr;
          });

  qcdAnaFilter = new TZfQueryCollection(this);
  qcdAnaFilter->setObjectName(QStringLiteral("qcdAnaFilter"));
  qcdAnaFilter->SetCommandText(
      QStringList{QStringLiteral("SELECT CAG.iCagId, CAG.sCagLDescZefro"), QStringLiteral("FROM TCAG_ANACATEG CAG"),
                  QStringLiteral("WHERE (CAG.dDelete IS NULL) AND (CAG.dEnd IS NULL) ORDER BY CAG.sCagLDescZefro")}
          .join(QLatin1Char('\n')));

  qquTest = new TZfQuery(nullptr, this);
  qquTest->setObjectName(QStringLiteral("qquTest"));

  qquCodCata = new TZfQuery(nullptr, this);
  qquCodCata->setObjectName(QStringLiteral("qquCodCata"));
  qquCodCata->SetSQL(QStringList{QStringLiteral("SELECT tsrpc.isrpcid, tsrpc.ssrpccodcata"),
                                 QStringLiteral("FROM tsrpc"), QStringLiteral("WHERE tsrpc.isrpcid = :isrpcid")}
                         .join(QLatin1Char('\n')));
  qquCodCata->ParamByName(QStringLiteral("isrpcid")).SetDataType(TZfFieldType::Integer);

  qsoSetGetGen = new TZfQuery(nullptr, this);
  qsoSetGetGen->setObjectName(QStringLiteral("qsoSetGetGen"));
  qsoSetGetGen->SetSQL(QStringLiteral("EXECUTE PROCEDURE PYSETGETGENID(:SYGENNAME, NULL)"));
  qsoSetGetGen->ParamByName(QStringLiteral("SYGENNAME")).SetDataType(TZfFieldType::String);
  qsoSetGetGen->SetSharedReadTransaction(true);
  qsoSetGen = new TZfStoredProc(nullptr, this);
  qsoSetGen->setObjectName(QStringLiteral("qsoSetGen"));
  qsoSetGen->SetStoredProcName(QStringLiteral("PYSETGENID"));
}

TdmModAnaDB *TdmAuxAna::dataModule() const {
  auto *dm = qobject_cast<TdmModAnaDB *>(parent());
  if (!dm) throw EZfInternalError(QStringLiteral("TdmAuxAna deve appartenere a un TdmModAnaDB."));
  return dm;
}

TAnaFilterCAG TdmAuxAna::filterCategory() const { return dataModule()->GetAnaFilter_Filtro().Categoria; }

// ---- The save of the person list ----

void TdmAuxAna::AnaBaseBeforeExec(TZfQueryProp &prop, bool &, bool &execute) {
  const TAnaFilterCAG category = filterCategory();
  if (category == afi_CAG_None) throw EZfError(qpaUKonst::_qpa_00007());
  const QString table = prop.TableName().trimmed();

  if (prop.Kind() == TZfQueryProp::Delete) {
    const int person = integerOr(prop.Values().GetValByNames(QStringLiteral("ZFCURRID")), currentIAnaId);
    // The first statement of the cascade: nothing is deleted while other data still refer to the person.
    if (table == QLatin1String("TTEL_TELEFONO"))
      refuseBlockedDeletion(person);
    else if (table == staffTable)
      staffRowOfDeletedPerson(prop, person, execute);
    return;
  }

  if (table == personTable) {
    askSamePerson(prop);
    personRow(prop);
  } else if (table == categoryTable) {
    categoryRow(prop);
  } else if (table == staffTable) {
    staffRow(prop, execute);
  } else if (table == compensationTable) {
    compensationRow(prop, execute);
  } else if (table == civilStatusTable) {
    civilStatusRow(prop, execute);
  }
}

int TdmAuxAna::AnaBaseAfterExec(TZfQueryProp &prop) {
  if (prop.TableName().trimmed() != personTable) return 0;
  switch (prop.Kind()) {
    case TZfQueryProp::Update: return prop.Values().GetValByNames(QStringLiteral("ZFCURRID")).toInt();
    case TZfQueryProp::Insert: return prop.Values().GetValByNames(QStringLiteral("ZFGENID")).toInt();
    default: return 0;
  }
}

void TdmAuxAna::askSamePerson(TZfQueryProp &prop) {
  const TZfFieldValue &values = prop.Values();
  const TDatiBaseSoggetto found =
      dataModule()->EsisteSoggetto(values.GetValByNames(QStringLiteral("sAnaCognome")).toString(),
                                   values.GetValByNames(QStringLiteral("sAnaNome")).toString(),
                                   values.GetValByNames(QStringLiteral("dAnaNascita")).toDate());
  if (found.iAnaId <= 0) return;
  // Saving a person under their own data is no duplicate.
  if (prop.Kind() == TZfQueryProp::Update && found.iAnaId == currentIAnaId) return;
  const QString question = Format(
      qpaUKonst::_qpa_01008(),
      {found.sAnaCognome, found.sAnaNome, found.dAnaNascita.toString(QStringLiteral("dd/MM/yyyy")), found.sComDesc});
  if (ZfMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;  // a homonym
  ZfMessageBox(qpaUKonst::_qpa_01030(), MB_OK | MB_ICONWARNING);
  ZfAbort();
}

void TdmAuxAna::personRow(TZfQueryProp &prop) {
  TZfFieldValue &values = prop.Values();
  if (TZfParam *birth = prop.Query()->FindParam(QStringLiteral("dAnaNascita"))) birth->SetDataType(TZfFieldType::Date);
  const QString cognome = values.GetValByNames(QStringLiteral("sAnaCognome")).toString().trimmed();
  const QString nome = values.GetValByNames(QStringLiteral("sAnaNome")).toString().trimmed();
  const QDate nascita = values.GetValByNames(QStringLiteral("dAnaNascita")).toDate();
  const QString cognomeNorm = TJQRNormalizeString(cognome);
  const QString nomeNorm = TJQRNormalizeString(nome);

  if (optionOn(QStringLiteral("PQPA_ONLYALPHA_NAMES"))) {
    if (cognomeNorm != cognome) throw EZfError(qpaUKonst::_qpa_00005());
    if (nomeNorm != nome) throw EZfError(qpaUKonst::_qpa_00006());
  }

  // Derived values follow the data of this save, never what the row held before: a renamed person gets a new
  // control code and a new search key.
  ControllaParametro(prop, QStringLiteral("iIOCtrlCode"), TJQRAnaIoccGen(cognome, nome, nascita));
  ControllaParametro(prop, QStringLiteral("iSrpcId"), birthPlace(prop, nascita));
  ensure(prop, QStringLiteral("sAnaCodFiscale"), ZfNullOf(TZfFieldType::String));
  ensure(prop, QStringLiteral("iSexID"), 3);
  if (integerOr(values.GetValByNames(QStringLiteral("iVomID")), 0) <= 0)
    ControllaParametro(prop, QStringLiteral("iVomID"), 1);
  ControllaParametro(prop, QStringLiteral("sAnaCognomeNomeIdx"),
                     AnaNameSearchKey(cognome) + QLatin1Char(' ') + AnaNameSearchKey(nome));
  // Privacy consent and pass-key are carried through as the row holds them.
  ensure(prop, QStringLiteral("LANACONSPRIVACY"), integerOr(storedValue(prop, QStringLiteral("LANACONSPRIVACY")), 0));
  ensure(prop, QStringLiteral("SANAPWPERT"), storedValue(prop, QStringLiteral("SANAPWPERT")));

  ControllaParametro(prop, QStringLiteral("dModified"), ServerDate());
}

// The person frame offers the birth place in two copies, a foreign state (iSrpcIdSta) and an Italian municipality
// (iSrpcIdCom); the person list reads both from the stored place. A municipality copy that differs from the state
// copy is the user's new choice; otherwise a state other than the home country (1) is the place, else the
// municipality. Only the municipality that is to be stored is checked against the birth date.
QVariant TdmAuxAna::birthPlace(TZfQueryProp &prop, const QDate &birthDate) {
  ensure(prop, QStringLiteral("iSrpcIdSta"), 0);
  ensure(prop, QStringLiteral("iSrpcIdCom"), ZfNullOf(TZfFieldType::Integer));
  const int state = integerOr(prop.Values().GetValByNames(QStringLiteral("iSrpcIdSta")), 0);
  const int municipality = integerOr(prop.Values().GetValByNames(QStringLiteral("iSrpcIdCom")), 0);
  int place = 0;
  if (municipality > 0 && (municipality != state || state <= 1))
    place = dataModule()->dmAuxGeo->ControllaComune(municipality, birthDate, true);
  else if (state > 1)
    place = state;
  return place > 0 ? QVariant(place) : ZfNullOf(TZfFieldType::Integer);
}

void TdmAuxAna::categoryRow(TZfQueryProp &prop) {
  if (prop.Kind() == TZfQueryProp::Update)
    ensure(prop, QStringLiteral("iAnaCagId"), storedValue(prop, QStringLiteral("iAnaCagId")));
  ensure(prop, QStringLiteral("iAnaId"), currentIAnaId);
  ensure(prop, QStringLiteral("iCagId"), int(filterCategory()));
  const QString code = prop.Values().GetValByNames(QStringLiteral("sAnaCagCode")).toString();
  const int category = integerOr(prop.Values().GetValByNames(QStringLiteral("iCagId")), 0);
  if (dataModule()->EsisteCagCode(code, category, currentIAnaId))
    ZfMessageBox(Format(qpaUKonst::_qpa_01010(), {code}), MB_OK | MB_ICONQUESTION);
}

void TdmAuxAna::staffRow(TZfQueryProp &prop, bool &execute) {
  if (filterCategory() != afi_CAG_Personale) {
    execute = false;
    return;
  }
  ensure(prop, QStringLiteral("iAnaCagId"), GetId(Connessione(), categoryTable));
  qpaDStaff::FillNewRow(prop, Connessione());
}

void TdmAuxAna::compensationRow(TZfQueryProp &prop, bool &execute) {
  if (filterCategory() != afi_CAG_Personale) {
    execute = false;
    return;
  }
  ensure(prop, QStringLiteral("iAnaperId"), GetId(Connessione(), staffTable));
  int year = integerOr(hostSetting(QStringLiteral("ZFUP_AnfId")), 0);
  if (year == 0 && prop.Kind() == TZfQueryProp::Insert) {
    QString typed = QString::number(QDate::currentDate().year());
    if (ZfInputQuery(QGuiApplication::applicationDisplayName(),
                     tr("Si vuole abilitare il soggetto alla gestione Compensi per l'anno finanziario "), typed)) {
      year = GetRecordValue(Connessione(), QStringLiteral("Select IANFID from TANF_ANNIFINANZ where IANFVALORE= %d"),
                            QStringLiteral("IANFID"), {integerOr(typed, 0)})
                 .toInt();
    }
  }
  if (year <= 0) {
    execute = false;  // the person is saved without compensation management
    return;
  }
  ensure(prop, QStringLiteral("IANFID"), year);
}

void TdmAuxAna::civilStatusRow(TZfQueryProp &prop, bool &execute) {
  // The update list inserts the civil status only for a person who has none yet.
  if (prop.Kind() == TZfQueryProp::Insert && prop.DataSet() && prop.DataSet()->Tag() == savingExistingPerson &&
      integerOr(storedValue(prop, QStringLiteral("iAnaStcId")), 0) > 0) {
    execute = false;
    return;
  }
  if (prop.Kind() == TZfQueryProp::Update)
    ensure(prop, QStringLiteral("iAnaStcId"), storedValue(prop, QStringLiteral("iAnaStcId")));
  ensure(prop, QStringLiteral("iAnaId"), currentIAnaId);

  const int sex = integerOr(prop.Values().GetValByNames(QStringLiteral("iSexID")), 3);
  const QVariant given = prop.Values().GetValByNames(QStringLiteral("iStcSexId"));
  if (given.isNull() || given.toString().trimmed().isEmpty())
    ControllaParametro(prop, QStringLiteral("iStcSexId"), sex == 1 ? 14 : sex == 2 ? 13 : 15);
  const int matching = civilStatusForSex(integerOr(prop.Values().GetValByNames(QStringLiteral("iStcSexId")), 0), sex);
  if (matching > 0) ControllaParametro(prop, QStringLiteral("iStcSexId"), matching);
}

const std::vector<TdmAuxAna::CivilStatus> &TdmAuxAna::civilStatuses() {
  if (civilStatusesOf == Connessione()) return heldCivilStatuses;
  heldCivilStatuses.clear();
  TZfQuery all(Connessione());
  all.SetSQL(QStringLiteral("SELECT x.ISTCSEXID, x.ISEXID, x.ISTCOLDID FROM TSTCSEX x ORDER BY x.ISTCSEXID"));
  for (all.Open(); !all.Eof(); all.Next())
    heldCivilStatuses.push_back({all.Fields(0).AsInteger(), all.Fields(1).Value(), all.Fields(2).Value()});
  civilStatusesOf = Connessione();
  return heldCivilStatuses;
}

int TdmAuxAna::civilStatusForSex(int iStcSexId, int sex) {
  if (sex == 3) return 15;
  const std::vector<CivilStatus> &statuses = civilStatuses();
  const auto old = std::find_if(statuses.begin(), statuses.end(), [&](const CivilStatus &c) { return c.id == iStcSexId; });
  if (old == statuses.end() || old->status.isNull()) return 0;
  // The same status or its counterpart of the other sex (the pairs 1-2 … 9-10), lowest key first.
  const int status = old->status.toInt();
  const int counterpart = status >= 1 && status <= 10 ? (status % 2 ? status + 1 : status - 1) : -1;
  for (const CivilStatus &c : statuses) {
    if (c.sex.isNull() || c.sex.toInt() != sex || c.status.isNull()) continue;
    if (c.status.toInt() == status || c.status.toInt() == counterpart) return c.id;
  }
  return 0;
}

// ---- Registry codes ----

bool TdmAuxAna::NuovaMatricolaGenAbilitata(TAnaFilterCAG category) const {
  switch (category) {
    case afi_CAG_Alunni:
    case afi_CAG_Tutori:
    case afi_CAG_Personale:
    case afi_CAG_Altro: return true;
    default: return false;
  }
}

QString TdmAuxAna::NuovaMatricolaGet(TAnaFilterCAG category) {
  int number = 0;
  if (NuovaMatricolaGenAbilitata(category) && Connessione()) {
    try {
      // The generator gives every caller its own number, whoever else draws one at the same instant.
      qsoSetGetGen->ParamByName(QStringLiteral("SYGENNAME")).SetValue(generatorName(category));
      qsoSetGetGen->ExecSQL();
      number = qsoSetGetGen->FieldByName(QStringLiteral("LOC_IYGENVALUE")).AsInteger();
    } catch (...) {
      number = 0;
    }
  }
  return registryCode(number);
}

QString TdmAuxAna::NuovaMatricolaSet(TAnaFilterCAG category, const QString &text) {
  bool ok = false;
  const int number = text.trimmed().toInt(&ok);
  if (!ok) {
    ZfMessageBox(qpaUKonst::_qpa_01040(), MB_OK | MB_ICONWARNING);
    ZfAbort();
  }
  if (NuovaMatricolaGenAbilitata(category) && Connessione()) {
    try {
      TZfTransaction transaction(Connessione());
      transaction.StartTransaction();
      qsoSetGen->ParamByName(QStringLiteral("SYGENNAME")).SetValue(generatorName(category));
      qsoSetGen->ParamByName(QStringLiteral("IYGENVALUE")).SetValue(number);
      qsoSetGen->ExecProc();
      transaction.Commit();
    } catch (const EZfError &error) {
      // The generator stays as it was: the code must not be shown as set.
      throw EZfError(QStringLiteral("Impossibile impostare la numerazione dei codici anagrafici: %1").arg(error.Message()),
                     error.Number(), error.Kind(), error.Statement(), error.Details());
    }
  }
  return registryCode(number);
}

QString TdmAuxAna::NuovaMatricolaReset(TAnaFilterCAG category) {
  return NuovaMatricolaSet(category, QStringLiteral("0"));
}
