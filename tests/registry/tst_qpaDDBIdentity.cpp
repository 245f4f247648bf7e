#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"
#include "samples/registry/qpaTestFilters.h"

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaDDBQueries.h"

#include <QTest>

using namespace qpaTestFilters;

namespace {

QString taxCode(TZfSQLConnection *c, int person) {
  TZfQuery q(c);
  q.SetSQL(QStringLiteral("SELECT sAnaCodFiscale FROM TANA_ANAGRAFICHE WHERE iAnaId = :k"));
  q.ParamByName(QStringLiteral("k")).SetValue(person);
  q.Open();
  return q.Fields(0).IsNull() ? QStringLiteral("<NULL>") : q.Fields(0).AsString();
}

}  // namespace

// The school's persons (small_school.sql and registry_persons.sql) on a copy of the template database, whose place
// tables hold the real municipalities: ROSSI MARIO, born in Rome on 1 February 1990, has no tax code yet.
class TestIdentity : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> c;
  std::unique_ptr<TdmModAnaDB> dm;

  void bind() {
    dm = std::make_unique<TdmModAnaDB>();
    dm->SetConnessione(c.get());
  }

 private slots:
  void init() {
    db = std::make_unique<ZfTestDatabase>();
    db->Load(QStringLiteral("small_school.sql"));
    db->Load(QStringLiteral("registry_persons.sql"));
    c = db->Connect();
    bind();
  }

  void cleanup() {
    dm.reset();
    c.reset();
    db.reset();
  }

  void personByData_data() {
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QDate>("nascita");
    QTest::addColumn<int>("found");
    QTest::newRow("same data") << "ROSSI" << "MARIO" << QDate(1990, 2, 1) << 4001;
    QTest::newRow("apostrophe") << "D'Angelo" << "Giulia" << QDate(1978, 5, 20) << 4004;
    // The names' search keys are compared: case, blanks and apostrophes do not matter.
    QTest::newRow("other case") << "Rossi" << "Mario" << QDate(1990, 2, 1) << 4001;
    QTest::newRow("blanks and apostrophe") << "D ANGELO" << " GIULIA" << QDate(1978, 5, 20) << 4004;
    QTest::newRow("other day") << "ROSSI" << "MARIO" << QDate(1990, 2, 2) << -1;
    // % and _ are letters of a name like any other, never wildcards: the user's text never widens the search.
    QTest::newRow("percent in the surname") << "ROS%" << "MARIO" << QDate(1990, 2, 1) << -1;
    QTest::newRow("surname %") << "%" << "MARIO" << QDate(1990, 2, 1) << -1;
    QTest::newRow("surname _____") << "_____" << "MARIO" << QDate(1990, 2, 1) << -1;
    QTest::newRow("first name _") << "ROSSI" << "_ARIO" << QDate(1990, 2, 1) << -1;
    // A person stored without a birth date is offered whatever date is typed, and for none.
    QTest::newRow("no birth date") << "D'Angelo" << "Maria" << QDate() << 2001;
    QTest::newRow("stored without birth date") << "D'ANGELO" << "MARIA" << QDate(1978, 1, 1) << 2001;
  }

  void personByData() {
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QDate, nascita);
    QFETCH(int, found);
    const TDatiBaseSoggetto who = dm->EsisteSoggetto(cognome, nome, nascita);
    QCOMPARE(who.iAnaId, found);
    if (found < 0) {
      QCOMPARE(who.sAnaCognome, QString());
      return;
    }
    // The person as stored, so that the user sees whom the data match.
    const QString birth = who.dAnaNascita.isValid() ? who.dAnaNascita.toString(Qt::ISODate) : QStringLiteral("-");
    QCOMPARE(QStringList({who.sAnaCognome, who.sAnaNome, birth}).join('|'),
             ZfTest::rows(c.get(), QStringLiteral("SELECT sAnaCognome, sAnaNome, CAST(dAnaNascita AS VARCHAR(10)) FROM "
                                                  "TANA_ANAGRAFICHE WHERE iAnaId = %1").arg(found)));
    if (found == 2001) return;
    QVERIFY(who.iSrpcId > 0);
    QCOMPARE(who.sComDesc, QStringLiteral("ROMA"));
    QCOMPARE(who.sSrpcCodCata, QStringLiteral("H501"));
  }

  // A name is compared as the database compares texts (blanks at the end do not count), the same for every value:
  // an empty first name finds the person whose first name is blank too, as an equality in any other query would.
  void emptyNameComparesExactly() {
    TZfQuery add(c.get());
    add.SetSQL(QStringLiteral("INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, "
                              "sAnaCognomeNomeIdx) VALUES (:k, 'VUOTO', :n, '2001-01-01', 1, 'VUOTO')"));
    for (const auto &[key, name] : {std::pair{4901, QString()}, std::pair{4902, QStringLiteral(" ")}}) {
      add.ParamByName(QStringLiteral("k")).SetValue(key);
      add.ParamByName(QStringLiteral("n")).SetValue(name.isNull() ? QStringLiteral("") : name);
      add.ExecSQL();
    }
    TZfQuery lookup(c.get());
    lookup.SetSQL(qpaDDBQueries::PersonLookup(qpaDDBQueries::PersonByData));
    // The lookup compares the search key, which an empty first name leaves as the surname's.
    lookup.ParamByName(QStringLiteral("sAnaCognomeNomeIdx")).SetValue(QStringLiteral("VUOTO"));
    lookup.ParamByName(QStringLiteral("dAnaNascita")).SetValue(QDate(2001, 1, 1));
    int rows = 0;
    // Persons without search key or birth date are offered as well; both of these are found.
    for (lookup.Open(); !lookup.Eof(); lookup.Next())
      if (lookup.FieldByName(QStringLiteral("sAnaCognome")).AsString() == QLatin1String("VUOTO")) ++rows;
    TZfQuery exact(c.get());
    exact.SetSQL(QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaCognome = 'VUOTO' AND sAnaNome = ''"));
    exact.Open();
    QCOMPARE(exact.Fields(0).AsInteger(), 2);
    QCOMPARE(rows, 2);
    QVERIFY(dm->EsisteSoggetto(QStringLiteral("VUOTO"), QString(), QDate(2001, 1, 1)).iAnaId > 0);
  }

  // Half of a surrogate pair cannot be stored: the save is refused with a message and the row stays as it was.
  void loneSurrogateIsRefused() {
    TZfQuery rename(c.get());
    rename.SetSQL(QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaNome = :n WHERE iAnaId = 4001"));
    rename.ParamByName(QStringLiteral("n")).SetValue(QStringLiteral("MARIO") + QChar(0xD83D));
    try {
      rename.ExecSQL();
      QFAIL("a lone surrogate was stored");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::ConversionError);
      QVERIFY2(e.Message().contains(QStringLiteral("carattere non valido")), qPrintable(e.Message()));
    }
    // A whole pair (an emoji) is a character like any other.
    rename.ParamByName(QStringLiteral("n")).SetValue(QStringLiteral("MARIO \U0001F600"));
    rename.ExecSQL();
    TZfQuery read(c.get());
    read.SetSQL(QStringLiteral("SELECT sAnaNome FROM TANA_ANAGRAFICHE WHERE iAnaId = 4001"));
    read.Open();
    QCOMPARE(read.Fields(0).AsString(), QStringLiteral("MARIO \U0001F600"));
  }

  void personByKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QDate>("nascita");
    QTest::addColumn<int>("found");
    QTest::newRow("same data") << 4001 << "MARIO" << QDate(1990, 2, 1) << 4001;
    QTest::newRow("name in another case") << 4001 << "Mario" << QDate(1990, 2, 1) << 0;
    QTest::newRow("other birth date") << 4001 << "MARIO" << QDate(1991, 2, 1) << 0;
    QTest::newRow("no such person") << 9999 << "MARIO" << QDate(1990, 2, 1) << -1;
  }

  void personByKey() {
    QFETCH(int, key);
    QFETCH(QString, nome);
    QFETCH(QDate, nascita);
    QFETCH(int, found);
    const TDatiBaseSoggetto who = dm->EsisteSoggetto(key, QStringLiteral("ROSSI"), nome, nascita);
    QCOMPARE(who.iAnaId, found);
    QCOMPARE(who.sComDesc, found > 0 ? QStringLiteral("ROMA") : QString());
    QCOMPARE(who.sAnaNome, found > 0 ? nome : QString());
  }

  void registryCodeInUse_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("person");
    QTest::addColumn<bool>("used");
    QTest::newRow("empty code") << "" << 1 << 0 << false;
    QTest::newRow("any pupil") << "0000000001" << 1 << 0 << true;
    QTest::newRow("its own holder") << "0000000001" << 1 << 2002 << false;
    QTest::newRow("another pupil") << "0000000001" << 1 << 4001 << true;
    QTest::newRow("another category") << "0000000003" << 2 << 0 << false;
    QTest::newRow("code as text") << "0' OR '1'='1" << 1 << 0 << false;
  }

  void registryCodeInUse() {
    QFETCH(QString, code);
    QFETCH(int, category);
    QFETCH(int, person);
    QFETCH(bool, used);
    QCOMPARE(dm->EsisteCagCode(code, category, person), used);
  }

  void countingRows() {
    QCOMPARE(dm->ContaRecord(QStringLiteral("TANACAG"), QString()), 7);
    QCOMPARE(dm->ContaRecord(QStringLiteral("TAnaGpt"), QStringLiteral("(iAnaId_P = 4004) AND (dEnd IS NULL)")), 1);
  }

  void taxCodeOfOnePerson_data() {
    QTest::addColumn<QString>("sesso");
    QTest::addColumn<QString>("place");  // cadastral code of the birth place, empty for a place that does not exist
    QTest::addColumn<QString>("code");
    QTest::newRow("man born in Rome") << "M" << "H501" << "RSSMRA90B01H501V";
    QTest::newRow("sex as the lookup shows it") << "Maschio" << "H501" << "RSSMRA90B01H501V";
    QTest::newRow("no sex") << "" << "H501" << "";
    QTest::newRow("unknown place") << "M" << "" << "";
  }

  void taxCodeOfOnePerson() {
    QFETCH(QString, sesso);
    QFETCH(QString, place);
    QFETCH(QString, code);
    int srpc = 999999999;
    if (!place.isEmpty()) {
      TZfQuery q(c.get());
      q.SetSQL(QStringLiteral("SELECT iSrpcId FROM TANA_ANAGRAFICHE WHERE iAnaId = 4001"));
      q.Open();
      srpc = q.Fields(0).AsInteger();
    }
    QCOMPARE(dm->CalcolaCodiceFiscaleSoggetto(QStringLiteral("ROSSI"), QStringLiteral("MARIO"), sesso, srpc,
                                              QDate(1990, 2, 1)),
             code);
  }

  void taxCodeBatch() {
    dm->AnaFilterPush(CategoryFilter(afi_CAG_Alunni));
    dm->SyncDatasetAdd(dm->xqcAnaCAg);
    dm->xqcAnaBase->Open();
    QVERIFY(dm->xqcAnaBase->Locate(QStringLiteral("iAnaId"), 4002));
    int requeries = 0;
    dm->xqcAnaCAg->AfterOpen = [&](TZfQueryCollection *) { ++requeries; };
    QStringList report;
    dm->CalcolaCodiceFiscaleGruppo(&report);
    QCOMPARE(requeries, 0);  // the details stay on the person they showed
    QCOMPARE(dm->GetValueIAnaId(), 4002);

    // In list order; D'Angelo Luca has no birth date and Verdi no birth place: their codes are empty.
    const QStringList expected = {
        QStringLiteral("D'Angelo                   Luca                                                        "),
        QStringLiteral("ROSSI                      MARIO                      01/02/1990  RSSMRA90B01H501V     "),
        QStringLiteral("VERDI                      LUCA                       10/03/2010                       "),
    };
    QCOMPARE(report, expected);
    for (const QString &line : report) QCOMPARE(line.size(), 87);
    QCOMPARE(taxCode(c.get(), 4001), QStringLiteral("RSSMRA90B01H501V"));
    QCOMPARE(taxCode(c.get(), 4003), QString());
    QCOMPARE(taxCode(c.get(), 2002), QString());
    QCOMPARE(taxCode(c.get(), 4002), QStringLiteral("BNCNNA85L55H501N"));
    // The list is not read again, and stands where it stood.
    QCOMPARE(dm->xqcAnaBase->FieldByName(QStringLiteral("iAnaId")).AsInteger(), 4002);
    QVERIFY(!dm->xqcAnaBase->ControlsDisabled());
    QVERIFY(dm->xqcAnaBase->Locate(QStringLiteral("iAnaId"), 4001));
    QVERIFY(dm->xqcAnaBase->FieldByName(QStringLiteral("sAnaCodFiscale")).IsNull());

    // Empty codes count as missing: a second run without a report writes them again and reports nothing.
    TZfQuery clear(c.get());
    clear.SetSQL(QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCodFiscale = NULL WHERE iAnaId = 4001"));
    clear.ExecSQL();
    dm->CalcolaCodiceFiscaleGruppo(nullptr);
    QCOMPARE(taxCode(c.get(), 4001), QStringLiteral("RSSMRA90B01H501V"));
  }

  void taxCodeBatchWithNothingMissing() {
    dm->AnaFilterPush(CategoryFilter(afi_CAG_Alunni, PersonSelect(), {QStringLiteral(" AND (ANA.iAnaId = 4002) ")}));
    QStringList report;
    dm->CalcolaCodiceFiscaleGruppo(&report);  // the list is not open: nothing happens
    dm->xqcAnaBase->Open();
    dm->CalcolaCodiceFiscaleGruppo(&report);
    QVERIFY(report.isEmpty());
    QCOMPARE(taxCode(c.get(), 4002), QStringLiteral("BNCNNA85L55H501N"));
  }

  void reportLineWidths() {
    // A surname of 30 characters keeps its first 25.
    TZfQuery q(c.get());
    q.SetSQL(QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCognome = 'ABCDEFGHIJKLMNOPQRSTUVWXYZABCD' "
                            "WHERE iAnaId = 4001"));
    q.ExecSQL();
    dm->AnaFilterPush(CategoryFilter(afi_CAG_Alunni, PersonSelect(), {QStringLiteral(" AND (ANA.iAnaId = 4001) ")}));
    dm->xqcAnaBase->Open();
    QStringList report;
    dm->CalcolaCodiceFiscaleGruppo(&report);
    QCOMPARE(report.size(), 1);
    QVERIFY(report.first().startsWith(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY  MARIO ")));
    QCOMPARE(report.first().size(), 87);
  }
};

QTEST_MAIN(TestIdentity)
#include "tst_qpaDDBIdentity.moc"
