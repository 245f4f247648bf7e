// Places with history, through the registry window of the small school: the birth-place and address searches list
// the state chosen, a name finds the place typed (exact before prefix before contains) and the period valid on the
// date that matters (the birth date, today), a user municipality is ended and replaced without rewriting what was
// written before, and two municipalities of the same period cannot share a cadastral code.

#include "qpaTestDetails.h"

#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBFreeLookupEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfTransaction.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/support/ZfCodiceFiscale.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/frames/qpaRAnaAbt.h"
#include "registry/frames/qpaRAnaBase.h"
#include "registry/geo/qpaFComuniEsteri.h"
#include "registry/geo/qpaFProvincie.h"
#include "registry/geo/qpaFSearchLoco.h"
#include "registry/geo/qpaRComEsteri.h"
#include "registry/geo/qpaRProvincie.h"
#include "registry/data/qpaUPlaceSuccession.h"
#include "registry/shell/qpaFcAnaBase.h"
#include "school/frames/qpsRSedi.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qpaTestDetails;

namespace {

constexpr int italy = 1;
constexpr int germany = 14;
constexpr int albania = 2;  // a state with no municipality
constexpr int rome = 7087;
constexpr int romanoCanavese = 7097;
constexpr int milan = 4923;
constexpr int lAquila = 336;
constexpr int caDAndrea = 1264;   // ended on 2018-12-31
constexpr int bellagioOld = 723;  // ended on 2014-02-03
constexpr int bellagioNew = 9739; // from 2014-02-04
constexpr int albaniaItself = 60002;
// The user's places: BORGO ANTICO renamed BORGO NUOVO in 2020 (same code), VALLE ALTA and VALLE BASSA merged into
// VALLI UNITE in 2016, and a municipality abroad.
constexpr int borgoAntico = 990001;
constexpr int borgoNuovo = 990002;
constexpr int valliUnite = 990005;
constexpr int munich = 990006;

void addPlaceHistory(TZfSQLConnection *c) {
  struct Place {
    int id, state, region, province;
    const char *name, *code, *start, *end;
  };
  const Place places[] = {{borgoAntico, italy, 12, 58, "BORGO ANTICO", "M901", "0001-01-01", "2019-12-31"},
                          {borgoNuovo, italy, 12, 58, "BORGO NUOVO", "M901", "2020-01-01", nullptr},
                          {990003, italy, 12, 58, "VALLE ALTA", "M902", "0001-01-01", "2015-12-31"},
                          {990004, italy, 12, 58, "VALLE BASSA", "M903", "0001-01-01", "2015-12-31"},
                          {valliUnite, italy, 12, 58, "VALLI UNITE", "M904", "2016-01-01", nullptr},
                          {munich, germany, 0, 20000, "MONACO DI BAVIERA", "Z112", "0001-01-01", nullptr}};
  for (const Place &p : places) {
    const QString end = p.end ? QStringLiteral("'%1'").arg(QLatin1String(p.end)) : QStringLiteral("NULL");
    ZfTest::exec(c, QStringLiteral("INSERT INTO TCOM_COMUNI (iComId, sComDesc, dStart, dEnd, iLocked) VALUES "
                                   "(%1, '%2', '%3', %4, 0)")
                        .arg(p.id)
                        .arg(QLatin1String(p.name), QLatin1String(p.start), end));
    ZfTest::exec(c, QStringLiteral("INSERT INTO TSRPC (iSrpcId, iStaId, iRegId, iProId, iComId, sSrpcCodCata, "
                                   "sSrpcFlag, dStart, dEnd, iLocked) VALUES (%1, %2, %3, %4, %1, '%5', '', '%6', %7, 0)")
                        .arg(p.id)
                        .arg(p.state)
                        .arg(p.region ? QString::number(p.region) : QStringLiteral("NULL"))
                        .arg(p.province)
                        .arg(QLatin1String(p.code), QLatin1String(p.start), end));
    ZfTest::exec(c, QStringLiteral("INSERT INTO TCOMCAP (iComCapId, iSrpcId, dStart, iLocked) VALUES (%1, %2, '%3', 0)")
                        .arg(p.id + 1000)
                        .arg(p.id)
                        .arg(QLatin1String(p.start)));
  }
  TZfSchema::SeedCounters(c);
}

// The registry window of the small school, with the place history, as the program builds it.
struct Window : Registry {
  std::unique_ptr<TfmAnaBase> form;
  TZfScriptedInteraction ui;

