// The school's editors on the real widgets: ministry codes and duplicate site codes, school years that overlap,
// institutes under a main institute, and deletions refused while other rows refer to the row.
#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfDBNumericEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "school/data/qpsDNewSchool.h"
#include "host/shell/ZfContextBar.h"
#include "school/forms/qpsFEditori.h"
#include "school/frames/qpsRAnni.h"
#include "school/frames/qpsRIstituti.h"
#include "school/frames/qpsRSedi.h"

#include <QComboBox>
#include <QPointer>
#include <QMainWindow>
#include <QTest>

using namespace ZfTest;

namespace {

void retype(QLineEdit *edit, const QString &text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

template <class T>
T *control(QWidget *frame, const char *name) {
  T *found = frame->findChild<T *>(QLatin1String(name));
  if (!found) qFatal("no control %s", name);
  return found;
}

}  // namespace

class TestQpsEditori : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> connection;
  std::unique_ptr<TZfScriptedInteraction> user;

  QString read(const char *sql) { return rows(connection.get(), QLatin1String(sql)); }

  template <class Frame>
  std::unique_ptr<Frame> open() {
    auto frame = std::make_unique<Frame>();
    frame->SetConnection(connection.get());
    frame->OpenList();
    return frame;
  }

 private slots:
  void init() {
    db = std::make_unique<ZfTestDatabase>();
    db->Load(QStringLiteral("small_school.sql"));
    connection = db->Connect();
    qqoZfGlobConn = connection.get();
    user = std::make_unique<TZfScriptedInteraction>();
  }

  void cleanup() {
    xgvmGlobalVar.SetConnection(nullptr);
    user.reset();
    qqoZfGlobConn = nullptr;
    connection.reset();
    db.reset();
  }

