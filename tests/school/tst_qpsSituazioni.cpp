// Pupils placed in classes: adding through the person search, moving to another class of the same year, taking
// out, one placement per school year; what the filter wizard's class and year nodes then find.
#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"
#include "host/db/ZfTransaction.h"
#include "host/forms/ZfSearch.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "school/data/qpsDSituazioni.h"
#include "school/forms/qpsFSituazioni.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ZfTest;

namespace {

// The person list of the registry as the filter wizard leaves it for pupils, with one of its fragments.
QString pupilsWith(const QString &fragment) {
  return QStringLiteral(
             "SELECT ana.iAnaId FROM TANA_ANAGRAFICHE ana INNER JOIN TANACAG anacag ON ana.iAnaId = anacag.iAnaId "
             "INNER JOIN TCAG_ANACATEG cag ON cag.iCagId = anacag.iCagId "
             "LEFT JOIN TSIT_SITUAZIONI sit ON ana.IANAID = sit.IANAID "
             "LEFT JOIN TCLSPST clspst ON clspst.ICLSPSTID = sit.ICLSPSTID "
             "LEFT JOIN VCLS_CLASSI cls ON cls.ICLSID = clspst.ICLSID "
             "WHERE (ana.DDELETE IS NULL) AND (CAG.iCagId = 1 ) ") +
         fragment + QStringLiteral(" ORDER BY ana.iAnaId");
}
QString classNode(int cls) {
  return pupilsWith(QStringLiteral(" AND ((SIT.isitordine = 1) AND (CLSPST.iclsid = %1) ) ").arg(cls));
}
// A placement belongs to the year whose period holds its start, the day of the move for a moved pupil.
QString yearNode(const QString &start) {
  return pupilsWith(QStringLiteral(" AND ((SIT.isitordine = 1) AND EXISTS (SELECT 1 FROM TANS_ANNISCOLAST ANS WHERE "
                                   "ANS.dAnsZefroInizio = '%1' AND SIT.dstart BETWEEN ANS.dAnsZefroInizio AND "
                                   "ANS.dAnsZefroFine) ) ")
                        .arg(start));
}

// Picks the row of the search dialog whose surname begins with the text.
TZfScriptedInteraction::ModalDriver pick(const QString &text, int column = 1) {
  return [text, column](QDialog *dialog) {
    auto *search = qobject_cast<TfmZfSearch *>(dialog);
    if (!search) return IDCANCEL;
    search->SetOrderColumn(column);
    QTest::keyClicks(search->edValue, text);
    return IDOK;
  };
}

}  // namespace

