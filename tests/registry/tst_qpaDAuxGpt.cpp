#include "qpaTestDetails.h"

#include "host/db/ZfError.h"
#include "host/interaction/ZfInteraction.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/data/qpaDAuxGpt.h"

#include <QRegularExpression>
#include <QTest>

using namespace qpaTestDetails;

namespace {

// Luca's relations: "relative|degree|authority|guardianship", in relative order.
QString relationsOfLuca(const Registry &r) {
  return r.rows(QStringLiteral(
      "SELECT anagpt.iAnaId_P, anagpt.iGptId, anapta.iPtaId, anatut.iTutId FROM TANAGPT anagpt LEFT JOIN TANAPTA anapta "
      "ON anapta.iAnaGptId = anagpt.iAnaGptId LEFT JOIN TANATUT anatut ON anatut.iAnaGptId = anagpt.iAnaGptId WHERE "
      "anagpt.iAnaId = 2002 ORDER BY anagpt.iAnaId_P"));
}

void typeRelative(TZfQueryCollection &rows, const QString &surname, const QString &name, const QDate &birth) {
  rows.Append();
  rows.FieldByName(QStringLiteral("SANACOGNOME")).SetValue(surname);
  rows.FieldByName(QStringLiteral("SANANOME")).SetValue(name);
  rows.FieldByName(QStringLiteral("DANANASCITA")).SetValue(birth);
}

const QString samePersonQuestion = QStringLiteral(
    "Nell'archivio esiste già un soggetto con i seguenti dati:\n\nCognome: D'ANGELO\nNome: PAOLO\nData di nascita: "
    "02/04/1975\nLuogo di nascita: \n\nSi tratta dello stesso soggetto ?");

}  // namespace

class TestDAuxGpt : public QObject {
  Q_OBJECT

 private slots:
  // Without degree, authority or guardianship the relation is a generic one with both.
  void aNewRelativeIsCreatedWithThePersonRules() {
    Registry r;
    QVERIFY(r.showDetail(r.dm->xqcAnaGpt, luca));
    TZfScriptedInteraction ui;
    typeRelative(*r.dm->xqcAnaGpt, QStringLiteral("NERI"), QStringLiteral("ADA"), QDate(1950, 3, 4));
    r.dm->xqcAnaGpt->Post();
    QCOMPARE(ui.MessageTexts(), QStringList());
    const int ada = r.scalar("SELECT iAnaId FROM TANA_ANAGRAFICHE WHERE sAnaCognome = 'NERI'").toInt();
    QVERIFY(ada > 0);
    QCOMPARE(r.rows(QStringLiteral("SELECT sAnaCognomeNomeIdx, iSexId, iVomId, (iIOCtrlCode IS NOT NULL), "
                                   "(dModified IS NOT NULL) FROM TANA_ANAGRAFICHE WHERE iAnaId = %1")
                        .arg(ada)),
             "NERI ADA|3|1|true|true");
    QCOMPARE(r.rows(QStringLiteral("SELECT iCagId FROM TANACAG WHERE iAnaId = %1").arg(ada)), "2");
    QCOMPARE(relationsOfLuca(r), QStringLiteral("2001|2|1|1 %1|22|1|1").arg(ada));
  }

  // A relative typed on the relations page is a whole person: the parents' next registry code, and the sex the
  // degree implies when none was given.
  void aNewRelativeTakesACodeAndTheSexOfTheDegree_data() {
    QTest::addColumn<int>("degree");
    QTest::addColumn<int>("sex");
    QTest::newRow("padre") << 1 << 1;
    QTest::newRow("nonna") << 6 << 2;
    QTest::newRow("delegato") << 19 << 3;
  }

