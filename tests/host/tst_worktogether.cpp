// Two workstations on one database (two connections in one process; on the private server in the _server
// variant): the refusal of a save on a row the other saved names the form's fields, the other user and the
// values stored; "Ricarica e riapplica" puts the user's changes back on the row read again; a save on one
// refreshes the other's open lists and selectors.

#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/data/ZfChangeEvents.h"
#include "host/data/ZfChangeNotices.h"
#include "host/data/ZfEditMarks.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfWorkstations.h"
#include "host/db/ZfError.h"
#include "host/db/ZfSQLConnection.h"
#include "host/shell/ZfContextBar.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString persons = QStringLiteral(
    "SELECT ANA.iAnaId, ANA.sAnaCognome, ANA.sAnaNome, ANA.sAnaCognomeNomeIdx FROM TANA_ANAGRAFICHE ANA "
    "WHERE ANA.iAnaId BETWEEN :first AND :last ORDER BY ANA.iAnaId");
// The search key is worked out from the names, as the registry's save does; the form never shows it.
const QString updatePerson = QStringLiteral(
    "UPDATE TANA_ANAGRAFICHE SET sAnaCognome = :sAnaCognome, sAnaNome = :sAnaNome, "
    "sAnaCognomeNomeIdx = UPPER(:sAnaCognome || :sAnaNome) WHERE iAnaId = :ZFCURRID");

}  // namespace

