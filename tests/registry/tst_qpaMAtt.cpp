// The command module, its configuration, the category names, the grid's code search and the person lists that
// run without DISTINCT.

#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"
#include "samples/registry/qpaTestFilters.h"

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/forms/ZfAttForm.h"
#include "host/frames/ZfFrame.h"
#include "host/interaction/ZfClassRegistry.h"
#include "registry/data/qpaUDistinct.h"
#include "registry/data/qpaUKonst.h"
#include "registry/data/qpaUListSearch.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/shell/qpaAnaCfgDefault.h"
#include "registry/shell/qpaFcAnaBase.h"
#include "registry/shell/qpaMAtt.h"

#include <QTest>

namespace {

class TfrFakePage : public TZfFrame {
 public:
  using TZfFrame::TZfFrame;
};

}  // namespace

class TestMAtt : public QObject {
  Q_OBJECT

 private slots:
  void init() { QpaRunUnitInitializations(); }
  void cleanup() { QpaRunUnitFinalizations(); }

  void creationDefaults() {
    TdmModAnaAtt att;
    QCOMPARE(dmModAnaAtt, &att);
    QCOMPARE(att.GetCategorieAmmesse(), TAnaFilterCAGs({afi_CAG_None}));
    QVERIFY(att.GetCategorieNascoste().IsEmpty());
    QCOMPARE(att.FilterSpecifics().Count(), 0);
    QVERIFY(!att.Initialized());
    for (int c = afi_CAG_None; c <= afi_CAG_Altro; ++c) QCOMPARE(att.GetFilterDialogHelpContext(TAnaFilterCAG(c)), 0);
    att.SetFilterDialogHelpContext(afi_CAG_Altro, 77);
    QCOMPARE(att.GetFilterDialogHelpContext(afi_CAG_Altro), 77);
    QCOMPARE(att.GetFilterDialogHelpContext(afi_CAG_ben), 0);
    const TZfAttForm *command = att.xafAnaBase;
    QCOMPARE(command->Caption(), QStringLiteral("Dati anagrafici"));
    QCOMPARE(command->ClasseForm(), QStringLiteral("TfmAnaBase"));
    QCOMPARE(command->HelpContext(), -1);
    QVERIFY(command->MultipleInstance());
    QVERIFY(!command->ModalForm());
  }

  void initNeedsTheConnection() {
    TdmModAnaAtt att;
    try {
      att.Init();
      QFAIL("Init without a connection");
    } catch (const EZfError &error) {
      QCOMPARE(error.Message(), QStringLiteral("Proprietà Connessione non assegnata in TdmModAnaAtt"));
    }
    QVERIFY(!att.Initialized());
    // The command stops before any window is created, and checks again next time.
    bool thrown = false;
    try {
      att.xafAnaBase->Execute();
    } catch (const EZfError &) {
      thrown = true;
    }
    QVERIFY(thrown);
    QVERIFY(att.xafAnaBase->Forms().isEmpty());
    ZfTestDatabase db;
    auto connection = db.Connect();
    att.SetConnessione(connection.get());
    att.Init();
    QVERIFY(att.Initialized());
  }

  void specificsKeepTheLastDefinition() {
    TdmModAnaAtt att;
    att.FilterDialogSpecificsDef(afi_CAG_Alunni, {afdlgInsNO});
    att.FilterDialogSpecificsDef(afi_CAG_Tutori, {afdlgSkipCnd});
    att.FilterDialogSpecificsDef(afi_CAG_Alunni, {afdlgOrder_DN, afdlgSkipEnd});
    QCOMPARE(att.FilterSpecifics().Count(), 2);
    QCOMPARE(att.FilterSpecifics().Strings(0), QStringLiteral("2"));
    QCOMPARE(att.FilterSpecifics().Strings(1), QStringLiteral("1"));
    QCOMPARE(att.FilterSpecifics().Objects(1)->Specifics, TAnaFilterSpecifics({afdlgOrder_DN, afdlgSkipEnd}));
  }

