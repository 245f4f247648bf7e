// The first-start guide "Nuova scuola", its offer at start and "segreteria-admin school create", on a new database.
#include "../support/ZfTestAdmin.h"
#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfSQLConnection.h"
#include "host/forms/ZfAttForm.h"
#include "host/forms/ZfSearch.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/shell/ZfContextBar.h"
#include "school/data/qpsDNewSchool.h"
#include "school/forms/qpsFEditori.h"
#include "school/forms/qpsFNuovaScuola.h"
#include "school/frames/qpsRAnni.h"
#include "school/plugin/qpsMActivations.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace ZfTest;

namespace {

// Types the guide's pages as a user would.
void fillGuide(TfmqpsNuovaScuola *guide, const QString &code, int comCapId, int mainIndex = 0,
               const QString &newMain = {}) {
  QTest::keyClicks(guide->edIstituto, QStringLiteral("Liceo Galilei"));
  QTest::keyClicks(guide->edIstitutoBreve, QStringLiteral("Galilei"));
  guide->cbIstitutoPrincipale->setCurrentIndex(mainIndex < 0 ? guide->cbIstitutoPrincipale->count() - 1 : mainIndex);
  if (!newMain.isEmpty()) QTest::keyClicks(guide->edIstitutoPrincipale, newMain);
  QTest::keyClicks(guide->edSedeCodice, code);
  QTest::keyClicks(guide->edSedeNome, QStringLiteral("Sede centrale"));
  guide->SetMunicipality(comCapId);
  guide->seAnnoScolastico->setValue(2025);
  guide->seAnnoFinanziario->setValue(2026);
}

}  // namespace

