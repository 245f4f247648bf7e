#include "classes/data/qpcMDataSets.h"

#include "classes/data/qpcUFormLinks.h"
#include "classes/data/qpcUQueryText.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfInteraction.h"

#include <QDate>

TdmqpcDataSets *dmqpcDataSets = nullptr;

namespace {

constexpr TZfConfirmations allConfirmations = TZfConfirmations(zcTrash) | zcDisable | zcDelete;

QString text(const char *sql) { return QString::fromUtf8(sql); }

// Lookups start a new row with their default 0: a key of 0 or less chooses nothing, as a null does.
bool noKey(const QVariant &value) { return !value.isValid() || value.isNull() || value.toInt() <= 0; }

// A refusal of a save: the user is told why, the save is abandoned and the row stays as typed.
[[noreturn]] void refuse(const QString &message) {
  ZfMessageBox(message, MB_OK | MB_ICONWARNING);
  ZfAbort();
}

QVariant currentValue(TZfQueryCollection *dataSet, const char *field) {
  if (!dataSet->Active() || dataSet->IsEmpty()) return {};
  return dataSet->FieldByName(QLatin1String(field)).Value();
}

// The position after every row shown: past the highest order and past the number of rows, so that the gaps left
// by deleted rows never give two rows the same position.
int nextPosition(TZfQueryCollection *dataSet, const char *orderField) {
  int last = 0;
  int rows = 0;
  if (dataSet->Active()) {
    const int keyField = dataSet->FieldIndex(dataSet->KeyField());
    const int order = dataSet->FieldIndex(QLatin1String(orderField));
    for (int row = 0; row < dataSet->RecordCount(); ++row) {
      if (keyField >= 0 && dataSet->RowValue(row, keyField).isNull()) continue;  // the row being added
      ++rows;
      if (order >= 0) last = std::max(last, dataSet->RowValue(row, order).toInt());
    }
  }
  return std::max(last, rows) + 1;
}

void setParams(TZfQueryCollection *dataSet, std::initializer_list<const char *> names) {
  dataSet->Params().clear();
  for (const char *name : names) dataSet->AddParam(QLatin1String(name), TZfFieldType::Integer);
}

void setStatements(TZfStatementList &list, std::initializer_list<const char *> statements) {
  list.Clear();
  for (const char *sql : statements) list.Add(text(sql));
}

}  // namespace

TdmqpcDataSets::TdmqpcDataSets(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("dmqpcDataSets"));
  xqcMaterie = makeCollection("xqcMaterie");
  xqcPianiStudio = makeCollection("xqcPianiStudio");
  xqcPianiMaterie = makeCollection("xqcPianiMaterie");
  qquOrderPianiMaterie = makeQuery("qquOrderPianiMaterie");
  xqcIndirizzi = makeCollection("xqcIndirizzi");
  xqcClassi = makeCollection("xqcClassi");
  qquOrderClassi = makeQuery("qquOrderClassi");
  xqcClassiPiani = makeCollection("xqcClassiPiani");
  xqcClassiPianiMaterieRO = makeCollection("xqcClassiPianiMaterieRO");
  xqcCMDClassi = makeCollection("xqcCMDClassi");
  xqcCMDMaterie = makeCollection("xqcCMDMaterie");
  xqcCMDDocenti = makeCollection("xqcCMDDocenti");
  xqcAnniScol = makeCollection("xqcAnniScol");

  xqcMaterie->ZfBeforeExec = [this](TZfQueryProp &p, bool &f, bool &e) { xqcMaterieZfBeforeExec(p, f, e); };
  xqcMaterie->ZfAfterExec = [this](TZfQueryProp &p) { xqcMaterieZfAfterExec(p); };
  xqcPianiMaterie->ZfBeforeExec = [this](TZfQueryProp &p, bool &f, bool &e) { xqcPianiMaterieZfBeforeExec(p, f, e); };
  xqcPianiMaterie->AfterRefresh = [this](TZfQueryCollection *d) { xqcPianiMaterieAfterRefresh(d); };
  xqcClassi->ZfBeforeExec = [this](TZfQueryProp &p, bool &f, bool &e) { xqcClassiZfBeforeExec(p, f, e); };
  xqcClassiPiani->ZfBeforeExec = [this](TZfQueryProp &p, bool &f, bool &e) { xqcClassiPianiZfBeforeExec(p, f, e); };
  xqcCMDDocenti->ZfBeforeExec = [this](TZfQueryProp &p, bool &f, bool &e) { xqcCMDDocentiZfBeforeExec(p, f, e); };

  SetSQLConnection(qqoZfGlobConn);
}