  void siteCodes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("lower case") << QStringLiteral("rmps01000a") << QString();
    QTest::newRow("short") << QStringLiteral("RMPS0100") << QStringLiteral("non è valido");
    QTest::newRow("sign") << QStringLiteral("RMPS-1000A") << QStringLiteral("non è valido");
    QTest::newRow("empty") << QString() << QStringLiteral("Indicare il codice meccanografico");
    QTest::newRow("used twice") << QStringLiteral("miic80100a")
                                << QStringLiteral("è già usato dalla sede «Sede centrale»");
  }

  void siteCodes() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    const int roma = QpsFindMunicipality(connection.get(), QStringLiteral("H501")).toInt();
    auto frame = open<TfrqpsSedi>();
    frame->xacInsert->trigger();
    QTest::keyClicks(frame->xdesSedMecCod, typed);
    QTest::keyClicks(control<TZfDBEdit>(frame.get(), "xdesSedNomLDesc"), QStringLiteral("Succursale"));
    QVERIFY(frame->xdliComCapId->SetKeyValue(roma));
    frame->xacPost->trigger();
    if (message.isEmpty()) {
      QVERIFY2(user->MessageTexts().isEmpty(), qPrintable(user->MessageTexts().join('\n')));
      QCOMPARE(read("SELECT sSedMecCod, sSedNomLDesc, iComCapId FROM TSED_SEDI WHERE iSedId <> 701"),
               QStringLiteral("RMPS01000A|Succursale|%1").arg(roma));
      QCOMPARE(frame->xqcMain->FieldByName(QStringLiteral("sComune")).AsString(), QStringLiteral("ROMA"));
      return;
    }
    QCOMPARE(user->MessageTexts().size(), 1);
    QVERIFY2(user->MessageTexts().first().contains(message), qPrintable(user->MessageTexts().first()));
    QCOMPARE(read("SELECT COUNT(*) FROM TSED_SEDI"), QStringLiteral("1"));
    // The refused row is still there to be corrected.
    QCOMPARE(frame->xqcMain->State(), TZfDataSetState::Insert);
    QCOMPARE(frame->xqcMain->FieldByName(QStringLiteral("sSedNomLDesc")).AsString(), QStringLiteral("Succursale"));
  }

  void siteKeepsItsOwnCode() {
    auto frame = open<TfrqpsSedi>();
    QVERIFY(frame->xqcMain->Locate(QStringLiteral("iSedId"), 701));
    retype(control<TZfDBEdit>(frame.get(), "xdesSedNomLDesc"), QStringLiteral("Sede principale"));
    frame->xacPost->trigger();
    QVERIFY2(user->MessageTexts().isEmpty(), qPrintable(user->MessageTexts().join('\n')));
    QCOMPARE(read("SELECT sSedMecCod, sSedNomLDesc FROM TSED_SEDI"), QStringLiteral("MIIC80100A|Sede principale"));
  }

  void siteAssignmentsDoNotOverlap() {
    auto frame = std::make_unique<TfrqpsSediIstituti>();
    frame->SetConnection(connection.get());
    frame->ShowSite(701);
    QCOMPARE(frame->xqcMain->RecordCount(), 1);
    frame->xacInsert->trigger();
    QVERIFY(control<TZfDBLookupEdit>(frame.get(), "xdliDwgId")->SetKeyValue(601));
    QTest::keyClicks(control<TZfDBDateEdit>(frame.get(), "xdedStart"), QStringLiteral("01/09/2030"));
    frame->xacPost->trigger();
    QCOMPARE(user->MessageTexts().size(), 1);
    QVERIFY2(user->MessageTexts().first().contains(QStringLiteral("già assegnata all'istituto")),
             qPrintable(user->MessageTexts().first()));
    QCOMPARE(read("SELECT COUNT(*) FROM TDWGSED"), QStringLiteral("1"));
    // Once the first assignment ends, the site may pass to another institute.
    exec(connection.get(), "UPDATE TDWGSED SET dEnd = '2030-08-31' WHERE iDwgSedId = 801");
    frame->xacPost->trigger();
    QCOMPARE(user->MessageTexts().size(), 1);
    QCOMPARE(read("SELECT iDwgId, dStart FROM TDWGSED WHERE iDwgSedId <> 801"), QStringLiteral("601|01/09/2030"));
  }

  void newSchoolYearProposesItsPeriod() {
    auto frame = open<TfrqpsAnniScolastici>();
    frame->xacInsert->trigger();
    TZfQueryCollection *years = frame->xqcMain;
    QCOMPARE(years->FieldByName(QStringLiteral("iAnsValore")).AsInteger(), 2026);
    QCOMPARE(years->FieldByName(QStringLiteral("dAnsZefroInizio")).AsDate(), QDate(2026, 9, 1));
    QCOMPARE(years->FieldByName(QStringLiteral("dAnsZefroFine")).AsDate(), QDate(2027, 8, 31));
    retype(control<TZfDBNumericEdit>(frame.get(), "xdeiAnsValore"), QStringLiteral("2030"));
    control<TZfDBDateEdit>(frame.get(), "xdedAnsInizio")->setFocus();
    QCOMPARE(years->FieldByName(QStringLiteral("dAnsZefroInizio")).AsDate(), QDate(2030, 9, 1));
    QTest::keyClicks(control<TZfDBDateEdit>(frame.get(), "xdedAnsInizio"), QStringLiteral("14/09/2030"));
    QTest::keyClicks(control<TZfDBEdit>(frame.get(), "xdesAnsNote"), QStringLiteral("Anno nuovo"));
    frame->xacPost->trigger();
    QVERIFY2(user->MessageTexts().isEmpty(), qPrintable(user->MessageTexts().join('\n')));
    QCOMPARE(read("SELECT dAnsZefroInizio, dAnsZefroFine, dAnsInizio, sAnsNote FROM TANS_ANNISCOLAST WHERE iAnsValore "
                  "= 2030"),
             QStringLiteral("01/09/2030|31/08/2031|14/09/2030|Anno nuovo"));
  }

  void schoolYearRules_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::newRow("overlap") << 2026 << QStringLiteral("01/08/2026") << QString()
                             << QStringLiteral("si sovrappone all'anno scolastico 2025/2026 (01/09/2025 - 31/08/2026)");
    QTest::newRow("value used") << 2025 << QString() << QString()
                                << QStringLiteral("L'anno scolastico 2025/2026 esiste già");
    QTest::newRow("end before start") << 2026 << QString() << QStringLiteral("31/08/2026")
                                      << QStringLiteral("precede l'inizio");
    QTest::newRow("start in another year") << 2026 << QStringLiteral("01/01/2027") << QStringLiteral("31/12/2027")
                                           << QStringLiteral("deve iniziare nel 2026");
  }

  void schoolYearRules() {
    QFETCH(int, value);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    auto frame = open<TfrqpsAnniScolastici>();
    frame->xacInsert->trigger();
    retype(control<TZfDBNumericEdit>(frame.get(), "xdeiAnsValore"), QString::number(value));
    if (!start.isEmpty()) retype(control<TZfDBDateEdit>(frame.get(), "xdedAnsZefroInizio"), start);
    if (!end.isEmpty()) retype(control<TZfDBDateEdit>(frame.get(), "xdedAnsZefroFine"), end);
    frame->xacPost->trigger();
    QCOMPARE(user->MessageTexts().size(), 1);
    QVERIFY2(user->MessageTexts().first().contains(message), qPrintable(user->MessageTexts().first()));
    QCOMPARE(read("SELECT COUNT(*) FROM TANS_ANNISCOLAST"), QStringLiteral("2"));
    QCOMPARE(frame->xqcMain->State(), TZfDataSetState::Insert);
  }

  // 2024/2025 holds a class, a pupil placed on the day of a move and a teacher's assignment: its period may move only
  // as long as they stay inside it.
  void periodChangeKeepsTheYearsRows_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::newRow("start after the class") << QStringLiteral("02/09/2024") << QString()
                                           << QStringLiteral("- classi: 1\n- incarichi di insegnamento: 1");
    QTest::newRow("end before the move") << QString() << QStringLiteral("30/06/2025")
                                         << QStringLiteral("- alunni collocati nelle classi: 1");
    QTest::newRow("rows kept inside") << QStringLiteral("01/09/2024") << QStringLiteral("31/07/2025") << QString();
  }

  void periodChangeKeepsTheYearsRows() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    exec(connection.get(), "INSERT INTO TSIT_SITUAZIONI (iSitId, iAnaId, iClsPstId, dStart, iSitOrdine) VALUES "
                           "(9901, 2002, 1801, '2025-07-01', 1)");
    exec(connection.get(), "INSERT INTO TCLSMATANA (iClsMatAnaId, iClsId, iMatId, iAnaId, dStart, dEnd) VALUES "
                           "(9902, 1701, 1302, 2001, '2024-09-01', '2025-08-31')");
    // A removed assignment outside the new period is no reason to refuse.
    exec(connection.get(), "INSERT INTO TCLSMATANA (iClsMatAnaId, iClsId, iMatId, iAnaId, dStart, dEnd, dDelete) "
                           "VALUES (9903, 1701, 1301, 2001, '2025-03-01', '2025-08-31', CURRENT_TIMESTAMP)");
    auto frame = open<TfrqpsAnniScolastici>();
    QVERIFY(frame->xqcMain->Locate(QStringLiteral("iAnsId"), 901));
    const QString before = read("SELECT dAnsZefroInizio, dAnsZefroFine FROM TANS_ANNISCOLAST WHERE iAnsId = 901");
    frame->xacEdit->trigger();
    if (!start.isEmpty()) retype(control<TZfDBDateEdit>(frame.get(), "xdedAnsZefroInizio"), start);
    if (!end.isEmpty()) retype(control<TZfDBDateEdit>(frame.get(), "xdedAnsZefroFine"), end);
    frame->xacPost->trigger();
    const QString after = read("SELECT dAnsZefroInizio, dAnsZefroFine FROM TANS_ANNISCOLAST WHERE iAnsId = 901");
    if (message.isEmpty()) {
      QVERIFY2(user->MessageTexts().isEmpty(), qPrintable(user->MessageTexts().join('\n')));
      QCOMPARE(after, QStringLiteral("01/09/2024|31/07/2025"));
      return;
    }
    QCOMPARE(user->MessageTexts().size(), 1);
    const QString shown = user->MessageTexts().first();
    QVERIFY2(shown.contains(QStringLiteral("lascerebbe fuori da ogni anno scolastico")), qPrintable(shown));
    QVERIFY2(shown.endsWith(message), qPrintable(shown));
    QCOMPARE(after, before);
    QCOMPARE(frame->xqcMain->State(), TZfDataSetState::Edit);
  }

  void financialYears() {
    auto frame = open<TfrqpsAnniFinanziari>();
    frame->xacInsert->trigger();
    QCOMPARE(frame->xqcMain->FieldByName(QStringLiteral("iAnfValore")).AsInteger(), QDate::currentDate().year());
    retype(control<TZfDBNumericEdit>(frame.get(), "xdeiAnfValore"), QStringLiteral("2026"));
    frame->xacPost->trigger();
    frame->xacInsert->trigger();
    QCOMPARE(frame->xqcMain->FieldByName(QStringLiteral("iAnfValore")).AsInteger(), 2027);
    retype(control<TZfDBNumericEdit>(frame.get(), "xdeiAnfValore"), QStringLiteral("2026"));
    frame->xacPost->trigger();
    QCOMPARE(user->MessageTexts(), QStringList{QStringLiteral("L'anno finanziario 2026 esiste già.")});
    QCOMPARE(read("SELECT iAnfValore FROM TANF_ANNIFINANZ"), QStringLiteral("2026"));
  }

  void institutesAndMainInstitutes() {
    auto mains = open<TfrqpsIstitutiPrincipali>();
    mains->xacInsert->trigger();
    QTest::keyClicks(control<TZfDBEdit>(mains.get(), "xdesDowLDesc"), QStringLiteral("Polo scolastico Est"));
    mains->xacPost->trigger();
    QVERIFY2(user->MessageTexts().isEmpty(), qPrintable(user->MessageTexts().join('\n')));
    const int main = mains->xqcMain->FieldByName(QStringLiteral("iDowId")).AsInteger();
    QCOMPARE(read("SELECT COUNT(*) FROM VDOW_DATAOWNER WHERE iDowId IS NULL"), QStringLiteral("1"));

    auto institutes = open<TfrqpsIstituti>();
    institutes->xacInsert->trigger();
    QTest::keyClicks(control<TZfDBEdit>(institutes.get(), "xdesDowLDesc"), QStringLiteral("Scuola media Rodari"));
    QVERIFY(control<TZfDBLookupEdit>(institutes.get(), "xdliDowId_P")->SetKeyValue(main));
    institutes->xacPost->trigger();
    QVERIFY2(user->MessageTexts().isEmpty(), qPrintable(user->MessageTexts().join('\n')));
    const int dwg = institutes->xqcMain->FieldByName(QStringLiteral("iDwgId")).AsInteger();
    QCOMPARE(read("SELECT dow.sDowLDesc, dwg.iDowId_P FROM TDWG_DATAOWNERGRP dwg "
                  "JOIN TDOW_DATAOWNER dow ON dow.iDowId = dwg.iDowId WHERE dwg.iDwgId NOT IN (601) AND dwg.iDowId IS "
                  "NOT NULL"),
             QStringLiteral("Scuola media Rodari|%1").arg(main));
    QCOMPARE(institutes->xqcMain->FieldByName(QStringLiteral("sDowLDesc_P")).AsString(),
             QStringLiteral("Polo scolastico Est"));
    // The main institute that groups it cannot go while the institute is under it.
    user->QueueAnswer(IDYES);
    mains->xacDelete->trigger();
    QCOMPARE(user->MessageTexts().size(), 2);
    QVERIFY(user->MessageTexts().last().contains(QLatin1String("istituti che ne fanno parte: 1")));

    // Without a main institute the institute is its own group.
    control<TZfDBLookupEdit>(institutes.get(), "xdliDowId_P")->SetKeyValue(QVariant());
    institutes->xacPost->trigger();
    QCOMPARE(
        read(qPrintable(QStringLiteral("SELECT iDowId_P - iDowId FROM TDWG_DATAOWNERGRP WHERE iDwgId = %1").arg(dwg))),
        QStringLiteral("0"));
    user->QueueAnswer(IDYES);
    mains->xacDelete->trigger();
    QCOMPARE(user->MessageTexts().size(), 3);
    QCOMPARE(read("SELECT COUNT(*) FROM VDOW_DATAOWNER WHERE iDowId IS NULL"), QStringLiteral("0"));
    QCOMPARE(
        read(qPrintable(
            QStringLiteral("SELECT COUNT(*) FROM TDOW_DATAOWNER WHERE iDowId = %1 AND dDelete IS NOT NULL").arg(main))),
        QStringLiteral("1"));
  }

  void sitesWindowShowsTheAssignmentsOfTheCurrentSite() {
    exec(connection.get(),
         "INSERT INTO TSED_SEDI (iSedId, sSedMecCod, sSedNomLDesc) VALUES (9701, 'MIIC80200B', 'Plesso')");
    auto *form = new TfmqpsSedi();
    QPointer<TfmqpsSedi> guard(form);
    QCOMPARE(form->frSedi->xqcMain->RecordCount(), 2);
    QVERIFY(form->frSedi->xqcMain->Locate(QStringLiteral("iSedId"), 701));
    QCOMPARE(form->frSediIstituti->xqcMain->RecordCount(), 1);
    QVERIFY(form->frSediIstituti->xacInsert->isEnabled());
    QVERIFY(form->frSedi->xqcMain->Locate(QStringLiteral("iSedId"), 9701));
    QCOMPARE(form->frSediIstituti->xqcMain->RecordCount(), 0);
    // A site not saved yet has no assignments to add to.
    form->frSedi->xacInsert->trigger();
    QVERIFY(!form->frSediIstituti->xacInsert->isEnabled());
    form->frSedi->xacCancel->trigger();
    delete guard.data();
  }

  void savedYearsReachTheSelectors() {
    xgvmGlobalVar.SetConnection(connection.get());
    QMainWindow window;
    auto *bar = new TZfContextBar(&window);
    window.addToolBar(bar);
    bar->Reload(connection.get());
    QCOMPARE(bar->cbAnnoScolastico->count(), 2);
    auto *form = new TfmqpsAnniScolastici();
    form->frAnniScolastici->xacInsert->trigger();
    form->frAnniScolastici->xacPost->trigger();
    QVERIFY2(user->MessageTexts().isEmpty(), qPrintable(user->MessageTexts().join('\n')));
    QCOMPARE(bar->cbAnnoScolastico->count(), 3);
    QCOMPARE(bar->cbAnnoScolastico->itemText(2), QStringLiteral("2026/2027"));
    user->QueueAnswer(IDYES);
    form->frAnniScolastici->xacDelete->trigger();
    QCOMPARE(bar->cbAnnoScolastico->count(), 2);
    delete form;
  }

  void deletionRefusedWhileReferred_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("check");
    QTest::newRow("institute") << QStringLiteral("istituti") << 601
                               << QStringLiteral(
                                      "l'istituto «Istituto Comprensivo \"A. Manzoni\"»: vi fanno ancora "
                                      "riferimento:\n- sedi assegnate: 1\n- classi: 1\n- righe del personale: 1")
                               << QStringLiteral("SELECT COUNT(*) FROM VDOW_DATAOWNER WHERE iDwgId = 601");
    QTest::newRow("site") << QStringLiteral("sedi") << 701
                          << QStringLiteral("la sede MIIC80100A: vi fanno ancora riferimento:\n- classi: 1")
                          << QStringLiteral("SELECT COUNT(*) FROM VSED_SEDI WHERE iSedId = 701");
    QTest::newRow("site assignment") << QStringLiteral("assegnazioni") << 801 << QStringLiteral("- classi: 1")
                                     << QStringLiteral("SELECT COUNT(*) FROM VSED_SEDI WHERE iDwgSedId = 801");
    QTest::newRow("school year") << QStringLiteral("anni") << 901
                                 << QStringLiteral(
                                        "l'anno scolastico 2024/2025: vi fanno ancora riferimento:\n"
                                        "- classi: 1\n- alunni collocati nelle classi: 1")
                                 << QStringLiteral("SELECT COUNT(*) FROM TANS_ANNISCOLAST WHERE iAnsId = 901");
    QTest::newRow("financial year") << QStringLiteral("finanziari") << 9501
                                    << QStringLiteral(
                                           "l'anno finanziario 2025: vi fanno ancora riferimento:\n"
                                           "- abilitazioni del personale ai compensi: 1")
                                    << QStringLiteral("SELECT COUNT(*) FROM TANF_ANNIFINANZ WHERE iAnfId = 9501");
  }

  void deletionRefusedWhileReferred() {
    QFETCH(QString, editor);
    QFETCH(int, key);
    QFETCH(QString, message);
    QFETCH(QString, check);
    exec(connection.get(),
         "INSERT INTO TSIT_SITUAZIONI (iSitId, iAnaId, iClsPstId, dStart, iSitOrdine) "
         "VALUES (9401, 2002, 1801, '2024-09-01', 1)");
    exec(connection.get(), "INSERT INTO TANF_ANNIFINANZ (iAnfId, iAnfValore) VALUES (9501, 2025)");
    exec(connection.get(),
         "INSERT INTO TACOM_COMPENSI (iAcomId, iAnaPerId, iAnfId, iStabId) VALUES (9601, 2601, 9501, 1)");
    std::unique_ptr<TfrqpsEditGrid> frame;
    QString keyField;
    if (editor == QLatin1String("istituti")) {
      frame = std::make_unique<TfrqpsIstituti>();
      keyField = QStringLiteral("iDwgId");
    } else if (editor == QLatin1String("sedi")) {
      frame = std::make_unique<TfrqpsSedi>();
      keyField = QStringLiteral("iSedId");
    } else if (editor == QLatin1String("assegnazioni")) {
      auto assignments = std::make_unique<TfrqpsSediIstituti>();
      assignments->SetConnection(connection.get());
      assignments->ShowSite(701);
      frame = std::move(assignments);
      keyField = QStringLiteral("iDwgSedId");
    } else if (editor == QLatin1String("anni")) {
      frame = std::make_unique<TfrqpsAnniScolastici>();
      keyField = QStringLiteral("iAnsId");
    } else {
      frame = std::make_unique<TfrqpsAnniFinanziari>();
      keyField = QStringLiteral("iAnfId");
    }
    frame->SetConnection(connection.get());
    frame->OpenList();
    QVERIFY(frame->xqcMain->Locate(keyField, key));
    user->QueueAnswer(IDYES);
    frame->xacDelete->trigger();
    QCOMPARE(user->MessageTexts().size(), 2);  // the question, then the refusal
    QVERIFY2(user->MessageTexts().last().contains(message), qPrintable(user->MessageTexts().last()));
    QVERIFY(user->MessageTexts().last().startsWith(QLatin1String("Impossibile cancellare")));
    QCOMPARE(rows(connection.get(), check), QStringLiteral("1"));
    QCOMPARE(frame->xqcMain->FieldByName(keyField).AsInteger(), key);
  }

  void deletionOfRowsNothingRefersTo() {
    auto years = open<TfrqpsAnniScolastici>();
    QVERIFY(years->xqcMain->Locate(QStringLiteral("iAnsId"), 902));
    user->QueueAnswer(IDYES);
    years->xacDelete->trigger();
    QVERIFY2(user->MessageTexts().size() == 1, qPrintable(user->MessageTexts().join('\n')));  // the question only
    QCOMPARE(read("SELECT iAnsValore FROM TANS_ANNISCOLAST"), QStringLiteral("2024"));

    // A site is deleted logically, with its assignments.
    exec(connection.get(),
         "INSERT INTO TSED_SEDI (iSedId, sSedMecCod, sSedNomLDesc) VALUES (9701, 'MIIC80200B', 'Plesso')");
    exec(connection.get(), "INSERT INTO TDWGSED (iDwgSedId, iDwgId, iSedId) VALUES (9702, 601, 9701)");
    auto sites = open<TfrqpsSedi>();
    QVERIFY(sites->xqcMain->Locate(QStringLiteral("iSedId"), 9701));
    user->QueueAnswer(IDYES);
    sites->xacDelete->trigger();
    QCOMPARE(user->MessageTexts().size(), 2);
    QCOMPARE(read("SELECT (SELECT COUNT(*) FROM TSED_SEDI WHERE iSedId = 9701 AND dDelete IS NOT NULL) + "
                  "(SELECT COUNT(*) FROM TDWGSED WHERE iDwgSedId = 9702 AND dDelete IS NOT NULL) FROM RDB$DATABASE"),
             QStringLiteral("2"));
    QCOMPARE(sites->xqcMain->RecordCount(), 1);
  }
};

QTEST_MAIN(TestQpsEditori)
#include "tst_qpsEditori.moc"