  void cfgFormAnaBaseConfiguresAllowedThenHidden() {
    ZfTestDatabase db;
    auto connection = db.Connect();
    TdmModAnaAtt att;
    att.SetConnessione(connection.get());
    QWidget other;
    try {
      att.CfgFormAnaBase(&other);
      QFAIL("a form of another class");
    } catch (const EZfError &error) {
      QCOMPARE(error.Message(), qpaUKonst::_qpa_00900());
    }
    TfmAnaBase form;
    att.CfgFormAnaBase(&form);  // no handler: nothing configured
    QCOMPARE(form.CagTypeCount(), 0);

    att.CategorieAmmesse({afi_CAG_Personale, afi_CAG_Alunni});
    att.CategorieNascoste({afi_CAG_Alunni, afi_CAG_ben});
    QList<int> calls;
    att.OnCfgAnaCateg = [&](TAnaFilterCAG category, QStringList &frames, QStringList &names, TCfgDenyActions &deny) {
      QVERIFY(frames.isEmpty() && names.isEmpty() && deny.IsEmpty());
      calls << int(category);
      frames << QStringLiteral("Frame%1").arg(calls.size());
      if (calls.size() == 3) deny.Include(deaDenyFind);
    };
    att.CfgFormAnaBase(&form);
    QCOMPARE(calls, QList<int>({1, 3, 1, 4}));
    QCOMPARE(form.CagTypeCount(), 3);
    // The hidden loop's call decided the pupils' configuration, and it is the newest.
    const TAnaBaseCagType *pupils = form.CagType(1);
    QCOMPARE(pupils->Categoria, afi_CAG_Alunni);
    QCOMPARE(pupils->Frames, QStringList({"Frame3"}));
    QCOMPARE(pupils->DenyActions, TCfgDenyActions({deaDenyFind}));
  }

  void categoryNamesFollowTheModule() {
    QCOMPARE(FilterBase_Description[afi_CAG_Tutori][2], QStringLiteral("Genitori / Tutori"));
    QCOMPARE(FilterBase_Description[afi_CAG_ben][2], QStringLiteral("Beneficiari"));
    QCOMPARE(FilterBase_Description[afi_CAG_Alunni][1], QStringLiteral("Alunno"));
    QCOMPARE(FilterBase_Description[afi_CAG_None][0], QStringLiteral("Inattivo"));
    QpaRunUnitFinalizations();
    QVERIFY(FilterBase_Description[afi_CAG_Tutori][2].isEmpty());
    QVERIFY(!GetClass(QStringLiteral("TfmAnaBase")));
    QpaRunUnitInitializations();
    QVERIFY(GetClass(QStringLiteral("TfmAnaBase")));
  }

  // ---- The shipped configuration ----

  void shippedConfigurationOffersFiveCategories() {
    const TAnaCfgDefault cfg = TAnaCfgDefault::Default();
    QCOMPARE(cfg.allowed, TAnaFilterCAGs({afi_CAG_Alunni, afi_CAG_Tutori, afi_CAG_Personale, afi_CAG_ben, afi_CAG_Altro}));
    QVERIFY(cfg.hidden.IsEmpty());
    QCOMPARE(cfg.categories[afi_CAG_Alunni].pages.size(), 7);
    QCOMPARE(cfg.categories[afi_CAG_Tutori].pages.at(1).classes.first(), QStringLiteral("TfrAnaFigliRO"));
    QCOMPARE(cfg.categories[afi_CAG_Personale].pages.size(), 7);
    QCOMPARE(cfg.categories[afi_CAG_Personale].pages.first().classes.first(), QStringLiteral("TfrAnaPer"));
    QCOMPARE(cfg.categories[afi_CAG_ben].pages.size(), 4);
    QCOMPARE(cfg.categories[afi_CAG_Altro].pages.size(), 4);
    QVERIFY(cfg.categories[afi_CAG_ben].deny.Contains(deaDenyAnaEdit));

    TdmModAnaAtt att;
    cfg.Apply(&att);
    QCOMPARE(att.GetCategorieAmmesse(), cfg.allowed);
    QCOMPARE(att.FilterSpecifics().Count(), 5);
    QCOMPARE(att.GetFilterDialogHelpContext(afi_CAG_Personale), 13);
    QVERIFY(att.OnCfgAnaCateg);
  }

