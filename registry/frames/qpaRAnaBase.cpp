// The person main frame: construction, layout, show options and the controls' own handlers.

#include "registry/frames/qpaRAnaBase.h"

#include "host/controls/ZfActionList.h"
#include "host/controls/ZfDBCheckBox.h"
#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfSQLConnection.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "host/support/ZfCodiceFiscale.h"
#include "host/interaction/ZfClassRegistry.h"
#include "registry/data/qpaDAuxAna.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaDDBFilter.h"
#include "registry/data/qpaUFilterSentence.h"
#include "registry/data/qpaUKonst.h"
#include "registry/data/qpaUPlaceLists.h"
#include "registry/frames/qpaAnaBaseFormIntf.h"

#include <QApplication>
#include <QDialog>
#include <functional>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

QLabel *newLabel(const QString &name, const QString &caption, QWidget *parent) {
  auto *label = new QLabel(caption, parent);
  label->setObjectName(name);
  return label;
}

template <class T>
T *named(T *widget, const QString &name) {
  widget->setObjectName(name);
  return widget;
}

bool lowCaseNames() {
  try {
    return xgvmGlobalVar.GetValues(QStringLiteral("PQPA_LOWCASE_NAMES")).toString().trimmed().compare(
               QLatin1String("SI"), Qt::CaseInsensitive) == 0;
  } catch (const EZfError &) {
    return false;
  }
}

}  // namespace

TfrAnaBase::TfrAnaBase(QWidget *owner) : TfrZfDBRWGrid(owner) {
  TestOwnerCorrectType(owner, QStringLiteral("TfrAnaBase"));
  setObjectName(QStringLiteral("frAnaSubject"));
  xdsPrf = new TZfDataSource(this);
  xdsPrf->setObjectName(QStringLiteral("xdsPrf"));
  xdsTsd = new TZfDataSource(this);
  xdsTsd->setObjectName(QStringLiteral("xdsTsd"));

  buildDetailPage();
  buildActions();

  // The module's version is for the technician: it shows when the pointer rests on the corner of the page.
  laQpaVersion->setToolTip(QStringLiteral("Versione del modulo anagrafico: 1.22.1"));
  const TZfCharCase nameCase = lowCaseNames() ? ecNormal : ecUpperCase;
  xdeCognome->SetCharCase(nameCase);
  xdeNome->SetCharCase(nameCase);
  xdePerturba->hide();
  laPerturba->setVisible(qqoZfGlobConn && qqoZfGlobConn->Connected() && qqoZfGlobConn->AccessProfile(960));
  DisplayInfoReset();
  setupLookups();

  connect(xdsPrf, &TZfDataSource::StateChange, this, [this] { detailSourceStateChange(xdsPrf); });
  connect(xdsTsd, &TZfDataSource::StateChange, this, [this] { detailSourceStateChange(xdsTsd); });
  connect(xdeCodFiscale, &QLineEdit::textChanged, this, [this] { xdeCodFiscaleChange(); });
  grFrame->OnSearch = [this](TZfDBGrid *, const QString &field, const QString &text) {
    return searchGrid(field, text);
  };
  // The list and the person's page are two labelled tabs; a click or Alt and the letter runs the find command, which
  // checks the row being edited and sizes the window's panes, so the pages change only through it.
  QTabBar *pages = pcMain->tabBar();
  pcMain->setTabText(pcMain->indexOf(tsGrid), QStringLiteral("&Elenco"));
  pcMain->setTabToolTip(pcMain->indexOf(tsGrid),
                        QStringLiteral("Elenco delle persone del filtro, a tutta altezza (Alt+E o Ctrl+Maiusc+T)"));
  pcMain->setTabText(pcMain->indexOf(tsDetail), QStringLiteral("&Dettaglio"));
  pcMain->setTabToolTip(pcMain->indexOf(tsDetail),
                        QStringLiteral("La scheda della persona scelta (Alt+D, Ctrl+Maiusc+T o Invio nell'elenco)"));
  pages->setFocusPolicy(Qt::NoFocus);
  pages->show();
  pages->installEventFilter(this);
  connect(acFind, &QAction::changed, pages, [this, pages] { pages->setEnabled(acFind->isEnabled()); });
  tsDetail->installEventFilter(this);
  paBaseFilter->installEventFilter(this);
  laPerturba->installEventFilter(this);
  paEnd->installEventFilter(this);
}

