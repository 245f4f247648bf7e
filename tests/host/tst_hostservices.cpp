#include "../support/ZfTestDatabase.h"

#include "host/data/ZfFieldValue.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"

#include <QTest>

namespace {

std::unique_ptr<TZfSQLConnection> connectAs(const ZfTestDatabase &db, const QString &user) {
  auto c = std::make_unique<TZfSQLConnection>();
  c->SetDatabase(db.Path());
  c->SetUserName(user);
  c->Open();
  return c;
}

void run(TZfSQLConnection *c, const QString &sql) {
  TZfQuery q(c);
  q.SetSQL(sql);
  q.ExecSQL();
}

}  // namespace

class TestHostServices : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> admin;  // the embedded default user
  std::unique_ptr<TZfSQLConnection> mario;

 private slots:
  void initTestCase() {
    db = std::make_unique<ZfTestDatabase>();
    admin = db->Connect();
    mario = connectAs(*db, QStringLiteral("mario"));
    // A main institute with one school, and a school on its own.
    for (const char *sql : {"INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc) VALUES (501, 'Istituto Comprensivo')",
                            "INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc) VALUES (502, 'Scuola media')",
                            "INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc) VALUES (503, 'Liceo')",
                            "INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P) VALUES (600, NULL, 501)",
                            "INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P) VALUES (601, 502, 501)",
                            "INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P) VALUES (602, 503, 503)"})
      run(admin.get(), QString::fromLatin1(sql));
  }

  void cleanupTestCase() {
    xgvmGlobalVar.SetConnection(nullptr);
    qqoZfGlobConn = nullptr;
    mario.reset();
    admin.reset();
    db.reset();
  }

  void settingsNeverStored_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("school year") << "ZFUP_AnsId" << QVariant();
    QTest::newRow("institute, any case") << "zfup_dwgid" << QVariant();
    QTest::newRow("financial year") << "ZFUP_AnfId" << QVariant();
    QTest::newRow("letters only") << "PQPA_ONLYALPHA_NAMES" << QVariant("NO");
    QTest::newRow("lower case") << "PQPA_LOWCASE_NAMES" << QVariant("NO");
  }

  void settingsNeverStored() {
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    TZfGlobalValuesManager settings;
    settings.SetConnection(mario.get());
    QCOMPARE(settings.GetValues(name).isNull(), value.isNull());
    if (!value.isNull()) QCOMPARE(settings.GetValues(name), value);
  }

  void anUnknownSettingIsAnError() {
    TZfGlobalValuesManager settings;
    settings.SetConnection(admin.get());
    QVERIFY_THROWS_EXCEPTION(EZfError, settings.GetValues(QStringLiteral("ZFUP_NOSUCH")));
    settings.SetValues(QStringLiteral("QPC_OPZIONE"), QStringLiteral("1"));
    QCOMPARE(settings.GetValues(QStringLiteral("qpc_opzione")).toString(), QStringLiteral("1"));
  }

  void userSettingsBelongToTheirUser() {
    TZfGlobalValuesManager mine, his;
    mine.SetConnection(admin.get());
    his.SetConnection(mario.get());
    QCOMPARE(his.UserName(), QStringLiteral("MARIO"));
    mine.SetValues(QStringLiteral("ZFUP_AnsId"), 901);
    his.SetValues(QStringLiteral("ZFUP_AnsId"), 902);
    his.Reload();
    mine.Reload();
    QCOMPARE(mine.GetValues(QStringLiteral("ZFUP_AnsId")), QVariant(901));
    QCOMPARE(his.GetValues(QStringLiteral("ZFUP_ANSID")), QVariant(902));
    mine.SetValues(QStringLiteral("ZFUP_AnsId"), QVariant());
    TZfGlobalValuesManager later;  // another start of the program reads them back
    later.SetConnection(admin.get());
    QVERIFY(later.GetValues(QStringLiteral("ZFUP_AnsId")).isNull());
  }

  void schoolOptionsAreSeenByEveryUser() {
    TZfGlobalValuesManager mine, his;
    mine.SetConnection(admin.get());
    his.SetConnection(mario.get());
    mine.SetValues(QStringLiteral("PQPA_LOWCASE_NAMES"), QStringLiteral("si"));
    his.Reload();
    QCOMPARE(his.GetValues(QStringLiteral("PQPA_LOWCASE_NAMES")).toString(), QStringLiteral("si"));
    QCOMPARE(his.GetValues(QStringLiteral("PQPA_ONLYALPHA_NAMES")).toString(), QStringLiteral("NO"));
    try {
      his.SetValues(QStringLiteral("PQPA_LOWCASE_NAMES"), QStringLiteral("NO"));  // the administrator's
      QFAIL("an ordinary user changed a school option");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::NoPermission);
    }
    QCOMPARE(his.GetValues(QStringLiteral("PQPA_LOWCASE_NAMES")).toString(), QStringLiteral("si"));
  }

  void parameterValuesMustBeSet() {
    xgvmGlobalVar.SetConnection(mario.get());
    QVERIFY_THROWS_EXCEPTION(EZfError, GetZfuParamValue(QStringLiteral("ZFUP_AnfId")));
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnfId"), 7);
    QCOMPARE(GetZfuParamValue(QStringLiteral("ZFUP_AnfId")).toInt(), 7);
  }

  void rights_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("held");
    QTest::newRow("embedded default user") << "SYSDBA" << 960 << true;
    QTest::newRow("user not registered") << "ANNA" << 448 << false;
    QTest::newRow("granted right") << "MARIO" << 448 << true;
    QTest::newRow("right not granted") << "MARIO" << 960 << false;
    QTest::newRow("right taken back") << "MARIO" << 12 << false;
    QTest::newRow("user with every right") << "PRESIDE" << 12345 << true;
  }

  void rights() {
    QFETCH(QString, user);
    QFETCH(int, right);
    QFETCH(bool, held);
    ZfAddUser(admin.get(), QStringLiteral("mario"), QStringLiteral("Segreteria"));
    ZfAddUser(admin.get(), QStringLiteral("PRESIDE"), {}, true);
    ZfSetUserRight(admin.get(), QStringLiteral("MARIO"), 448, true);
    ZfSetUserRight(admin.get(), QStringLiteral("MARIO"), 12, true);
    ZfSetUserRight(admin.get(), QStringLiteral("MARIO"), 12, false);
    auto c = user == QLatin1String("SYSDBA") ? nullptr : connectAs(*db, user);
    TZfGlobalValuesManager settings;
    settings.SetConnection(c ? c.get() : admin.get());
    QCOMPARE((c ? c.get() : admin.get())->AccessProfile(right), held);
  }

  void generateIdAddsTheKeyColumn() {
    TZfFieldValue values;
    const int first = GenerateID(values, admin.get(), QStringLiteral(" tana_anagrafiche "));
    QCOMPARE(values.Count(), 1);
    QCOMPARE(values.Names(0), QStringLiteral("IANAID"));
    QCOMPARE(values.GetValByNames(QStringLiteral("iAnaId")).toInt(), first);
    TZfQuery last(admin.get());
    last.SetSQL(QStringLiteral("SELECT ICNTID FROM PYGETID('TANA_ANAGRAFICHE')"));
    last.Open();
    QCOMPARE(last.Fields(0).AsInteger(), first);
    QVERIFY(GenerateID(values, admin.get(), QStringLiteral("TANA_ANAGRAFICHE")) != first);
    QCOMPARE(values.Count(), 1);
    QVERIFY_THROWS_EXCEPTION(EZfError, GenerateID(values, admin.get(), QStringLiteral("TZFUP_PARUTENTE")));
  }

  void loadEnumValues() {
    std::vector<TZfEnumValue> list{{99, QStringLiteral("vecchio")}};
    const int n =
        LoadEnumValues(admin.get(), list, QStringLiteral("SELECT iSexId, sSexLDesc FROM TSEX_SESSO ORDER BY 1"));
    QCOMPARE(n, 3);
    QCOMPARE(list.size(), size_t(3));
    QCOMPARE(list[1].Id, 2);
    QCOMPARE(list[1].Text, QStringLiteral("Femmina"));
  }

  void aggregateInstitute_data() {
    QTest::addColumn<int>("institute");
    QTest::addColumn<int>("aggregate");
    QTest::newRow("school of a group") << 601 << 600;
    QTest::newRow("the group itself") << 600 << 600;
    QTest::newRow("school without a group row") << 602 << 602;
    QTest::newRow("unknown institute") << 7777 << 7777;
  }

  void aggregateInstitute() {
    QFETCH(int, institute);
    QFETCH(int, aggregate);
    qqoZfGlobConn = admin.get();
    QCOMPARE(AggregateiDwgId(institute), aggregate);
  }
};

QTEST_GUILESS_MAIN(TestHostServices)
#include "tst_hostservices.moc"