class TestWorkTogether : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> first, second;
  int nextPerson = 95000;

  // Three persons; answers the key of the first.
  int newPersons() {
    const int key = nextPerson;
    for (const char *surname : {"ROSSI", "BIANCHI", "VERDI"})
      ZfTest::exec(first.get(), QStringLiteral("INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome) "
                                               "VALUES (%1, '%2', 'MARIO')")
                                    .arg(nextPerson++)
                                    .arg(QLatin1String(surname)));
    return key;
  }

  std::unique_ptr<TZfQueryCollection> personList(TZfSQLConnection *c, int key) {
    auto d = std::make_unique<TZfQueryCollection>();
    d->setObjectName(QStringLiteral("xqcPersone"));
    d->SetConnection(c);
    d->SetCommandText(persons);
    d->SetRowName(QStringLiteral("questa persona"));
    d->SetFieldLabel(QStringLiteral("SANACOGNOME"), QStringLiteral("Cognome"));
    d->SetFieldLabel(QStringLiteral("SANANOME"), QStringLiteral("Nome"));
    d->CreateParams();
    d->ParamByName(QStringLiteral("first")).SetAsInteger(key);
    d->ParamByName(QStringLiteral("last")).SetAsInteger(key + 2);
    d->SQLUpdate().Add(updatePerson);
    d->Open();
    return d;
  }

  QString person(int key) {
    return ZfTest::rows(first.get(),
                        QStringLiteral("SELECT sAnaCognome, sAnaNome FROM TANA_ANAGRAFICHE WHERE iAnaId = %1").arg(key));
  }

  static void save(TZfQueryCollection &list, int key, const char *field, const QString &value) {
    QVERIFY(list.Locate(QStringLiteral("iAnaId"), key));
    list.Edit();
    list.FieldByName(QLatin1String(field)).SetValue(value);
    list.Post();
  }

 private slots:
  void initTestCase() {
    db = std::make_unique<ZfTestDatabase>();
    first = db->Connect(1);
    second = db->Connect(1);
  }

  void cleanupTestCase() {
    first.reset();
    second.reset();
    db.reset();
  }

  // Only the fields the form shows are named, with the value stored now, and the user who saved meanwhile.
  void theRefusalNamesFieldsUserAndStoredValue() {
    const int key = newPersons();
    auto mine = personList(first.get(), key);
    auto other = personList(second.get(), key);
    save(*other, key + 1, "SANACOGNOME", QStringLiteral("NERI"));
    QVERIFY(mine->Locate(QStringLiteral("iAnaId"), key + 1));
    mine->Edit();
    mine->FieldByName(QStringLiteral("SANANOME")).SetValue(QStringLiteral("LUIGI"));
    try {
      mine->Post();
      QFAIL("the save overwrote the other user's change");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::RowChanged);
      const QString user = second->UserName().toUpper();
      QVERIFY2(e.Message().startsWith(user + QStringLiteral(" (alle ")), qPrintable(e.Message()));
      QVERIFY2(e.Message().contains(QStringLiteral(") ha cambiato Cognome (ora \"NERI\") di questa persona dopo che è "
                                                   "stata letta")),
               qPrintable(e.Message()));
      QVERIFY2(!e.Message().contains(QStringLiteral("IDX"), Qt::CaseInsensitive), qPrintable(e.Message()));
    }
    QCOMPARE(mine->State(), TZfDataSetState::Edit);
    QCOMPARE(person(key + 1), QStringLiteral("NERI|MARIO"));
    mine->Cancel();
  }

  void reloadAndReapply_data() {
    QTest::addColumn<QString>("otherField");
    QTest::addColumn<QString>("otherValue");
    QTest::addColumn<bool>("keepMine");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("saved");
    QTest::newRow("another field: no question") << "SANACOGNOME" << "NERI" << true << 0 << "NERI|LUIGI";
    QTest::newRow("the same field, mine kept") << "SANANOME" << "PIERO" << true << 1 << "BIANCHI|LUIGI";
    QTest::newRow("the same field, theirs kept") << "SANANOME" << "PIERO" << false << 1 << "BIANCHI|PIERO";
  }

  // The row is read again, the user's changed field put back; a field both changed is asked for.
  void reloadAndReapply() {
    QFETCH(QString, otherField);
    QFETCH(QString, otherValue);
    QFETCH(bool, keepMine);
    QFETCH(int, questions);
    QFETCH(QString, saved);
    const int key = newPersons();
    auto mine = personList(first.get(), key);
    auto other = personList(second.get(), key);
    QVERIFY(mine->Locate(QStringLiteral("iAnaId"), key + 1));
    mine->Edit();
    mine->FieldByName(QStringLiteral("SANANOME")).SetValue(QStringLiteral("LUIGI"));
    save(*other, key + 1, otherField.toLatin1().constData(), otherValue);
    QVERIFY_THROWS_EXCEPTION(EZfError, mine->Post());

    QStringList asked;
    QVERIFY(mine->ReloadAndReapply([&](const QString &label, const QVariant &typed, const QVariant &stored) {
      asked << QStringLiteral("%1:%2/%3").arg(label, typed.toString(), stored.toString());
      return keepMine;
    }));
    QCOMPARE(asked.size(), questions);
    if (questions > 0) QCOMPARE(asked.first(), QStringLiteral("Nome:LUIGI/PIERO"));
    QCOMPARE(mine->State(), TZfDataSetState::Edit);
    mine->Post();  // checked against the row as read again: no refusal now
    QCOMPARE(person(key + 1), saved);
  }

  // A save on one workstation refreshes the other's open list at the next idle moment, on the same row.
  void aCommitRefreshesTheOtherList() {
    const int key = newPersons();
    auto mine = personList(first.get(), key);
    auto other = personList(second.get(), key);
    QVERIFY(mine->Locate(QStringLiteral("iAnaId"), key + 2));
    save(*other, key + 1, "SANACOGNOME", QStringLiteral("GIALLI"));
    QTRY_COMPARE(mine->RowValue(1, mine->FieldIndex(QStringLiteral("SANACOGNOME"))).toString(), QStringLiteral("GIALLI"));
    QCOMPARE(mine->FieldByName(QStringLiteral("IANAID")).AsInteger(), key + 2);

    // A list in edit keeps the user's values and only hears of it.
    QSignalSpy told(mine.get(), &TZfQueryCollection::ChangedElsewhere);
    mine->Edit();
    mine->FieldByName(QStringLiteral("SANANOME")).SetValue(QStringLiteral("ANNA"));
    save(*other, key, "SANACOGNOME", QStringLiteral("VIOLA"));
    QTRY_COMPARE(told.count(), 1);
    QCOMPARE(mine->State(), TZfDataSetState::Edit);
    QCOMPARE(mine->FieldByName(QStringLiteral("SANANOME")).AsString(), QStringLiteral("ANNA"));
    mine->Cancel();
  }

  // A school year saved on one workstation shows in the other's selector, which stays on the year chosen.
  void theYearSelectorShowsAYearCreatedElsewhere() {
    TZfContextBar bar;
    bar.Reload(first.get());
    const int before = bar.cbAnnoScolastico->count();
    const QVariant chosen = bar.cbAnnoScolastico->currentData();
    TZfQueryCollection years;
    years.setObjectName(QStringLiteral("xqcAnni"));
    years.SetConnection(second.get());
    years.SetCommandText(QStringLiteral(
        "SELECT iAnsId, iAnsValore, dAnsZefroInizio, dAnsZefroFine FROM TANS_ANNISCOLAST ORDER BY iAnsValore"));
    years.SQLInsert().Add(QStringLiteral(
        "INSERT INTO TANS_ANNISCOLAST (iAnsId, iAnsValore, dAnsZefroInizio, dAnsZefroFine) "
        "VALUES (:ZFGENID, :iAnsValore, :dAnsZefroInizio, :dAnsZefroFine)"));
    years.Open();
    years.Append();
    years.FieldByName(QStringLiteral("IANSVALORE")).SetValue(2091);
    years.FieldByName(QStringLiteral("DANSZEFROINIZIO")).SetValue(QDate(2091, 9, 1));
    years.FieldByName(QStringLiteral("DANSZEFROFINE")).SetValue(QDate(2092, 8, 31));
    years.Post();
    QTRY_COMPARE(bar.cbAnnoScolastico->count(), before + 1);
    QVERIFY(bar.cbAnnoScolastico->findText(QStringLiteral("2091/2092")) >= 0);
    QCOMPARE(bar.cbAnnoScolastico->currentData(), chosen);
  }

  // Another workstation's commit, made without this program's save (so only the database's events can tell of
  // it), refreshes the open list at the next idle moment on the same row; the year selector shows a year it adds.
  void theEventsOfAnotherWorkstationRefreshListAndSelector() {
    TZfChangeEvents events(first.get());
    events.Restart();
    QVERIFY(events.Listening());
    QVERIFY(events.Tables().contains(QStringLiteral("TANA_ANAGRAFICHE")));
    const int key = newPersons();
    auto mine = personList(first.get(), key);
    QVERIFY(mine->Locate(QStringLiteral("iAnaId"), key + 2));
    ZfTest::exec(second.get(),
                 QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCognome = 'GRIGI' WHERE iAnaId = %1").arg(key + 1));
    QTRY_COMPARE(mine->RowValue(1, mine->FieldIndex(QStringLiteral("SANACOGNOME"))).toString(), QStringLiteral("GRIGI"));
    QCOMPARE(mine->FieldByName(QStringLiteral("IANAID")).AsInteger(), key + 2);

    TZfContextBar bar;
    bar.Reload(first.get());
    const int before = bar.cbAnnoScolastico->count();
    const QVariant chosen = bar.cbAnnoScolastico->currentData();
    ZfTest::exec(second.get(), QStringLiteral("INSERT INTO TANS_ANNISCOLAST (iAnsId, iAnsValore, dAnsZefroInizio, "
                                              "dAnsZefroFine) VALUES (93093, 2093, '2093-09-01', '2094-08-31')"));
    QTRY_COMPARE(bar.cbAnnoScolastico->count(), before + 1);
    QVERIFY(bar.cbAnnoScolastico->findText(QStringLiteral("2093/2094")) >= 0);
    QCOMPARE(bar.cbAnnoScolastico->currentData(), chosen);
  }

  // This workstation's own save comes back through the events too: its lists are told once, not twice.
  void anOwnSaveIsToldOnce() {
    TZfChangeEvents events(first.get());
    events.Restart();
    const int key = newPersons();
    auto mine = personList(first.get(), key);
    QTest::qWait(300);  // what earlier tests posted has come and gone
    QSignalSpy told(&TZfChangeNotices::Instance(), &TZfChangeNotices::TablesChanged);
    save(*mine, key, "SANACOGNOME", QStringLiteral("AZZURRI"));
    QTRY_COMPARE(told.count(), 1);
    QTest::qWait(500);
    QCOMPARE(told.count(), 1);
    QCOMPARE(told.first().first().toStringList(), QStringList({"TANA_ANAGRAFICHE"}));
    // Another workstation's commit right after is still told.
    ZfTest::exec(second.get(), QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaNome = 'ADA' WHERE iAnaId = %1").arg(key));
    QTRY_COMPARE(told.count(), 2);
  }

  // A second desk starting to edit the person another desk is editing hears who since when, and goes on; the
  // notice goes with Annulla, the save, and a workstation whose heartbeat went stale (killed without a word).
  void anEditNoticeTellsWhoAndExpires() {
    TZfWorkstations::Register(first.get(), QStringLiteral("segreteria"));
    TZfWorkstations::Register(second.get(), QStringLiteral("segreteria"));
    const int key = newPersons();
    auto mine = personList(first.get(), key);
    auto other = personList(second.get(), key);
    mine->SetEditNotice(true);
    other->SetEditNotice(true);
    QSignalSpy otherTold(other.get(), &TZfQueryCollection::EditedElsewhere);
    QSignalSpy told(mine.get(), &TZfQueryCollection::EditedElsewhere);
    const QString marks = QStringLiteral("SELECT COUNT(*) FROM TZFE_INMODIFICA WHERE sZfeChiave = '%1'").arg(key);

    QVERIFY(other->Locate(QStringLiteral("iAnaId"), key));
    other->Edit();
    QCOMPARE(otherTold.count(), 0);
    QVERIFY(mine->Locate(QStringLiteral("iAnaId"), key));
    mine->Edit();
    QCOMPARE(told.count(), 1);
    const QDateTime since = ZfTest::scalar(first.get(), QStringLiteral(
        "SELECT dZfeDal FROM TZFE_INMODIFICA WHERE sZfeChiave = '%1' AND iZfeAttachment <> CURRENT_CONNECTION").arg(key))
                                .toDateTime();
    QCOMPARE(told.first().first().toString(), QStringLiteral("%1 sta modificando questa persona dalle %2")
                                                  .arg(second->UserName().toUpper(), since.toString(QStringLiteral("HH:mm"))));
    QCOMPARE(mine->State(), TZfDataSetState::Edit);  // a notice, not a lock
    mine->Cancel();
    QCOMPARE(ZfTest::scalar(first.get(), marks).toInt(), 1);

    // The other desk killed: its heartbeat goes stale and its mark with it.
    ZfTest::exec(first.get(), QStringLiteral("UPDATE TZFW_POSTAZIONI SET dZfwVisto = DATEADD(-10 MINUTE TO "
                                             "CURRENT_TIMESTAMP) WHERE iZfwAttachment <> CURRENT_CONNECTION"));
    mine->Edit();
    QCOMPARE(told.count(), 1);
    mine->Cancel();

    // Back with its heartbeat: its save ends its mark, as Annulla ends this desk's.
    TZfWorkstations::Heartbeat(second.get(), QStringLiteral("segreteria"));
    other->FieldByName(QStringLiteral("SANANOME")).SetValue(QStringLiteral("LIA"));
    other->Post();
    QCOMPARE(ZfTest::scalar(first.get(), marks).toInt(), 0);
    mine->Edit();
    QCOMPARE(told.count(), 1);
    QCOMPARE(ZfTest::scalar(first.get(), marks).toInt(), 1);
    mine.reset();  // the list's end ends its edit
    QCOMPARE(ZfTest::scalar(second.get(), marks).toInt(), 0);
    TZfWorkstations::Unregister(first.get());
    TZfWorkstations::Unregister(second.get());
  }

  // Both workstations are listed, each seeing itself marked; one gone without a word drops out once its heartbeat
  // is stale, and comes back with its first time kept at its next heartbeat.
  void theConnectedUsersListShowsBoth() {
    TZfWorkstations::Register(first.get(), QStringLiteral("segreteria"));
    TZfWorkstations::Register(second.get(), QStringLiteral("segreteria-admin"));
    const auto listed = [](TZfSQLConnection *c) {
      QStringList rows;
      for (const TZfWorkstation &w : TZfWorkstations::Attached(c))
        rows << QStringLiteral("%1|%2|%3|%4").arg(w.program, w.computer.isEmpty() ? QStringLiteral("-") : QStringLiteral("pc"))
                    .arg(w.since.isValid()).arg(w.mine);
      rows.sort();
      return rows;
    };
    QCOMPARE(listed(first.get()), QStringList({"segreteria-admin|pc|1|0", "segreteria|pc|1|1"}));
    QCOMPARE(listed(second.get()), QStringList({"segreteria-admin|pc|1|1", "segreteria|pc|1|0"}));
    const QVariant since = ZfTest::scalar(first.get(), QStringLiteral(
        "SELECT dZfwDal FROM TZFW_POSTAZIONI WHERE sZfwProgramma = 'segreteria-admin'"));

    ZfTest::exec(first.get(), QStringLiteral("UPDATE TZFW_POSTAZIONI SET dZfwVisto = DATEADD(-10 MINUTE TO CURRENT_TIMESTAMP) "
                                             "WHERE sZfwProgramma = 'segreteria-admin'"));
    QCOMPARE(listed(first.get()), QStringList({"segreteria|pc|1|1"}));
    TZfWorkstations::Heartbeat(second.get(), QStringLiteral("segreteria-admin"));
    QCOMPARE(listed(first.get()).size(), 2);
    QCOMPARE(ZfTest::scalar(first.get(), QStringLiteral(
                 "SELECT dZfwDal FROM TZFW_POSTAZIONI WHERE sZfwProgramma = 'segreteria-admin'")), since);

    TZfWorkstations::Unregister(second.get());
    QCOMPARE(listed(first.get()), QStringList({"segreteria|pc|1|1"}));
    TZfWorkstations::Unregister(first.get());
  }
};

QTEST_MAIN(TestWorkTogether)
#include "tst_worktogether.moc"