void TfrAnaBase::buildDetailPage() {
  auto *grid = new QGridLayout(tsDetail);
  laCognome = newLabel(QStringLiteral("laCognome"), QStringLiteral("Cognome"), tsDetail);
  xdeCognome = named(new TZfDBEdit(tsDetail), QStringLiteral("xdeCognome"));
  laNome = newLabel(QStringLiteral("laNome"), QStringLiteral("Nome"), tsDetail);
  xdeNome = named(new TZfDBEdit(tsDetail), QStringLiteral("xdeNome"));
  laDataNascita = newLabel(QStringLiteral("laDataNascita"), QStringLiteral("Data di nascita"), tsDetail);
  xdeDataNascita = named(new TZfDBDateEdit(tsDetail), QStringLiteral("xdeDataNascita"));
  laLocoNas = newLabel(QStringLiteral("laLocoNas"), QStringLiteral("Luogo di nascita"), tsDetail);
  xdcLocoNas = named(new TZfDBLookupEdit(tsDetail), QStringLiteral("xdcLocoNas"));
  laSex = newLabel(QStringLiteral("laSex"), QStringLiteral("Sesso/Stato civile"), tsDetail);
  xdlSex = named(new TZfDBLookupEdit(tsDetail), QStringLiteral("xdlSex"));
  // Wide enough for the longest entry, "Non specificato", with the list button.
  xdlSex->setFixedWidth(xdlSex->fontMetrics().horizontalAdvance(QStringLiteral("Non specificato")) + 40);
  xdlStatoCivile = named(new TZfDBLookupEdit(tsDetail), QStringLiteral("xdlStatoCivile"));
  laVivo = newLabel(QStringLiteral("laVivo"), QStringLiteral("Vivente/non vivente"), tsDetail);
  xdlVivo = named(new TZfDBLookupEdit(tsDetail), QStringLiteral("xdlVivo"));
  xdlVivo->setFixedWidth(150);
  laCodFisc = newLabel(QStringLiteral("laCodFisc"), QStringLiteral("Codice fiscale"), tsDetail);
  xdeCodFiscale = named(new TZfDBEdit(tsDetail), QStringLiteral("xdeCodFiscale"));
  QFont bold = xdeCodFiscale->font();
  bold.setBold(true);
  xdeCodFiscale->setFont(bold);
  xdeCodFiscale->SetCharCase(ecUpperCase);
  buCFRecalc = named(new QPushButton(QStringLiteral("..."), tsDetail), QStringLiteral("buCFRecalc"));
  buCFRecalc->setToolTip(QStringLiteral("Ricalcolo del codice fiscale"));
  buCFRecalc->setFixedWidth(28);
  laErrCodFisc = newLabel(QStringLiteral("laErrCodFisc"), QString(), tsDetail);
  laAnaCagCode = newLabel(QStringLiteral("laAnaCagCode"), QStringLiteral("Codice anagrafico"), tsDetail);
  xdeAnaCagCode = named(new TZfDBEdit(tsDetail), QStringLiteral("xdeAnaCagCode"));
  xdeAnaCagCode->SetCharCase(ecUpperCase);
  laPrivacy = newLabel(QStringLiteral("laPrivacy"), QStringLiteral("Consenso\r\nD.Lgs 196/03"), tsDetail);
  xdcPrivacy = named(new TZfDBCheckBox(tsDetail), QStringLiteral("xdcPrivacy"));
  xdcPrivacy->SetDefaultChecked(false);
  laPerturba = newLabel(QStringLiteral("laPerturba"), QStringLiteral("<u>Codice di perturbazione</u>"), tsDetail);
  xdePerturba = named(new TZfDBEdit(tsDetail), QStringLiteral("xdePerturba"));
  xdePerturba->SetCharCase(ecUpperCase);
  xdePerturba->setFixedWidth(80);
  laQpaVersion = newLabel(QStringLiteral("laQpaVersion"), QString(), tsDetail);

  paTsdPrf = named(new QWidget(tsDetail), QStringLiteral("paTsdPrf"));
  auto *tsdPrf = new QHBoxLayout(paTsdPrf);
  tsdPrf->setContentsMargins(0, 0, 0, 0);
  laTsd = newLabel(QStringLiteral("laTsd"), QStringLiteral("Titolo di studio"), paTsdPrf);
  xdlTsd = named(new TZfDBLookupEdit(paTsdPrf), QStringLiteral("xdlTsd"));
  laPrf = newLabel(QStringLiteral("laPrf"), QStringLiteral("Professione"), paTsdPrf);
  xdlPrf = named(new TZfDBLookupEdit(paTsdPrf), QStringLiteral("xdlPrf"));
  tsdPrf->addWidget(laTsd);
  tsdPrf->addWidget(xdlTsd, 1);
  tsdPrf->addWidget(laPrf);
  tsdPrf->addWidget(xdlPrf, 1);
  paEnd = named(new QWidget(tsDetail), QStringLiteral("paEnd"));
  paEnd->setFocusPolicy(Qt::TabFocus);
  paEnd->setFixedSize(2, 2);

  auto *sexRow = new QHBoxLayout;
  sexRow->addWidget(xdlSex);
  sexRow->addWidget(xdlStatoCivile, 1);
  auto *codeRow = new QHBoxLayout;
  codeRow->addWidget(xdeCodFiscale, 1);
  codeRow->addWidget(buCFRecalc);
  codeRow->addWidget(laErrCodFisc);
  auto *perturbaRow = new QHBoxLayout;
  perturbaRow->addWidget(xdcPrivacy);
  perturbaRow->addStretch(1);
  perturbaRow->addWidget(laPerturba);
  perturbaRow->addWidget(xdePerturba);

  grid->addWidget(laCognome, 0, 0);
  grid->addWidget(xdeCognome, 0, 1);
  grid->addWidget(laNome, 0, 2);
  grid->addWidget(xdeNome, 0, 3);
  grid->addWidget(laDataNascita, 1, 0);
  grid->addWidget(xdeDataNascita, 1, 1);
  grid->addWidget(laLocoNas, 1, 2);
  grid->addWidget(xdcLocoNas, 1, 3);
  grid->addWidget(laSex, 2, 0);
  grid->addLayout(sexRow, 2, 1);
  grid->addWidget(laVivo, 2, 2);
  grid->addWidget(xdlVivo, 2, 3);
  grid->addWidget(laCodFisc, 3, 0);
  grid->addLayout(codeRow, 3, 1);
  grid->addWidget(laAnaCagCode, 3, 2);
  grid->addWidget(xdeAnaCagCode, 3, 3);
  grid->addWidget(laPrivacy, 4, 0);
  grid->addLayout(perturbaRow, 4, 1, 1, 3);
  grid->addWidget(paTsdPrf, 5, 0, 1, 4);
  grid->addWidget(laQpaVersion, 6, 3, Qt::AlignRight);
  grid->addWidget(paEnd, 6, 0);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(7, 1);

  const std::pair<TZfDataControl *, const char *> bindings[] = {
      {xdeCognome, "SANACOGNOME"},     {xdeNome, "SANANOME"},         {xdeDataNascita, "DANANASCITA"},
      {xdcLocoNas, "ISRPCIDCOM"},      {xdlSex, "ISEXID"},            {xdlStatoCivile, "ISTCSEXID"},
      {xdeCodFiscale, "SANACODFISCALE"}, {xdeAnaCagCode, "SANACAGCODE"}, {xdlVivo, "IVOMID"},
      {xdcPrivacy, "LANACONSPRIVACY"}, {xdePerturba, "SANAPWPERT"}};
  for (const auto &[control, field] : bindings) {
    control->SetDataSource(xdsMain);
    control->SetDataField(QLatin1String(field));
  }
  xdlTsd->SetDataSource(xdsTsd);
  xdlTsd->SetDataField(QStringLiteral("ITSDLEGTSDID"));
  xdlPrf->SetDataSource(xdsPrf);
  xdlPrf->SetDataField(QStringLiteral("IPRFLEGPRFID"));

  xdeCognome->OnValidate = [this](QWidget *, bool &valid, QString &message) {
    validateNotEmpty(xdeCognome, QStringLiteral("Il cognome non può essere vuoto"), valid, message);
  };
  xdeNome->OnValidate = [this](QWidget *, bool &valid, QString &message) {
    validateNotEmpty(xdeNome, QStringLiteral("Il nome non può essere vuoto"), valid, message);
  };
  xdePerturba->OnValidate = [this](QWidget *, bool &valid, QString &message) {
    validateNotEmpty(xdeNome, QStringLiteral("Il nome non può essere vuoto"), valid, message);
  };
  xdeDataNascita->OnValidate = [this](QWidget *, bool &valid, QString &message) { validateBirthDate(valid, message); };
  xdeAnaCagCode->OnValidate = [this](QWidget *, bool &valid, QString &message) { validateCagCode(valid, message); };
}

