// Backups, restores and checks of segreteria-admin against real files: damaged ones, ones in use by another
// program, and operations interrupted by a signal.
#include "../support/ZfTestAdmin.h"
#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/db/ZfDatabaseProbe.h"
#include "host/db/ZfError.h"
#include "host/db/ZfMaintenance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

QString marker(const QString &path) {
  TZfSQLConnection c;
  c.SetDatabase(path);
  c.Open();
  return ZfTest::scalar(&c, QStringLiteral("SELECT LIST(sTncDesc, '|') FROM TTNC_TELNUMCAT")).toString();
}

void setMarker(const QString &path, const QString &text) {
  TZfSQLConnection c;
  c.SetDatabase(path);
  c.Open();
  ZfTest::exec(&c, QStringLiteral("UPDATE TTNC_TELNUMCAT SET sTncDesc = '%1' WHERE iTncId = 1").arg(text));
}

// segreteria, started on the database and left running: another program that has it open.
class Holder {
 public:
  explicit Holder(const QString &database) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(ZF_SEGRETERIA), {QStringLiteral("--database"), database});
    program.waitForStarted(10000);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000 && program.state() == QProcess::Running &&
           TZfMaintenance::OtherAttachments(database).isEmpty())
      QTest::qWait(200);
  }
  ~Holder() { Stop(); }
  bool Running() const { return program.state() == QProcess::Running; }
  void Stop() {
    if (!Running()) return;
    ::kill(pid_t(program.processId()), SIGTERM);
    program.waitForFinished(15000);
  }

 private:
  QTemporaryDir home;
  QProcess program;
};

// A directory whose "gbak" runs the real one and then keeps running, so a signal reaches segreteria-admin
// while its backup or restore is still going on.
class SlowGbak {
 public:
  SlowGbak() {
    const QString real = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    QFile script(dir.filePath(QStringLiteral("gbak")));
    if (script.open(QIODevice::WriteOnly)) {
      script.write(QStringLiteral("#!/bin/sh\n'%1' \"$@\" || exit $?\nexec sleep 60\n").arg(real).toUtf8());
      script.close();
      script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
  }
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), dir.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    return env;
  }

 private:
  QTemporaryDir dir;
};

void zero(const QString &path, qint64 from, qint64 count) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.seek(from));
  f.write(QByteArray(int(count), '\0'));
}

void flip(const QString &path, qint64 at) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.seek(at));
  char byte = 0;
  QVERIFY(f.getChar(&byte));
  QVERIFY(f.seek(at));
  QVERIFY(f.putChar(char(~byte)));
}

void truncate(const QString &path, qint64 size) { QVERIFY(QFile::resize(path, size)); }

}  // namespace

class TestMaintenance : public QObject {
  Q_OBJECT

 private slots:
  void restoreRefusesADatabaseInUse() {
    ZfTestDatabase db;
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("copia.fbk"));
    setMarker(db.Path(), QStringLiteral("nella copia"));
    QCOMPARE(ZfRunAdmin({"backup", db.Path(), backup}).exit, 0);
    setMarker(db.Path(), QStringLiteral("dopo la copia"));

