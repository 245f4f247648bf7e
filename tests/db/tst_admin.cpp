#include "../support/ZfTestAdmin.h"
#include "../support/ZfTestDatabase.h"

#include "host/db/ZfQuery.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <QtEndian>

namespace {


// Wipes the type of every page listed for a table the catalogue does not hold, as if the killed process had never
// written them; returns how many.
int wipeUncommittedPages(const QString &path) {
  QList<qint64> pages;
  {
    TZfSQLConnection c;
    c.SetCheckBeforeOpen(false);
    c.SetDatabase(path);
    c.Open();
    TZfQuery q(&c);
    q.SetSQL(QStringLiteral("SELECT p.RDB$PAGE_NUMBER FROM RDB$PAGES p WHERE p.RDB$RELATION_ID >= 128 AND NOT EXISTS "
                            "(SELECT 1 FROM RDB$RELATIONS r WHERE r.RDB$RELATION_ID = p.RDB$RELATION_ID)"));
    for (q.Open(); !q.Eof(); q.Next()) pages << q.Fields(0).AsLargeInt();
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return 0;
  const QByteArray header = file.read(18);
  const int pageSize = qFromLittleEndian<quint16>(header.constData() + 16);
  for (const qint64 page : pages) {
    file.seek(page * pageSize);
    file.write(QByteArray(1, '\0'));
  }
  return int(pages.size());
}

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

  // The registry categories carry the names the program shows: a new database has them, db upgrade gives them to
  // a database of the first version, and a category the school renamed keeps the school's name.
  void categoryNamesAfterCreateAndUpgrade() {
    const auto names = [](TZfSQLConnection *c) {
      TZfQuery q(c);
      q.SetSQL(QStringLiteral("SELECT LIST(sCagLDescZefro || '/' || sCagSDescZefro, '|') FROM "
                              "(SELECT sCagLDescZefro, sCagSDescZefro FROM TCAG_ANACATEG WHERE iCagId IN (4, 5) "
                              "ORDER BY iCagId)"));
      q.Open();
      return q.Fields(0).AsString();
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nuova.fdb"));
    QCOMPARE(ZfRunAdmin({"db", "create", path}).exit, 0);
    {
      TZfSQLConnection created;
      created.SetDatabase(path);
      created.Open();
      QCOMPARE(names(&created), QStringLiteral("Beneficiari/Beneficiario|Altro/Altro"));
    }

    for (const bool renamed : {false, true}) {
      ZfTestDatabase old(ZfTestDatabase::FirstVersionScript());
      {
        auto c = old.Connect();
        QCOMPARE(names(c.get()), QStringLiteral("Percipienti/Percipiente|Altri/Altro"));
        if (renamed) {
          TZfQuery q(c.get());
          q.SetSQL(QStringLiteral("UPDATE TCAG_ANACATEG SET sCagLDescZefro = 'Fornitori' WHERE iCagId = 4"));
          q.ExecSQL();
        }
      }
      const ZfAdminResult r = ZfRunAdmin({"db", "upgrade", old.Path()});
      QVERIFY2(r.exit == 0, qPrintable(r.out + r.err));
      auto c = old.Connect();
      QCOMPARE(names(c.get()), renamed ? QStringLiteral("Fornitori/Beneficiario|Altro/Altro")
                                       : QStringLiteral("Beneficiari/Beneficiario|Altro/Altro"));
    }
  }

  // kill -9 anywhere in an upgrade of an empty database: the next upgrade finishes it and the file passes the
  // quick check and the engine's validation.
  void killedUpgradeIsFinishedByTheNextRun() {
    QElapsedTimer whole;
    QString complete;  // what the check of an upgrade never stopped reports
    {
      ZfTestDatabase empty(QStringLiteral("COMMIT;"));
      whole.start();
      const ZfAdminResult r = ZfRunAdmin({"db", "upgrade", empty.Path()});
      QVERIFY2(r.exit == 0, qPrintable(r.err));
      complete = ZfRunAdmin({"db", "check", empty.Path()}).out;
    }
    const qint64 duration = whole.elapsed();
    // Twenty kills spread over the run, closer together in its first part (the tables) than in the place lists; a
    // try that ended before its kill is tried again a little earlier.
    constexpr int points = 20;
    int killed = 0;
    int wiped = 0;
    // Past twenty, kills go on (in the first part again) until one has fallen inside the creation of a table.
    for (int attempt = 0; (killed < points || wiped == 0) && attempt < 6 * points; ++attempt) {
      ZfTestDatabase empty(QStringLiteral("COMMIT;"));
      QProcess run;
      run.setStandardInputFile(QProcess::nullDevice());
      run.start(QStringLiteral(ZF_ADMIN), {QStringLiteral("db"), QStringLiteral("upgrade"), empty.Path()});
      QVERIFY(run.waitForStarted());
      const int misses = attempt - killed;
      const double at = double(killed % points + 1) / (points + 1);
      const int delay = int(duration * at * at * 3 / (3 + misses));
      if (run.waitForFinished(delay)) continue;
      run.kill();
      run.waitForFinished();
      ++killed;
      wiped += wipeUncommittedPages(empty.Path()) > 0;
      ZfAdminResult r = ZfRunAdmin({"db", "upgrade", empty.Path()});
      QVERIFY2(r.exit == 0, qPrintable(QStringLiteral("dopo %1 ms: %2").arg(delay).arg(r.err)));
      r = ZfRunAdmin({"db", "check", empty.Path()});
      QVERIFY2(r.exit == 0 && r.out == complete,
               qPrintable(QStringLiteral("dopo %1 ms: %2 %3").arg(delay).arg(r.out, r.err)));
    }
    QVERIFY(killed >= points);
    QVERIFY2(wiped > 0, "no kill fell inside the creation of a table");
  }

  // SIGTERM stops an upgrade through the engine's own cancel: a clean exit with a message, finished by the next run.
  void terminatedUpgradeStopsCleanly() {
    ZfTestDatabase empty(QStringLiteral("COMMIT;"));
    QProcess run;
    run.setStandardInputFile(QProcess::nullDevice());
    run.start(QStringLiteral(ZF_ADMIN), {QStringLiteral("db"), QStringLiteral("upgrade"), empty.Path()});
    QVERIFY(run.waitForStarted());
    QTest::qWait(300);
    QCOMPARE(::kill(pid_t(run.processId()), SIGTERM), 0);
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 1);
    // Stopped in the quick check or in a step of the upgrade.
    const QString err = QString::fromUtf8(run.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("interrott"), Qt::CaseInsensitive), qPrintable(err));
    const ZfAdminResult r = ZfRunAdmin({"db", "upgrade", empty.Path()});
    QVERIFY2(r.exit == 0 && r.out.contains(QStringLiteral("dalla versione 0")), qPrintable(r.err));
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

  void commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exit");
    QTest::addColumn<bool>("onError");
    QTest::addColumn<QString>("text");
    const QString prefix = QStringLiteral("segreteria-admin: ");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << false << "uso: segreteria-admin COMANDO";
    QTest::newRow("help") << QStringList{"help"} << 0 << false << "  db create PATH [--parents]";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << false << "segreteria-admin 0.";
    QTest::newRow("nothing") << QStringList{} << 2 << true << "uso: segreteria-admin COMANDO";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << true
                                     << prefix + "comando sconosciuto \"frobnicate\"";
    QTest::newRow("db without path") << QStringList{"db", "check"} << 2 << true << prefix + "uso: segreteria-admin db";
    QTest::newRow("backup of nothing") << QStringList{"backup", "/nessuna/base.fdb", "/tmp/x.fbk"} << 1 << true
                                       << prefix + "La base dati /nessuna/base.fdb non esiste.";
    QTest::newRow("demo too small") << QStringList{"demo", "/tmp/piccola.fdb", "--persons", "5"} << 2 << true
                                    << prefix + "una scuola dimostrativa ha almeno 100 persone";
    QTest::newRow("cf too short") << QStringList{"cf", "check", "RSSMRA85T1"} << 1 << false
                                  << "non valido: il codice ha 10 caratteri invece di 16.";
    QTest::newRow("cf bad character") << QStringList{"cf", "check", "RSSMRA85T10A56#S"} << 1 << false
                                      << "non valido: il carattere \"#\" in posizione 15 non è ammesso";
    QTest::newRow("cf bad month") << QStringList{"cf", "check", "RSSMRA85Z10A562S"} << 1 << false
                                  << "non valido: la lettera del mese \"Z\" non esiste";
    QTest::newRow("cf bad day") << QStringList{"cf", "check", "RSSMRA85T35A562S"} << 1 << false
                                << "non valido: il giorno di nascita 35 non è valido";
    QTest::newRow("cf day not in month") << QStringList{"cf", "check", "RSSMRA85B30A562S"} << 1 << false
                                         << "non valido: il giorno 30 non esiste nel mese di febbraio.";
    QTest::newRow("cf omocodic woman") << QStringList{"cf", "check", "RSSMRA85T50A562X"} << 1 << false
                                       << "non valido: il carattere di controllo è \"X\"";
    QTest::newRow("cf born tomorrow")
        << QStringList{"cf", "compute", "Rossi", "Mario", "M", QDate::currentDate().addDays(1).toString(Qt::ISODate),
                       "A562"}
        << 2 << true << prefix + "la data di nascita";
    QTest::newRow("cf unknown place") << QStringList{"cf", "compute", "Rossi", "Mario", "M", "1985-12-10", "A000"} << 2
                                      << true << prefix + "il codice del luogo di nascita \"A000\" non corrisponde";
    QTest::newRow("cf unknown place in a database")
        << QStringList{"cf", "compute", "Rossi", "Mario", "M", "1985-12-10", "A000", "--database", ZF_TEMPLATE_DB}
        << 2 << true << "nessun comune o stato della base dati";
    QTest::newRow("cf place in a database")
        << QStringList{"cf", "compute", "Rossi", "Mario", "M", "1985-12-10", "A562", "--database", ZF_TEMPLATE_DB}
        << 0 << false << "RSSMRA85T10A562S";
  }

