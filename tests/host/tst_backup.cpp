// "Copia di sicurezza..." and "Ripristina..." of the File menu, driven as the user would, on real files: the
// progress, a stop, a refusal while another connection is open, a damaged backup, the restored data and windows,
// and the status bar's reminder.
#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestStart.h"
#include "../support/ZfTestProgress.h"
#include "../support/ZfTestQueries.h"

#include "host/db/ZfBackupFolder.h"
#include "host/db/ZfMaintenance.h"
#include "host/db/ZfSchema.h"
#include "host/forms/ZfAttForm.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/shell/ZfMainWindow.h"
#include "host/shell/ZfMaintenanceProgress.h"
#include "host/shell/ZfModuleLoader.h"
#include "host/shell/ZfOptionsDialog.h"
#include "host/shell/ZfRestoreDialog.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

TZfStartOptions embedded(const QString &path) { return ZfTest::EmbeddedStart(path, QStringLiteral(ZF_TEST_PLUGIN_DIR)); }

QString marker(TZfSQLConnection *c) {
  return ZfTest::scalar(c, QStringLiteral("SELECT sTncDesc FROM TTNC_TELNUMCAT WHERE iTncId = 1")).toString();
}

void setMarker(TZfSQLConnection *c, const QString &text) {
  ZfTest::exec(c, QStringLiteral("UPDATE TTNC_TELNUMCAT SET sTncDesc = '%1' WHERE iTncId = 1").arg(text));
}

QString independentMarker(const QString &path) {
  TZfSQLConnection c;
  c.SetDatabase(path);
  c.Open();
  return marker(&c);
}

QStringList filesIn(const QString &folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

int recordedBackups(TZfSQLConnection *c) {
  return ZfTest::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TZFB_COPIESICUREZZA")).toInt();
}

}  // namespace

class TestBackup : public QObject {
  Q_OBJECT

  QTemporaryDir home;

 private slots:
  void initTestCase() {
    ZfTest::IsolateSettings(home.path());
  }

  void init() { QSettings().clear(); }

  // The first backup asks for the folder and keeps it; the backup shows its tables as it goes, is written under a
  // dated name readable by its owner only, checked, and its date recorded in the database.
  void backupShowsProgressAndIsRecorded() {
    ZfTestDatabase db;
    QTemporaryDir folder;
    TZfScriptedInteraction script;
    TZfMainWindow window;
    QVERIFY(window.Start(embedded(db.Path())));
    QVERIFY(!window.laCopiaSicurezza->isHidden());
    script.Clear();
    script.QueueFileName(folder.filePath(QStringLiteral("qualunque.fbk")));
    ZfWatchedProgress watched;
    script.QueueModal(ZfWatchProgress(watched));
    window.acCopiaSicurezza->trigger();
    QVERIFY(watched.sawDialog);
    QCOMPARE(TZfHostSettings::BackupFolder(), QDir(folder.path()).absolutePath());
    const QStringList files = filesIn(folder.path());
    QCOMPARE(files.size(), 1);
    const QString file = folder.filePath(files.first());
    QVERIFY2(QRegularExpression(QStringLiteral("^%1-\\d{4}-\\d{2}-\\d{2}-\\d{4}\\.fbk$")
                                    .arg(QFileInfo(db.Path()).completeBaseName()))
                 .match(files.first())
                 .hasMatch(),
             qPrintable(files.first()));
    QCOMPARE(QFile::permissions(file) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
             QFile::Permissions());
    QVERIFY2(watched.details.contains(QStringLiteral("Copia della tabella TANA_ANAGRAFICHE")), qPrintable(watched.details));
    QVERIFY2(watched.details.contains(QStringLiteral("Ripristino della tabella TANA_ANAGRAFICHE")),
             qPrintable(watched.details));
    QVERIFY(watched.highest > 50);
    QCOMPARE(script.Last().text, QStringLiteral("Copia di sicurezza scritta in %1 e controllata.").arg(file));
    QCOMPARE(recordedBackups(db.Connect().get()), 1);
    QVERIFY(window.laCopiaSicurezza->isHidden());
    // The next backup goes to the same folder without a question.
    script.Clear();
    ZfWatchedProgress again;
    script.QueueModal(ZfWatchProgress(again));
    window.acCopiaSicurezza->trigger();
    QCOMPARE(script.History().first().kind, TZfScriptedInteraction::Kind::Modal);
    QCOMPARE(filesIn(folder.path()).size(), 2);
    window.close();
  }

