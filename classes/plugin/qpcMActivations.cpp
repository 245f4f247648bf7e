#include "classes/plugin/qpcMActivations.h"

#include "classes/data/qpcMDataSets.h"
#include "classes/data/qpcUHelpConst.h"
#include "classes/forms/qpcFAnniScol.h"
#include "classes/forms/qpcFSimpleTabEdit.h"
#include "classes/frames/qpcRAnniScol.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/forms/ZfAttForm.h"
#include "host/forms/ZfFormsHost.h"
#include "host/frames/ZfSimpleTabEdit.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfInteraction.h"

TdmqpcActivations *dmqpcActivations = nullptr;
QPointer<QWidget> fmqpcClassi;
QPointer<QWidget> fmqpcCMD;
QPointer<QWidget> fmqpcPianiStudio;

namespace {

constexpr int maxSize = 2147483647;

struct TqpcSimpleTable {
  const char *query;
  struct Column {
    const char *field;
    const char *caption;
    TZfSimpleColType type;
    int size;
  };
  std::vector<Column> columns;
};

const TqpcSimpleTable &simpleTable(int kind) {
  static const std::vector<TqpcSimpleTable> tables = {
      {"SELECT TOan.iOanId, TOan.sOanLDesc, TOan.sOanSDesc, TOan.iOanSettimanali, TOan.iOanAnnuali, TOan.dDelete, "
       "TOan.iLocked FROM TOan_OreAn TOan WHERE (TOan.dDelete IS NULL) ORDER BY TOan.iOanSettimanali",
       {{"sOanLDesc", "Descrizione", sctText, 100},
        {"iOanSettimanali", "Ore settimanali", sctInteger, 100},
        {"iOanAnnuali", "Ore annuali", sctInteger, 100}}},
      {"SELECT TAdi.iAdiId, TAdi.sAdiLDesc, TAdi.sAdiSDesc, TAdi.dDelete, TAdi.iLocked FROM TAdi_AreeDiscip TAdi "
       "WHERE (TAdi.dDelete IS NULL) ORDER BY TAdi.sAdiLDesc",
       {{"sAdiLDesc", "Descrizione", sctText, maxSize}, {"sAdiSDesc", "Sigla", sctText, maxSize}}},
      {"SELECT TAcs.iAcsId, TAcs.sAcsLDesc, TAcs.sAcsSDesc, TAcs.iAcsAnnoCorso, TAcs.dDelete, TAcs.iLocked FROM "
       "TAcs_AnniCorso TAcs WHERE (TAcs.dDelete IS NULL) ORDER BY TAcs.sAcsSDesc",
       {{"sAcsLDesc", "Descrizione", sctText, maxSize},
        {"sAcsSDesc", "Sigla", sctText, maxSize},
        {"iAcsAnnoCorso", "Anno di corso", sctInteger, 50}}},
      {"SELECT TSez.iSezId, TSez.sSezLDesc, TSez.sSezSDesc, TSez.dDelete, TSez.iLocked FROM TSez_Sezioni TSez "
       "WHERE (TSez.dDelete IS NULL) ORDER BY TSez.sSezLDesc",
       {{"sSezLDesc", "Descrizione", sctText, 100}, {"sSezSDesc", "Sigla", sctText, 50}}},
      {"SELECT TSpe.iSpeId, TSpe.sSpeDesc, TSpe.sSpeCod, TSpe.dDelete, TSpe.iLocked, TSpe.dInsert FROM "
       "TSpe_Sperimentaz TSpe WHERE (TSpe.dDelete IS NULL) ORDER BY TSpe.sSpeDesc",
       {{"sSpeDesc", "Descrizione", sctText, maxSize}, {"sSpeCod", "Sigla", sctText, 100}}},
      {"SELECT TDpl.iDplId, TDpl.sDplLDesc, TDpl.sDplSDesc FROM TDpl_Diplomi TDpl ORDER BY TDpl.sDplLDesc",
       {{"sDplLDesc", "Descrizione", sctText, maxSize}, {"sDplSDesc", "Sigla", sctText, maxSize}}},
      {"SELECT TCld.iCldId, TCld.sCldLDesc, TCld.sCldSDesc FROM TCld_Clas_Debiti TCld ORDER BY TCld.sCldLDesc",
       {{"sCldLDesc", "Descrizione", sctText, maxSize}, {"sCldSDesc", "Sigla", sctText, maxSize}}},
  };
  return tables.at(size_t(kind));
}

}  // namespace

int qpcSchoolYearOf(const QDate &today) { return today.month() >= 9 ? today.year() : today.year() - 1; }