TdmqpcDataSets::~TdmqpcDataSets() {
  if (dmqpcDataSets == this) dmqpcDataSets = nullptr;
}

TZfQueryCollection *TdmqpcDataSets::makeCollection(const char *name) {
  auto *dataSet = new TZfQueryCollection(this);
  dataSet->setObjectName(QLatin1String(name));
  dataSet->SetConfirmations(allConfirmations);
  return dataSet;
}

TZfQuery *TdmqpcDataSets::makeQuery(const char *name) {
  auto *query = new TZfQuery(nullptr, this);
  query->setObjectName(QLatin1String(name));
  return query;
}

void TdmqpcDataSets::SetSQLConnection(TZfSQLConnection *value) {
  connection = value;
  for (TZfQueryCollection *dataSet : findChildren<TZfQueryCollection *>(Qt::FindDirectChildrenOnly)) {
    dataSet->Close();
    dataSet->SetConnection(connection);
  }
  for (TZfQuery *query : findChildren<TZfQuery *>(Qt::FindDirectChildrenOnly)) query->SetConnection(connection);
  SetCommandTest();
}

void TdmqpcDataSets::SetCommandTest() {
  using namespace qpcUQueryText;

  xqcMaterie->SetPacketRecords(25);
  xqcMaterie->SetAutoBuildSQL(false);
  xqcMaterie->SetCommandText(text(MaterieSelect));
  setParams(xqcMaterie, {});
  setStatements(xqcMaterie->SQLInsert(), {MaterieInsert, MaterieRmaInsert});
  setStatements(xqcMaterie->SQLUpdate(), {MaterieUpdate, MaterieRmaUpdate});
  setStatements(xqcMaterie->SQLDelete(), {MaterieRmaDelete, MaterieDelete});

  xqcPianiStudio->SetPacketRecords(25);
  xqcPianiStudio->SetAutoBuildSQL(true);
  xqcPianiStudio->SetCommandText(text(PianiStudioSelect));
  setParams(xqcPianiStudio, {});
  // A second desk that starts editing the same plan or class hears who is editing it already.
  xqcPianiStudio->SetRowName(QStringLiteral("questo piano di studi"));
  xqcPianiStudio->SetEditNotice(true);

  xqcPianiMaterie->SetPacketRecords(-1);
  xqcPianiMaterie->SetAutoBuildSQL(false);
  xqcPianiMaterie->SetCommandText(text(PianiMaterieSelect));
  setParams(xqcPianiMaterie, {"iPstId"});
  setStatements(xqcPianiMaterie->SQLInsert(), {PianiMaterieInsert});
  setStatements(xqcPianiMaterie->SQLUpdate(), {PianiMaterieCMDUpdate, PianiMaterieUpdate});
  setStatements(xqcPianiMaterie->SQLDelete(), {PianiMaterieCMDDelete, PianiMaterieDelete});

  qquOrderPianiMaterie->SetSQL(text(OrderPianiMaterie));

  xqcIndirizzi->SetPacketRecords(25);
  xqcIndirizzi->SetAutoBuildSQL(true);
  xqcIndirizzi->SetCommandText(text(IndirizziSelect));
  setParams(xqcIndirizzi, {});

  xqcClassi->SetPacketRecords(-1);
  xqcClassi->SetAutoBuildSQL(false);
  xqcClassi->SetCommandText(text(ClassiSelect));
  setParams(xqcClassi, {"iDwgId", "iAnsId"});
  xqcClassi->SetRowName(QStringLiteral("questa classe"));
  xqcClassi->SetEditNotice(true);
  setStatements(xqcClassi->SQLInsert(), {ClassiInsert});
  setStatements(xqcClassi->SQLUpdate(), {ClassiUpdate});
  setStatements(xqcClassi->SQLDelete(), {ClassiDelete});

  qquOrderClassi->SetSQL(text(OrderClassi));

  xqcClassiPiani->SetPacketRecords(25);
  xqcClassiPiani->SetAutoBuildSQL(false);
  xqcClassiPiani->SetCommandText(text(ClassiPianiSelect));
  setParams(xqcClassiPiani, {"iClsId"});
  setStatements(xqcClassiPiani->SQLInsert(), {ClassiPianiInsert});
  setStatements(xqcClassiPiani->SQLUpdate(), {});
  setStatements(xqcClassiPiani->SQLDelete(), {ClassiPianiDelete});

  xqcClassiPianiMaterieRO->SetPacketRecords(25);
  xqcClassiPianiMaterieRO->SetAutoBuildSQL(true);
  xqcClassiPianiMaterieRO->SetReadOnly(true);
  xqcClassiPianiMaterieRO->SetCommandText(text(PianiMaterieSelect));
  setParams(xqcClassiPianiMaterieRO, {"iPstId"});

  xqcCMDClassi->SetPacketRecords(25);
  xqcCMDClassi->SetAutoBuildSQL(true);
  xqcCMDClassi->SetCommandText(text(ClassiSelect));
  setParams(xqcCMDClassi, {"iDwgId", "iAnsId"});

  xqcCMDMaterie->SetPacketRecords(25);
  xqcCMDMaterie->SetAutoBuildSQL(true);
  xqcCMDMaterie->SetCommandText(text(CMDMaterieSelect));
  setParams(xqcCMDMaterie, {"iClsId"});

  xqcCMDDocenti->SetPacketRecords(25);
  xqcCMDDocenti->SetAutoBuildSQL(false);
  xqcCMDDocenti->SetCommandText(text(CMDDocentiSelect));
  setParams(xqcCMDDocenti, {"iClsId", "iMatId", "iAnsId"});
  setStatements(xqcCMDDocenti->SQLInsert(), {CMDDocentiInsert});
  setStatements(xqcCMDDocenti->SQLUpdate(), {CMDDocentiUpdate});
  setStatements(xqcCMDDocenti->SQLDelete(), {CMDDocentiDelete});

  xqcAnniScol->SetPacketRecords(25);
  xqcAnniScol->SetAutoBuildSQL(false);
  xqcAnniScol->SetCommandText(text(AnniScolSelect));
  setParams(xqcAnniScol, {});
  setStatements(xqcAnniScol->SQLInsert(), {});
  setStatements(xqcAnniScol->SQLUpdate(), {AnniScolUpdate});
  setStatements(xqcAnniScol->SQLDelete(), {});
}