  // Pages whose frame is not part of the program are left out, and join as soon as their class is registered.
  void pagesJoinAsTheirFramesArrive() {
    const TAnaCfgDefault cfg = TAnaCfgDefault::Parse(R"({"categorie": {"alunni": {
        "pagine": [{"classe": ["TfrProvaTel"], "titolo": "Telefoni"},
                   {"classe": ["TfrProvaCittVecchia", "TfrProvaCitt"], "titolo": "Cittadinanza"},
                   {"classe": ["TfrAnaCA"], "titolo": "Campi aggiuntivi"}],
        "divieti": ["deaDenyStatoCivile"]}}})");
    TdmModAnaAtt att;
    cfg.Apply(&att);
    QStringList frames, names;
    TCfgDenyActions deny;
    att.OnCfgAnaCateg(afi_CAG_Alunni, frames, names, deny);
    QCOMPARE(frames, QStringList({"TfrAnaCA"}));
    QCOMPARE(names, QStringList({"Campi aggiuntivi"}));
    QCOMPARE(deny, TCfgDenyActions({deaDenyStatoCivile}));

    RegisterClass<TfrFakePage>(QStringLiteral("TfrProvaCitt"));
    RegisterClass<TfrFakePage>(QStringLiteral("TfrProvaTel"));
    frames.clear();
    names.clear();
    att.OnCfgAnaCateg(afi_CAG_Alunni, frames, names, deny);
    UnRegisterClass(QStringLiteral("TfrProvaCitt"));
    UnRegisterClass(QStringLiteral("TfrProvaTel"));
    QCOMPARE(frames, QStringList({"TfrProvaTel", "TfrProvaCitt", "TfrAnaCA"}));
    QCOMPARE(names, QStringList({"Telefoni", "Cittadinanza", "Campi aggiuntivi"}));
  }

  // The configuration shipped with the program shows every detail page the program has.
  void theShippedConfigurationShowsEveryPage() {
    TdmModAnaAtt att;
    TAnaCfgDefault::Default().Apply(&att);
    QStringList frames, names;
    TCfgDenyActions deny;
    att.OnCfgAnaCateg(afi_CAG_Alunni, frames, names, deny);
    QCOMPARE(frames, QStringList({"TfrAnaAbt", "TfrAnaGpt", "TfrAnaTel", "TfrAnaEMail", "TfrAnaCitt", "TfrAnaCAg",
                                  "TfrAnaCA"}));
    QCOMPARE(deny, TCfgDenyActions({deaDenyStatoCivile, deaDenyTitStudio, deaDenyProfessioni}));
    frames.clear();
    names.clear();
    att.OnCfgAnaCateg(afi_CAG_Tutori, frames, names, deny);
    QCOMPARE(frames, QStringList({"TfrAnaAbt", "TfrQpaAnaFigliRO", "TfrAnaTel", "TfrAnaEMail", "TfrAnaCitt",
                                  "TfrAnaCAg"}));
  }

  void malformedConfigurationIsRefused_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("not json") << QByteArray("{ categorie") << QStringLiteral("non valida");
    QTest::newRow("category") << QByteArray(R"({"categorieAmmesse": ["studenti"]})")
                              << QStringLiteral("categoria sconosciuta \"studenti\"");
    QTest::newRow("deny") << QByteArray(R"({"categorie": {"alunni": {"divieti": ["deaDenyTutto"]}}})")
                          << QStringLiteral("divieto sconosciuto \"deaDenyTutto\"");
    QTest::newRow("page") << QByteArray(R"({"categorie": {"altro": {"pagine": [{"titolo": "X"}]}}})")
                          << QStringLiteral("una pagina di \"altro\" non ha classe");
  }

  void malformedConfigurationIsRefused() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    try {
      TAnaCfgDefault::Parse(text);
      QFAIL("accepted");
    } catch (const EZfError &error) {
      QVERIFY2(error.Message().contains(message), qPrintable(error.Message()));
    }
  }

  // ---- UnPaddingSearch ----

  void unPaddingSearch_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("contains");
    QTest::addColumn<QString>("found");
    QTest::newRow("ends with 45") << "45" << false << "0000000145";
    QTest::newRow("no code ends with 9") << "9" << false << "9";
    QTest::newRow("contains as second try") << "45" << true << "0000000145";
    QTest::newRow("contains 4") << "0004" << true << "0000000450";
    QTest::newRow("quote is literal") << "7'5" << false << "00007'5";
    QTest::newRow("percent is literal") << "%5" << false << "00000A%5";
    QTest::newRow("underscore is literal") << "_1" << false << "_1";
    QTest::newRow("empty") << "" << false << "";
  }

  void unPaddingSearch() {
    QFETCH(QString, typed);
    QFETCH(bool, contains);
    QFETCH(QString, found);
    ZfTestDatabase db;
    auto connection = db.Connect();
    TZfQueryCollection list;
    list.SetConnection(connection.get());
    list.SetCommandText(QStringLiteral(
        "SELECT CAST('0000000450' AS VARCHAR(20)) AS SANACAGCODE, 1 AS N FROM RDB$DATABASE UNION ALL "
        "SELECT '0000000145', 2 FROM RDB$DATABASE UNION ALL SELECT '00000A%5', 3 FROM RDB$DATABASE UNION ALL "
        "SELECT '00007''5', 4 FROM RDB$DATABASE UNION ALL SELECT '0000000021', 5 FROM RDB$DATABASE"));
    list.Open();
    list.SetFilter(QStringLiteral("N <> 9"));
    list.SetFiltered(true);
    list.Last();
    QString text = typed;
    UnPaddingSearch(&list, list.FieldByName(QStringLiteral("SANACAGCODE")), text, contains);
    QCOMPARE(text, found);
    QCOMPARE(list.Filter(), QStringLiteral("N <> 9"));
    QVERIFY(list.Filtered());
    QVERIFY(!list.ControlsDisabled());
    QCOMPARE(list.RecordCount(), 5);
  }

  // ---- Person lists without DISTINCT ----

  void distinctDroppedOnlyWhereKeysProveIt_data() {
    using namespace qpaTestFilters;
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("dropped");
    const auto main = [](const TAnaFilter &filter) { return LoadQueryStr(filter.SqlSelect + QLatin1Char(' ') + filter.SqlWhere); };
    QTest::newRow("guardians") << main(CategoryFilter(afi_CAG_Tutori)) << true;
    QTest::newRow("payees") << main(CategoryFilter(afi_CAG_ben)) << true;
    QTest::newRow("others by surname")
        << main(CategoryFilter(afi_CAG_Altro, PersonSelect(), {QStringLiteral(" AND (UPPER(ANA.sAnaCognome) LIKE UPPER('R%') ) ")}))
        << true;
    QTest::newRow("staff with a staff condition")
        << main(CategoryFilter(afi_CAG_Personale, StaffSelect(), {QStringLiteral(" AND (ANAPER.ICALID = 1) ")})) << false;
    QTest::newRow("pupils") << main(CategoryFilter(afi_CAG_Alunni, PupilSelect())) << false;
    QString noCategoryKey = PersonSelect();
    noCategoryKey.replace(QStringLiteral("ANACAG.iAnaCagId, "), QString());
    QTest::newRow("category row key not selected") << LoadQueryStr(noCategoryKey) << false;
    QString looseJoin = PersonSelect();
    looseJoin.replace(QStringLiteral("ON ANA.iAnaId = ANASTC.iAnaId"), QStringLiteral("ON ANA.iSexId = ANASTC.iStcSexId"));
    QTest::newRow("join not on a key") << LoadQueryStr(looseJoin) << false;
    QTest::newRow("no distinct") << QStringLiteral("SELECT ANA.iAnaId FROM TANA_ANAGRAFICHE ANA") << false;
  }

  void distinctDroppedOnlyWhereKeysProveIt() {
    QFETCH(QString, sql);
    QFETCH(bool, dropped);
    const QString run = DropProvableDistinct(sql);
    if (!dropped) {
      QCOMPARE(run, sql);
      return;
    }
    QVERIFY(!run.contains(QLatin1String("DISTINCT"), Qt::CaseInsensitive));
    QCOMPARE(QString(run).remove(QRegularExpression(QStringLiteral("\\s+"))),
             QString(sql).remove(QStringLiteral("DISTINCT")).remove(QRegularExpression(QStringLiteral("\\s+"))));
  }

  void navigatedFormOnlyForTheCategoryAlone_data() {
    using namespace qpaTestFilters;
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("category");
    const auto run = [](const TAnaFilter &filter) {
      return DropProvableDistinct(LoadQueryStr(filter.SqlSelect + QLatin1Char(' ') + filter.SqlWhere));
    };
    QTest::newRow("guardians") << run(CategoryFilter(afi_CAG_Tutori)) << 2;
    QTest::newRow("others") << run(CategoryFilter(afi_CAG_Altro)) << 5;
    QTest::newRow("with a surname condition")
        << run(CategoryFilter(afi_CAG_Tutori, PersonSelect(), {QStringLiteral(" AND (UPPER(ANA.sAnaCognome) LIKE UPPER('R%') ) ")}))
        << 0;
    TAnaFilter byBirth = CategoryFilter(afi_CAG_Tutori);
    byBirth.SqlWhere.replace(AnaOrdersBy[0], AnaOrdersBy[1]);
    QTest::newRow("by birth date") << run(byBirth) << 0;
    QTest::newRow("staff") << run(CategoryFilter(afi_CAG_Personale, StaffSelect())) << 3;
    QTest::newRow("staff with a staff condition keeps DISTINCT")
        << run(CategoryFilter(afi_CAG_Personale, StaffSelect(), {QStringLiteral(" AND (ANAPER.ICALID = 1) ")})) << 0;
  }

  // The staff rows of a staff list without staff conditions only multiply its rows: they are left out with DISTINCT,
  // the compensations first, then the staff row nothing names any more; the others stay.
  void staffListLeavesOutTheStaffRowsNothingNames() {
    using namespace qpaTestFilters;
    const TAnaFilter filter = CategoryFilter(afi_CAG_Personale, StaffSelect());
    const QString sql = LoadQueryStr(filter.SqlSelect + QLatin1Char(' ') + filter.SqlWhere);
    const QString run = DropProvableDistinct(sql);
    QVERIFY(!run.contains(QLatin1String("DISTINCT")));
    for (const char *table : {"TANAPER_PERSONALE", "TACOM_COMPENSI", "TAPER_PERSONALE"}) {
      QVERIFY(sql.contains(QLatin1String(table)));
      QVERIFY2(!run.contains(QLatin1String(table)), table);
    }
    for (const char *table : {"TANACAG", "TCAG_ANACATEG", "TSTCNEW", "TSEX_SESSO", "TSRPC"})
      QVERIFY2(run.contains(QLatin1String(table)), table);
  }

  void navigatedFormOnlyForTheCategoryAlone() {
    QFETCH(QString, sql);
    QFETCH(int, category);
    int found = 0;
    const QString navigated = NavigatedPersonList(sql, &found);
    if (category == 0) {
      QVERIFY(navigated.isEmpty());
      return;
    }
    QCOMPARE(found, category);
    QVERIFY(navigated.contains(QLatin1String("LEFT JOIN TANACAG ANACAG")));
    QVERIFY(navigated.contains(QLatin1String("LEFT JOIN TCAG_ANACATEG CAG")));
    QVERIFY(navigated.contains(QLatin1String("AND (ANACAG.iAnaCagId IS NOT NULL) ORDER BY")));
    QVERIFY(!navigated.contains(QLatin1String("INNER JOIN TANACAG")));
  }
};

QTEST_MAIN(TestMAtt)
#include "tst_qpaMAtt.moc"