void TfrAnaBase::validateNotEmpty(TZfDBEdit *edit, const QString &message, bool &valid, QString &text) {
  if (!edit->text().trimmed().isEmpty()) return;
  valid = false;
  text = message;
}

QVariant TfrAnaBase::birthDate() const {
  const QDate date = xdeDataNascita->Date();
  return date.isValid() ? QVariant(date) : ZfNullOf(TZfFieldType::Date);
}

// A registry code is a number of at most ten digits.
void TfrAnaBase::validateCagCode(bool &valid, QString &text) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]{0,10}$"));
  if (digits.match(xdeAnaCagCode->text().trimmed()).hasMatch()) return;
  valid = false;
  text = QStringLiteral("Il codice anagrafico può contenere solo cifre, al massimo dieci.");
}

void TfrAnaBase::setupLookups() {
  xdlSex->SetListSQL(QStringLiteral("SELECT sex.ISEXID, sex.SSEXLDESC FROM TSEX_SESSO sex WHERE (##WHERE##)"));
  xdlSex->SetKeyField(QStringLiteral("sex.ISEXID"));
  xdlSex->SetListField(QStringLiteral("SSEXLDESC"));
  xdlStatoCivile->SetListSQL(QStringLiteral(
      "SELECT DISTINCT stcsex.ISTCSEXID, stcold.SSTCOLDSDESC FROM TSTCSEX stcsex INNER JOIN TSTCOLD stcold ON "
      "(stcold.ISTCOLDID = stcsex.ISTCOLDID) WHERE (##WHERE##)"));
  xdlStatoCivile->SetKeyField(QStringLiteral("stcsex.ISTCSEXID"));
  xdlStatoCivile->SetListField(QStringLiteral("SSTCOLDSDESC"));
  // The statement qualifies the deletion mark through the alias its FROM declares. Among the periods of a name the
  // one valid on the birth date comes first, so typing or searching the name takes it.
  xdcLocoNas->SetListSQL(
      QStringLiteral(
          "SELECT srpc.isrpcid, com.scomdesc, pro.sprosigla, srpc.ssrpccodcata, stacom.scomstadesc sComProv, "
          "nullcom.scomstadesc sComune, srpc.istaid, srpc.dstart, srpc.dend, (srpc.dend - srpc.dend) + 1 AS "
          "ISNOTACTIVE FROM tsrpc srpc inner JOIN tpro_province pro ON pro.iproid = srpc.iproid inner join "
          "tsta_stati sta on sta.istaid = srpc.istaid left JOIN tcom_comuni com ON com.icomid = srpc.icomid, "
          "pzfl_comsta(sta.sstaldesc, pro.sprosigla, com.scomdesc) stacom, pzfl_comsta(sta.sstaldesc, null, "
          "com.scomdesc) nullcom WHERE (srpc.ddelete IS NULL) AND ##WHERE##") +
      QpaPlaceOrder(QStringLiteral("CAST(:%1 AS DATE)").arg(QpaBirthDateParam())));
  xdcLocoNas->LookupDataSet()->BeforeOpen = [this](TZfQueryCollection *list) {
    list->AddParam(QpaBirthDateParam(), TZfFieldType::Date).SetValue(birthDate());
  };
  // A birth date changed reorders the periods: the list is read again when next needed. A date that empties while
  // the person list is read again leaves the list as it is, so the same person's place is not read again.
  connect(xdeDataNascita->DataLink(), &TZfDataLink::ValueChanged, this, [this] {
    TZfParam *bound = xdcLocoNas->LookupDataSet()->FindParam(QpaBirthDateParam());
    const bool listGone = !DataSet() || !DataSet()->Active();
    if (bound && !listGone && bound->Value() != birthDate()) xdcLocoNas->SetListSQL(xdcLocoNas->ListSQL());
  });
  xdcLocoNas->SetKeyField(QStringLiteral("srpc.isrpcid"));
  xdcLocoNas->SetListField(QStringLiteral("SCOMPROV"));
  xdcLocoNas->SetSearchField(QStringLiteral("SCOMDESC"));
  if (GetClass(QStringLiteral("TfmQpaSearchLoco"))) xdcLocoNas->SetSearchFormClass(QStringLiteral("TfmQpaSearchLoco"));
  xdlVivo->SetListSQL(QStringLiteral("SELECT iVomID, sVomDesc FROM TVom_VivoMorto WHERE (##WHERE##)"));
  xdlVivo->SetKeyField(QStringLiteral("iVomID"));
  xdlVivo->SetListField(QStringLiteral("sVomDesc"));
  xdlTsd->SetListSQL(QStringLiteral(
      "SELECT TLT.ITSDLEGTSDID, TSD.STSDSDESC FROM TTSDLEGTSD TLT INNER JOIN TTSD_TITOLOSTUDI TSD ON (TLT.ITSDID = "
      "TSD.ITSDID) WHERE (TSD.DDELETE IS NULL) AND (TLT.DDELETE IS NULL) AND (##WHERE##)"));
  xdlTsd->SetKeyField(QStringLiteral("TLT.ITSDLEGTSDID"));
  xdlTsd->SetListField(QStringLiteral("STSDSDESC"));
  xdlPrf->SetListSQL(QStringLiteral(
      "SELECT PLP.IPRFLEGPRFID, PRF.SPRFSDESC, PL.SPRFLEGSDESC FROM TPRFLEGPRF PLP INNER JOIN TPRF_PROFESSIONI PRF ON "
      "(PLP.IPRFID = PRF.IPRFID) INNER JOIN TPRFLEG PL ON (PLP.IPRFLEGID = PL.IPRFLEGID) WHERE (PRF.DDELETE IS NULL) "
      "AND (PLP.DDELETE IS NULL) AND (##WHERE##)"));
  xdlPrf->SetKeyField(QStringLiteral("PLP.IPRFLEGPRFID"));
  xdlPrf->SetListField(QStringLiteral("SPRFSDESC"));

  for (TZfDBLookupEdit *lookup : {xdlSex, xdlVivo, xdcLocoNas, xdlStatoCivile})
    lookup->OnShowSearchForm = [this](TZfDBLookupEdit *sender, IZfSearchDialog *form) {
      showSearchForm(sender, form);
    };
  for (TZfDBLookupEdit *lookup : {xdlTsd, xdlPrf})
    lookup->OnShowSearchForm = [this](TZfDBLookupEdit *sender, IZfSearchDialog *form) {
      showTsdPrfSearchForm(sender, form);
    };
  xdcLocoNas->OnSetSearchQuery = [](TZfDBLookupEdit *, IZfSearchDialog *form, QString &query) {
    // The place search lists one state at a time: the state chosen above its list.
    if (form->Dialog()->metaObject()->indexOfMethod("SetStatoId(int)") >= 0)
      query.replace(query.indexOf(QStringLiteral("##WHERE##")), 9, QpaStateCondition());
  };
  xdlSex->OnSetSearchQuery = [](TZfDBLookupEdit *, IZfSearchDialog *, QString &query) {
    query.replace(QStringLiteral("##WHERE##"), QStringLiteral("(1=1)"));
  };
  // The sex and civil-status lists are small and always needed: read them at once.
  if (qqoZfGlobConn && qqoZfGlobConn->Connected()) {
    ZfTry([this] {
      xdlSex->RefreshList();
      xdlStatoCivile->RefreshList();
    });
  }
}

