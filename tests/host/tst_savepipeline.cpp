#include "../support/ZfTestDatabase.h"

#include "host/data/ZfDatasetModel.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfSqlText.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QTest>

namespace {

const QString personList = QStringLiteral(
    "SELECT ANA.iAnaId, ANA.sAnaCognome, ANA.sAnaNome, ANA.dAnaNascita, ANA.iSexId, ANACAG.iAnaCagId, "
    "ANACAG.iCagId, ANACAG.sAnaCagCode FROM TANA_ANAGRAFICHE ANA "
    "LEFT JOIN TANACAG ANACAG ON ANACAG.iAnaId = ANA.iAnaId ORDER BY ANA.iAnaId");

// Five statements like a person's insert list: the keys of the first two rows reach the later statements
// through the hooks.
const QStringList personInserts = {
    "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId) "
    "VALUES (:ZFGENID, :sAnaCognome, :sAnaNome, :dAnaNascita, :iSexId)",
    "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (:ZFGENID, :iAnaId, :iCagId, :sAnaCagCode)",
    "INSERT INTO TANASTC (iAnaStcId, iAnaId, iStcSexId) VALUES (:ZFGENID, :iAnaId, :iStcSexId)",
    "INSERT INTO TANAPER_PERSONALE (IANAPERID, IANACAGID, IDWGID, ISTABPERID, ISTABVEGAID) "
    "VALUES (:ZFGENID, :IANACAGID, :IDWGID, 1, 1)",
    "UPDATE TANA_ANAGRAFICHE SET dModified = :ZFCURRDATETIME WHERE iAnaId = :iAnaId",
};

QVariant scalar(TZfSQLConnection *c, const QString &sql, const QVariant &arg = {}) {
  TZfQuery q(c);
  q.SetSQL(sql);
  if (!q.Params().empty()) q.Params().front().SetValue(arg);
  q.Open();
  return q.Eof() ? QVariant() : q.Fields(0).Value();
}

int count(TZfSQLConnection *c, const QString &table, const QString &where) {
  return scalar(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}

void fill(TZfStatementList &list, const QStringList &texts) {
  list.Clear();
  for (const QString &t : texts) list.Add(t);
}

// What the hooks saw of one statement.
struct Seen {
  int position;
  QString table;
  int kind;
  bool first;
  QStringList names;
  QVariant genId;
  QVariant currId;
  QVariant lastIssued;  // PYGETID of the table, read after the statement
};

}  // namespace

class TestSavePipeline : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> connection;

  // The person list with its insert list; keys flow from statement to statement as the registry's rules do.
  std::unique_ptr<TZfQueryCollection> persons(std::vector<Seen> *seen = nullptr) {
    auto d = std::make_unique<TZfQueryCollection>();
    d->setObjectName(QStringLiteral("xqcAnaBase"));
    d->SetConnection(connection.get());
    d->SetCommandText(personList);
    fill(d->SQLInsert(), personInserts);
    auto personKey = std::make_shared<QVariant>();
    d->ZfBeforeExec = [personKey, c = connection.get()](TZfQueryProp &prop, bool &, bool &) {
      if (prop.Position() > 0) prop.Values().SetValByNames(QStringLiteral("iAnaId"), *personKey);
      if (prop.TableName() == QLatin1String("TANASTC")) prop.Values().SetValByNames(QStringLiteral("iStcSexId"), 15);
      if (prop.TableName() == QLatin1String("TANAPER_PERSONALE"))
        prop.Values().SetValByNames(QStringLiteral("IANACAGID"),
                                    scalar(c, QStringLiteral("SELECT ICNTID FROM PYGETID('TANACAG')")));
    };
    d->ZfAfterExec = [personKey, seen, c = connection.get()](TZfQueryProp &prop) {
      if (prop.Position() == 0) *personKey = prop.Values().GetValByNames(QStringLiteral("ZFGENID"));
      if (!seen) return;
      Seen s{prop.Position(),
             prop.TableName(),
             prop.Kind(),
             false,
             {},
             prop.Values().GetValByNames("ZFGENID"),
             prop.Values().GetValByNames("ZFCURRID"),
             scalar(c, QStringLiteral("SELECT ICNTID FROM PYGETID(:t)"), prop.TableName())};
      for (int i = 0; i < prop.Values().Count(); ++i) s.names << prop.Values().Names(i).toUpper();
      seen->push_back(s);
    };
    d->Open();
    return d;
  }

  void typePerson(TZfQueryCollection &d, const QString &surname) {
    d.Append();
    d.FieldByName(QStringLiteral("sAnaCognome")).SetValue(surname);
    d.FieldByName(QStringLiteral("sAnaNome")).SetValue(QStringLiteral("Anna"));
    d.FieldByName(QStringLiteral("dAnaNascita")).SetValue(QStringLiteral("12/03/2011"));
    d.FieldByName(QStringLiteral("iCagId")).SetValue(3);
  }

 private slots:
  void initTestCase() {
    db = std::make_unique<ZfTestDatabase>();
    connection = db->Connect(1);
    TZfQuery q(connection.get());
    q.SetSQL(QStringLiteral("INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome) VALUES (:k, :s, 'MARIO')"));
    for (int key : {91001, 91002}) {
      q.ParamByName(QStringLiteral("k")).SetAsInteger(key);
      q.ParamByName(QStringLiteral("s")).SetAsString(QStringLiteral("ROSSI %1").arg(key));
      q.ExecSQL();
    }
  }

  void cleanupTestCase() {
    connection.reset();
    db.reset();
  }