  void aNewRelativeTakesACodeAndTheSexOfTheDegree() {
    QFETCH(int, degree);
    QFETCH(int, sex);
    Registry r;
    QVERIFY(r.showDetail(r.dm->xqcAnaGpt, luca));
    TZfScriptedInteraction ui;
    typeRelative(*r.dm->xqcAnaGpt, QStringLiteral("NERI"), QStringLiteral("ADA"), QDate(1950, 3, 4));
    r.dm->xqcAnaGpt->FieldByName(QStringLiteral("IGPTID")).SetValue(degree);
    r.dm->xqcAnaGpt->Post();
    QCOMPARE(ui.MessageTexts(), QStringList());
    const int ada = r.scalar("SELECT iAnaId FROM TANA_ANAGRAFICHE WHERE sAnaCognome = 'NERI'").toInt();
    QCOMPARE(r.scalar(QStringLiteral("SELECT iSexId FROM TANA_ANAGRAFICHE WHERE iAnaId = %1").arg(ada)).toInt(), sex);
    const QString code = r.rows(QStringLiteral("SELECT sAnaCagCode FROM TANACAG WHERE iAnaId = %1 AND iCagId = 2").arg(ada));
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]{10}$")).match(code).hasMatch(), qPrintable(code));
  }

  void anExistingRelativeIsRecognised_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("persons");  // named D'ANGELO PAOLO afterwards
    QTest::newRow("the same person") << IDYES << 1;
    QTest::newRow("a namesake") << IDNO << 2;
  }

  void anExistingRelativeIsRecognised() {
    QFETCH(int, answer);
    QFETCH(int, persons);
    Registry r;
    QVERIFY(r.showDetail(r.dm->xqcAnaGpt, luca));
    TZfScriptedInteraction ui;
    ui.QueueAnswer(answer);
    typeRelative(*r.dm->xqcAnaGpt, QStringLiteral("D'ANGELO"), QStringLiteral("PAOLO"), QDate(1975, 4, 2));
    r.dm->xqcAnaGpt->FieldByName(QStringLiteral("IGPTID")).SetValue(1);
    r.dm->xqcAnaGpt->Post();
    QCOMPARE(ui.MessageTexts(), QStringList{samePersonQuestion});
    QCOMPARE(r.scalar("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaCognome = 'D''ANGELO' AND sAnaNome = 'PAOLO'")
                 .toInt(),
             persons);
    const int father = r.scalar("SELECT MAX(iAnaId) FROM TANA_ANAGRAFICHE WHERE sAnaNome = 'PAOLO'").toInt();
    QCOMPARE(father == paolo, answer == IDYES);
    QCOMPARE(relationsOfLuca(r), QStringLiteral("2001|2|1|1 %1|1|1|1").arg(father));
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM TANACAG WHERE iAnaId = %1 AND iCagId = 2").arg(father)).toInt(),
             1);
  }

  void aRelativeDeletedMeanwhileIsRefused() {
    Registry r;
    QVERIFY(r.showDetail(r.dm->xqcAnaGpt, luca));
    TZfScriptedInteraction ui;
    TDatiTutore picked;
    typeRelative(*r.dm->xqcAnaGpt, QStringLiteral("D'ANGELO"), QStringLiteral("PAOLO"), QDate(1975, 4, 2));
    picked.iAnaId = paolo;
    r.dm->dmAuxGpt->SetChoosed_iAnaID_P(picked);
    for (const char *sql : {"DELETE FROM TABTLOC WHERE iAbtLocId = 2903", "DELETE FROM TANAABT WHERE iAnaId = 2003",
                            "DELETE FROM TANACAG WHERE iAnaId = 2003", "DELETE FROM TANA_ANAGRAFICHE WHERE iAnaId = 2003"})
      ZfTest::exec(r.c.get(), QString::fromLatin1(sql));
    QVERIFY_THROWS_EXCEPTION(EAbort, r.dm->xqcAnaGpt->Post());
    QCOMPARE(ui.MessageTexts(), QStringList{"#QPA-W222\nSoggetto anagrafico non presente.\nID = 2003"});
    QCOMPARE(ui.Last().icon, TZfMessageIcon::Information);
    QCOMPARE(r.dm->xqcAnaGpt->State(), TZfDataSetState::Insert);
    QCOMPARE(relationsOfLuca(r), "2001|2|1|1");
    QCOMPARE(r.scalar("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaNome = 'PAOLO'").toInt(), 0);
  }

  // The relation list does not show the relative's sex: changing the guardianship must not reset it.
  void changingTheGuardianshipKeepsTheRelativesData() {
    Registry r;
    ZfTest::exec(r.c.get(), "INSERT INTO TANASTC (iAnaStcId, iAnaId, iStcSexId) VALUES (39001, 2001, 13)");
    QVERIFY(r.showDetail(r.dm->xqcAnaGpt, luca));
    TZfScriptedInteraction ui;
    TZfQueryCollection &rows = *r.dm->xqcAnaGpt;
    rows.Edit();
    rows.FieldByName(QStringLiteral("ITUTID")).SetValue(2);
    rows.Post();
    QCOMPARE(ui.MessageTexts(), QStringList());
    QCOMPARE(relationsOfLuca(r), "2001|2|1|2");
    QCOMPARE(r.rows("SELECT sAnaCognome, iSexId, (dModified IS NOT NULL) FROM TANA_ANAGRAFICHE WHERE iAnaId = 2001"),
             "D'Angelo|2|true");
    QCOMPARE(r.rows("SELECT iStcSexId FROM TANASTC WHERE iAnaId = 2001"), "13");
    QCOMPARE(r.scalar("SELECT COUNT(*) FROM TANATUT").toInt(), 1);
  }

  void aRelationMissingItsAuthorityGetsOne() {
    Registry r;
    ZfTest::exec(r.c.get(), "DELETE FROM TANAPTA");
    QVERIFY(r.showDetail(r.dm->xqcAnaGpt, luca));
    TZfScriptedInteraction ui;
    r.dm->xqcAnaGpt->Edit();
    r.dm->xqcAnaGpt->FieldByName(QStringLiteral("IPTAID")).SetValue(2);
    r.dm->xqcAnaGpt->Post();
    QCOMPARE(relationsOfLuca(r), "2001|2|2|1");
  }

  // Maria is a member of staff too: the question says so, and "No" links a new person instead of rewriting her.
  void changedDataOfTheRelativeAreAskedFor_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("linkedToMaria");
    QTest::newRow("corrected everywhere") << IDYES << "MARIA GRAZIA" << true;
    QTest::newRow("another person") << IDNO << "Maria" << false;
    QTest::newRow("cancelled") << IDCANCEL << "Maria" << true;
  }

  void changedDataOfTheRelativeAreAskedFor() {
    QFETCH(int, answer);
    QFETCH(QString, stored);
    QFETCH(bool, linkedToMaria);
    Registry r;
    QVERIFY(r.showDetail(r.dm->xqcAnaGpt, luca));
    TZfScriptedInteraction ui;
    ui.QueueAnswer(answer);
    r.dm->xqcAnaGpt->Edit();
    r.dm->xqcAnaGpt->FieldByName(QStringLiteral("SANANOME")).SetValue(QStringLiteral("MARIA GRAZIA"));
    if (answer == IDCANCEL)
      QVERIFY_THROWS_EXCEPTION(EAbort, r.dm->xqcAnaGpt->Post());
    else
      r.dm->xqcAnaGpt->Post();
    QCOMPARE(ui.Messages().size(), 1);
    QVERIFY(ui.Last().text.startsWith(QStringLiteral("I dati visualizzati sono diversi")));
    QVERIFY(ui.Last().text.contains(QStringLiteral("altre parentele o categorie anagrafiche")));
    QCOMPARE(r.rows("SELECT sAnaNome FROM TANA_ANAGRAFICHE WHERE iAnaId = 2001"), stored);
    QCOMPARE(r.rows("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaNome = 'MARIA GRAZIA'").toInt(),
             answer == IDCANCEL ? 0 : 1);
    const int relative = r.scalar("SELECT iAnaId_P FROM TANAGPT WHERE iAnaGptId = 3001").toInt();
    QCOMPARE(relative == maria, linkedToMaria);
    QCOMPARE(relationsOfLuca(r), QStringLiteral("%1|2|1|1").arg(relative));
  }
};

QTEST_MAIN(TestDAuxGpt)
#include "tst_qpaDAuxGpt.moc"
