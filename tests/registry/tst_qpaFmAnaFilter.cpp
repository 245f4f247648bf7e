// The person filter wizard on the demo school: the path each category walks, the filter it returns, and every
// resulting statement run on the database against an independent query.

#include "../support/ZfTestAdmin.h"
#include "../support/ZfTestQueries.h"

#include "host/controls/ZfDBGrid.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDAuxAna.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaDDBFilter.h"
#include "registry/data/qpaUFilterSentence.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUDistinct.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/filter/qpaFmAnaFilter.h"
#include "registry/filter/qpaKQuery.h"
#include "qpaTestWizard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

using ZfTest::exec;
using ZfTest::scalar;

using namespace qpaTestWizard;

class TestAnaFilter : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  std::unique_ptr<TZfSQLConnection> db;
  QDate yearStart;
  int currentAns = 0;
  int previousAns = 0;
  int classA = 0;
  int siteA = 0;

  QSet<int> ids(const QString &sql) {
    TZfQuery q(db.get());
    q.SetSQL(sql);
    QSet<int> out;
    for (q.Open(); !q.Eof(); q.Next()) out.insert(q.Fields(0).AsInteger());
    return out;
  }
  QSet<int> idsOf(const TAnaFilter &filter) { return ids(filter.SqlSelect + QLatin1Char(' ') + filter.SqlWhere); }
  int staffId(const char *code) {
    return scalar(db.get(), QStringLiteral("SELECT iAnaId FROM TANACAG WHERE iCagId = 3 AND sAnaCagCode = '%1'")
                                .arg(QLatin1String(code)))
        .toInt();
  }
  // Pupils whose current placement (iSitOrdine 1) starts in this year's period and whose class satisfies the
  // condition on k (TCLS_CLASSI).
  QSet<int> pupilsWhere(const QString &classCondition) {
    return ids(QStringLiteral("SELECT s.iAnaId FROM TSIT_SITUAZIONI s JOIN TCLSPST cp ON cp.iClsPstId = s.iClsPstId "
                              "JOIN TCLS_CLASSI k ON k.iClsId = cp.iClsId JOIN TANACAG ac ON ac.iAnaId = s.iAnaId "
                              "AND ac.iCagId = 1 JOIN TANS_ANNISCOLAST y ON s.dStart BETWEEN y.dAnsZefroInizio AND "
                              "y.dAnsZefroFine WHERE s.iSitOrdine = 1 AND y.iAnsId = %1 AND %2")
                   .arg(currentAns)
                   .arg(classCondition));
  }
  // Staff kept under the first institute, with a further condition on a (person), ac (category row), p (staff).
  QSet<int> staffWhere(const QString &condition) {
    return ids(QStringLiteral("SELECT a.iAnaId FROM TANA_ANAGRAFICHE a JOIN TANACAG ac ON ac.iAnaId = a.iAnaId "
                              "AND ac.iCagId = 3 JOIN TANAPER_PERSONALE p ON p.iAnaCagId = ac.iAnaCagId "
                              "WHERE p.iDwgId = 1 AND %1")
                   .arg(condition));
  }

  // The pupils' select as the filters composed it before the list was read in name order: DISTINCT over every
  // placement of the pupil, which the list then folded to one row per pupil on the client.
  static QString formerPupilsSelect(bool withClass) {
    return QStringLiteral(
               "SELECT DISTINCT ANA.iAnaId, ANA.sAnaCognome, ANA.sAnaNome, ANA.dAnaNascita, ANA.sAnaCodFiscale, "
               "ANA.iIOCtrlCode, ANA.sAnaCognomeNomeIdx, ANA.iSrpcID, ANA.iSrpcID AS iSrpcIDCom, ANA.iSrpcID AS "
               "iSrpcIDSta, SRPC.icomid, SRPC.istaid, ANACAG.iAnaCagId, ANACAG.sAnaCagCode, CAG.iCagId, "
               "CAG.sCagLDescZefro, SEX.sSexSDesc, ANASTC.iAnaStcId, ANASTC.iStcSexId, ANA.iVomID, VOM.sVomDesc, ") +
           (withClass ? QStringLiteral("cls.IDWGSEDID, cls.IDWGID, cls.SCLSDESC AS SCLSDESC, ANA.ISEXID, "
                                       "ANA.LANACONSPRIVACY, ANA.SANAPWPERT, sed.SSEDMECCOD, ")
                      : QStringLiteral("NULL AS IDWGSEDID, NULL AS IDWGID, NULL AS SCLSDESC, ANA.ISEXID, "
                                       "ANA.LANACONSPRIVACY, ANA.SANAPWPERT, ")) +
           QStringLiteral(
               "'kqb_ANA_ALU_Select' AS qid, 0 AS TheEnd FROM TANA_ANAGRAFICHE ana "
               "INNER JOIN TANACAG anacag ON ana.iAnaId = anacag.iAnaId "
               "INNER JOIN TCAG_ANACATEG cag ON cag.iCagId = anacag.iCagId "
               "LEFT JOIN TVOM_VIVOMORTO vom ON vom.iVomID = ana.iVomID "
               "LEFT JOIN TSIT_SITUAZIONI sit ON ana.IANAID = sit.IANAID "
               "LEFT JOIN TCLSPST clspst ON clspst.ICLSPSTID = sit.ICLSPSTID "
               "LEFT JOIN VCLS_CLASSI cls ON cls.ICLSID = clspst.ICLSID "
               "LEFT JOIN TANASTC anastc ON ana.iAnaId = anastc.iAnaId "
               "LEFT JOIN TSTCSEX stcsex ON stcsex.iStcSexId = anastc.iStcSexId "
               "LEFT JOIN TSTCNEW stcnew ON stcnew.iStcNewId = stcsex.iStcNewId "
               "LEFT JOIN TSEX_SESSO sex ON sex.iSexId = ana.iSexId "
               "LEFT JOIN TSRPC srpc ON ana.isrpcid = srpc.isrpcid ") +
           (withClass ? QStringLiteral("LEFT JOIN VSED_SEDI sed ON sed.IDWGSEDID = cls.IDWGSEDID ") : QString()) +
           QStringLiteral("WHERE (ana.DDELETE IS NULL)");
  }
  // Every row of the statement, its columns joined, in the order read.
  QStringList rowsOf(const QString &sql) {
    TZfQuery q(db.get());
    q.SetSQL(sql);
    QStringList out;
    for (q.Open(); !q.Eof(); q.Next()) {
      QStringList row;
      for (int f = 0; f < q.FieldCount(); ++f) row << q.Fields(f).AsString();
      out << row.join(QLatin1Char('|'));
    }
    return out;
  }

  // Runs the wizard as the registry data module does; false when it was not applied.
  bool run(TAnaFilterCAGs categories, const TAnaFilterSpecList *specifics, const TDrive &drive, TAnaFilter *out) {
    TdmModAnaDB dm;
    dm.SetConnessione(db.get());
    TZfScriptedInteraction ui;
    ui.QueueModal([&](QDialog *dialog) {
      auto *w = qobject_cast<TfmAnaFilter *>(dialog);
      settle();
      if (w) drive(w);
      return IDCANCEL;
    });
    try {
      dm.AnaFilterDlgShow(categories, specifics);
    } catch (const EAbort &) {
      return false;
    }
    *out = dm.GetAnaFilter_Filtro();
    return true;
  }

  // Category, then "Imponi condizioni" (1) or "Nessuna condizione" (0).
  void startWith(TfmAnaFilter *w, int cagId, int conditions, QStringList *walked) {
    walked->append(page(w));
    chooseCategory(w, cagId);
    next(w, walked);
    w->rgCanInsert->SetItemIndex(conditions);
    next(w, walked);
  }

  void finish(TfmAnaFilter *w, QStringList *walked) {
    while (w->isVisible() && page(w) != QLatin1String("tsZ")) next(w, walked);
    if (w->isVisible()) w->buApply->click();
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("demo.fdb"));
    const ZfAdminResult made = ZfRunAdmin({"demo", path, "--persons", "300"});
    QVERIFY2(made.exit == 0, qPrintable(made.out + made.err));
    db = std::make_unique<TZfSQLConnection>();
    db->SetDatabase(path);
    db->Open();

    currentAns = scalar(db.get(), "SELECT FIRST 1 iAnsId FROM TANS_ANNISCOLAST ORDER BY iAnsValore DESC").toInt();
    previousAns = scalar(db.get(), "SELECT FIRST 1 SKIP 1 iAnsId FROM TANS_ANNISCOLAST ORDER BY iAnsValore DESC").toInt();
    yearStart = scalar(db.get(), QStringLiteral("SELECT dAnsZefroInizio FROM TANS_ANNISCOLAST WHERE iAnsId = %1").arg(currentAns)).toDate();
    classA = scalar(db.get(), QStringLiteral("SELECT FIRST 1 iClsId FROM TCLS_CLASSI WHERE dStart = '%1' ORDER BY "
                                            "iClsId DESC")
                                 .arg(yearStart.toString(Qt::ISODate)))
                 .toInt();
    siteA = scalar(db.get(), QStringLiteral("SELECT iDwgSedId FROM TCLS_CLASSI WHERE iClsId = %1").arg(classA)).toInt();
    QVERIFY(classA > 0 && siteA > 0);

    // A second main institute with one school, one site and one class of this year, attended by five pupils taken
    // from the first institute; one staff member works there.
    exec(db.get(), "INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc, sDowSDesc) VALUES (9100, 'Istituto Secondo', "
                   "'IIS Secondo')");
    exec(db.get(), "INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc, sDowSDesc) VALUES (9101, 'Liceo Secondo', "
                   "'Liceo Secondo')");
    exec(db.get(), "INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P) VALUES (9100, NULL, 9100)");
    exec(db.get(), "INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P) VALUES (9101, 9101, 9100)");
    exec(db.get(), "INSERT INTO TSED_SEDI (iSedId, sSedMecCod, sSedNomSDesc) VALUES (9100, 'BOPS99999Z', 'Secondo')");
    exec(db.get(), "INSERT INTO TDWGSED (iDwgSedId, iDwgId, iSedId) VALUES (9100, 9101, 9100)");
    exec(db.get(), QStringLiteral("INSERT INTO TCLS_CLASSI (iClsId, iAcsId, iSezId, iIndId, iDwgSedId, iClsOrdine, "
                                  "iDwgId, dStart) SELECT 9100, iAcsId, iSezId, iIndId, 9100, 1, 9101, dStart "
                                  "FROM TCLS_CLASSI WHERE iClsId = %1")
                       .arg(classA));
    exec(db.get(), QStringLiteral("INSERT INTO TCLSPST (iClsPstId, iPstId, iClsId) SELECT 9100, iPstId, 9100 FROM "
                                  "TCLSPST WHERE iClsId = %1 ROWS 1")
                       .arg(classA));
    exec(db.get(), QStringLiteral("UPDATE TSIT_SITUAZIONI SET iClsPstId = 9100 WHERE iSitId IN (SELECT FIRST 5 "
                                  "s.iSitId FROM TSIT_SITUAZIONI s JOIN TCLSPST cp ON cp.iClsPstId = s.iClsPstId "
                                  "WHERE cp.iClsId <> %1 AND s.dStart = '%2' ORDER BY s.iSitId)")
                       .arg(classA)
                       .arg(yearStart.toString(Qt::ISODate)));

    // A pupil of class A moved to another class of the institute during the year: the old placement is history, the
    // new one starts on the day of the move.
    const int moved = scalar(db.get(), QStringLiteral("SELECT MIN(s.iSitId) FROM TSIT_SITUAZIONI s JOIN TCLSPST cp ON "
                                                      "cp.iClsPstId = s.iClsPstId WHERE cp.iClsId = %1 AND "
                                                      "s.iSitOrdine = 1")
                                           .arg(classA))
                          .toInt();
    QVERIFY(moved > 0);
    exec(db.get(), QStringLiteral("UPDATE TSIT_SITUAZIONI SET iSitOrdine = 2 WHERE iSitId = %1").arg(moved));
    exec(db.get(), QStringLiteral("INSERT INTO TSIT_SITUAZIONI (iSitId, iAnaId, iClsPstId, dStart, iSitOrdine) SELECT "
                                  "9200, s.iAnaId, (SELECT FIRST 1 cp.iClsPstId FROM TCLSPST cp JOIN TCLS_CLASSI k ON "
                                  "k.iClsId = cp.iClsId WHERE k.dStart = '%2' AND k.iDwgId = 2 AND k.iClsId <> %3 "
                                  "ORDER BY cp.iClsPstId), DATEADD(30 DAY TO s.dStart), 1 FROM TSIT_SITUAZIONI s "
                                  "WHERE s.iSitId = %1")
                       .arg(moved)
                       .arg(yearStart.toString(Qt::ISODate))
                       .arg(classA));
    QCOMPARE(scalar(db.get(), "SELECT COUNT(*) FROM TSIT_SITUAZIONI WHERE iSitId = 9200 AND iClsPstId IS NOT NULL")
                 .toInt(),
             1);

    // Staff data the filter conditions select on.
    exec(db.get(), "INSERT INTO TCAL_CATLIQUID (iCalId, sCalSDesc, iCalZefroCode) VALUES (1, 'Ruolo', 1)");
    exec(db.get(), "INSERT INTO TCAL_CATLIQUID (iCalId, sCalSDesc, iCalZefroCode) VALUES (2, 'Supplenti', 2)");
    exec(db.get(), "INSERT INTO TQUAP_QUALPERS (iQuapId, sQuapLDesc, iQuapUserCode) VALUES (1, 'Titolare', 1)");
    exec(db.get(), "INSERT INTO TQUAP_QUALPERS (iQuapId, sQuapLDesc, iQuapUserCode) VALUES (2, 'Incaricato', 2)");
    const auto staffSet = [this](const QString &set, const char *code) {
      exec(db.get(), QStringLiteral("UPDATE TANAPER_PERSONALE SET %1 WHERE iAnaCagId = (SELECT iAnaCagId FROM TANACAG "
                                    "WHERE iCagId = 3 AND sAnaCagCode = '%2')")
                         .arg(set, QLatin1String(code)));
    };
    for (const char *code : {"0000000001", "0000000002", "0000000013"}) staffSet("iCalId = 1, iQuapId = 2", code);
    staffSet("iCalId = 2, iQuapId = 1", "0000000014");
    staffSet("iDwgId = 9100", "0000000015");
    // A surname with an apostrophe among the staff of the first institute, outside the codes above.
    exec(db.get(), "UPDATE TANA_ANAGRAFICHE SET sAnaCognome = 'D''AMBROSIO' WHERE iAnaId = (SELECT FIRST 1 ac.iAnaId "
                   "FROM TANACAG ac JOIN TANAPER_PERSONALE p ON p.iAnaCagId = ac.iAnaCagId WHERE ac.iCagId = 3 AND "
                   "p.iDwgId = 1 AND ac.sAnaCagCode BETWEEN '0000000006' AND '0000000011' ORDER BY ac.sAnaCagCode)");
    for (const char *code : {"0000000012", "0000000016"})
      exec(db.get(), QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCognome = 'Rossetti' WHERE iAnaId = %1")
                         .arg(staffId(code)));
    exec(db.get(), QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCognome = 'ROSA' WHERE iAnaId = %1")
                       .arg(staffId("0000000003")));
    exec(db.get(), "INSERT INTO TACOM_COMPENSI (iAcomId, iAnaPerId, iAnfId) SELECT 9000 + p.iAnaPerId, p.iAnaPerId, "
                   "(SELECT iAnfId FROM TANF_ANNIFINANZ WHERE iAnfValore = EXTRACT(YEAR FROM CURRENT_DATE) - 1) FROM "
                   "TANAPER_PERSONALE p JOIN TANACAG ac ON ac.iAnaCagId = p.iAnaCagId WHERE ac.sAnaCagCode IN "
                   "('0000000004', '0000000005') AND ac.iCagId = 3");
    // Two parents born from 1990 on.
    exec(db.get(), "UPDATE TANA_ANAGRAFICHE SET dAnaNascita = '1990-01-01' WHERE iAnaId = (SELECT MAX(iAnaId) FROM "
                   "TANACAG WHERE iCagId = 2)");
    exec(db.get(), "UPDATE TANA_ANAGRAFICHE SET dAnaNascita = '1992-05-10' WHERE iAnaId = (SELECT MAX(iAnaId) - 1 "
                   "FROM TANACAG WHERE iCagId = 2)");
    // A relative entered from a relation row has no civil status.
    exec(db.get(), "DELETE FROM TANASTC WHERE iAnaId = (SELECT MIN(iAnaId) FROM TANACAG WHERE iCagId = 2)");

    xgvmGlobalVar.SetConnection(db.get());
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnsId"), currentAns);
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), 2);  // the school of the first institute
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnfId"),
                            scalar(db.get(), "SELECT iAnfId FROM TANF_ANNIFINANZ WHERE iAnfValore = "
                                             "EXTRACT(YEAR FROM CURRENT_DATE)"));
    QpaRunUnitInitializations();
    QVERIFY(GetClass(QStringLiteral("TfmAnaFilter")));
  }

  void cleanupTestCase() {
    QpaRunUnitFinalizations();
    xgvmGlobalVar.SetConnection(nullptr);
    db.reset();
  }

  void pupilsOfATreeNode_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("displayKey");
    QTest::newRow("class") << int(ntCla) << classA << QStringLiteral("k.iClsId = %1").arg(classA) << "CLASSE";
    QTest::newRow("site") << int(ntSed) << siteA << QStringLiteral("k.iDwgSedId = %1").arg(siteA) << "SEDE";
    QTest::newRow("institute") << int(ntISub) << 2 << QStringLiteral("k.iDwgId = 2") << "ISTITUTO";
    QTest::newRow("main institute") << int(ntIMain) << 1 << QStringLiteral("k.iDwgId = 2") << "ISTITUTO";
    QTest::newRow("other main institute") << int(ntIMain) << 9100 << QStringLiteral("k.iDwgId = 9101") << "ISTITUTO";
  }

  void pupilsOfATreeNode() {
    QFETCH(int, type);
    QFETCH(int, value);
    QFETCH(QString, expected);
    QFETCH(QString, displayKey);
    QStringList walked;
    TAnaFilter filter;
    QVERIFY(run({afi_CAG_Alunni, afi_CAG_Tutori, afi_CAG_Personale}, nullptr,
                [&](TfmAnaFilter *w) {
                  startWith(w, afi_CAG_Alunni, 1, &walked);
                  QCOMPARE(w->cbAS->currentData().toInt(), currentAns);
                  QTreeWidgetItem *chosen = node(w, TNType(type), value);
                  QVERIFY(chosen);
                  w->tvISeCla->setCurrentItem(chosen);
                  next(w, &walked);
                  QVERIFY(displayLines(w).join(' ').contains(displayKey + QLatin1Char('=')));
                  finish(w, &walked);
                },
                &filter));
    QCOMPARE(walked, (QStringList{"tsA", "tsC", "tsTreeISC", "tsA_other", "tsX", "tsZ"}));
    QCOMPARE(filter.Categoria, afi_CAG_Alunni);
    QCOMPARE(filter.FilterType, filterMany);
    QVERIFY(filter.SqlSelect.contains(QLatin1String("sed.SSEDMECCOD")));
    QVERIFY(!filter.SqlWhere.contains(QLatin1Char('\r')) && !filter.SqlWhere.contains(QLatin1Char('\n')));
    QVERIFY(!filter.SqlSelect.contains(QLatin1Char('\n')));
    QVERIFY(filter.DenyActions.Contains(deaDenyAnaInsert));
    QCOMPARE(filter.iASStart, yearStart.year());
    QCOMPARE(filter.iASStop, yearStart.year() + 1);
    QCOMPARE(filter.iClsId, type == ntCla ? value : -1);
    const QSet<int> want = pupilsWhere(expected);
    QVERIFY(!want.isEmpty());
    QCOMPARE(idsOf(filter), want);
  }

  // The pupils' list reads one placement per pupil without DISTINCT: the same pupils as the statement it replaces,
  // every column the same where that statement gave one row per pupil, and where it gave two (two current
  // placements in one year) one row, of the later placement. On the demo with history: the moved pupil, a deleted
  // pupil, a deleted class, a pupil placed only last year, the pupils' category ended.
  void pupilsListHasOnePlacementPerPupil_data() {
    QTest::addColumn<int>("ansId");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("order");
    const QDate previousStart =
        scalar(db.get(), QStringLiteral("SELECT dAnsZefroInizio FROM TANS_ANNISCOLAST WHERE iAnsId = %1").arg(previousAns))
            .toDate();
    const int institute = scalar(db.get(), QStringLiteral("SELECT iDwgId FROM TCLS_CLASSI WHERE iClsId = %1").arg(classA)).toInt();
    const QString start = Date2Param(yearStart);
    QTest::newRow("school year") << currentAns << Format(AnaFilters[3], {start}) << AnaOrdersBy[0];
    QTest::newRow("school year by birth") << currentAns << Format(AnaFilters[3], {start}) << AnaOrdersBy[1];
    QTest::newRow("last year") << previousAns << Format(AnaFilters[3], {Date2Param(previousStart)}) << AnaOrdersBy[0];
    QTest::newRow("institute") << currentAns << Format(AnaFilters[4], {start, institute}) << AnaOrdersBy[0];
    QTest::newRow("site") << currentAns << Format(AnaFilters[15], {start, siteA}) << AnaOrdersBy[3];
    QTest::newRow("no school year") << 0 << QString() << AnaOrdersBy[0];
    QTest::newRow("no school year, surname") << 0 << Format(AnaFilters[6], {QStringLiteral("'R%'")}) << AnaOrdersBy[2];
  }

  void pupilsListHasOnePlacementPerPupil() {
    QFETCH(int, ansId);
    QFETCH(QString, fragment);
    QFETCH(QString, order);
    const QString start = Date2Param(yearStart);
    const auto pupilPlaced = [&](int skip) {
      return scalar(db.get(), QStringLiteral("SELECT FIRST 1 SKIP %1 s.iAnaId FROM TSIT_SITUAZIONI s JOIN TCLSPST cp ON "
                                             "cp.iClsPstId = s.iClsPstId WHERE s.iSitOrdine = 1 AND s.dStart = '%2' AND "
                                             "cp.iClsId NOT IN (%3, 9100) AND s.iSitId <> 9200 ORDER BY s.iSitId")
                                  .arg(skip)
                                  .arg(start)
                                  .arg(classA))
          .toInt();
    };
    const int twice = pupilPlaced(3);
    const int deleted = pupilPlaced(4);
    const int unplaced = pupilPlaced(5);
    const int inDeletedClass = pupilPlaced(6);
    QVERIFY(twice > 0 && deleted > 0 && unplaced > 0 && inDeletedClass > 0);
    const int deletedClass = scalar(db.get(), QStringLiteral("SELECT cp.iClsId FROM TSIT_SITUAZIONI s JOIN TCLSPST cp ON "
                                                             "cp.iClsPstId = s.iClsPstId WHERE s.iAnaId = %1 AND "
                                                             "s.dStart = '%2' AND s.iSitOrdine = 1")
                                                  .arg(inDeletedClass)
                                                  .arg(start))
                                 .toInt();
    // The second current placement is in another class of the same site, a week later.
    exec(db.get(), QStringLiteral("INSERT INTO TSIT_SITUAZIONI (iSitId, iAnaId, iClsPstId, dStart, iSitOrdine) SELECT "
                                  "9300, s.iAnaId, (SELECT FIRST 1 o.iClsPstId FROM TCLSPST o JOIN TCLS_CLASSI ok ON "
                                  "ok.iClsId = o.iClsId WHERE ok.iDwgSedId = k.iDwgSedId AND ok.dStart = k.dStart AND "
                                  "ok.iClsId NOT IN (k.iClsId, %3) ORDER BY o.iClsPstId), DATEADD(7 DAY TO s.dStart), 1 FROM "
                                  "TSIT_SITUAZIONI s JOIN TCLSPST cp ON cp.iClsPstId = s.iClsPstId JOIN TCLS_CLASSI k "
                                  "ON k.iClsId = cp.iClsId WHERE s.iAnaId = %1 AND s.dStart = '%2' AND s.iSitOrdine = 1")
                       .arg(twice)
                       .arg(start)
                       .arg(classA));
    exec(db.get(), QStringLiteral("UPDATE TANA_ANAGRAFICHE SET dDelete = CURRENT_DATE WHERE iAnaId = %1").arg(deleted));
    // Placed this year no longer: the placement moves out of every school year.
    exec(db.get(), QStringLiteral("UPDATE TSIT_SITUAZIONI SET dStart = DATEADD(5 YEAR TO dStart) WHERE iAnaId = %1 AND "
                                  "dStart = '%2'")
                       .arg(unplaced)
                       .arg(start));
    exec(db.get(), QStringLiteral("UPDATE TCLS_CLASSI SET dDelete = CURRENT_DATE WHERE iClsId = %1").arg(deletedClass));
    exec(db.get(), "UPDATE TCAG_ANACATEG SET dEnd = CURRENT_DATE WHERE iCagId = 1");
    const auto restore = qScopeGuard([&] {
      exec(db.get(), "DELETE FROM TSIT_SITUAZIONI WHERE iSitId = 9300");
      exec(db.get(), QStringLiteral("UPDATE TANA_ANAGRAFICHE SET dDelete = NULL WHERE iAnaId = %1").arg(deleted));
      exec(db.get(), QStringLiteral("UPDATE TSIT_SITUAZIONI SET dStart = DATEADD(-5 YEAR TO dStart) WHERE iAnaId = %1 AND "
                                    "dStart = DATEADD(5 YEAR TO CAST('%2' AS DATE))")
                         .arg(unplaced)
                         .arg(start));
      exec(db.get(), QStringLiteral("UPDATE TCLS_CLASSI SET dDelete = NULL WHERE iClsId = %1").arg(deletedClass));
      exec(db.get(), "UPDATE TCAG_ANACATEG SET dEnd = NULL WHERE iCagId = 1");
    });
    QCOMPARE(scalar(db.get(), "SELECT COUNT(*) FROM TSIT_SITUAZIONI WHERE iSitId = 9300 AND iClsPstId IS NOT NULL").toInt(), 1);

    TAnaFilterAnswers answers;
    answers.iCagId = afi_CAG_Alunni;
    answers.iAnsId = ansId;
    answers.Slots = {Format(AnaFilters[0], {int(afi_CAG_Alunni)}), fragment};
    answers.OrderClause = QStringLiteral(" ORDER BY ") + order;
    TAnaFilter filter;
    QVERIFY(AnaFilterBuild(answers, filter));
    // An institute or a site of the tree is read from its classes' placements.
    QCOMPARE(filter.SqlSelect.contains(QLatin1String("FROM TCLS_CLASSI unit")),
             fragment.contains(QLatin1String("CLS.idwgid=")) || fragment.contains(QLatin1String("CLS.idwgsedid=")));
    const QString where = answers.Slots.join(QLatin1Char(' ')) + answers.OrderClause;
    const QStringList before = rowsOf(formerPupilsSelect(ansId > 0) + QLatin1Char(' ') + where);
    const QString listed = PersonListStatement(db.get(), DeleteDblSpaces(filter.SqlSelect + QLatin1Char(' ') + filter.SqlWhere));
    QVERIFY(!listed.contains(QLatin1String("DISTINCT")));
    const QStringList after = rowsOf(listed);

    const auto key = [](const QString &row) { return row.section(QLatin1Char('|'), 0, 0).toInt(); };
    QMap<int, QStringList> former;
    for (const QString &row : before) former[key(row)] << row;
    QMap<int, QString> now;
    for (const QString &row : after) {
      QVERIFY2(!now.contains(key(row)), qPrintable(row));
      now[key(row)] = row;
    }
    QCOMPARE(QSet<int>(now.keyBegin(), now.keyEnd()), QSet<int>(former.keyBegin(), former.keyEnd()));
    QVERIFY(!now.isEmpty());
    QVERIFY(!now.contains(deleted));
    if (ansId == currentAns) QVERIFY(!now.contains(unplaced));
    if (ansId == 0 && fragment.isEmpty()) QVERIFY(now.contains(unplaced));
    for (auto it = former.constBegin(); it != former.constEnd(); ++it) {
      if (it->size() == 1) {
        QCOMPARE(now[it.key()], it->first());
        continue;
      }
      // Only the pupil placed twice had several rows, one per class; the later placement is the one listed.
      QCOMPARE(it.key(), twice);
      QCOMPARE(it->size(), 2);
      QVERIFY(it->contains(now[twice]));
      const QString laterClass = scalar(db.get(), "SELECT k.sClsDesc FROM TSIT_SITUAZIONI s JOIN TCLSPST cp ON "
                                                  "cp.iClsPstId = s.iClsPstId JOIN VCLS_CLASSI k ON k.iClsId = "
                                                  "cp.iClsId WHERE s.iSitId = 9300")
                                     .toString();
      QCOMPARE(now[twice].section(QLatin1Char('|'), 23, 23), laterClass);
    }
    if (ansId == currentAns && fragment == Format(AnaFilters[3], {start})) QCOMPARE(former.value(twice).size(), 2);
    // In the order asked for: the order's values come as the former list gave them.
    const int column = order.startsWith(QLatin1String("ANA.sAnaCognomeNomeIdx")) ? 6
                       : order.startsWith(QLatin1String("ANA.dAnaNascita"))      ? 3
                       : order.startsWith(QLatin1String("ANA.sAnaCodFiscale"))   ? 4
                                                                                 : 13;
    QStringList formerOrder, nowOrder;
    QSet<int> seen;
    for (const QString &row : before)
      if (!seen.contains(key(row))) {
        seen.insert(key(row));
        formerOrder << row.section(QLatin1Char('|'), column, column);
      }
    for (const QString &row : after) nowOrder << row.section(QLatin1Char('|'), column, column);
    QCOMPARE(nowOrder, formerOrder);
  }

  // The staff list without staff conditions runs without its staff rows and without DISTINCT: the same rows in the
  // same order as the statement it replaces, for a person with two staff rows and one with two compensations.
  void staffListGivesTheRowsOfItsDistinctStatement() {
    exec(db.get(), "INSERT INTO TANAPER_PERSONALE (iAnaPerId, iAnaCagId, iDwgId) SELECT 9400, iAnaCagId, 9101 FROM "
                   "TANACAG WHERE iCagId = 3 AND sAnaCagCode = '0000000007'");
    exec(db.get(), "INSERT INTO TACOM_COMPENSI (iAcomId, iAnaPerId, iAnfId) SELECT 9401, p.iAnaPerId, (SELECT MIN(iAnfId) "
                   "FROM TANF_ANNIFINANZ) FROM TANAPER_PERSONALE p JOIN TANACAG ac ON ac.iAnaCagId = p.iAnaCagId WHERE "
                   "ac.sAnaCagCode = '0000000004' AND ac.iCagId = 3");
    const auto restore = qScopeGuard([this] {
      exec(db.get(), "DELETE FROM TACOM_COMPENSI WHERE iAcomId = 9401");
      exec(db.get(), "DELETE FROM TANAPER_PERSONALE WHERE iAnaPerId = 9400");
    });
    const QString sql = LoadQueryStr(kqb_ANA_PER_Select()).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) +
                        Format(AnaFilters[0], {int(afi_CAG_Personale)}) + QStringLiteral(" ORDER BY ") + AnaOrdersBy[0];
    const QString listed = PersonListStatement(db.get(), sql);
    QVERIFY(!listed.contains(QLatin1String("DISTINCT")));
    QVERIFY(!listed.contains(QLatin1String("TACOM_COMPENSI")));
    const QStringList before = rowsOf(sql);
    const QStringList after = rowsOf(listed);
    QCOMPARE(QSet<QString>(after.begin(), after.end()), QSet<QString>(before.begin(), before.end()));
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.size(), scalar(db.get(), "SELECT COUNT(*) FROM TANACAG c JOIN TANA_ANAGRAFICHE a ON a.iAnaId = c.iAnaId "
                                            "WHERE c.iCagId = 3 AND a.dDelete IS NULL")
                               .toInt());
    const auto names = [](const QStringList &rows) {
      QStringList out;
      for (const QString &row : rows) out << row.section(QLatin1Char('|'), 6, 6);
      return out;
    };
    QCOMPARE(names(after), names(before));
  }

  // A class chosen in the tree is read from its placements: the same rows, every column, as the pupils' select with
  // the class condition, for every class of every year (the moved pupil's old placement included).
  void aClassIsReadFromItsPlacements() {
    const auto rows = [this](const QString &sql) {
      TZfQuery q(db.get());
      q.SetSQL(sql);
      QStringList out;
      for (q.Open(); !q.Eof(); q.Next()) {
        QStringList row;
        for (int f = 0; f < q.FieldCount(); ++f) row << q.Fields(f).AsString();
        out << row.join(QLatin1Char('|'));
      }
      out.sort();
      return out;
    };
    TZfQuery classes(db.get());
    classes.SetSQL(QStringLiteral("SELECT DISTINCT cp.iClsId FROM TCLSPST cp JOIN TSIT_SITUAZIONI s ON s.iClsPstId = "
                                  "cp.iClsPstId"));
    QList<int> keys;
    for (classes.Open(); !classes.Eof(); classes.Next()) keys << classes.Fields(0).AsInteger();
    QVERIFY(keys.contains(classA));
    int pupils = 0;
    for (const int cls : keys) {
      TAnaFilterAnswers answers;
      answers.iCagId = afi_CAG_Alunni;
      answers.iAnsId = currentAns;
      answers.iClsId = cls;
      answers.Slots = {Format(AnaFilters[0], {int(afi_CAG_Alunni)}), Format(AnaFilters[2], {cls})};
      answers.OrderClause = QStringLiteral(" ORDER BY ") + AnaOrdersBy[0];
      TAnaFilter filter;
      QVERIFY(AnaFilterBuild(answers, filter));
      QVERIFY(filter.SqlSelect.contains(QLatin1String("FROM TCLSPST clspst")));
      const QString where = answers.Slots.join(QLatin1Char(' ')) + answers.OrderClause;
      const QStringList before = rows(formerPupilsSelect(true) + QLatin1Char(' ') + where);
      QCOMPARE(rows(filter.SqlSelect + QLatin1Char(' ') + filter.SqlWhere), before);
      pupils += before.size();
    }
    QVERIFY(pupils > 100);
  }

  void pupilsWithoutConditions() {
    QStringList walked;
    TAnaFilter filter;
    QVERIFY(run({afi_CAG_Alunni, afi_CAG_Tutori}, nullptr,
                [&](TfmAnaFilter *w) {
                  // Enter on the category list goes on like "Avanti".
                  walked << page(w);
                  chooseCategory(w, afi_CAG_Alunni);
                  w->grCAG->setFocus();
                  QTest::keyClick(w->grCAG, Qt::Key_Return);
                  settle();
                  walked << page(w);
                  w->rgCanInsert->SetItemIndex(0);
                  next(w, &walked);
                  w->rgOrder->SetItemIndex(1);
                  finish(w, &walked);
                },
                &filter));
    QCOMPARE(walked, (QStringList{"tsA", "tsC", "tsX", "tsZ"}));
    QVERIFY(filter.SqlSelect.contains(QLatin1String("NULL AS IDWGSEDID")));
    QCOMPARE(filter.SqlWhere.simplified(), QStringLiteral("AND (CAG.iCagId = 1 ) ORDER BY ANA.dAnaNascita"));
    QVERIFY(filter.DenyActions.IsEmpty());
    QCOMPARE(filter.FilterType, filterMany);
    QCOMPARE(idsOf(filter), ids("SELECT iAnaId FROM TANACAG WHERE iCagId = 1"));
    QVERIFY(filter.Description.startsWith(QLatin1String("CATEGORIA=Alunni\r\nINSERIMENTO=consentito")));
  }

  void parentsByBirthYear_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("line");
    QTest::newRow(">= 1990") << ">=" << "1990" << "EXTRACT(YEAR FROM a.dAnaNascita) >= 1990"
                             << "ANNO DI NASCITA= (>= 1990)";
    QTest::newRow("< 1975") << "<" << "1975" << "EXTRACT(YEAR FROM a.dAnaNascita) < 1975"
                            << "ANNO DI NASCITA= (< 1975)";
    QTest::newRow("TUTTI") << "TUTTI" << "1990" << "1 = 1" << "ANNO DI NASCITA=TUTTI";
    QTest::newRow("no year") << "=" << "" << "1 = 1" << "ANNO DI NASCITA=";
  }

  void parentsByBirthYear() {
    QFETCH(QString, op);
    QFETCH(QString, year);
    QFETCH(QString, condition);
    QFETCH(QString, line);
    QStringList walked;
    TAnaFilter filter;
    QVERIFY(run({afi_CAG_Alunni, afi_CAG_Tutori}, nullptr,
                [&](TfmAnaFilter *w) {
                  startWith(w, afi_CAG_Tutori, 1, &walked);
                  w->cbBYop->setCurrentText(op);
                  QCOMPARE(w->mdBY->isEnabled(), op != QLatin1String("TUTTI"));
                  w->mdBY->setText(year);
                  next(w, &walked);
                  QVERIFY2(displayLines(w).contains(line), qPrintable(w->meDisplay->toPlainText()));
                  finish(w, &walked);
                },
                &filter));
    QCOMPARE(walked, (QStringList{"tsA", "tsC", "tsA_other", "tsX", "tsZ"}));
    QVERIFY(filter.SqlSelect.contains(QLatin1String("'kqb_ANA_Select' AS qid")));
    const QSet<int> want = ids(QStringLiteral("SELECT a.iAnaId FROM TANA_ANAGRAFICHE a JOIN TANACAG ac ON "
                                              "ac.iAnaId = a.iAnaId AND ac.iCagId = 2 WHERE %1")
                                   .arg(condition));
    QVERIFY(!want.isEmpty());
    QCOMPARE(idsOf(filter), want);
  }

  void staff_data() {
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("catLiq");
    QTest::addColumn<int>("qualif");
    QTest::addColumn<int>("docAta");
    QTest::addColumn<bool>("fltAnf");
    QTest::addColumn<QString>("condition");
    QTest::newRow("no condition") << "" << "" << "" << 0 << 0 << 0 << false << "1 = 1";
    QTest::newRow("ros, codes 12 to 40")
        << "ros" << "12" << "40" << 0 << 0 << 0 << false
        << "UPPER(a.sAnaCognome) STARTING WITH 'ROS' AND ac.sAnaCagCode BETWEEN '0000000012' AND '0000000040'";
    QTest::newRow("payroll category") << "" << "" << "" << 1 << 0 << 0 << false << "p.iCalId = 1";
    QTest::newRow("qualification") << "" << "" << "" << 0 << 1 << 0 << false << "p.iQuapId = 1";
    QTest::newRow("teacher or ATA") << "" << "" << "" << 0 << 0 << 2 << false << "p.iDctId = 2";
    QTest::newRow("financial year")
        << "" << "" << "" << 0 << 0 << 0 << true
        << "EXISTS (SELECT 1 FROM TACOM_COMPENSI c JOIN TANF_ANNIFINANZ f ON f.iAnfId = c.iAnfId WHERE "
           "c.iAnaPerId = p.iAnaPerId AND f.iAnfValore = EXTRACT(YEAR FROM CURRENT_DATE) - 1)";
    QTest::newRow("surname with an apostrophe") << "d'amb" << "" << "" << 0 << 0 << 0 << false
                                                << "a.sAnaCognome STARTING WITH 'D''AMB'";
    QTest::newRow("injection") << "' OR '1'='1" << "" << "" << 0 << 0 << 0 << false << "1 = 0";
  }

  void staff() {
    QFETCH(QString, surname);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, catLiq);
    QFETCH(int, qualif);
    QFETCH(int, docAta);
    QFETCH(bool, fltAnf);
    QFETCH(QString, condition);
    const auto specifics = specificsOf(afi_CAG_Personale, fltAnf ? TAnaFilterSpecifics{afdlgFltAnf}
                                                                  : TAnaFilterSpecifics{});
    const int lastYear = QDate::currentDate().year() - 1;
    QStringList walked;
    QStringList display;
    QString fragment;
    TAnaFilter filter;
    QVERIFY(run({afi_CAG_Alunni, afi_CAG_Personale}, specifics.get(),
                [&](TfmAnaFilter *w) {
                  startWith(w, afi_CAG_Personale, 1, &walked);
                  // The host's current financial year is preselected; choose last year's.
                  QCOMPARE(w->xdsWiz->DataSet()->FieldByName("ianfvalore").AsInteger(), lastYear + 1);
                  QVERIFY(w->xdsWiz->DataSet()->Locate(QStringLiteral("ianfvalore"), lastYear));
                  next(w, &walked);
                  QTest::keyClicks(w->edCognome, surname);
                  QTest::keyClicks(w->edMatrFrom, from);
                  QTest::keyClicks(w->edMatrTo, to);
                  if (catLiq) chooseLookup(w->cbCatLiq, catLiq);
                  if (qualif) chooseLookup(w->cbQualif, qualif);
                  if (docAta) chooseLookup(w->cbDocAta, docAta);
                  next(w, &walked);
                  display = displayLines(w);
                  fragment = w->FragmentSlots().value(3);
                  finish(w, &walked);
                },
                &filter));
    QCOMPARE(walked, (QStringList{"tsA", "tsC", "tsA_Anf", "TsPer", "tsX", "tsZ"}));
    QVERIFY(filter.SqlSelect.contains(QLatin1String("TANAPER_PERSONALE ANAPER")));
    // Staff rows are kept under the institute as a whole, not under the school chosen in the host.
    QVERIFY(fragment.endsWith(QLatin1String(" AND (ANAPER.IDWGID= 1) ")));
    QCOMPARE(fragment.contains(QLatin1String("ACOM.IANFID")), fltAnf);
    if (from == QLatin1String("12")) {
      QVERIFY(fragment.contains(QLatin1String("LIKE UPPER('ros%')")));
      QVERIFY(fragment.contains(QLatin1String(">= '0000000012'")));
      QVERIFY(fragment.contains(QLatin1String("<= '0000000040'")));
      QVERIFY(display.contains(QStringLiteral("COGNOME=Inizia per ros")));
      QVERIFY(display.contains(QStringLiteral("MATRICOLA= <=40")));
      QVERIFY(!display.contains(QStringLiteral("MATRICOLA= >=12")));
    }
    const QSet<int> want = staffWhere(condition);
    if (condition != QLatin1String("1 = 0")) QVERIFY(!want.isEmpty());
    QCOMPARE(idsOf(filter), want);
    QVERIFY(!idsOf(filter).contains(staffId("0000000015")));
  }

  // An institute setting the staff step cannot use is reported and the step is not left; the surname typed stays
  // and goes into the filter once the setting is right.
  void staffWithAnInstituteThatIsNoNumber() {
    const auto restore = qScopeGuard([] { xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), 2); });
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), QStringLiteral("2x"));
    const auto specifics = specificsOf(afi_CAG_Personale, TAnaFilterSpecifics{});
    QStringList walked;
    QStringList shown;
    QString stayed;
    QString fragment;
    TAnaFilter filter;
    QVERIFY(run({afi_CAG_Alunni, afi_CAG_Personale}, specifics.get(),
                [&](TfmAnaFilter *w) {
                  startWith(w, afi_CAG_Personale, 1, &walked);
                  next(w, &walked);
                  QTest::keyClicks(w->edCognome, QStringLiteral("ros"));
                  {
                    TZfScriptedInteraction answers;
                    next(w);
                    shown = answers.MessageTexts();
                  }
                  stayed = page(w);
                  xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), 2);
                  next(w, &walked);
                  fragment = w->FragmentSlots().value(3);
                  finish(w, &walked);
                },
                &filter));
    QCOMPARE(shown, QStringList{QStringLiteral("Impossibile filtrare il personale per istituto: l'istituto corrente "
                                               "(\"2x\") non è un codice numerico.\nVerificare le impostazioni del "
                                               "programma.")});
    QCOMPARE(stayed, QStringLiteral("TsPer"));
    QVERIFY2(fragment.contains(QLatin1String("LIKE UPPER('ros%')")), qPrintable(fragment));
    QVERIFY2(fragment.endsWith(QLatin1String(" AND (ANAPER.IDWGID= 1) ")), qPrintable(fragment));
    QCOMPARE(idsOf(filter), staffWhere(QStringLiteral("UPPER(a.sAnaCognome) STARTING WITH 'ROS'")));
  }

  void skippedFinancialYear_data() {
    QTest::addColumn<bool>("hostHasOne");
    QTest::newRow("host's current year") << true;
    QTest::newRow("no current year") << false;
  }

  void skippedFinancialYear() {
    QFETCH(bool, hostHasOne);
    const QVariant current = xgvmGlobalVar.GetValues(QStringLiteral("ZFUP_AnfId"));
    if (!hostHasOne) xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnfId"), QVariant());
    const auto specifics = specificsOf(afi_CAG_Personale, {afdlgSkipANF, afdlgFltAnf});
    int anfId = 0;
    QString fragment;
    QStringList display;
    TAnaFilter filter;
    const bool applied = run({afi_CAG_Personale, afi_CAG_Alunni}, specifics.get(),
                             [&](TfmAnaFilter *w) {
                               QStringList walked;
                               startWith(w, afi_CAG_Personale, 1, &walked);
                               // The financial year is passed over by itself.
                               QCOMPARE(page(w), QStringLiteral("TsPer"));
                               anfId = w->FinancialYearId();
                               next(w);
                               fragment = w->FragmentSlots().value(3);
                               display = displayLines(w);
                               finish(w, &walked);
                             },
                             &filter);
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnfId"), current);
    QVERIFY(applied);
    QCOMPARE(anfId, hostHasOne ? current.toInt() : -1);
    QCOMPARE(fragment.contains(QStringLiteral("ACOM.IANFID= %1").arg(current.toInt())), hostHasOne);
    QCOMPARE(fragment.contains(QLatin1String("ACOM.IANFID")), hostHasOne);
    QVERIFY(display.contains(hostHasOne ? QStringLiteral("ANNO FINANZIARIO=%1").arg(QDate::currentDate().year())
                                        : QStringLiteral("ANNO FINANZIARIO=")));
    QCOMPARE(idsOf(filter), staffWhere(hostHasOne ? QStringLiteral("EXISTS (SELECT 1 FROM TACOM_COMPENSI c WHERE "
                                                                     "c.iAnaPerId = p.iAnaPerId AND c.iAnfId = %1)")
                                                          .arg(current.toInt())
                                                    : QStringLiteral("1 = 1")));
  }

  void preselections_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("conditions");
    QTest::addColumn<int>("order");
    const auto bits = [](TAnaFilterSpecifics set) { return int(set.ToBits()); };
    QTest::newRow("none") << 0 << 1 << 0;
    QTest::newRow("afdlgInsYES") << bits({afdlgInsYES}) << 0 << 0;
    QTest::newRow("afdlgInsNO wins") << bits({afdlgInsNO, afdlgInsYES}) << 1 << 0;
    QTest::newRow("birth date") << bits({afdlgOrder_DN}) << 1 << 1;
    QTest::newRow("registry code") << bits({afdlgOrder_Code}) << 1 << 3;
    QTest::newRow("first order flag wins") << bits({afdlgOrder_Code, afdlgOrder_CF, afdlgOrder_DN}) << 1 << 1;
  }

  void preselections() {
    QFETCH(int, flags);
    QFETCH(int, conditions);
    QFETCH(int, order);
    const auto specifics = specificsOf(afi_CAG_Tutori, TAnaFilterSpecifics::FromBits(quint32(flags)));
    int shownConditions = -2;
    int shownOrder = -2;
    TAnaFilter filter;
    run({afi_CAG_Tutori, afi_CAG_Alunni}, specifics.get(),
        [&](TfmAnaFilter *w) {
          chooseCategory(w, afi_CAG_Tutori);
          next(w);
          shownConditions = w->rgCanInsert->ItemIndex();
          w->rgCanInsert->SetItemIndex(0);
          next(w);
          shownOrder = w->rgOrder->ItemIndex();
        },
        &filter);
    QCOMPARE(shownConditions, conditions);
    QCOMPARE(shownOrder, order);
  }

  void stepsPassedOver() {
    const auto specifics =
        specificsOf(afi_CAG_Tutori, {afdlgSkipCnd, afdlgInsNO, afdlgSkipOther, afdlgSkipOrder, afdlgOrder_DN});
    QString reached;
    TAnaFilter filter;
    QVERIFY(run({afi_CAG_Tutori}, specifics.get(),
                [&](TfmAnaFilter *w) {
                  reached = page(w);
                  w->buApply->click();
                },
                &filter));
    QCOMPARE(reached, QStringLiteral("tsZ"));
    QCOMPARE(filter.SqlWhere.simplified(), QStringLiteral("AND (CAG.iCagId = 2 ) ORDER BY ANA.dAnaNascita"));
    QVERIFY(filter.DenyActions.Contains(deaDenyAnaInsert));
    QCOMPARE(filter.Description, QStringLiteral("CATEGORIA=Genitori/Tutori\r\nANNO DI NASCITA=TUTTI\r\n"
                                                "INSERIMENTO=non consentito\r\nORDINE=Data di nascita"));
  }

  void categoryWithoutStepsOfItsOwn() {
    QStringList walked;
    TAnaFilter filter;
    QVERIFY(run({afi_CAG_Tutori, afi_CAG_Altro}, nullptr,
                [&](TfmAnaFilter *w) {
                  startWith(w, afi_CAG_Altro, 1, &walked);
                  finish(w, &walked);
                },
                &filter));
    QCOMPARE(walked, (QStringList{"tsA", "tsC", "tsX", "tsZ"}));
    QCOMPARE(filter.Categoria, afi_CAG_Altro);
    QVERIFY(filter.DenyActions.Contains(deaDenyAnaInsert));
    QCOMPARE(filter.SqlWhere.simplified(), QStringLiteral("AND (CAG.iCagId = 5 ) ORDER BY ANA.sAnaCognomeNomeIdx"));
    QCOMPARE(idsOf(filter), ids("SELECT iAnaId FROM TANACAG WHERE iCagId = 5"));
  }

  void personWithoutCivilStatusHasSex() {
    TAnaFilter filter;
    QVERIFY(run({afi_CAG_Tutori}, nullptr,
                [&](TfmAnaFilter *w) {
                  QStringList walked;
                  w->rgCanInsert->SetItemIndex(0);
                  next(w);
                  finish(w, &walked);
                },
                &filter));
    const int relative = scalar(db.get(), "SELECT MIN(iAnaId) FROM TANACAG WHERE iCagId = 2").toInt();
    TZfQuery q(db.get());
    q.SetSQL(filter.SqlSelect + QStringLiteral(" AND ANA.iAnaId = %1").arg(relative));
    q.Open();
    QVERIFY(!q.Eof());
    QVERIFY(q.FieldByName(QStringLiteral("iAnaStcId")).IsNull());
    QCOMPARE(q.FieldByName(QStringLiteral("sSexSDesc")).AsString(),
             scalar(db.get(), "SELECT x.sSexSDesc FROM TSEX_SESSO x JOIN TANA_ANAGRAFICHE a ON a.iSexId = x.iSexId "
                              "WHERE a.iAnaId = " + QString::number(relative))
                 .toString());
  }

  void forcedCategoryStep_data() {
    QTest::addColumn<bool>("noSkip");
    QTest::newRow("passed over") << false;
    QTest::newRow("afdlgNoSkipCAGChoose") << true;
  }

  void forcedCategoryStep() {
    QFETCH(bool, noSkip);
    const auto specifics =
        specificsOf(afi_CAG_Tutori, noSkip ? TAnaFilterSpecifics{afdlgNoSkipCAGChoose} : TAnaFilterSpecifics{});
    QString shown;
    int single = 0;
    TAnaFilter filter;
    QVERIFY(!run({afi_CAG_Tutori}, specifics.get(),
                 [&](TfmAnaFilter *w) {
                   shown = page(w);
                   single = w->SingleCategory();
                   if (noSkip) QCOMPARE(w->xdsWiz->DataSet()->FieldByName("iCagId").AsInteger(), 2);
                 },
                 &filter));
    QCOMPARE(single, 2);
    QCOMPARE(shown, noSkip ? QStringLiteral("tsA") : QStringLiteral("tsC"));
  }

  void backToAForcedStep() {
    QStringList pages;
    TAnaFilter filter;
    QVERIFY(run({afi_CAG_Tutori}, nullptr,
                [&](TfmAnaFilter *w) {
                  pages << page(w);
                  prior(w);
                  pages << page(w) << QString::number(w->CurrentStep());
                  QStringList walked;
                  w->rgCanInsert->SetItemIndex(0);
                  next(w);
                  finish(w, &walked);
                },
                &filter));
    // The automatic move back from the category step is refused and the wizard moves on again by itself.
    QCOMPARE(pages, (QStringList{"tsC", "tsC", "1"}));
    QCOMPARE(filter.Categoria, afi_CAG_Tutori);
  }

  void goingBackDropsLaterConditions() {
    TAnaFilter filter;
    QVERIFY(run({afi_CAG_Tutori, afi_CAG_Alunni}, nullptr,
                [&](TfmAnaFilter *w) {
                  QStringList walked;
                  startWith(w, afi_CAG_Tutori, 1, &walked);
                  w->cbBYop->setCurrentText(QStringLiteral(">="));
                  w->mdBY->setText(QStringLiteral("1990"));
                  next(w);
                  QCOMPARE(page(w), QStringLiteral("tsX"));
                  prior(w);
                  prior(w);
                  QCOMPARE(page(w), QStringLiteral("tsC"));
                  w->rgCanInsert->SetItemIndex(0);
                  next(w, &walked);
                  finish(w, &walked);
                },
                &filter));
    QVERIFY(!filter.SqlWhere.contains(QLatin1String("EXTRACT")));
    QCOMPARE(filter.Description,
             QStringLiteral("CATEGORIA=Genitori/Tutori\r\nINSERIMENTO=consentito\r\nORDINE=Cognome e nome"));
    QVERIFY(filter.DenyActions.IsEmpty());
    QCOMPARE(idsOf(filter), ids("SELECT iAnaId FROM TANACAG WHERE iCagId = 2"));
  }

  void skipEndAppliesAtOnce() {
    const auto specifics = specificsOf(afi_CAG_Tutori, {afdlgSkipEnd, afdlgInsYES, afdlgOrder_CF, afdlgSkipOrder});
    bool closedByItself = false;
    TAnaFilter filter;
    QVERIFY(run({afi_CAG_Tutori}, specifics.get(),
                [&](TfmAnaFilter *w) {
                  QCOMPARE(page(w), QStringLiteral("tsC"));
                  QCOMPARE(w->rgCanInsert->ItemIndex(), 0);
                  next(w);  // order is passed over, the end applies
                  closedByItself = !w->isVisible();
                },
                &filter));
    QVERIFY(closedByItself);
    QVERIFY(filter.SqlWhere.contains(QLatin1String("ORDER BY ANA.sAnaCodFiscale")));
    QVERIFY(filter.DenyActions.IsEmpty());
  }

  void cancelLeavesTheEmptyRecord() {
    TdmModAnaDB dm;
    dm.SetConnessione(db.get());
    TfmAnaFilter w;
    w.SetDBDatamodule(&dm);
    w.SetCags({afi_CAG_Alunni, afi_CAG_Tutori}, nullptr);
    TZfScriptedInteraction ui;
    ui.QueueModal([&](QDialog *) {
      settle();
      chooseCategory(&w, 2);
      next(&w);
      w.buAbort->click();
      return IDCANCEL;
    });
    QCOMPARE(ZfShowModal(&w), IDCANCEL);
    const TAnaFilter filter = w.Filter();
    QCOMPARE(filter.Categoria, afi_CAG_None);
    QCOMPARE(filter.FilterType, filterNone);
    QCOMPARE(filter.SqlSelect, LoadQueryStr(kqb_ANA_Select()));
    QVERIFY(filter.SqlWhere.isEmpty());

    // Through the data module: the silent abort, and the filter stack is left alone.
    TAnaFilter unused;
    QVERIFY(!run({afi_CAG_Tutori}, nullptr, [](TfmAnaFilter *w) { w->buAbort->click(); }, &unused));
  }

  void treeFollowsTheSchoolYear() {
    int classesNow = 0;
    int classesBefore = 0;
    QString nodeView;
    RNDes selected;
    TAnaFilter filter;
    run({afi_CAG_Alunni}, nullptr,
        [&](TfmAnaFilter *w) {
          w->rgCanInsert->SetItemIndex(1);
          next(w);
          QCOMPARE(page(w), QStringLiteral("tsTreeISC"));
          selected = TfmAnaFilter::NodeData(w->tvISeCla->currentItem());
          const auto count = [w] {
            int n = 0;
            for (QTreeWidgetItemIterator it(w->tvISeCla); *it; ++it) n += TfmAnaFilter::NodeData(*it).NType == ntCla;
            return n;
          };
          classesNow = count();
          w->cbAS->setCurrentIndex(w->cbAS->findData(previousAns));
          classesBefore = count();
          QVERIFY(node(w, ntIMain, 9100));
          // The diagnostic view of the node chosen.
          w->tvISeCla->setCurrentItem(node(w, ntISub, 2));
          QTest::mouseClick(w->tvISeCla->viewport(), Qt::RightButton,
                            Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, QPoint(2, 2));
          nodeView = static_cast<TZfScriptedInteraction &>(ZfInteraction()).MessageTexts().value(0);
        },
        &filter);
    QCOMPARE(selected.NType, ntISub);
    QCOMPARE(selected.Value, 2);
    QCOMPARE(classesNow, scalar(db.get(), "SELECT COUNT(*) FROM TCLS_CLASSI WHERE dStart = '" + yearStart.toString(Qt::ISODate) + "'").toInt());
    QCOMPARE(classesBefore, scalar(db.get(), "SELECT COUNT(*) FROM TCLS_CLASSI c JOIN TANS_ANNISCOLAST a ON "
                                             "a.dAnsZefroInizio = c.dStart WHERE a.iAnsId = " +
                                                 QString::number(previousAns))
                                .toInt());
    QVERIFY(classesNow > 0 && classesBefore > 0);
    QCOMPARE(nodeView, QStringLiteral("Campo: IDWGID\nValore: 2"));
  }

  void treeNeedsASchoolYear() {
    QString stayed;
    QStringList messages;
    TAnaFilter filter;
    run({afi_CAG_Alunni}, nullptr,
        [&](TfmAnaFilter *w) {
          w->rgCanInsert->SetItemIndex(1);
          next(w);
          w->cbAS->setCurrentIndex(-1);
          next(w);
          stayed = page(w);
          messages = static_cast<TZfScriptedInteraction &>(ZfInteraction()).MessageTexts();
        },
        &filter);
    QCOMPARE(stayed, QStringLiteral("tsTreeISC"));
    QVERIFY(messages.contains(QStringLiteral("Scegliere l'anno scolastico.")));
  }

  void categoryList_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<int>("single");
    QTest::newRow("pupils and staff") << int(TAnaFilterCAGs{afi_CAG_Alunni, afi_CAG_Personale}.ToBits()) << "0,1,3"
                                      << -1;
    QTest::newRow("none") << 0 << "0" << -1;
    QTest::newRow("staff only") << int(TAnaFilterCAGs{afi_CAG_Personale}.ToBits()) << "0,3" << 3;
  }

  void categoryList() {
    QFETCH(int, bits);
    QFETCH(QString, ids);
    QFETCH(int, single);
    TfmAnaFilter w;
    w.SetCags(TAnaFilterCAGs::FromBits(quint8(bits)), nullptr);
    QVERIFY(w.CagListSql().endsWith(QStringLiteral("(CAG.iCagID IN ( %1 ))").arg(ids)));
    QCOMPARE(w.SingleCategory(), single);
  }

  void aFilterWithoutCategoryIsNotApplied() {
    TAnaFilterAnswers answers;
    answers.iCagId = 7;
    TAnaFilter filter;
    filter.SqlWhere = QStringLiteral("untouched");
    QVERIFY(!AnaFilterBuild(answers, filter));
    QCOMPARE(filter.SqlWhere, QStringLiteral("untouched"));
    answers.iCagId = afi_CAG_Personale;
    answers.Slots = {QString(), QStringLiteral(" AND (CAG.iCagId = 3 ) "), QString()};
    QVERIFY(AnaFilterBuild(answers, filter));
    QVERIFY(!filter.SqlWhere.contains(QLatin1Char('\r')) && !filter.SqlWhere.contains(QLatin1Char('\n')));
    QCOMPARE(filter.SqlWhere.simplified(), QStringLiteral("AND (CAG.iCagId = 3 )"));
  }

  // The end page says in one sentence what the filter shows: the school year, the class with its site (a class
  // name is the same in every site), the birth years, the order, and that no person can be added.
  void endPageSaysTheFilterInASentence() {
    const QString year =
        scalar(db.get(), QStringLiteral("SELECT sAnsAnnoDesc FROM VANS_ANNISCOLAST WHERE iAnsId = %1").arg(currentAns))
            .toString();
    const QString cls =
        scalar(db.get(), QStringLiteral("SELECT sClsDesc FROM VCLS_CLASSI WHERE iClsId = %1").arg(classA)).toString();
    const QString site = scalar(db.get(), QStringLiteral("SELECT s.sSedMecCod || ' - ' || s.sSedNomSDesc FROM "
                                                         "VSED_SEDI s JOIN VCLS_CLASSI c ON c.iDwgSedId = "
                                                         "s.iDwgSedId WHERE c.iClsId = %1")
                                             .arg(classA))
                             .toString();
    QString summary;
    TAnaFilter filter;
    QStringList walked;
    QVERIFY(run({afi_CAG_Alunni, afi_CAG_Tutori}, nullptr,
                [&](TfmAnaFilter *w) {
                  startWith(w, afi_CAG_Alunni, 1, &walked);
                  w->tvISeCla->setCurrentItem(node(w, ntCla, classA));
                  next(w);
                  w->cbBYop->setCurrentText(QStringLiteral(">="));
                  w->mdBY->setText(QStringLiteral("2000"));
                  next(w);
                  w->rgOrder->SetItemIndex(1);
                  next(w);
                  QCOMPARE(page(w), QStringLiteral("tsZ"));
                  QVERIFY(w->laSummary->isVisible());
                  summary = w->laSummary->text();
                  w->buApply->click();
                },
                &filter));
    QCOMPARE(summary, QStringLiteral("Alunni dell'anno scolastico %1, della classe %2 (sede %3), nati nel 2000 o "
                                     "dopo, in ordine di data di nascita. Non si inseriscono nuove persone: il filtro "
                                     "impone condizioni.")
                          .arg(year, cls, site));
    QCOMPARE(QpaFilterSentence(filter.Description), summary);
  }

  void filterSentence_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("no conditions") << "CATEGORIA=Genitori/Tutori\r\nINSERIMENTO=consentito\r\nORDINE=Cognome e nome"
                                   << "Genitori/Tutori in ordine di cognome e nome. Si possono inserire nuove persone.";
    QTest::newRow("staff") << "CATEGORIA=Personale\r\nANNO FINANZIARIO=2026\r\nCOGNOME=Inizia per ros\r\n"
                              "MATRICOLA= <=40\r\nTIPO =Docente\r\nINSERIMENTO=non consentito\r\n"
                              "ORDINE=Codice anagrafico"
                           << "Personale dell'anno finanziario 2026, con il cognome che inizia per \u00abros\u00bb, "
                              "con codice anagrafico fino a 40, di tipo Docente, in ordine di codice anagrafico. Non "
                              "si inseriscono nuove persone: il filtro impone condizioni.";
    QTest::newRow("site, every birth year") << "CATEGORIA=Alunni\nANNO SCOLASTICO=2026/2027\nSEDE=RMEE000001 - Plesso"
                                               "\nANNO DI NASCITA=TUTTI"
                                            << "Alunni dell'anno scolastico 2026/2027, della sede RMEE000001 - Plesso.";
    QTest::newRow("a guardian's own filter") << "GENITORE / TUTORE dell'alunno:\n\nROSSI  ANNA"
                                             << "GENITORE / TUTORE dell'alunno:\n\nROSSI  ANNA";
  }
  void filterSentence() {
    QFETCH(QString, description);
    QFETCH(QString, sentence);
    QCOMPARE(QpaFilterSentence(description), sentence);
  }

  // Tab on every page of the pupils' and the staff's paths visits only controls the user sees and can use, each
  // once a round, and comes back where it started; the control with the focus is the one the keys reach.
  void tabVisitsOnlyVisibleControls_data() {
    QTest::addColumn<int>("cagId");
    QTest::newRow("pupils") << int(afi_CAG_Alunni);
    QTest::newRow("staff") << int(afi_CAG_Personale);
  }
  void tabVisitsOnlyVisibleControls() {
    QFETCH(int, cagId);
    QStringList problems;
    QStringList pages;
    const auto walk = [&](TfmAnaFilter *w) {
      pages << page(w);
      QWidget *start = QApplication::focusWidget();
      if (!start || !w->isAncestorOf(start)) {
        problems << page(w) + QStringLiteral(": nessun controllo ha il fuoco");
        return;
      }
      QList<QWidget *> round;
      for (int i = 0; i < 40; ++i) {
        QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        // A list or text without a frame could not show that it has the focus.
        const auto *area = qobject_cast<QAbstractScrollArea *>(now);
        if (!now || !now->isVisible() || !now->isEnabled() || !w->isAncestorOf(now) ||
            (area && area->frameShape() == QFrame::NoFrame))
          problems << page(w) + QStringLiteral(": fermata invisibile ") + (now ? now->objectName() +
                                                                        QLatin1Char(' ') + now->metaObject()->className()
                                                                             : QStringLiteral("(nessuna)"));
        if (now == start && round.isEmpty()) {
          problems << page(w) + QStringLiteral(": il Tab resta su ") + start->objectName();
          return;
        }
        if (now == start) return;
        if (round.contains(now)) {
          QStringList names;
          for (QWidget *v : round) names << v->objectName();
          problems << page(w) + QStringLiteral(": il Tab non torna a ") + start->objectName() +
                          QStringLiteral(" (") + names.join(QLatin1Char(' ')) + QLatin1Char(')');
          return;
        }
        round << now;
      }
      problems << page(w) + QStringLiteral(": il Tab non torna al punto di partenza");
    };
    TAnaFilter filter;
    run({afi_CAG_Alunni, afi_CAG_Personale}, nullptr,
        [&](TfmAnaFilter *w) {
          walk(w);
          chooseCategory(w, cagId);
          next(w);
          walk(w);
          w->rgCanInsert->SetItemIndex(1);
          for (int i = 0; i < 5 && w->isVisible() && page(w) != QLatin1String("tsZ"); ++i) {
            next(w);
            walk(w);
          }
        },
        &filter);
    QVERIFY2(pages.contains(QStringLiteral("tsZ")), qPrintable(pages.join(QLatin1Char(' '))));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
  }

  void runSurvivesActivation() {
    TAnaFilter filter;
    QString after;
    QStringList display;
    QStringList modals;
    run({afi_CAG_Alunni, afi_CAG_Tutori}, nullptr,
        [&](TfmAnaFilter *w) {
          chooseCategory(w, 2);
          next(w);
          QWidget other;
          other.show();
          other.activateWindow();
          settle();
          w->activateWindow();
          settle();
          // A diagnostic view in between changes nothing either.
          QTest::mouseClick(w->meDisplay->viewport(), Qt::RightButton,
                            Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
          settle();
          after = page(w);
          display = displayLines(w);
          for (const auto &shown : static_cast<TZfScriptedInteraction &>(ZfInteraction()).History())
            if (shown.kind == TZfScriptedInteraction::Kind::Modal) modals << shown.text;
        },
        &filter);
    QCOMPARE(after, QStringLiteral("tsC"));
    QCOMPARE(display, (QStringList{"CATEGORIA=Genitori/Tutori"}));
    QCOMPARE(modals, (QStringList{"fmAnaFilter", "fmDbgInfo"}));
  }
};

QTEST_MAIN(TestAnaFilter)
#include "tst_qpaFmAnaFilter.moc"
