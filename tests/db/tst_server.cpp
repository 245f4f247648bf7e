// The program against a real Firebird server on loopback: several workstations on one database, the server's
// users and the program's role and rights, failures of the network and of the login.
#include "../support/ZfTestAdmin.h"
#include "../support/ZfTestQueries.h"
#include "../support/ZfTestServer.h"

#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfProgramRole.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"
#include "host/db/ZfScriptRunner.h"
#include "host/db/ZfStoredProc.h"
#include "host/db/ZfTransaction.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <thread>

namespace {

QVariant scalar(TZfSQLConnection *c, const QString &sql) {
  TZfQuery q(c);
  q.SetSQL(sql);
  q.Open();
  return q.Eof() ? QVariant() : q.Fields(0).Value();
}

void exec(TZfSQLConnection *c, const QString &sql) {
  TZfQuery q(c);
  q.SetSQL(sql);
  q.ExecSQL();
}

QString writePassword(const QTemporaryDir &dir, const QString &name, const QString &password) {
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(password.toUtf8() + "\n");
  return path;
}

}  // namespace

class TestServer : public QObject {
  Q_OBJECT

  ZfTestServer server;
  QTemporaryDir dir;
  QString database;

  ZfAdminResult admin(QStringList args) {
    args << QStringLiteral("--database") << database << QStringLiteral("--password-file") << server.PasswordFile();
    return ZfRunAdmin(args);
  }

  void addUser(const QString &name, const QString &password, const QStringList &more = {}) {
    const ZfAdminResult r = admin(QStringList{QStringLiteral("user"), QStringLiteral("add"), name,
                                              QStringLiteral("--new-password-file"),
                                              writePassword(dir, name, password)} +
                                  more);
    QVERIFY2(r.exit == 0, qPrintable(r.err));
  }

 private slots:
  void initTestCase() {
    QVERIFY(server.Address().startsWith(QStringLiteral("127.0.0.1/")));
    database = server.CreateDatabase(QStringLiteral("scuola.fdb"));
  }