TdmqpcActivations::TdmqpcActivations(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("dmqpcActivations"));
  xafClassi = makeCommand("xafClassi", QStringLiteral("Classi"), "TfmqpcClassi", 2, 0, false, 1);
  xafPianiStudio = makeCommand("xafPianiStudio", QStringLiteral("Piani di studio"), "TfmqpcPianiStudio", 1, 0, false, 2);
  xafCMD = makeCommand("xafCMD", QStringLiteral("Classi Materie Docenti"), "TfmqpcCMD", 3, -1, false, 3);
  xafMaterie = makeCommand("xafMaterie", QStringLiteral("Materie"), "TfmqpcMaterie", 0, 0, false, 4);
  xafIndirizzi = makeCommand("xafIndirizzi", QStringLiteral("Indirizzi"), "TfmqpcIndirizzi", 5, 0, false, 5);
  xafSperimentazioni =
      makeCommand("xafSperimentazioni", QStringLiteral("Sperimentazioni"), "TfmqpcSimpleTabEdit", 4, 0, true, 6);
  xafDiplomi = makeCommand("xafDiplomi", QStringLiteral("Diplomi"), "TfmqpcSimpleTabEdit", 6, -1, true, 7);
  xafAnniCorso = makeCommand("xafAnniCorso", QStringLiteral("Anni di corso"), "TfmqpcSimpleTabEdit", 2, 0, true, 8);
  xafSezioni = makeCommand("xafSezioni", QStringLiteral("Sezioni"), "TfmqpcSimpleTabEdit", 3, 0, true, 9);
  xafAreeDisciplinari =
      makeCommand("xafAreeDisciplinari", QStringLiteral("Aree disciplinari"), "TfmqpcSimpleTabEdit", 1, 0, true, 10);
  xafOreSettimanali =
      makeCommand("xafOreSettimanali", QStringLiteral("Ore settimanali"), "TfmqpcSimpleTabEdit", 0, 0, true, 11);
  xafAnniScol = makeCommand("xafAnniScol", QStringLiteral("Inizio e fine delle lezioni"), "TfmqpcAnniScol", 0, -1, false, 13);
  xafClasDebiti =
      makeCommand("xafClasDebiti", QStringLiteral("Classificazione debiti"), "TfmqpcSimpleTabEdit", 7, -1, true, -1);

  xarReport = new TZfAttReport(this);
  xarReport->setObjectName(QStringLiteral("xarReport"));
  xarReport->SetCodAppl(QStringLiteral("QVR"));
  xarReport->SetOrder(0);
  xarReport->SetHelpFile(qpcFileHelp);
  commands << xarReport;

  xafClassi->OnInizializedForm = [this](QWidget *f, TZfAttForm *c) { xafClassiInizializedForm(f, c); };
  xafCMD->OnInizializedForm = [this](QWidget *f, TZfAttForm *c) { xafCMDInizializedForm(f, c); };
  xafPianiStudio->OnInizializedForm = [this](QWidget *f, TZfAttForm *c) { xafPianiStudioInizializedForm(f, c); };
  xafAnniScol->OnInizializedForm = [this](QWidget *f, TZfAttForm *c) { xafAnniScolInizializedForm(f, c); };
  for (TZfAttForm *table : {xafSperimentazioni, xafDiplomi, xafAnniCorso, xafSezioni, xafAreeDisciplinari,
                            xafOreSettimanali, xafClasDebiti}) {
    table->BeforeExecute = [this](TZfAttForm *c, bool &e) { xafTabsBeforeExecute(c, e); };
    table->OnInizializedForm = [this](QWidget *f, TZfAttForm *c) { xafTabsInizializedForm(f, c); };
  }
  // A window whose class the module does not hold (yet) is refused with a message, not with a failure.
  for (TZfAttBase *base : commands) {
    auto *command = qobject_cast<TZfAttForm *>(base);
    if (!command) continue;
    command->OnInizializedForm = [this, inner = command->OnInizializedForm](QWidget *f, TZfAttForm *c) {
      if (inner) inner(f, c);
      OfferTableEditors(f, c);
    };
    command->BeforeExecute = [before = command->BeforeExecute](TZfAttForm *c, bool &execute) {
      if (!GetClass(c->ClasseForm())) {
        ZfMessageBox(QStringLiteral("Operazione non disponibile qui."), MB_OK | MB_ICONINFORMATION);
        execute = false;
        return;
      }
      if (before) before(c, execute);
    };
  }

  dmqpcDataSets = new TdmqpcDataSets(this);
  dmqpcActivations = this;
}

TdmqpcActivations::~TdmqpcActivations() {
  delete dmqpcDataSets;
  dmqpcDataSets = nullptr;
  if (dmqpcActivations == this) dmqpcActivations = nullptr;
}