IqpcYearSelection *TdmqpcDataSets::yearSelection(const QPointer<QObject> &form) const {
  auto *selection = dynamic_cast<IqpcYearSelection *>(form.data());
  if (!selection) refuse(QStringLiteral("Operazione non disponibile qui."));
  return selection;
}

void TdmqpcDataSets::xqcMaterieZfBeforeExec(TZfQueryProp &prop, bool &, bool &) {
  TZfFieldValue &values = prop.Values();
  if (prop.Kind() == TZfQueryProp::Delete && prop.Position() == 0) refuseSubjectInPlans(values);
  if (prop.TableName() != QLatin1String("TMATRMA")) return;
  if (prop.Kind() == TZfQueryProp::Update) {
    // A main subject taken away (or never chosen) makes the subject its own main subject again.
    if (noKey(values.GetValByNames(QStringLiteral("iMatId_p"))))
      values.SetValByNames(QStringLiteral("iMatId_p"), values.GetValByNames(QStringLiteral("ZFCURRID")));
    return;
  }
  if (prop.Kind() != TZfQueryProp::Insert) return;
  values.SetValByNames(QStringLiteral("iMatId"), lastMatId);
  if (noKey(values.GetValByNames(QStringLiteral("iMatId_p")))) values.SetValByNames(QStringLiteral("iMatId_p"), lastMatId);
}

// A subject that live plans still list stays: removing it would leave those plans with rows no list shows and a
// weekly total that no longer adds up.
void TdmqpcDataSets::refuseSubjectInPlans(const TZfFieldValue &values) {
  TZfQuery users(connection);
  users.SetSQL(QString::fromUtf8(qpcUQueryText::MateriePianiUsers));
  users.ParamByName(QStringLiteral("iMatId")).SetValue(values.GetValByNames(QStringLiteral("ZFCURRID")));
  QStringList plans;
  for (users.Open(); !users.Eof(); users.Next()) plans << users.Fields(0).AsString().trimmed();
  users.Close();
  if (!plans.isEmpty())
    refuse(QStringLiteral("La materia non può essere eliminata: è nei piani di studio %1. Toglierla prima da quei "
                          "piani.")
               .arg(plans.join(QStringLiteral(", "))));
}

