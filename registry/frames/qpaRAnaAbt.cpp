#include "registry/frames/qpaRAnaAbt.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBFreeLookupEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUKonst.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/data/qpaDAuxAbt.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// The municipality list of the lookup; "##WHERE##" takes the lookup's condition.
const QString municipalityList = QStringLiteral(
    "SELECT srpc.isrpcid, com.scomdesc, pro.sprosigla, srpc.ssrpccodcata, stacom.scomstadesc sComProv, "
    "nullcom.scomstadesc sComune, srpc.istaid , srpc.DEND, (srpc.DEND - srpc.DEND)+1 AS ISNOTACTIVE, NULL as "
    "NullField FROM tsrpc srpc inner JOIN tpro_province pro ON pro.iproid = srpc.iproid inner join tsta_stati sta on "
    "sta.istaid = srpc.istaid left JOIN tcom_comuni com ON com.icomid = srpc.icomid, pzfl_comsta(sta.sstaldesc, "
    "pro.sprosigla, com.scomdesc) stacom, pzfl_comsta(sta.sstaldesc, null, com.scomdesc) nullcom WHERE (srpc.icomid "
    "IS NOT NULL) AND (srpc.ddelete IS NULL) AND (##WHERE##) ORDER BY 2");

const QString personChoice = QStringLiteral(
    "SELECT ianaid, sanacognome,sananome, dananascita, scomdesc, NULL as TheEnd FROM TAna_Anagrafiche ANA LEFT JOIN "
    "tsrpc srpc ON SRPC.isrpcid = ANA.isrpcid LEFT JOIN tcom_comuni COM ON COM.icomid = SRPC.icomid WHERE ANA.ianaid "
    "<> %1");

// The registry's own place searches when the program has them, else the host's generic one.
QString formClass(const QString &own) { return GetClass(own) ? own : QStringLiteral("TfmZfSearch"); }

// Whether the search form takes the municipality or state it is to list (the registry's place searches do).
bool offers(IZfSearchDialog *form, const char *method) {
  return form->Dialog()->metaObject()->indexOfMethod(method) >= 0;
}