  void fieldValues() {
    TZfFieldValue values;
    values.Add(QStringLiteral("iAnaId"), 5, 0);
    values.Add(QStringLiteral("sAnaNome"), QStringLiteral("ANNA"));
    QCOMPARE(values.IndexOf(QStringLiteral("IANAID")), 0);
    QCOMPARE(values.Add(QStringLiteral("IANAID"), 6), 0);  // one entry per name
    QCOMPARE(values.Count(), 2);
    QCOMPARE(values.GetValues(0).toInt(), 6);
    QCOMPARE(values.GetValByNames(QStringLiteral("ianaid;SANANOME")), QVariant(QVariantList{6, "ANNA"}));
    QVERIFY(!values.GetValByNames(QStringLiteral("iCagId")).isValid());
    values.SetValByNames(QStringLiteral("iCagId;sAnaNome"), QVariantList{3, "ADA"});
    QCOMPARE(values.Count(), 3);
    QCOMPARE(values.GetValByNames(QStringLiteral("SANANOME")).toString(), QStringLiteral("ADA"));
    values.SetValues(values.IndexOf(QStringLiteral("icagid")), 4);
    QCOMPARE(values.GetValByNames(QStringLiteral("iCagId")).toInt(), 4);
  }

  void insertRunsTheListInOrder() {
    std::vector<Seen> seen;
    bool firstFlags[5] = {};
    auto d = persons(&seen);
    auto before = d->ZfBeforeExec;
    QList<int> tags;
    d->ZfBeforeExec = [&](TZfQueryProp &prop, bool &first, bool &execute) {
      firstFlags[prop.Position()] = first;
      tags << prop.DataSet()->Tag();
      before(prop, first, execute);
    };
    // The registry marks the kind of save in the tag around the statements.
    d->ZfBeforeInsert = [](TZfQueryCollection *ds) { ds->SetTag(100); };
    bool browsingAfter = false;
    d->ZfAfterInsert = [&](TZfQueryCollection *ds) {
      browsingAfter = ds->State() == TZfDataSetState::Browse;
      ds->SetTag(0);
    };
    const int rows = d->RecordCount();
    typePerson(*d, QStringLiteral("Nuova"));
    d->Post();

    QCOMPARE(int(seen.size()), 5);
    QCOMPARE(tags, (QList<int>{100, 100, 100, 100, 100}));
    QVERIFY(browsingAfter);
    QCOMPARE(d->Tag(), 0);
    const QStringList tables = {"TANA_ANAGRAFICHE", "TANACAG", "TANASTC", "TANAPER_PERSONALE", "TANA_ANAGRAFICHE"};
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(seen[i].position, i);
      QCOMPARE(seen[i].table, tables[i]);
      QCOMPARE(seen[i].kind, i < 4 ? TZfQueryProp::Insert : TZfQueryProp::Update);
      QCOMPARE(firstFlags[i], i == 0);
      for (const char *name : {"IANAID", "SANACOGNOME", "SANANOME", "DANANASCITA", "ISEXID", "IANACAGID", "ICAGID",
                               "SANACAGCODE", "ZFCURRID", "ZFCURRDATETIME"})
        QVERIFY2(seen[i].names.contains(QLatin1String(name)), name);
      QVERIFY(seen[i].currId.isNull());
      if (i < 4) {
        QVERIFY(seen[i].genId.toInt() > 0);
        QCOMPARE(seen[i].lastIssued, seen[i].genId);  // the connection's own last key of the table
      } else {
        QVERIFY(!seen[i].names.contains(QStringLiteral("ZFGENID")));
      }
    }