void TdmqpcDataSets::xqcMaterieZfAfterExec(TZfQueryProp &prop) {
  if (prop.Kind() == TZfQueryProp::Insert && prop.TableName() == QLatin1String("TMAT_MATERIE"))
    lastMatId = prop.Values().GetValByNames(QStringLiteral("ZFGENID"));
}

void TdmqpcDataSets::xqcPianiMaterieZfBeforeExec(TZfQueryProp &prop, bool &, bool &) {
  TZfFieldValue &values = prop.Values();
  const QVariant plan = currentValue(xqcPianiStudio, "iPstId");
  if (prop.Position() == 0) {
    if (prop.Kind() != TZfQueryProp::Delete && noKey(values.GetValByNames(QStringLiteral("iMatRmaId"))))
      refuse(QStringLiteral("Indicare la materia."));
    if (!noKey(plan)) lockPlan(plan);
    if (prop.Kind() != TZfQueryProp::Delete) refuseSubjectTwice(plan, values);
  }
  if (prop.TableName() == QLatin1String("TMATRMAPST") && prop.Kind() != TZfQueryProp::Delete) {
    // The lookups start with 0 for "none chosen": the row names no hours, area, category or room then.
    for (const char *optional : {"iOanId", "iAdiId", "iCmaId", "iTstUstId"})
      if (noKey(values.GetValByNames(QLatin1String(optional))))
        values.SetValByNames(QLatin1String(optional), QVariant());
  }
  switch (prop.Kind()) {
    case TZfQueryProp::Insert:
      if (noKey(plan)) refuse(QStringLiteral("Scegliere prima il piano di studio."));
      values.SetValByNames(QStringLiteral("iPstId"), plan);
      values.SetValByNames(QStringLiteral("iMatRmaPstOrdine"), nextPosition(xqcPianiMaterie, "iMatRmaPstOrdine"));
      break;
    case TZfQueryProp::Update:
      // While the save runs the dataset still shows the subject the row had before the edit.
      values.SetValByNames(QStringLiteral("iOldiMatRmaId"), currentValue(xqcPianiMaterie, "iMatRmaId"));
      values.SetValByNames(QStringLiteral("iPstId"), plan);
      break;
    case TZfQueryProp::Delete:
      values.SetValByNames(QStringLiteral("iPstId"), plan);
      values.SetValByNames(QStringLiteral("iMatRmaId"), currentValue(xqcPianiMaterie, "iMatRmaId"));
      break;
  }
}

void TdmqpcDataSets::lockPlan(const QVariant &plan) {
  TZfQuery lock(connection);
  lock.SetSQL(QString::fromUtf8(qpcUQueryText::PianiMaterieLockPlan));
  lock.ParamByName(QStringLiteral("iPstId")).SetValue(plan);
  lock.Open();
  const bool found = !lock.Eof();
  lock.Close();
  if (!found) refuse(QStringLiteral("Il piano di studio non esiste più."));
}

// A subject is listed once in a plan: a second row would make its hours count twice and its assignments follow
// whichever row is changed or removed.
void TdmqpcDataSets::refuseSubjectTwice(const QVariant &plan, const TZfFieldValue &values) {
  TZfQuery same(connection);
  same.SetSQL(QString::fromUtf8(qpcUQueryText::PianiMaterieSameSubject));
  same.ParamByName(QStringLiteral("iPstId")).SetValue(plan);
  const QVariant row = values.GetValByNames(QStringLiteral("ZFCURRID"));
  same.ParamByName(QStringLiteral("iMatRmaPstId")).SetValue(row.isNull() ? QVariant(0) : row);
  same.ParamByName(QStringLiteral("iMatRmaId")).SetValue(values.GetValByNames(QStringLiteral("iMatRmaId")));
  same.Open();
  const bool twice = !same.Eof();
  const QString name = twice ? same.Fields(0).AsString().trimmed() : QString();
  same.Close();
  if (twice) refuse(QStringLiteral("La materia «%1» è già nel piano di studio.").arg(name));
}

