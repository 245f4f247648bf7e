#include "../support/ZfTestAdmin.h"
#include "../support/ZfTestDatabase.h"

#include "host/db/ZfQuery.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace {


QString marker(const QString &path) {
  TZfSQLConnection c;
  c.SetDatabase(path);
  c.Open();
  TZfQuery q(&c);
  q.SetSQL(QStringLiteral("SELECT LIST(sTncDesc, '|') FROM (SELECT sTncDesc FROM TTNC_TELNUMCAT ORDER BY iTncId)"));
  q.Open();
  return q.Fields(0).AsString();
}

}  // namespace

class TestAdmin : public QObject {
  Q_OBJECT

 private slots:
  void createCheckUpgrade() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nuova.fdb"));
    ZfAdminResult r = ZfRunAdmin({"db", "create", path});
    QCOMPARE(r.exit, 0);
    QVERIFY(r.out.contains(QStringLiteral("Base dati creata")));

    r = ZfRunAdmin({"db", "create", path});
    QCOMPARE(r.exit, 1);
    QVERIFY2(r.err.contains(QStringLiteral("esiste già")), qPrintable(r.err));

    r = ZfRunAdmin({"db", "check", path});
    QVERIFY2(r.exit == 0, qPrintable(r.out + r.err));
    QVERIFY(r.out.contains(QStringLiteral("Controllo superato")));

    r = ZfRunAdmin({"db", "upgrade", path});
    QCOMPARE(r.exit, 0);
    QVERIFY(r.out.contains(QStringLiteral("già aggiornata")));
  }

  void badFilesAreReportedNotCrashedOn() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rotta.fdb"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(40000, 'x'));
    f.close();
    for (const QString &action : {QStringLiteral("check"), QStringLiteral("upgrade")}) {
      const ZfAdminResult r = ZfRunAdmin({"db", action, path});
      QCOMPARE(r.exit, 1);
      QVERIFY2(r.err.contains(path) && r.err.contains(QStringLiteral("non è una base dati")), qPrintable(r.err));
    }
    const ZfAdminResult missing = ZfRunAdmin({"db", "check", dir.filePath(QStringLiteral("assente.fdb"))});
    QCOMPARE(missing.exit, 1);
    QVERIFY(missing.err.contains(QStringLiteral("non esiste")));
  }

  void backupAndRestoreGiveTheSameRows() {
    ZfTestDatabase db;
    {
      auto c = db.Connect();
      TZfQuery q(c.get());
      q.SetSQL(QStringLiteral("UPDATE TTNC_TELNUMCAT SET sTncDesc = sTncDesc || ' ''prova'' ✓' WHERE iTncId = 1"));
      q.ExecSQL();
    }
    const QString before = marker(db.Path());
    QVERIFY(before.contains(QStringLiteral("'prova' ✓")));

    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("copia.fbk"));
    ZfAdminResult r = ZfRunAdmin({"backup", db.Path(), backup});
    QVERIFY2(r.exit == 0, qPrintable(r.err));
    QVERIFY(QFile::exists(backup));
    r = ZfRunAdmin({"backup", db.Path(), backup});
    QCOMPARE(r.exit, 1);  // an existing backup is never overwritten

    const QString restored = dir.filePath(QStringLiteral("ripristino.fdb"));
    r = ZfRunAdmin({"restore", backup, restored});
    QVERIFY2(r.exit == 0, qPrintable(r.err));
    QCOMPARE(marker(restored), before);
    QVERIFY(!QFile::exists(restored + QStringLiteral(".restoring")));

    // An existing database is replaced only when asked.
    const QString other = dir.filePath(QStringLiteral("altra.fdb"));
    QVERIFY(QFile::copy(QStringLiteral(ZF_TEMPLATE_DB), other));
    const QString otherBefore = marker(other);
    r = ZfRunAdmin({"restore", backup, other});
    QCOMPARE(r.exit, 1);
    QVERIFY(r.err.contains(QStringLiteral("--replace")));
    QCOMPARE(marker(other), otherBefore);
    r = ZfRunAdmin({"restore", backup, other, "--replace"});
    QVERIFY2(r.exit == 0, qPrintable(r.err));
    QCOMPARE(marker(other), before);
  }

  void taxCodeCommands_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("output");
    QTest::newRow("compute") << QStringList{"cf", "compute", "Rossi", "Mario", "M", "1985-12-10", "A562"} << 0
                             << "RSSMRA85T10A562S";
    QTest::newRow("check valid") << QStringList{"cf", "check", "RSSMRA85T10A562S"} << 0 << "valido";
    QTest::newRow("check invalid")
        << QStringList{"cf", "check", "RSSMRA85T10A562A"} << 1
        << "non valido: il carattere di controllo è \"A\", ma per questo codice dovrebbe essere \"S\".";
    QTest::newRow("bad sex") << QStringList{"cf", "compute", "Rossi", "Mario", "X", "1985-12-10", "A562"} << 2 << "";
  }

  void taxCodeCommands() {
    QFETCH(QStringList, args);
    QFETCH(int, exit);
    QFETCH(QString, output);
    const ZfAdminResult r = ZfRunAdmin(args);
    QCOMPARE(r.exit, exit);
    QCOMPARE(r.out.trimmed(), output);
  }

  void placesFind_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("line");
    QTest::newRow("shipped lists, accents ignored")
        << QStringList{"places", "find", "forli"} << 0 << "FORLÌ (FC)  codice D704  ISTAT 040012  valido da 17/03/1861 a oggi";
    QTest::newRow("historic period")
        << QStringList{"places", "find", "Bellagio"} << 0 << "BELLAGIO (CO)  codice A744  ISTAT -  valido da 17/03/1861 a 03/02/2014";
    QTest::newRow("state in a database")
        << QStringList{"places", "find", "germania", "--database", ZF_TEMPLATE_DB} << 0
        << "GERMANIA  codice Z112  ISTAT -  valido da sempre a oggi";
    QTest::newRow("apostrophe in a database")
        << QStringList{"places", "find", "sant'angelo d'alife", "--database", ZF_TEMPLATE_DB} << 0
        << "SANT'ANGELO D'ALIFE (CE)  codice I273";
    QTest::newRow("nothing found") << QStringList{"places", "find", "%"} << 1 << "Nessun luogo trovato";
  }

  void placesFind() {
    QFETCH(QStringList, args);
    QFETCH(int, exit);
    QFETCH(QString, line);
    const ZfAdminResult r = ZfRunAdmin(args);
    QCOMPARE(r.exit, exit);
    QVERIFY2(r.out.contains(line), qPrintable(r.out + r.err));
  }
};

QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
