// The program's login on a server database: the real user in the status bar, a wrong password asked again, and
// the password never written to the settings or the message log.
#include "../support/ZfTestServer.h"
#include "../support/ZfTestStart.h"

#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/forms/ZfDialog.h"
#include "host/interaction/ZfLog.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/shell/ZfLoginDialog.h"
#include "host/shell/ZfMainWindow.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

int typeLogin(QDialog *dialog, const QString &user, const QString &password) {
  auto *login = qobject_cast<TfmZfLogin *>(dialog);
  if (!login) return IDCANCEL;
  login->edUtente->setText(user);
  login->edPassword->setText(password);
  return IDOK;
}

// Every byte the program wrote under a folder.
QByteArray everythingUnder(const QString &folder) {
  QByteArray all;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    if (f.open(QIODevice::ReadOnly)) all += f.readAll();
  }
  return all;
}

}  // namespace

class TestServerLogin : public QObject {
  Q_OBJECT

  QTemporaryDir home;
  ZfTestServer server;
  QString database;

 private slots:
  void initTestCase() {
    ZfTest::IsolateSettings(home.path());
    database = server.CreateDatabase(QStringLiteral("login.fdb"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("Chiave-Segreta-7\n");
    f.close();
    QProcess admin;
    admin.start(QStringLiteral(ZF_ADMIN), {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("ROSSI"),
                                           QStringLiteral("--database"), database, QStringLiteral("--password-file"),
                                           server.PasswordFile(), QStringLiteral("--new-password-file"), file});
    QVERIFY(admin.waitForFinished(60000));
    QCOMPARE(admin.exitCode(), 0);
  }

  void wrongThenRightPasswordAndNothingStored() {
    TZfScriptedInteraction script;
    script.QueueModal([](QDialog *d) { return typeLogin(d, QStringLiteral("ROSSI"), QStringLiteral("Sbagliata-3")); });
    script.QueueModal(
        [](QDialog *d) { return typeLogin(d, QStringLiteral("ROSSI"), QStringLiteral("Chiave-Segreta-7")); });
    const TZfStartOptions options = ZfTest::ServerStart(database, home.filePath(QStringLiteral("no-plugins")));
    {
      TZfMainWindow window;
      QVERIFY(window.Start(options));
      QCOMPARE(window.Connection()->UserName(), QStringLiteral("ROSSI"));
      QCOMPARE(window.laUtente->text(), QStringLiteral("Utente: ROSSI"));
      window.close();
    }
    QCOMPARE(script.PendingAnswers(), 0);
    QSettings().sync();
    const QByteArray written = everythingUnder(home.path());
    QVERIFY(!written.contains("Chiave-Segreta-7"));
    QVERIFY(!written.contains("Sbagliata-3"));
    const QString log = TZfLog::Instance().Lines().join(QLatin1Char('\n'));
    QVERIFY(!log.contains(QStringLiteral("Chiave-Segreta-7")));
    QVERIFY(!log.contains(QStringLiteral("Sbagliata-3")));
    for (const auto &shown : script.History()) QVERIFY(!shown.text.contains(QStringLiteral("Chiave")));
  }

  // The server stops: the end of the wait for the other workstations' change notices shows the lost connection in
  // the status bar at once, long before the next heartbeat; connecting again takes the notice away.
  void aStoppedServerShowsAtOnce() {
    QTemporaryDir dir;
    auto own = ZfTestServer::StartPrivate(dir.filePath(QStringLiteral("server")));
    const QString name = own->CreateDatabase(QStringLiteral("rete.fdb"));
    const QString password = own->AdminPassword();
    TZfScriptedInteraction script;
    script.QueueModal([&](QDialog *d) { return typeLogin(d, QStringLiteral("SYSDBA"), password); });
    TZfMainWindow window;
    QVERIFY(window.Start(ZfTest::ServerStart(name, home.filePath(QStringLiteral("no-plugins")))));
    QVERIFY(window.laConnessione->isHidden());
    script.Clear();
    script.QueueAnswer(IDNO);  // connect again? not now
    QTest::qWait(500);  // the wait for the notices is under way
    own->Stop();
    QTRY_VERIFY_WITH_TIMEOUT(!window.laConnessione->isHidden(), 10000);

    own.reset();
    own = ZfTestServer::StartPrivate(dir.filePath(QStringLiteral("server")));
    script.Clear();
    script.QueueAnswer(IDYES);
    window.offerReconnect(EZfError(QStringLiteral("Connessione persa."), 0, TZfErrorKind::ConnectionLost));
    QCOMPARE(script.MessageTexts().last(), QStringLiteral("Connessione ripristinata: ripetere l'operazione."));
    QVERIFY(window.laConnessione->isHidden());
    window.close();
  }

  // The server goes away and comes back: the program says the connection is lost and offers to connect again;
  // while the server is down the attempt says so, once it is back the same connection works again.
  void aLostConnectionIsOfferedAgain() {
    QTemporaryDir dir;
    auto own = ZfTestServer::StartPrivate(dir.filePath(QStringLiteral("server")));
    const QString name = own->CreateDatabase(QStringLiteral("rete.fdb"));
    const QString password = own->AdminPassword();
    TZfScriptedInteraction script;
    script.QueueModal([&](QDialog *d) { return typeLogin(d, QStringLiteral("SYSDBA"), password); });
    const TZfStartOptions options = ZfTest::ServerStart(name, home.filePath(QStringLiteral("no-plugins")));
    TZfMainWindow window;
    QVERIFY(window.Start(options));
    TZfSQLConnection *c = window.Connection();
    const auto read = [c] {
      TZfQuery q(c);
      q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM TPRF_PROFESSIONI"));
      q.Open();
      return q.Fields(0).AsInteger();
    };
    QVERIFY(read() > 0);
    own->Stop();
    script.Clear();
    script.QueueAnswer(IDYES);  // connect again? yes, while the server is still down
    QVERIFY(!ZfTry([&] { read(); }));
    QStringList shown = script.MessageTexts();
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[0].contains(QStringLiteral("Riconnettersi")), qPrintable(shown[0]));
    QVERIFY2(shown[1].startsWith(QStringLiteral("La connessione non si è potuta ripristinare")), qPrintable(shown[1]));

    own.reset();  // the stopped server's object, before the same server starts again
    own = ZfTestServer::StartPrivate(dir.filePath(QStringLiteral("server")));
    script.Clear();
    script.QueueAnswer(IDYES);
    QVERIFY(!ZfTry([&] { read(); }));
    QCOMPARE(script.MessageTexts().last(), QStringLiteral("Connessione ripristinata: ripetere l'operazione."));
    QCOMPARE(window.Connection(), c);
    QVERIFY(read() > 0);
    window.close();
  }
};

QTEST_MAIN(TestServerLogin)
#include "tst_serverlogin.moc"