class TestQpsSituazioni : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> connection;
  std::unique_ptr<TZfScriptedInteraction> user;
  std::unique_ptr<TfmqpsSituazioni> form;

  QString read(const QString &sql) { return rows(connection.get(), sql); }
  QString pupils() {
    QStringList names;
    TZfQueryCollection *list = form->xqcAlunni;
    for (int i = 0; i < list->RecordCount(); ++i)
      names << list->RowValue(i, list->FieldIndex(QStringLiteral("sAnaCognome"))).toString();
    return names.join(QLatin1Char(' '));
  }

 private slots:
  void init() {
    db = std::make_unique<ZfTestDatabase>();
    db->Load(QStringLiteral("small_school.sql"));
    connection = db->Connect();
    // A second class of 2024/2025, a class of 2025/2026 and two more pupils.
    for (const char *sql :
         {"INSERT INTO TCLS_CLASSI (iClsId, iAcsId, iSezId, iIndId, iDwgSedId, iClsOrdine, iDwgId, dStart, dEnd) "
          "VALUES (9702, 1001, 1102, 1000001, 801, 2, 601, '2024-09-01', '2025-08-31')",
          "INSERT INTO TCLSPST (iClsPstId, iPstId, iClsId, dStart, dEnd) VALUES (9802, 1501, 9702, '2024-09-01', "
          "'2025-08-31')",
          "INSERT INTO TCLS_CLASSI (iClsId, iAcsId, iSezId, iIndId, iDwgSedId, iClsOrdine, iDwgId, dStart, dEnd) "
          "VALUES (9703, 1001, 1101, 1000001, 801, 1, 601, '2025-09-01', '2026-08-31')",
          "INSERT INTO TCLSPST (iClsPstId, iPstId, iClsId, dStart, dEnd) VALUES (9803, 1501, 9703, '2025-09-01', "
          "'2026-08-31')",
          "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, iSexId) VALUES (9003, 'Bianchi', 'Anna', 2)",
          "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, iSexId) VALUES (9004, 'Rossi', 'Marco', 1)",
          "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (9103, 9003, 1, '0000000002')",
          "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (9104, 9004, 1, '0000000003')"})
      exec(connection.get(), QLatin1String(sql));
    TZfSchema::SeedCounters(connection.get());
    qqoZfGlobConn = connection.get();
    user = std::make_unique<TZfScriptedInteraction>();
    form = std::make_unique<TfmqpsSituazioni>();
  }

  void cleanup() {
    form.reset();
    user.reset();
    qqoZfGlobConn = nullptr;
    connection.reset();
    db.reset();
  }

  void choosesTheClassByYearAndSite() {
    QCOMPARE(form->cbAnnoScolastico->currentText(), QStringLiteral("2025/2026"));
    QCOMPARE(form->cbSede->currentText(), QStringLiteral("MIIC80100A - Centrale"));
    QCOMPARE(form->cbClasse->count(), 1);
    form->cbAnnoScolastico->setCurrentIndex(form->cbAnnoScolastico->findText(QStringLiteral("2024/2025")));
    QCOMPARE(form->cbClasse->count(), 2);
    QCOMPARE(form->cbClasse->itemText(1), QStringLiteral("1B"));
    QCOMPARE(form->CurrentClass(), 1701);
    QVERIFY(form->buAggiungi->isEnabled());
    QVERIFY(!form->buTogli->isEnabled());
  }

  void placeMoveAndRemove() {
    form->SelectClass(1701);
    for (const QString &surname : {QStringLiteral("bianchi"), QStringLiteral("rossi"), QStringLiteral("d'angelo")}) {
      user->QueueModal(pick(surname));
      form->buAggiungi->click();
    }
    QVERIFY2(user->MessageTexts().isEmpty(), qPrintable(user->MessageTexts().join('\n')));
    QCOMPARE(pupils(), QStringLiteral("Bianchi D'Angelo Rossi"));
    QCOMPARE(form->laConteggio->text(), QStringLiteral("3 alunni"));
    QCOMPARE(read(QStringLiteral("SELECT iAnaId, iClsPstId, dStart, iSitOrdine FROM TSIT_SITUAZIONI ORDER BY iAnaId")),
             QStringLiteral("2002|1801|01/09/2024|1 9003|1801|01/09/2024|1 9004|1801|01/09/2024|1"));
    QCOMPARE(read(classNode(1701)), QStringLiteral("2002 9003 9004"));

    // Bianchi moves to 1B: the filter finds her there only, and once in the year.
    QVERIFY(form->xqcAlunni->Locate(QStringLiteral("iAnaId"), 9003));
    user->QueueModal(pick(QStringLiteral("1B")));
    form->buSposta->click();
    QVERIFY2(user->MessageTexts().isEmpty(), qPrintable(user->MessageTexts().join('\n')));
    QCOMPARE(pupils(), QStringLiteral("D'Angelo Rossi"));
    QCOMPARE(read(classNode(1701)), QStringLiteral("2002 9004"));
    QCOMPARE(read(classNode(9702)), QStringLiteral("9003"));
    QCOMPARE(read(yearNode("2024-09-01")), QStringLiteral("2002 9003 9004"));
    QCOMPARE(read(QStringLiteral(
                 "SELECT iClsPstId, iSitOrdine FROM TSIT_SITUAZIONI WHERE iAnaId = 9003 ORDER BY iSitOrdine")),
             QStringLiteral("9802|1 1801|2"));

    // Rossi leaves the class after the question.
    QVERIFY(form->xqcAlunni->Locate(QStringLiteral("iAnaId"), 9004));
    user->QueueAnswer(IDYES);
    form->buTogli->click();
    QCOMPARE(user->MessageTexts(), QStringList{QStringLiteral("Togliere Rossi Marco dalla classe 1A?")});
    QCOMPARE(pupils(), QStringLiteral("D'Angelo"));
    QCOMPARE(read(classNode(1701)), QStringLiteral("2002"));
    QCOMPARE(read(QStringLiteral("SELECT COUNT(*) FROM TSIT_SITUAZIONI WHERE iAnaId = 9004")), QStringLiteral("0"));
  }

  void onePlacementPerSchoolYear() {
    form->SelectClass(9702);
    form->AddPupil(9003);
    form->SelectClass(1701);
    // Placed in 1B already: the question offers the move; No leaves her there.
    user->QueueAnswer(IDNO);
    form->AddPupil(9003);
    QCOMPARE(user->MessageTexts().size(), 1);
    QVERIFY(user->MessageTexts().first().contains(QStringLiteral("già nella classe 1B")));
    QCOMPARE(read(classNode(9702)), QStringLiteral("9003"));
    QCOMPARE(read(classNode(1701)), QString());
    user->QueueAnswer(IDYES);
    form->AddPupil(9003);
    QCOMPARE(read(classNode(1701)), QStringLiteral("9003"));
    QCOMPARE(read(classNode(9702)), QString());
    // Another school year takes its own placement.
    form->SelectClass(9703);
    form->AddPupil(9003);
    QCOMPARE(read(yearNode("2025-09-01")), QStringLiteral("9003"));
    QCOMPARE(read(yearNode("2024-09-01")), QStringLiteral("9003"));
  }

  // Aggiorna (F5) shows what another workstation changed, staying on the pupil shown.
  void refreshShowsAnotherWorkstationsChange() {
    for (int pupil : {2002, 9003, 9004}) QpsPlacePupil(connection.get(), pupil, 1701);
    form->SelectClass(1701);
    QCOMPARE(form->laConteggio->text(), QStringLiteral("3 alunni"));
    QVERIFY(form->xqcAlunni->Locate(QStringLiteral("iAnaId"), 9003));
    std::unique_ptr<TZfSQLConnection> other = db->Connect(1);
    QpsRemovePupil(other.get(), 2002, 1701);
    QCOMPARE(form->laConteggio->text(), QStringLiteral("3 alunni"));
    form->buAggiorna->click();
    QCOMPARE(form->laConteggio->text(), QStringLiteral("2 alunni"));
    QCOMPARE(form->CurrentClass(), 1701);
    QCOMPARE(form->xqcAlunni->FieldByName(QStringLiteral("iAnaId")).AsInteger(), 9003);
  }

  void twoUsersPlacingOnePupil() {
    std::unique_ptr<TZfSQLConnection> other = db->Connect(1);
    TZfTransaction first(connection.get());
    first.StartTransaction();
    QpsPlacePupil(connection.get(), 9003, 1701);
    // The second user waits for the first, then is told someone else is at it.
    bool conflict = false;
    try {
      QpsPlacePupil(other.get(), 9003, 9702);
    } catch (const EZfError &e) {
      conflict = e.Kind() == TZfErrorKind::LockConflict;
    }
    QVERIFY(conflict);
    first.Commit();
    try {
      QpsPlacePupil(other.get(), 9003, 9702);
      QFAIL("placed twice in one school year");
    } catch (const EZfError &e) {
      QVERIFY2(e.Message().contains(QStringLiteral("già nella classe 1A")), qPrintable(e.Message()));
    }
    QCOMPARE(read(classNode(1701)) + QLatin1Char('/') + read(classNode(9702)), QStringLiteral("9003/"));
  }

  // During the school year a move dates the new placement with the day of the move; the year still finds the pupil
  // once, in the new class.
  void moveDuringTheYearIsDatedThatDay() {
    const QDate today = QDate::currentDate();
    const int value = today.month() >= 9 ? today.year() : today.year() - 1;
    const QString start = QStringLiteral("%1-09-01").arg(value);
    const QString end = QStringLiteral("%1-08-31").arg(value + 1);
    for (const QString &sql :
         {QStringLiteral("INSERT INTO TANS_ANNISCOLAST (iAnsId, iAnsValore, dAnsZefroInizio, dAnsZefroFine) VALUES "
                         "(9903, %1, '%2', '%3')")
              .arg(value)
              .arg(start, end),
          QStringLiteral("INSERT INTO TCLS_CLASSI (iClsId, iAcsId, iSezId, iIndId, iDwgSedId, iClsOrdine, iDwgId, "
                         "dStart, dEnd) VALUES (9704, 1001, 1101, 1000001, 801, 1, 601, '%1', '%2')")
              .arg(start, end),
          QStringLiteral("INSERT INTO TCLSPST (iClsPstId, iPstId, iClsId, dStart, dEnd) VALUES (9804, 1501, 9704, '%1', "
                         "'%2')")
              .arg(start, end),
          QStringLiteral("INSERT INTO TCLS_CLASSI (iClsId, iAcsId, iSezId, iIndId, iDwgSedId, iClsOrdine, iDwgId, "
                         "dStart, dEnd) VALUES (9705, 1001, 1102, 1000001, 801, 2, 601, '%1', '%2')")
              .arg(start, end),
          QStringLiteral("INSERT INTO TCLSPST (iClsPstId, iPstId, iClsId, dStart, dEnd) VALUES (9805, 1501, 9705, '%1', "
                         "'%2')")
              .arg(start, end)})
      exec(connection.get(), sql);
    QpsPlacePupil(connection.get(), 9003, 9704);
    QpsMovePupil(connection.get(), 9003, 9704, 9705);
    QCOMPARE(read(QStringLiteral("SELECT iClsPstId, dStart, iSitOrdine FROM TSIT_SITUAZIONI WHERE iAnaId = 9003 ORDER "
                                 "BY iSitOrdine")),
             QStringLiteral("9805|%1|1 9804|%2|2")
                 .arg(today.toString(QStringLiteral("dd/MM/yyyy")),
                      QDate(value, 9, 1).toString(QStringLiteral("dd/MM/yyyy"))));
    QCOMPARE(read(yearNode(start)), QStringLiteral("9003"));
    QCOMPARE(read(classNode(9705)), QStringLiteral("9003"));
    QCOMPARE(QpsCurrentClass(connection.get(), 9003, 9903), 9705);
  }

  // A person removed from the registry is no pupil to move.
  void removedPupilIsNotMoved() {
    QpsPlacePupil(connection.get(), 9003, 1701);
    exec(connection.get(), "UPDATE TANA_ANAGRAFICHE SET dDelete = CURRENT_TIMESTAMP WHERE iAnaId = 9003");
    const QString before = read(QStringLiteral("SELECT iSitId, iClsPstId, dStart, iSitOrdine FROM TSIT_SITUAZIONI"));
    try {
      QpsMovePupil(connection.get(), 9003, 1701, 9702);
      QFAIL("a removed person moved");
    } catch (const EZfError &e) {
      QCOMPARE(e.Message(), QStringLiteral("Bianchi Anna non è un alunno."));
    }
    QCOMPARE(read(QStringLiteral("SELECT iSitId, iClsPstId, dStart, iSitOrdine FROM TSIT_SITUAZIONI")), before);
  }

  void refusals_data() {
    QTest::addColumn<int>("pupil");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a pupil") << 2001 << 0 << QStringLiteral("D'Angelo Maria non è un alunno.");
    QTest::newRow("twice") << 9003 << 0 << QStringLiteral("Bianchi Anna è già nella classe 1A.");
    QTest::newRow("other year") << 9003 << 9703
                                << QStringLiteral(
                                       "Si può spostare un alunno solo in una classe dello stesso anno scolastico.");
  }

  void refusals() {
    QFETCH(int, pupil);
    QFETCH(int, target);
    QFETCH(QString, message);
    form->SelectClass(1701);
    form->AddPupil(9003);
    const QString before = read(QStringLiteral("SELECT iSitId, iAnaId, iClsPstId, iSitOrdine FROM TSIT_SITUAZIONI"));
    form->xqcAlunni->Locate(QStringLiteral("iAnaId"), pupil);
    bool refused = false;
    try {
      if (target == 0)
        form->AddPupil(pupil);
      else
        form->MoveCurrentPupil(target);
    } catch (const EZfError &e) {
      refused = true;
      QCOMPARE(e.Message(), message);
    }
    QVERIFY(refused);
    QCOMPARE(read(QStringLiteral("SELECT iSitId, iAnaId, iClsPstId, iSitOrdine FROM TSIT_SITUAZIONI")), before);
  }
};

QTEST_MAIN(TestQpsSituazioni)
#include "tst_qpsSituazioni.moc"