// ---- Show options ----

void TfrAnaBase::SetShowStc(bool show) {
  if (show != showStc) {
    showStc = show;
    xdlStatoCivile->setVisible(show);
    if (show) {
      xdlSex->setFixedWidth(90);
      laSex->setText(QStringLiteral("Sesso/Stato civile"));
    } else {
      xdlSex->setFixedWidth(xdlVivo->width());
      laSex->setText(QStringLiteral("Sesso"));
      xdlStatoCivile->SetDataSource(nullptr);
    }
  }
  if (showStc) xdlStatoCivile->SetDataSource(xdsMain);
}

void TfrAnaBase::SetShowVom(bool show) {
  showVom = show;
  xdlVivo->setVisible(show);
  laVivo->setVisible(show);
}

void TfrAnaBase::SetShowTsd(bool show) {
  if (show == showTsd) return;
  showTsd = show;
  paTsdPrf->setVisible(showTsd || showPrf);
  laTsd->setVisible(show);
  xdlTsd->setVisible(show);
}

void TfrAnaBase::SetShowPrf(bool show) {
  if (show == showPrf) return;
  showPrf = show;
  paTsdPrf->setVisible(showTsd || showPrf);
  laPrf->setVisible(show);
  xdlPrf->setVisible(show);
}

void TfrAnaBase::SetShowPrivacyCk(bool show) {
  showPrivacyCk = show;
  xdcPrivacy->setVisible(show);
  laPrivacy->setVisible(show);
}

