// "Copia di sicurezza..." and "Ripristina..." on a database of the private server: the backup written by the server
// itself or streamed to this workstation through the services, with its progress and the place of the file, and the
// restore through the services over the server database.
#include "../support/ZfTestProgress.h"
#include "../support/ZfTestStart.h"
#include "../support/ZfTestQueries.h"
#include "../support/ZfTestServer.h"

#include "host/interaction/ZfScriptedInteraction.h"
#include "host/shell/ZfLoginDialog.h"
#include "host/shell/ZfMainWindow.h"
#include "host/shell/ZfRestoreDialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

class TestServerBackup : public QObject {
  Q_OBJECT

  QTemporaryDir home;
  ZfTestServer server;
  QString database;

  TZfScriptedInteraction::ModalDriver login() const {
    const QString password = server.AdminPassword();
    return [password](QDialog *dialog) {
      auto *form = qobject_cast<TfmZfLogin *>(dialog);
      if (!form) return int(IDCANCEL);
      form->edUtente->setText(QStringLiteral("SYSDBA"));
      form->edPassword->setText(password);
      return int(IDOK);
    };
  }

  QString marker() const {
    return ZfTest::scalar(server.Connect(database).get(),
                          QStringLiteral("SELECT sTncDesc FROM TTNC_TELNUMCAT WHERE iTncId = 1"))
        .toString();
  }

 private slots:
  void initTestCase() {
    ZfTest::IsolateSettings(home.path());
    database = server.CreateDatabase(QStringLiteral("copie.fdb"));
  }

  void backupOnTheServerAndOnThisComputerThenRestore() {
    QTemporaryDir folder;
    TZfHostSettings::SetBackupFolder(folder.path());
    TZfScriptedInteraction script;
    script.QueueModal(login());
    const TZfStartOptions options = ZfTest::ServerStart(database, home.filePath(QStringLiteral("no-plugins")));
    TZfMainWindow window;
    QVERIFY(window.Start(options));
    ZfTest::exec(window.Connection(), QStringLiteral("UPDATE TTNC_TELNUMCAT SET sTncDesc = 'NELLA COPIA' WHERE iTncId = 1"));

    // On the server: written there in the database's folder, for the server's account only, and checked.
    script.Clear();
    script.QueueAnswer(IDYES);
    ZfWatchedProgress onServer;
    script.QueueModal(ZfWatchProgress(onServer));
    window.acCopiaSicurezza->trigger();
    const QRegularExpressionMatch written =
        QRegularExpression(QStringLiteral("^Copia di sicurezza scritta sul server in (/\\S+\\.fbk) e controllata\\.$"))
            .match(script.Last().text);
    QVERIFY2(written.hasMatch(), qPrintable(script.MessageTexts().join('\n')));
    const QString serverFile = written.captured(1);
    QCOMPARE(QFileInfo(serverFile).absolutePath(),
             QFileInfo(database.mid(database.indexOf(QLatin1Char(':')) + 1)).absolutePath());
    QVERIFY(QFile::exists(serverFile));
    QCOMPARE(QFile::permissions(serverFile) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QVERIFY2(onServer.details.contains(QStringLiteral("Copia della tabella TTNC_TELNUMCAT")), qPrintable(onServer.details));
    QVERIFY2(onServer.details.contains(QStringLiteral("Ripristino della tabella TTNC_TELNUMCAT")),
             qPrintable(onServer.details));
    QVERIFY(window.laCopiaSicurezza->isHidden());

    // On this computer: streamed through the services into the backup folder.
    script.Clear();
    script.QueueAnswer(IDNO);
    ZfWatchedProgress streamed;
    script.QueueModal(ZfWatchProgress(streamed));
    window.acCopiaSicurezza->trigger();
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString local = folder.filePath(files.first());
    QCOMPARE(script.Last().text, QStringLiteral("Copia di sicurezza scritta in %1 e controllata.").arg(local));
    QCOMPARE(QFile::permissions(local) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QCOMPARE(ZfTest::scalar(window.Connection(), QStringLiteral("SELECT COUNT(*) FROM TZFB_COPIESICUREZZA")).toInt(), 2);

    // The restore of that copy goes through the services; the program opens the database again afterwards.
    ZfTest::exec(window.Connection(), QStringLiteral("UPDATE TTNC_TELNUMCAT SET sTncDesc = 'DOPO' WHERE iTncId = 1"));
    script.Clear();
    script.QueueModal([](QDialog *dialog) {
      auto *restore = qobject_cast<TfmZfRestore *>(dialog);
      return restore && restore->lvCopie->topLevelItemCount() == 1 ? int(IDOK) : int(IDCANCEL);
    });
    script.QueueAnswer(IDYES);
    ZfWatchedProgress restored;
    script.QueueModal(ZfWatchProgress(restored));
    script.QueueModal(login());
    window.acRipristina->trigger();
    QVERIFY2(script.Last().text.startsWith(QStringLiteral("Base dati %1 ripristinata").arg(database)),
             qPrintable(script.MessageTexts().join('\n')));
    QVERIFY(window.Connection() && window.Connection()->Connected());
    QCOMPARE(marker(), QStringLiteral("NELLA COPIA"));
    QVERIFY2(restored.details.contains(QStringLiteral("Ripristino della tabella TTNC_TELNUMCAT")),
             qPrintable(restored.details));
    window.close();
  }
};

QTEST_MAIN(TestServerBackup)
#include "tst_serverbackup.moc"
