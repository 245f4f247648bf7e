#include "registry/frames/qpaRAnaGpt.h"

#include "host/controls/ZfDBCheckBox.h"
#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/data/ZfQueryCollection.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDAuxAna.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUKonst.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/frames/qpaAnaBaseFormIntf.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

namespace {

// The persons of the registry with their category, as a filter of one parent or guardian starts from.
const QString personSelect = QStringLiteral(
    "SELECT DISTINCT ANA.iAnaId, ANA.sAnaCognome, ANA.sAnaNome, ANA.dAnaNascita, ANA.sAnaCodFiscale, ANA.iIOCtrlCode, "
    "ANA.sAnaCognomeNomeIdx, ANA.iSrpcID, ANA.iSrpcID AS iSrpcIDCom, ANA.iSrpcID AS iSrpcIDSta, SRPC.icomid, "
    "SRPC.istaid, ANACAG.iAnaCagId, ANACAG.sAnaCagCode, CAG.iCagId, CAG.sCagLDescZefro, SEX.sSexSDesc, "
    "ANASTC.iAnaStcId, ANASTC.iStcSexId, ANA.iVomID, VOM.sVomDesc, ANA.ISEXID, ANA.LANACONSPRIVACY, ANA.SANAPWPERT, "
    "'kqb_ANA_Select' AS qid FROM TANA_ANAGRAFICHE ANA INNER JOIN TANACAG ANACAG ON ANA.iAnaId = ANACAG.iAnaId "
    "INNER JOIN TCAG_ANACATEG CAG ON CAG.iCagId = ANACAG.iCagId LEFT JOIN TVOM_VIVOMORTO VOM ON VOM.iVomID = "
    "ANA.iVomID LEFT JOIN TSRPC SRPC ON ANA.isrpcid = SRPC.isrpcid LEFT JOIN TANASTC ANASTC ON ANA.iAnaId = "
    "ANASTC.iAnaId LEFT JOIN TSTCSEX STCSEX ON STCSEX.iStcSexId = ANASTC.iStcSexId LEFT JOIN TSTCNEW STCNEW ON "
    "STCNEW.iStcNewId = STCSEX.iStcNewId LEFT JOIN TSEX_SESSO SEX ON SEX.iSexId = STCSEX.iSexId WHERE (ANA.dDelete "
    "IS NULL)");

void Register() {
  RegisterClass<TfrAnaGpt>(QStringLiteral("TfrAnaGpt"));
  RegisterClass<TfrQpaAnaFigliRO>(QStringLiteral("TfrQpaAnaFigliRO"));
}
void UnRegister() {
  UnRegisterClass(QStringLiteral("TfrAnaGpt"));
  UnRegisterClass(QStringLiteral("TfrQpaAnaFigliRO"));
}
[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaRAnaGpt", &Register, &UnRegister);

}  // namespace

TfrAnaGpt::TfrAnaGpt(QWidget *owner) : TfrAnaDetail(owner, QStringLiteral("TfrAnaGpt")) {
  setObjectName(QStringLiteral("frAnaGpt"));
  grFrame->AddColumn(QStringLiteral("sAnaCognome"), tr("Cognome"), 140);
  grFrame->AddColumn(QStringLiteral("sAnaNome"), tr("Nome"), 120);
  grFrame->AddColumn(QStringLiteral("dAnaNascita"), tr("Data di nascita"), 90);
  grFrame->AddColumn(QStringLiteral("SGPTSDESC"), tr("Relazione"), 110);
  // Guardianship and authority are shown here and changed on the detail page (xdlTut, xdlPta).
  grFrame->AddColumn(QStringLiteral("sXTut"), tr("Tutore"), 60);
  grFrame->AddColumn(QStringLiteral("sXPta"), tr("P.potestà"), 60);

  xdeParCognome = new TZfDBEdit(tsDetail);
  xdeParCognome->setObjectName(QStringLiteral("xdeParCognome"));
  xdeParCognome->SetDataField(QStringLiteral("sAnaCognome"));
  xdeParCognome->SetCharCase(ecUpperCase);
  xdeParCognome->installEventFilter(this);
  AddDetailRow(QStringLiteral("laParCognome"), tr("Cognome"), xdeParCognome);
  xdeParNome = new TZfDBEdit(tsDetail);
  xdeParNome->setObjectName(QStringLiteral("xdeParNome"));
  xdeParNome->SetDataField(QStringLiteral("sAnaNome"));
  xdeParNome->SetCharCase(ecUpperCase);
  AddDetailRow(QStringLiteral("laParNome"), tr("Nome"), xdeParNome);
  xdeParDataNascita = new TZfDBDateEdit(tsDetail);
  xdeParDataNascita->setObjectName(QStringLiteral("xdeParDataNascita"));
  xdeParDataNascita->SetDataField(QStringLiteral("dAnaNascita"));
  AddDetailRow(QStringLiteral("laParDataNascita"), tr("Data di nascita"), xdeParDataNascita);
  xdlGpt = lookup(QStringLiteral("xdlGpt"), tr("Parentela"),
                  QStringLiteral("SELECT GPT.igptid, GPT.sgptsdesc FROM tgpt_gradoparent GPT WHERE (##WHERE##)"),
                  QStringLiteral("GPT.IGPTID"), QStringLiteral("SGPTSDESC"), QStringLiteral("IGPTID"));
  xdlTut = lookup(QStringLiteral("xdlTut"), tr("Tutore"),
                  QStringLiteral("SELECT TUT.itutid, TUT.stutdesc FROM ttut_tutorato TUT WHERE (##WHERE##)"),
                  QStringLiteral("TUT.ITUTID"), QStringLiteral("STUTDESC"), QStringLiteral("ITUTID"));
  xdlPta = lookup(QStringLiteral("xdlPta"), tr("Patria potestà"),
                  QStringLiteral("SELECT PTA.iptaid, PTA.sptaldesc FROM tpta_patriapotesta PTA WHERE (##WHERE##)"),
                  QStringLiteral("PTA.IPTAID"), QStringLiteral("SPTALDESC"), QStringLiteral("IPTAID"));
  xdlVivo = lookup(QStringLiteral("xdlVivo"), tr("Vivente/non vivente"),
                   QStringLiteral("SELECT iVomID, sVomDesc FROM TVom_VivoMorto WHERE (##WHERE##)"),
                   QStringLiteral("iVomID"), QStringLiteral("sVomDesc"), QStringLiteral("IVOMID"));
  xdcPrivacy = new TZfDBCheckBox(tsDetail);
  xdcPrivacy->setObjectName(QStringLiteral("xdcPrivacy"));
  xdcPrivacy->setText(tr("Consenso D.Lgs 196/03"));
  xdcPrivacy->SetDataField(QStringLiteral("LANACONSPRIVACY"));
  xdcPrivacy->SetValueChecked(1);
  xdcPrivacy->SetValueUnchecked(0);
  xdcPrivacy->SetDefaultChecked(false);
  DetailLayout()->addRow(QString(), xdcPrivacy);
  for (TZfDataControl *control : std::initializer_list<TZfDataControl *>{
           xdeParCognome, xdeParNome, xdeParDataNascita, xdlGpt, xdlTut, xdlPta, xdlVivo, xdcPrivacy})
    control->SetDataSource(xdsMain);

  acEditTutore = new QAction(tr("&Dati anagrafici del tutore"), this);
  acEditTutore->setObjectName(QStringLiteral("acEditTutore"));
  acEditTutore->setToolTip(tr("Entra in gestione dei dati anagrafici del tutore"));
  acEditTutore->setStatusTip(acEditTutore->toolTip());
  acEditTutore->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
  acEditTutore->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  acEditTutore->setEnabled(false);
  addAction(acEditTutore);
  auto *muTutore = new QMenu(tr("&Tutore"), this);
  muTutore->setObjectName(QStringLiteral("muTutore"));
  muTutore->addAction(acEditTutore);
  auto *xoaTutore = new QToolBar(paContextBar);
  xoaTutore->setObjectName(QStringLiteral("xoaTutore"));
  xoaTutore->addAction(acEditTutore);
  ContextBarLayout()->addWidget(xoaTutore);
  connect(acEditTutore, &QAction::triggered, this, [this] { ZfTry([this] { EditTutore(); }); });
  // Offered for a saved relation: from there the relative's own pages (telephones, e-mails) are reached.
  const auto offer = [this] {
    TZfQueryCollection *rows = DataSet();
    acEditTutore->setEnabled(rows && rows->Active() && !rows->IsEmpty() && rows->State() == TZfDataSetState::Browse);
  };
  connect(xdsMain, &TZfDataSource::StateChange, this, offer);
  connect(xdsMain, &TZfDataSource::DataChange, this, offer);

  BindList(AnaDB()->xqcAnaGpt);
}

TdmAuxGpt *TfrAnaGpt::rules() const { return AnaDB()->dmAuxGpt; }

TZfDBLookupEdit *TfrAnaGpt::lookup(const QString &name, const QString &caption, const QString &sql, const QString &key,
                                   const QString &list, const QString &field) {
  auto *edit = new TZfDBLookupEdit(tsDetail);
  edit->setObjectName(name);
  edit->SetListSQL(LoadQueryStr(sql));
  edit->SetKeyField(key);
  edit->SetListField(list);
  edit->SetDataField(field);
  edit->OnShowSearchForm = [this](TZfDBLookupEdit *sender, IZfSearchDialog *form) {
    ShowSearchFormCaption(sender, form, QString());
  };
  AddDetailRow(QStringLiteral("la") + name.mid(3), caption, edit);
  return edit;
}

void TfrAnaGpt::ShowSearchFormCaption(TZfDBLookupEdit *sender, IZfSearchDialog *form, const QString &title) {
  static const QHash<QString, QString> labels = {{QStringLiteral("IPTAID"), QStringLiteral("laPta")},
                                                 {QStringLiteral("ITUTID"), QStringLiteral("laTut")},
                                                 {QStringLiteral("IGPTID"), QStringLiteral("laGpt")},
                                                 {QStringLiteral("IVOMID"), QStringLiteral("laVivo")}};
  const QString labelName = labels.value(sender->DataField().toUpper());
  auto *label = labelName.isEmpty() ? nullptr : findChild<QLabel *>(labelName);
  if (!label) return;
  const QString caption = title.isEmpty() ? label->text() : title;
  form->Dialog()->setWindowTitle(caption);
  TZfSearchField &column = form->GetFields(1);
  column.Visible = column.Indexed = true;
  column.Caption = label->text();
  form->Dialog()->resize(260, form->Dialog()->height());
}

bool TfrAnaGpt::eventFilter(QObject *watched, QEvent *event) {
  if (watched == xdeParCognome && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_F8) {
    ZfTry([this] { pickTutore(); });
    return true;
  }
  return TfrAnaDetail::eventFilter(watched, event);
}

void TfrAnaGpt::pickTutore() {
  TZfQueryCollection *rows = DataSet();
  if (!rows || !rows->Active()) return;
  if (!xacEdit->isEnabled() && rows->State() == TZfDataSetState::Browse) return;
  const int start = rules()->Choosed_iAnaID_P().iAnaId > 0
                        ? rules()->Choosed_iAnaID_P().iAnaId
                        : (rows->IsEmpty() ? 0 : rows->FieldByName(QStringLiteral("iAnaID_P")).AsInteger());
  TDatiTutore chosen;
  if (!SelectTutore(start, chosen)) return;
  if (rows->State() == TZfDataSetState::Browse) rows->Edit();
  rules()->SetChoosed_iAnaID_P(chosen);
  rows->FieldByName(QStringLiteral("sAnaCognome")).SetValue(chosen.sAnaCognome);
  rows->FieldByName(QStringLiteral("sAnaNome")).SetValue(chosen.sAnaNome);
  // A relative stored without birth date leaves the date empty.
  if (chosen.dAnaNascita.isValid())
    rows->FieldByName(QStringLiteral("dAnaNascita")).SetValue(chosen.dAnaNascita);
  else
    rows->FieldByName(QStringLiteral("dAnaNascita")).Clear();
}

bool TfrAnaGpt::SelectTutore(int person, TDatiTutore &chosen) {
  if (!GetClass(QStringLiteral("TfmZfSearch"))) return false;
  std::unique_ptr<IZfSearchDialog> search(ZfCreateSearchDialog(QStringLiteral("TfmZfSearch"), this));
  search->SetDBConnection(AnaDB()->Connessione());
  search->SetCommandText(LoadQueryStr(QStringLiteral(
      "SELECT ana.ianaid, ana.sanacognome, ana.sananome, ana.dananascita FROM tana_anagrafiche ana left join tanacag "
      "anacag ON ana.ianaid = anacag.ianaid WHERE anacag.icagid = 2 ORDER BY ##ORDERBY##")));
  search->SetKeyField(QStringLiteral("IANAID"));
  search->SetInitialKey(person);
  search->Dialog()->setWindowTitle(qpaUKonst::_qpa_01002());
  const QStringList captions = {QString(), tr("Cognome"), tr("Nome"), tr("Data di nascita")};
  for (int i = 0; i < captions.size(); ++i) {
    TZfSearchField &field = search->GetFields(i);
    field.Visible = i > 0;
    field.Indexed = i == 1;
    field.Caption = captions[i];
  }
  search->Dialog()->resize(600, search->Dialog()->height());
  if (ZfShowModal(search->Dialog()) != IDOK) return false;
  TZfQueryCollection *rows = search->GetDataSet();
  if (!rows->Active() || rows->IsEmpty()) return false;
  chosen.iAnaId = rows->FieldByName(QStringLiteral("ianaid")).AsInteger();
  chosen.sAnaCognome = rows->FieldByName(QStringLiteral("sanacognome")).AsString();
  chosen.sAnaNome = rows->FieldByName(QStringLiteral("sananome")).AsString();
  chosen.dAnaNascita = rows->FieldByName(QStringLiteral("dananascita")).AsDate();
  return true;
}

void TfrAnaGpt::EditTutore() {
  TZfQueryCollection *rows = DataSet();
  if (!rows || !rows->Active() || rows->IsEmpty() || rows->State() != TZfDataSetState::Browse) return;
  const int relative = rows->FieldByName(QStringLiteral("iAnaID_P")).AsInteger();
  if (relative <= 0) return;
  TDatiTutore data;
  data.iAnaId = relative;
  TDatiTutore result;
  rules()->CAGControlla(data, result);
  if (result.action == dtaInsertCAG)
    AnaDB()->INSERTINTO_TAnaCAG(relative, afi_CAG_Tutori, AnaDB()->dmAuxAna->NuovaMatricolaGet(afi_CAG_Tutori));

  const TAnaFilter current = AnaDB()->GetAnaFilter_Filtro();
  TZfQueryCollection *persons = AnaDB()->xqcAnaBase;
  TAnaFilter filter;
  filter.Categoria = afi_CAG_Tutori;
  filter.FilterType = filterOne;
  filter.SqlSelect = LoadQueryStr(personSelect) + QLatin1Char(' ');
  filter.SqlWhere = QStringLiteral(" AND (ANA.iAnaId = %1) AND (ANACAG.iCagId = %2)").arg(relative).arg(int(afi_CAG_Tutori));
  filter.iASStart = current.iASStart;
  filter.iASStop = current.iASStop;
  filter.DenyActions = TCfgDenyActions{deaDenyAnaInsert, deaDenyAnaDelete, deaDenyFind};
  filter.Description = Format(qpaUKonst::_qpa_01009(),
                              {persons->FieldByName(QStringLiteral("sAnaCognome")).AsString(),
                               persons->FieldByName(QStringLiteral("sAnaNome")).AsString(),
                               persons->FieldByName(QStringLiteral("dAnaNascita")).AsString()});
  FormAnaBase()->SetDirectAnaFilter(filter);
}

// ---- Children ----

TfrQpaAnaFigliRO::TfrQpaAnaFigliRO(QWidget *owner) : TfrAnaDetail(owner, QStringLiteral("TfrQpaAnaFigliRO")) {
  setObjectName(QStringLiteral("frQpaAnaFigliRO"));
  for (TZfRecordAction *action : {xacInsert, xacEdit}) {
    action->SetLocked(true);
    action->setVisible(false);
  }
  // The one change offered: removing the relation, which a parent to be deleted must lose first.
  xacDelete->setText(tr("Elimina il legame di parentela"));
  xacPost->setVisible(false);
  xacCancel->setVisible(false);
  SetDetailEnabled(false);
  grFrame->AddColumn(QStringLiteral("SANACAGCODE"), tr("Matricola"), 100);
  grFrame->AddColumn(QStringLiteral("SANANOMECOGN"), tr("Cognome e Nome"), 200);
  grFrame->AddColumn(QStringLiteral("DANANASCITA"), tr("Data di nascita"), 80);
  BindList(AnaDB()->xqcAnaSons);
}