void TfrAnaBase::DisplayInfoReset() {
  SetInfoCaption(QString());
  SetInfoLongText(QString());
  SetInfoWidth(10);
}

// ---- Data changes ----

void TfrAnaBase::xdsMainDataChange(const QString &field) {
  TfrZfDBRWGrid::xdsMainDataChange(field);
  if (!field.isEmpty()) return;
  TZfQueryCollection *list = DataSet();
  const int person = list && list->Active() && !list->IsEmpty() && xdsMain->State() != TZfDataSource::dsInsert
                         ? list->FieldByName(QStringLiteral("ianaid")).AsInteger()
                         : 0;
  if (showPrf) reopenDetail(xdsPrf, person);
  if (showTsd) reopenDetail(xdsTsd, person);
  SetBaseFilterCaption();
  updateWritingCommands();
}

void TfrAnaBase::reopenDetail(TZfDataSource *source, int person) {
  TZfQueryCollection *dataSet = source->DataSet();
  if (!dataSet || dataSet->CommandText().isEmpty() || source->State() != TZfDataSource::dsBrowse) return;
  if (dataSet->Params().empty()) dataSet->CreateParams();
  if (dataSet->Params().empty()) return;
  if (dataSet->Active() && dataSet->Params().front().Value().toInt() == person) return;
  dataSet->Close();
  dataSet->Params().front().SetValue(person);
  // A person not saved yet, or saved just now, has no profession or study title to read: the list starts empty
  // without asking the server, and takes the rows the user adds.
  if (person == 0 || savingNewPerson)
    dataSet->OpenEmpty();
  else
    dataSet->Open();
}

