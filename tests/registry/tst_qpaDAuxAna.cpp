#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"
#include "samples/registry/qpaTestFilters.h"

#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/support/ZfAnaIoccGen.h"
#include "registry/data/qpaDAuxAna.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUKonst.h"

#include <QSignalSpy>
#include <QTest>

using namespace qpaTestFilters;

using namespace ZfTest;

namespace {

int count(TZfSQLConnection *c, const QString &sql) { return scalar(c, sql).toInt(); }

int placeOf(TZfSQLConnection *c, const char *cadastralCode) {
  return count(c,
               QStringLiteral("SELECT iSrpcId FROM TSRPC WHERE sSrpcCodCata = '%1'").arg(QLatin1String(cadastralCode)));
}

// The small school and the registry's test persons, with the data module on a list of one category.
struct Registry {
  ZfTestDatabase db;
  std::unique_ptr<TZfSQLConnection> c;
  std::unique_ptr<TdmModAnaDB> dm;

  explicit Registry(TAnaFilterCAG category = afi_CAG_Alunni, const QString &select = PersonSelect(),
                    const QStringList &setup = {}) {
    db.Load(QStringLiteral("small_school.sql"));
    db.Load(QStringLiteral("registry_persons.sql"));
    c = db.Connect();
    for (const QString &sql : setup) exec(c.get(), sql);
    dm = std::make_unique<TdmModAnaDB>();
    dm->SetConnessione(c.get());
    dm->AnaFilterPush(CategoryFilter(category, select));
    dm->xqcAnaBase->Open();
  }

  TZfQueryCollection &list() const { return *dm->xqcAnaBase; }
  void set(const char *field, const QVariant &value) const { list().FieldByName(QLatin1String(field)).SetValue(value); }
  QVariant field(const char *name) const { return list().FieldByName(QLatin1String(name)).Value(); }
  void newPerson(const QString &cognome, const QString &nome, const QDate &nascita, const QString &code) const {
    list().Append();
    set("sAnaCognome", cognome);
    set("sAnaNome", nome);
    set("dAnaNascita", nascita);
    set("sAnaCagCode", code);
  }
  bool edit(int person) const {
    if (!list().Locate(QStringLiteral("iAnaId"), person)) return false;
    list().Edit();
    return true;
  }
  QVariant person(int key, const char *column) const {
    return scalar(
        c.get(),
        QStringLiteral("SELECT %1 FROM TANA_ANAGRAFICHE WHERE iAnaId = %2").arg(QLatin1String(column)).arg(key));
  }
  int civilStatus(int key) const {
    return count(c.get(), QStringLiteral("SELECT iStcSexId FROM TANASTC WHERE iAnaId = %1").arg(key));
  }
};

// The host settings of the test database for the life of the object.
struct HostSettings {
  explicit HostSettings(TZfSQLConnection *c) { xgvmGlobalVar.SetConnection(c); }
  ~HostSettings() { xgvmGlobalVar.SetConnection(nullptr); }
  HostSettings(const HostSettings &) = delete;
  HostSettings &operator=(const HostSettings &) = delete;
  void Set(const char *name, const QVariant &value) { xgvmGlobalVar.SetValues(QLatin1String(name), value); }
};

QString duplicateQuestion(const char *cognome, const char *nome, const char *nascita, const char *luogo) {
  return QStringLiteral(
             "Nell'archivio esiste già un soggetto con i seguenti dati:\n\nCognome: %1\nNome: %2\nData di nascita: "
             "%3\nLuogo di nascita: %4\n\nSi tratta dello stesso soggetto ?")
      .arg(QLatin1String(cognome), QLatin1String(nome), QLatin1String(nascita), QLatin1String(luogo));
}

}  // namespace

class TestDAuxAna : public QObject {
  Q_OBJECT

 private slots:
  // The details are read again after the commit, so they show what the save wrote.
  void detailsShowTheNewPersonAfterTheSave() {
    Registry r;
    r.dm->SyncDatasetAdd(r.dm->xqcAnaCAg);
    r.newPerson(QStringLiteral("Neri"), QStringLiteral("Anna"), QDate(2012, 5, 3), QStringLiteral("0000000099"));
    r.list().Post();
    const int key = r.dm->GetValueIAnaId();
    QVERIFY(key > 0);
    QCOMPARE(r.field("iAnaId").toInt(), key);
    QCOMPARE(r.dm->xqcAnaCAg->ParamByName(QStringLiteral("iAnaId")).AsInteger(), key);
    QCOMPARE(r.dm->xqcAnaCAg->RecordCount(), 1);
    QCOMPARE(r.dm->xqcAnaCAg->FieldByName(QStringLiteral("sAnaCagCode")).AsString(), QStringLiteral("0000000099"));
  }

