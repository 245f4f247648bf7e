// The program ends cleanly on SIGTERM and SIGINT: exit 0, the connection closed, the database sound.
#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/db/ZfMaintenance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Attachments to the database other than the one asking (a new connection: the monitoring tables keep one
// snapshot per transaction).
int otherAttachments(const QString &path) {
  TZfSQLConnection c;
  c.SetCheckBeforeOpen(false);
  c.SetDatabase(path);
  c.Open();
  return ZfTest::scalar(&c, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                           "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"))
      .toInt();
}

bool waitForAttachment(const QString &path, QProcess &program, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < timeoutMs) {
    if (program.state() == QProcess::NotRunning) return false;
    if (otherAttachments(path) > 0) return true;
    QTest::qWait(200);
  }
  return false;
}

void startProgram(QProcess &program, const QTemporaryDir &home, const QStringList &args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(QStringLiteral(ZF_SEGRETERIA), args);
  QVERIFY(program.waitForStarted(10000));
}

}  // namespace

class TestProgramExit : public QObject {
  Q_OBJECT

 private slots:
  void signalEndsTheProgram_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
  }

  void signalEndsTheProgram() {
    QFETCH(int, signalNumber);
    ZfTestDatabase db;
    QTemporaryDir home;
    QProcess program;
    startProgram(program, home,
                 {QStringLiteral("--database"), db.Path(), QStringLiteral("--plugins"), QStringLiteral(ZF_TEST_PLUGIN_DIR)});
    QVERIFY2(waitForAttachment(db.Path(), program, 60000), "the program never opened the database");
    QTest::qWait(500);  // the modules start after the database opened

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
    QVERIFY2(program.waitForFinished(10000), "the program did not end");
    QVERIFY(timer.elapsed() < 10000);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(otherAttachments(db.Path()), 0);
    QCOMPARE(TZfMaintenance::Validate(db.Path()), QStringList());
  }

  void missingPluginFolderIsAnError() {
    ZfTestDatabase db;
    QTemporaryDir home;
    QProcess program;
    startProgram(program, home,
                 {QStringLiteral("--database"), db.Path(), QStringLiteral("--plugins"), home.filePath("nessuna"),
                  QStringLiteral("--quit-after-start")});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 2);
  }

  void signalCancelsAnOpenQuestion() {
    // A path in a folder that does not exist: the program asks whether to create it, and the signal comes
    // while the question is open.
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("manca/scuola.fdb"));
    QProcess program;
    startProgram(program, home, {QStringLiteral("--database"), path});
    QTest::qWait(3000);
    QCOMPARE(program.state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
    QVERIFY2(program.waitForFinished(10000), "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("manca"))));
  }
};

QTEST_GUILESS_MAIN(TestProgramExit)
#include "tst_programexit.moc"