  Window() {
    addPlaceHistory(c.get());
    dm.reset();
    qqoZfGlobConn = c.get();
    form = std::make_unique<TfmAnaBase>();
    form->AnaDB()->SetConnessione(c.get());
    form->AnaDB()->AnaFilterPush(qpaTestFilters::CategoryFilter(afi_CAG_Alunni));
    form->AnaDB()->xqcAnaBase->Open();
    form->resize(800, 600);
    form->show();
    form->activateWindow();
    // Typing and leaving a field need the focus, which moves only in the active window.
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(form.get());
  }
  ~Window() {
    form.reset();
    qqoZfGlobConn = nullptr;
  }
  TfrAnaBase *person() const { return form->frAnaSubject; }
  // A new person being typed, born on the day.
  TfrAnaBase *newPerson(const QDate &born) {
    TfrAnaBase *frame = person();
    frame->xacInsert->trigger();
    frame->xdeDataNascita->SetValue(born);
    return frame;
  }
  TfrAnaAbt *addresses(int who) {
    auto *frame = new TfrAnaAbt(form.get());
    frame->show();
    form->AnaDB()->SyncDatasetAdd(frame->DataSet());
    if (!form->AnaDB()->xqcAnaBase->Locate(QStringLiteral("iAnaId"), who)) return nullptr;
    form->AnaDB()->SyncDatasets();
    return frame;
  }
  // The live places of a state that a list joining the province shows (the home state's own row has none).
  int placesOf(int state, bool municipalitiesOnly) const {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM TSRPC s JOIN TPRO_PROVINCE p ON p.iProId = s.iProId WHERE "
                                 "s.iStaId = %1 AND s.dDelete IS NULL%2")
                      .arg(state)
                      .arg(municipalitiesOnly ? QStringLiteral(" AND s.iComId IS NOT NULL") : QString()))
        .toInt();
  }
};

// What the place search shows for each state chosen in it: "rows|rows of that state".
QStringList listsOfStates(TfmQpaSearchLoco *search, const QList<int> &states) {
  QStringList seen;
  for (int state : states) {
    search->cbStato->setCurrentIndex(search->cbStato->findData(state));
    TZfQueryCollection *list = search->GetDataSet();
    list->FetchAll();
    int ofState = 0;
    for (int row = 0; row < list->RecordCount(); ++row)
      ofState += list->RowValue(row, list->FieldIndex(QStringLiteral("ISTAID"))).toInt() == state ? 1 : 0;
    seen << QStringLiteral("%1|%2").arg(list->RecordCount()).arg(ofState);
  }
  return seen;
}

void typeIn(QLineEdit *edit, const QString &text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Tab);
  QApplication::processEvents();
}

}  // namespace