  // Two users on one person: the second save names, in the page's words, what the first one changed.
  void aPersonChangedMeanwhileIsNamedInTheMessage() {
    Registry r;
    TZfScriptedInteraction ui;
    const int key = r.field("iAnaId").toInt();
    auto other = r.db.Connect();
    exec(other.get(), QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCognome = 'CAMBIATO', sAnaNome = 'ALTRO' "
                                     "WHERE iAnaId = %1").arg(key));
    QVERIFY(r.edit(key));
    r.set("dAnaNascita", QDate(2011, 1, 1));
    try {
      r.list().Post();
      QFAIL("the second save overwrote the first user's change");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::RowChanged);
      // Changed outside the program's saves: no one to name; the check code and search key are never named.
      QVERIFY2(e.Message().startsWith(QStringLiteral(
                   "Un altro utente ha cambiato Cognome (ora \"CAMBIATO\"), Nome (ora \"ALTRO\") di questa persona "
                   "dopo che è stata letta")),
               qPrintable(e.Message()));
    }
    QCOMPARE(r.person(key, "sAnaCognome").toString(), QStringLiteral("CAMBIATO"));
  }

  void duplicatePersonOnInsert_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("saved");  // persons of that name afterwards
    QTest::newRow("same person: stop") << IDYES << 1;
    QTest::newRow("a homonym") << IDNO << 2;
  }

  void duplicatePersonOnInsert() {
    QFETCH(int, answer);
    QFETCH(int, saved);
    Registry r;
    TZfScriptedInteraction ui;
    ui.QueueAnswer(answer);
    r.newPerson(QStringLiteral("ROSSI"), QStringLiteral("MARIO"), QDate(1990, 2, 1), QStringLiteral("0000000020"));
    if (answer == IDYES) {
      QVERIFY_THROWS_EXCEPTION(EAbort, r.list().Post());
      QCOMPARE(ui.MessageTexts(), (QStringList{duplicateQuestion("ROSSI", "MARIO", "01/02/1990", "ROMA"),
                                               QStringLiteral("Operazione interrotta!")}));
      QCOMPARE(ui.Messages().at(1).icon, TZfMessageIcon::Warning);
      // The row is still being edited with what was typed.
      QCOMPARE(r.list().State(), TZfDataSetState::Insert);
      QCOMPARE(r.field("sAnaCagCode").toString(), QStringLiteral("0000000020"));
    } else {
      r.list().Post();
      QCOMPARE(ui.MessageTexts(), QStringList{duplicateQuestion("ROSSI", "MARIO", "01/02/1990", "ROMA")});
    }
    QCOMPARE(ui.Messages().first().icon, TZfMessageIcon::Question);
    QCOMPARE(ui.Messages().first().buttons, (QList<int>{IDYES, IDNO}));
    QCOMPARE(
        count(r.c.get(), "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaCognome = 'ROSSI' AND sAnaNome = 'MARIO'"),
        saved);
    QCOMPARE(count(r.c.get(), "SELECT COUNT(*) FROM TANACAG WHERE sAnaCagCode = '0000000020'"), saved - 1);
  }

  void duplicatePersonOnUpdate_data() {
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QDate>("nascita");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("own data: no question") << "ROSSI"
                                           << "MARIO" << QDate(1990, 2, 1) << QStringList();
    QTest::newRow("another person's data")
        << "BIANCHI"
        << "ANNA" << QDate(1985, 7, 15) << QStringList{duplicateQuestion("BIANCHI", "ANNA", "15/07/1985", "ROMA")};
  }

  // Answering No keeps the change: two persons may share their data.
  void duplicatePersonOnUpdate() {
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QDate, nascita);
    QFETCH(QStringList, shown);
    Registry r;
    TZfScriptedInteraction ui;
    ui.QueueAnswer(IDNO);
    QVERIFY(r.edit(4001));
    r.set("sAnaCognome", cognome);
    r.set("sAnaNome", nome);
    r.set("dAnaNascita", nascita);
    r.set("sAnaCodFiscale", QStringLiteral("RSSMRA90B01H501X"));
    r.list().Post();
    QCOMPARE(ui.MessageTexts(), shown);
    QCOMPARE(r.person(4001, "sAnaCognome").toString(), cognome);
    QCOMPARE(r.person(4001, "sAnaCodFiscale").toString(), QStringLiteral("RSSMRA90B01H501X"));
  }

  void defaultsOfANewPerson_data() {
    QTest::addColumn<QVariant>("sex");
    QTest::addColumn<int>("storedSex");
    QTest::addColumn<int>("civilStatus");
    QTest::newRow("no sex") << QVariant() << 3 << 15;
    QTest::newRow("female") << QVariant(2) << 2 << 13;
    QTest::newRow("male") << QVariant(1) << 1 << 14;
  }

  void defaultsOfANewPerson() {
    QFETCH(QVariant, sex);
    QFETCH(int, storedSex);
    QFETCH(int, civilStatus);
    Registry r;
    TZfScriptedInteraction ui;
    r.newPerson(QStringLiteral("  D'Amico "), QStringLiteral("Niccolò"), QDate(2012, 4, 3),
                QStringLiteral("0000000021"));
    r.set("iSexID", sex);
    r.list().Post();
    QVERIFY(ui.History().isEmpty());

    const int key = r.dm->GetValueIAnaId();
    QVERIFY(key > 4004);
    QCOMPARE(r.field("iAnaId").toInt(), key);  // the new person is current in the list too
    QCOMPARE(r.person(key, "iSexId").toInt(), storedSex);
    QCOMPARE(r.person(key, "iVomId").toInt(), 1);
    QCOMPARE(r.person(key, "lAnaConsPrivacy").toInt(), 0);
    QVERIFY(r.person(key, "sAnaCodFiscale").isNull());
    QVERIFY(r.person(key, "iSrpcId").isNull());
    QVERIFY(!r.person(key, "dModified").isNull());
    QCOMPARE(r.person(key, "sAnaCognomeNomeIdx").toString(), QStringLiteral("DAMICO NICCOLO"));
    QCOMPARE(r.person(key, "iIOCtrlCode").toInt(),
             TJQRAnaIoccGen(QStringLiteral("D'Amico"), QStringLiteral("Niccolò"), QDate(2012, 4, 3)));
    QCOMPARE(r.civilStatus(key), civilStatus);
    QCOMPARE(count(r.c.get(), QStringLiteral("SELECT COUNT(*) FROM TANACAG WHERE iAnaId = %1 AND iCagId = 1 "
                                             "AND sAnaCagCode = '0000000021'")
                                  .arg(key)),
             1);
    // A pupil has no staff or compensation rows.
    QCOMPARE(count(r.c.get(), "SELECT COUNT(*) FROM TANAPER_PERSONALE"), 1);
  }

  void civilStatusFollowsTheSex_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("after");
    QTest::newRow("married man becomes a woman") << 3 << 2 << 4;
    QTest::newRow("widow becomes a man") << 6 << 1 << 5;
    QTest::newRow("divorced man stays a man") << 9 << 1 << 9;
    QTest::newRow("not given, male to female") << 14 << 2 << 13;
    QTest::newRow("sex not given") << 3 << 3 << 15;
  }

  void civilStatusFollowsTheSex() {
    QFETCH(int, before);
    QFETCH(int, sex);
    QFETCH(int, after);
    Registry r(afi_CAG_Alunni, PersonSelect(),
               {QStringLiteral("UPDATE TANASTC SET iStcSexId = %1 WHERE iAnaId = 4001").arg(before)});
    QVERIFY(r.edit(4001));
    r.set("iSexID", sex);
    r.list().Post();
    QCOMPARE(r.person(4001, "iSexId").toInt(), sex);
    QCOMPARE(r.civilStatus(4001), after);
    QCOMPARE(count(r.c.get(), "SELECT COUNT(*) FROM TANASTC WHERE iAnaId = 4001"), 1);
  }

  void civilStatusForAPersonWithoutOne() {
    Registry r(afi_CAG_Alunni, PersonSelect(), {QStringLiteral("DELETE FROM TANASTC WHERE iAnaId = 4002")});
    QVERIFY(r.edit(4002));
    r.set("sAnaCodFiscale", QStringLiteral("BNCNNA85L55H501N"));
    r.list().Post();
    QCOMPARE(r.civilStatus(4002), 13);
  }

  void birthPlace_data() {
    QTest::addColumn<QVariant>("stateCopy");
    QTest::addColumn<QVariant>("municipalityCopy");
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QString>("stored");  // cadastral code, empty for none
    QTest::addColumn<QStringList>("shown");
    const QDate birth(1990, 2, 1);
    QTest::newRow("home state") << QVariant(1) << QVariant() << birth << "" << QStringList();
    QTest::newRow("foreign state") << QVariant("Z112") << QVariant() << birth << "Z112" << QStringList();
    QTest::newRow("new person's municipality") << QVariant() << QVariant("H753") << birth << "H753" << QStringList();
    QTest::newRow("another municipality") << QVariant("H501") << QVariant("H753") << birth << "H753" << QStringList();
    QTest::newRow("municipality of a later period, same label")
        << QVariant("H501") << QVariant("M335") << birth << "A744" << QStringList();
    QTest::newRow("unchanged place, not checked")
        << QVariant("C830") << QVariant("C830") << QDate(2020, 5, 5) << "C830" << QStringList();
    QTest::newRow("a different municipality is asked for")
        << QVariant("H501") << QVariant("A417") << QDate(1950, 1, 1) << "A418"
        << QStringList{QStringLiteral("ARMO (TN) risulta incompatibile con la data 01/01/1950\ne dovrebbe essere "
                                      "sostituito con ARMO (IM)\nche in tale data risulta essere valido.\n\n"
                                      "CONFERMI LA SOSTITUZIONE ?")};
  }

  // The stored place is H501 (Roma); the list reads it in both copies. A code stands for its place key.
  void birthPlace() {
    QFETCH(QVariant, stateCopy);
    QFETCH(QVariant, municipalityCopy);
    QFETCH(QDate, birth);
    QFETCH(QString, stored);
    QFETCH(QStringList, shown);
    Registry r;
    TZfScriptedInteraction ui;
    ui.QueueAnswer(IDYES);
    const auto place = [&](const QVariant &copy) {
      return copy.typeId() == QMetaType::QString ? QVariant(placeOf(r.c.get(), qPrintable(copy.toString()))) : copy;
    };
    QVERIFY(r.edit(4001));
    r.set("dAnaNascita", birth);
    r.set("iSrpcIDSta", place(stateCopy));
    r.set("iSrpcIDCom", place(municipalityCopy));
    r.list().Post();
    QCOMPARE(ui.MessageTexts(), shown);
    if (stored.isEmpty())
      QVERIFY(r.person(4001, "iSrpcId").isNull());
    else
      QCOMPARE(r.person(4001, "iSrpcId").toInt(), placeOf(r.c.get(), qPrintable(stored)));
  }

  void lettersOnlyNames_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("error");  // empty: saved
    QTest::newRow("digit in the surname") << "si"
                                          << "ROSSI2"
                                          << "MARIO" << qpaUKonst::_qpa_00005();
    QTest::newRow("apostrophe in the surname") << "SI"
                                               << "D'ARCO"
                                               << "LUCA" << qpaUKonst::_qpa_00005();
    QTest::newRow("two blanks in the name") << "SI"
                                            << "ROSSO"
                                            << "MARIA  ROSA" << qpaUKonst::_qpa_00006();
    QTest::newRow("accented letters") << "SI"
                                      << "NICOLÒ"
                                      << "JOSÉ"
                                      << "";
    QTest::newRow("option off") << "NO"
                                << "ROSSI2"
                                << "MARIO"
                                << "";
  }

  void lettersOnlyNames() {
    QFETCH(QString, option);
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QString, error);
    Registry r;
    HostSettings settings(r.c.get());
    settings.Set("PQPA_ONLYALPHA_NAMES", option);
    TZfScriptedInteraction ui;
    r.newPerson(cognome, nome, QDate(2011, 1, 1), QStringLiteral("0000000022"));
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaCognome = '%1'")
                            .arg(QString(cognome).replace(QLatin1String("'"), QLatin1String("''")));
    if (error.isEmpty()) {
      r.list().Post();
      QCOMPARE(count(r.c.get(), sql), 1);
      return;
    }
    try {
      r.list().Post();
      QFAIL("saved");
    } catch (const EZfError &e) {
      QCOMPARE(e.Message(), error);
    }
    QCOMPARE(count(r.c.get(), sql), 0);
    QCOMPARE(r.list().State(), TZfDataSetState::Insert);
    QCOMPARE(r.field("sAnaNome").toString(), nome);
  }

  void renamedPersonGetsNewDerivedValues() {
    Registry r;
    const int oldCode = TJQRAnaIoccGen(QStringLiteral("VERDI"), QStringLiteral("LUCA"), QDate(2010, 3, 10));
    exec(r.c.get(), QStringLiteral("UPDATE TANA_ANAGRAFICHE SET iIOCtrlCode = %1 WHERE iAnaId = 4003").arg(oldCode));
    r.list().Refresh();
    QVERIFY(r.edit(4003));
    r.set("sAnaCognome", QStringLiteral("Alberti-Verdi"));
    r.list().Post();
    QCOMPARE(r.person(4003, "sAnaCognomeNomeIdx").toString(), QStringLiteral("ALBERTIVERDI LUCA"));
    const int code = r.person(4003, "iIOCtrlCode").toInt();
    QCOMPARE(code, TJQRAnaIoccGen(QStringLiteral("Alberti-Verdi"), QStringLiteral("LUCA"), QDate(2010, 3, 10)));
    QVERIFY(code != oldCode);
    // The list sorts by the search key: the renamed pupil now comes right after the one without a key.
    r.list().Refresh();
    QList<int> order;
    for (r.list().First(); !r.list().Eof(); r.list().Next()) order << r.field("iAnaId").toInt();
    QCOMPARE(order, (QList<int>{2002, 4003, 4002, 4001}));
  }

  void privacyAndPassKeyAreCarriedThrough() {
    Registry r(
        afi_CAG_Alunni, PersonSelect(),
        {QStringLiteral("UPDATE TANA_ANAGRAFICHE SET lAnaConsPrivacy = 1, SANAPWPERT = 'k3y' WHERE iAnaId = 4002")});
    QVERIFY(r.edit(4002));
    r.set("LANACONSPRIVACY", QVariant());
    r.set("SANAPWPERT", QVariant());
    r.set("sAnaNome", QStringLiteral("ANNA MARIA"));
    r.list().Post();
    QCOMPARE(r.person(4002, "lAnaConsPrivacy").toInt(), 1);
    QCOMPARE(r.person(4002, "SANAPWPERT").toString(), QStringLiteral("k3y"));
  }

  void registryCodeInUse() {
    Registry r;
    TZfScriptedInteraction ui;
    r.newPerson(QStringLiteral("NERI"), QStringLiteral("ADA"), QDate(2012, 6, 1), QStringLiteral("0000000003"));
    r.list().Post();
    QCOMPARE(ui.MessageTexts(),
             QStringList{QStringLiteral("ATTENZIONE! Esiste già un soggetto con il codice anagrafico 0000000003")});
    QCOMPARE(ui.Last().icon, TZfMessageIcon::Question);
    QCOMPARE(count(r.c.get(), "SELECT COUNT(*) FROM TANACAG WHERE iCagId = 1 AND sAnaCagCode = '0000000003'"), 2);
  }

  void saveWithoutCategory() {
    Registry r;
    TAnaFilter none = r.dm->GetAnaFilter_Filtro();
    none.Categoria = afi_CAG_None;
    r.dm->SetAnaFilter_Filtro(none);
    QVERIFY(r.edit(4001));
    r.set("sAnaNome", QStringLiteral("MARCO"));
    try {
      r.list().Post();
      QFAIL("saved");
    } catch (const EZfError &e) {
      QCOMPARE(e.Message(), qpaUKonst::_qpa_00007());
    }
    QCOMPARE(r.person(4001, "sAnaNome").toString(), QStringLiteral("MARIO"));
  }

  // The civil status is the third statement: a failure there takes the person and category rows back too.
  void failureLeavesNothingOfTheSave() {
    Registry r;
    TZfScriptedInteraction ui;
    r.newPerson(QStringLiteral("GIALLI"), QStringLiteral("ELIA"), QDate(2013, 9, 9), QStringLiteral("0000000023"));
    r.set("iSexID", 1);
    r.set("iStcSexId", 99);
    QVERIFY_THROWS_EXCEPTION(EZfError, r.list().Post());
    QCOMPARE(count(r.c.get(), "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaCognome = 'GIALLI'"), 0);
    QCOMPARE(count(r.c.get(), "SELECT COUNT(*) FROM TANACAG WHERE sAnaCagCode = '0000000023'"), 0);
    QCOMPARE(r.list().State(), TZfDataSetState::Insert);
    QCOMPARE(r.field("sAnaCognome").toString(), QStringLiteral("GIALLI"));
    QCOMPARE(r.field("iStcSexId").toInt(), 99);
  }

  void newStaffMember_data() {
    QTest::addColumn<bool>("currentYear");   // the host has a current financial year
    QTest::addColumn<QString>("typed");      // the answer to the year question; empty: cancelled
    QTest::addColumn<bool>("compensation");  // a compensation row for 2025 is written
    QTest::addColumn<int>("teaches");        // the answer to "a teacher?"
    QTest::addColumn<int>("type");           // the staff type stored
    QTest::newRow("current financial year") << true << "" << true << IDYES << 1;
    QTest::newRow("administrative") << true << "" << true << IDNO << 2;
    QTest::newRow("year typed") << false << " 2025" << true << IDYES << 1;
    QTest::newRow("year without row") << false << "1999" << false << IDYES << 1;
    QTest::newRow("not a year") << false << "duemila" << false << IDNO << 2;
    QTest::newRow("cancelled") << false << "" << false << IDYES << 1;
  }

  void newStaffMember() {
    QFETCH(bool, currentYear);
    QFETCH(QString, typed);
    QFETCH(bool, compensation);
    QFETCH(int, teaches);
    QFETCH(int, type);
    Registry r(afi_CAG_Personale, StaffSelect(),
               {QStringLiteral("INSERT INTO TANF_ANNIFINANZ (iAnfId, iAnfValore) VALUES (951, 2025)")});
    HostSettings settings(r.c.get());
    settings.Set("ZFUP_DwgId", 601);
    if (currentYear) settings.Set("ZFUP_AnfId", 951);
    TZfScriptedInteraction ui;
    ui.QueueAnswer(teaches);
    if (!typed.isEmpty()) ui.QueueInput(typed);
    r.newPerson(QStringLiteral("BRUNO"), QStringLiteral("CARLA"), QDate(1970, 8, 8), QStringLiteral("0000000030"));
    r.list().Post();

    QVERIFY(!ui.History().isEmpty());
    QCOMPARE(ui.History().first().kind, TZfScriptedInteraction::Kind::Message);
    QVERIFY(ui.History().first().text.startsWith(QStringLiteral("Il nuovo membro del personale è un docente?")));
    if (currentYear) {
      QCOMPARE(ui.History().size(), 1);
    } else {
      QCOMPARE(ui.History().size(), 2);
      QCOMPARE(ui.Last().kind, TZfScriptedInteraction::Kind::Input);
      QCOMPARE(ui.Last().text,
               QStringLiteral("Si vuole abilitare il soggetto alla gestione Compensi per l'anno finanziario "));
    }
    const int key = r.dm->GetValueIAnaId();
    QCOMPARE(r.person(key, "sAnaCognome").toString(), QStringLiteral("BRUNO"));
    const QString staffRow =
        QStringLiteral(
            "SELECT anaper.iDwgId FROM TANAPER_PERSONALE anaper INNER JOIN TANACAG anacag ON anacag.iAnaCagId = "
            "anaper.iAnaCagId WHERE anacag.iAnaId = %1 AND anacag.iCagId = 3")
            .arg(key);
    QCOMPARE(scalar(r.c.get(), staffRow).toInt(), 601);
    QCOMPARE(scalar(r.c.get(), QString(staffRow).replace(QStringLiteral("anaper.iDwgId"),
                                                          QStringLiteral("anaper.iDctId || ',' || anaper.iStabPerId")))
                 .toString(),
             QStringLiteral("%1,1").arg(type));
    QCOMPARE(count(r.c.get(), QStringLiteral("SELECT COUNT(*) FROM TACOM_COMPENSI acom INNER JOIN TANAPER_PERSONALE "
                                             "anaper ON anaper.iAnaPerId = acom.iAnaPerId INNER JOIN TANACAG anacag "
                                             "ON anacag.iAnaCagId = anaper.iAnaCagId WHERE anacag.iAnaId = %1 AND "
                                             "acom.iAnfId = 951")
                                  .arg(key)),
             compensation ? 1 : 0);
  }

  // Cancelling the teacher question saves nothing and keeps what was typed.
  void staffTypeQuestionCancelled() {
    Registry r(afi_CAG_Personale, StaffSelect());
    HostSettings settings(r.c.get());
    settings.Set("ZFUP_DwgId", 601);
    TZfScriptedInteraction ui;
    ui.QueueAnswer(IDCANCEL);
    r.newPerson(QStringLiteral("BRUNO"), QStringLiteral("CARLA"), QDate(1970, 8, 8), QStringLiteral("0000000032"));
    QVERIFY_THROWS_EXCEPTION(EAbort, r.list().Post());
    QCOMPARE(count(r.c.get(), "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaCognome = 'BRUNO'"), 0);
    QCOMPARE(count(r.c.get(), "SELECT COUNT(*) FROM TANAPER_PERSONALE"), 1);
    QCOMPARE(r.list().State(), TZfDataSetState::Insert);
    QCOMPARE(r.field("sAnaCognome").toString(), QStringLiteral("BRUNO"));
  }

  // With no institute chosen in the program, a school of one institute gives it; a school of two gives none.
  void staffRowWithoutInstitute_data() {
    QTest::addColumn<bool>("secondInstitute");
    QTest::addColumn<QString>("institute");
    QTest::newRow("the only institute") << false << "601";
    QTest::newRow("two institutes") << true << "";
  }

  void staffRowWithoutInstitute() {
    QFETCH(bool, secondInstitute);
    QFETCH(QString, institute);
    QStringList setup;
    if (secondInstitute)
      setup << QStringLiteral("INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc) VALUES (502, 'SECONDO ISTITUTO')")
            << QStringLiteral("INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P) VALUES (602, NULL, 502)");
    Registry r(afi_CAG_Personale, StaffSelect(), setup);
    TZfScriptedInteraction ui;
    r.newPerson(QStringLiteral("BRUNO"), QStringLiteral("CARLA"), QDate(1970, 8, 8), QStringLiteral("0000000031"));
    r.list().Post();
    const QString staffRow =
        QStringLiteral(
            "SELECT anaper.iDwgId FROM TANAPER_PERSONALE anaper INNER JOIN TANACAG anacag ON anacag.iAnaCagId = "
            "anaper.iAnaCagId WHERE anacag.iAnaId = %1")
            .arg(r.dm->GetValueIAnaId());
    const QVariant stored = scalar(r.c.get(), staffRow);
    QCOMPARE(stored.isNull() ? QString() : stored.toString(), institute);
  }

  void curriculumGuard() {
    Registry r(afi_CAG_Alunni, PersonSelect(),
               {QStringLiteral("INSERT INTO TSIT_SITUAZIONI (iSitId, iAnaId, dStart, iSitOrdine) VALUES (9101, 4001, "
                               "'2022-09-01', 1)"),
                QStringLiteral("INSERT INTO TSIT_SITUAZIONI (iSitId, iAnaId, iClsPstId, dStart, iSitOrdine) VALUES "
                               "(9102, 4001, 1801, '2024-09-01', 2)"),
                // Moved in February: the placement is of the school year 2024/2025, not of the calendar year.
                QStringLiteral("INSERT INTO TSIT_SITUAZIONI (iSitId, iAnaId, iClsPstId, dStart, iSitOrdine) VALUES "
                               "(9103, 4001, 1801, '2025-02-03', 1)")});
    TZfScriptedInteraction ui;
    QVERIFY(r.list().Locate(QStringLiteral("iAnaId"), 4001));
    QVERIFY_THROWS_EXCEPTION(EAbort, r.list().Delete());
    QCOMPARE(ui.MessageTexts(),
             QStringList{QStringLiteral("IMPOSSIBILE CANCELLARE!\nNel curriculum alunni ci sono 3 record riferiti a "
                                        "questo soggetto,\ntra gli anni scolastici 2022-2023 e 2024-2025 ")});
    QCOMPARE(ui.Last().icon, TZfMessageIcon::Information);
    QCOMPARE(r.person(4001, "iAnaId").toInt(), 4001);
    QCOMPARE(count(r.c.get(), "SELECT COUNT(*) FROM TANAGPT WHERE iAnaId = 4001"), 1);
    QCOMPARE(r.field("iAnaId").toInt(), 4001);
  }

  void deletionBlockedByOtherModules_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("person");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("blocking");
    QTest::newRow("relative of a pupil") << int(afi_CAG_Tutori) << 4004 << QStringList()
                                         << "- parentele in cui è il familiare di: ROSSI MARIO";
    QTest::newRow("compensation, personnel record, teaching, relative")
        << int(afi_CAG_Personale) << 2001
        << QStringList{"INSERT INTO TANF_ANNIFINANZ (iAnfId, iAnfValore) VALUES (951, 2025)",
                       "INSERT INTO TACOM_COMPENSI (iAcomId, iAnaPerId, iAnfId, iStabId) VALUES (9501, 2601, 951, 1)",
                       "INSERT INTO TAPER_PERSONALE (iAnaPerId) VALUES (2601)",
                       "INSERT INTO TCLSMATANA (iClsMatAnaId, iClsId, iMatId, iAnaId, dStart) VALUES "
                       "(9601, 1701, 1301, 2001, '2024-09-01')"}
        << "- compensi del personale: 1\n- schede della gestione del personale: 1\n"
           "- incarichi di insegnamento nelle classi: 1\n- parentele in cui è il familiare di: D'Angelo Luca";
  }

  void deletionBlockedByOtherModules() {
    QFETCH(int, category);
    QFETCH(int, person);
    QFETCH(QStringList, setup);
    QFETCH(QString, blocking);
    Registry r(TAnaFilterCAG(category), category == afi_CAG_Personale ? StaffSelect() : PersonSelect(), setup);
    const auto rowsOf = [&] {
      QList<int> rows;
      for (const char *table : {"TANA_ANAGRAFICHE", "TTEL_TELEFONO", "TEML_EMAIL", "TANACAG", "TANASTC", "TANAABT"})
        rows << count(
            r.c.get(),
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE iAnaId = %2").arg(QLatin1String(table)).arg(person));
      return rows;
    };
    const QList<int> before = rowsOf();
    TZfScriptedInteraction ui;
    QVERIFY(r.list().Locate(QStringLiteral("iAnaId"), person));
    const int listed = r.list().RecordCount();
    QVERIFY_THROWS_EXCEPTION(EAbort, r.list().Delete());
    QCOMPARE(ui.MessageTexts(),
             QStringList{QStringLiteral("IMPOSSIBILE CANCELLARE!\nIl soggetto è ancora collegato a dati di altre "
                                        "gestioni:\n") +
                         blocking});
    QCOMPARE(ui.Last().icon, TZfMessageIcon::Information);
    QCOMPARE(rowsOf(), before);
    QCOMPARE(r.list().RecordCount(), listed);
  }

  // Mrs D'Angelo is a parent (category row 2501) and staff (2502, with staff row 2601).
  void deletingAStaffMemberWhoIsAlsoAParent() {
    // Her son's relation to her goes first: as long as it is there, she cannot be deleted.
    Registry r(afi_CAG_Personale, StaffSelect(),
               {QStringLiteral("DELETE FROM TANAPTA WHERE iAnaGptId = 3001"),
                QStringLiteral("DELETE FROM TANATUT WHERE iAnaGptId = 3001"),
                QStringLiteral("DELETE FROM TANAGPT WHERE iAnaGptId = 3001")});
    TZfScriptedInteraction ui;
    QVariant bound;
    // The save offers the parent's category row, as "the first category row found" would; the staff row to delete
    // is the staff membership's all the same.
    int deleted = -1;
    const auto rules = r.list().ZfBeforeExec;
    r.list().ZfBeforeExec = [&](TZfQueryProp &prop, bool &first, bool &execute) {
      if (prop.TableName() == QLatin1String("TANAPER_PERSONALE")) prop.Values().Add(QStringLiteral("IANACAGID"), 2501);
      rules(prop, first, execute);
      if (prop.TableName() == QLatin1String("TANAPER_PERSONALE")) bound = prop.Values().GetValByNames("IANACAGID");
    };
    const auto after = r.list().ZfAfterExec;
    r.list().ZfAfterExec = [&](TZfQueryProp &prop) {
      if (prop.TableName() == QLatin1String("TANAPER_PERSONALE")) deleted = prop.Query()->RowsAffected();
      after(prop);
    };
    QVERIFY(r.list().Locate(QStringLiteral("iAnaId"), 2001));
    r.list().Delete();
    QVERIFY(ui.History().isEmpty());
    QCOMPARE(bound.toInt(), 2502);
    QCOMPARE(deleted, 1);
    QCOMPARE(count(r.c.get(), "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId = 2001"), 0);
  }

  void registryCodes() {
    Registry r;
    TdmAuxAna &rules = *r.dm->dmAuxAna;
    QVERIFY(!rules.NuovaMatricolaGenAbilitata(afi_CAG_ben));
    QVERIFY(!rules.NuovaMatricolaGenAbilitata(afi_CAG_None));
    QCOMPARE(rules.NuovaMatricolaGet(afi_CAG_ben), QStringLiteral("0000000000"));
    QCOMPARE(rules.NuovaMatricolaGet(afi_CAG_Alunni), QStringLiteral("0000000001"));
    QCOMPARE(rules.NuovaMatricolaGet(afi_CAG_Alunni), QStringLiteral("0000000002"));
    QCOMPARE(rules.NuovaMatricolaGet(afi_CAG_Altro), QStringLiteral("0000000001"));  // one generator per category

    QCOMPARE(rules.NuovaMatricolaSet(afi_CAG_Personale, QStringLiteral(" 41")), QStringLiteral("0000000041"));
    QCOMPARE(rules.NuovaMatricolaGet(afi_CAG_Personale), QStringLiteral("0000000042"));
    QCOMPARE(rules.NuovaMatricolaSet(afi_CAG_ben, QStringLiteral("7")), QStringLiteral("0000000007"));
    QCOMPARE(rules.NuovaMatricolaGet(afi_CAG_ben), QStringLiteral("0000000000"));
    QCOMPARE(rules.NuovaMatricolaReset(afi_CAG_Alunni), QStringLiteral("0000000000"));
    QCOMPARE(rules.NuovaMatricolaGet(afi_CAG_Alunni), QStringLiteral("0000000001"));

    TZfScriptedInteraction ui;
    QVERIFY_THROWS_EXCEPTION(EAbort, rules.NuovaMatricolaSet(afi_CAG_Personale, QStringLiteral("12a")));
    QCOMPARE(ui.MessageTexts(),
             QStringList{QStringLiteral("Operazione possibile solo se il valore rappresenta un numero intero")});
    QCOMPARE(ui.Last().icon, TZfMessageIcon::Warning);
    QCOMPARE(rules.NuovaMatricolaGet(afi_CAG_Personale), QStringLiteral("0000000043"));

    // Inside a save's transaction the code is drawn in it and the transaction stays the owner's.
    TZfTransaction save(r.c.get());
    QVERIFY(save.StartTransaction());
    QCOMPARE(rules.NuovaMatricolaGet(afi_CAG_Tutori), QStringLiteral("0000000001"));
    QVERIFY(r.c->InTransaction());
    save.Rollback();
  }

  // Two users drawing registry codes of one category at the same instant, one of them inside a save that stays
  // open, get different codes. Outside a save a code is drawn in the connection's shared read-only transaction:
  // no transaction of its own.
  void registryCodesOfTwoUsersAtOnce() {
    Registry r;
    auto other = r.db.Connect();
    TdmAuxAna mine;
    mine.AssegnaConnessione(r.c.get());
    TdmAuxAna theirs;
    theirs.AssegnaConnessione(other.get());
    QSignalSpy committed(other.get(), &TZfSQLConnection::AfterCommit);
    QStringList codes;
    TZfTransaction save(r.c.get());
    QVERIFY(save.StartTransaction());
    codes << mine.NuovaMatricolaGet(afi_CAG_Alunni);
    codes << theirs.NuovaMatricolaGet(afi_CAG_Alunni);
    codes << mine.NuovaMatricolaGet(afi_CAG_Alunni);
    codes << theirs.NuovaMatricolaGet(afi_CAG_Alunni);
    QVERIFY(!other->InTransaction());
    QCOMPARE(committed.count(), 0);
    save.Rollback();  // a code drawn stays drawn: the next one is new
    codes << mine.NuovaMatricolaGet(afi_CAG_Alunni);
    QCOMPARE(codes, (QStringList{QStringLiteral("0000000001"), QStringLiteral("0000000002"),
                                 QStringLiteral("0000000003"), QStringLiteral("0000000004"),
                                 QStringLiteral("0000000005")}));
  }

  void registryCodeWhenTheGeneratorFails() {
    // A database without the generator procedures.
    ZfTestDatabase scratch(QStringLiteral("CREATE TABLE TSEX_SESSO (iSexId INTEGER NOT NULL PRIMARY KEY);"));
    auto c = scratch.Connect();
    TdmAuxAna rules;
    rules.AssegnaConnessione(c.get());
    QCOMPARE(rules.NuovaMatricolaGet(afi_CAG_Alunni), QStringLiteral("0000000000"));
    // A counter that cannot be set is an error, never a code shown as set.
    QVERIFY_THROWS_EXCEPTION(EZfError, rules.NuovaMatricolaSet(afi_CAG_Alunni, QStringLiteral("5")));
    QVERIFY(!c->InTransaction());
  }
};

QTEST_MAIN(TestDAuxAna)
#include "tst_qpaDAuxAna.moc"
