#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/db/ZfEventListener.h"
#include "host/db/ZfProgramRole.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"
#include "host/db/ZfStoredProc.h"
#include "host/db/ZfTransaction.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

QVariant value(TZfSQLConnection *c, const QString &sql, const QVariantList &args = {}) {
  TZfQuery q(c);
  q.SetSQL(sql);
  for (int i = 0; i < args.size(); ++i) q.Params().at(size_t(i)).SetValue(args[i]);
  q.Open();
  return q.Eof() ? QVariant() : q.Fields(0).Value();
}

int nextId(TZfSQLConnection *c, const QString &table) {
  TZfStoredProc p(c);
  p.SetStoredProcName(QStringLiteral("PYSETGETID"));
  p.ParamByName(QStringLiteral("STABLENAME")).SetAsString(table);
  p.ExecProc();
  return p.ParamByName(QStringLiteral("L_ICNTID")).AsInteger();
}

QVariant lastId(TZfSQLConnection *c, const QString &table) {
  return value(c, QStringLiteral("SELECT ICNTID FROM PYGETID(:t)"), {table});
}

}  // namespace

class TestSchema : public QObject {
  Q_OBJECT

 private slots:
  void everyObjectExists_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    const QStringList tables = {
        "TANA_ANAGRAFICHE", "TCAG_ANACATEG", "TANACAG", "TANASTC", "TSTCSEX", "TSTCOLD", "TSTCNEW", "TSEX_SESSO",
        "TVOM_VIVOMORTO", "TANAPER_PERSONALE", "TAPER_PERSONALE", "TACOM_COMPENSI", "TANF_ANNIFINANZ",
        "TCAL_CATLIQUID", "TQUAP_QUALPERS", "TDCT_DOCENTEATA", "TABT_ABITAZ", "TANAABT", "TABTLOC", "TLOC_LOCAZIONI",
        "TSRPC", "TCOM_COMUNI", "TPRO_PROVINCE", "TREG_REGIONI", "TSTA_STATI", "TCAP", "TFRAQUA", "TCOMCAP",
        "TTEL_TELEFONO", "TTNC_TELNUMCAT", "TEML_EMAIL", "TTET_TIPIEMLTEL", "TTETTEL", "TTETEML", "TANAGPT",
        "TGPT_GRADOPARENT", "TANAPTA", "TPTA_PATRIAPOTESTA", "TANATUT", "TTUT_TUTORATO", "TANACITT", "TANAPRF",
        "TPRFLEGPRF", "TPRFLEG", "TPRF_PROFESSIONI", "TANATSD", "TTSDLEGTSD", "TTSDLEG", "TTSD_TITOLOSTUDI",
        "TANACLSCON", "TANAGRP", "TANAREL", "TANAGRE", "TANASCHMTR", "TANS_ANNISCOLAST", "TSIT_SITUAZIONI",
        "TDWG_DATAOWNERGRP", "TCLS_CLASSI", "TCLSPST", "TCLSMATANA", "TMAT_MATERIE", "TMATRMA", "TPST_PIANISTUDIO",
        "TMATRMAPST", "TOAN_OREAN", "TADI_AREEDISCIP", "TCMA_CATEGMATERIA", "TACS_ANNICORSO", "TSEZ_SEZIONI",
        "TIND_INDIRIZZO", "TSPE_SPERIMENTAZ", "TSPZ_SPECSPER", "TDPL_DIPLOMI", "TCLD_CLAS_DEBITI", "TTSTUST",
        "TTST_TIPOSTANZA", "TUST_USOSTANZA", "TCNT_CONTATORI", "TZF_SCHEMAVERSION"};
    for (const QString &t : tables) QTest::newRow(qPrintable(t)) << "table" << t;
    for (const QString &v : {"VANS_ANNISCOLAST", "VCLS_CLASSI", "VMATPST", "VSED_SEDI", "VDOW_DATAOWNER"})
      QTest::newRow(qPrintable(QString(v))) << "view" << QString(v);
    for (const QString &p : {"PYSETGETID", "PYGETID", "PYSETGETGENID", "PYSETGENID", "PQPA_GET_EMLSVC",
                             "PQPA_GET_TELSVC", "PZFL_COMSTA", "PQPC_CLONECLASSE", "PQPC_CLONEPST"})
      QTest::newRow(qPrintable(QString(p))) << "procedure" << QString(p);
    for (const QString &g : {"GANACAG_1", "GANACAG_2", "GANACAG_3", "GANACAG_5"})
      QTest::newRow(qPrintable(QString(g))) << "generator" << QString(g);
  }

  void everyObjectExists() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    static ZfTestDatabase db;
    static auto c = db.Connect();
    QString sql;
    if (kind == QLatin1String("table"))
      sql = "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :n AND RDB$VIEW_BLR IS NULL";
    else if (kind == QLatin1String("view"))
      sql = "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :n AND RDB$VIEW_BLR IS NOT NULL";
    else if (kind == QLatin1String("procedure"))
      sql = "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :n";
    else
      sql = "SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :n";
    QCOMPARE(value(c.get(), sql, {name}).toInt(), 1);
  }

  void viewsOfferTheColumnsRead_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("columns");
    QTest::newRow("classes") << "VCLS_CLASSI"
                             << "iClsId, iClsOrdine, iDwgId, iDwgSedId, dStart_Cls, sAcsLDesc, sAcsSDesc, iAcsAnnoCorso, "
                                "sSezLDesc, sSezSDesc, sIndLDesc, sIndSDesc, sIndCodMin, sIndCod, sSpeDesc, sSpeCod, "
                                "sClsAnnoScol, sClsDesc";
    QTest::newRow("plan subjects") << "VMATPST"
                                   << "iPstId, iMatId, iMatRmaPstOrdine, iMatRmaPstnInseg, iTstUstId, sMatLDesc, "
                                      "sMatSDesc, sMatCodMin, sMatLDesc_p, sMatSDesc_p, sMatCodMin_p, sAdiLDesc, "
                                      "sAdiSDesc, sCmaDesc, sOanLDesc, iOanSettimanali, iOanAnnuali";
    QTest::newRow("sites") << "VSED_SEDI"
                           << "iDwgSedId, iSedId, iDwgId, sSedMecCod, sSedNomSDesc, dStart_Sed, dEnd_Sed, "
                              "dStart_DwgSed, dEnd_DwgSed, sSedMecCodSDesc, sSedNomLDesc, iComCapId";
    QTest::newRow("institutes") << "VDOW_DATAOWNER"
                                << "iDwgId, iDowId, iDowId_P, sDowLDesc, sDowSDesc, dStart_Dow, dEnd_Dow, dStart_Dwg, "
                                   "dEnd_Dwg, dStart_OtgDwg, dEnd_OtgDwg";
    QTest::newRow("school years") << "VANS_ANNISCOLAST" << "iAnsId, iAnsValore, sAnsAnnoDesc, dAnsInizio, dAnsFine";
  }

  void viewsOfferTheColumnsRead() {
    QFETCH(QString, view);
    QFETCH(QString, columns);
    static ZfTestDatabase db;
    static auto c = db.Connect();
    TZfQuery q(c.get());
    q.SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(columns, view));
    q.Open();
    QVERIFY(q.Eof());
  }

  void classViewNamesTheClass() {
    ZfTestDatabase db;
    db.Load(QStringLiteral("small_school.sql"));
    auto c = db.Connect();
    QCOMPARE(value(c.get(), QStringLiteral("SELECT sClsDesc FROM VCLS_CLASSI WHERE iClsId = 1701")).toString(),
             QStringLiteral("1A"));
    QCOMPARE(value(c.get(), QStringLiteral("SELECT sAnsAnnoDesc FROM VANS_ANNISCOLAST WHERE iAnsId = 901")).toString(),
             QStringLiteral("2024/2025"));
  }

  void countersAdvancePerTable() {
    ZfTestDatabase db;
    auto c = db.Connect();
    const int a = nextId(c.get(), QStringLiteral("TANA_ANAGRAFICHE"));
    const int b = nextId(c.get(), QStringLiteral("  tana_anagrafiche "));
    QCOMPARE(b, a + 1);
    QCOMPARE(lastId(c.get(), QStringLiteral("TANA_ANAGRAFICHE")).toInt(), b);
    // Another table keeps its own counter.
    const int other = nextId(c.get(), QStringLiteral("TANACAG"));
    QCOMPARE(lastId(c.get(), QStringLiteral("TANA_ANAGRAFICHE")).toInt(), b);
    QCOMPARE(lastId(c.get(), QStringLiteral("TANACAG")).toInt(), other);
    // Selecting from the procedure (in a save's transaction) advances it once, like executing it.
    TZfTransaction save(c.get());
    save.StartTransaction();
    QCOMPARE(value(c.get(), QStringLiteral("SELECT L_ICNTID FROM PYSETGETID('TANA_ANAGRAFICHE', NULL)")).toInt(), b + 1);
    save.Commit();
    QCOMPARE(nextId(c.get(), QStringLiteral("TANA_ANAGRAFICHE")), b + 2);
  }

  void countersStartAboveShippedKeys_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::newRow("places") << "TSRPC" << "iSrpcId";
    QTest::newRow("municipalities") << "TCOM_COMUNI" << "iComId";
    QTest::newRow("postal links") << "TCOMCAP" << "iComCapId";
    QTest::newRow("civil statuses") << "TSTCSEX" << "iStcSexId";
    QTest::newRow("kinship degrees") << "TGPT_GRADOPARENT" << "iGptId";
    QTest::newRow("contact uses") << "TTET_TIPIEMLTEL" << "iTetId";
  }

  void countersStartAboveShippedKeys() {
    QFETCH(QString, table);
    QFETCH(QString, key);
    static ZfTestDatabase db;
    static auto c = db.Connect();
    const int highest = value(c.get(), QStringLiteral("SELECT MAX(%1) FROM %2").arg(key, table)).toInt();
    QVERIFY(highest > 0);
    QVERIFY(nextId(c.get(), table) > highest);
  }

  void trackCounterStartsAboveOneMillion() {
    ZfTestDatabase db;
    auto c = db.Connect();
    QVERIFY(nextId(c.get(), QStringLiteral("TIND_INDIRIZZO")) > 1000000);
  }

  void twoConnectionsNeverShareAKey() {
    ZfTestDatabase db;
    auto first = db.Connect();
    auto second = db.Connect(2);
    // The first holds an open save: the second must neither wait for it nor get its keys.
    TZfTransaction open(first.get());
    open.StartTransaction();
    QSet<int> keys;
    for (int i = 0; i < 50; ++i) {
      const int a = nextId(first.get(), QStringLiteral("TANA_ANAGRAFICHE"));
      const int b = nextId(second.get(), QStringLiteral("TANA_ANAGRAFICHE"));
      QVERIFY(!keys.contains(a));
      keys.insert(a);
      QVERIFY(!keys.contains(b));
      keys.insert(b);
      QCOMPARE(lastId(first.get(), QStringLiteral("TANA_ANAGRAFICHE")).toInt(), a);
      QCOMPARE(lastId(second.get(), QStringLiteral("TANA_ANAGRAFICHE")).toInt(), b);
    }
    open.Rollback();
    // A key drawn in a save that was rolled back is never issued again.
    QVERIFY(!keys.contains(nextId(first.get(), QStringLiteral("TANA_ANAGRAFICHE"))));
    // A connection that drew nothing for a table reads no key of another connection's.
    auto third = db.Connect();
    QVERIFY(lastId(third.get(), QStringLiteral("TANA_ANAGRAFICHE")).isNull());
  }

  void generatorsByNameOnly() {
    ZfTestDatabase db;
    auto c = db.Connect();
    TZfStoredProc set(c.get());
    set.SetStoredProcName(QStringLiteral("PYSETGENID"));
    set.ParamByName(QStringLiteral("SYGENNAME")).SetAsString(QStringLiteral("GANACAG_1"));
    set.ParamByName(QStringLiteral("IYGENVALUE")).SetAsInteger(41);
    set.ExecProc();
    TZfStoredProc next(c.get());
    next.SetStoredProcName(QStringLiteral("PYSETGETGENID"));
    next.ParamByName(QStringLiteral("SYGENNAME")).SetAsString(QStringLiteral("ganacag_1"));
    next.ExecProc();
    QCOMPARE(next.ParamByName(QStringLiteral("LOC_IYGENVALUE")).AsInteger(), 42);

    for (const QString &bad : {QStringLiteral("GNOTHERE"),
                               QStringLiteral("GANACAG_1, 1) FROM RDB$DATABASE; --")}) {
      next.ParamByName(QStringLiteral("SYGENNAME")).SetAsString(bad);
      QVERIFY_THROWS_EXCEPTION(EZfError, next.ExecProc());
    }
    next.ParamByName(QStringLiteral("SYGENNAME")).SetAsString(QStringLiteral("GANACAG_1"));
    next.ExecProc();
    QCOMPARE(next.ParamByName(QStringLiteral("LOC_IYGENVALUE")).AsInteger(), 43);
  }

  void placeLabel_data() {
    QTest::addColumn<QVariant>("state");
    QTest::addColumn<QVariant>("sign");
    QTest::addColumn<QVariant>("municipality");
    QTest::addColumn<QString>("label");
    const QVariant null = ZfNullOf(TZfFieldType::String);
    QTest::newRow("municipality with sign") << QVariant("ITALIA") << QVariant("RM") << QVariant("ROMA") << "ROMA (RM)";
    QTest::newRow("no sign") << QVariant("GERMANIA") << null << QVariant("BERLINO") << "BERLINO";
    QTest::newRow("empty sign") << QVariant("GERMANIA") << QVariant("") << QVariant("BERLINO") << "BERLINO";
    QTest::newRow("no municipality") << QVariant("GERMANIA") << QVariant("EE") << null << "GERMANIA";
    QTest::newRow("empty municipality") << QVariant("FRANCIA") << null << QVariant("") << "FRANCIA";
    QTest::newRow("apostrophe") << QVariant("ITALIA") << QVariant("CE") << QVariant("SANT'ANGELO D'ALIFE")
                                << "SANT'ANGELO D'ALIFE (CE)";
  }

  void placeLabel() {
    QFETCH(QVariant, state);
    QFETCH(QVariant, sign);
    QFETCH(QVariant, municipality);
    QFETCH(QString, label);
    static ZfTestDatabase db;
    static auto c = db.Connect();
    QCOMPARE(value(c.get(), QStringLiteral("SELECT SCOMSTADESC FROM PZFL_COMSTA(:s, :p, :m)"), {state, sign, municipality})
                 .toString(),
             label);
  }

  void contactUsesAsOneText() {
    ZfTestDatabase db;
    db.Load(QStringLiteral("small_school.sql"));
    auto c = db.Connect();
    QCOMPARE(value(c.get(), QStringLiteral("SELECT slista FROM PQPA_GET_EMLSVC(2101, NULL, 2)")).toString(),
             QStringLiteral("Comunicazioni, Documenti"));
    QCOMPARE(value(c.get(), QStringLiteral("SELECT slista FROM PQPA_GET_TELSVC(2301, NULL, 2)")).toString(),
             QStringLiteral("Emergenze, SMS"));
    QCOMPARE(value(c.get(), QStringLiteral("SELECT slista FROM PQPA_GET_TELSVC(-1, NULL, 2)")).toString(), QString());
    // As the e-mail list reads it: one row per address with its uses.
    QCOMPARE(value(c.get(), QStringLiteral("SELECT ( SELECT slista FROM PQPA_GET_EMLSVC(eml.iemlid,NULL,2) ) AS sEmlSvc "
                                           "FROM teml_email eml WHERE (eml.ianaid = :iAnaID)"), {2001}).toString(),
             QStringLiteral("Comunicazioni, Documenti"));
  }

  // The person list's delete statements, in their order: the foreign keys must let them through.
  void personDeleteCascade() {
    const QStringList cascade = {
        "DELETE FROM TTEL_TELEFONO WHERE iAnaID = :ZFCURRID",
        "DELETE FROM TEML_EMAIL WHERE iAnaID = :ZFCURRID",
        "DELETE FROM tanapta x WHERE x.ianagptid IN ( SELECT anagpt.ianagptid FROM tanagpt anagpt WHERE (anagpt.ianaid like :ZFCURRID) )",
        "DELETE FROM tanatut x WHERE x.ianagptid IN ( SELECT anagpt.ianagptid FROM tanagpt anagpt WHERE (anagpt.ianaid like :ZFCURRID) )",
        "DELETE FROM TANAGPT WHERE iAnaID = :ZFCURRID",
        "DELETE FROM TANACLSCON WHERE iAnaID = :ZFCURRID",
        "DELETE FROM TANAPER_PERSONALE WHERE IANACAGID =:IANACAGID",
        "DELETE FROM TANAGRP WHERE iAnaID = :ZFCURRID",
        "DELETE FROM TANACAG WHERE iAnaID = :ZFCURRID",
        "DELETE FROM TANAREL WHERE iAnaID = :ZFCURRID",
        "DELETE FROM TANAGRE WHERE iAnaID = :ZFCURRID",
        "DELETE FROM TANACITT WHERE iAnaID = :ZFCURRID",
        "DELETE FROM tabtloc x WHERE x.ianaabtid IN ( SELECT anaabt.ianaabtid FROM tanaabt anaabt WHERE (anaabt.ianaid LIKE :ZFCURRID) )",
        "DELETE FROM TANAABT WHERE iAnaID = :ZFCURRID",
        "DELETE FROM TANASTC WHERE iAnaID = :ZFCURRID",
        "DELETE FROM TANATSD WHERE iAnaID = :ZFCURRID",
        "DELETE FROM TANAPRF WHERE iAnaID = :ZFCURRID",
        "DELETE FROM TANASCHMTR WHERE iAnaID = :ZFCURRID",
        "DELETE FROM TANA_ANAGRAFICHE WHERE iAnaID = :ZFCURRID"};
    ZfTestDatabase db;
    db.Load(QStringLiteral("small_school.sql"));
    auto c = db.Connect();
    auto remove = [&](int person, const QVariant &staffRow) {
      TZfTransaction t(c.get());
      t.StartTransaction();
      for (const QString &sql : cascade) {
        TZfQuery q(c.get());
        q.SetSQL(sql);
        if (TZfParam *p = q.FindParam(QStringLiteral("ZFCURRID"))) p->SetAsInteger(person);
        if (TZfParam *p = q.FindParam(QStringLiteral("IANACAGID"))) p->SetValue(staffRow);
        q.ExecSQL();
      }
      t.Commit();
    };
    auto rows = [&](const QString &sql) { return value(c.get(), sql).toInt(); };

    remove(2002, ZfNullOf(TZfFieldType::Integer));
    QCOMPARE(rows("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId = 2002"), 0);
    for (const QString &table : {"TANACAG", "TANAABT", "TANAGPT", "TANASTC", "TANACITT"})
      QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE iAnaId = 2002").arg(table)), 0);
    QCOMPARE(rows("SELECT COUNT(*) FROM TANAPTA WHERE iAnaGptId = 3001"), 0);
    QCOMPARE(rows("SELECT COUNT(*) FROM TABTLOC WHERE iAnaAbtId = 2802"), 0);
    // The shared address and the relative stay.
    QCOMPARE(rows("SELECT COUNT(*) FROM TABT_ABITAZ WHERE iAbtId = 2701"), 1);
    QCOMPARE(rows("SELECT COUNT(*) FROM TANAABT WHERE iAnaId = 2001"), 1);
    QCOMPARE(rows("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId = 2001"), 1);

    // A member of staff, with her contacts and their uses.
    remove(2001, 2502);
    QCOMPARE(rows("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId = 2001"), 0);
    QCOMPARE(rows("SELECT COUNT(*) FROM TANAPER_PERSONALE"), 0);
    QCOMPARE(rows("SELECT COUNT(*) FROM TTETTEL"), 0);
    QCOMPARE(rows("SELECT COUNT(*) FROM TTETEML"), 0);
    QCOMPARE(rows("SELECT COUNT(*) FROM TABT_ABITAZ WHERE iAbtId = 2701"), 1);
  }

  void cloneClassIntoAnotherYear() {
    ZfTestDatabase db;
    db.Load(QStringLiteral("small_school.sql"));
    auto c = db.Connect();
    TZfStoredProc clone(c.get());
    clone.SetStoredProcName(QStringLiteral("PQPC_CLONECLASSE"));
    clone.ParamByName(QStringLiteral("IANSID")).SetAsInteger(902);
    clone.ParamByName(QStringLiteral("ICLSID")).SetAsInteger(1701);
    clone.ExecProc();
    const int copy = clone.ParamByName(QStringLiteral("INEWCLSID")).AsInteger();
    QVERIFY(copy > 1701);
    TZfQuery q(c.get());
    q.SetSQL(QStringLiteral("SELECT iAcsId, iSezId, iIndId, iDwgSedId, iDwgId, dStart, dEnd FROM TCLS_CLASSI WHERE iClsId = :id"));
    q.ParamByName(QStringLiteral("id")).SetAsInteger(copy);
    q.Open();
    QCOMPARE(q.FieldByName(QStringLiteral("iSezId")).AsInteger(), 1101);
    QCOMPARE(q.FieldByName(QStringLiteral("iDwgId")).AsInteger(), 601);
    QCOMPARE(q.FieldByName(QStringLiteral("dStart")).AsDate(), QDate(2025, 9, 1));
    QCOMPARE(q.FieldByName(QStringLiteral("dEnd")).AsDate(), QDate(2026, 8, 31));
    QCOMPARE(value(c.get(), QStringLiteral("SELECT COUNT(*) FROM TCLSPST WHERE iClsId = :id AND iPstId = 1501 "
                                           "AND dStart = '2025-09-01'"), {copy}).toInt(),
             1);
    // Listed by the classes query of the target year.
    QCOMPARE(value(c.get(), QStringLiteral("SELECT COUNT(*) FROM TCLS_CLASSI TCls INNER JOIN TANS_ANNISCOLAST TAns "
                                           "ON (TCls.dStart BETWEEN TAns.dAnsZefroInizio AND TAns.dAnsZefroFine) "
                                           "WHERE TCls.iDwgId = 601 AND TAns.iAnsId = 902")).toInt(),
             1);
    // The same class again: already there, nothing copied.
    clone.ExecProc();
    QCOMPARE(clone.ParamByName(QStringLiteral("INEWCLSID")).AsInteger(), -1);
    QCOMPARE(value(c.get(), QStringLiteral("SELECT COUNT(*) FROM TCLS_CLASSI")).toInt(), 2);
  }

  void cloneStudyPlan() {
    ZfTestDatabase db;
    db.Load(QStringLiteral("small_school.sql"));
    auto c = db.Connect();
    TZfStoredProc clone(c.get());
    clone.SetStoredProcName(QStringLiteral("PQPC_CLONEPST"));
    clone.ParamByName(QStringLiteral("IPSTID")).SetAsInteger(1501);
    clone.ExecProc();
    const int copy = clone.ParamByName(QStringLiteral("INEWPSTID")).AsInteger();
    QVERIFY(copy > 1501);
    QCOMPARE(value(c.get(), QStringLiteral("SELECT COUNT(*) FROM TPST_PIANISTUDIO WHERE iPstId = :id AND dDelete IS NULL"),
                   {copy}).toInt(),
             1);
    QCOMPARE(value(c.get(), QStringLiteral("SELECT LIST(iMatRmaId || '@' || iMatRmaPstOrdine, ' ') FROM "
                                           "(SELECT iMatRmaId, iMatRmaPstOrdine FROM TMATRMAPST WHERE iPstId = :id "
                                           "ORDER BY iMatRmaPstOrdine)"), {copy}).toString(),
             QStringLiteral("1401@1 1402@2"));
  }

  void placeLists_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("Roma is H501 and valid today")
        << "SELECT COUNT(*) FROM TSRPC s JOIN TCOM_COMUNI c ON c.iComId = s.iComId WHERE c.sComDesc = 'ROMA' "
           "AND s.sSrpcCodCata = 'H501' AND s.dStart <= CURRENT_DATE AND s.dEnd IS NULL AND s.iStaId = 1"
        << QVariant(1);
    QTest::newRow("merged municipality ends") << "SELECT dEnd FROM TSRPC WHERE sSrpcCodCata = 'C830'"
                                              << QVariant(QDate(2013, 12, 31));
    QTest::newRow("its successor starts the next day")
        << "SELECT s.dStart FROM TSRPC s JOIN TCOM_COMUNI c ON c.iComId = s.iComId WHERE c.sComDesc = 'VALLEFOGLIA'"
        << QVariant(QDate(2014, 1, 1));
    QTest::newRow("same name, new code, valid after the old one")
        << "SELECT COUNT(*) FROM TSRPC a JOIN TSRPC b ON b.sSrpcCodCata = 'M335' WHERE a.sSrpcCodCata = 'A744' "
           "AND b.dStart = DATEADD(1 DAY TO a.dEnd) AND b.dEnd IS NULL"
        << QVariant(1);
    QTest::newRow("foreign state with its Z code, province 20000, no region")
        << "SELECT COUNT(*) FROM TSRPC s JOIN TSTA_STATI t ON t.iStaId = s.iStaId WHERE t.sStaLDesc = 'GERMANIA' "
           "AND s.sSrpcCodCata = 'Z112' AND s.iProId = 20000 AND s.iRegId IS NULL AND s.iComId IS NULL"
        << QVariant(1);
    QTest::newRow("historic state ends") << "SELECT dEnd FROM TSRPC WHERE sSrpcCodCata = 'Z135'"
                                         << QVariant(QDate(1991, 12, 31));
    QTest::newRow("home state is 1") << "SELECT sStaLDesc FROM TSTA_STATI WHERE iStaId = 1" << QVariant("ITALIA");
    QTest::newRow("place 1 is the home country itself")
        << "SELECT COUNT(*) FROM TSRPC WHERE iSrpcId = 1 AND iStaId = 1 AND iComId IS NULL" << QVariant(1);
    QTest::newRow("every place has its bare postal link")
        << "SELECT COUNT(*) FROM TSRPC s WHERE NOT EXISTS (SELECT 1 FROM TCOMCAP cc WHERE cc.iSrpcId = s.iSrpcId "
           "AND cc.iCapId IS NULL AND cc.iFraQuaId IS NULL)"
        << QVariant(0);
    QTest::newRow("all current municipalities")
        << "SELECT CASE WHEN COUNT(*) > 7800 THEN 1 ELSE 0 END FROM TSRPC WHERE iStaId = 1 AND iComId IS NOT NULL "
           "AND dEnd IS NULL"
        << QVariant(1);
  }

  void placeLists() {
    QFETCH(QString, sql);
    QFETCH(QVariant, expected);
    static ZfTestDatabase db;
    static auto c = db.Connect();
    QCOMPARE(value(c.get(), sql), expected);
  }

  void versionAndUpgrade() {
    ZfTestDatabase db;
    auto c = db.Connect();
    QCOMPARE(TZfSchema::Version(c.get()), TZfSchema::LatestVersion());
    QCOMPARE(TZfSchema::Upgrade(c.get()), 0);

    // An empty database is brought to the latest version in place.
    ZfTestDatabase empty(QStringLiteral("COMMIT;"));
    auto e = empty.Connect();
    QCOMPARE(TZfSchema::Version(e.get()), 0);
    QCOMPARE(TZfSchema::Upgrade(e.get()), TZfSchema::LatestVersion());
    QCOMPARE(TZfSchema::Version(e.get()), TZfSchema::LatestVersion());
    QVERIFY(value(e.get(), QStringLiteral("SELECT COUNT(*) FROM TSRPC")).toInt() > 10000);

    // A database of a newer program is refused, and so is one that is not ours.
    TZfQuery newer(c.get());
    newer.SetSQL(QStringLiteral("INSERT INTO TZF_SCHEMAVERSION (IVERSION, DAPPLIED) VALUES (999, CURRENT_TIMESTAMP)"));
    newer.ExecSQL();
    QVERIFY_THROWS_EXCEPTION(EZfError, TZfSchema::Upgrade(c.get()));
    ZfTestDatabase foreign(QStringLiteral("CREATE TABLE OTHER (ID INTEGER);"));
    auto f = foreign.Connect();
    QVERIFY_THROWS_EXCEPTION(EZfError, TZfSchema::Version(f.get()));
  }

  // A database of the first version, whose role wrote the users and rights tables and whose duplication did not
  // take turns, is brought up to date: the turn rows, the duplication that locks the year, the rights procedures
  // and a role that only reads the rights tables.
  void upgradeFromTheFirstVersion() {
    ZfTestDatabase old(ZfTestDatabase::FirstVersionScript());
    auto c = old.Connect();
    // The role of the first version wrote every table.
    TZfProgramRole::Grant(c.get());
    for (const char *table : {"TZFU_UTENTI", "TZFR_DIRITTI", "TZFUZFR"}) {
      TZfQuery grant(c.get());
      grant.SetSQL(QStringLiteral("GRANT INSERT, UPDATE, DELETE ON %1 TO ROLE SEGRETERIA_UTENTI").arg(QLatin1String(table)));
      grant.ExecSQL();
    }
    QCOMPARE(TZfSchema::Version(c.get()), 1);
    const QString roleWrites = QStringLiteral(
        "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'SEGRETERIA_UTENTI' AND RDB$PRIVILEGE IN "
        "('I', 'U', 'D') AND RDB$RELATION_NAME IN ('TZFU_UTENTI', 'TZFR_DIRITTI', 'TZFUZFR')");
    QVERIFY(value(c.get(), roleWrites).toInt() > 0);

    QCOMPARE(TZfSchema::Upgrade(c.get()), TZfSchema::LatestVersion() - 1);
    QCOMPARE(TZfSchema::Version(c.get()), TZfSchema::LatestVersion());
    QCOMPARE(value(c.get(), roleWrites).toInt(), 0);
    QCOMPARE(value(c.get(), QStringLiteral("SELECT COUNT(*) FROM TSEM_SEMAFORI")).toInt(), 2);
    QCOMPARE(value(c.get(), QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME IN "
                                           "('PZFU_AMMINISTRA', 'PZFU_REGISTRA', 'PZFU_DIRITTO', 'PZFU_TOGLI')"))
                 .toInt(),
             4);
    QVERIFY(value(c.get(), QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
                                          "WHERE RDB$PROCEDURE_NAME = 'PQPC_CLONECLASSE'"))
                .toString()
                .contains(QStringLiteral("WITH LOCK")));
    // The administrator still registers users and rights, through the procedures.
    ZfAddUser(c.get(), QStringLiteral("mario"));
    ZfSetUserRight(c.get(), QStringLiteral("MARIO"), 448, true);
    QCOMPARE(value(c.get(), QStringLiteral("SELECT COUNT(*) FROM TZFUZFR r INNER JOIN TZFU_UTENTI u ON u.iZfuId = "
                                           "r.iZfuId WHERE u.sZfuNome = 'MARIO' AND r.iZfrId = 448"))
                 .toInt(),
             1);
  }

  // The upgrade gives every category row of a first version's database its person's name key, logically deleted
  // persons and persons without a key included, and the index of a category in name order; the triggers then keep
  // the key equal to the person's whatever writes either table.
  void upgradeGivesCategoryRowsTheirPersonsNameKeys() {
    ZfTestDatabase old(ZfTestDatabase::FirstVersionScript());
    auto c = old.Connect();
    const auto exec = [&c](const QString &sql) {
      TZfQuery q(c.get());
      q.SetSQL(sql);
      q.ExecSQL();
    };
    exec(QStringLiteral("INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaCognomeNomeIdx) VALUES (9001, 'Rossi', 'ROSSIMARIO')"));
    exec(QStringLiteral("INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome) VALUES (9002, 'Neri')"));
    exec(QStringLiteral("INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaCognomeNomeIdx, dDelete) VALUES "
                        "(9003, 'Bianchi', 'BIANCHIANNA', CURRENT_TIMESTAMP)"));
    for (const char *row : {"9101, 9001, 4", "9102, 9001, 2", "9103, 9002, 4", "9104, 9003, 5"})
      exec(QStringLiteral("INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId) VALUES (%1)").arg(QLatin1String(row)));
    QCOMPARE(TZfSchema::Upgrade(c.get()), TZfSchema::LatestVersion() - 1);
    const QString keys = QStringLiteral("SELECT iAnaCagId, sAnaCognomeNomeIdx FROM TANACAG WHERE iAnaCagId > 9100 ORDER BY 1");
    QCOMPARE(ZfTest::rows(c.get(), keys), QStringLiteral("9101|ROSSIMARIO 9102|ROSSIMARIO 9103|- 9104|BIANCHIANNA"));
    QCOMPARE(ZfTest::rows(c.get(), QStringLiteral(
                 "SELECT TRIM(s.RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS s INNER JOIN RDB$INDICES i ON i.RDB$INDEX_NAME = "
                 "s.RDB$INDEX_NAME WHERE i.RDB$INDEX_NAME = 'IX_ANACAG_CAG_NAMEKEY' AND i.RDB$RELATION_NAME = 'TANACAG' "
                 "AND COALESCE(i.RDB$INDEX_INACTIVE, 0) = 0 ORDER BY s.RDB$FIELD_POSITION")),
             QStringLiteral("ICAGID SANACOGNOMENOMEIDX"));
    // A renamed person, a category row written with another key, a category row moved to another person.
    exec(QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCognomeNomeIdx = 'VERDILUCA' WHERE iAnaId = 9001"));
    exec(QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCognomeNomeIdx = 'NERIPIA' WHERE iAnaId = 9002"));
    exec(QStringLiteral("INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCognomeNomeIdx) VALUES (9105, 9002, 5, 'ZZZ')"));
    exec(QStringLiteral("UPDATE TANACAG SET iAnaId = 9003, sAnaCognomeNomeIdx = 'ZZZ' WHERE iAnaCagId = 9102"));
    QCOMPARE(ZfTest::rows(c.get(), keys),
             QStringLiteral("9101|VERDILUCA 9102|BIANCHIANNA 9103|NERIPIA 9104|BIANCHIANNA 9105|NERIPIA"));
  }

  // A category row written while another transaction renames its person waits for the rename: it is refused
  // while the rename is open and takes the new key once it is committed, never the former one.
  void aCategoryRowWrittenDuringARenameTakesTheNewKey() {
    ZfTestDatabase db;
    auto renaming = db.Connect();
    auto writing = db.Connect();
    writing->SetLockTimeout(1);
    ZfTest::exec(renaming.get(), QStringLiteral("INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaCognomeNomeIdx) "
                                                "VALUES (9001, 'Rossi', 'ROSSIMARIO')"));
    const QString insert = QStringLiteral("INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId) VALUES (9101, 9001, 4)");
    TZfTransaction rename(renaming.get());
    rename.StartTransaction();
    ZfTest::exec(renaming.get(), QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCognomeNomeIdx = 'VERDILUCA' WHERE iAnaId = 9001"));
    bool refused = false;
    try {
      TZfTransaction t(writing.get());
      t.StartTransaction();
      ZfTest::exec(writing.get(), insert);
      t.Commit();
    } catch (const EZfError &) {
      refused = true;
    }
    QVERIFY(refused);
    rename.Commit();
    ZfTest::exec(writing.get(), insert);
    QCOMPARE(ZfTest::rows(writing.get(), QStringLiteral("SELECT sAnaCognomeNomeIdx FROM TANACAG WHERE iAnaCagId = 9101")),
             QStringLiteral("VERDILUCA"));
  }

  // The upgrade gives the first version's tables the triggers of the change notices: a transaction that changes
  // rows of a table posts its event once, delivered to a connection that waits for it when it commits.
  void anUpgradedDatabasePostsItsChanges() {
    ZfTestDatabase old(ZfTestDatabase::FirstVersionScript());
    auto c = old.Connect();
    TZfSchema::Upgrade(c.get());
    auto other = old.Connect();
    TZfEventListener listener(c.get());
    QSignalSpy posted(&listener, &TZfEventListener::Posted);
    listener.Listen({QStringLiteral("ZFEV_TPRF_PROFESSIONI"), QStringLiteral("ZFEV_TSEX_SESSO")});
    QTest::qWait(300);  // a first delivery may bring what was posted before
    posted.clear();
    {
      TZfTransaction t(other.get());
      t.StartTransaction();
      for (int id : {990001, 990002, 990003}) {
        TZfQuery q(other.get());
        q.SetSQL(QStringLiteral("INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc) VALUES (%1, 'Prova')").arg(id));
        q.ExecSQL();
      }
      QTest::qWait(300);
      QCOMPARE(posted.count(), 0);  // nothing before the commit
      t.Commit();
    }
    QTRY_COMPARE(posted.count(), 1);
    const auto told = posted.first().first().value<QHash<QString, int>>();
    QCOMPARE(told, (QHash<QString, int>{{QStringLiteral("ZFEV_TPRF_PROFESSIONI"), 1}}));
    // Waiting again after the delivery: the next commit is told too.
    TZfQuery q(other.get());
    q.SetSQL(QStringLiteral("DELETE FROM TPRF_PROFESSIONI WHERE iPrfId = 990001"));
    q.ExecSQL();
    QTRY_COMPARE(posted.count(), 2);
  }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