// A new person shows at once the next registry code of the category.
void TfrAnaBase::xdsMainStateChange() {
  TfrZfDBRWGrid::xdsMainStateChange();
  const int state = xdsMain->State();
  const bool started = state == TZfDataSource::dsInsert && lastMainState != TZfDataSource::dsInsert;
  lastMainState = state;
  if (started && dataModule())
    xdeAnaCagCode->SetValue(dataModule()->dmAuxAna->NuovaMatricolaGet(filterCategory()));
}

void TfrAnaBase::xacInsertExecute() {
  TfrZfDBRWGrid::xacInsertExecute();
  // A new person has no profession or study title yet.
  for (TZfDataSource *source : {xdsPrf, xdsTsd})
    if (TZfQueryCollection *dataSet = source->DataSet(); dataSet && dataSet->Active()) reopenDetail(source, 0);
}

// Changing the profession or the study title of a person in browse state starts the edit of the person.
void TfrAnaBase::detailSourceStateChange(TZfDataSource *source) {
  if (source->State() == TZfDataSource::dsBrowse || xdsMain->State() != TZfDataSource::dsBrowse) return;
  TZfQueryCollection *list = DataSet();
  if (!list || !list->Active()) return;
  if (list->IsEmpty())
    list->Insert();
  else
    list->Edit();
}