void TdmqpcDataSets::xqcPianiMaterieAfterRefresh(TZfQueryCollection *) {
  if (xqcPianiStudio->Active()) xqcPianiStudio->Refresh();
}

void TdmqpcDataSets::xqcClassiZfBeforeExec(TZfQueryProp &prop, bool &, bool &) {
  TZfFieldValue &values = prop.Values();
  if (prop.Query() && prop.Query()->SQL() == QLatin1String(qpcUQueryText::ClassiDelete)) {
    TZfQuery references(connection);
    references.SetSQL(QString::fromUtf8(qpcUQueryText::ClassiReferences));
    references.ParamByName(QStringLiteral("iClsId")).SetValue(values.GetValByNames(QStringLiteral("ZFCURRID")));
    references.Open();
    const int pupils = references.Fields(0).AsInteger();
    const int teachers = references.Fields(1).AsInteger();
    references.Close();
    QStringList users;
    if (pupils > 0) users << QStringLiteral("%1 alunni collocati").arg(pupils);
    if (teachers > 0) users << QStringLiteral("%1 assegnazioni di docenti").arg(teachers);
    if (!users.isEmpty())
      refuse(QStringLiteral("La classe non può essere eliminata: vi fanno riferimento %1.")
                 .arg(users.join(QStringLiteral(" e "))));
    return;
  }
  if (prop.Kind() == TZfQueryProp::Insert) {
    IqpcYearSelection *selection = yearSelection(classiForm);
    // The institute and the year the user is looking at, so the new class shows in the list it was added to.
    const int dwgId = selection->GetSelectediDwgId();
    const QDate start = selection->GetSelectdAnsZefroInizio();
    const QDate end = selection->GetSelectdAnsZefroFine();
    if (dwgId <= 0) refuse(QStringLiteral("Scegliere l'istituto della classe."));
    if (!start.isValid() || !end.isValid()) refuse(QStringLiteral("Scegliere l'anno scolastico della classe."));
    values.SetValByNames(QStringLiteral("iDwgId"), dwgId);
    values.SetValByNames(QStringLiteral("iClsOrdine"), nextPosition(xqcClassi, "iClsOrdine"));
    values.SetValByNames(QStringLiteral("dStart"), start);
    values.SetValByNames(QStringLiteral("dEnd"), end);
  }
  if (noKey(values.GetValByNames(QStringLiteral("iAcsId")))) refuse(QStringLiteral("Indicare l'anno della classe."));
  if (noKey(values.GetValByNames(QStringLiteral("iSezId")))) refuse(QStringLiteral("Indicare la sezione della classe."));
  if (noKey(values.GetValByNames(QStringLiteral("iDwgSedId")))) refuse(QStringLiteral("Indicare la sede della classe."));
  if (noKey(values.GetValByNames(QStringLiteral("iIndId")))) values.SetValByNames(QStringLiteral("iIndId"), 1);
}

void TdmqpcDataSets::xqcClassiPianiZfBeforeExec(TZfQueryProp &prop, bool &, bool &) {
  TZfFieldValue &values = prop.Values();
  if (prop.Query() && prop.Query()->SQL() == QLatin1String(qpcUQueryText::ClassiPianiDelete)) {
    TZfQuery references(connection);
    references.SetSQL(QString::fromUtf8(qpcUQueryText::ClassiPianiReferences));
    references.ParamByName(QStringLiteral("iClsPstId")).SetValue(values.GetValByNames(QStringLiteral("ZFCURRID")));
    references.Open();
    const int pupils = references.Fields(0).AsInteger();
    references.Close();
    if (pupils > 0)
      refuse(QStringLiteral("Il piano di studio non può essere tolto dalla classe: vi fanno riferimento %1 alunni "
                            "collocati.")
                 .arg(pupils));
    return;
  }
  if (prop.Kind() != TZfQueryProp::Insert) return;
  IqpcYearSelection *selection = yearSelection(classiForm);
  const QVariant classKey = currentValue(xqcClassi, "iClsId");
  if (noKey(classKey)) refuse(QStringLiteral("Scegliere prima la classe."));
  if (noKey(values.GetValByNames(QStringLiteral("iPstId")))) refuse(QStringLiteral("Indicare il piano di studio."));
  values.SetValByNames(QStringLiteral("iClsId"), classKey);
  values.SetValByNames(QStringLiteral("dStart"), selection->GetSelectdAnsZefroInizio());
  values.SetValByNames(QStringLiteral("dEnd"), selection->GetSelectdAnsZefroFine());
}

