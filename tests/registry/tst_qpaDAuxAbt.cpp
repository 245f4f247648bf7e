#include "qpaTestDetails.h"

#include "host/db/ZfError.h"
#include "host/interaction/ZfInteraction.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/data/qpaMAttTypes.h"
#include "registry/data/qpaDAuxAbt.h"

#include <QTest>

using namespace qpaTestDetails;

namespace {

const QString sharedQuestionEnd = QStringLiteral("Estendere le variazioni a tutti i soggetti interessati ?");

// Where each member of the family lives: "person|street|link" in person order.
QString homes(const Registry &r) {
  return r.rows(QStringLiteral(
      "SELECT anaabt.iAnaId, abt.sAbtIndirizzo, abt.iComCapId FROM TANAABT anaabt INNER JOIN TABT_ABITAZ abt ON "
      "abt.iAbtId = anaabt.iAbtId WHERE anaabt.iAnaId IN (2001, 2002, 2003) ORDER BY anaabt.iAnaId, abt.iAbtId"));
}

}  // namespace

class TestDAuxAbt : public QObject {
  Q_OBJECT

 private slots:
  void changingASharedAddress_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("homes");
    QTest::addColumn<int>("addresses");
    QTest::newRow("for this person only")
        << IDNO << "2001|Via Roma 1|990101 2002|VIA NUOVA 2|990101 2003|Via Roma 1|990101" << 2;
    QTest::newRow("for everyone living there")
        << IDYES << "2001|VIA NUOVA 2|990101 2002|VIA NUOVA 2|990101 2003|VIA NUOVA 2|990101" << 1;
  }

  // Only the street changes: the place is resolved from the row's own municipality and postal code.
  void changingASharedAddress() {
    QFETCH(int, answer);
    QFETCH(QString, homes);
    QFETCH(int, addresses);
    Registry r;
    QVERIFY(r.showDetail(r.dm->xqcAnaAbt, luca));
    TZfScriptedInteraction ui;
    ui.QueueAnswer(answer);
    TZfQueryCollection &rows = *r.dm->xqcAnaAbt;
    rows.Edit();
    rows.FieldByName(QStringLiteral("SABTINDIRIZZO")).SetValue(QStringLiteral("VIA NUOVA 2"));
    rows.Post();
    QCOMPARE(ui.Messages().size(), 1);
    QVERIFY(ui.Last().text.endsWith(sharedQuestionEnd));
    QVERIFY2(ui.Last().text.contains(QStringLiteral("D'ANGELO PAOLO (Residenza)")), qPrintable(ui.Last().text));
    QCOMPARE(::homes(r), homes);
    QCOMPARE(r.scalar("SELECT COUNT(*) FROM TABT_ABITAZ WHERE iAbtId >= 2701").toInt(), addresses);
  }

  void anUnsharedStreetChangeKeepsItsPlace() {
    Registry r;
    ZfTest::exec(r.c.get(), "DELETE FROM TABTLOC WHERE iAbtLocId IN (2901, 2903)");
    ZfTest::exec(r.c.get(), "DELETE FROM TANAABT WHERE iAnaAbtId IN (2801, 2803)");
    QVERIFY(r.showDetail(r.dm->xqcAnaAbt, luca));
    TZfScriptedInteraction ui;
    r.dm->xqcAnaAbt->Edit();
    r.dm->xqcAnaAbt->FieldByName(QStringLiteral("SABTINDIRIZZO")).SetValue(QStringLiteral("VIA ROMA 3"));
    r.dm->xqcAnaAbt->Post();
    QCOMPARE(ui.MessageTexts(), QStringList());
    QCOMPARE(r.rows("SELECT sAbtIndirizzo, iComCapId FROM TABT_ABITAZ WHERE iAbtId = 2701"), "VIA ROMA 3|990101");
  }

  void addingAnAddress_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("place");  // cadastral code
    QTest::addColumn<QString>("cap");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("saved");  // "street|cap|cadastral code", empty when nothing was written
    const QString expired = QStringLiteral(
        "COLBORDOLO (PU) risulta incompatibile con la data %1\ne dovrebbe essere sostituito.\n\nVUOI MANTENERE "
        "COMUNQUE IL DATO ?")
                                .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    const QString refused = QStringLiteral("L'indirizzo non è stato salvato: indicare un comune valido.");
    QTest::newRow("known postal code") << 2 << "H501" << "00184" << QList<int>() << QStringList()
                                       << "VIA VERDI 5|00184|H501";
    QTest::newRow("new postal code") << 2 << "H501" << "00199" << QList<int>() << QStringList()
                                     << "VIA VERDI 5|00199|H501";
    QTest::newRow("no postal code") << 3 << "H501" << "" << QList<int>() << QStringList() << "VIA VERDI 5|-|H501";
    QTest::newRow("type already there")
        << 1 << "H501" << "00184" << QList<int>()
        << QStringList{"#QPA-W100\nIMPOSSIBILE INSERIRE \nUn indirizzo di questo tipo è già presente"} << "";
    QTest::newRow("municipality no longer valid, dropped")
        << 2 << "C830" << "" << QList<int>() << QStringList{expired, refused} << "";
    QTest::newRow("municipality no longer valid, kept")
        << 2 << "C830" << "" << QList<int>{IDYES} << QStringList{expired} << "VIA VERDI 5|-|C830";
    QTest::newRow("no municipality") << 2 << "" << "00184" << QList<int>()
                                     << QStringList{"Il comune non può essere vuoto"} << "";
  }

  void addingAnAddress() {
    QFETCH(int, type);
    QFETCH(QString, place);
    QFETCH(QString, cap);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, shown);
    QFETCH(QString, saved);
    Registry r;
    QVERIFY(r.showDetail(r.dm->xqcAnaAbt, luca));
    const int before = r.scalar("SELECT COUNT(*) FROM TABT_ABITAZ").toInt();
    TZfScriptedInteraction ui;
    for (int answer : answers) ui.QueueAnswer(answer);
    TZfQueryCollection &rows = *r.dm->xqcAnaAbt;
    rows.Append();
    rows.FieldByName(QStringLiteral("ILOCID")).SetValue(type);
    rows.FieldByName(QStringLiteral("SABTINDIRIZZO")).SetValue(QStringLiteral("VIA VERDI 5"));
    if (!place.isEmpty()) rows.FieldByName(QStringLiteral("ISRPCID")).SetValue(placeOf(r.c.get(), place));
    if (!cap.isEmpty()) rows.FieldByName(QStringLiteral("SCAPVALUE")).SetValue(cap);
    try {
      rows.Post();
      QVERIFY(!saved.isEmpty());
    } catch (const EAbort &) {
      QVERIFY(saved.isEmpty());
      QCOMPARE(rows.State(), TZfDataSetState::Insert);
      QCOMPARE(rows.FieldByName(QStringLiteral("SABTINDIRIZZO")).AsString(), QStringLiteral("VIA VERDI 5"));
    }
    QCOMPARE(ui.MessageTexts(), shown);
    QCOMPARE(r.scalar("SELECT COUNT(*) FROM TABT_ABITAZ").toInt(), before + (saved.isEmpty() ? 0 : 1));
    if (saved.isEmpty()) return;
    QCOMPARE(r.rows(QStringLiteral(
                 "SELECT abt.sAbtIndirizzo, cap.sCapValue, srpc.sSrpcCodCata FROM TANAABT anaabt INNER JOIN TABTLOC "
                 "abtloc ON abtloc.iAnaAbtId = anaabt.iAnaAbtId INNER JOIN TABT_ABITAZ abt ON abt.iAbtId = "
                 "anaabt.iAbtId INNER JOIN TCOMCAP comcap ON comcap.iComCapId = abt.iComCapId INNER JOIN TSRPC srpc "
                 "ON srpc.iSrpcId = comcap.iSrpcId LEFT JOIN TCAP cap ON cap.iCapId = comcap.iCapId WHERE "
                 "anaabt.iAnaId = 2002 AND abtloc.iLocId = %1")
                 .arg(type)),
             saved);
    // A new postal code gets its link from the municipality's own start.
    QCOMPARE(r.scalar("SELECT COUNT(*) FROM TCOMCAP comcap INNER JOIN TSRPC srpc ON srpc.iSrpcId = comcap.iSrpcId "
                      "WHERE comcap.dStart <> srpc.dStart")
                 .toInt(),
             0);
  }

  void deletingASharedAddress_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("left");  // the persons still at the address
    QTest::newRow("for this person only") << IDNO << "2001 2003";
    QTest::newRow("for everyone") << IDYES << "";
  }

  void deletingASharedAddress() {
    QFETCH(int, answer);
    QFETCH(QString, left);
    Registry r;
    QVERIFY(r.showDetail(r.dm->xqcAnaAbt, luca));
    TZfScriptedInteraction ui;
    ui.QueueAnswer(answer);
    r.dm->xqcAnaAbt->Delete();
    QCOMPARE(ui.Messages().size(), 1);
    QCOMPARE(r.rows("SELECT iAnaId FROM TANAABT WHERE iAbtId = 2701 ORDER BY iAnaId"), left);
    QCOMPARE(r.scalar("SELECT COUNT(*) FROM TABT_ABITAZ WHERE iAbtId = 2701").toInt(), left.isEmpty() ? 0 : 1);
    QCOMPARE(r.scalar("SELECT COUNT(*) FROM TANAABT WHERE iAnaId = 2002").toInt(), 0);
  }

  void commands() {
    Registry r;
    QVERIFY(r.showDetail(r.dm->xqcAnaAbt, luca));
    TdmAuxAbt *rules = r.dm->dmAuxAbt;
    TZfScriptedInteraction ui;
    // Domicile at the same address: one more location type on the same link.
    rules->AbtShareSelfInsert(2);
    QCOMPARE(r.rows("SELECT iLocId FROM TABTLOC WHERE iAnaAbtId = 2802 ORDER BY iLocId"), "1 2");
    QVERIFY_THROWS_EXCEPTION(EAbort, rules->AbtShareSelfInsert(2));
    QCOMPARE(ui.MessageTexts().last(),
             "#QPA-W100\nIMPOSSIBILE INSERIRE \nUn indirizzo di questo tipo è già presente");
    // The grandmother comes to live there.
    ZfTest::exec(r.c.get(), "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome) VALUES (2004, 'NERI', 'ADA')");
    TZfSchema::SeedCounters(r.c.get());
    rules->AbtShareInsert(2004);
    QCOMPARE(r.rows("SELECT anaabt.iAbtId, abtloc.iLocId FROM TANAABT anaabt INNER JOIN TABTLOC abtloc ON "
                    "abtloc.iAnaAbtId = anaabt.iAnaAbtId WHERE anaabt.iAnaId = 2004"),
             "2701|1");
    QVERIFY_THROWS_EXCEPTION(EAbort, rules->AbtShareInsert(2004));
    QCOMPARE(ui.MessageTexts().last(), "#QPA-W101\nIMPOSSIBILE INSERIRE \nUn indirizzo di questo tipo è già presente per "
                                       "il soggetto indicato");
    // Taking an address of a type the other person does not have.
    QVERIFY_THROWS_EXCEPTION(EAbort, rules->AbtShareGet(3, maria));
    QCOMPARE(ui.MessageTexts().last(), "Il soggetto selezionato non ha un indirizzo del tipo richiesto");
    ZfTest::exec(r.c.get(), "INSERT INTO TABTLOC (iAbtLocId, iAnaAbtId, iLocId, dStart) VALUES (29904, 2801, 3, "
                            "'0001-01-01')");
    TZfSchema::SeedCounters(r.c.get());
    rules->AbtShareGet(3, maria);
    QCOMPARE(r.rows("SELECT anaabt.iAbtId, abtloc.dStart FROM TANAABT anaabt INNER JOIN TABTLOC abtloc ON "
                    "abtloc.iAnaAbtId = anaabt.iAnaAbtId WHERE anaabt.iAnaId = 2002 AND abtloc.iLocId = 3"),
             QStringLiteral("2701|") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  }

  // A command that fails in the database leaves nothing behind and tells the caller.
  void aFailingCommandRollsBack() {
    Registry r;
    QVERIFY(r.showDetail(r.dm->xqcAnaAbt, luca));
    const int before = r.scalar("SELECT COUNT(*) FROM TABTLOC").toInt();
    QVERIFY_THROWS_EXCEPTION(EZfError, r.dm->dmAuxAbt->AbtShareSelfInsert(99));
    QCOMPARE(r.scalar("SELECT COUNT(*) FROM TABTLOC").toInt(), before);
  }

  void telephonesAndEmailsBelongToTheCurrentPerson() {
    Registry r;
    QVERIFY(r.showDetail(r.dm->xqcAnaTel, luca));
    QVERIFY(r.showDetail(r.dm->xqcAnaEMail, luca));
    r.dm->xqcAnaTel->Append();
    r.dm->xqcAnaTel->FieldByName(QStringLiteral("STELTELEFONO")).SetValue(QStringLiteral("333 1234567"));
    r.dm->xqcAnaTel->Post();
    r.dm->xqcAnaEMail->Append();
    r.dm->xqcAnaEMail->FieldByName(QStringLiteral("SEMLEMAIL")).SetValue(QStringLiteral("luca@example.it"));
    r.dm->xqcAnaEMail->Post();
    QCOMPARE(r.rows("SELECT iAnaId, sTelTelefono FROM TTEL_TELEFONO WHERE iAnaId = 2002"), "2002|333 1234567");
    QCOMPARE(r.rows("SELECT iAnaId, sEmlEMail FROM TEML_EMAIL WHERE iAnaId = 2002"), "2002|luca@example.it");
    r.dm->xqcAnaTel->Edit();
    r.dm->xqcAnaTel->FieldByName(QStringLiteral("STELTELEFONO")).SetValue(QStringLiteral("333 7654321"));
    r.dm->xqcAnaTel->Post();
    QCOMPARE(r.rows("SELECT sTelTelefono FROM TTEL_TELEFONO WHERE iAnaId = 2002"), "333 7654321");
    r.dm->xqcAnaTel->Delete();
    QCOMPARE(r.scalar("SELECT COUNT(*) FROM TTEL_TELEFONO WHERE iAnaId = 2002").toInt(), 0);
  }

  void theResolverBelongsToTheRegistry() {
    QObject other;
    try {
      TComuneOfAbt resolver(&other);
      QFAIL("created with the wrong owner");
    } catch (const EZfInternalError &e) {
      QVERIFY(e.Message().startsWith(QStringLiteral("Wrong DBDatamodule passed to TComuneOfAbt.Create method.")));
    }
  }
};

QTEST_MAIN(TestDAuxAbt)
#include "tst_qpaDAuxAbt.moc"