// The checks of the identity fields run before every save, also for fields the user never entered: a refused
// field is reported, gets the focus, and the save does not start (everything typed stays).
void TfrAnaBase::checkBeforePost() {
  if (xdsMain->State() == TZfDataSource::dsBrowse) return;
  const std::pair<QWidget *, std::function<void(bool &, QString &)>> checks[] = {
      {xdeCognome, [this](bool &v, QString &m) { validateNotEmpty(xdeCognome, QStringLiteral("Il cognome non può essere vuoto"), v, m); }},
      {xdeNome, [this](bool &v, QString &m) { validateNotEmpty(xdeNome, QStringLiteral("Il nome non può essere vuoto"), v, m); }},
      {xdeDataNascita, [this](bool &v, QString &m) { validateBirthDate(v, m); }},
      {xdeAnaCagCode, [this](bool &v, QString &m) { validateCagCode(v, m); }},
  };
  for (const auto &[control, check] : checks) {
    bool valid = true;
    QString message;
    check(valid, message);
    if (valid) continue;
    ZfMessageBox(message, MB_OK | MB_ICONERROR);
    if (control->isVisible() && control->isEnabled()) control->setFocus(Qt::OtherFocusReason);
    ZfAbort();
  }
}

void TfrAnaBase::validateBirthDate(bool &valid, QString &text) {
  if (!xdeDataNascita->text().trimmed().isEmpty() && xdeDataNascita->Date().isValid()) return;
  valid = false;
  text = QStringLiteral("La data di nascita non può essere vuota");
}

void TfrAnaBase::xacPostExecute() {
  if (!UpdateRecord()) ZfAbort();
  checkBeforePost();
  {
    savingNewPerson = xdsMain->State() == TZfDataSource::dsInsert;
    const auto saved = qScopeGuard([this] { savingNewPerson = false; });
    TfrZfDBRWGrid::xacPostExecute();
  }
  // A new profession or study-title row belongs to the person just saved.
  const int person = dataModule() ? dataModule()->GetValueIAnaId() : 0;
  for (TZfDataSource *source : {xdsPrf, xdsTsd}) {
    if (source->State() == TZfDataSource::dsBrowse) continue;
    if (source->State() == TZfDataSource::dsInsert && source->FieldValue(QStringLiteral("IANAID")).isNull() && person > 0)
      source->SetFieldValue(QStringLiteral("IANAID"), person);
    source->Post();
  }
  // The saved row must carry the keys of its category and civil-status rows, or the next change of the person
  // would not find them; a list that did not read the row back after the save reads itself again.
  if (savedRowLacksKeys()) xacRefreshExecute();
}

void TfrAnaBase::xacCancelExecute() {
  TfrZfDBRWGrid::xacCancelExecute();
  for (TZfDataSource *source : {xdsPrf, xdsTsd})
    if (source->State() != TZfDataSource::dsBrowse) source->Cancel();
}

bool TfrAnaBase::savedRowLacksKeys() {
  TZfQueryCollection *list = DataSet();
  if (!list || !list->Active() || list->IsEmpty()) return false;
  const auto empty = [list](const char *name) {
    const TZfDataField *field = list->FindField(QLatin1String(name));
    return field && field->AsInteger() <= 0;
  };
  return empty("IANACAGID") || (!empty("ISTCSEXID") && empty("IANASTCID"));
}