  void attachesThroughLoopback() {
    auto c = server.Connect(database);
    QVERIFY(!c->IsEmbedded());
    QVERIFY(scalar(c.get(), QStringLiteral("SELECT MON$REMOTE_ADDRESS FROM MON$ATTACHMENTS "
                                           "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
                .toString()
                .startsWith(QStringLiteral("127.0.0.1")));
    QVERIFY(scalar(c.get(), QStringLiteral("SELECT COUNT(*) FROM TSRPC")).toInt() > 9000);
  }

  // A user of the program gets the role, works on the program's tables and draws keys; without the role the
  // same user could read nothing.
  void programUserWorksThroughTheRole() {
    addUser(QStringLiteral("MARIA"), QStringLiteral("Pass'word 1"));
    auto c = server.Connect(database, QStringLiteral("MARIA"), QStringLiteral("Pass'word 1"));
    QCOMPARE(scalar(c.get(), QStringLiteral("SELECT CURRENT_ROLE FROM RDB$DATABASE")).toString().trimmed(),
             TZfProgramRole::Name());
    TZfTransaction t(c.get());
    t.StartTransaction();
    const int id = scalar(c.get(), QStringLiteral("SELECT L_ICNTID FROM PYSETGETID('TPRF_PROFESSIONI', NULL)")).toInt();
    QVERIFY(id > 0);
    TZfQuery insert(c.get());
    insert.SetSQL(QStringLiteral("INSERT INTO TPRF_PROFESSIONI (IPRFID, SPRFSDESC) VALUES (:id, 'MAESTRA')"));
    insert.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    insert.ExecSQL();
    t.Commit();
    QCOMPARE(scalar(c.get(), QStringLiteral("SELECT COUNT(*) FROM TPRF_PROFESSIONI WHERE SPRFSDESC = 'MAESTRA'")).toInt(),
             1);

    exec(server.Connect(database).get(), QStringLiteral("REVOKE %1 FROM MARIA").arg(TZfProgramRole::Name()));
    auto without = server.Connect(database, QStringLiteral("MARIA"), QStringLiteral("Pass'word 1"));
    try {
      scalar(without.get(), QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE"));
      QFAIL("a user without the program's role read a table");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::NoPermission);
    }
    addUser(QStringLiteral("MARIA"), QStringLiteral("Pass'word 1"));
  }

  void rightsFollowTheProgramsTable() {
    addUser(QStringLiteral("LUCA"), QStringLiteral("luca"));
    addUser(QStringLiteral("ANNA"), QStringLiteral("anna"), {QStringLiteral("--right"), QStringLiteral("960")});
    auto luca = server.Connect(database, QStringLiteral("LUCA"), QStringLiteral("luca"));
    ZfLoadAccessProfile(luca.get());
    QVERIFY(!luca->AccessProfile(960));
    auto anna = server.Connect(database, QStringLiteral("ANNA"), QStringLiteral("anna"));
    ZfLoadAccessProfile(anna.get());
    QVERIFY(anna->AccessProfile(960));
    QVERIFY(!anna->AccessProfile(961));
    const ZfAdminResult list = admin({QStringLiteral("user"), QStringLiteral("list")});
    QCOMPARE(list.exit, 0);
    QVERIFY2(list.out.contains(QStringLiteral("ANNA\tsì\t960")), qPrintable(list.out));
    QVERIFY2(list.out.contains(QStringLiteral("LUCA\tsì\tnessuno")), qPrintable(list.out));
  }

  void removedUserCannotLogIn() {
    addUser(QStringLiteral("TEMP"), QStringLiteral("temp"));
    QCOMPARE(admin({QStringLiteral("user"), QStringLiteral("remove"), QStringLiteral("TEMP")}).exit, 0);
    try {
      server.Connect(database, QStringLiteral("TEMP"), QStringLiteral("temp"));
      QFAIL("a removed user logged in");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::LoginFailed);
    }
  }

  void adminRefusesBadNamesAndLocalDatabases_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("quote in the name") << QStringList{QStringLiteral("user"), QStringLiteral("add"),
                                                      QStringLiteral("X\"; DROP USER SYSDBA; --")}
                                       << QStringLiteral("Nome utente non valido");
    QTest::newRow("no new password") << QStringList{QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("NEW")}
                                     << QStringLiteral("Manca la password");
    QTest::newRow("unknown user") << QStringList{QStringLiteral("user"), QStringLiteral("remove"),
                                                 QStringLiteral("NESSUNO")}
                                  << QStringLiteral("non esiste");
  }
  void adminRefusesBadNamesAndLocalDatabases() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const ZfAdminResult r = admin(args);
    QCOMPARE(r.exit, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    const ZfAdminResult local = ZfRunAdmin({QStringLiteral("user"), QStringLiteral("list"), QStringLiteral("--database"),
                                            dir.filePath(QStringLiteral("local.fdb"))});
    QCOMPARE(local.exit, 1);
  }

