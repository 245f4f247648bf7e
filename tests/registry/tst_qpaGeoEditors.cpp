#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfSQLConnection.h"
#include "host/forms/ZfSearch.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/geo/qpaFCapFrazioni.h"
#include "registry/geo/qpaFComuniEsteri.h"
#include "registry/geo/qpaFProvincie.h"
#include "registry/geo/qpaFSearchFraCap.h"
#include "registry/geo/qpaFSearchLoco.h"
#include "registry/geo/qpaRCapFrazioni.h"
#include "registry/geo/qpaRComEsteri.h"
#include "registry/geo/qpaRProvincie.h"
#include "registry/geo/qpaUSuppliedRows.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>

using namespace ZfTest;

namespace {

constexpr int albania = 2;  // iStaId of a foreign state with code Z100

// The statement an address or birth-place lookup gives the place search.
const QString placesOfState = QStringLiteral(
    "SELECT srpc.ISRPCID, comsta.SCOMSTADESC sComProv, com.SCOMDESC, srpc.ISTAID, srpc.DEND, "
    "(srpc.DEND - srpc.DEND) + 1 AS ISNOTACTIVE FROM TSRPC srpc INNER JOIN TCOM_COMUNI com ON com.ICOMID = "
    "srpc.ICOMID INNER JOIN TSTA_STATI sta ON sta.ISTAID = srpc.ISTAID LEFT JOIN TPRO_PROVINCE pro ON pro.IPROID = "
    "srpc.IPROID, PZFL_COMSTA(sta.SSTALDESC, pro.SPROSIGLA, com.SCOMDESC) comsta "
    "WHERE (srpc.ISTAID = :iStaId) ORDER BY ##ORDERBY##");

void retype(QLineEdit *edit, const QString &text) {
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

}  // namespace

class TestGeoEditors : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> c;
  std::unique_ptr<TZfScriptedInteraction> user;

  int placeOf(const QString &code) {
    return scalar(c.get(), QStringLiteral("SELECT MIN(iSrpcId) FROM TSRPC WHERE sSrpcCodCata = :p1"), {code}).toInt();
  }

  std::unique_ptr<TfmQpaComuniEsteri> editorOf(int state) {
    auto editor = std::make_unique<TfmQpaComuniEsteri>();
    editor->FillStates();
    editor->SetStatoId(state);
    editor->xqcComuni->Open();
    return editor;
  }

  // A user's postal code and hamlet of a place, linked to it.
  int link(int srpcId, const QString &cap, const QString &hamlet) {
    static int next = 900000;
    ++next;
    QVariant capId, fraId;
    if (!cap.isEmpty()) {
      exec(c.get(), QStringLiteral("INSERT INTO TCAP (iCapId, sCapValue) VALUES (%1, '%2')").arg(next).arg(cap));
      capId = next;
    }
    if (!hamlet.isEmpty()) {
      QString quoted = hamlet;
      quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
      exec(c.get(),
           QStringLiteral("INSERT INTO TFRAQUA (iFraQuaId, sFraQuaDesc) VALUES (%1, '%2')").arg(next).arg(quoted));
      fraId = next;
    }
    exec(c.get(), QStringLiteral("INSERT INTO TCOMCAP (iComCapId, iSrpcId, iCapId, iFraQuaId, dStart, iLocked) "
                                 "VALUES (%1, %2, %3, %4, '0001-01-01', 0)")
                      .arg(next)
                      .arg(srpcId)
                      .arg(capId.isValid() ? QString::number(capId.toInt()) : QStringLiteral("NULL"))
                      .arg(fraId.isValid() ? QString::number(fraId.toInt()) : QStringLiteral("NULL")));
    return next;
  }

 private slots:
  void init() {
    db = std::make_unique<ZfTestDatabase>();
    c = db->Connect();
    qqoZfGlobConn = c.get();
    user = std::make_unique<TZfScriptedInteraction>();
    QpaRunUnitInitializations();
  }

  void cleanup() {
    QpaRunUnitFinalizations();
    user.reset();
    qqoZfGlobConn = nullptr;
    c.reset();
    db.reset();
  }