  void commandLine() {
    QFETCH(QStringList, args);
    QFETCH(int, exit);
    QFETCH(bool, onError);
    QFETCH(QString, text);
    const ZfAdminResult r = ZfRunAdmin(args);
    QCOMPARE(r.exit, exit);
    QVERIFY2((onError ? r.err : r.out).contains(text), qPrintable(r.out + r.err));
    QVERIFY2(onError || r.err.isEmpty(), qPrintable(r.err));
    if (onError && !args.isEmpty())
      QVERIFY2(r.err.startsWith(QStringLiteral("segreteria-admin: ")), qPrintable(r.err));
  }

  void placesFindOrdersAndFolds() {
    // The place called exactly so comes first, before the places whose names only contain it.
    ZfAdminResult r = ZfRunAdmin({"places", "find", "ROMA"});
    QCOMPARE(r.exit, 0);
    QVERIFY2(r.out.startsWith(QStringLiteral("ROMA (RM)  codice H501")), qPrintable(r.out.left(300)));
    r = ZfRunAdmin({"places", "find", "roma", "--database", ZF_TEMPLATE_DB});
    QVERIFY2(r.out.startsWith(QStringLiteral("ROMA (RM)  codice H501")), qPrintable(r.out.left(300)));
    // Today's places before those that no longer exist.
    const QStringList lines = r.out.trimmed().split(QLatin1Char('\n'));
    qsizetype firstHistoric = -1;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const bool historic = !lines.at(i).endsWith(QStringLiteral(" a oggi"));
      if (historic && firstHistoric < 0) firstHistoric = i;
      QVERIFY2(!(firstHistoric >= 0 && !historic), qPrintable(lines.at(i)));
    }
    // Accents are ignored in a database as in the shipped lists.
    const ZfAdminResult shipped = ZfRunAdmin({"places", "find", "nicolo"});
    const ZfAdminResult database = ZfRunAdmin({"places", "find", "nicolo", "--database", ZF_TEMPLATE_DB});
    QCOMPARE(database.exit, 0);
    QVERIFY(shipped.out.count(QLatin1Char('\n')) > 1);
    QCOMPARE(database.out.count(QLatin1Char('\n')), shipped.out.count(QLatin1Char('\n')));
    // A name longer than any place is simply not found.
    r = ZfRunAdmin({"places", "find", QString(300, QLatin1Char('a')), "--database", ZF_TEMPLATE_DB});
    QCOMPARE(r.exit, 1);
    QVERIFY2(r.out.contains(QStringLiteral("Nessun luogo trovato")) && r.err.isEmpty(), qPrintable(r.out + r.err));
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