void Register() { RegisterClass<TfrAnaAbt>(QStringLiteral("TfrAnaAbt")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfrAnaAbt")); }
[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaRAnaAbt", &Register, &UnRegister);

}  // namespace

TfrAnaAbt::TfrAnaAbt(QWidget *owner) : TfrAnaDetail(owner, QStringLiteral("TfrAnaAbt")) {
  setObjectName(QStringLiteral("frAnaAbt"));
  grFrame->AddColumn(QStringLiteral("SLOCSDESC"), tr("Tipo"), 100);
  grFrame->AddColumn(QStringLiteral("SABTINDIRIZZO"), tr("Indirizzo"), 220);
  grFrame->AddColumn(QStringLiteral("SCAPVALUE"), tr("CAP"), 60);
  grFrame->AddColumn(QStringLiteral("sComProv"), tr("Comune"), 180);
  grFrame->AddColumn(QStringLiteral("SSRPCCODCATA"), tr("Cod.Catastale"), 80);
  grFrame->AddColumn(QStringLiteral("SFRAQUADESC"), tr("Quartiere/Frazione"), 140);
  grFrame->AddColumn(QStringLiteral("sstaldesc"), tr("Stato"), 100);

  xdlTipo = new TZfDBLookupEdit(tsDetail);
  xdlTipo->setObjectName(QStringLiteral("xdlTipo"));
  xdlTipo->SetListSQL(LoadQueryStr(QStringLiteral(
      "SELECT LOC.iLocID, LOC.sLocSDesc FROM TLoc_Locazioni LOC WHERE (##WHERE##) AND (LOC.dDelete IS NULL)")));
  xdlTipo->SetKeyField(QStringLiteral("LOC.iLocID"));
  xdlTipo->SetListField(QStringLiteral("sLocSDesc"));
  xdlTipo->SetDataField(QStringLiteral("ILOCID"));
  xdlTipo->SetReadOnly(true);
  AddDetailRow(QStringLiteral("laTipo"), tr("Tipo"), xdlTipo);
  xdeIndi = new TZfDBEdit(tsDetail);
  xdeIndi->setObjectName(QStringLiteral("xdeIndi"));
  xdeIndi->SetDataField(QStringLiteral("SABTINDIRIZZO"));
  xdeIndi->SetCharCase(ecUpperCase);
  AddDetailRow(QStringLiteral("laIndi"), tr("Indirizzo"), xdeIndi);
  xdcCitta = new TZfDBLookupEdit(tsDetail);
  xdcCitta->setObjectName(QStringLiteral("xdcCitta"));
  xdcCitta->SetListSQL(LoadQueryStr(municipalityList));
  xdcCitta->SetKeyField(QStringLiteral("srpc.ISRPCID"));
  xdcCitta->SetListField(QStringLiteral("SCOMPROV"));
  xdcCitta->SetSearchField(QStringLiteral("SCOMDESC"));
  xdcCitta->SetDataField(QStringLiteral("ISRPCID"));
  xdcCitta->SetSearchFormClass(formClass(QStringLiteral("TfmQpaSearchLoco")));
  QLabel *laCitta = AddDetailRow(QStringLiteral("laCitta"), tr("Comune"), xdcCitta);
  xdfCAP = new TZfDBFreeLookupEdit(tsDetail);
  xdfCAP->setObjectName(QStringLiteral("xdfCAP"));
  xdfCAP->SetDataField(QStringLiteral("SCAPVALUE"));
  xdfCAP->SetCharCase(ecUpperCase);
  AddDetailRow(QStringLiteral("laCAP"), tr("CAP"), xdfCAP);
  xdfFraQua = new TZfDBFreeLookupEdit(tsDetail);
  xdfFraQua->setObjectName(QStringLiteral("xdfFraQua"));
  xdfFraQua->SetDataField(QStringLiteral("SFRAQUADESC"));
  xdfFraQua->SetCharCase(ecUpperCase);
  AddDetailRow(QStringLiteral("laFraQua"), tr("Quartiere / Frazione"), xdfFraQua);
  for (TZfDataControl *control : std::initializer_list<TZfDataControl *>{xdlTipo, xdeIndi, xdcCitta, xdfCAP, xdfFraQua})
    control->SetDataSource(xdsMain);
  tsDetail->setFocusPolicy(Qt::StrongFocus);
  tsDetail->installEventFilter(this);

  xdfCAP->OnSearch = [this](TZfDBFreeLookupEdit *) { searchCapFrazione(false); };
  xdfFraQua->OnSearch = [this](TZfDBFreeLookupEdit *) { searchCapFrazione(true); };
  xdcCitta->OnValidate = [this](QWidget *, bool &valid, QString &message) { validateMunicipality(valid, message); };
  xdcCitta->OnShowSearchForm = [this, laCitta](TZfDBLookupEdit *, IZfSearchDialog *form) {
    form->Dialog()->setWindowTitle(laCitta->text());
    TZfSearchField &name = form->GetFields(1);
    name = TZfSearchField{true, true, QStringLiteral("SCOMUNE"), laCitta->text(), 250, QStringLiteral("SCOMDESC")};
    TZfSearchField &province = form->GetFields(2);
    province.Visible = province.Indexed = true;
    province.Caption = tr("Prov.");
    form->Dialog()->resize(350, form->Dialog()->height());
    if (TZfQueryCollection *rows = DataSet(); rows && rows->Active() && !rows->IsEmpty() && offers(form, "SetStatoId(int)"))
      QMetaObject::invokeMethod(form->Dialog(), "SetStatoId",
                                Q_ARG(int, rows->FieldByName(QStringLiteral("ISTAID")).AsInteger()));
  };
  xdcCitta->OnSetSearchQuery = [](TZfDBLookupEdit *, IZfSearchDialog *form, QString &query) {
    // The locality search of the registry restricts the list to the row's state.
    if (offers(form, "SetStatoId(int)"))
      query.replace(query.indexOf(QStringLiteral("##WHERE##")), 9, QStringLiteral("(srpc.iStaId = :iStaId)"));
  };
  xdlTipo->OnShowSearchForm = [this](TZfDBLookupEdit *, IZfSearchDialog *form) {
    const QString caption = findChild<QLabel *>(QStringLiteral("laTipo"))->text();
    form->Dialog()->setWindowTitle(caption);
    TZfSearchField &type = form->GetFields(1);
    type.Visible = type.Indexed = true;
    type.Caption = caption;
    form->Dialog()->resize(200, form->Dialog()->height());
  };

  muIndirizzi = new QMenu(tr("In&dirizzi"), this);
  muIndirizzi->setObjectName(QStringLiteral("muIndirizzi"));
  auto makeAction = [this](const QString &name, const QString &caption, const QString &hint, void (TfrAnaAbt::*run)()) {
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    action->setStatusTip(hint);
    action->setToolTip(hint);
    muIndirizzi->addAction(action);
    connect(action, &QAction::triggered, this, [this, run] {
      ZfTry([&] { (this->*run)(); });
      refreshList();
    });
    return action;
  };
  acSameAddress = makeAction(QStringLiteral("acSameAddress"), tr("Estendi ad altri tipi"),
                             tr("Estendi l'indirizzo selezionato ad altre tipologie di abitazione"),
                             &TfrAnaAbt::acSameAddressExecute);
  acSharedAddress = makeAction(QStringLiteral("acSharedAddress"), tr("&Condividi con altri soggetti"),
                               tr("Condividi questo indirizzo con altri soggetti"), &TfrAnaAbt::acSharedAddressExecute);
  acSharedAddress->setIconText(tr("Indirizzo condiviso"));
  acGetAddress = makeAction(QStringLiteral("acGetAddress"), tr("Acquisisci da altri soggetti"),
                            tr("Acquisisce l'indirizzo da un altro soggetto anagarfico"), &TfrAnaAbt::acGetAddressExecute);
  auto *obIndirizzi = new QToolButton(xoaCustom);
  obIndirizzi->setObjectName(QStringLiteral("obIndirizzi"));
  obIndirizzi->setText(muIndirizzi->title());
  obIndirizzi->setMenu(muIndirizzi);
  obIndirizzi->setPopupMode(QToolButton::InstantPopup);
  xoaCustom->addWidget(obIndirizzi);
  xacTrash->SetLocked(true);

  BindList(AnaDB()->xqcAnaAbt);
  updateCommands();
}

TdmAuxAbt *TfrAnaAbt::rules() const { return AnaDB()->dmAuxAbt; }

// ---- Place of the address ----

void TfrAnaAbt::AbtCoordinateFissa() {
  TComuneOfAbt *resolver = rules()->ComuneOfAbt();
  QString name = xdcCitta->text();
  if (const int bracket = name.indexOf(QLatin1Char('(')); bracket >= 0) name = name.left(bracket);
  name = name.trimmed();
  TZfQueryCollection *rows = DataSet();
  if (name != resolver->ComuneName() && rows->State() != TZfDataSetState::Browse) {
    rows->FieldByName(QStringLiteral("SCAPVALUE")).Clear();
    rows->FieldByName(QStringLiteral("SFRAQUADESC")).Clear();
  }
  resolver->Fissa(name.isEmpty() ? 0 : xdcCitta->KeyValue().toInt(),
                  rows->FieldByName(QStringLiteral("SCAPVALUE")).AsString(),
                  rows->FieldByName(QStringLiteral("SFRAQUADESC")).AsString(), name);
}

void TfrAnaAbt::SyncCAP_OnComune() {
  const int locality = rules()->ComuneOfAbt()->Locality();
  for (TZfQueryCollection *list : {rules()->qcdCAPElenco, rules()->qcdFraQuaElenco}) {
    list->Close();
    list->ParamByName(QStringLiteral("isrpcid")).SetValue(locality);
    list->Open();
  }
}

void TfrAnaAbt::AbtCoordinateCambia(TAbtCoordinateElement element) {
  if (element != aceComune) return;
  TZfQueryCollection *rows = DataSet();
  const std::pair<TZfQueryCollection *, QString> parts[] = {{rules()->qcdCAPElenco, QStringLiteral("SCAPVALUE")},
                                                            {rules()->qcdFraQuaElenco, QStringLiteral("SFRAQUADESC")}};
  for (const auto &[list, field] : parts) {
    TZfDataField &value = rows->FieldByName(field);
    if (!value.IsNull() && !list->Locate(field, value.AsString())) value.Clear();
  }
}

// Only a change the user makes empties postal code and hamlet: showing a row raises the change of key too.
void TfrAnaAbt::xdsMainDataChange(const QString &field) {
  TfrAnaDetail::xdsMainDataChange(field);
  TZfQueryCollection *rows = DataSet();
  if (settingPlace || !rows || !rows->Active() || rows->Saving()) return;
  // What the row held before the user changed it, to go back to when a municipality is refused.
  if (field.isEmpty() || rows->State() == TZfDataSetState::Browse) {
    shownPlace = rows->IsEmpty() ? QVariant() : rows->FieldByName(QStringLiteral("ISRPCID")).Value();
    return;
  }
  if (field.compare(QLatin1String("ISRPCID"), Qt::CaseInsensitive) == 0) {
    municipalityChanged();
  } else if (field.compare(QLatin1String("SCAPVALUE"), Qt::CaseInsensitive) == 0 ||
             field.compare(QLatin1String("SFRAQUADESC"), Qt::CaseInsensitive) == 0) {
    settingPlace = true;
    AbtCoordinateFissa();
    settingPlace = false;
  }
}

void TfrAnaAbt::municipalityChanged() {
  settingPlace = true;
  try {
    TZfQueryCollection *rows = DataSet();
    TZfDataField &place = rows->FieldByName(QStringLiteral("ISRPCID"));
    if (!place.IsNull() && !municipalityAccepted(place.AsInteger())) {
      place.SetValue(shownPlace);
      settingPlace = false;
      return;
    }
    shownPlace = place.Value();
    // The row shows the new municipality's names at once, as the list will after the save.
    if (TZfQueryCollection *place = xdcCitta->LookupDataSet(); place->Active() && !place->IsEmpty()) {
      for (const char *name : {"SCOMDESC", "SCOMPROV", "SSRPCCODCATA", "ISTAID"})
        if (TZfDataField *field = rows->FindField(QLatin1String(name)))
          field->SetValue(place->FieldByName(QLatin1String(name)).Value());
    }
    AbtCoordinateFissa();
    SyncCAP_OnComune();
    AbtCoordinateCambia(aceComune);
  } catch (...) {
    settingPlace = false;
    throw;
  }
  settingPlace = false;
}

void TfrAnaAbt::validateMunicipality(bool &valid, QString &message) {
  if (xdcCitta->text().trimmed().isEmpty() || xdcCitta->KeyValue().isNull()) {
    valid = false;
    message = tr("Il comune non può essere vuoto");
  }
}

// A municipality that has ceased to exist is kept only when the user says so.
bool TfrAnaAbt::municipalityAccepted(int place) {
  TZfQuery row(AnaDB()->Connessione());
  row.SetSQL(LoadQueryStr(municipalityList).replace(QStringLiteral("##WHERE##"), QStringLiteral("srpc.ISRPCID = :key")));
  row.ParamByName(QStringLiteral("key")).SetValue(place);
  row.Open();
  if (row.Eof() || row.FieldByName(QStringLiteral("ISNOTACTIVE")).IsNull()) return true;
  const QString question =
      Format(QStringLiteral("%s \nè un comune non più valido\n(fine validità: %s)\n\nVUOI MANTENERE COMUNQUE IL DATO ?"),
             {row.FieldByName(QStringLiteral("SCOMPROV")).AsString(),
              row.FieldByName(QStringLiteral("DEND")).AsDate().toString(QStringLiteral("dd/MM/yyyy"))});
  if (ZfMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return false;
  rules()->SetAcceptedPlace(place);
  return true;
}

void TfrAnaAbt::searchCapFrazione(bool byHamlet) {
  TZfQueryCollection *rows = DataSet();
  if (!rows || !rows->Active()) return;
  const int locality = rows->FieldByName(QStringLiteral("ISRPCID")).AsInteger();
  const QString cap = rows->FieldByName(QStringLiteral("SCAPVALUE")).AsString();
  const QString hamlet = rows->FieldByName(QStringLiteral("SFRAQUADESC")).AsString();
  std::unique_ptr<IZfSearchDialog> search(ZfCreateSearchDialog(formClass(QStringLiteral("TfmQpaSearchFraCap")), this));
  search->SetDBConnection(AnaDB()->Connessione());
  if (offers(search.get(), "SetComuneId(int)")) {
    // The registry's own search lists the municipality's links and opens on the values typed.
    QMetaObject::invokeMethod(search->Dialog(), "SetComuneId", Q_ARG(int, locality));
    search->Dialog()->setProperty("InitialCap", cap);
    search->Dialog()->setProperty("InitialFraQua", hamlet);
  } else {
    search->SetCommandText(ZfSearchCommandText(LoadQueryStr(
        QStringLiteral("SELECT comcap.ICOMCAPID, cap.SCAPVALUE, fraqua.SFRAQUADESC, cap.SCAPVALUE AS SCAPVALUE_2 FROM "
                       "tcomcap comcap LEFT JOIN tcap cap ON cap.icapid = comcap.icapid LEFT JOIN tfraqua fraqua ON "
                       "fraqua.ifraquaid = comcap.ifraquaid WHERE (comcap.isrpcid = %1) AND (comcap.dend IS NULL)")
            .arg(locality))));
    search->SetSearchText(byHamlet ? hamlet : cap);
  }
  // Column 0 is the link itself; the user sees postal code and hamlet.
  search->GetFields(0).Visible = false;
  const TZfSearchField capColumn{true, true, QStringLiteral("SCAPVALUE"), tr("C.A.P."), 80, QStringLiteral("SCAPVALUE")};
  const TZfSearchField hamletColumn{true, true, QStringLiteral("SFRAQUADESC"), tr("Frazione/Quartiere"), 220,
                                    QStringLiteral("SFRAQUADESC")};
  if (byHamlet) {
    search->Dialog()->setWindowTitle(tr("Scelta frazione/quartiere"));
    search->GetFields(1).Visible = false;
    search->GetFields(2) = hamletColumn;
    search->GetFields(3) = TZfSearchField{true, true, QStringLiteral("SCAPVALUE_2"), tr("C.A.P."), 80,
                                          QStringLiteral("SCAPVALUE")};
  } else {
    search->Dialog()->setWindowTitle(tr("Scelta C.A.P."));
    search->GetFields(1) = capColumn;
    search->GetFields(2) = hamletColumn;
    search->GetFields(3).Visible = false;
  }
  search->Dialog()->resize(350, search->Dialog()->height());
  if (ZfShowModal(search->Dialog()) != IDOK) return;
  TZfQueryCollection *chosen = search->GetDataSet();
  if (!chosen->Active() || chosen->IsEmpty() || !xdsMain->Edit()) return;
  rows->FieldByName(QStringLiteral("SCAPVALUE")).SetValue(chosen->FieldByName(QStringLiteral("SCAPVALUE")).Value());
  rows->FieldByName(QStringLiteral("SFRAQUADESC")).SetValue(chosen->FieldByName(QStringLiteral("SFRAQUADESC")).Value());
}

// ---- States and commands ----

void TfrAnaAbt::xdsMainStateChange() {
  TfrAnaDetail::xdsMainStateChange();
  const int state = xdsMain->State();
  if (lastState == TZfDataSource::dsBrowse && state == TZfDataSource::dsInsert) {
    xdlTipo->SetReadOnly(false);
    xdlTipo->setFocus(Qt::OtherFocusReason);
  } else if (lastState != TZfDataSource::dsBrowse && state == TZfDataSource::dsBrowse) {
    xdlTipo->SetReadOnly(true);
    // Other rows of the same address, and the place labels, change with a save.
    QMetaObject::invokeMethod(this, &TfrAnaAbt::refreshList, Qt::QueuedConnection);
  }
  // The resolver starts from the municipality shown, so that only a municipality of another name empties the rest.
  if (state != TZfDataSource::dsBrowse)
    rules()->ComuneOfAbt()->Fissa(0, {}, {}, xdcCitta->text().section(QLatin1Char('('), 0, 0).trimmed());
  lastState = state;
  updateCommands();
}

void TfrAnaAbt::refreshList() {
  TZfQueryCollection *rows = DataSet();
  if (rows && rows->Active() && rows->State() == TZfDataSetState::Browse) rows->Refresh();
  updateCommands();
}

void TfrAnaAbt::updateCommands() {
  TZfQueryCollection *rows = DataSet();
  const bool browsing = rows && rows->Active() && rows->State() == TZfDataSetState::Browse && AnaDB() &&
                        AnaDB()->GetValueIAnaId() > 0 && !rows->SQLInsert().IsEmpty();
  acSameAddress->setEnabled(browsing && !rows->IsEmpty());
  acSharedAddress->setEnabled(browsing && !rows->IsEmpty());
  acGetAddress->setEnabled(browsing);
}

int TfrAnaAbt::AbtChooseType() {
  TZfQueryCollection *rows = DataSet();
  const int current = rows->IsEmpty() ? 0 : rows->FieldByName(QStringLiteral("ILOCID")).AsInteger();
  if (current <= 0) return 0;
  const QVariant chosen =
      ChooseFromList(QStringLiteral("SELECT iLocID, sLocSDesc FROM TLoc_Locazioni WHERE iLocID <> %1 ").arg(current),
                     qpaUKonst::_qpa_01005(), {QString(), qpaUKonst::_qpa_02015()}, 250);
  return chosen.isNull() ? 0 : chosen.toInt();
}

QVariant TfrAnaAbt::choosePerson(const QString &title) {
  return ChooseFromList(personChoice.arg(AnaDB()->GetValueIAnaId()), title,
                        {QString(), tr("Cognome"), tr("Nome"), tr("Data di nascita"), tr("Comune")}, 600);
}

void TfrAnaAbt::acSameAddressExecute() { rules()->AbtShareSelfInsert(AbtChooseType()); }

void TfrAnaAbt::acSharedAddressExecute() {
  const QVariant person = choosePerson(qpaUKonst::_qpa_01006());
  if (!person.isNull()) rules()->AbtShareInsert(person.toInt());
}

void TfrAnaAbt::acGetAddressExecute() {
  const QVariant type =
      ChooseFromList(QStringLiteral("SELECT iLocID, sLocSDesc FROM TLoc_Locazioni "), qpaUKonst::_qpa_01018(),
                     {QString(), findChild<QLabel *>(QStringLiteral("laTipo"))->text()}, 200);
  if (type.isNull()) return;
  const QVariant person = choosePerson(qpaUKonst::_qpa_01017());
  if (person.isNull()) return;
  rules()->AbtShareGet(type.toInt(), person.toInt());
}

bool TfrAnaAbt::eventFilter(QObject *watched, QEvent *event) {
  if (watched == tsDetail && event->type() == QEvent::FocusIn) {
    QWidget *first = xdlTipo->isEnabled() && xdlTipo->isVisible() ? static_cast<QWidget *>(xdlTipo) : xdeIndi;
    first->setFocus(Qt::TabFocusReason);
    return false;
  }
  return TfrAnaDetail::eventFilter(watched, event);
}
