#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"
#include "samples/registry/qpaTestFilters.h"

#include "host/interaction/ZfClassRegistry.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/interaction/ZfHelp.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDAuxAna.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaDDBQueries.h"
#include "registry/data/qpaUDistinct.h"
#include "registry/data/qpaUQrySupport.h"

#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>

using namespace qpaTestFilters;

using ZfTest::scalar;

namespace {

int rows(TZfSQLConnection *c, const QString &sql) { return scalar(c, sql).toInt(); }

// The persons of the list in list order, without moving its cursor.
QList<int> persons(TZfQueryCollection *list) {
  list->FetchAll();
  QList<int> keys;
  const int column = list->FieldIndex(QStringLiteral("iAnaId"));
  for (int i = 0; i < list->RecordCount(); ++i) keys << list->RowValue(i, column).toInt();
  return keys;
}

int current(TZfQueryCollection *list) { return list->FieldByName(QStringLiteral("iAnaId")).AsInteger(); }

// A copy of the template database with the small school and the registry's test persons, and a data module
// bound to it.
struct Registry {
  ZfTestDatabase db;
  std::unique_ptr<TZfSQLConnection> c;
  std::unique_ptr<TdmModAnaDB> dm;

  Registry() {
    db.Load(QStringLiteral("small_school.sql"));
    db.Load(QStringLiteral("registry_persons.sql"));
    c = db.Connect();
    dm = std::make_unique<TdmModAnaDB>();
    dm->SetConnessione(c.get());
  }
};

// Pupils in surname order: D'Angelo Luca (no search key, so first), Bianchi, Rossi, Verdi.
const QList<int> pupils = {2002, 4002, 4001, 4003};

// The filter wizard as the data module sees it: it applies the filter given to it when accepted.
class TestFilterWizard : public QDialog, public IAnaFilterWizard, public TZfHelpTopic {
  Q_OBJECT
  Q_INTERFACES(IAnaFilterWizard)

 public:
  explicit TestFilterWizard(QWidget *owner = nullptr) : QDialog(owner) { setObjectName(QStringLiteral("fmAnaFilter")); }
  ~TestFilterWizard() override { ++destroyed; }

  void SetDBDatamodule(TdmModAnaDB *dataModule) override { seenModule = dataModule; }
  void SetCags(TAnaFilterCAGs categories, const TAnaFilterSpecList *specifics) override {
    seenCategories = categories;
    seenSpecifics = specifics;
  }
  int SingleCategory() const override {
    int single = -1, count = 0;
    for (int c = afi_CAG_Alunni; c <= afi_CAG_Altro; ++c)
      if (seenCategories.Contains(TAnaFilterCAG(c))) {
        single = c;
        ++count;
      }
    return count == 1 ? single : -1;
  }
  TAnaFilter Filter() const override { return applied; }

  void showEvent(QShowEvent *event) override {
    seenHelpContext = HelpContext();
    QDialog::showEvent(event);
  }

  static inline TdmModAnaDB *seenModule = nullptr;
  static inline TAnaFilterCAGs seenCategories;
  static inline const TAnaFilterSpecList *seenSpecifics = nullptr;
  static inline int seenHelpContext = -1;
  static inline int destroyed = 0;
  static inline TAnaFilter applied;
};

}  // namespace