  // Annulla stops the tool: neither the backup nor its partial file stays, and nothing is recorded.
  void cancelledBackupLeavesNoFile() {
    ZfTestDatabase db;
    QTemporaryDir folder;
    TZfHostSettings::SetBackupFolder(folder.path());
    TZfScriptedInteraction script;
    TZfMainWindow window;
    QVERIFY(window.Start(embedded(db.Path())));
    script.Clear();
    ZfWatchedProgress watched;
    script.QueueModal(ZfWatchProgress(watched, true));
    window.acCopiaSicurezza->trigger();
    QVERIFY(watched.sawDialog);
    QVERIFY(!watched.details.isEmpty());
    QCOMPARE(filesIn(folder.path()), QStringList());
    QVERIFY2(script.Last().text.contains(QStringLiteral("interrott")), qPrintable(script.Last().text));
    QCOMPARE(script.Last().icon, TZfMessageIcon::Error);
    QCOMPARE(recordedBackups(window.Connection()), 0);
    window.close();
  }

  // The restore refuses while another connection has the database open, naming it; a backup that cannot be
  // restored is refused too. Either way the database stays as it was and the program works on it again.
  void refusedRestoreLeavesTheDatabase_data() {
    QTest::addColumn<bool>("otherAttached");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("message");
    QTest::newRow("another connection") << true << false << QStringLiteral("Il ripristino non è possibile");
    QTest::newRow("damaged backup") << false << true << QStringLiteral("Ripristino non riuscito.");
  }

