#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "app/admin/AdminPlacesUpdate.h"
#include "host/db/ZfError.h"
#include "host/db/ZfSQLConnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ZfTest;

namespace {

struct Run {
  int rc;
  QString out;
};

Run update(const QStringList &args) {
  QString out, err;
  QTextStream o(&out), e(&err);
  const int rc = runPlacesUpdateCommand(args, o, e);
  o.flush();
  e.flush();
  return {rc, out + err};
}

// The shipped lists with lines added to the municipalities.
void writeLists(const QString &dir, const QStringList &extraMunicipalities) {
  for (const char *name : {"regions.csv", "provinces.csv", "states.csv", "municipalities.csv"}) {
    QFile::copy(QStringLiteral(":/db/data/") + QLatin1String(name), QDir(dir).filePath(QLatin1String(name)));
    QFile::setPermissions(QDir(dir).filePath(QLatin1String(name)), QFile::ReadOwner | QFile::WriteOwner);
  }
  QFile file(QDir(dir).filePath(QStringLiteral("municipalities.csv")));
  QVERIFY(file.open(QIODevice::Append));
  for (const QString &line : extraMunicipalities) file.write((line + QLatin1Char('\n')).toUtf8());
}

}  // namespace

class TestPlacesUpdate : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> c;

  QString userRows() {
    return rows(c.get(),
                "SELECT s.iSrpcId, s.sSrpcCodCata, s.iLocked, m.sComDesc, m.iLocked FROM TSRPC s "
                "JOIN TCOM_COMUNI m ON m.iComId = s.iComId WHERE s.iLocked = 0 ORDER BY s.iSrpcId");
  }

 private slots:
  void init() {
    db = std::make_unique<ZfTestDatabase>();
    c = db->Connect();
    // A municipality a user added, on the keys the counters gave it.
    exec(c.get(),
         "INSERT INTO TCOM_COMUNI (iComId, sComDesc, dStart, iLocked) VALUES (990001, 'BORGO NUOVO', "
         "'0001-01-01', 0)");
    exec(c.get(),
         "INSERT INTO TSRPC (iSrpcId, iStaId, iRegId, iProId, iComId, sSrpcCodCata, dStart, iLocked) "
         "VALUES (990001, 1, 5, 28, 990001, 'M997', '0001-01-01', 0)");
    exec(c.get(), "INSERT INTO TCOMCAP (iComCapId, iSrpcId, dStart, iLocked) VALUES (990001, 990001, '0001-01-01', 0)");
  }

  void cleanup() {
    c.reset();
    db.reset();
  }

  void correctsSuppliedRowsAndKeepsTheUsers() {
    // As an older list had them.
    exec(c.get(), "UPDATE TSRPC SET sSrpcCodCata = 'X001' WHERE sSrpcCodCata = 'A001'");
    exec(c.get(), "UPDATE TPRO_PROVINCE SET sProDesc = 'PADUA' WHERE sProSigla = 'PD'");
    const QString before = userRows();
    c->Close();

    const Run first = update({db->Path()});
    QCOMPARE(first.rc, 0);
    QVERIFY2(first.out.contains(QStringLiteral("Provincia PADOVA: aggiornato (SPRODESC PADUA -> PADOVA)")),
             qPrintable(first.out));
    QVERIFY2(first.out.contains(QStringLiteral("Luogo ABANO TERME (A001): aggiornato (SSRPCCODCATA X001 -> A001)")),
             qPrintable(first.out));
    QVERIFY(first.out.contains(QStringLiteral("0 aggiunti, 2 aggiornati, 0 non applicati")));

    const Run second = update({db->Path()});
    QCOMPARE(second.rc, 0);
    QCOMPARE(second.out,
             QStringLiteral("Nessuna modifica: i luoghi della base dati sono già allineati agli elenchi.\n"));

    c = db->Connect();
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TSRPC WHERE sSrpcCodCata = 'A001' AND iLocked = 1").toInt(), 1);
    QCOMPARE(scalar(c.get(), "SELECT sProDesc FROM TPRO_PROVINCE WHERE sProSigla = 'PD'").toString(),
             QStringLiteral("PADOVA"));
    QCOMPARE(userRows(), before);
  }

  void addsNewPlacesAndReportsKeysUsersHold() {
    QTemporaryDir lists;
    writeLists(lists.path(), {QStringLiteral("99500,99500,COMUNE DI PROVA,28,5,M996,028996,2027-01-01,"),
                              QStringLiteral("99501,990001,COMUNE IN CONFLITTO,28,5,M995,028995,2027-01-01,")});
    const QString before = userRows();
    c->Close();

    const Run first = update({db->Path(), QStringLiteral("--data"), lists.path()});
    QCOMPARE(first.rc, 1);
    QVERIFY2(first.out.contains(QStringLiteral("Luogo COMUNE DI PROVA (M996): aggiunto")), qPrintable(first.out));
    QVERIFY(first.out.contains(QStringLiteral(
        "Comune COMUNE IN CONFLITTO: non applicato, la chiave 990001 è usata da un dato inserito dagli utenti")));
    QVERIFY(first.out.contains(QStringLiteral("2 aggiunti, 0 aggiornati, 2 non applicati")));

    const Run second = update({db->Path(), QStringLiteral("--data"), lists.path()});
    QCOMPARE(second.rc, 1);
    QVERIFY(second.out.contains(QStringLiteral("0 aggiunti, 0 aggiornati, 2 non applicati")));

    c = db->Connect();
    QCOMPARE(userRows(), before);
    QCOMPARE(rows(c.get(),
                  "SELECT s.iStaId, s.iProId, s.dStart, s.iLocked, m.sComDesc, m.iLocked FROM TSRPC s JOIN "
                  "TCOM_COMUNI m ON m.iComId = s.iComId WHERE s.iSrpcId = 99500"),
             QStringLiteral("1|28|01/01/2027|1|COMUNE DI PROVA|1"));
    QCOMPARE(rows(c.get(), "SELECT iCapId, iFraQuaId, dStart, iLocked FROM TCOMCAP WHERE iSrpcId = 99500"),
             QStringLiteral("-|-|01/01/2027|1"));
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TSRPC WHERE iSrpcId = 99501").toInt(), 0);
    // Keys users get next stay clear of the ones the lists gave.
    QVERIFY(scalar(c.get(), "SELECT iCntValue FROM TCNT_CONTATORI WHERE sCntTableName = 'TSRPC'").toInt() >= 990001);
  }

  // The school's postal codes from a folder holding cap.csv alone: each linked to the municipality valid today with
  // that cadastral code, the place lists taken from the program's; a second run adds nothing; rows naming no such
  // municipality or no five-digit code are reported and change nothing.
  void loadsThePostalCodesOfTheSchoolsFile() {
    QTemporaryDir folder;
    QFile file(QDir(folder.path()).filePath(QStringLiteral("cap.csv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("sSrpcCodCata,sCapValue,sFraQuaDesc\nF205,20121,\nF205,20122,\nA001,35031,monteortone\n"
               "Q999,00100,\nF205,2012X,\n");
    file.close();
    c->Close();

    const Run first = update({db->Path(), QStringLiteral("--data"), folder.path()});
    QCOMPARE(first.rc, 1);
    QVERIFY2(first.out.contains(QStringLiteral("C.A.P. Q999 00100 (riga 5): non applicato, nessun comune valido oggi "
                                               "ha questo codice catastale")),
             qPrintable(first.out));
    QVERIFY(first.out.contains(QStringLiteral("C.A.P. F205 2012X (riga 6): non applicato, il C.A.P. deve avere cinque "
                                              "cifre")));
    QVERIFY(first.out.contains(QStringLiteral("C.A.P.: 3 collegamenti ai comuni aggiunti, 0 già presenti.")));
    const Run second = update({db->Path(), QStringLiteral("--data"), folder.path()});
    QVERIFY2(second.out.contains(QStringLiteral("C.A.P.: 0 collegamenti ai comuni aggiunti, 3 già presenti.")),
             qPrintable(second.out));

    c = db->Connect();
    QCOMPARE(rows(c.get(), "SELECT s.sSrpcCodCata, cap.sCapValue, f.sFraQuaDesc, cc.dStart FROM TCOMCAP cc JOIN TSRPC "
                           "s ON s.iSrpcId = cc.iSrpcId JOIN TCAP cap ON cap.iCapId = cc.iCapId LEFT JOIN TFRAQUA f ON "
                           "f.iFraQuaId = cc.iFraQuaId ORDER BY cap.sCapValue"),
             QStringLiteral("F205|20121|-|23/06/1873 F205|20122|-|23/06/1873 A001|35031|MONTEORTONE|19/11/1866"));
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TCAP").toInt(), 3);
  }

  // A run that fails changes nothing and reports no change: the lines wait for the commit.
  void failedRunReportsNoChange() {
    exec(c.get(), "UPDATE TPRO_PROVINCE SET sProDesc = 'PADUA' WHERE sProSigla = 'PD'");
    QTemporaryDir lists;
    writeLists(lists.path(), {QStringLiteral("99502,99502,COMUNE SENZA PROVINCIA,9999,5,M994,999994,2027-01-01,")});
    c->Close();
    QString out, err;
    QTextStream o(&out), e(&err);
    QVERIFY_THROWS_EXCEPTION(EZfError,
                             runPlacesUpdateCommand({db->Path(), QStringLiteral("--data"), lists.path()}, o, e));
    o.flush();
    QVERIFY2(!out.contains(QStringLiteral("aggiornato")) && !out.contains(QStringLiteral("aggiunto")), qPrintable(out));
    c = db->Connect();
    QCOMPARE(scalar(c.get(), "SELECT sProDesc FROM TPRO_PROVINCE WHERE sProSigla = 'PD'").toString(),
             QStringLiteral("PADUA"));
  }

  void refusesBadArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no path") << QStringList();
    QTest::newRow("two paths") << QStringList{"a.fdb", "b.fdb"};
  }

  void refusesBadArguments() {
    QFETCH(QStringList, args);
    QCOMPARE(update(args).rc, 2);
  }

  void missingListIsAnError() {
    QTemporaryDir empty;
    c->Close();
    QVERIFY_THROWS_EXCEPTION(EZfError, update({db->Path(), QStringLiteral("--data"), empty.path()}));
  }
};

QTEST_MAIN(TestPlacesUpdate)
#include "tst_qpaPlacesUpdate.moc"