  // Names that stand for the administrator, every user, the role or a word of SQL are refused by add and remove,
  // and nothing changes: the administrator still logs in, PUBLIC never gets the role.
  void reservedNamesAreRefused_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("name");
    for (const char *action : {"add", "remove"})
      for (const char *name : {"SYSDBA", "sysdba", "SysDba", "PUBLIC", "public", "SEGRETERIA_UTENTI",
                               "segreteria_utenti", "USER", "Select", "admin"})
        QTest::addRow("%s %s", action, name) << QString::fromLatin1(action) << QString::fromLatin1(name);
  }
  void reservedNamesAreRefused() {
    QFETCH(QString, action);
    QFETCH(QString, name);
    QStringList args{QStringLiteral("user"), action, name};
    if (action == QLatin1String("add"))
      args << QStringLiteral("--new-password-file") << writePassword(dir, QStringLiteral("reserved"), QStringLiteral("x1"));
    const ZfAdminResult r = admin(args);
    QCOMPARE(r.exit, 1);
    QVERIFY2(r.err.contains(QStringLiteral("è riservato")), qPrintable(r.err));
    QVERIFY(!r.out.contains(QStringLiteral("Utente")));
    auto c = server.Connect(database);
    QCOMPARE(scalar(c.get(), QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'PUBLIC' "
                                            "AND RDB$RELATION_NAME = '%1'")
                                 .arg(TZfProgramRole::Name()))
                 .toInt(),
             0);
    QCOMPARE(scalar(c.get(), QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME IN ('SYSDBA', 'PUBLIC', "
                                            "'SEGRETERIA_UTENTI', 'USER', 'SELECT', 'ADMIN')"))
                 .toInt(),
             1);
    QCOMPARE(scalar(c.get(), QStringLiteral("SELECT COUNT(*) FROM TZFU_UTENTI WHERE sZfuNome = 'SYSDBA' AND dDelete IS NULL"))
                 .toInt(),
             1);
  }

  // A user of the server that this tool did not make is neither changed nor removed.
  void usersTheProgramDidNotMakeAreLeftAlone() {
    auto c = server.Connect(database);
    exec(c.get(), QStringLiteral("CREATE OR ALTER USER ALTRUI PASSWORD 'altrui1' USING PLUGIN Srp"));
    const ZfAdminResult changed =
        admin({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("altrui"), QStringLiteral("--new-password-file"),
               writePassword(dir, QStringLiteral("altrui"), QStringLiteral("nuova"))});
    QCOMPARE(changed.exit, 1);
    QVERIFY2(changed.err.contains(QStringLiteral("non è stato creato da segreteria-admin")), qPrintable(changed.err));
    const ZfAdminResult removed = admin({QStringLiteral("user"), QStringLiteral("remove"), QStringLiteral("ALTRUI")});
    QCOMPARE(removed.exit, 1);
    QVERIFY2(removed.err.contains(QStringLiteral("non è stato creato da segreteria-admin")), qPrintable(removed.err));
    // Still there, with its own password and without the program's role.
    auto altrui = server.Connect(database, QStringLiteral("ALTRUI"), QStringLiteral("altrui1"));
    QVERIFY(scalar(altrui.get(), QStringLiteral("SELECT CURRENT_ROLE FROM RDB$DATABASE")).toString().trimmed() !=
            TZfProgramRole::Name());
    // A user the tool made is changed again and removed.
    addUser(QStringLiteral("NUOVO"), QStringLiteral("prima"));
    addUser(QStringLiteral("NUOVO"), QStringLiteral("dopo"));
    server.Connect(database, QStringLiteral("NUOVO"), QStringLiteral("dopo"));
    QCOMPARE(admin({QStringLiteral("user"), QStringLiteral("remove"), QStringLiteral("NUOVO")}).exit, 0);
  }

  // A user of the program who is no administrator hears which right is missing, and nothing changes.
  void userCommandsNameTheMissingRight() {
    addUser(QStringLiteral("SEMPLICE"), QStringLiteral("semplice"));
    const ZfAdminResult r = ZfRunAdmin({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("INTRUSO"),
                                        QStringLiteral("--database"), database, QStringLiteral("--user"),
                                        QStringLiteral("SEMPLICE"), QStringLiteral("--password-file"),
                                        writePassword(dir, QStringLiteral("semplice"), QStringLiteral("semplice")),
                                        QStringLiteral("--new-password-file"),
                                        writePassword(dir, QStringLiteral("intruso"), QStringLiteral("intruso"))});
    QCOMPARE(r.exit, 1);
    QVERIFY2(r.err.contains(QStringLiteral("non ha il diritto di gestire gli utenti del server")), qPrintable(r.err));
    QVERIFY(!r.err.contains(QStringLiteral("Errore della base dati")));
    QCOMPARE(scalar(server.Connect(database).get(),
                    QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = 'INTRUSO'"))
                 .toInt(),
             0);
  }

  // A user of the program without rights tries to give themselves or others rights, to remove the administrator, to
  // widen the role's grants or to replace the procedures' check: every attempt is refused and nothing changes.
  void plainUserCannotChangeRights_data() {
    QTest::addColumn<QString>("sql");
    QTest::newRow("own flag") << "UPDATE TZFU_UTENTI SET lZfuTuttiDiritti = 1 WHERE sZfuNome = 'MARIO'";
    QTest::newRow("own right") << "INSERT INTO TZFUZFR (iZfuZfrId, iZfuId, iZfrId) SELECT 990001, iZfuId, 960 "
                                  "FROM TZFU_UTENTI WHERE sZfuNome = 'MARIO'";
    QTest::newRow("own right by procedure") << "EXECUTE PROCEDURE PZFU_DIRITTO('MARIO', 960, 1)";
    QTest::newRow("own registration") << "EXECUTE PROCEDURE PZFU_REGISTRA('MARIO', NULL, 1)";
    QTest::newRow("another user's flag") << "UPDATE TZFU_UTENTI SET lZfuTuttiDiritti = 1 WHERE sZfuNome = 'LUCIA'";
    QTest::newRow("another user's right") << "EXECUTE PROCEDURE PZFU_DIRITTO('LUCIA', 960, 1)";
    QTest::newRow("another user removed") << "DELETE FROM TZFUZFR";
    QTest::newRow("a new right") << "INSERT INTO TZFR_DIRITTI (iZfrId, sZfrDesc) VALUES (999, 'Tutto')";
    QTest::newRow("administrator removed") << "UPDATE TZFU_UTENTI SET dDelete = CURRENT_TIMESTAMP WHERE sZfuNome = 'SYSDBA'";
    QTest::newRow("administrator deleted") << "DELETE FROM TZFU_UTENTI WHERE sZfuNome = 'SYSDBA'";
    QTest::newRow("administrator by procedure") << "EXECUTE PROCEDURE PZFU_TOGLI('SYSDBA')";
    QTest::newRow("grant to self") << "GRANT UPDATE ON TZFU_UTENTI TO MARIO";
    QTest::newRow("grant to the role") << "GRANT INSERT ON TZFUZFR TO ROLE SEGRETERIA_UTENTI";
    QTest::newRow("role to everyone") << "GRANT SEGRETERIA_UTENTI TO PUBLIC";
    QTest::newRow("procedure replaced") << "CREATE OR ALTER PROCEDURE PZFU_AMMINISTRA RETURNS (LAMMINISTRA SMALLINT) "
                                           "AS BEGIN LAMMINISTRA = 1; SUSPEND; END";
    QTest::newRow("turns removed") << "DELETE FROM TSEM_SEMAFORI";
  }
  void plainUserCannotChangeRights() {
    QFETCH(QString, sql);
    addUser(QStringLiteral("MARIO"), QStringLiteral("mario"));
    addUser(QStringLiteral("LUCIA"), QStringLiteral("lucia"));
    auto mario = server.Connect(database, QStringLiteral("MARIO"), QStringLiteral("mario"));
    QVERIFY(!ZfMayAdministerUsers(mario.get()));
    try {
      TZfTransaction t(mario.get());
      t.StartTransaction();
      exec(mario.get(), sql);
      t.Commit();
      QFAIL("a user without rights changed the rights");
    } catch (const EZfError &) {
    }
    auto owner = server.Connect(database);
    QCOMPARE(ZfTest::rows(owner.get(), QStringLiteral(
                 "SELECT sZfuNome, lZfuTuttiDiritti, IIF(dDelete IS NULL, 'viva', 'tolta'), "
                 "(SELECT COUNT(*) FROM TZFUZFR r WHERE r.iZfuId = u.iZfuId) FROM TZFU_UTENTI u "
                 "WHERE sZfuNome IN ('SYSDBA', 'MARIO', 'LUCIA') ORDER BY sZfuNome")),
             QStringLiteral("LUCIA|0|viva|0 MARIO|0|viva|0 SYSDBA|1|viva|0"));
    QCOMPARE(scalar(owner.get(), QStringLiteral("SELECT COUNT(*) FROM TZFR_DIRITTI WHERE iZfrId = 999")).toInt(), 0);
    QCOMPARE(scalar(owner.get(), QStringLiteral("SELECT COUNT(*) FROM TSEM_SEMAFORI")).toInt(), 2);
    QCOMPARE(ZfTest::rows(owner.get(), QStringLiteral(
                 "SELECT DISTINCT TRIM(RDB$USER), TRIM(RDB$RELATION_NAME), RDB$PRIVILEGE FROM RDB$USER_PRIVILEGES "
                 "WHERE RDB$RELATION_NAME IN ('TZFU_UTENTI', 'TZFUZFR', 'TZFR_DIRITTI') AND RDB$USER_TYPE IN (8, 13) "
                 "AND RDB$PRIVILEGE IN ('I', 'U', 'D') AND RDB$USER <> 'SYSDBA' ORDER BY 1, 2, 3")),
             QString());
    QCOMPARE(scalar(owner.get(), QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'PUBLIC' "
                                                "AND RDB$RELATION_NAME = 'SEGRETERIA_UTENTI'"))
                 .toInt(),
             0);
    ZfLoadAccessProfile(mario.get());
    QVERIFY(!mario->AccessProfile(960));
    // The administrator's own way still works, through the procedures.
    ZfSetUserRight(owner.get(), QStringLiteral("MARIO"), 960, true);
    ZfLoadAccessProfile(mario.get());
    QVERIFY(mario->AccessProfile(960));
    ZfSetUserRight(owner.get(), QStringLiteral("MARIO"), 960, false);
  }

  // Two users of the program duplicate the same class into one year at the same time, each in a transaction of
  // its own: the second waits for the first and finds its copy; both may take the turn rows.
  void twoProgramUsersDuplicateIntoOneYear() {
    const QString fixtures = server.CreateDatabase(QStringLiteral("duplicazioni.fdb"));
    {
      auto owner = server.Connect(fixtures);
      QFile script(QStringLiteral(ZF_FIXTURES_DIR "/small_school.sql"));
      QVERIFY(script.open(QIODevice::ReadOnly));
      TZfScriptRunner::Run(owner.get(), QString::fromUtf8(script.readAll()), QStringLiteral("small_school.sql"));
      TZfSchema::SeedCounters(owner.get());
    }
    const QString saved = database;
    database = fixtures;
    addUser(QStringLiteral("MARIA"), QStringLiteral("Pass'word 1"));
    addUser(QStringLiteral("LUCA"), QStringLiteral("luca"));
    database = saved;
    auto maria = server.Connect(fixtures, QStringLiteral("MARIA"), QStringLiteral("Pass'word 1"));
    auto luca = server.Connect(fixtures, QStringLiteral("LUCA"), QStringLiteral("luca"));
    auto clone = [](TZfSQLConnection *c) {
      TZfStoredProc procedure(c);
      procedure.SetStoredProcName(QStringLiteral("PQPC_CLONECLASSE"));
      procedure.ParamByName(QStringLiteral("iAnsId")).SetAsInteger(902);
      procedure.ParamByName(QStringLiteral("iClsId")).SetAsInteger(1701);
      procedure.ExecProc();
      return procedure.ParamByName(QStringLiteral("iNewClsId")).AsInteger();
    };
    TZfTransaction first(maria.get());
    first.StartTransaction();
    QVERIFY(clone(maria.get()) > 0);
    int second = 0;
    QString failure;
    std::thread other([&] {
      try {
        TZfTransaction own(luca.get());
        own.StartTransaction();
        second = clone(luca.get());
        scalar(luca.get(), QStringLiteral("SELECT sSemNome FROM TSEM_SEMAFORI WITH LOCK"));
        own.Commit();
      } catch (const EZfError &e) {
        failure = e.Message() + QLatin1Char(' ') + e.Details();
      }
    });
    QThread::msleep(200);
    first.Commit();
    other.join();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(second, -1);
    QCOMPARE(scalar(server.Connect(fixtures).get(),
                    QStringLiteral("SELECT COUNT(*) FROM TCLS_CLASSI WHERE iDwgId = 601 AND dStart = '2025-09-01'"))
                 .toInt(),
             1);
  }

  // The password a user types must never reach the screen of a failed statement.
  void aFailedUserCommandShowsNoPassword() {
    const ZfAdminResult r = ZfRunAdmin({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("NOPE"),
                                        QStringLiteral("--database"), database, QStringLiteral("--password-file"),
                                        writePassword(dir, QStringLiteral("wrong"), QStringLiteral("sbagliata")),
                                        QStringLiteral("--new-password-file"),
                                        writePassword(dir, QStringLiteral("nope"), QStringLiteral("Segreto42"))});
    QCOMPARE(r.exit, 1);
    QVERIFY(!r.err.contains(QStringLiteral("Segreto42")));
    QVERIFY(!r.err.contains(QStringLiteral("sbagliata")));
  }

  void wrongPasswordIsALoginFailure() {
    try {
      server.Connect(database, QStringLiteral("SYSDBA"), QStringLiteral("not-the-password"));
      QFAIL("a wrong password opened the database");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::LoginFailed);
      // The message names the server, host and port, and says what is wrong.
      QVERIFY2(e.Message().contains(QStringLiteral("password non validi")), qPrintable(e.Message()));
      QVERIFY(e.Message().contains(QStringLiteral("127.0.0.1")));
      QVERIFY(e.Message().contains(server.Address().section(QLatin1Char('/'), 1)));
      QVERIFY(!e.Message().contains(QStringLiteral("not-the-password")));
      QVERIFY(!e.Details().contains(QStringLiteral("not-the-password")));
    }
  }

  // Two workstations change one row: the second save names what the first changed, writes nothing and keeps the
  // edit; a refresh then shows the first workstation's values.
  void twoWorkstationsEditOneRow() {
    auto setup = server.Connect(database);
    exec(setup.get(), QStringLiteral("UPDATE OR INSERT INTO TPRF_PROFESSIONI (IPRFID, SPRFSDESC, SPRFLDESC) "
                                     "VALUES (900002, 'ORIGINALE', 'LUNGA')"));
    addUser(QStringLiteral("MARIA"), QStringLiteral("Pass'word 1"));
    auto a = server.Connect(database);
    auto b = server.Connect(database, QStringLiteral("MARIA"), QStringLiteral("Pass'word 1"));
    auto open = [](TZfSQLConnection *c, TZfQueryCollection &list) {
      list.SetConnection(c);
      list.SetCommandText(QStringLiteral("SELECT prf.IPRFID, prf.SPRFSDESC AS \"Descrizione\", prf.SPRFLDESC "
                                         "FROM TPRF_PROFESSIONI prf WHERE prf.IPRFID = 900002"));
      list.SetAutoBuildSQL(true);
      list.Open();
    };
    TZfQueryCollection first, second;
    open(a.get(), first);
    open(b.get(), second);
    first.Edit();
    first.FieldByName(QStringLiteral("Descrizione")).SetValue(QStringLiteral("DA A"));
    second.Edit();
    second.FieldByName(QStringLiteral("SPRFLDESC")).SetValue(QStringLiteral("DA B"));
    first.Post();
    try {
      second.Post();
      QFAIL("the second workstation overwrote the first one's change");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::RowChanged);
      QVERIFY2(e.Message().contains(QStringLiteral("Descrizione")), qPrintable(e.Message()));
    }
    QCOMPARE(second.State(), TZfDataSetState::Edit);
    QCOMPARE(second.FieldByName(QStringLiteral("SPRFLDESC")).Value().toString(), QStringLiteral("DA B"));
    QCOMPARE(scalar(setup.get(), QStringLiteral("SELECT SPRFSDESC || '/' || SPRFLDESC FROM TPRF_PROFESSIONI "
                                                "WHERE IPRFID = 900002"))
                 .toString(),
             QStringLiteral("DA A/LUNGA"));
    second.Cancel();
    second.Refresh();
    QCOMPARE(second.FieldByName(QStringLiteral("Descrizione")).Value().toString(), QStringLiteral("DA A"));
  }

  // The backup of a server database goes through the server, with the password never on a command line; the
  // copy restores to a database that holds the same rows.
  void backupThroughTheServer() {
    exec(server.Connect(database).get(),
         QStringLiteral("UPDATE OR INSERT INTO TPRF_PROFESSIONI (IPRFID, SPRFSDESC) VALUES (900003, 'DA SALVARE')"));
    const QString file = dir.filePath(QStringLiteral("scuola.fbk"));
    const ZfAdminResult r = ZfRunAdmin({QStringLiteral("backup"), database, file, QStringLiteral("--password-file"),
                                        server.PasswordFile()});
    QVERIFY2(r.exit == 0, qPrintable(r.err));
    QCOMPARE(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    const QString restored = dir.filePath(QStringLiteral("ripristinata.fdb"));
    QCOMPARE(ZfRunAdmin({QStringLiteral("restore"), file, restored}).exit, 0);
    TZfSQLConnection local;
    local.SetDatabase(restored);
    local.Open();
    QCOMPARE(scalar(&local, QStringLiteral("SELECT SPRFSDESC FROM TPRF_PROFESSIONI WHERE IPRFID = 900003")).toString(),
             QStringLiteral("DA SALVARE"));
    const ZfAdminResult wrong = ZfRunAdmin({QStringLiteral("backup"), database, dir.filePath(QStringLiteral("no.fbk")),
                                            QStringLiteral("--password-file"),
                                            writePassword(dir, QStringLiteral("bad"), QStringLiteral("errata"))});
    QCOMPARE(wrong.exit, 1);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("no.fbk"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("no.fbk.partial"))));
    QVERIFY(!wrong.err.contains(QStringLiteral("errata")));
  }

  // The server writes the backup itself, readable by its account only, and checks it; a copy streamed to the
  // workstation restores through the services over the server database, which then holds the rows of the copy.
  void backupAndRestoreByTheServer() {
    std::unique_ptr<TZfSQLConnection> c = server.Connect(database);
    exec(c.get(), QStringLiteral("UPDATE OR INSERT INTO TPRF_PROFESSIONI (IPRFID, SPRFSDESC) VALUES (900004, 'NELLA COPIA')"));
    const ZfAdminResult onServer = ZfRunAdmin({QStringLiteral("backup"), database, QStringLiteral("--on-server"),
                                               QStringLiteral("--password-file"), server.PasswordFile()});
    QVERIFY2(onServer.exit == 0, qPrintable(onServer.out + onServer.err));
    const QRegularExpressionMatch written =
        QRegularExpression(QStringLiteral(" in (/\\S+\\.fbk) e controllata")).match(onServer.out);
    QVERIFY2(written.hasMatch(), qPrintable(onServer.out));
    const QString serverFile = written.captured(1);
    QVERIFY(QFile::exists(serverFile));
    QCOMPARE(QFile::permissions(serverFile) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QVERIFY(!QFile::exists(serverFile + QStringLiteral(".controllo.fdb")));
    QCOMPARE(ZfTest::scalar(c.get(), QStringLiteral("SELECT COUNT(*) FROM TZFB_COPIESICUREZZA WHERE sZfbFile = :f"),
                            {serverFile})
                 .toInt(),
             1);

    const QString copy = dir.filePath(QStringLiteral("dal-server.fbk"));
    QCOMPARE(ZfRunAdmin({QStringLiteral("backup"), database, copy, QStringLiteral("--password-file"),
                         server.PasswordFile()}).exit,
             0);
    exec(c.get(), QStringLiteral("UPDATE TPRF_PROFESSIONI SET SPRFSDESC = 'DOPO LA COPIA' WHERE IPRFID = 900004"));
    // Refused while a connection is open, naming it; the database keeps its rows.
    ZfAdminResult r = ZfRunAdmin({QStringLiteral("restore"), copy, database, QStringLiteral("--replace"),
                                  QStringLiteral("--password-file"), server.PasswordFile()});
    QCOMPARE(r.exit, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Il ripristino non è possibile")), qPrintable(r.err));
    c.reset();
    // A damaged copy is refused before the database is touched.
    const QString damaged = dir.filePath(QStringLiteral("danneggiata.fbk"));
    QFile::copy(copy, damaged);
    QVERIFY(QFile::resize(damaged, QFileInfo(copy).size() / 2));
    r = ZfRunAdmin({QStringLiteral("restore"), damaged, database, QStringLiteral("--replace"),
                    QStringLiteral("--password-file"), server.PasswordFile()});
    QCOMPARE(r.exit, 1);
    QVERIFY2(!r.err.contains(QStringLiteral("Sul server resta")), qPrintable(r.err));
    const QString scratch = QString(database).mid(database.indexOf(QLatin1Char(':')) + 1) + QStringLiteral(".restoring");
    QVERIFY(!QFile::exists(scratch));
    QCOMPARE(scalar(server.Connect(database).get(), QStringLiteral("SELECT SPRFSDESC FROM TPRF_PROFESSIONI WHERE IPRFID = 900004"))
                 .toString(),
             QStringLiteral("DOPO LA COPIA"));
    r = ZfRunAdmin({QStringLiteral("restore"), copy, database, QStringLiteral("--replace"),
                    QStringLiteral("--password-file"), server.PasswordFile()});
    QVERIFY2(r.exit == 0, qPrintable(r.out + r.err));
    QCOMPARE(scalar(server.Connect(database).get(), QStringLiteral("SELECT SPRFSDESC FROM TPRF_PROFESSIONI WHERE IPRFID = 900004"))
                 .toString(),
             QStringLiteral("NELLA COPIA"));
    QVERIFY(!QFile::exists(scratch));
  }

  // A row another workstation is changing: the save waits for the lock timeout, then says so.
  void lockHeldByAnotherWorkstation() {
    auto first = server.Connect(database);
    // The engine counts the lock timeout in whole seconds of its clock: 2 s waits at least one full second.
    auto second = server.Connect(database, QStringLiteral("SYSDBA"), {}, 2);
    exec(first.get(), QStringLiteral("UPDATE OR INSERT INTO TPRF_PROFESSIONI (IPRFID, SPRFSDESC) VALUES (900001, 'A')"));
    TZfTransaction holding(first.get());
    holding.StartTransaction();
    exec(first.get(), QStringLiteral("UPDATE TPRF_PROFESSIONI SET SPRFSDESC = 'B' WHERE IPRFID = 900001"));
    QElapsedTimer timer;
    timer.start();
    try {
      TZfTransaction waiting(second.get());
      waiting.StartTransaction();
      exec(second.get(), QStringLiteral("UPDATE TPRF_PROFESSIONI SET SPRFSDESC = 'C' WHERE IPRFID = 900001"));
      QFAIL("the second workstation did not wait for the first");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::LockConflict);
      QVERIFY(e.Message().contains(QStringLiteral("altro utente")));
    }
    QVERIFY2(timer.elapsed() >= 1000, "the conflict came before the lock timeout");
    QVERIFY(timer.elapsed() < 10000);
    holding.Commit();
    QCOMPARE(scalar(second.get(), QStringLiteral("SELECT SPRFSDESC FROM TPRF_PROFESSIONI WHERE IPRFID = 900001"))
                 .toString(),
             QStringLiteral("B"));
  }

  // The server goes away in the middle of a session: the next save says the connection is lost and keeps what the
  // user typed.
  void lostServerKeepsTheEdit() {
    auto own = ZfTestServer::StartPrivate(dir.filePath(QStringLiteral("other-server")));
    const QString name = own->CreateDatabase(QStringLiteral("lost.fdb"));
    auto c = own->Connect(name);
    TZfQueryCollection list;
    list.SetConnection(c.get());
    list.SetCommandText(QStringLiteral("SELECT IPRFID, SPRFSDESC FROM TPRF_PROFESSIONI ORDER BY IPRFID"));
    list.SetAutoBuildSQL(true);
    list.Open();
    QVERIFY(list.RecordCount() > 0);
    list.Edit();
    list.FieldByName(QStringLiteral("SPRFSDESC")).SetValue(QStringLiteral("CAMBIATA"));
    own->Stop();
    try {
      list.Post();
      QFAIL("a save on a stopped server succeeded");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::ConnectionLost);
    }
    QVERIFY(list.State() == TZfDataSetState::Edit);
    QCOMPARE(list.FieldByName(QStringLiteral("SPRFSDESC")).Value().toString(), QStringLiteral("CAMBIATA"));
  }
};

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