  void formsAreRegisteredByName_data() {
    QTest::addColumn<QString>("name");
    for (const char *name :
         {"TfmQpaSearchLoco", "TfmQpaSearchFraCap", "TfmQpaCapFrazioni", "TfmQpaComuniEsteri", "TfmQpaProvincie"})
      QTest::newRow(name) << QString::fromLatin1(name);
  }

  void formsAreRegisteredByName() {
    QFETCH(QString, name);
    std::unique_ptr<QObject> form(CreateByName(name, nullptr));
    QVERIFY(form);
    QCOMPARE(QLatin1String(form->metaObject()->className()), name);
    QpaRunUnitFinalizations();
    QVERIFY(!GetClass(name));
  }

  void insertsAMunicipalityWithItsRows_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");  // ISTAID|IREGID|IPROID|code|ISTAT of the link row
    QTest::newRow("italian") << 1 << QStringLiteral("M998") << QStringLiteral("1|5|28|M998|028998");
    // The hidden province and region do not reach a foreign municipality; it takes the state's codes.
    QTest::newRow("foreign") << albania << QString() << QStringLiteral("2|-|20000|Z100|-");
  }

  void insertsAMunicipalityWithItsRows() {
    QFETCH(int, state);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    auto editor = editorOf(state);
    TfrQpaComEsteri *fr = editor->frQpaComEsteriDlg;
    fr->xacInsert->trigger();
    QTest::keyClicks(fr->xedComune, QStringLiteral("nuova citta"));
    if (!code.isEmpty()) {
      QTest::keyClicks(fr->xedCat, code);
      QTest::keyClicks(fr->xedISTAT, QStringLiteral("028998"));
    }
    QVERIFY(fr->xelProv->SetKeyValue(28));
    QVERIFY(fr->xelReg->SetKeyValue(5));
    fr->xacPost->trigger();
    QCOMPARE(user->MessageTexts(), QStringList());
    QCOMPARE(fr->xdsMain->State(), int(TZfDataSource::dsBrowse));

    const int srpcId = editor->xqcComuni->FieldByName(QStringLiteral("ISRPCID")).AsInteger();
    const QString srpc = QStringLiteral("FROM TSRPC WHERE iSrpcId = %1").arg(srpcId);
    QCOMPARE(rows(c.get(), "SELECT iStaId, iRegId, iProId, sSrpcCodCata, sSrpcComrIstat " + srpc), expected);
    QCOMPARE(rows(c.get(), "SELECT dStart, iLocked, sSrpcFlag " + srpc), QStringLiteral("01/01/0001|0|"));
    QCOMPARE(rows(c.get(), QStringLiteral("SELECT com.sComDesc, com.dStart, com.iLocked FROM TCOM_COMUNI com JOIN "
                                          "TSRPC s ON s.iComId = com.iComId WHERE s.iSrpcId = %1")
                               .arg(srpcId)),
             QStringLiteral("NUOVA CITTA|01/01/0001|0"));
    QCOMPARE(
        rows(c.get(), QStringLiteral("SELECT iCapId, iFraQuaId, dStart FROM TCOMCAP WHERE iSrpcId = %1").arg(srpcId)),
        QStringLiteral("-|-|01/01/0001"));
    // The list stands on the new municipality, read back whole.
    QCOMPARE(editor->xqcComuni->FieldByName(QStringLiteral("USERDATA")).AsString(), QStringLiteral("SI"));
    QCOMPARE(editor->xqcComuni->FieldByName(QStringLiteral("SCOMDESC")).AsString(), QStringLiteral("NUOVA CITTA"));
  }

  void refusesAnIncompleteMunicipality_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << albania << QString() << "M111"
                             << "Indicare il nome del comune.";
    QTest::newRow("italian without province") << 1 << "NUOVO"
                                              << "M111"
                                              << "Indicare la provincia del comune.";
    QTest::newRow("bad cadastral code") << albania << "NUOVO"
                                        << "12X"
                                        << "Il codice catastale è una lettera seguita da tre cifre (per esempio A001).";
  }

  void refusesAnIncompleteMunicipality() {
    QFETCH(int, state);
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, message);
    auto editor = editorOf(state);
    TfrQpaComEsteri *fr = editor->frQpaComEsteriDlg;
    const int before = scalar(c.get(), "SELECT COUNT(*) FROM TCOM_COMUNI").toInt();
    fr->xacInsert->trigger();
    retype(fr->xedCat, code);
    if (!name.isEmpty()) QTest::keyClicks(fr->xedComune, name);
    fr->xacPost->trigger();
    QCOMPARE(user->MessageTexts(), QStringList{message});
    QCOMPARE(fr->xdsMain->State(), int(TZfDataSource::dsInsert));
    QCOMPARE(fr->xedCat->text(), code);
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TCOM_COMUNI").toInt(), before);
  }

  void lookupSearchesOfTheMunicipality_data() {
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");  // title|maintenance form|captions of the columns 1 to 3
    QTest::addColumn<int>("key");
    QTest::newRow("province") << "xelProv"
                              << "SPROSIGLA"
                              << "PD"
                              << "Provincie|TfmQpaProvincie|Provincia|Sigla|" << 28;
    QTest::newRow("region") << "xelReg"
                            << "SREGDESC"
                            << "VENETO"
                            << "Regioni||Regione||" << 5;
    QTest::newRow("state") << "xelStato"
                           << "SSTACODICE"
                           << "Z100"
                           << "Ricerca||Stato|Codice|ISTAT" << albania;
  }

  void lookupSearchesOfTheMunicipality() {
    QFETCH(QString, lookup);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QFETCH(int, key);
    auto editor = editorOf(1);
    TfrQpaComEsteri *fr = editor->frQpaComEsteriDlg;
    auto *edit = fr->findChild<TZfDBLookupEdit *>(lookup);
    fr->xacInsert->trigger();
    QString seen;
    user->QueueModal([&](QDialog *dialog) {
      auto *search = qobject_cast<TfmZfSearch *>(dialog);
      if (!search) return IDCANCEL;
      seen = QStringList{search->windowTitle(), search->MaintenanceFormClass(), search->GetFields(1).Caption,
                         search->GetFields(2).Caption, search->GetFields(3).Caption}
                 .join(QLatin1Char('|'));
      return search->GetDataSet()->Locate(field, value) ? IDOK : IDCANCEL;
    });
    edit->ShowSearchForm();
    QCOMPARE(user->MessageTexts(), QStringList());
    QCOMPARE(seen, expected);
    QCOMPARE(edit->KeyValue().toInt(), key);
  }

  void editingAndDeletingAUserMunicipality() {
    auto editor = editorOf(albania);
    TfrQpaComEsteri *fr = editor->frQpaComEsteriDlg;
    fr->xacInsert->trigger();
    QTest::keyClicks(fr->xedComune, QStringLiteral("DURAZZO"));
    fr->xacPost->trigger();
    const int srpcId = editor->xqcComuni->FieldByName(QStringLiteral("ISRPCID")).AsInteger();
    const int comId = editor->xqcComuni->FieldByName(QStringLiteral("ICOMID")).AsInteger();
    for (const char *name : {"DURRES", "DURRESI"}) {
      fr->xacEdit->trigger();
      retype(fr->xedComune, QLatin1String(name));
      fr->xacPost->trigger();
    }
    QCOMPARE(user->MessageTexts(), QStringList());
    QCOMPARE(scalar(c.get(), "SELECT sComDesc FROM TCOM_COMUNI WHERE iComId = :p2", {comId}).toString(),
             QStringLiteral("DURRESI"));
    QCOMPARE(
        scalar(c.get(), "SELECT COUNT(*) FROM TCOMCAP WHERE iSrpcId = :p3 AND iCapId IS NULL AND iFraQuaId IS NULL",
               {srpcId})
            .toInt(),
        1);

    link(srpcId, QStringLiteral("2001"), {});
    user->QueueAnswer(IDYES);
    fr->xacDelete->trigger();
    QCOMPARE(user->MessageTexts().size(), 1);  // the confirmation only
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TCOMCAP WHERE iSrpcId = :p4", {srpcId}).toInt(), 0);
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TSRPC WHERE iSrpcId = :p5", {srpcId}).toInt(), 0);
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TCOM_COMUNI WHERE iComId = :p6", {comId}).toInt(), 0);
  }

  void aMunicipalityInUseIsNotDeleted() {
    auto editor = editorOf(albania);
    TfrQpaComEsteri *fr = editor->frQpaComEsteriDlg;
    fr->xacInsert->trigger();
    QTest::keyClicks(fr->xedComune, QStringLiteral("VALONA"));
    fr->xacPost->trigger();
    const int srpcId = editor->xqcComuni->FieldByName(QStringLiteral("ISRPCID")).AsInteger();
    exec(c.get(), QStringLiteral("INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, iSrpcId) "
                                 "VALUES (990001, 'ROSSI', 'ANNA', %1)")
                      .arg(srpcId));
    user->QueueAnswer(IDYES);
    fr->xacDelete->trigger();
    QCOMPARE(user->MessageTexts().size(), 2);
    QVERIFY(user->MessageTexts().last().contains(QStringLiteral("collegato ad altri dati")));
    // Nothing of the delete stays: the postal link went first and is back.
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TCOMCAP WHERE iSrpcId = :p", {srpcId}).toInt(), 1);
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TSRPC WHERE iSrpcId = :p", {srpcId}).toInt(), 1);
    QCOMPARE(editor->xqcComuni->FieldByName(QStringLiteral("ISRPCID")).AsInteger(), srpcId);
  }

  void stateDecidesCaptionColumnsAndDefaults() {
    auto editor = editorOf(1);
    TfrQpaComEsteri *fr = editor->frQpaComEsteriDlg;
    QCOMPARE(editor->windowTitle(), QStringLiteral("Comuni italiani"));
    QVERIFY(fr->grFrame->Columns(1).Visible);
    QVERIFY(!fr->paOpt->isHidden());
    QVERIFY(fr->xedCat->DefaultValue().isNull());
    QCOMPARE(editor->cbStato->currentData().toInt(), 1);

    editor->cbStato->setCurrentIndex(editor->cbStato->findData(albania));
    QCOMPARE(editor->StatoId(), albania);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Comuni esteri"));
    QVERIFY(!fr->grFrame->Columns(1).Visible);
    QVERIFY(fr->paOpt->isHidden());
    QCOMPARE(fr->xedCat->DefaultValue().toString(), QStringLiteral("Z100"));
    QCOMPARE(fr->xelStato->DefaultValue().toInt(), albania);
    // The state of the list cannot change under a row being edited.
    fr->xacInsert->trigger();
    QVERIFY(!editor->cbStato->isEnabled());
    fr->xacCancel->trigger();
    QVERIFY(editor->cbStato->isEnabled());
  }

  void stateLookupListsEachStateOnce() {
    auto editor = editorOf(1);
    TZfDBLookupEdit *state = editor->frQpaComEsteriDlg->xelStato;
    state->RefreshList();
    QCOMPARE(state->LookupDataSet()->RecordCount(), scalar(c.get(), "SELECT COUNT(*) FROM TSTA_STATI").toInt());
  }

  void suppliedMunicipalityRefusesChange() {
    auto editor = editorOf(1);
    TfrQpaComEsteri *fr = editor->frQpaComEsteriDlg;
    QVERIFY(editor->xqcComuni->Locate(QStringLiteral("SSRPCCODCATA"), QStringLiteral("A001")));
    fr->UpdateActions();
    QVERIFY(!fr->xacEdit->isEnabled());
    QVERIFY(!fr->xacDelete->isEnabled());
    fr->SuppliedNote->Update();
    QVERIFY(!fr->SuppliedNote->laSupplied->isHidden());

    // Even a change that reaches the save is refused, and nothing is written.
    editor->xqcComuni->Edit();
    editor->xqcComuni->FieldByName(QStringLiteral("SSRPCCODCATA")).SetValue(QStringLiteral("X001"));
    QVERIFY_THROWS_EXCEPTION(EAbort, editor->xqcComuni->Post());
    QCOMPARE(user->MessageTexts(), QStringList{QpaSuppliedRowMessage()});
    editor->xqcComuni->Cancel();
    QVERIFY_THROWS_EXCEPTION(EAbort, editor->xqcComuni->Delete());
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TSRPC WHERE sSrpcCodCata = 'A001'").toInt(), 1);
  }

  void suppliedProvinceRefusesChangeAndNewOnesAreTheUsers() {
    TfmQpaProvincie form;
    TfrProvincie *fr = form.frProvincie_on_fmProvincie;
    QVERIFY(form.qquMain->Locate(QStringLiteral("SPROSIGLA"), QStringLiteral("PD")));
    fr->UpdateActions();
    QVERIFY(!fr->xacEdit->isEnabled());
    form.qquMain->Edit();
    form.qquMain->FieldByName(QStringLiteral("SPRODESC")).SetValue(QStringLiteral("PADOVA NUOVA"));
    QVERIFY_THROWS_EXCEPTION(EAbort, form.qquMain->Post());
    form.qquMain->Cancel();
    QCOMPARE(scalar(c.get(), "SELECT sProDesc FROM TPRO_PROVINCE WHERE sProSigla = 'PD'").toString(),
             QStringLiteral("PADOVA"));

    fr->xacInsert->trigger();
    QTest::keyClicks(fr->xedDesc, QStringLiteral("nuova provincia"));
    QTest::keyClicks(fr->xedSigla, QStringLiteral("nx"));
    fr->xacPost->trigger();
    QCOMPARE(rows(c.get(), "SELECT sProDesc, iLocked FROM TPRO_PROVINCE WHERE sProSigla = 'NX'"),
             QStringLiteral("NUOVA PROVINCIA|0"));
    QVERIFY(scalar(c.get(), "SELECT iProId FROM TPRO_PROVINCE WHERE sProSigla = 'NX'").toInt() > 20000);
    fr->UpdateActions();
    QVERIFY(fr->xacEdit->isEnabled());
  }

  void localitySearchShowsOneStateAtATime_data() {
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("shown");
    QTest::newRow("foreign") << albania << albania;
    QTest::newRow("zero is home") << 0 << 1;
    QTest::newRow("negative is home") << -4 << 1;
  }

  void localitySearchShowsOneStateAtATime() {
    QFETCH(int, asked);
    QFETCH(int, shown);
    exec(c.get(), "INSERT INTO TCOM_COMUNI (iComId, sComDesc, iLocked) VALUES (990001, 'TIRANA', 0)");
    exec(c.get(),
         "INSERT INTO TSRPC (iSrpcId, iStaId, iProId, iComId, sSrpcCodCata, iLocked) "
         "VALUES (990001, 2, 20000, 990001, 'Z100', 0)");
    TfmQpaSearchLoco search;
    search.SetDBConnection(c.get());
    search.SetCommandText(placesOfState);
    int opened = 0;
    search.GetDataSet()->AfterOpen = [&](TZfQueryCollection *) { ++opened; };
    search.SetStatoId(asked);
    search.SetStatoId(asked);
    QCOMPARE(opened, 1);
    QCOMPARE(search.StatoId(), shown);
    QCOMPARE(search.cbStato->currentData().toInt(), shown);
    TZfQueryCollection *result = search.GetDataSet();
    QCOMPARE(result->RecordCount(),
             scalar(c.get(), "SELECT COUNT(*) FROM TSRPC WHERE iComId IS NOT NULL AND iStaId = :p7", {shown}).toInt());
    for (int i = 0; i < result->RecordCount(); ++i)
      QCOMPARE(result->RowValue(i, result->FieldIndex(QStringLiteral("ISTAID"))).toInt(), shown);
  }

  void localitySearchFollowsTheStateChosen() {
    TfmQpaSearchLoco search;
    search.SetDBConnection(c.get());
    search.SetCommandText(placesOfState);
    search.SetStatoId(1);
    QVERIFY(search.GetDataSet()->RecordCount() > 9000);
    search.cbStato->setCurrentIndex(search.cbStato->findData(albania));
    QCOMPARE(search.StatoId(), albania);
    QCOMPARE(search.GetDataSet()->RecordCount(), 0);
  }

  void localitySearchOpensOnThePlaceAndDrawsEndedPlacesInItalics() {
    TfmQpaSearchLoco search;
    search.SetDBConnection(c.get());
    search.SetCommandText(placesOfState);
    search.GetFields(1) = {true, true, {}, QStringLiteral("Comune"), 250, QStringLiteral("com.SCOMDESC")};
    const int ended = placeOf(QStringLiteral("A002"));  // ABBADIA SOPRA ADDA, ended in 1928
    search.SetInitialKey(ended);
    user->QueueModal([&](QDialog *) {
      TZfQueryCollection *result = search.GetDataSet();
      if (search.StatoId() != 1 || result->FieldByName(QStringLiteral("ISRPCID")).AsInteger() != ended) return IDCANCEL;
      QStyleOptionViewItem option;
      search.grSearch->OnDrawColumnCell(search.grSearch, option, result->RecordNo() - 1, 0);
      if (!option.font.italic()) return IDCANCEL;
      QStyleOptionViewItem valid;
      const int live = result->RecordNo() > 1 ? 0 : 1;
      if (!result->RowValue(live, result->FieldIndex(QStringLiteral("ISNOTACTIVE"))).isNull()) return IDCANCEL;
      search.grSearch->OnDrawColumnCell(search.grSearch, valid, live, 0);
      return valid.font.italic() ? IDCANCEL : IDOK;
    });
    QCOMPARE(ZfShowModal(&search), IDOK);
  }

  void maintenanceFromTheSearchOpensTheMunicipalities() {
    TfmQpaSearchLoco search;
    search.SetDBConnection(c.get());
    search.SetCommandText(placesOfState);
    search.SetStatoId(1);
    int firstState = search.cbStato->itemData(0).toInt();
    bool checked = false;
    user->QueueModal([&](QDialog *dialog) {
      auto *editor = qobject_cast<TfmQpaComuniEsteri *>(dialog);
      checked = editor && editor->cbStato->count() == search.cbStato->count() && editor->StatoId() == firstState &&
                editor->xqcComuni->Active();
      return IDCANCEL;
    });
    search.ExecMaintenance();
    QVERIFY(checked);
  }

  void postalCodeSearchLandsOnTheTypedRow_data() {
    QTest::addColumn<QString>("cap");
    QTest::addColumn<QString>("hamlet");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both") << QStringLiteral("35031") << QStringLiteral("MONTEORTONE")
                          << QStringLiteral("35031|MONTEORTONE");
    QTest::newRow("postal code") << QStringLiteral("35031") << QString() << QStringLiteral("35031|");
    QTest::newRow("apostrophe") << QString() << QStringLiteral("SANT'ANNA") << QStringLiteral("35036|SANT'ANNA");
    QTest::newRow("none matches") << QStringLiteral("99999") << QString() << QStringLiteral("first");
  }

  void postalCodeSearchLandsOnTheTypedRow() {
    QFETCH(QString, cap);
    QFETCH(QString, hamlet);
    QFETCH(QString, expected);
    const int abano = placeOf(QStringLiteral("A001"));
    link(abano, QStringLiteral("35031"), {});
    link(abano, QStringLiteral("35031"), QStringLiteral("MONTEORTONE"));
    link(abano, QStringLiteral("35036"), QStringLiteral("SANT'ANNA"));
    TfmQpaSearchFraCap search;
    search.SetDBConnection(c.get());
    search.SetComuneId(abano);
    QCOMPARE(search.cbComune->currentText(), QStringLiteral("ABANO TERME (PD)"));
    QCOMPARE(search.GetDataSet()->RecordCount(), 4);  // with the place's bare row
    search.GetFields(1) = {true, true, {}, QStringLiteral("C.A.P."), 80, QStringLiteral("SCAPVALUE")};
    search.GetFields(2) = {true, true, {}, QStringLiteral("Frazione/Quartiere"), 200, QStringLiteral("SFRAQUADESC")};
    search.SetInitialCap(cap);
    search.SetInitialFraQua(hamlet);
    QString landed;
    user->QueueModal([&](QDialog *) {
      TZfQueryCollection *r = search.GetDataSet();
      landed = r->RecordNo() == 1 && expected == QLatin1String("first")
                   ? QStringLiteral("first")
                   : r->FieldByName(QStringLiteral("SCAPVALUE")).AsString() + QLatin1Char('|') +
                         r->FieldByName(QStringLiteral("SFRAQUADESC")).AsString();
      return IDOK;
    });
    ZfShowModal(&search);
    QCOMPARE(landed, expected);
  }

  void postalLinksListDeletesOnlyTheLink() {
    const int abano = placeOf(QStringLiteral("A001"));
    const int mine = link(abano, QStringLiteral("35031"), QStringLiteral("MONTEORTONE"));
    TfmQpaSearchFraCap search;
    search.SetDBConnection(c.get());
    search.SetComuneId(abano);
    bool deleted = false;
    user->QueueModal([&](QDialog *dialog) {
      auto *list = qobject_cast<TfmQpaCapFrazioni *>(dialog);
      if (!list || list->ComuneID() != abano || !list->xqcCapFra->Active()) return IDCANCEL;
      TfrQpaCapFrazioni *fr = list->frQpaCapFraDlg;
      if (fr->DescriptionText() != QLatin1String("ABANO TERME (PD)") || fr->xacInsert->isVisible()) return IDCANCEL;
      // The bare row is the place itself, the supplied one came with the program: neither goes.
      list->xqcCapFra->Locate(QStringLiteral("ICOMCAPID"), abano);
      fr->UpdateActions();
      if (fr->xacDelete->isEnabled()) return IDCANCEL;
      list->xqcCapFra->Locate(QStringLiteral("ICOMCAPID"), mine);
      fr->UpdateActions();
      user->QueueAnswer(IDYES);
      fr->xacDelete->trigger();
      deleted = list->xqcCapFra->RecordCount() == 1;
      return IDOK;
    });
    search.ExecMaintenance();
    QVERIFY(deleted);
    QCOMPARE(user->MessageTexts().size(), 1);
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TCOMCAP WHERE iComCapId = :p8", {mine}).toInt(), 0);
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TCOMCAP WHERE iComCapId = :p9", {abano}).toInt(), 1);
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TCAP WHERE iCapId = :p10", {mine}).toInt(), 1);
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TFRAQUA WHERE iFraQuaId = :p11", {mine}).toInt(), 1);
  }

  void postalLinksListAddsALink() {
    const int abano = placeOf(QStringLiteral("A001"));
    const int elsewhere = link(placeOf(QStringLiteral("A002")), QStringLiteral("35031"), {});
    TfmQpaCapFrazioni list;
    list.SetComuneID(abano);
    list.xqcCapFra->Open();
    user->QueueInput(QStringLiteral("35031"));
    user->QueueInput(QStringLiteral("giarre"));
    QVERIFY(list.AddCapFra());
    QCOMPARE(list.xqcCapFra->FieldByName(QStringLiteral("SFRAQUADESC")).AsString(), QStringLiteral("GIARRE"));
    const int added = list.xqcCapFra->FieldByName(QStringLiteral("ICOMCAPID")).AsInteger();
    // The postal code already known is reused; the hamlet is new; the link is the user's.
    QCOMPARE(rows(c.get(), QStringLiteral("SELECT cc.iSrpcId, cc.iCapId, f.sFraQuaDesc, cc.iLocked FROM TCOMCAP cc "
                                          "JOIN TFRAQUA f ON f.iFraQuaId = cc.iFraQuaId WHERE cc.iComCapId = %1")
                               .arg(added)),
             QStringLiteral("%1|%2|GIARRE|0").arg(abano).arg(elsewhere));
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TCAP WHERE sCapValue = '35031'").toInt(), 1);

    // The same pair again, or nothing at all, adds nothing.
    user->QueueInput(QStringLiteral("35031"));
    user->QueueInput(QStringLiteral("GIARRE"));
    QVERIFY(!list.AddCapFra());
    user->QueueInput(QString());
    user->QueueInput(QStringLiteral("  "));
    QVERIFY(!list.AddCapFra());
    QCOMPARE(user->MessageTexts().size(), 2);
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TCOMCAP WHERE iSrpcId = :p", {abano}).toInt(), 2);
  }

  void bareAndSuppliedLinksAreRefused() {
    const int abano = placeOf(QStringLiteral("A001"));
    exec(c.get(), QStringLiteral("UPDATE TCOMCAP SET iLocked = 0 WHERE iComCapId = %1").arg(abano));
    TfmQpaCapFrazioni list;
    list.SetComuneID(abano);
    list.xqcCapFra->Open();
    QVERIFY_THROWS_EXCEPTION(EAbort, list.xqcCapFra->Delete());
    QCOMPARE(user->MessageTexts().size(), 1);
    QVERIFY(user->MessageTexts().first().contains(QStringLiteral("rappresenta il comune")));
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TCOMCAP WHERE iComCapId = :p12", {abano}).toInt(), 1);
  }
};

QTEST_MAIN(TestGeoEditors)
#include "tst_qpaGeoEditors.moc"