TZfAttForm *TdmqpcActivations::makeCommand(const char *name, const QString &caption, const char *classeForm, int order,
                                           int image, bool multipleInstance, int helpContext) {
  auto *command = new TZfAttForm(this);
  command->setObjectName(QLatin1String(name));
  command->SetCaption(caption);
  command->SetClasseForm(QLatin1String(classeForm));
  command->SetOrder(order);
  command->SetImageIndex(image);
  command->SetMultipleInstance(multipleInstance);
  command->SetModalForm(false);
  command->SetShortCut(QKeySequence());
  command->SetVisible(true);
  command->SetEnabled(true);
  command->SetHelpFile(qpcFileHelp);
  command->SetHelpContext(helpContext);
  commands << command;
  return command;
}

QList<TZfAttBase *> TdmqpcActivations::Commands() const { return commands; }

void TdmqpcActivations::xafClassiInizializedForm(QWidget *form, TZfAttForm *) {
  fmqpcClassi = form;
  if (dmqpcDataSets) dmqpcDataSets->SetClassiForm(form);
}

void TdmqpcActivations::xafCMDInizializedForm(QWidget *form, TZfAttForm *) {
  fmqpcCMD = form;
  if (dmqpcDataSets) dmqpcDataSets->SetCMDForm(form);
}

void TdmqpcActivations::xafPianiStudioInizializedForm(QWidget *form, TZfAttForm *) { fmqpcPianiStudio = form; }

void TdmqpcActivations::xafAnniScolInizializedForm(QWidget *form, TZfAttForm *) {
  auto *years = qobject_cast<TfmqpcAnniScol *>(form);
  if (!years) return;
  TZfQueryCollection *dataSet = years->frqpcAnniScolastici->DataSet();
  if (!dataSet) return;
  if (!dataSet->Active()) dataSet->Open();
  // The current school year is a key: the window opens on that row. Without one, on the year of today's date.
  bool located = false;
  try {
    bool ok = false;
    const int key = GetZfuParamValue(QStringLiteral("ZFUP_AnsId")).toInt(&ok);
    located = ok && dataSet->Locate(QStringLiteral("iAnsId"), key);
  } catch (...) {
    located = false;
  }
  if (!located) dataSet->Locate(QStringLiteral("iAnsValore"), qpcSchoolYearOf(QDate::currentDate()));
}

void TdmqpcActivations::xafTabsBeforeExecute(TZfAttForm *command, bool &execute) {
  for (QWidget *form : ZfOpenForms()) {
    if (form->windowTitle() != command->Caption()) continue;
    execute = false;
    ZfBringToFront(form);
    return;
  }
}

int TdmqpcActivations::TabType(const TZfAttForm *command) const {
  const QList<const TZfAttForm *> kinds = {xafOreSettimanali, xafAreeDisciplinari, xafAnniCorso, xafSezioni,
                                           xafSperimentazioni, xafDiplomi, xafClasDebiti};
  return int(kinds.indexOf(command));
}

void TdmqpcActivations::OfferTableEditors(QWidget *form, const TZfAttForm *opener) const {
  const std::pair<const char *, TZfAttForm *> editors[] = {
      {"xdliAcsId", xafAnniCorso},         {"xdliSezId", xafSezioni},    {"xdliIndId", xafIndirizzi},
      {"xdliPstId", xafPianiStudio},       {"xdliMatRmaId", xafMaterie}, {"xdliOanId", xafOreSettimanali},
      {"xdliAdiId", xafAreeDisciplinari},  {"xdliDplId", xafDiplomi},    {"xdliCldId", xafClasDebiti}};
  for (TZfDBLookupEdit *lookup : form->findChildren<TZfDBLookupEdit *>()) {
    for (const auto &[name, command] : editors) {
      if (lookup->objectName() != QLatin1String(name) || command == opener) continue;
      lookup->SetTableEditor(command->Caption(), [command] { command->Execute(); });
    }
  }
}

void TdmqpcActivations::xafTabsInizializedForm(QWidget *form, TZfAttForm *command) {
  auto *table = qobject_cast<TfmqpcSimpleTabEdit *>(form);
  if (!table) return;
  const int kind = TabType(command);
  if (kind < 0) return;
  table->setWindowTitle(command->Caption());
  ExecSimpleTable(table->frqpcSimpleTab, kind);
}

void TdmqpcActivations::ExecSimpleTable(TfrZfSimpleTabEdit *frame, int kind) {
  if (kind < ttOreSett || kind > ttClasDebiti) return;
  const TqpcSimpleTable &table = simpleTable(kind);
  frame->SetQuery(QString::fromUtf8(table.query));
  for (const TqpcSimpleTable::Column &column : table.columns) {
    std::function<void(QWidget *)> onCreate;
    if (kind == ttSezioni) onCreate = &TdmqpcActivations::TabsCtrlCreate;
    frame->AddColumn(QLatin1String(column.field), QString::fromUtf8(column.caption), column.type, column.size,
                     onCreate);
  }
  frame->Execute();
}

void TdmqpcActivations::TabsCtrlCreate(QWidget *control) {
  if (auto *edit = qobject_cast<TZfDBEdit *>(control)) edit->SetCharCase(ecNormal);
}