    Holder holder(db.Path());
    QVERIFY(holder.Running());
    ZfAdminResult r = ZfRunAdmin({"restore", backup, db.Path(), "--replace"});
    QCOMPARE(r.exit, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Il ripristino non è possibile: la base dati %1 è aperta da un'altra "
                                           "connessione")
                                .arg(db.Path())),
             qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("segreteria su questo computer")), qPrintable(r.err));
    QVERIFY(!QFile::exists(db.Path() + QStringLiteral(".restoring")));
    // The same for an upgrade.
    r = ZfRunAdmin({"db", "upgrade", db.Path()});
    QCOMPARE(r.exit, 1);
    QVERIFY2(r.err.contains(QStringLiteral("L'aggiornamento non è possibile")), qPrintable(r.err));
    // A check meanwhile falls back to the engine's online validation, and says so.
    r = ZfRunAdmin({"db", "check", db.Path()});
    QVERIFY2(r.exit == 0, qPrintable(r.out + r.err));
    QVERIFY2(r.out.contains(QStringLiteral("eseguita la validazione in linea")), qPrintable(r.out));

    // The program kept its database: what it has is what it saved.
    holder.Stop();
    QVERIFY(marker(db.Path()).contains(QStringLiteral("dopo la copia")));
    r = ZfRunAdmin({"restore", backup, db.Path(), "--replace"});
    QVERIFY2(r.exit == 0, qPrintable(r.err));
    QVERIFY(marker(db.Path()).contains(QStringLiteral("nella copia")));
    // The restored database is online and sound.
    QCOMPARE(TZfMaintenance::Validate(db.Path()), QStringList());
    QCOMPARE(QFileInfo(db.Path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
  }

  void backupIsReadableByItsOwnerOnly() {
    ZfTestDatabase db;
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("copia.fbk"));
    const ZfAdminResult r = ZfRunAdmin({"backup", db.Path(), backup});
    QVERIFY2(r.exit == 0, qPrintable(r.err));
    QCOMPARE(QFileInfo(backup).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner);
  }

  // --keep N: the new backup goes into the folder under a dated name, is checked and recorded in the database,
  // and only then the oldest go, so that N remain; other files of the folder stay.
  void keepRemovesOnlyTheOldest() {
    ZfTestDatabase db;
    QTemporaryDir dir;
    const QString stem = QFileInfo(db.Path()).completeBaseName();
    const QStringList old = {stem + QStringLiteral("-2020-01-01-0900.fbk"), stem + QStringLiteral("-2020-02-01-0900.fbk"),
                             stem + QStringLiteral("-2020-03-01-0900.fbk"), stem + QStringLiteral("-2020-03-01-0900-2.fbk")};
    for (const QString &name : old + QStringList{QStringLiteral("altra-2019-01-01-0900.fbk"), QStringLiteral("note.txt")}) {
      QFile file(dir.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("x");
    }
    const ZfAdminResult r = ZfRunAdmin({"backup", db.Path(), dir.path(), "--keep", "3"});
    QVERIFY2(r.exit == 0, qPrintable(r.out + r.err));
    const QStringList left = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(left.size(), 5);
    QVERIFY(left.contains(QStringLiteral("altra-2019-01-01-0900.fbk")));
    QVERIFY(left.contains(QStringLiteral("note.txt")));
    QVERIFY(left.contains(old.at(2)));
    QVERIFY(left.contains(old.at(3)));
    QVERIFY(!left.contains(old.at(0)));
    QVERIFY(!left.contains(old.at(1)));
    QVERIFY2(r.out.contains(QStringLiteral("Rimossa la copia più vecchia %1").arg(dir.filePath(old.at(0)))),
             qPrintable(r.out));
    TZfSQLConnection c;
    c.SetDatabase(db.Path());
    c.Open();
    QCOMPARE(ZfTest::scalar(&c, QStringLiteral("SELECT COUNT(*) FROM TZFB_COPIESICUREZZA WHERE sZfbFile STARTING WITH :d"),
                            {dir.path()})
                 .toInt(),
             1);
    c.Close();
    // A backup that fails removes nothing: a file the engine cannot read as a database gives none.
    const ZfAdminResult bad = ZfRunAdmin({"backup", dir.filePath(QStringLiteral("note.txt")), dir.path(), "--keep", "1"});
    QCOMPARE(bad.exit, 1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 5);
    // --keep wants a folder.
    QCOMPARE(ZfRunAdmin({"backup", db.Path(), dir.filePath(QStringLiteral("una.fbk")), "--keep", "3"}).exit, 2);
  }

  void interruptedBackupLeavesNothing_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("backup, SIGTERM") << "backup" << int(SIGTERM);
    QTest::newRow("backup, SIGINT") << "backup" << int(SIGINT);
    QTest::newRow("restore, SIGTERM") << "restore" << int(SIGTERM);
    QTest::newRow("restore, SIGINT") << "restore" << int(SIGINT);
  }

  void interruptedBackupLeavesNothing() {
    QFETCH(QString, command);
    QFETCH(int, signalNumber);
    ZfTestDatabase db;
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("copia.fbk"));
    if (command == QLatin1String("restore")) {
      setMarker(db.Path(), QStringLiteral("nella copia"));
      QCOMPARE(ZfRunAdmin({"backup", db.Path(), backup}).exit, 0);
      setMarker(db.Path(), QStringLiteral("da conservare"));
    }
    const QString partial = command == QLatin1String("backup") ? backup + QStringLiteral(".partial")
                                                               : db.Path() + QStringLiteral(".restoring");
    SlowGbak slow;
    QProcess admin;
    admin.setProcessEnvironment(slow.Environment());
    admin.setStandardInputFile(QProcess::nullDevice());
    admin.start(QStringLiteral(ZF_ADMIN), command == QLatin1String("backup")
                                              ? QStringList{QStringLiteral("backup"), db.Path(), backup}
                                              : QStringList{QStringLiteral("restore"), backup, db.Path(),
                                                            QStringLiteral("--replace")});
    QVERIFY(admin.waitForStarted(10000));
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000 && QFileInfo(partial).size() == 0 && admin.state() == QProcess::Running)
      QTest::qWait(50);
    QVERIFY2(QFileInfo(partial).size() > 0, qPrintable(QString::fromUtf8(admin.readAllStandardError())));
    QCOMPARE(::kill(pid_t(admin.processId()), signalNumber), 0);
    QVERIFY(admin.waitForFinished(15000));
    QCOMPARE(admin.exitStatus(), QProcess::NormalExit);
    QCOMPARE(admin.exitCode(), 1);
    const QString err = QString::fromUtf8(admin.readAllStandardError());
    QVERIFY2(err.startsWith(QStringLiteral("segreteria-admin: ")) && err.contains(QStringLiteral("interrott")),
             qPrintable(err));
    QVERIFY(!QFile::exists(partial));
    if (command == QLatin1String("backup"))
      QVERIFY(!QFile::exists(backup));
    else
      QVERIFY(marker(db.Path()).contains(QStringLiteral("da conservare")));
    QCOMPARE(TZfMaintenance::Validate(db.Path()), QStringList());
  }

  // A check the engine does not finish in time says the file is busy and who holds it, never that it is damaged;
  // its child is asked to stop, not killed, and does not outlive the check.
  void slowCheckNamesTheFileBusy() {
    ZfTestDatabase db;
    QProcess holder;
    holder.setStandardInputFile(db.Path());
    holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(holder.waitForStarted());
    try {
      TZfDatabaseProbe::Check(db.Path(), 1);
      QFAIL("a check with no time passed");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::DatabaseInUse);
      QVERIFY2(e.Message().contains(QStringLiteral("occupata o bloccata")) &&
                   !e.Message().contains(QStringLiteral("danneggiat")),
               qPrintable(e.Message()));
      QVERIFY2(e.Message().contains(QStringLiteral("sleep (processo %1)").arg(holder.processId())),
               qPrintable(e.Message()));
    }
    holder.kill();
    holder.waitForFinished();
    auto probes = [&] {
      int found = 0;
      for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(QFile::encodeName(db.Path()))) ++found;
      }
      return found;
    };
    QTRY_COMPARE_WITH_TIMEOUT(probes(), 0, 20000);
    TZfDatabaseProbe::Check(db.Path());
  }

  // The temporary copy a killed restore left beside a database is removed when the database is next opened.
  void leftoverRestoreIsRemovedOnOpen() {
    ZfTestDatabase db;
    const QString left = db.Path() + QStringLiteral(".restoring");
    QFile::copy(db.Path(), left);
    QVERIFY(QFile::exists(left));
    auto c = db.Connect();
    QVERIFY(!QFile::exists(left));
  }

  void checkFindsDamage_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("page inventory zeroed") << "zero 8192 8192" << "la pagina 1, che registra le pagine libere, è danneggiata";
    QTest::newRow("index root zeroed") << "zero 32768 8192" << "la pagina 4 (tabella numero 0) è danneggiata";
    QTest::newRow("first byte flipped") << "flip 0" << "non è una base dati di Firebird oppure la sua intestazione";
    QTest::newRow("page size flipped") << "flip 17" << "dimensione di pagina 57088 non valida";
    QTest::newRow("structure flipped") << "flip 18" << "versione più recente di Firebird (struttura 243";
    QTest::newRow("structure flag flipped") << "flip 19" << "versione della struttura non valida";
    QTest::newRow("cut in a page") << "cut 100000" << "il file è troncato (100000 byte";
    QTest::newRow("cut at a page") << "cut 409600" << "il file è troncato";
    QTest::newRow("only a few bytes") << "cut 100" << "il file è troncato: ha solo 100 byte";
    QTest::newRow("empty") << "cut 0" << "il file è vuoto";
  }

  void checkFindsDamage() {
    QFETCH(QString, damage);
    QFETCH(QString, message);
    ZfTestDatabase db;
    const QStringList words = damage.split(QLatin1Char(' '));
    if (words.at(0) == QLatin1String("zero")) zero(db.Path(), words.at(1).toLongLong(), words.at(2).toLongLong());
    if (words.at(0) == QLatin1String("flip")) flip(db.Path(), words.at(1).toLongLong());
    if (words.at(0) == QLatin1String("cut")) truncate(db.Path(), words.at(1).toLongLong());
    QElapsedTimer timer;
    timer.start();
    const ZfAdminResult r = ZfRunAdmin({"db", "check", db.Path()});
    QCOMPARE(r.exit, 1);
    QVERIFY2(!r.out.contains(QStringLiteral("Controllo superato")), qPrintable(r.out));
    QVERIFY2(r.err.contains(db.Path()) && r.err.contains(message), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("copia di sicurezza")) || r.err.contains(QStringLiteral("versione")),
             qPrintable(r.err));
    QVERIFY(timer.elapsed() < 60000);
    // The program's own start-up check finds the same.
    TZfSQLConnection c;
    c.SetDatabase(db.Path());
    try {
      c.Open();
      QFAIL("a damaged file was opened");
    } catch (const EZfError &e) {
      QVERIFY2(e.Message().contains(message), qPrintable(e.Message()));
    }
  }

  void soundDatabasePassesTheFullValidation() {
    ZfTestDatabase db;
    const ZfAdminResult r = ZfRunAdmin({"db", "check", db.Path()});
    QVERIFY2(r.exit == 0, qPrintable(r.out + r.err));
    QVERIFY(r.out.contains(QStringLiteral("Validazione completa.")));
    QVERIFY(r.out.contains(QStringLiteral("Controllo superato.")));
  }

  void validationStopsAtItsTimeLimit() {
    // The engine's full validation of a file with a wiped page inventory runs for minutes and ignores SIGTERM.
    ZfTestDatabase db;
    zero(db.Path(), 8192, 8192);
    QElapsedTimer timer;
    timer.start();
    try {
      TZfMaintenance::Validate(db.Path(), 2);
      QFAIL("the validation ended");
    } catch (const EZfError &e) {
      QVERIFY2(e.Message().startsWith(QStringLiteral("Controllo non concluso")), qPrintable(e.Message()));
    }
    QVERIFY(timer.elapsed() < 20000);
  }

  void createMakesFoldersOnlyWhenAsked() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("manca/scuola.fdb"));
    ZfAdminResult r = ZfRunAdmin({"db", "create", path});
    QCOMPARE(r.exit, 1);
    QVERIFY2(r.err.contains(QStringLiteral("--parents")), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("manca"))));
    r = ZfRunAdmin({"db", "create", path, "--parents", "--no-sync"});
    QVERIFY2(r.exit == 0, qPrintable(r.err));
    QVERIFY(QFile::exists(path));
  }
};

QTEST_GUILESS_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