  void refusedRestoreLeavesTheDatabase() {
    QFETCH(bool, otherAttached);
    QFETCH(bool, damaged);
    QFETCH(QString, message);
    ZfTestDatabase db;
    QTemporaryDir folder;
    TZfHostSettings::SetBackupFolder(folder.path());
    const QString backup = TZfBackupFolder(folder.path(), db.Path()).NewFileName();
    if (damaged) {
      QFile file(backup);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QByteArray(256 * 1024, 'x'));
    } else {
      TZfMaintenance::Backup(db.Path(), backup);
    }
    TZfScriptedInteraction script;
    TZfMainWindow window;
    QVERIFY(window.Start(embedded(db.Path())));
    setMarker(window.Connection(), QStringLiteral("DOPO LA COPIA"));
    std::unique_ptr<TZfSQLConnection> other;
    if (otherAttached) other = db.Connect();
    script.Clear();
    script.QueueModal([](QDialog *dialog) {
      auto *restore = qobject_cast<TfmZfRestore *>(dialog);
      return restore && restore->lvCopie->topLevelItemCount() == 1 ? int(IDOK) : int(IDCANCEL);
    });
    script.QueueAnswer(IDYES);
    ZfWatchedProgress watched;
    script.QueueModal(ZfWatchProgress(watched));
    window.acRipristina->trigger();
    const QStringList texts = script.MessageTexts();
    QVERIFY2(texts.size() >= 2 && texts.at(1).startsWith(message), qPrintable(texts.join(QStringLiteral("\n--\n"))));
    if (otherAttached) QVERIFY(texts.at(1).contains(QStringLiteral("un'altra connessione")));
    QVERIFY(window.Connection() && window.Connection()->Connected());
    QCOMPARE(marker(window.Connection()), QStringLiteral("DOPO LA COPIA"));
    other.reset();
    window.close();
    QCOMPARE(independentMarker(db.Path()), QStringLiteral("DOPO LA COPIA"));
    QVERIFY(!QFile::exists(db.Path() + QStringLiteral(".restoring")));
  }

  // The chosen backup replaces the database after its check, with its progress shown, and the windows that were
  // open come back on the restored data.
  void restoredDatabaseIsReopenedWithItsWindows() {
    ZfTestDatabase db;
    QTemporaryDir folder;
    TZfHostSettings::SetBackupFolder(folder.path());
    TZfScriptedInteraction script;
    TZfMainWindow window;
    QVERIFY(window.Start(embedded(db.Path())));
    setMarker(window.Connection(), QStringLiteral("NELLA COPIA"));
    script.Clear();
    ZfWatchedProgress backup;
    script.QueueModal(ZfWatchProgress(backup));
    window.acCopiaSicurezza->trigger();
    QCOMPARE(filesIn(folder.path()).size(), 1);
    setMarker(window.Connection(), QStringLiteral("DOPO LA COPIA"));
    for (TZfAttBase *command : window.Modules().Modules().front().module->Commands())
      if (command->objectName() == QLatin1String("xafTstModulo")) window.ExecuteCommand(command);
    QCOMPARE(window.mdiArea->subWindowList().size(), 1);
    script.Clear();
    script.QueueModal([](QDialog *dialog) {
      auto *restore = qobject_cast<TfmZfRestore *>(dialog);
      return restore && restore->lvCopie->topLevelItemCount() == 1 &&
                     restore->lvCopie->topLevelItem(0)->text(1).contains(QStringLiteral("B"))
                 ? int(IDOK)
                 : int(IDCANCEL);
    });
    script.QueueAnswer(IDYES);
    ZfWatchedProgress restore;
    script.QueueModal(ZfWatchProgress(restore));
    window.acRipristina->trigger();
    QVERIFY2(script.Last().text.startsWith(QStringLiteral("Base dati %1 ripristinata").arg(db.Path())),
             qPrintable(script.MessageTexts().join('\n')));
    QVERIFY2(restore.details.contains(QStringLiteral("Ripristino della tabella TTNC_TELNUMCAT")),
             qPrintable(restore.details));
    QCOMPARE(marker(window.Connection()), QStringLiteral("NELLA COPIA"));
    QCOMPARE(window.mdiArea->subWindowList().size(), 1);
    QCOMPARE(window.mdiArea->subWindowList().first()->widget()->objectName(), QStringLiteral("fmTstModulo"));
    window.close();
    QCOMPARE(independentMarker(db.Path()), QStringLiteral("NELLA COPIA"));
  }

  // The status bar offers the backup when the last one recorded is older than the days of the settings.
  void reminderFollowsTheLastBackup_data() {
    QTest::addColumn<int>("daysAgo");  // -1: none recorded
    QTest::addColumn<bool>("shown");
    QTest::newRow("none") << -1 << true;
    QTest::newRow("old") << 8 << true;
    QTest::newRow("fresh") << 2 << false;
    QTest::newRow("today") << 0 << false;
  }

  void reminderFollowsTheLastBackup() {
    QFETCH(int, daysAgo);
    QFETCH(bool, shown);
    ZfTestDatabase db;
    if (daysAgo >= 0)
      ZfTest::exec(db.Connect().get(),
                   QStringLiteral("INSERT INTO TZFB_COPIESICUREZZA (iZfbId, dZfbData, sZfbFile) "
                                  "VALUES (1, DATEADD(-%1 DAY TO LOCALTIMESTAMP), '/copie/vecchia.fbk')")
                       .arg(daysAgo));
    TZfScriptedInteraction script;
    TZfMainWindow window;
    QVERIFY(window.Start(embedded(db.Path())));
    QCOMPARE(!window.laCopiaSicurezza->isHidden(), shown);
    QCOMPARE(!window.buCopiaSicurezza->isHidden(), shown);
    if (daysAgo > 0)
      QCOMPARE(window.laCopiaSicurezza->text(), QStringLiteral("L'ultima copia di sicurezza è di %1 giorni fa.").arg(daysAgo));
    window.close();
  }

  // The options keep this workstation's backup folder, reminder days and count; a folder that does not exist is
  // refused with the options left as they were.
  void optionsKeepTheBackupSettings() {
    ZfTestDatabase db;
    QTemporaryDir folder;
    TZfScriptedInteraction script;
    TZfMainWindow window;
    QVERIFY(window.Start(embedded(db.Path())));
    script.Clear();
    script.QueueModal([&folder](QDialog *dialog) {
      auto *options = qobject_cast<TfmZfOptions *>(dialog);
      if (!options) return int(IDCANCEL);
      options->edCartellaCopie->setText(folder.filePath(QStringLiteral("manca")));
      options->seGiorniPromemoria->setValue(3);
      options->seCopieDaTenere->setValue(4);
      QTest::mouseClick(options->buOk, Qt::LeftButton);
      if (!options->isVisible()) return int(IDOK);
      options->edCartellaCopie->setText(folder.path());
      options->edCartellaServer->setText(QStringLiteral("/srv/copie"));
      QTest::mouseClick(options->buOk, Qt::LeftButton);
      return int(IDCANCEL);
    });
    window.findChild<QAction *>(QStringLiteral("acOpzioni"))->trigger();
    QCOMPARE(script.MessageTexts(),
             QStringList{QStringLiteral("La cartella delle copie di sicurezza %1 non esiste.")
                             .arg(folder.filePath(QStringLiteral("manca")))});
    QCOMPARE(TZfHostSettings::BackupFolder(), QDir(folder.path()).absolutePath());
    QCOMPARE(TZfHostSettings::ServerBackupFolder(), QStringLiteral("/srv/copie"));
    QCOMPARE(TZfHostSettings::BackupReminderDays(), 3);
    QCOMPARE(TZfHostSettings::BackupsKept(), 4);
    window.close();
  }

  // A database of the first schema version gets the backup history through the upgrade.
  void upgradeAddsTheBackupHistory() {
    ZfTestDatabase db(ZfTestDatabase::FirstVersionScript());
    std::unique_ptr<TZfSQLConnection> c = db.Connect();
    QCOMPARE(TZfSchema::Version(c.get()), 1);
    QVERIFY(TZfSchema::Upgrade(c.get()) >= 1);
    QCOMPARE(recordedBackups(c.get()), 0);
  }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