void TdmqpcDataSets::xqcCMDDocentiZfBeforeExec(TZfQueryProp &prop, bool &, bool &) {
  // Removing an assignment only stamps it; nothing to check.
  if (prop.Query() && prop.Query()->SQL() == QLatin1String(qpcUQueryText::CMDDocentiDelete)) return;
  if (prop.Kind() != TZfQueryProp::Insert && prop.Kind() != TZfQueryProp::Update) return;
  IqpcYearSelection *selection = yearSelection(cmdForm);
  TZfFieldValue &values = prop.Values();
  const bool inserting = prop.Kind() == TZfQueryProp::Insert;
  QVariant classKey = xqcCMDDocenti->ParamByName(QStringLiteral("iClsId")).Value();
  if (inserting) {
    classKey = currentValue(xqcCMDClassi, "iClsId");
    const QVariant subject = currentValue(xqcCMDMaterie, "iMatId");
    if (noKey(classKey) || noKey(subject)) refuse(QStringLiteral("Scegliere prima la classe e la materia."));
    values.SetValByNames(QStringLiteral("iClsId"), classKey);
    values.SetValByNames(QStringLiteral("iMatId"), subject);
    values.SetValByNames(QStringLiteral("dStart"), selection->GetSelectdAnsZefroInizio());
  }
  const QDate yearEnd = selection->GetSelectdAnsZefroFine();
  const QDate start = values.GetValByNames(QStringLiteral("dStart")).toDate();
  QDate end = values.GetValByNames(QStringLiteral("dEnd")).toDate();
  if (!end.isValid()) end = yearEnd;
  if (end < start || (yearEnd.isValid() && end > yearEnd))
    refuse(QStringLiteral("La data di fine dell'assegnazione deve cadere nell'anno scolastico (dal %1 al %2).")
               .arg(start.toString(QStringLiteral("dd/MM/yyyy")), yearEnd.toString(QStringLiteral("dd/MM/yyyy"))));
  values.SetValByNames(QStringLiteral("dEnd"), end);

  const QVariant teacher = values.GetValByNames(QStringLiteral("iAnaId"));
  if (noKey(teacher)) refuse(QStringLiteral("Indicare il docente."));
  const QVariant hours = values.GetValByNames(QStringLiteral("iClsMatAnaOre"));
  if (!hours.isNull() && hours.toInt() < 0) refuse(QStringLiteral("Le ore insegnate non possono essere negative."));
  if (values.GetValByNames(QStringLiteral("lClsMatAnaComp")).toInt() == 1) {
    if (noKey(values.GetValByNames(QStringLiteral("iMatID_I"))))
      refuse(QStringLiteral("Indicare la materia insegnata in compresenza."));
  } else {
    values.SetValByNames(QStringLiteral("lClsMatAnaComp"), 0);
    values.SetValByNames(QStringLiteral("iMatID_I"), 0);
  }
  if (values.GetValByNames(QStringLiteral("lClsMatAnaCoord")).toInt() != 1) {
    values.SetValByNames(QStringLiteral("lClsMatAnaCoord"), 0);
    return;
  }
  // One coordinator per class: the same person may coordinate from any of the subjects taught, nobody else.
  TZfQuery coordinators(connection);
  coordinators.SetSQL(QString::fromUtf8(qpcUQueryText::CMDDocentiCoordinatori));
  coordinators.ParamByName(QStringLiteral("iClsId")).SetValue(classKey);
  coordinators.ParamByName(QStringLiteral("iClsMatAnaId"))
      .SetValue(inserting ? QVariant(0) : values.GetValByNames(QStringLiteral("ZFCURRID")));
  coordinators.ParamByName(QStringLiteral("iAnaId")).SetValue(teacher);
  coordinators.Open();
  const bool taken = !coordinators.Eof();
  const QString name = taken ? coordinators.Fields(1).AsString().trimmed() : QString();
  const QString subject = taken ? coordinators.Fields(2).AsString().trimmed() : QString();
  coordinators.Close();
  if (taken)
    refuse(QStringLiteral("La classe ha già un coordinatore: %1 (%2). Togliere prima quell'incarico.")
               .arg(name, subject));
}