class TestQpsNuovaScuola : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> connection;
  std::unique_ptr<TZfScriptedInteraction> user;
  int roma = 0;

  int count(const char *sql) { return scalar(connection.get(), QLatin1String(sql)).toInt(); }

 private slots:
  void initTestCase() { QpsRegisterClasses(); }
  void cleanupTestCase() { QpsUnregisterClasses(); }

  void init() {
    db = std::make_unique<ZfTestDatabase>();
    connection = db->Connect();
    qqoZfGlobConn = connection.get();
    xgvmGlobalVar.SetConnection(connection.get());
    user = std::make_unique<TZfScriptedInteraction>();
    roma = QpsFindMunicipality(connection.get(), QStringLiteral("H501")).toInt();
    QVERIFY(roma > 0);
  }

  void cleanup() {
    user.reset();
    xgvmGlobalVar.SetConnection(nullptr);
    qqoZfGlobConn = nullptr;
    connection.reset();
    db.reset();
  }

  void guideCreatesTheSchoolAndTheSelectorsOfferIt() {
    QMainWindow window;
    auto *bar = new TZfContextBar(&window);
    window.addToolBar(bar);
    bar->Reload(connection.get());
    QCOMPARE(bar->cbIstituto->count(), 0);
    QCOMPARE(bar->cbAnnoScolastico->count(), 0);
    QVERIFY(QpsSchoolMissing(connection.get()));

    user->QueueModal([&](QDialog *dialog) {
      auto *guide = qobject_cast<TfmqpsNuovaScuola *>(dialog);
      if (!guide) return IDCANCEL;
      // Lower case typed becomes the ministry code's upper case.
      fillGuide(guide, QStringLiteral("rmps01000a"), roma);
      return IDOK;
    });
    auto *guide = new TfmqpsNuovaScuola();
    QCOMPARE(ZfShowModal(guide), IDOK);

    QCOMPARE(rows(connection.get(),
                  "SELECT dow.sDowLDesc, dow.sDowSDesc, dwg.iDowId_P - dwg.iDowId FROM TDOW_DATAOWNER dow "
                  "JOIN TDWG_DATAOWNERGRP dwg ON dwg.iDowId = dow.iDowId"),
             QStringLiteral("Liceo Galilei|Galilei|0"));
    QCOMPARE(rows(connection.get(),
                  "SELECT sed.sSedMecCod, sed.sSedNomLDesc, sed.iComCapId, dwgsed.iDwgId "
                  "FROM TSED_SEDI sed JOIN TDWGSED dwgsed ON dwgsed.iSedId = sed.iSedId"),
             QStringLiteral("RMPS01000A|Sede centrale|%1|%2")
                 .arg(roma)
                 .arg(scalar(connection.get(), QStringLiteral("SELECT iDwgId FROM TDWG_DATAOWNERGRP")).toInt()));
    QCOMPARE(rows(connection.get(), "SELECT iAnsValore, dAnsZefroInizio, dAnsZefroFine FROM TANS_ANNISCOLAST"),
             QStringLiteral("2025|01/09/2025|31/08/2026"));
    QCOMPARE(rows(connection.get(), "SELECT iAnfValore FROM TANF_ANNIFINANZ"), QStringLiteral("2026"));
    QVERIFY(!QpsSchoolMissing(connection.get()));

    // The selectors show the new school as the user's current one.
    QCOMPARE(bar->cbAnnoScolastico->currentText(), QStringLiteral("2025/2026"));
    QCOMPARE(bar->cbIstituto->currentText(), QStringLiteral("Liceo Galilei"));
    QCOMPARE(bar->cbAnnoFinanziario->currentText(), QStringLiteral("2026"));
    QCOMPARE(xgvmGlobalVar.GetValues(QStringLiteral("ZFUP_DwgId")).toInt(), bar->cbIstituto->currentData().toInt());
  }

  // The base tables of the type of school chosen on the guide's page: shown there, written only by Fine.
  void guideWritesTheBaseTablesOfTheSchoolType_data() {
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("subjects");
    QTest::addColumn<QString>("plan");  // rows and weekly hours of the plan proposed
    QTest::newRow("none") << 0 << 0 << 0 << "0|";
    QTest::newRow("primaria") << 1 << 5 << 12 << "0|";
    QTest::newRow("secondaria di primo grado") << 2 << 3 << 10 << "10|30";
    QTest::newRow("secondaria di secondo grado") << 3 << 5 << 15 << "0|";
  }

  void guideWritesTheBaseTablesOfTheSchoolType() {
    QFETCH(int, typeIndex);
    QFETCH(int, years);
    QFETCH(int, subjects);
    QFETCH(QString, plan);
    QString shown;
    user->QueueModal([&](QDialog *dialog) {
      auto *guide = qobject_cast<TfmqpsNuovaScuola *>(dialog);
      if (!guide) return IDCANCEL;
      fillGuide(guide, QStringLiteral("RMMM01000A"), roma);
      guide->pcWizard->setCurrentWidget(guide->tsTabelle);
      guide->cbTipoScuola->setFocus();
      for (int i = 0; i < typeIndex; ++i) QTest::keyClick(guide->cbTipoScuola, Qt::Key_Down);
      shown = guide->laTabelle->text();
      guide->buNext->click();
      // Nothing is written before Fine.
      if (guide->pcWizard->currentWidget() != guide->tsRiepilogo ||
          scalar(connection.get(), QStringLiteral("SELECT COUNT(*) FROM TMAT_MATERIE")).toInt() != 0)
        return IDCANCEL;
      guide->buOk->click();
      return IDOK;
    });
    QCOMPARE(ZfShowModal(new TfmqpsNuovaScuola()), IDOK);
    QCOMPARE(user->MessageTexts(), QStringList());
    QCOMPARE(count("SELECT COUNT(*) FROM TACS_ANNICORSO"), years);
    QCOMPARE(rows(connection.get(), "SELECT COUNT(*), COALESCE(MIN(sSezSDesc) || MAX(sSezSDesc), '') FROM TSEZ_SEZIONI"),
             years ? QStringLiteral("6|AF") : QStringLiteral("0|"));
    QCOMPARE(rows(connection.get(),
                  "SELECT COUNT(*), COALESCE(SUM(iOanAnnuali - 33 * iOanSettimanali), '') FROM TOAN_OREAN"),
             years ? QStringLiteral("40|0") : QStringLiteral("0|"));
    QCOMPARE(count("SELECT COUNT(*) FROM TMAT_MATERIE m JOIN TMATRMA r ON r.iMatId = m.iMatId AND r.iMatId_p = m.iMatId"),
             subjects);
    QCOMPARE(rows(connection.get(), "SELECT COUNT(*), COALESCE(SUM(o.iOanSettimanali), '') FROM TMATRMAPST p "
                                    "JOIN TOAN_OREAN o ON o.iOanId = p.iOanId WHERE p.dDelete IS NULL"),
             plan);
    if (years > 0) {
      QVERIFY2(shown.contains(QStringLiteral("Sezioni: A, B, C, D, E, F")), qPrintable(shown));
    } else {
      QVERIFY2(shown.startsWith(QStringLiteral("Nessuna tabella di base")), qPrintable(shown));
    }
  }

  // A second school of the same type adds only what is missing.
  void adminBaseTablesAreWrittenOnce() {
    ZfTestDatabase fresh;
    for (const char *code : {"MIEE01000A", "MIEE02000B"}) {
      const ZfAdminResult created = ZfRunAdmin(
          {QStringLiteral("school"), QStringLiteral("create"), fresh.Path(), QStringLiteral("--name"),
           QLatin1String(code), QStringLiteral("--site-code"), QLatin1String(code), QStringLiteral("--municipality"),
           QStringLiteral("F205"), QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--base-tables"),
           QStringLiteral("primaria")});
      QVERIFY2(created.exit == 0, qPrintable(created.err));
      QVERIFY2(created.out.contains(QStringLiteral("Anni di corso: dal primo al quinto")), qPrintable(created.out));
    }
    std::unique_ptr<TZfSQLConnection> c = fresh.Connect();
    QCOMPARE(rows(c.get(), "SELECT (SELECT COUNT(*) FROM TACS_ANNICORSO), (SELECT COUNT(*) FROM TSEZ_SEZIONI), "
                           "(SELECT COUNT(*) FROM TOAN_OREAN), (SELECT COUNT(*) FROM TMAT_MATERIE), "
                           "(SELECT COUNT(*) FROM TMATRMA) FROM RDB$DATABASE"),
             QStringLiteral("5|6|40|12|12"));
    const ZfAdminResult wrong = ZfRunAdmin(
        {QStringLiteral("school"), QStringLiteral("create"), fresh.Path(), QStringLiteral("--name"),
         QStringLiteral("X"), QStringLiteral("--site-code"), QStringLiteral("MIEE03000C"),
         QStringLiteral("--municipality"), QStringLiteral("F205"), QStringLiteral("--year"), QStringLiteral("2026"),
         QStringLiteral("--base-tables"), QStringLiteral("asilo")});
    QCOMPARE(wrong.exit, 2);
  }

  void mainInstituteChoices_data() {
    QTest::addColumn<int>("mainIndex");
    QTest::addColumn<QString>("newMain");
    QTest::addColumn<QString>("groups");
    QTest::newRow("none") << 0 << QString() << QStringLiteral("Liceo Galilei|Liceo Galilei");
    QTest::newRow("new") << -1 << QStringLiteral("Polo Nord") << QStringLiteral("-|Polo Nord Liceo Galilei|Polo Nord");
    QTest::newRow("existing") << 1 << QString() << QStringLiteral("-|Polo Sud Liceo Galilei|Polo Sud");
  }

  void mainInstituteChoices() {
    QFETCH(int, mainIndex);
    QFETCH(QString, newMain);
    QFETCH(QString, groups);
    if (QTest::currentDataTag() == QLatin1String("existing")) {
      exec(connection.get(), "INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc) VALUES (7001, 'Polo Sud')");
      exec(connection.get(), "INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P) VALUES (7002, NULL, 7001)");
    }
    user->QueueModal([&](QDialog *dialog) {
      fillGuide(qobject_cast<TfmqpsNuovaScuola *>(dialog), QStringLiteral("RMPS01000A"), roma, mainIndex, newMain);
      return IDOK;
    });
    QCOMPARE(ZfShowModal(new TfmqpsNuovaScuola()), IDOK);
    QCOMPARE(rows(connection.get(),
                  "SELECT dow.sDowLDesc, main.sDowLDesc FROM TDWG_DATAOWNERGRP dwg "
                  "LEFT JOIN TDOW_DATAOWNER dow ON dow.iDowId = dwg.iDowId "
                  "JOIN TDOW_DATAOWNER main ON main.iDowId = dwg.iDowId_P ORDER BY dow.sDowLDesc"),
             groups);
  }

  void refusedGuideKeepsEverythingAndWritesNothing_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("municipality");
    QTest::addColumn<QString>("message");
    QTest::newRow("short code") << QStringLiteral("RMPS0100") << true << QStringLiteral("non è valido");
    QTest::newRow("used code") << QStringLiteral("MIIC80100A") << true << QStringLiteral("è già usato");
    QTest::newRow("no municipality") << QStringLiteral("RMPS01000A") << false << QStringLiteral("comune");
  }

  void refusedGuideKeepsEverythingAndWritesNothing() {
    QFETCH(QString, code);
    QFETCH(bool, municipality);
    QFETCH(QString, message);
    exec(connection.get(),
         "INSERT INTO TSED_SEDI (iSedId, sSedMecCod, sSedNomLDesc) VALUES (7101, 'MIIC80100A', 'Altra')");
    const int before = count("SELECT COUNT(*) FROM TDOW_DATAOWNER") + count("SELECT COUNT(*) FROM TANS_ANNISCOLAST");
    bool stayedOpen = false;
    QString kept;
    user->QueueModal([&](QDialog *dialog) {
      auto *guide = qobject_cast<TfmqpsNuovaScuola *>(dialog);
      fillGuide(guide, code, municipality ? roma : 0);
      guide->done(IDOK);
      stayedOpen = guide->isVisible() && guide->ModalResult() == 0;
      kept = guide->edIstituto->text() + QLatin1Char('|') + guide->edSedeCodice->text();
      return IDCANCEL;
    });
    QCOMPARE(ZfShowModal(new TfmqpsNuovaScuola()), IDCANCEL);
    QVERIFY(stayedOpen);
    QCOMPARE(kept, QStringLiteral("Liceo Galilei|") + code);
    // The refusal, then the question before leaving what was typed.
    QCOMPARE(user->MessageTexts().size(), 2);
    QVERIFY2(user->MessageTexts().first().contains(message), qPrintable(user->MessageTexts().first()));
    QCOMPARE(user->MessageTexts().at(1), QStringLiteral("Uscire dalla guida? Quanto inserito andrà perso."));
    QCOMPARE(count("SELECT COUNT(*) FROM TDOW_DATAOWNER") + count("SELECT COUNT(*) FROM TANS_ANNISCOLAST"), before);
    QCOMPARE(count("SELECT COUNT(*) FROM TSED_SEDI"), 1);
  }

  // Keys as a user presses them: a page's own fields are checked at Avanti, Esc asks before dropping what was
  // typed, and Enter on the last page is Fine.
  void guideKeepsWhatWasTyped() {
    QStringList walked;
    int leaveAnswer = 0;
    bool stillOpen = false;
    user->QueueModal([&](QDialog *dialog) {
      auto *guide = qobject_cast<TfmqpsNuovaScuola *>(dialog);
      if (!guide) return IDCANCEL;
      QTest::keyClick(guide, Qt::Key_Return);  // Benvenuto: Enter is Avanti
      walked << guide->pcWizard->currentWidget()->objectName();
      QTest::keyClicks(guide->edIstituto, QStringLiteral("Liceo Galilei"));
      QTest::keyClick(guide, Qt::Key_Return);
      walked << guide->pcWizard->currentWidget()->objectName();
      // A ministry code of two characters does not leave the site page.
      QTest::keyClicks(guide->edSedeCodice, QStringLiteral("12"));
      QTest::keyClick(guide, Qt::Key_Return);
      walked << guide->pcWizard->currentWidget()->objectName();
      // Esc asks; No keeps the guide and what was typed.
      user->QueueAnswer(IDNO);
      QTest::keyClick(guide, Qt::Key_Escape);
      leaveAnswer = user->History().last().answer;
      stillOpen = guide->isVisible() && guide->edSedeCodice->text() == QLatin1String("12");
      guide->edSedeCodice->clear();
      QTest::keyClicks(guide->edSedeCodice, QStringLiteral("RMPS01000A"));
      QTest::keyClicks(guide->edSedeNome, QStringLiteral("Sede centrale"));
      guide->SetMunicipality(roma);
      for (int i = 0; i < 3; ++i) QTest::keyClick(guide, Qt::Key_Return);
      walked << guide->pcWizard->currentWidget()->objectName();
      QTest::keyClick(guide, Qt::Key_Return);  // Riepilogo: Enter is Fine
      return guide->isVisible() ? IDCANCEL : IDOK;
    });
    QCOMPARE(ZfShowModal(new TfmqpsNuovaScuola()), IDOK);
    QCOMPARE(walked, QStringList({"tsIstituto", "tsSede", "tsSede", "tsRiepilogo"}));
    QCOMPARE(leaveAnswer, IDNO);
    QVERIFY(stillOpen);
    QVERIFY2(user->MessageTexts().first().contains(QStringLiteral("non è valido")),
             qPrintable(user->MessageTexts().join('\n')));
    QCOMPARE(rows(connection.get(), "SELECT sSedMecCod FROM TSED_SEDI"), QStringLiteral("RMPS01000A"));
  }

  void guideGivesYearsToAnInstituteThatIsThere() {
    exec(connection.get(), "INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc) VALUES (7201, 'Scuola Pascoli')");
    exec(connection.get(), "INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P) VALUES (7202, 7201, 7201)");
    QVERIFY(QpsSchoolMissing(connection.get()));
    bool disabled = false;
    user->QueueModal([&](QDialog *dialog) {
      auto *guide = qobject_cast<TfmqpsNuovaScuola *>(dialog);
      guide->cbIstituto->setCurrentIndex(guide->cbIstituto->findData(7202));
      disabled = !guide->edIstituto->isEnabled() && !guide->cbIstitutoPrincipale->isEnabled();
      guide->seAnnoScolastico->setValue(2025);
      guide->seAnnoFinanziario->setValue(2026);
      return IDOK;
    });
    QCOMPARE(ZfShowModal(new TfmqpsNuovaScuola()), IDOK);
    QVERIFY2(user->MessageTexts().isEmpty(), qPrintable(user->MessageTexts().join('\n')));
    QVERIFY(disabled);
    QCOMPARE(count("SELECT COUNT(*) FROM TDOW_DATAOWNER") * 10 + count("SELECT COUNT(*) FROM TSED_SEDI"), 10);
    QCOMPARE(rows(connection.get(), "SELECT iAnsValore FROM TANS_ANNISCOLAST"), QStringLiteral("2025"));
    QCOMPARE(xgvmGlobalVar.GetValues(QStringLiteral("ZFUP_DwgId")).toInt(), 7202);
    QVERIFY(!QpsSchoolMissing(connection.get()));
  }

  void guideSearchesTheMunicipality() {
    user->QueueModal([&](QDialog *dialog) {
      auto *guide = qobject_cast<TfmqpsNuovaScuola *>(dialog);
      user->QueueModal([&](QDialog *inner) {
        auto *search = qobject_cast<TfmZfSearch *>(inner);
        if (!search) return IDCANCEL;
        search->SetOrderColumn(1);
        QTest::keyClicks(search->edValue, QStringLiteral("roma"));
        return IDOK;
      });
      guide->buComune->click();
      return guide->edComune->text() == QLatin1String("ROMA (RM)") ? IDCANCEL : IDABORT;
    });
    QCOMPARE(ZfShowModal(new TfmqpsNuovaScuola()), IDCANCEL);
  }

  void offeredOnlyWhileTheSchoolIsMissing() {
    TdmqpsActivations activations(connection.get());
    QStringList opened;
    user->QueueModal([&](QDialog *dialog) {
      opened << dialog->objectName();
      return IDCANCEL;  // skipped
    });
    activations.OfferNewSchool();
    QCOMPARE(opened, QStringList{QStringLiteral("fmqpsNuovaScuola")});
    QCOMPARE(count("SELECT COUNT(*) FROM TDOW_DATAOWNER"), 0);

    TQpsNewSchool school;
    school.institute = QStringLiteral("Liceo Galilei");
    school.siteCode = QStringLiteral("RMPS01000A");
    school.siteName = QStringLiteral("Sede");
    school.comCapId = roma;
    school.schoolYear = 2025;
    school.financialYear = 2026;
    QpsCreateSchool(connection.get(), school);
    user->QueueModal([&](QDialog *dialog) {
      opened << dialog->objectName();
      return IDCANCEL;
    });
    activations.OfferNewSchool();
    QCOMPARE(opened.size(), 1);
    // It can still be opened from the menu.
    activations.xafNuovaScuola->Execute();
    QCOMPARE(opened.size(), 2);
  }

  void openWindowsShowTheNewSchool() {
    TdmqpsActivations activations(connection.get());
    activations.xafAnniScolastici->Execute();
    auto *years = qobject_cast<TfmqpsAnniScolastici *>(activations.xafAnniScolastici->Forms().value(0));
    QVERIFY(years);
    QCOMPARE(years->frAnniScolastici->xqcMain->RecordCount(), 0);
    user->QueueModal([&](QDialog *dialog) {
      fillGuide(qobject_cast<TfmqpsNuovaScuola *>(dialog), QStringLiteral("RMPS01000A"), roma);
      return IDOK;
    });
    activations.xafNuovaScuola->Execute();
    QCOMPARE(years->frAnniScolastici->xqcMain->RecordCount(), 1);
    delete years;
  }

  void adminCreatesTheSchool() {
    ZfTestDatabase fresh;
    const QString path = fresh.Path();
    const ZfAdminResult created =
        ZfRunAdmin({QStringLiteral("school"), QStringLiteral("create"), path, QStringLiteral("--name"),
                    QStringLiteral("Istituto Volta"), QStringLiteral("--site-code"), QStringLiteral("mitf02000x"),
                    QStringLiteral("--municipality"), QStringLiteral("F205"), QStringLiteral("--year"),
                    QStringLiteral("2026"), QStringLiteral("--financial-year"), QStringLiteral("2027")});
    QVERIFY2(created.exit == 0, qPrintable(created.err));
    QVERIFY(created.out.contains(QLatin1String("MILANO")));
    {
      std::unique_ptr<TZfSQLConnection> c = fresh.Connect();
      QCOMPARE(rows(c.get(),
                    "SELECT dow.sDowLDesc, sed.sSedMecCod FROM VSED_SEDI sed "
                    "JOIN VDOW_DATAOWNER dow ON dow.iDwgId = sed.iDwgId"),
               QStringLiteral("Istituto Volta|MITF02000X"));
      QCOMPARE(rows(c.get(), "SELECT sAnsAnnoDesc, dAnsZefroInizio FROM VANS_ANNISCOLAST"),
               QStringLiteral("2026/2027|01/09/2026"));
      QCOMPARE(rows(c.get(), "SELECT iAnfValore FROM TANF_ANNIFINANZ"), QStringLiteral("2027"));
    }
    // A second institute joins the main institute of the same name.
    for (const char *code : {"MITF03000A", "MITF04000B"}) {
      const ZfAdminResult more =
          ZfRunAdmin({QStringLiteral("school"), QStringLiteral("create"), path, QStringLiteral("--name"),
                      QLatin1String(code), QStringLiteral("--main"), QStringLiteral("Polo Milano"),
                      QStringLiteral("--site-code"), QLatin1String(code), QStringLiteral("--municipality"),
                      QStringLiteral("015146"), QStringLiteral("--year"), QStringLiteral("2026")});
      QVERIFY2(more.exit == 0, qPrintable(more.err));
    }
    {
      std::unique_ptr<TZfSQLConnection> c = fresh.Connect();
      QCOMPARE(rows(c.get(),
                    "SELECT dow.sDowLDesc, main.sDowLDesc FROM VDOW_DATAOWNER dow "
                    "JOIN TDOW_DATAOWNER main ON main.iDowId = dow.iDowId_P "
                    "WHERE dow.iDowId IS NOT NULL AND dow.iDowId <> dow.iDowId_P ORDER BY dow.sDowLDesc"),
               QStringLiteral("MITF03000A|Polo Milano MITF04000B|Polo Milano"));
      QCOMPARE(rows(c.get(), "SELECT COUNT(*) FROM TANS_ANNISCOLAST"), QStringLiteral("1"));
    }
    const ZfAdminResult check = ZfRunAdmin({QStringLiteral("db"), QStringLiteral("check"), path});
    QVERIFY2(check.exit == 0, qPrintable(check.out + check.err));
  }

  void adminRefusesBadInput_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    const QStringList good = {QStringLiteral("--name"),         QStringLiteral("Istituto Volta"),
                              QStringLiteral("--site-code"),    QStringLiteral("MITF02000X"),
                              QStringLiteral("--municipality"), QStringLiteral("F205"),
                              QStringLiteral("--year"),         QStringLiteral("2026")};
    QStringList badCode = good;
    badCode[3] = QStringLiteral("MI-F02000X");
    QStringList badPlace = good;
    badPlace[5] = QStringLiteral("Z999");
    QStringList badYear = good;
    badYear[7] = QStringLiteral("duemila");
    QTest::newRow("code") << badCode << QStringLiteral("non è valido");
    QTest::newRow("municipality") << badPlace << QStringLiteral("nessun comune");
    badPlace[5] = QStringLiteral("01514600000000000000000");
    QTest::newRow("long municipality code") << badPlace << QStringLiteral("nessun comune");
    QTest::newRow("year") << badYear << QStringLiteral("anno scolastico non valido");
    QTest::newRow("missing") << good.mid(2) << QStringLiteral("manca --name");
  }

  void adminRefusesBadInput() {
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    ZfTestDatabase fresh;
    const ZfAdminResult result =
        ZfRunAdmin(QStringList{QStringLiteral("school"), QStringLiteral("create"), fresh.Path()} + options);
    QVERIFY(result.exit != 0);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    std::unique_ptr<TZfSQLConnection> c = fresh.Connect();
    QCOMPARE(rows(c.get(),
                  "SELECT (SELECT COUNT(*) FROM TDOW_DATAOWNER) + (SELECT COUNT(*) FROM TSED_SEDI) + "
                  "(SELECT COUNT(*) FROM TANS_ANNISCOLAST) FROM RDB$DATABASE"),
             QStringLiteral("0"));
  }
};

QTEST_MAIN(TestQpsNuovaScuola)
#include "tst_qpsNuovaScuola.moc"