class TestPlacesHistory : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    LoadFilterBase_Description();
    QpaRunUnitInitializations();
  }
  void cleanupTestCase() {
    QpaRunUnitFinalizations();
    ClearFilterBase_Description();
  }

  // The search opened from the birth place lists the home state's municipalities, or a foreign state with its
  // municipalities, or the foreign state alone.
  void birthPlaceSearchShowsTheStateChosen() {
    Window w;
    TfrAnaBase *frame = w.newPerson(QDate(2010, 5, 1));
    QStringList seen;
    int opened = 0;
    w.ui.QueueModal([&](QDialog *dialog) {
      auto *search = qobject_cast<TfmQpaSearchLoco *>(dialog);
      if (!search) return IDCANCEL;
      opened = search->StatoId();
      seen = listsOfStates(search, {italy, germany, albania});
      return IDCANCEL;
    });
    QTest::keyClick(frame->xdcLocoNas, Qt::Key_F8);
    QVERIFY2(w.ui.MessageTexts().isEmpty(), qPrintable(w.ui.MessageTexts().join('\n')));
    QCOMPARE(opened, italy);
    const int italian = w.placesOf(italy, false);
    QVERIFY(italian > 9000);
    QCOMPARE(seen, (QStringList{QStringLiteral("%1|%1").arg(italian), "2|2", "1|1"}));
  }

  // The address search lists municipalities only: a state without any shows none.
  void addressSearchShowsTheStateChosen() {
    Window w;
    TfrAnaAbt *frame = w.addresses(luca);
    QVERIFY(frame);
    frame->xacEdit->trigger();
    QStringList seen;
    w.ui.QueueModal([&](QDialog *dialog) {
      auto *search = qobject_cast<TfmQpaSearchLoco *>(dialog);
      if (search) seen = listsOfStates(search, {italy, germany, albania});
      return IDCANCEL;
    });
    frame->xdcCitta->setFocus();
    QTest::keyClick(frame->xdcCitta, Qt::Key_F8);
    QCOMPARE(seen, (QStringList{QStringLiteral("%1|%1").arg(w.placesOf(italy, true)), "1|1", "0|0"}));
  }

  // The name searched in the place search: exactly so, else beginning so, else holding it, among the places of the
  // state chosen, the period valid on the birth date first.
  void placeSearchRanking_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("born");
    QTest::addColumn<int>("expected");
    QTest::newRow("roma is Rome, not Romano or Romania") << italy << "roma" << QDate(2010, 1, 1) << rome;
    QTest::newRow("prefix") << italy << "romano c" << QDate(2010, 1, 1) << romanoCanavese;
    QTest::newRow("milano") << italy << "milano" << QDate(2010, 1, 1) << milan;
    QTest::newRow("apostrophe") << italy << "l'aquila" << QDate(2010, 1, 1) << lAquila;
    QTest::newRow("apostrophes, ended later") << italy << "ca' d'andrea" << QDate(2010, 1, 1) << caDAndrea;
    QTest::newRow("contains") << italy << "unite" << QDate(2020, 1, 1) << valliUnite;
    QTest::newRow("shared name, born before") << italy << "bellagio" << QDate(2000, 1, 1) << bellagioOld;
    QTest::newRow("shared name, born after") << italy << "bellagio" << QDate(2020, 1, 1) << bellagioNew;
    QTest::newRow("renamed: the old name") << italy << "borgo antico" << QDate(2010, 1, 1) << borgoAntico;
    QTest::newRow("foreign municipality") << germany << "monaco" << QDate(2010, 1, 1) << munich;
    QTest::newRow("foreign state") << albania << "alb" << QDate(2010, 1, 1) << albaniaItself;
  }

  void placeSearchRanking() {
    QFETCH(int, state);
    QFETCH(QString, typed);
    QFETCH(QDate, born);
    QFETCH(int, expected);
    Window w;
    TfrAnaBase *frame = w.newPerson(born);
    w.ui.QueueModal([&](QDialog *dialog) {
      auto *search = qobject_cast<TfmQpaSearchLoco *>(dialog);
      if (!search) return IDCANCEL;
      search->cbStato->setCurrentIndex(search->cbStato->findData(state));
      QTest::keyClicks(search->edValue, typed);
      return IDOK;
    });
    QTest::keyClick(frame->xdcLocoNas, Qt::Key_F8);
    QCOMPARE(frame->xdcLocoNas->KeyValue().toInt(), expected);
  }

  // "roma" chosen in the search with ITALIA: born in Rome, with the Italian tax code.
  void romeGivesTheItalianTaxCode() {
    Window w;
    TfrAnaBase *frame = w.newPerson(QDate(2012, 9, 14));
    QTest::keyClicks(frame->xdeCognome, QStringLiteral("rossi"));
    QTest::keyClicks(frame->xdeNome, QStringLiteral("anna"));
    QVERIFY(frame->xdlSex->SetKeyValue(2));
    w.ui.QueueModal([&](QDialog *dialog) {
      auto *search = qobject_cast<TfmQpaSearchLoco *>(dialog);
      if (!search || search->cbStato->currentText() != QLatin1String("ITALIA")) return IDCANCEL;
      QTest::keyClicks(search->edValue, QStringLiteral("roma"));
      return IDOK;
    });
    QTest::keyClick(frame->xdcLocoNas, Qt::Key_F8);
    QCOMPARE(frame->xdcLocoNas->text(), QStringLiteral("ROMA (RM)"));
    frame->buCFRecalc->click();
    QCOMPARE(frame->xdeCodFiscale->text(), MakeCodiceFiscale(QStringLiteral("ROSSI"), QStringLiteral("ANNA"),
                                                             QStringLiteral("H501"), QLatin1Char('F'),
                                                             QDate(2012, 9, 14)));
  }

  // Typed into the lookup: the period valid on the birth date, or today for an address.
  void typedPlaceIsTheOneValidOnTheDate_data() {
    QTest::addColumn<QDate>("born");
    QTest::addColumn<int>("expected");
    QTest::newRow("born before the change") << QDate(2000, 6, 1) << bellagioOld;
    QTest::newRow("born after the change") << QDate(2015, 6, 1) << bellagioNew;
  }

  void typedPlaceIsTheOneValidOnTheDate() {
    QFETCH(QDate, born);
    QFETCH(int, expected);
    Window w;
    TfrAnaBase *frame = w.newPerson(born);
    typeIn(frame->xdcLocoNas, QStringLiteral("bellagio"));
    QCOMPARE(frame->xdcLocoNas->KeyValue().toInt(), expected);
    // The same window, the date changed: the list follows it.
    frame->xdeDataNascita->SetValue(born.year() < 2014 ? QDate(2015, 6, 1) : QDate(2000, 6, 1));
    typeIn(frame->xdcLocoNas, QStringLiteral("bellagio"));
    QCOMPARE(frame->xdcLocoNas->KeyValue().toInt(), expected == bellagioOld ? bellagioNew : bellagioOld);
  }

  // Typed text that no place begins with: the one place that holds it.
  void typedTextHeldByOnePlaceFindsIt() {
    Window w;
    TfrAnaBase *frame = w.newPerson(QDate(2020, 1, 1));
    typeIn(frame->xdcLocoNas, QStringLiteral("unite"));
    QCOMPARE(frame->xdcLocoNas->KeyValue().toInt(), valliUnite);
  }

  void typedAddressPlaceIsTheOneValidToday() {
    Window w;
    TfrAnaAbt *frame = w.addresses(luca);
    QVERIFY(frame);
    frame->xacEdit->trigger();
    typeIn(frame->xdcCitta, QStringLiteral("bellagio"));
    QVERIFY2(w.ui.MessageTexts().isEmpty(), qPrintable(w.ui.MessageTexts().join('\n')));
    QCOMPARE(frame->DataSet()->FieldByName(QStringLiteral("ISRPCID")).AsInteger(), bellagioNew);
  }

  // With no postal code loaded, the CAP lookup says so and how to load them; the address is saved without one.
  void postalCodeLookupSaysNoneIsLoaded() {
    Window w;
    TfrAnaAbt *frame = w.addresses(luca);
    QVERIFY(frame);
    frame->xacEdit->trigger();
    typeIn(frame->xdcCitta, QStringLiteral("bellagio"));
    bool chooserShown = false;
    w.ui.QueueModal([&](QDialog *) {
      chooserShown = true;
      return IDCANCEL;
    });
    frame->xdfCAP->setFocus();
    QTest::keyClick(frame->xdfCAP, Qt::Key_F8);
    QVERIFY(!chooserShown);
    QCOMPARE(w.ui.MessageTexts().size(), 1);
    QVERIFY2(w.ui.MessageTexts().first().startsWith(QStringLiteral("Per questo comune non è caricato nessun C.A.P.")),
             qPrintable(w.ui.MessageTexts().first()));
    QVERIFY(w.ui.MessageTexts().first().contains(QStringLiteral("segreteria-admin places update BASEDATI --data")));
    // The family shares the address: the pupil's own changes.
    w.ui.QueueModal([](QDialog *dialog) {
      dialog->findChild<QPushButton *>(QStringLiteral("buNo"))->click();
      return int(IDNO);
    });
    frame->xacPost->trigger();
    QCOMPARE(frame->xdsMain->State(), int(TZfDataSource::dsBrowse));
    QCOMPARE(w.scalar(QStringLiteral("SELECT comcap.iSrpcId FROM TANAABT anaabt JOIN TABT_ABITAZ abt ON abt.iAbtId = "
                                     "anaabt.iAbtId JOIN TCOMCAP comcap ON comcap.iComCapId = abt.iComCapId WHERE "
                                     "anaabt.iAnaId = %1")
                          .arg(luca))
                 .toInt(),
             bellagioNew);
  }

  // "Termina e sostituisci": the renamed municipality is a new period; the address and the birth written before the
  // day keep the old row, a birth after it moves to the successor. The successor may take back a code whose other
  // holder has ended, never one a municipality of the same period holds.
  void endAndReplaceKeepsWhatWasWrittenBefore_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("refused");
    QTest::newRow("same code, its earlier holder ended") << "M901" << false;
    QTest::newRow("code of a live municipality") << "M904" << true;
  }

  void endAndReplaceKeepsWhatWasWrittenBefore() {
    QFETCH(QString, code);
    QFETCH(bool, refused);
    Window w;
    ZfTest::exec(w.c.get(), QStringLiteral("UPDATE TABT_ABITAZ SET iComCapId = %1 WHERE iAbtId = %2")
                                .arg(borgoNuovo + 1000)
                                .arg(sharedAddress));
    ZfTest::exec(w.c.get(), QStringLiteral("UPDATE TANA_ANAGRAFICHE SET iSrpcId = %1, dAnaNascita = '2021-03-01' "
                                           "WHERE iAnaId = %2")
                                .arg(borgoNuovo)
                                .arg(maria));
    ZfTest::exec(w.c.get(), QStringLiteral("UPDATE TANA_ANAGRAFICHE SET iSrpcId = %1, dAnaNascita = '2024-09-01' "
                                           "WHERE iAnaId = %2")
                                .arg(borgoNuovo)
                                .arg(paolo));
    const QString before = w.rows(QStringLiteral("SELECT iSrpcId, dEnd FROM TSRPC ORDER BY iSrpcId"));
    TfmQpaComuniEsteri editor;
    editor.FillStates();
    editor.SetStatoId(italy);
    editor.xqcComuni->Open();
    // Supplied municipalities change only with the update of the place lists.
    QVERIFY(editor.xqcComuni->Locate(QStringLiteral("ISRPCID"), rome));
    QVERIFY(!editor.acTerminaSostituisci->isEnabled());
    QVERIFY(editor.xqcComuni->Locate(QStringLiteral("ISRPCID"), borgoNuovo));
    QVERIFY(editor.acTerminaSostituisci->isEnabled());
    for (const char *answer : {"30/06/2024", "borgo novello"}) w.ui.QueueInput(QLatin1String(answer));
    w.ui.QueueInput(code);
    w.ui.QueueInput(QStringLiteral("rm"));
    w.ui.QueueAnswer(IDYES);
    editor.acTerminaSostituisci->trigger();
    if (refused) {
      QVERIFY2(w.ui.MessageTexts().last().startsWith(QStringLiteral("Il codice catastale M904 è già del comune "
                                                                    "VALLI UNITE")),
               qPrintable(w.ui.MessageTexts().join('\n')));
      QCOMPARE(w.rows(QStringLiteral("SELECT iSrpcId, dEnd FROM TSRPC ORDER BY iSrpcId")), before);
      return;
    }
    const int successor = editor.xqcComuni->FieldByName(QStringLiteral("ISRPCID")).AsInteger();
    QVERIFY(successor != borgoNuovo);
    QCOMPARE(w.rows(QStringLiteral("SELECT s.iSrpcId, s.dStart, s.dEnd, c.sComDesc, c.dEnd, s.sSrpcCodCata, s.iProId, "
                                   "s.iLocked FROM TSRPC s JOIN TCOM_COMUNI c ON c.iComId = s.iComId WHERE s.iSrpcId "
                                   "IN (%1, %2) ORDER BY s.dStart")
                        .arg(borgoNuovo)
                        .arg(successor)),
             QStringLiteral("%1|01/01/2020|30/06/2024|BORGO NUOVO|30/06/2024|M901|58|0 "
                            "%2|01/07/2024|-|BORGO NOVELLO|-|M901|58|0")
                 .arg(borgoNuovo)
                 .arg(successor));
    QCOMPARE(w.rows(QStringLiteral("SELECT COUNT(*), MIN(dStart) FROM TCOMCAP WHERE iSrpcId = %1").arg(successor)),
             QStringLiteral("1|01/07/2024"));
    QCOMPARE(w.rows(QStringLiteral("SELECT iAnaId, iSrpcId FROM TANA_ANAGRAFICHE WHERE iAnaId IN (%1, %2) ORDER BY 1")
                        .arg(maria)
                        .arg(paolo)),
             QStringLiteral("%1|%2 %3|%4").arg(maria).arg(borgoNuovo).arg(paolo).arg(successor));
    // The address keeps the old row and shows the old name.
    TfrAnaAbt *frame = w.addresses(luca);
    QVERIFY(frame);
    QCOMPARE(frame->DataSet()->FieldByName(QStringLiteral("ISRPCID")).AsInteger(), borgoNuovo);
    QCOMPARE(frame->DataSet()->FieldByName(QStringLiteral("sComProv")).AsString(), QStringLiteral("BORGO NUOVO (RM)"));
    // An ended municipality is not ended again.
    QVERIFY(editor.xqcComuni->Locate(QStringLiteral("ISRPCID"), borgoNuovo));
    QVERIFY(!editor.acTerminaSostituisci->isEnabled());
  }

  // A name, code or province edited in place would rewrite what persons and addresses already show.
  void editingAMunicipalityInUseIsRefused() {
    Window w;
    ZfTest::exec(w.c.get(),
                 QStringLiteral("UPDATE TANA_ANAGRAFICHE SET iSrpcId = %1 WHERE iAnaId = %2").arg(borgoNuovo).arg(maria));
    TfmQpaComuniEsteri editor;
    editor.FillStates();
    editor.SetStatoId(italy);
    editor.xqcComuni->Open();
    TfrQpaComEsteri *fr = editor.frQpaComEsteriDlg;
    for (const int place : {borgoNuovo, valliUnite}) {
      QVERIFY(editor.xqcComuni->Locate(QStringLiteral("ISRPCID"), place));
      fr->xacEdit->trigger();
      fr->xedComune->selectAll();
      QTest::keyClicks(fr->xedComune, QStringLiteral("nome corretto"));
      fr->xacPost->trigger();
      if (fr->xdsMain->State() != TZfDataSource::dsBrowse) fr->xacCancel->trigger();
    }
    QCOMPARE(w.ui.MessageTexts().size(), 1);
    QVERIFY2(w.ui.MessageTexts().first().contains(QStringLiteral("\"Termina e sostituisci\"")),
             qPrintable(w.ui.MessageTexts().first()));
    // The one nobody names yet is only corrected.
    QCOMPARE(w.rows(QStringLiteral("SELECT c.sComDesc FROM TSRPC s JOIN TCOM_COMUNI c ON c.iComId = s.iComId WHERE "
                                   "s.iSrpcId IN (%1, %2) ORDER BY s.iSrpcId")
                        .arg(borgoNuovo)
                        .arg(valliUnite)),
             QStringLiteral("BORGO NUOVO NOME CORRETTO"));
  }

  // A new municipality cannot take a code that a municipality of an overlapping period holds (a new one is valid
  // from always); a foreign municipality carries its state's code.
  void cadastralCodeOfTheSamePeriodIsRefused_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("holder");
    QTest::newRow("supplied, live") << italy << "A001"
                                    << "ABANO TERME";
    QTest::newRow("user's, live") << italy << "M904"
                                  << "VALLI UNITE";
    QTest::newRow("user's, ended") << italy << "M902"
                                   << "VALLE ALTA";
    QTest::newRow("free") << italy << "M906" << QString();
    QTest::newRow("foreign, the state's code") << germany << "Z112" << QString();
  }

  void cadastralCodeOfTheSamePeriodIsRefused() {
    QFETCH(int, state);
    QFETCH(QString, code);
    QFETCH(QString, holder);
    Window w;
    const auto holders = [&] {
      return w.scalar(QStringLiteral("SELECT COUNT(*) FROM TSRPC WHERE sSrpcCodCata = '%1'").arg(code)).toInt();
    };
    const int before = holders();
    TfmQpaComuniEsteri editor;
    editor.FillStates();
    editor.SetStatoId(state);
    editor.xqcComuni->Open();
    TfrQpaComEsteri *fr = editor.frQpaComEsteriDlg;
    fr->xacInsert->trigger();
    QTest::keyClicks(fr->xedComune, QStringLiteral("nuovo borgo"));
    fr->xedCat->selectAll();
    QTest::keyClicks(fr->xedCat, code);
    QVERIFY(fr->xelProv->SetKeyValue(58));
    QVERIFY(fr->xelReg->SetKeyValue(12));
    fr->xacPost->trigger();
    if (holder.isEmpty()) {
      QVERIFY2(w.ui.MessageTexts().isEmpty(), qPrintable(w.ui.MessageTexts().join('\n')));
      QCOMPARE(holders(), before + 1);
      return;
    }
    QCOMPARE(w.ui.MessageTexts().size(), 1);
    QVERIFY2(w.ui.MessageTexts().first().startsWith(
                 QStringLiteral("Il codice catastale %1 è già del comune %2").arg(code, holder)),
             qPrintable(w.ui.MessageTexts().first()));
    QCOMPARE(fr->xdsMain->State(), int(TZfDataSource::dsInsert));
    QCOMPARE(holders(), before);
  }

  // Two users writing the same code at once: the second waits for the first, then is refused.
  void cadastralCodeCheckIsSerialised() {
    Window w;
    w.c->SetLockTimeout(1);
    std::unique_ptr<TZfSQLConnection> other = w.db.Connect();
    TZfTransaction first(other.get());
    first.StartTransaction();
    QpaCheckCadastralCodeFree(other.get(), 0, italy, QStringLiteral("M906"), {}, {});
    ZfTest::exec(other.get(), "INSERT INTO TCOM_COMUNI (iComId, sComDesc, dStart, iLocked) VALUES (990010, "
                              "'BORGO DELL''ALTRO', '0001-01-01', 0)");
    ZfTest::exec(other.get(), "INSERT INTO TSRPC (iSrpcId, iStaId, iRegId, iProId, iComId, sSrpcCodCata, dStart, "
                              "iLocked) VALUES (990010, 1, 12, 58, 990010, 'M906', '0001-01-01', 0)");
    TfmQpaComuniEsteri editor;
    editor.FillStates();
    editor.SetStatoId(italy);
    editor.xqcComuni->Open();
    TfrQpaComEsteri *fr = editor.frQpaComEsteriDlg;
    const auto save = [&] {
      if (fr->xdsMain->State() == TZfDataSource::dsBrowse) {
        fr->xacInsert->trigger();
        QTest::keyClicks(fr->xedComune, QStringLiteral("nuovo borgo"));
        QTest::keyClicks(fr->xedCat, QStringLiteral("M906"));
        fr->xelProv->SetKeyValue(58);
        fr->xelReg->SetKeyValue(12);
      }
      fr->xacPost->trigger();
    };
    save();
    QCOMPARE(fr->xdsMain->State(), int(TZfDataSource::dsInsert));
    QCOMPARE(w.ui.MessageTexts().size(), 1);
    first.Commit();
    w.ui.Clear();
    save();
    QCOMPARE(fr->xdsMain->State(), int(TZfDataSource::dsInsert));
    QCOMPARE(w.ui.MessageTexts().size(), 1);
    QVERIFY2(w.ui.MessageTexts().first().startsWith(
                 QStringLiteral("Il codice catastale M906 è già del comune BORGO DELL'ALTRO")),
             qPrintable(w.ui.MessageTexts().first()));
    QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM TSRPC WHERE sSrpcCodCata = 'M906'")).toInt(), 1);
  }

  // The site's municipality, searched with the registry's place search when the program has it: the state chosen
  // filters the list, and "roma" is Rome.
  void siteSearchShowsTheStateChosen() {
    Window w;
    TfrqpsSedi frame;
    frame.SetConnection(w.c.get());
    frame.OpenList();
    frame.xacInsert->trigger();
    QStringList seen;
    w.ui.QueueModal([&](QDialog *dialog) {
      auto *search = qobject_cast<TfmQpaSearchLoco *>(dialog);
      if (!search) return IDCANCEL;
      for (int state : {germany, albania, italy}) {
        search->cbStato->setCurrentIndex(search->cbStato->findData(state));
        search->GetDataSet()->FetchAll();
        seen << QString::number(search->GetDataSet()->RecordCount());
      }
      QTest::keyClicks(search->edValue, QStringLiteral("roma"));
      return IDOK;
    });
    frame.xdliComCapId->setFocus();
    QTest::keyClick(frame.xdliComCapId, Qt::Key_F8);
    const int italian =
        w.scalar(QStringLiteral("SELECT COUNT(*) FROM TCOMCAP comcap JOIN TSRPC srpc ON srpc.iSrpcId = comcap.iSrpcId "
                                "WHERE srpc.iStaId = 1 AND srpc.iComId IS NOT NULL AND comcap.iCapId IS NULL AND "
                                "comcap.iFraQuaId IS NULL AND srpc.dDelete IS NULL AND (srpc.dEnd IS NULL OR srpc.dEnd "
                                ">= CURRENT_DATE) AND (comcap.dEnd IS NULL OR comcap.dEnd >= CURRENT_DATE)"))
            .toInt();
    QCOMPARE(seen, (QStringList{"1", "0", QString::number(italian)}));
    QCOMPARE(w.scalar(QStringLiteral("SELECT iSrpcId FROM TCOMCAP WHERE iComCapId = %1")
                          .arg(frame.xdliComCapId->KeyValue().toInt()))
                 .toInt(),
             rome);
  }

  // A province's sign is in the label of each of its places: it changes only while none of them is named.
  void provinceSignStaysWhileItsPlacesAreNamed_data() {
    QTest::addColumn<bool>("named");
    QTest::newRow("a place of it is a birth place") << true;
    QTest::newRow("no place of it is named") << false;
  }

  void provinceSignStaysWhileItsPlacesAreNamed() {
    QFETCH(bool, named);
    Window w;
    ZfTest::exec(w.c.get(), "INSERT INTO TPRO_PROVINCE (iProId, sProDesc, sProSigla, iLocked) VALUES (990, 'VALLI', "
                            "'QV', 0)");
    ZfTest::exec(w.c.get(), QStringLiteral("UPDATE TSRPC SET iProId = 990 WHERE iSrpcId = %1").arg(valliUnite));
    if (named)
      ZfTest::exec(w.c.get(), QStringLiteral("UPDATE TANA_ANAGRAFICHE SET iSrpcId = %1 WHERE iAnaId = %2")
                                  .arg(valliUnite)
                                  .arg(maria));
    TfmQpaProvincie editor;
    TfrProvincie *fr = editor.frProvincie_on_fmProvincie;
    QVERIFY(editor.qquMain->Locate(QStringLiteral("IPROID"), 990));
    fr->xacEdit->trigger();
    fr->xedSigla->selectAll();
    QTest::keyClicks(fr->xedSigla, QStringLiteral("qw"));
    fr->xacPost->trigger();
    QCOMPARE(w.scalar(QStringLiteral("SELECT sProSigla FROM TPRO_PROVINCE WHERE iProId = 990")).toString(),
             named ? QStringLiteral("QV") : QStringLiteral("QW"));
    QCOMPARE(w.ui.MessageTexts().size(), named ? 1 : 0);
    if (named) QVERIFY(w.ui.MessageTexts().first().contains(QStringLiteral("\"Termina e sostituisci\"")));
  }
};

QTEST_MAIN(TestPlacesHistory)
#include "tst_qpaPlacesHistory.moc"