    const int person = seen[0].genId.toInt();
    QCOMPARE(d->State(), TZfDataSetState::Browse);
    QCOMPARE(d->RecordCount(), rows + 1);
    QCOMPARE(d->FieldByName(QStringLiteral("IANAID")).AsInteger(), person);
    QCOMPARE(d->FieldByName(QStringLiteral("SANACOGNOME")).AsString(), QStringLiteral("Nuova"));
    auto c = connection.get();
    QCOMPARE(scalar(c, QStringLiteral("SELECT dAnaNascita FROM TANA_ANAGRAFICHE WHERE iAnaId = :k"), person).toDate(),
             QDate(2011, 3, 12));
    QCOMPARE(
        count(c, "TANACAG",
              QStringLiteral("iAnaCagId = %1 AND iAnaId = %2 AND iCagId = 3").arg(seen[1].genId.toInt()).arg(person)),
        1);
    QCOMPARE(count(c, "TANASTC", QStringLiteral("iAnaId = %1 AND iStcSexId = 15").arg(person)), 1);
    QCOMPARE(count(c, "TANAPER_PERSONALE", QStringLiteral("iAnaCagId = %1").arg(seen[1].genId.toInt())), 1);
    QCOMPARE(count(c, "TANA_ANAGRAFICHE", QStringLiteral("iAnaId = %1 AND dModified IS NOT NULL").arg(person)), 1);
  }

  void everyInsertDrawsItsOwnKey() {
    TZfQueryCollection d;
    d.SetConnection(connection.get());
    d.SetCommandText(QStringLiteral("SELECT iSezId, sSezLDesc, sSezSDesc FROM TSez_Sezioni"));
    fill(d.SQLInsert(), {"INSERT INTO TSez_Sezioni (iSezId, sSezLDesc) VALUES (:ZFGENID, :sSezLDesc)",
                         "INSERT INTO TSez_Sezioni (iSezId, sSezLDesc) VALUES (:ZFGENID, 'Gemella')"});
    QList<int> keys;
    d.ZfAfterExec = [&](TZfQueryProp &prop) { keys << prop.Values().GetValByNames(QStringLiteral("ZFGENID")).toInt(); };
    d.Open();
    d.Append();
    d.FieldByName(QStringLiteral("sSezLDesc")).SetValue(QStringLiteral("Sezione nuova"));
    d.Post();
    QCOMPARE(keys.size(), 2);
    QVERIFY(keys[0] != keys[1]);
    QCOMPARE(d.FieldByName(QStringLiteral("iSezId")).AsInteger(), keys[0]);  // the first insert names the row
    auto c = connection.get();
    QCOMPARE(scalar(c, QStringLiteral("SELECT ICNTID FROM PYGETID('TSEZ_SEZIONI')")).toInt(), keys[1]);
    QCOMPARE(count(c, "TSEZ_SEZIONI", QStringLiteral("iSezId = %1 AND sSezLDesc = 'Sezione nuova'").arg(keys[0])), 1);
    QCOMPARE(count(c, "TSEZ_SEZIONI", QStringLiteral("iSezId = %1 AND sSezLDesc = 'Gemella'").arg(keys[1])), 1);
  }

  // A list whose statements first add a row to another table (a relation's new relative) takes its own key from
  // the insert into its main table, and reads that row back.
  void theMainTableInsertNamesTheRow() {
    TZfQueryCollection d;
    d.SetConnection(connection.get());
    d.SetCommandText(QStringLiteral("SELECT iSezId, sSezLDesc, sSezSDesc FROM TSez_Sezioni"));
    fill(d.SQLInsert(), {"INSERT INTO TAcs_AnniCorso (iAcsId, sAcsLDesc) VALUES (:ZFGENID, 'Prima')",
                         "INSERT INTO TSez_Sezioni (iSezId, sSezLDesc, sSezSDesc) VALUES (:ZFGENID, :sSezLDesc, 'N')"});
    {  // the years of course have drawn keys the sections have not
      TZfQueryCollection years;
      years.SetConnection(connection.get());
      years.SetCommandText(QStringLiteral("SELECT iAcsId, sAcsLDesc FROM TAcs_AnniCorso"));
      years.SQLInsert().Add(QStringLiteral("INSERT INTO TAcs_AnniCorso (iAcsId, sAcsLDesc) VALUES (:ZFGENID, 'X')"));
      years.Open();
      for (int i = 0; i < 3; ++i) {
        years.Append();
        years.FieldByName(QStringLiteral("sAcsLDesc")).SetValue(QStringLiteral("X"));
        years.Post();
      }
    }
    QList<int> keys;
    d.ZfAfterExec = [&](TZfQueryProp &prop) { keys << prop.Values().GetValByNames(QStringLiteral("ZFGENID")).toInt(); };
    d.Open();
    d.Append();
    d.FieldByName(QStringLiteral("sSezLDesc")).SetValue(QStringLiteral("Sezione dopo"));
    d.Post();
    QCOMPARE(keys.size(), 2);
    QVERIFY(keys[0] != keys[1]);
    const int section = scalar(connection.get(), QStringLiteral("SELECT iSezId FROM TSez_Sezioni WHERE sSezLDesc = "
                                                                "'Sezione dopo'"))
                            .toInt();
    QCOMPARE(keys[1], section);
    QCOMPARE(d.FieldByName(QStringLiteral("iSezId")).AsInteger(), section);
    QCOMPARE(d.FieldByName(QStringLiteral("sSezSDesc")).AsString(), QStringLiteral("N"));
  }

  void updateShowsThePreEditRowWhileSaving() {
    auto d = std::make_unique<TZfQueryCollection>();
    d->SetConnection(connection.get());
    d->SetCommandText(personList);
    d->SQLUpdate().Add(
        QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCognome = :sAnaCognome WHERE iAnaId = :ZFCURRID"));
    QVariant currId, offered, shown, genId = QStringLiteral("none");
    bool saving = false;
    d->ZfBeforeExec = [&](TZfQueryProp &prop, bool &, bool &) {
      currId = prop.Values().GetValByNames(QStringLiteral("ZFCURRID"));
      offered = prop.Values().GetValByNames(QStringLiteral("SANACOGNOME"));
      genId = prop.Values().GetValByNames(QStringLiteral("ZFGENID"));
      shown = prop.DataSet()->FieldByName(QStringLiteral("SANACOGNOME")).Value();
      saving = prop.DataSet()->Saving();
    };
    d->Open();
    QVERIFY(d->Locate(QStringLiteral("IANAID"), 91001));
    d->Edit();
    d->FieldByName(QStringLiteral("SANACOGNOME")).SetValue(QStringLiteral("BIANCHI"));
    d->FieldByName(QStringLiteral("IANAID")).SetValue(5);  // ZFCURRID is still the key the row had
    QCOMPARE(d->FieldByName(QStringLiteral("SANACOGNOME")).OldValue().toString(), QStringLiteral("ROSSI 91001"));
    d->Post();
    QCOMPARE(currId.toInt(), 91001);
    QCOMPARE(offered.toString(), QStringLiteral("BIANCHI"));
    QCOMPARE(shown.toString(), QStringLiteral("ROSSI 91001"));
    QVERIFY(saving);
    QVERIFY(!genId.isValid());
    QCOMPARE(d->FieldByName(QStringLiteral("SANACOGNOME")).AsString(), QStringLiteral("BIANCHI"));
    QCOMPARE(scalar(connection.get(), QStringLiteral("SELECT sAnaCognome FROM TANA_ANAGRAFICHE WHERE iAnaId = 91001"))
                 .toString(),
             QStringLiteral("BIANCHI"));
  }

  void aSkippedStatementDoesNotRun() {
    std::vector<Seen> seen;
    auto d = persons(&seen);
    auto before = d->ZfBeforeExec;
    d->ZfBeforeExec = [&](TZfQueryProp &prop, bool &first, bool &execute) {
      before(prop, first, execute);
      execute = prop.TableName() != QLatin1String("TANASTC");
    };
    typePerson(*d, QStringLiteral("Senza stato civile"));
    d->Post();
    QCOMPARE(int(seen.size()), 4);
    QVERIFY(std::none_of(seen.begin(), seen.end(), [](const Seen &s) { return s.table == "TANASTC"; }));
    const int person = seen[0].genId.toInt();
    QCOMPARE(count(connection.get(), "TANASTC", QStringLiteral("iAnaId = %1").arg(person)), 0);
    QCOMPARE(count(connection.get(), "TANACAG", QStringLiteral("iAnaId = %1").arg(person)), 1);
  }

  void aFailureRollsEverythingBack_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("error in a hook") << "hook";
    QTest::newRow("error of the database") << "database";
    QTest::newRow("silent abort") << "abort";
  }

  void aFailureRollsEverythingBack() {
    QFETCH(QString, failure);
    std::vector<Seen> seen;
    auto d = persons(&seen);
    auto before = d->ZfBeforeExec;
    bool fail = true;
    d->ZfBeforeExec = [&](TZfQueryProp &prop, bool &first, bool &execute) {
      before(prop, first, execute);
      if (!fail || prop.Position() != 2) return;
      if (failure == QLatin1String("hook"))
        throw EZfError(QStringLiteral("#QPA-W200\nNon è stata definita una Categoria"));
      if (failure == QLatin1String("abort")) ZfAbort();
      prop.Values().SetValByNames(QStringLiteral("iStcSexId"), 999999);  // no such civil status
    };
    const int rows = d->RecordCount();
    typePerson(*d, QStringLiteral("Fallita"));
    bool aborted = false;
    try {
      d->Post();
      QFAIL("the save went through");
    } catch (const EZfError &e) {
      QVERIFY(failure != QLatin1String("abort"));
      if (failure == QLatin1String("database")) QCOMPARE(e.Kind(), TZfErrorKind::ForeignKeyViolation);
    } catch (const EAbort &) {
      aborted = true;
    }
    QCOMPARE(aborted, failure == QLatin1String("abort"));
    QCOMPARE(int(seen.size()), 2);
    auto c = connection.get();
    QCOMPARE(count(c, "TANA_ANAGRAFICHE", QStringLiteral("iAnaId = %1").arg(seen[0].genId.toInt())), 0);
    QCOMPARE(count(c, "TANACAG", QStringLiteral("iAnaCagId = %1").arg(seen[1].genId.toInt())), 0);
    QCOMPARE(d->State(), TZfDataSetState::Insert);
    QVERIFY(d->Modified());
    QCOMPARE(d->RecordCount(), rows);
    QCOMPARE(d->FieldByName(QStringLiteral("SANACOGNOME")).AsString(), QStringLiteral("Fallita"));
    QCOMPARE(d->FieldByName(QStringLiteral("DANANASCITA")).AsDate(), QDate(2011, 3, 12));
    QCOMPARE(d->FieldByName(QStringLiteral("ICAGID")).AsInteger(), 3);

    fail = false;  // what the user typed is still there: saving again succeeds
    seen.clear();
    d->Post();
    QCOMPARE(d->RecordCount(), rows + 1);
    QCOMPARE(count(c, "TANA_ANAGRAFICHE", QStringLiteral("iAnaId = %1").arg(seen[0].genId.toInt())), 1);
  }

  void aLockConflictKeepsTheEdit() {
    auto other = db->Connect();
    TZfTransaction holding(other.get());
    holding.StartTransaction();
    TZfQuery lock(other.get());
    lock.SetSQL(QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaNome = 'OCCUPATO' WHERE iAnaId = 91002"));
    lock.ExecSQL();

    auto d = std::make_unique<TZfQueryCollection>();
    d->SetConnection(connection.get());
    d->SetCommandText(personList);
    d->SQLUpdate().Add(QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaNome = :sAnaNome WHERE iAnaId = :ZFCURRID"));
    d->Open();
    QVERIFY(d->Locate(QStringLiteral("IANAID"), 91002));
    d->Edit();
    d->FieldByName(QStringLiteral("SANANOME")).SetValue(QStringLiteral("LUIGI"));
    try {
      d->Post();
      QFAIL("no conflict");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::LockConflict);
    }
    QCOMPARE(d->State(), TZfDataSetState::Edit);
    QCOMPARE(d->FieldByName(QStringLiteral("SANANOME")).AsString(), QStringLiteral("LUIGI"));
    holding.Rollback();
    d->Post();
    QCOMPARE(scalar(connection.get(), QStringLiteral("SELECT sAnaNome FROM TANA_ANAGRAFICHE WHERE iAnaId = 91002"))
                 .toString(),
             QStringLiteral("LUIGI"));
  }

  void aSaveJoinsTheActiveTransaction() {
    auto d = persons();
    TZfTransaction outer(connection.get());
    QVERIFY(outer.StartTransaction());
    typePerson(*d, QStringLiteral("Dentro"));
    d->Post();
    const int person = d->FieldByName(QStringLiteral("IANAID")).AsInteger();
    QVERIFY(connection->InTransaction());
    QCOMPARE(count(connection.get(), "TANA_ANAGRAFICHE", QStringLiteral("iAnaId = %1").arg(person)), 1);
    outer.Rollback();
    QCOMPARE(count(connection.get(), "TANA_ANAGRAFICHE", QStringLiteral("iAnaId = %1").arg(person)), 0);
  }

  void deleteRunsTheDeleteList() {
    auto d = persons();
    TZfDatasetModel grid;  // a grid follows the row added and the row taken away
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.SetDataSet(d.get());
    const int shown = grid.rowCount();
    fill(d->SQLDelete(),
         {"DELETE FROM TANASTC WHERE iAnaId = :ZFCURRID", "DELETE FROM TANACAG WHERE iAnaId = :ZFCURRID",
          "DELETE FROM TANA_ANAGRAFICHE WHERE iAnaId = :ZFCURRID"});
    typePerson(*d, QStringLiteral("Da cancellare"));
    d->Post();
    QCOMPARE(grid.rowCount(), shown + 1);
    const int person = d->FieldByName(QStringLiteral("IANAID")).AsInteger();
    QStringList offered;
    d->ZfBeforeExec = [&](TZfQueryProp &prop, bool &, bool &) {
      QCOMPARE(prop.Kind(), TZfQueryProp::Delete);
      QCOMPARE(prop.Values().GetValByNames(QStringLiteral("ZFCURRID")).toInt(), person);
      offered << prop.Values().GetValByNames(QStringLiteral("SANACOGNOME")).toString();
    };
    const int rows = d->RecordCount();
    QCOMPARE(grid.rowCount(), rows);
    d->Delete();
    QCOMPARE(offered, (QStringList{"Da cancellare", "Da cancellare", "Da cancellare"}));
    QCOMPARE(d->RecordCount(), rows - 1);
    QCOMPARE(grid.rowCount(), rows - 1);
    QVERIFY(!d->Locate(QStringLiteral("IANAID"), person));
    QCOMPARE(count(connection.get(), "TANACAG", QStringLiteral("iAnaId = %1").arg(person)), 0);
    QCOMPARE(count(connection.get(), "TANA_ANAGRAFICHE", QStringLiteral("iAnaId = %1").arg(person)), 0);
  }

  void beforeDeleteMayReplaceTheStatements() {
    auto d = persons();
    d->ZfBeforeDelete = [](TZfQueryCollection *ds) {
      fill(ds->SQLDelete(),
           {"DELETE FROM TANASTC WHERE iAnaId = :ZFCURRID", "DELETE FROM TANACAG WHERE iAnaId = :ZFCURRID",
            "DELETE FROM TANA_ANAGRAFICHE WHERE iAnaId = :ZFCURRID"});
    };
    typePerson(*d, QStringLiteral("Sostituita"));
    d->Post();
    const int person = d->FieldByName(QStringLiteral("IANAID")).AsInteger();
    d->ZfBeforeExec = nullptr;
    d->Delete();
    QCOMPARE(count(connection.get(), "TANA_ANAGRAFICHE", QStringLiteral("iAnaId = %1").arg(person)), 0);
  }

  void aHookMayGiveTheNewRowItsKey() {
    TZfQueryCollection d;
    d.SetConnection(connection.get());
    d.SetCommandText(QStringLiteral("SELECT iSezId, sSezLDesc, sSezSDesc FROM TSez_Sezioni"));
    d.SQLInsert().Add(QStringLiteral(
        "INSERT INTO TSez_Sezioni (iSezId, sSezLDesc, sSezSDesc) VALUES (:iSezId, :sSezLDesc, :sSezSDesc)"));
    d.ZfBeforeExec = [](TZfQueryProp &prop, bool &, bool &) {
      prop.Values().SetValByNames(QStringLiteral("ISEZID"), 4242);
    };
    d.Open();
    d.Append();
    d.FieldByName(QStringLiteral("sSezLDesc")).SetValue(QStringLiteral("Sezione Z"));
    d.Post();
    QCOMPARE(d.FieldByName(QStringLiteral("iSezId")).AsInteger(), 4242);
    QCOMPARE(count(connection.get(), "TSEZ_SEZIONI", QStringLiteral("iSezId = 4242")), 1);
  }

  void theSavedRowIsReadAgain() {
    std::vector<Seen> seen;
    auto d = persons(&seen);
    d->SQLUpdate().Add(QStringLiteral(
        "UPDATE TANA_ANAGRAFICHE SET sAnaCognome = UPPER(:sAnaCognome), sAnaNome = :sAnaNome WHERE iAnaId = :ZFCURRID"));
    typePerson(*d, QStringLiteral("Riletta"));
    d->Post();
    // The category row's key came from a later statement: the list shows it at once.
    QCOMPARE(d->FieldByName(QStringLiteral("IANACAGID")).Value(), seen[1].genId);
    d->ZfBeforeExec = nullptr;
    d->ZfAfterExec = nullptr;
    d->Edit();  // saved at once again: the row read back is what the database holds, so no conflict
    d->FieldByName(QStringLiteral("SANACOGNOME")).SetValue(QStringLiteral("Minuscola"));
    d->Post();
    QCOMPARE(d->FieldByName(QStringLiteral("SANACOGNOME")).AsString(), QStringLiteral("MINUSCOLA"));
  }

  void cancelOfAFailedInsertReturnsToTheCurrentRow() {
    auto d = persons();
    QVERIFY(d->Locate(QStringLiteral("IANAID"), 91002));
    QVariant followed;
    int moves = 0;
    d->AfterScroll = [&](TZfQueryCollection *ds) {
      followed = ds->FieldByName(QStringLiteral("IANAID")).Value();
      ++moves;
    };
    auto before = d->ZfBeforeExec;
    d->ZfBeforeExec = [&](TZfQueryProp &prop, bool &first, bool &execute) {
      before(prop, first, execute);
      // A module that follows the saved row takes the new key before the save fails.
      followed = prop.Values().GetValByNames(QStringLiteral("ZFGENID"));
      if (prop.Position() == 1) throw EZfError(QStringLiteral("Fallita"));
    };
    typePerson(*d, QStringLiteral("Mai salvata"));
    QVERIFY_THROWS_EXCEPTION(EZfError, d->Post());
    d->Cancel();
    QCOMPARE(moves, 1);
    QCOMPARE(followed.toInt(), 91002);
    QCOMPARE(d->FieldByName(QStringLiteral("IANAID")).AsInteger(), 91002);
  }

  void aHookCannotMoveTheCursorOrSaveAgain_data() {
    QTest::addColumn<QString>("action");
    for (const char *a : {"next", "first", "locate", "post", "cancel", "delete", "refresh", "filter", "close"})
      QTest::newRow(a) << a;
  }

  void aHookCannotMoveTheCursorOrSaveAgain() {
    QFETCH(QString, action);
    auto d = persons();
    const int rows = d->RecordCount();
    d->ZfBeforeExec = [&](TZfQueryProp &prop, bool &, bool &) {
      TZfQueryCollection *ds = prop.DataSet();
      if (action == QLatin1String("next")) ds->Next();
      if (action == QLatin1String("first")) ds->First();
      if (action == QLatin1String("locate")) ds->Locate(QStringLiteral("IANAID"), 91001);
      if (action == QLatin1String("post")) ds->Post();
      if (action == QLatin1String("cancel")) ds->Cancel();
      if (action == QLatin1String("delete")) ds->Delete();
      if (action == QLatin1String("refresh")) ds->Refresh();
      if (action == QLatin1String("filter")) ds->SetFiltered(!ds->Filtered());
      if (action == QLatin1String("close")) ds->Close();
    };
    d->SetFilter(QStringLiteral("IANAID > 0"));
    typePerson(*d, QStringLiteral("Rientrata"));
    try {
      d->Post();
      QFAIL("the hook's move went through");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::NotAvailable);
    }
    QCOMPARE(d->State(), TZfDataSetState::Insert);
    QCOMPARE(d->FieldByName(QStringLiteral("SANACOGNOME")).AsString(), QStringLiteral("Rientrata"));
    QCOMPARE(d->RecordCount(), rows);
    QCOMPARE(count(connection.get(), "TANA_ANAGRAFICHE", QStringLiteral("sAnaCognome = 'Rientrata'")), 0);
  }

  void insertHooksSeeTheNewRow() {
    auto d = persons();
    QVERIFY(d->Locate(QStringLiteral("IANAID"), 91001));
    QStringList shown;
    auto before = d->ZfBeforeExec;
    d->ZfBeforeExec = [&](TZfQueryProp &prop, bool &first, bool &execute) {
      before(prop, first, execute);
      shown << prop.DataSet()->FieldByName(QStringLiteral("SANACOGNOME")).AsString();
    };
    typePerson(*d, QStringLiteral("Nuovissima"));
    d->Post();
    QCOMPARE(shown, QStringList(5, QStringLiteral("Nuovissima")));
  }

  void aSkippedInsertDrawsNoKey() {
    const QString staffCounter =
        QStringLiteral("SELECT COALESCE(MAX(ICNTVALUE), 0) FROM TCNT_CONTATORI WHERE SCNTTABLENAME = 'TANAPER_PERSONALE'");
    const int before = scalar(connection.get(), staffCounter).toInt();
    std::vector<Seen> seen;
    auto d = persons(&seen);
    auto hooks = d->ZfBeforeExec;
    d->ZfBeforeExec = [&](TZfQueryProp &prop, bool &first, bool &execute) {
      if (prop.TableName() == QLatin1String("TANAPER_PERSONALE")) {
        execute = false;  // not staff: decided before the key is looked at
        return;
      }
      hooks(prop, first, execute);
    };
    typePerson(*d, QStringLiteral("Senza personale"));
    d->Post();
    QCOMPARE(int(seen.size()), 4);
    QCOMPARE(scalar(connection.get(), staffCounter).toInt(), before);
  }

  void aKeyRequestEndsWithinTheLockTimeout() {
    TZfQueryCollection d;
    d.SetConnection(connection.get());
    d.SetCommandText(QStringLiteral("SELECT iSezId, sSezLDesc FROM TSez_Sezioni"));
    d.SQLInsert().Add(QStringLiteral("INSERT INTO TSez_Sezioni (iSezId, sSezLDesc) VALUES (:ZFGENID, :sSezLDesc)"));
    d.Open();
    d.Append();
    d.FieldByName(QStringLiteral("sSezLDesc")).SetValue(QStringLiteral("Prima"));
    d.Post();  // the table's counter row exists

    auto other = db->Connect();
    TZfTransaction holding(other.get());
    holding.StartTransaction();
    TZfQuery lock(other.get());
    lock.SetSQL(QStringLiteral("UPDATE TCNT_CONTATORI SET ICNTVALUE = ICNTVALUE WHERE SCNTTABLENAME = 'TSEZ_SEZIONI'"));
    lock.ExecSQL();
    QCOMPARE(lock.RowsAffected(), 1);

    d.Append();
    d.FieldByName(QStringLiteral("sSezLDesc")).SetValue(QStringLiteral("Seconda"));
    QElapsedTimer timer;
    timer.start();
    try {
      d.Post();
      QFAIL("a key was issued while another user held the counter");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::LockConflict);
    }
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));  // the lock timeout is 1 s
    QCOMPARE(d.State(), TZfDataSetState::Insert);
    holding.Rollback();
    d.Post();
    QCOMPARE(count(connection.get(), "TSEZ_SEZIONI", QStringLiteral("sSezLDesc = 'Seconda'")), 1);
  }

  void operationsWithoutStatementsAreRefused_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("insert") << "insert" << false;
    QTest::newRow("edit") << "edit" << false;
    QTest::newRow("delete") << "delete" << false;
    QTest::newRow("read-only insert") << "insert" << true;
    QTest::newRow("read-only edit") << "edit" << true;
    QTest::newRow("read-only delete") << "delete" << true;
  }

  void operationsWithoutStatementsAreRefused() {
    QFETCH(QString, operation);
    QFETCH(bool, readOnly);
    TZfQueryCollection d;
    d.SetConnection(connection.get());
    d.SetCommandText(personList);
    if (readOnly) {
      d.SetReadOnly(true);
      fill(d.SQLInsert(), personInserts);
      d.SQLUpdate().Add(QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaNome = :sAnaNome WHERE iAnaId = :ZFCURRID"));
      d.SQLDelete().Add(QStringLiteral("DELETE FROM TANA_ANAGRAFICHE WHERE iAnaId = :ZFCURRID"));
    }
    d.Open();
    QVERIFY(d.Locate(QStringLiteral("IANAID"), 91002));
    const int rows = d.RecordCount();
    try {
      if (operation == QLatin1String("insert")) d.Insert();
      if (operation == QLatin1String("edit")) d.Edit();
      if (operation == QLatin1String("delete")) d.Delete();
      QFAIL("not refused");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::NotAvailable);
      QCOMPARE(e.Message(), QStringLiteral("Operazione non disponibile qui."));
    }
    QCOMPARE(d.State(), TZfDataSetState::Browse);
    QCOMPARE(d.RecordCount(), rows);
    QCOMPARE(d.FieldByName(QStringLiteral("IANAID")).AsInteger(), 91002);
    QCOMPARE(count(connection.get(), "TANA_ANAGRAFICHE", QStringLiteral("iAnaId = 91002")), 1);
  }

  // The INSERT that draws its own key from the counter and hands it back; anything else is left to draw it first.
  void insertTakingItsKey_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("rewritten");
    QTest::addColumn<QString>("column");
    const QString draw = QStringLiteral("(SELECT L_ICNTID FROM PYSETGETID(:ZFGENTABLE, NULL))");
    QTest::newRow("key first") << "INSERT INTO TANACAG (iAnaCagId, iAnaId) VALUES (:ZFGENID, :iAnaId)"
                               << "INSERT INTO TANACAG (iAnaCagId, iAnaId) VALUES (" + draw +
                                      ", :iAnaId) RETURNING iAnaCagId"
                               << "iAnaCagId";
    QTest::newRow("key later, expressions before")
        << "INSERT INTO T (a, b, k) VALUES (COALESCE(:a, 1), (SELECT MAX(x) FROM Y WHERE z IN (1, 2)), :zfgenid)"
        << "INSERT INTO T (a, b, k) VALUES (COALESCE(:a, 1), (SELECT MAX(x) FROM Y WHERE z IN (1, 2)), " + draw +
               ") RETURNING k"
        << "k";
    QTest::newRow("quoted column") << "INSERT INTO T (\"Key\", v) VALUES (:ZFGENID, 'a, b')"
                                   << "INSERT INTO T (\"Key\", v) VALUES (" + draw + ", 'a, b') RETURNING \"Key\""
                                   << "\"Key\"";
    QTest::newRow("key in an expression") << "INSERT INTO T (k) VALUES (:ZFGENID + 1)" << QString() << QString();
    QTest::newRow("key used twice") << "INSERT INTO T (k, j) VALUES (:ZFGENID, :ZFGENID)" << QString() << QString();
    QTest::newRow("returning already") << "INSERT INTO T (k) VALUES (:ZFGENID) RETURNING k" << QString() << QString();
    QTest::newRow("from a select") << "INSERT INTO T (k) SELECT :ZFGENID FROM RDB$DATABASE" << QString() << QString();
    QTest::newRow("no column list") << "INSERT INTO T VALUES (:ZFGENID)" << QString() << QString();
    QTest::newRow("an update") << "UPDATE T SET k = :ZFGENID" << QString() << QString();
  }
  void insertTakingItsKey() {
    QFETCH(QString, sql);
    QFETCH(QString, rewritten);
    QFETCH(QString, column);
    QString taken;
    QCOMPARE(TZfSqlText::InsertTakingValue(sql, QStringLiteral("ZFGENID"),
                                           QStringLiteral("(SELECT L_ICNTID FROM PYSETGETID(:ZFGENTABLE, NULL))"), &taken),
             rewritten);
    QCOMPARE(taken, column);
  }

  void autoStatements_data() {
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("insert");
    QTest::newRow("provinces")
        << "SELECT pro.IPROID, pro.SPRODESC, pro.SPROSIGLA, pro.SPROISTAT, pro.ILOCKED FROM TPRO_PROVINCE pro "
        << "INSERT INTO TPRO_PROVINCE (IPROID, SPRODESC, SPROSIGLA, SPROISTAT, ILOCKED) "
           "VALUES (:ZFGENID, :SPRODESC, :SPROSIGLA, :SPROISTAT, :ILOCKED)";
    QTest::newRow("weekly hours")
        << "SELECT TOan.iOanId, TOan.sOanLDesc, TOan.sOanSDesc, TOan.iOanSettimanali, TOan.iOanAnnuali, TOan.dDelete, "
           "TOan.iLocked FROM TOan_OreAn TOan WHERE (TOan.dDelete IS NULL) ORDER BY TOan.iOanSettimanali"
        << "INSERT INTO TOan_OreAn (iOanId, sOanLDesc, sOanSDesc, iOanSettimanali, iOanAnnuali, dDelete, iLocked) "
           "VALUES (:ZFGENID, :sOanLDesc, :sOanSDesc, :iOanSettimanali, :iOanAnnuali, :dDelete, :iLocked)";
    QTest::newRow("subject areas")
        << "SELECT TAdi.iAdiId, TAdi.sAdiLDesc, TAdi.sAdiSDesc, TAdi.dDelete, TAdi.iLocked FROM TAdi_AreeDiscip TAdi "
           "WHERE (TAdi.dDelete IS NULL) ORDER BY TAdi.sAdiLDesc"
        << "INSERT INTO TAdi_AreeDiscip (iAdiId, sAdiLDesc, sAdiSDesc, dDelete, iLocked) "
           "VALUES (:ZFGENID, :sAdiLDesc, :sAdiSDesc, :dDelete, :iLocked)";
    QTest::newRow("years of course")
        << "SELECT TAcs.iAcsId, TAcs.sAcsLDesc, TAcs.sAcsSDesc, TAcs.iAcsAnnoCorso, TAcs.dDelete, TAcs.iLocked FROM "
           "TAcs_AnniCorso TAcs WHERE (TAcs.dDelete IS NULL) ORDER BY TAcs.sAcsSDesc"
        << "INSERT INTO TAcs_AnniCorso (iAcsId, sAcsLDesc, sAcsSDesc, iAcsAnnoCorso, dDelete, iLocked) "
           "VALUES (:ZFGENID, :sAcsLDesc, :sAcsSDesc, :iAcsAnnoCorso, :dDelete, :iLocked)";
    QTest::newRow("sections")
        << "SELECT TSez.iSezId, TSez.sSezLDesc, TSez.sSezSDesc, TSez.dDelete, TSez.iLocked FROM TSez_Sezioni TSez "
           "WHERE (TSez.dDelete IS NULL) ORDER BY TSez.sSezLDesc"
        << "INSERT INTO TSez_Sezioni (iSezId, sSezLDesc, sSezSDesc, dDelete, iLocked) "
           "VALUES (:ZFGENID, :sSezLDesc, :sSezSDesc, :dDelete, :iLocked)";
    QTest::newRow("experimentations")
        << "SELECT TSpe.iSpeId, TSpe.sSpeDesc, TSpe.sSpeCod, TSpe.dDelete, TSpe.iLocked, TSpe.dInsert FROM "
           "TSpe_Sperimentaz TSpe WHERE (TSpe.dDelete IS NULL) ORDER BY TSpe.sSpeDesc"
        << "INSERT INTO TSpe_Sperimentaz (iSpeId, sSpeDesc, sSpeCod, dDelete, iLocked, dInsert) "
           "VALUES (:ZFGENID, :sSpeDesc, :sSpeCod, :dDelete, :iLocked, :dInsert)";
    QTest::newRow("diplomas") << "SELECT TDpl.iDplId, TDpl.sDplLDesc, TDpl.sDplSDesc FROM TDpl_Diplomi TDpl ORDER BY "
                                 "TDpl.sDplLDesc"
                              << "INSERT INTO TDpl_Diplomi (iDplId, sDplLDesc, sDplSDesc) "
                                 "VALUES (:ZFGENID, :sDplLDesc, :sDplSDesc)";
    QTest::newRow("debt classifications")
        << "SELECT TCld.iCldId, TCld.sCldLDesc, TCld.sCldSDesc FROM TCld_Clas_Debiti TCld ORDER BY TCld.sCldLDesc"
        << "INSERT INTO TCld_Clas_Debiti (iCldId, sCldLDesc, sCldSDesc) VALUES (:ZFGENID, :sCldLDesc, :sCldSDesc)";
    QTest::newRow("computed column left out")
        << "SELECT TPst.iPstId, TPst.sPstLDesc, TPst.sPstSDesc, TPst.iIndId, TPst.dDelete, ( SELECT "
           "SUM(TOan.iOanSettimanali) FROM TMatRmaPst TMatRmaPst INNER JOIN TOan_OreAn TOan ON (TOan.iOanId = "
           "TMatRmaPst.iOanId) WHERE TMatRmaPst.iPstId = TPst.iPstId AND TMatRmaPst.dDelete IS NULL ) iPstTotOreSett "
           "FROM TPst_PianiStudio TPst WHERE (TPst.dDelete IS NULL) ORDER BY TPst.sPstLDesc"
        << "INSERT INTO TPst_PianiStudio (iPstId, sPstLDesc, sPstSDesc, iIndId, dDelete) "
           "VALUES (:ZFGENID, :sPstLDesc, :sPstSDesc, :iIndId, :dDelete)";
    QTest::newRow("other tables left out")
        << "SELECT TMatRmaPst.iMatRmaPstId, TMatRmaPst.iPstId, TMatRmaPst.iMatRmaPstOrdine, TMat.sMatLDesc, "
           "TOan.iOanSettimanali FROM TMatRmaPst TMatRmaPst INNER JOIN TMatRma TMatRma ON (TMatRma.iMatRmaId = "
           "TMatRmaPst.iMatRmaId) LEFT OUTER JOIN TOan_OreAn TOan ON (TOan.iOanId = TMatRmaPst.iOanId) "
           "WHERE (TMatRmaPst.iPstId = :iPstId)"
        << "INSERT INTO TMatRmaPst (iMatRmaPstId, iPstId, iMatRmaPstOrdine) "
           "VALUES (:ZFGENID, :iPstId, :iMatRmaPstOrdine)";
    QTest::newRow("alias in another case")
        << "SELECT TInd.iIndId, TInd.sIndLDesc, Tind.iDplId, NULL AS Nullo, 'x' AS Costante FROM TInd_Indirizzo TInd"
        << "INSERT INTO TInd_Indirizzo (iIndId, sIndLDesc, iDplId) VALUES (:ZFGENID, :sIndLDesc, :iDplId)";
    QTest::newRow("key from another table: nothing")
        << "SELECT cag.iCagId, ana.sAnaCognome FROM TANA_ANAGRAFICHE ana JOIN TCAG_ANACATEG cag ON cag.iCagId = 1"
        << "";
    QTest::newRow("selectable procedure: nothing") << "SELECT slista FROM PQPA_GET_EMLSVC(1, NULL, 2)"
                                                   << "";
  }

  void autoStatements() {
    QFETCH(QString, select);
    QFETCH(QString, insert);
    const TZfAutoStatements built = TZfSqlText::BuildAutoStatements(select);
    QCOMPARE(built.Insert, insert);
    if (insert.isEmpty()) {
      QVERIFY(built.Update.isEmpty() && built.Delete.isEmpty());
      return;
    }
    QVERIFY(built.Update.startsWith(QStringLiteral("UPDATE %1 SET ").arg(built.Table)));
    QVERIFY(built.Update.endsWith(QStringLiteral(" WHERE %1 = :ZFCURRID").arg(built.Key)));
    QCOMPARE(built.Delete, QStringLiteral("DELETE FROM %1 WHERE %2 = :ZFCURRID").arg(built.Table, built.Key));
  }

  void provincesSaveThroughAutomaticStatements() {
    TZfQueryCollection d;
    d.SetConnection(connection.get());
    d.SetAutoBuildSQL(true);
    d.SetCommandText(
        QStringLiteral("SELECT pro.IPROID, pro.SPRODESC, pro.SPROSIGLA, pro.SPROISTAT, pro.ILOCKED "
                       "FROM TPRO_PROVINCE pro "));
    d.Open();
    QCOMPARE(d.SQLUpdate().Items(0).SQL(),
             QStringLiteral("UPDATE TPRO_PROVINCE SET SPRODESC = :SPRODESC, SPROSIGLA = :SPROSIGLA, "
                            "SPROISTAT = :SPROISTAT, ILOCKED = :ILOCKED WHERE IPROID = :ZFCURRID"));
    d.Append();
    d.FieldByName(QStringLiteral("SPRODESC")).SetValue(QStringLiteral("PROVINCIA DI PROVA"));
    d.FieldByName(QStringLiteral("SPROSIGLA")).SetValue(QStringLiteral("ZZ"));
    d.FieldByName(QStringLiteral("ILOCKED")).SetValue(0);
    d.Post();
    const int key = d.FieldByName(QStringLiteral("IPROID")).AsInteger();
    auto c = connection.get();
    QCOMPARE(count(c, "TPRO_PROVINCE", QStringLiteral("iProId = %1 AND sProSigla = 'ZZ'").arg(key)), 1);
    d.Edit();
    d.FieldByName(QStringLiteral("SPROSIGLA")).SetValue(QStringLiteral("ZY"));
    d.Post();
    QCOMPARE(count(c, "TPRO_PROVINCE", QStringLiteral("iProId = %1 AND sProSigla = 'ZY'").arg(key)), 1);
    d.Delete();
    QCOMPARE(count(c, "TPRO_PROVINCE", QStringLiteral("iProId = %1").arg(key)), 0);
  }
};

QTEST_GUILESS_MAIN(TestSavePipeline)
#include "tst_savepipeline.moc"