void TfrAnaBase::xdeCodFiscaleChange() {
  const QString code = xdeCodFiscale->text();
  if (code.isEmpty()) {
    laErrCodFisc->clear();
    laCodFisc->setStyleSheet(QString());
    xdeCodFiscale->setStyleSheet(QString());
    return;
  }
  const bool valid = ControlCodiceFiscale(code);
  const QString red = QStringLiteral("color: red;");
  laCodFisc->setStyleSheet(valid ? QString() : red);
  xdeCodFiscale->setStyleSheet(valid ? QString() : red);
  laErrCodFisc->setStyleSheet(valid ? QStringLiteral("color: green;") : red);
  laErrCodFisc->setText(valid ? QStringLiteral("Corretto") : QStringLiteral("Errato"));
}

// ---- Events ----

bool TfrAnaBase::eventFilter(QObject *watched, QEvent *event) {
  if (watched == tsDetail && event->type() == QEvent::MouseButtonPress) {
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (TdmModAnaDB *data = dataModule())
      ZfTry([&] { data->GetCurrentRecordInfo(DataSet(), mouse->modifiers(), mouse->buttons()); });
  } else if (watched == paBaseFilter && event->type() == QEvent::MouseButtonDblClick) {
    paBaseFilterDoubleClick();
    return true;
  } else if (watched == laPerturba && event->type() == QEvent::MouseButtonDblClick) {
    xdePerturba->setVisible(!xdePerturba->isVisible());
    return true;
  } else if (watched == pcMain->tabBar()) {
    if (const int page = pageAsked(event); page >= 0) {
      if (page != pcMain->currentIndex() && acFind->isEnabled()) acFind->trigger();
      return true;
    }
    if (event->type() == QEvent::Wheel) return true;
  } else if (watched == paEnd && event->type() == QEvent::FocusIn) {
    // Tab after the person's last field goes on to the detail page (and from there round to the person).
    if (static_cast<QFocusEvent *>(event)->reason() == Qt::BacktabFocusReason) {
      focusNextPrevChild(false);
    } else if (ownerForm()) {
      ZfTry([this] { acFrameChangeExecute(); });
    } else if (xdeCognome->isVisible() && xdeCognome->isEnabled()) {
      xdeCognome->setFocus(Qt::TabFocusReason);
    }
  }
  return TfrZfDBRWGrid::eventFilter(watched, event);
}

int TfrAnaBase::pageAsked(QEvent *event) const {
  QTabBar *pages = pcMain->tabBar();
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
    const auto *mouse = static_cast<QMouseEvent *>(event);
    return mouse->button() == Qt::LeftButton ? pages->tabAt(mouse->position().toPoint()) : -1;
  }
  if (event->type() == QEvent::Shortcut) {
    const QKeySequence key = static_cast<QShortcutEvent *>(event)->key();
    for (int i = 0; i < pages->count(); ++i)
      if (QKeySequence::mnemonic(pages->tabText(i)) == key) return i;
  }
  return -1;
}

void TfrAnaBase::paBaseFilterDoubleClick() {
  ZfMessageBox(QpaFilterSentence(filterDescription), MB_OK | MB_ICONINFORMATION);
}

void TfrAnaBase::showEvent(QShowEvent *event) {
  TfrZfDBRWGrid::showEvent(event);
  ZfTry([this] { ImpostaControlli(); });
}

IAnaBaseForm *TfrAnaBase::ownerForm() const {
  for (QObject *object = parent(); object; object = object->parent())
    if (auto *form = qobject_cast<IAnaBaseForm *>(object)) return form;
  return nullptr;
}

TdmModAnaDB *TfrAnaBase::dataModule() const {
  IAnaBaseForm *form = ownerForm();
  return form ? form->AnaDB() : nullptr;
}

TAnaFilterCAG TfrAnaBase::filterCategory() const {
  TdmModAnaDB *data = dataModule();
  return data ? data->GetAnaFilter_Filtro().Categoria : afi_CAG_None;
}