class TestDDB : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> shared;
  std::unique_ptr<TZfSQLConnection> sharedConnection;

 private slots:
  void initTestCase() {
    shared = std::make_unique<ZfTestDatabase>();
    shared->Load(QStringLiteral("small_school.sql"));
    sharedConnection = shared->Connect();
  }

  void cleanupTestCase() {
    sharedConnection.reset();
    shared.reset();
  }

  void ruleModulesShareTheConnection() {
    Registry r;
    QStringList modules;
    for (QObject *child : r.dm->children())
      if (auto *module = qobject_cast<TdmAux *>(child)) modules << module->objectName();
    QCOMPARE(modules, (QStringList{"dmAuxAna", "dmAuxGeo", "dmAuxAbt", "dmAuxGpt", "dmAuxCag"}));
    for (const char *name : {"dmAuxAna", "dmAuxGeo", "dmAuxAbt", "dmAuxCag"})
      QCOMPARE(r.dm->findChild<TdmAux *>(name)->Connessione(), r.c.get());
    // The relation rules work through the data module.
    QCOMPARE(r.dm->findChild<TdmAux *>("dmAuxGpt")->Connessione(), nullptr);
    QCOMPARE(r.dm->dmAuxAna->qquCodCata->Connection(), r.c.get());
    QCOMPARE(r.dm->xqcAnaSons->Connection(), r.c.get());
  }

  void schoolYearOfTheServerDate() {
    ZfTestDatabase db;
    db.Load(QStringLiteral("small_school.sql"));
    auto c = db.Connect();
    const int year = QDate::currentDate().year();
    TZfQuery add(c.get());
    add.SetSQL(QStringLiteral("INSERT INTO TANS_ANNISCOLAST (iAnsId, iAnsValore, dAnsZefroInizio, dAnsZefroFine, "
                              "dAnsInizio, dAnsFine, sAnsNote) VALUES (9901, :y, :zi, :zf, :i, :f, 'corrente')"));
    add.ParamByName(QStringLiteral("y")).SetValue(year);
    add.ParamByName(QStringLiteral("zi")).SetValue(QDate(year, 9, 1));
    add.ParamByName(QStringLiteral("zf")).SetValue(QDate(year + 1, 8, 31));
    add.ParamByName(QStringLiteral("i")).SetValue(QDate(year, 9, 14));
    add.ParamByName(QStringLiteral("f")).SetValue(QDate(year + 1, 6, 8));
    add.ExecSQL();

    TdmModAnaDB dm;
    dm.SetConnessione(c.get());
    // The year that starts in this calendar year, also before September.
    QCOMPARE(dm.AnnoScolastico().iAnsValore, year);
    QCOMPARE(dm.AnnoScolastico().dAnsZefroInizio, QDate(year, 9, 1));
    QCOMPARE(dm.AnnoScolastico().dAnsZefroFine, QDate(year + 1, 8, 31));
    QCOMPARE(dm.AnnoScolastico().dAnsInizio, QDate(year, 9, 14));
    QCOMPARE(dm.AnnoScolastico().dAnsFine, QDate(year + 1, 6, 8));
    QCOMPARE(dm.AnnoScolastico().sAnsNote, QStringLiteral("corrente"));

    dm.InitAnnoScolastico(2024);
    QCOMPARE(dm.AnnoScolastico().dAnsInizio, QDate(2024, 9, 12));
    QCOMPARE(dm.AnnoScolastico().sAnsNote, QString());
    dm.InitAnnoScolastico(1950);
    QCOMPARE(dm.AnnoScolastico().iAnsValore, 0);
    QVERIFY(dm.AnnoScolastico().dAnsInizio.isNull());
    QVERIFY(dm.AnnoScolastico().dAnsZefroFine.isNull());
  }

  void pushAndPull() {
    Registry r;
    TdmModAnaDB &dm = *r.dm;
    QCOMPARE(dm.AnaFilterPull(), -1);
    QCOMPARE(dm.GetAnaFilter(), nullptr);
    QCOMPARE(dm.xqcAnaBase->CommandText(), QString());

    const TAnaFilter alunni = CategoryFilter(afi_CAG_Alunni);
    dm.AnaFilterPush(alunni);
    QCOMPARE(dm.AnaFilterCount(), 1);
    QCOMPARE(dm.GetAnaFilter()->StackIndex(), 0);
    QCOMPARE(dm.GetAnaFilter()->GetStoredPK(), -1);
    // The filter keeps its statement as composed; the list runs it without the DISTINCT its keys make useless.
    const QString composedSql = DeleteDblSpaces(alunni.SqlSelect + QLatin1Char(' ') + alunni.SqlWhere);
    QCOMPARE(dm.GetAnaFilter()->GetMainQuery(), composedSql);
    const QString alunniSql = DropProvableDistinct(composedSql);
    QVERIFY(alunniSql != composedSql);
    QCOMPARE(dm.xqcAnaBase->CommandText(), alunniSql);
    QVERIFY(!dm.xqcAnaBase->Active());  // the window opens the list

    dm.xqcAnaBase->Open();
    QCOMPARE(persons(dm.xqcAnaBase), pupils);
    QVERIFY(dm.xqcAnaBase->Locate(QStringLiteral("iAnaId"), 4001));
    QCOMPARE(dm.GetValueIAnaId(), 4001);

    dm.AnaFilterPush(CategoryFilter(afi_CAG_Tutori));
    QCOMPARE(dm.AnaFilterCount(), 2);
    QCOMPARE(dm.GetAnaFilter()->StackIndex(), 1);
    QVERIFY(dm.xqcAnaBase->Active());
    QCOMPARE(persons(dm.xqcAnaBase), (QList<int>{2001, 4004}));
    QCOMPARE(dm.GetValueIAnaId(), 2001);

    QCOMPARE(dm.AnaFilterPull(), 0);
    QCOMPARE(dm.GetAnaFilter()->GetStoredPK(), 4001);
    QCOMPARE(persons(dm.xqcAnaBase), pupils);
    QCOMPARE(current(dm.xqcAnaBase), 4001);
    QCOMPARE(dm.GetValueIAnaId(), 4001);

    // The last pull empties the stack and leaves the list as it is.
    QCOMPARE(dm.AnaFilterPull(), -1);
    QCOMPARE(dm.AnaFilterCount(), 0);
    QCOMPARE(dm.xqcAnaBase->CommandText(), alunniSql);
    QCOMPARE(dm.xqcAnaBase->SQLDelete().Count(), 19);
    QCOMPARE(dm.AnaFilterPull(), -1);
    QCOMPARE(dm.xqcAnaBase->CommandText(), alunniSql);
  }

  void waitCursorWhileTheListOpens() {
    Registry r;
    TdmModAnaDB &dm = *r.dm;
    QCursor *during = nullptr;
    dm.AnaFilterPush(CategoryFilter(afi_CAG_Alunni));
    const auto beforeOpen = dm.xqcAnaBase->BeforeOpen;
    dm.xqcAnaBase->BeforeOpen = [&](TZfQueryCollection *d) {
      beforeOpen(d);
      during = QGuiApplication::overrideCursor();
    };
    dm.xqcAnaBase->Open();
    QVERIFY(during && during->shape() == Qt::WaitCursor);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    // A list that cannot open gives the cursor back as well.
    TAnaFilter broken = CategoryFilter(afi_CAG_Alunni);
    broken.SqlSelect = QStringLiteral("SELECT iAnaId FROM TANA_NESSUNA WHERE (1 = 1) ");
    QVERIFY_THROWS_EXCEPTION(EZfError, dm.AnaFilterPush(broken));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  }

  void pullWhenTheStoredPersonIsGone() {
    Registry r;
    TdmModAnaDB &dm = *r.dm;
    dm.AnaFilterPush(CategoryFilter(afi_CAG_Alunni));
    dm.xqcAnaBase->Open();
    QVERIFY(dm.xqcAnaBase->Locate(QStringLiteral("iAnaId"), 4003));
    dm.AnaFilterPush(CategoryFilter(afi_CAG_Tutori));
    for (const char *sql : {"DELETE FROM TANASTC WHERE iAnaId = 4003", "DELETE FROM TANACAG WHERE iAnaId = 4003",
                            "DELETE FROM TANA_ANAGRAFICHE WHERE iAnaId = 4003"}) {
      TZfQuery q(r.c.get());
      q.SetSQL(QString::fromLatin1(sql));
      q.ExecSQL();
    }
    QCOMPARE(dm.AnaFilterPull(), 0);
    QCOMPARE(persons(dm.xqcAnaBase), (QList<int>{2002, 4002, 4001}));
    QCOMPARE(current(dm.xqcAnaBase), 2002);
  }

  void topRecord() {
    Registry r;
    TdmModAnaDB &dm = *r.dm;
    dm.AnaFilter_SaveDetailActivePage(3);
    QCOMPARE(dm.GetAnaFilter_Filtro().Categoria, afi_CAG_None);
    QCOMPARE(dm.GetAnaFilter_Filtro().DetailActivePage, 0);

    dm.AnaFilterPush(CategoryFilter(afi_CAG_Alunni));
    const QString sql = dm.xqcAnaBase->CommandText();
    dm.AnaFilter_SaveDetailActivePage(3);
    QCOMPARE(dm.GetAnaFilter_Filtro().DetailActivePage, 3);
    TAnaFilter changed = dm.GetAnaFilter_Filtro();
    changed.Description = QStringLiteral("Categoria=Alunni");
    changed.SqlWhere = QStringLiteral(" ORDER BY ANA.dAnaNascita ");
    dm.SetAnaFilter_Filtro(changed);
    QCOMPARE(dm.GetAnaFilter()->Filtro.Description, QStringLiteral("Categoria=Alunni"));
    QCOMPARE(dm.xqcAnaBase->CommandText(), sql);  // not rebuilt

    dm.AnaFilterPush(CategoryFilter(afi_CAG_Tutori));
    dm.AnaFilterClear();
    QCOMPARE(dm.AnaFilterCount(), 0);
    QCOMPARE(dm.GetAnaFilter(), nullptr);
  }

  void statementsFollowTheCategory_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("saves");
    QTest::newRow("no category") << int(afi_CAG_None) << false;
    QTest::newRow("pupils") << int(afi_CAG_Alunni) << true;
    QTest::newRow("parents") << int(afi_CAG_Tutori) << true;
    QTest::newRow("staff") << int(afi_CAG_Personale) << true;
    QTest::newRow("payees") << int(afi_CAG_ben) << false;
    QTest::newRow("others") << int(afi_CAG_Altro) << true;
  }

  void statementsFollowTheCategory() {
    QFETCH(int, category);
    QFETCH(bool, saves);
    Registry r;
    TdmModAnaDB &dm = *r.dm;
    // A filter with statements first, so that the one under test has to clear them.
    dm.AnaFilterPush(CategoryFilter(afi_CAG_Alunni));
    dm.xqcAnaBase->Open();
    dm.AnaFilterPush(CategoryFilter(TAnaFilterCAG(category)));

    // collection → statements in its insert, update and delete lists
    const QList<std::pair<TZfQueryCollection *, QList<int>>> lists = {
        {dm.xqcAnaBase, {5, 4, 19}}, {dm.xqcAnaAbt, {3, 2, 4}},  {dm.xqcAnaCAg, {2, 0, 1}}, {dm.xqcAnaGpt, {8, 8, 3}},
        {dm.xqcAnaEMail, {1, 1, 1}}, {dm.xqcAnaTel, {1, 1, 1}},  {dm.xqcAnaCitt, {1, 1, 1}}, {dm.xqcAnaPrf, {1, 1, 0}},
        {dm.xqcAnaTsd, {1, 1, 0}},   {dm.xqcAnaSons, {0, 0, 3}}, {dm.xqcAnaCA, {0, 0, 0}}};
    for (const auto &[collection, counts] : lists) {
      const QList<int> expected = saves ? counts : QList<int>{0, 0, 0};
      const QList<int> actual = {collection->SQLInsert().Count(), collection->SQLUpdate().Count(),
                                 collection->SQLDelete().Count()};
      QVERIFY2(actual == expected, qPrintable(collection->objectName()));
    }
    // The lists still read: the persons of the category, their details.
    QVERIFY(dm.xqcAnaBase->Active());
    QCOMPARE(dm.xqcAnaCAg->CommandText(), LoadQueryStr(qpaDDBQueries::AnaCAg));
    if (saves) QCOMPARE(dm.xqcAnaGpt->SQLInsert().Items(3).SQL().left(21), QStringLiteral("INSERT INTO TAnaGpt ("));
  }

  void detailsFollowTheCurrentPerson() {
    Registry r;
    TdmModAnaDB &dm = *r.dm;
    int categories = 0, relations = 0, citizenships = 0;
    dm.xqcAnaCAg->AfterOpen = [&](TZfQueryCollection *) { ++categories; };
    dm.xqcAnaGpt->AfterOpen = [&](TZfQueryCollection *) { ++relations; };
    dm.xqcAnaCitt->AfterOpen = [&](TZfQueryCollection *) { ++citizenships; };
    dm.AnaFilterPush(CategoryFilter(afi_CAG_Alunni));
    dm.SyncDatasetAdd(dm.xqcAnaCAg);
    dm.SyncDatasetAdd(dm.xqcAnaGpt);
    QCOMPARE(dm.SyncDatasetIndex(dm.xqcAnaGpt), 1);
    QCOMPARE(dm.SyncDatasetIndex(dm.xqcAnaCitt), -1);

    dm.xqcAnaBase->Open();  // opening and standing on the first row: one re-query
    QCOMPARE(categories, 1);
    QCOMPARE(relations, 1);
    QCOMPARE(dm.xqcAnaCAg->FieldByName(QStringLiteral("IANAID")).AsInteger(), 2002);

    QVERIFY(dm.xqcAnaBase->Locate(QStringLiteral("iAnaId"), 4001));
    QCOMPARE(categories, 2);
    QCOMPARE(relations, 2);
    QCOMPARE(dm.xqcAnaGpt->FieldByName(QStringLiteral("sAnaCognome")).AsString(), QStringLiteral("D'Angelo"));
    QCOMPARE(dm.xqcAnaGpt->FieldByName(QStringLiteral("sXTut")).AsString(), QString());

    dm.SetValueIAnaId(4001);  // the same person: nothing to re-read
    QCOMPARE(categories, 2);

    dm.SyncDatasetRemove(QStringLiteral("xqcanagpt"));
    dm.SetValueIAnaId(4002);
    QCOMPARE(categories, 3);
    QCOMPARE(relations, 2);

    dm.SetSyncSwitch(0);  // browsing the list
    dm.SetValueIAnaId(4003);
    QCOMPARE(categories, 3);
    dm.SetSyncSwitch(1);
    dm.SyncDatasets();
    QCOMPARE(categories, 4);

    dm.SyncDatasetClear();
    dm.SyncDatasetAdd(dm.xqcAnaCAg);
    dm.SyncDatasets();  // the values are forgotten too
    QCOMPARE(categories, 5);

    // An unregistered dataset is re-queried only when forced.
    dm.SyncDataset(dm.xqcAnaCitt, QStringLiteral("IANAID"), 2002, false);
    QCOMPARE(citizenships, 0);
    dm.SyncDataset(dm.xqcAnaCitt, QStringLiteral("IANAID"), 2002, true);
    dm.SyncDataset(dm.xqcAnaCitt, QStringLiteral("IANAID"), 2002, true);
    QCOMPARE(citizenships, 1);
    QCOMPARE(dm.xqcAnaCitt->FieldByName(QStringLiteral("IANACITTID")).AsInteger(), 3401);
    // Its parameters were made text parameters, unbound; the key still finds the person's rows.
    dm.SyncDataset(dm.xqcAnaPrf, QStringLiteral("iAnaId"), 2002, true);
    QVERIFY(dm.xqcAnaPrf->Active());
    QVERIFY(dm.xqcAnaPrf->IsEmpty());

    // A list that comes out empty: no current person, and the details show nobody.
    const QString nobody = QStringLiteral(" AND (ANA.sAnaCognome = 'NESSUNO') ");
    dm.AnaFilterPush(CategoryFilter(afi_CAG_Alunni, PersonSelect(), {nobody}));
    QVERIFY(dm.xqcAnaBase->IsEmpty());
    QCOMPARE(dm.GetValueIAnaId(), 0);
    QCOMPARE(categories, 6);
    QVERIFY(dm.xqcAnaCAg->IsEmpty());
  }

  void deletingAPersonRemovesTheirLinks() {
    Registry r;
    TdmModAnaDB &dm = *r.dm;
    TZfSQLConnection *c = r.c.get();
    dm.AnaFilterPush(CategoryFilter(afi_CAG_Alunni));
    dm.xqcAnaBase->Open();
    QVERIFY(dm.xqcAnaBase->Locate(QStringLiteral("iAnaId"), 2002));
    dm.xqcAnaBase->Delete();
    QCOMPARE(persons(dm.xqcAnaBase), (QList<int>{4002, 4001, 4003}));
    QCOMPARE(rows(c, "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId = 2002"), 0);
    for (const char *table : {"TANACAG", "TANAABT", "TANAGPT", "TANASTC", "TANACITT"})
      QVERIFY2(rows(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE iAnaId = 2002").arg(QLatin1String(table))) == 0,
               table);
    QCOMPARE(rows(c, "SELECT COUNT(*) FROM TANAPTA WHERE iAnaGptId = 3001"), 0);
    QCOMPARE(rows(c, "SELECT COUNT(*) FROM TANATUT WHERE iAnaGptId = 3001"), 0);
    QCOMPARE(rows(c, "SELECT COUNT(*) FROM TABTLOC WHERE iAnaAbtId = 2802"), 0);
    // The shared address and the mother stay, with her own link to the address.
    QCOMPARE(rows(c, "SELECT COUNT(*) FROM TABT_ABITAZ WHERE iAbtId = 2701"), 1);
    QCOMPARE(rows(c, "SELECT COUNT(*) FROM TANAABT WHERE iAnaId = 2001"), 1);
    QCOMPARE(rows(c, "SELECT COUNT(*) FROM TABTLOC WHERE iAnaAbtId = 2801"), 1);
    QCOMPARE(rows(c, "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId = 2001"), 1);

    // The mother from the staff list: her staff row goes with her, contacts and their uses too.
    dm.AnaFilterPush(CategoryFilter(afi_CAG_Personale, StaffSelect()));
    QVERIFY(dm.xqcAnaBase->Locate(QStringLiteral("iAnaId"), 2001));
    dm.xqcAnaBase->Delete();
    QCOMPARE(rows(c, "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId = 2001"), 0);
    QCOMPARE(rows(c, "SELECT COUNT(*) FROM TANAPER_PERSONALE WHERE iAnaCagId = 2502"), 0);
    QCOMPARE(rows(c, "SELECT COUNT(*) FROM TTETTEL"), 0);
    QCOMPARE(rows(c, "SELECT COUNT(*) FROM TTETEML"), 0);
    QCOMPARE(rows(c, "SELECT COUNT(*) FROM TABT_ABITAZ WHERE iAbtId = 2701"), 1);
    QCOMPARE(rows(c, "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId IN (4001, 4002, 4003, 4004)"), 4);
  }

  void savingAPersonMakesItCurrent() {
    Registry r;
    TdmModAnaDB &dm = *r.dm;
    dm.AnaFilterPush(CategoryFilter(afi_CAG_Tutori));
    dm.xqcAnaBase->Open();
    QVERIFY(dm.xqcAnaBase->Locate(QStringLiteral("iAnaId"), 2001));
    dm.dmAuxAna->SetCurrentIAnaId(0);

    QStringList tables;
    QList<int> marks;
    const auto rules = dm.xqcAnaBase->ZfBeforeExec;
    dm.xqcAnaBase->ZfBeforeExec = [&](TZfQueryProp &prop, bool &first, bool &execute) {
      tables << prop.TableName();
      marks << dm.xqcAnaBase->Tag();
      rules(prop, first, execute);
    };
    dm.xqcAnaBase->Edit();
    dm.xqcAnaBase->FieldByName(QStringLiteral("sAnaNome")).SetAsString(QStringLiteral("Maria Rosa"));
    dm.xqcAnaBase->Post();

    QCOMPARE(tables, (QStringList{"TANA_ANAGRAFICHE", "TANACAG", "TANASTC", "TANASTC"}));
    QCOMPARE(marks, (QList<int>{101, 101, 101, 101}));
    QCOMPARE(dm.xqcAnaBase->Tag(), 0);
    QCOMPARE(dm.GetValueIAnaId(), 2001);
    QCOMPARE(scalar(r.c.get(), "SELECT sAnaNome FROM TANA_ANAGRAFICHE WHERE iAnaId = 2001").toString(),
             QStringLiteral("Maria Rosa"));
  }

  void categoryRowOutsideTheLists() {
    Registry r;
    r.dm->INSERTINTO_TAnaCAG(4003, 2, QStringLiteral("0000000009"));
    const int key = GetId(r.c.get(), QStringLiteral("TANACAG"));
    QVERIFY(key > 4204);
    TZfQuery q(r.c.get());
    q.SetSQL(QStringLiteral("SELECT iAnaId, iCagId, sAnaCagCode FROM TANACAG WHERE iAnaCagId = :k"));
    q.ParamByName(QStringLiteral("k")).SetValue(key);
    q.Open();
    QVERIFY(!q.Eof());
    QCOMPARE(q.Fields(0).AsInteger(), 4003);
    QCOMPARE(q.Fields(1).AsInteger(), 2);
    QCOMPARE(q.Fields(2).AsString(), QStringLiteral("0000000009"));
  }

  void categoryRowWithoutAKey() {
    // A database without the key counter: no key, so nothing is written.
    ZfTestDatabase scratch(QStringLiteral(
        "CREATE TABLE TANACAG (iAnaCagId INTEGER NOT NULL PRIMARY KEY, sAnaCagCode VARCHAR(20), iAnaId INTEGER, "
        "iCagId INTEGER);"));
    auto c = scratch.Connect();
    TdmModAnaDB dm;
    dm.AssegnaConnessione(c.get());
    dm.INSERTINTO_TAnaCAG(1, 1, QStringLiteral("0000000001"));
    QCOMPARE(rows(c.get(), "SELECT COUNT(*) FROM TANACAG"), 0);
  }

  void everyStatementPrepares_data() {
    QTest::addColumn<QString>("sql");
    using namespace qpaDDBQueries;
    TdmModAnaDB dm;
    const QList<std::pair<const char *, QString>> texts = {
        {"qquAnsCurrent", AnsCurrent},
        {"qsoServerDate", dm.qsoServerDate->SQL()},
        {"qcdAnaFilter", dm.dmAuxAna->qcdAnaFilter->CommandText()},
        {"qquCodCata", dm.dmAuxAna->qquCodCata->SQL()},
        {"xqcAnaCA", dm.xqcAnaCA->CommandText()},
        {"xqcAnaAbt", AnaAbt},
        {"xqcAnaCAg", AnaCAg},
        {"xqcAnaEMail", AnaEMail},
        {"xqcAnaGpt", AnaGpt},
        {"xqcAnaTel", AnaTel},
        {"xqcAnaCitt", AnaCitt},
        {"xqcAnaPrf", AnaPrf},
        {"xqcAnaTsd", AnaTsd},
        {"xqcAnaSons", AnaSons},
        {"person by data", PersonLookup(PersonByData)},
        {"person by key", PersonLookup(PersonByKey)},
        {"registry code", CountCagCode + OtherPerson},
        {"tax code", UpdateCodFiscale},
    };
    for (const auto &[name, sql] : texts) QTest::newRow(name) << sql;
    const QList<std::pair<const char *, QStringList>> lists = {
        {"xqcAnaBase insert", AnaBaseInsert}, {"xqcAnaBase update", AnaBaseUpdate},
        {"xqcAnaBase delete", AnaBaseDelete}, {"xqcAnaAbt insert", AnaAbtInsert},
        {"xqcAnaAbt update", AnaAbtUpdate},   {"xqcAnaAbt delete", AnaAbtDelete},
        {"xqcAnaCAg insert", AnaCAgInsert},   {"xqcAnaCAg delete", AnaCAgDelete},
        {"xqcAnaEMail insert", AnaEMailInsert},
        {"xqcAnaEMail update", AnaEMailUpdate}, {"xqcAnaEMail delete", AnaEMailDelete},
        {"xqcAnaGpt insert", AnaGptInsert},   {"xqcAnaGpt update", AnaGptUpdate},
        {"xqcAnaGpt delete", AnaGptDelete},   {"xqcAnaTel insert", AnaTelInsert},
        {"xqcAnaTel update", AnaTelUpdate},   {"xqcAnaTel delete", AnaTelDelete},
        {"xqcAnaCitt insert", AnaCittInsert}, {"xqcAnaCitt update", AnaCittUpdate},
        {"xqcAnaCitt delete", AnaCittDelete}, {"xqcAnaSons delete", AnaSonsDelete},
        {"xqcAnaPrf insert", AnaPrfInsert},   {"xqcAnaPrf update", AnaPrfUpdate},
        {"xqcAnaTsd insert", AnaTsdInsert},   {"xqcAnaTsd update", AnaTsdUpdate},
    };
    for (const auto &[name, list] : lists)
      for (int i = 0; i < list.size(); ++i)
        QTest::addRow("%s %d", name, i + 1) << list[i];

    // Each condition fragment on the select it belongs to, and each sort key.
    const QString person = PersonSelect(), staff = StaffSelect(), pupil = PupilSelect();
    const QList<std::tuple<int, QString, QVariantList>> fragments = {
        {0, person, {1}},      {1, person, {"<=", 2000}},           {2, pupil, {1701}},
        {3, pupil, {"2024-09-01"}}, {4, pupil, {"2024-09-01", 601}}, {5, pupil, {801}},
        {6, person, {"'ROS%'"}}, {7, person, {"0000000001"}},       {8, person, {"0000000009"}},
        {9, staff, {1}},       {10, staff, {1}},                    {11, person, {}},
        {12, staff, {1}},      {13, staff, {1}},                    {14, staff, {"601"}},
        {15, pupil, {"2024-09-01", 801}}, {16, person, {}},         {17, person, {}},
        {18, person, {}}};
    for (const auto &[index, select, args] : fragments)
      QTest::addRow("filter %d", index) << select + QLatin1Char(' ') + Format(AnaFilters[index], args);
    for (int i = 0; i < 4; ++i)
      QTest::addRow("order %d", i) << person + QStringLiteral(" ORDER BY ") + AnaOrdersBy[i];
  }

  void everyStatementPrepares() {
    QFETCH(QString, sql);
    TZfQuery q(sharedConnection.get());
    q.SetSQL(LoadQueryStr(sql));
    try {
      q.Prepare();
    } catch (const EZfError &e) {
      QFAIL(qPrintable(e.Message() + QLatin1Char('\n') + e.Details()));
    }
  }

  void detailRowsAreValidSinceAlways_data() {
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("link");       // the row's link to its reference table
    QTest::addColumn<QString>("reference");  // a value for it
    QTest::newRow("citizenship") << qpaDDBQueries::AnaCittInsert[0] << "TANACITT" << "ISTAID"
                                 << "SELECT 1 FROM RDB$DATABASE";
    QTest::newRow("profession") << qpaDDBQueries::AnaPrfInsert[0] << "TANAPRF" << "IPRFLEGPRFID"
                                << "SELECT MIN(iPrfLegPrfId) FROM TPRFLEGPRF";
    QTest::newRow("study title") << qpaDDBQueries::AnaTsdInsert[0] << "TANATSD" << "ITSDLEGTSDID"
                                 << "SELECT MIN(iTsdLegTsdId) FROM TTSDLEGTSD";
  }

  void detailRowsAreValidSinceAlways() {
    QFETCH(QString, insert);
    QFETCH(QString, table);
    QFETCH(QString, link);
    QFETCH(QString, reference);
    Registry r;
    TZfQuery q(r.c.get());
    q.SetSQL(LoadQueryStr(insert));
    q.ParamByName(QStringLiteral("ZFGENID")).SetValue(r.dm->SP_SetGetID(table));
    q.ParamByName(QStringLiteral("IANAID")).SetValue(4001);
    q.ParamByName(link).SetValue(scalar(r.c.get(), reference));
    q.ExecSQL();
    QCOMPARE(scalar(r.c.get(), QStringLiteral("SELECT dStart FROM %1 WHERE iAnaId = 4001").arg(table)).toDate(),
             QDate(1, 1, 1));
  }

  void filterWizardNotAvailable() {
    Registry r;
    TZfScriptedInteraction ui;
    UnRegisterClass(QStringLiteral("TfmAnaFilter"));
    QVERIFY_THROWS_EXCEPTION(EAbort, r.dm->AnaFilterDlgShow(TAnaFilterCAGs{afi_CAG_Alunni}, nullptr));
    QCOMPARE(r.dm->AnaFilterCount(), 0);
    QVERIFY(ui.History().isEmpty());

    TdmModAnaDB unbound;
    RegisterClass<TestFilterWizard>(QStringLiteral("TfmAnaFilter"));
    QVERIFY_THROWS_EXCEPTION(EAbort, unbound.AnaFilterDlgShow(TAnaFilterCAGs{afi_CAG_Alunni}, nullptr));
    UnRegisterClass(QStringLiteral("TfmAnaFilter"));
    QVERIFY(ui.History().isEmpty());
  }

  void filterWizard_data() {
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("categories");
    QTest::addColumn<int>("helpContext");
    QTest::newRow("applied, one category") << true << int(TAnaFilterCAGs{afi_CAG_Tutori}.ToBits()) << 42;
    QTest::newRow("applied, several") << true << int(TAnaFilterCAGs{afi_CAG_Alunni, afi_CAG_Tutori}.ToBits()) << 7;
    QTest::newRow("cancelled") << false << int(TAnaFilterCAGs{afi_CAG_Tutori}.ToBits()) << 42;
  }

  void filterWizard() {
    QFETCH(bool, accept);
    QFETCH(int, categories);
    QFETCH(int, helpContext);
    Registry r;
    TdmModAnaDB &dm = *r.dm;
    dm.FilterDialogHelpContext = [](TAnaFilterCAG c) { return c == afi_CAG_None ? 7 : 40 + int(c); };
    TAnaFilterSpecList specifics;
    specifics.AddObject(QStringLiteral("2"), std::make_unique<TAnaFilterSpecObj>(TAnaFilterSpecifics{afdlgSkipCnd}));
    TestFilterWizard::applied = CategoryFilter(afi_CAG_Tutori);
    TestFilterWizard::destroyed = 0;
    RegisterClass<TestFilterWizard>(QStringLiteral("TfmAnaFilter"));
    const auto unregister = qScopeGuard([] { UnRegisterClass(QStringLiteral("TfmAnaFilter")); });
    TZfScriptedInteraction ui;
    if (accept) ui.QueueModal([](QDialog *) { return IDOK; });

    const TAnaFilterCAGs allowed = TAnaFilterCAGs::FromBits(quint8(categories));
    if (accept) {
      dm.AnaFilterDlgShow(allowed, &specifics);
      QCOMPARE(dm.AnaFilterCount(), 1);
      QCOMPARE(dm.GetAnaFilter_Filtro().Categoria, afi_CAG_Tutori);
      QCOMPARE(dm.xqcAnaBase->SQLInsert().Count(), 5);
    } else {
      QVERIFY_THROWS_EXCEPTION(EAbort, dm.AnaFilterDlgShow(allowed, &specifics));
      QCOMPARE(dm.AnaFilterCount(), 0);
    }
    QCOMPARE(TestFilterWizard::seenModule, &dm);
    QVERIFY(TestFilterWizard::seenCategories == allowed);
    QCOMPARE(TestFilterWizard::seenSpecifics, &specifics);
    QCOMPARE(ui.History().size(), 1);
    QCOMPARE(ui.History().first().text, QStringLiteral("fmAnaFilter"));
    if (accept) QCOMPARE(TestFilterWizard::seenHelpContext, helpContext);
    QCOMPARE(TestFilterWizard::destroyed, 1);
  }

  void currentRecordInfo() {
    Registry r;
    TdmModAnaDB &dm = *r.dm;
    TZfScriptedInteraction ui;
    dm.AnaFilterPush(CategoryFilter(afi_CAG_Alunni));
    dm.SyncDatasetAdd(dm.xqcAnaCAg);
    dm.xqcAnaBase->Open();

    dm.GetCurrentRecordInfo(dm.xqcAnaCAg, Qt::ShiftModifier | Qt::ControlModifier, Qt::RightButton);
    dm.GetCurrentRecordInfo(dm.xqcAnaCAg, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, Qt::LeftButton);
    dm.GetCurrentRecordInfo(dm.xqcAnaTel, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, Qt::RightButton);
    QVERIFY(ui.History().isEmpty());  // not the gesture, or a dataset that is not open

    dm.GetCurrentRecordInfo(dm.xqcAnaCAg, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, Qt::RightButton);
    QCOMPARE(ui.History().size(), 2);
    QCOMPARE(ui.History().at(0).title, QStringLiteral("Valori della riga corrente"));
    QCOMPARE(ui.History().at(0).text.split(QLatin1Char('\n')),
             (QStringList{"IANACAGID = 2503", "SANACAGCODE = 0000000001", "IANAID = 2002", "ICAGID = 1",
                          "SCAGSDESCZEFRO = Alunno"}));
    QCOMPARE(ui.History().at(1).title, QStringLiteral("Query di xqcAnaCAg: TZfQueryCollection"));
    QCOMPARE(ui.History().at(1).text, dm.xqcAnaCAg->CommandText());
  }
};

QTEST_MAIN(TestDDB)
#include "tst_qpaDDB.moc"
