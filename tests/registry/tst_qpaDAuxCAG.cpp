#include "../support/ZfTestDatabase.h"
#include "samples/registry/qpaTestFilters.h"

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaMAttTypes.h"

#include <QTest>

using namespace qpaTestFilters;

namespace {

int count(TZfSQLConnection *c, const QString &sql) {
  TZfQuery q(c);
  q.SetSQL(sql);
  q.Open();
  return q.Fields(0).AsInteger();
}

// The registry on a list of one category, with the category rows of the current person open.
struct Registry {
  ZfTestDatabase db;
  std::unique_ptr<TZfSQLConnection> c;
  std::unique_ptr<TdmModAnaDB> dm;

  Registry(TAnaFilterCAG category, const QString &select) {
    db.Load(QStringLiteral("small_school.sql"));
    db.Load(QStringLiteral("registry_persons.sql"));
    c = db.Connect();
    {
      TZfQuery extra(c.get());
      extra.SetSQL(QStringLiteral("INSERT INTO TCAG_ANACATEG (iCagId, sCagLDescZefro) VALUES (6, 'Esterni')"));
      extra.ExecSQL();
    }
    dm = std::make_unique<TdmModAnaDB>();
    dm->SetConnessione(c.get());
    dm->SyncDatasetAdd(dm->xqcAnaCAg);
    dm->AnaFilterPush(CategoryFilter(category, select));
    dm->xqcAnaBase->Open();
    // The statement a category row would need to be changed; the rules must stop it.
    TZfQueryCollection &rows = *dm->xqcAnaCAg;
    rows.SQLUpdate().Add(QStringLiteral("UPDATE TANACAG SET sAnaCagCode = :sAnaCagCode WHERE iAnaCagId = :ZFCURRID"));
  }

  bool standOn(int person) const { return dm->xqcAnaBase->Locate(QStringLiteral("iAnaId"), person); }
  TZfQueryCollection &rows() const { return *dm->xqcAnaCAg; }
  int rowsOf(int person, int category) const {
    return count(
        c.get(),
        QStringLiteral("SELECT COUNT(*) FROM TANACAG WHERE iAnaId = %1 AND iCagId = %2").arg(person).arg(category));
  }
};

}  // namespace

class TestDAuxCAG : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { LoadFilterBase_Description(); }
  void cleanupTestCase() { ClearFilterBase_Description(); }

  void addingACategory_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("rows");  // the person's rows of that category afterwards
    QTest::newRow("new category") << 2 << QStringList() << 1;
    QTest::newRow("already a pupil") << 1 << QStringList{"Categoria anagrafica ALUNNI già presente!"} << 1;
  }

  void addingACategory() {
    QFETCH(int, category);
    QFETCH(QStringList, shown);
    QFETCH(int, rows);
    Registry r(afi_CAG_Alunni, PersonSelect());
    QVERIFY(r.standOn(4001));
    TZfScriptedInteraction ui;
    r.rows().Append();
    r.rows().FieldByName(QStringLiteral("ICAGID")).SetValue(category);
    r.rows().FieldByName(QStringLiteral("SANACAGCODE")).SetValue(QStringLiteral("0000000050"));
    // A refused row stays in insertion, as typed: it never shows as saved.
    if (shown.isEmpty()) {
      r.rows().Post();
    } else {
      QVERIFY_THROWS_EXCEPTION(EAbort, r.rows().Post());
      QCOMPARE(r.rows().State(), TZfDataSetState::Insert);
    }
    QCOMPARE(ui.MessageTexts(), shown);
    if (!shown.isEmpty()) QCOMPARE(ui.Last().icon, TZfMessageIcon::Information);
    QCOMPARE(r.rowsOf(4001, category), rows);
    QCOMPARE(count(r.c.get(), "SELECT COUNT(*) FROM TANACAG WHERE sAnaCagCode = '0000000050'"),
             shown.isEmpty() ? 1 : 0);
  }

  void aCategoryTheRegistryDoesNotName() {
    Registry r(afi_CAG_Alunni, PersonSelect());
    QVERIFY(r.standOn(4001));
    TZfScriptedInteraction ui;
    for (int i = 0; i < 2; ++i) {
      r.rows().Append();
      r.rows().FieldByName(QStringLiteral("ICAGID")).SetValue(6);
      if (i == 0)
        r.rows().Post();
      else
        QVERIFY_THROWS_EXCEPTION(EAbort, r.rows().Post());
    }
    QCOMPARE(ui.MessageTexts(), QStringList{"Categoria anagrafica ESTERNI già presente!"});
    QCOMPARE(r.rowsOf(4001, 6), 1);
  }

  void aCategoryRowIsNeverChanged() {
    Registry r(afi_CAG_Alunni, PersonSelect());
    QVERIFY(r.standOn(4001));
    TZfScriptedInteraction ui;
    r.rows().Edit();
    r.rows().FieldByName(QStringLiteral("SANACAGCODE")).SetValue(QStringLiteral("0000000099"));
    QVERIFY_THROWS_EXCEPTION(EAbort, r.rows().Post());
    QCOMPARE(ui.MessageTexts(),
             QStringList{"Impossibile modificare la categoria anagrafica.Eventualmente cancellarla e reinserirla."});
    QCOMPARE(ui.Last().icon, TZfMessageIcon::Warning);
    QCOMPARE(count(r.c.get(), "SELECT COUNT(*) FROM TANACAG WHERE sAnaCagCode = '0000000099'"), 0);
  }

  void removingACategory_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("category");  // of the row removed
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("rows");
    QTest::newRow("the filter's category")
        << int(afi_CAG_Tutori) << 2
        << QStringList{"Impossibile escludere il soggetto dalla categoria anagrafica GENITORI / TUTORI, usata per "
                       "definire il filtro"}
        << int(TZfMessageIcon::Information) << 1;
    QTest::newRow("the parents' category of Luca's mother")
        << int(afi_CAG_Personale) << 2
        << QStringList{"Impossibile escludere il soggetto dalla categoria anagrafica GENITORI / TUTORI: è ancora il "
                       "familiare di: D'Angelo Luca."}
        << int(TZfMessageIcon::Warning) << 1;
    QTest::newRow("another category") << int(afi_CAG_Tutori) << 3 << QStringList() << 0 << 0;
  }

  // Mrs D'Angelo is a parent and a member of staff.
  void removingACategory() {
    QFETCH(int, filter);
    QFETCH(int, category);
    QFETCH(QStringList, shown);
    QFETCH(int, icon);
    QFETCH(int, rows);
    Registry r(TAnaFilterCAG(filter), filter == afi_CAG_Personale ? StaffSelect() : PersonSelect());
    QVERIFY(r.standOn(2001));
    TZfScriptedInteraction ui;
    QVERIFY(r.rows().Locate(QStringLiteral("ICAGID"), category));
    if (shown.isEmpty())
      r.rows().Delete();
    else
      QVERIFY_THROWS_EXCEPTION(EAbort, r.rows().Delete());
    QCOMPARE(ui.MessageTexts(), shown);
    if (!shown.isEmpty()) QCOMPARE(int(ui.Last().icon), icon);
    QCOMPARE(r.rowsOf(2001, category), rows);
    // The list shows what the database holds.
    QCOMPARE(r.rows().Locate(QStringLiteral("ICAGID"), category), rows == 1);
  }
};

QTEST_MAIN(TestDAuxCAG)
#include "tst_qpaDAuxCAG.moc"
