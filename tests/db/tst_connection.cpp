#include "../support/ZfTestDatabase.h"

#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfStoredProc.h"
#include "host/db/ZfTransaction.h"
#include "host/db/ZfWallClock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char *fixture = R"(
CREATE TABLE T_VALUES (
  ID INTEGER NOT NULL PRIMARY KEY,
  S_TEXT VARCHAR(40),
  S_SHORT VARCHAR(10),
  S_CHAR CHAR(8),
  I_INT INTEGER,
  I_BIG BIGINT,
  F_DOUBLE DOUBLE PRECISION,
  D_DATE DATE,
  D_STAMP TIMESTAMP,
  M_MEMO BLOB SUB_TYPE TEXT
);
CREATE TABLE T_ROW (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER);
INSERT INTO T_ROW (ID, V) VALUES (1, 10);
SET TERM ^ ;
CREATE PROCEDURE P_ADD (A INTEGER, B INTEGER) RETURNS (S INTEGER, T VARCHAR(20)) AS
BEGIN
  S = :A + :B;
  T = 'somma';
END^
SET TERM ; ^
)";

QVariant readBack(TZfSQLConnection *c, const QString &column) {
  TZfQuery q(c);
  q.SetSQL(QStringLiteral("SELECT %1 FROM T_VALUES WHERE ID = 1").arg(column));
  q.Open();
  return q.Fields(0).Value();
}

void insert(TZfSQLConnection *c, const QString &column, const QVariant &value) {
  TZfQuery q(c);
  q.SetSQL(QStringLiteral("INSERT INTO T_VALUES (ID, %1) VALUES (1, :v)").arg(column));
  q.ParamByName(QStringLiteral("v")).SetValue(value);
  q.ExecSQL();
  QCOMPARE(q.RowsAffected(), 1);
}

int count(TZfSQLConnection *c, const QString &table) {
  TZfQuery q(c);
  q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
  q.Open();
  return q.Fields(0).AsInteger();
}

}  // namespace

class TestConnection : public QObject {
  Q_OBJECT

 private slots:
  void roundTrip_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("apostrophes") << "S_TEXT" << QVariant(QStringLiteral("D'Angelo l'''altro"));
    QTest::newRow("double quotes") << "S_TEXT" << QVariant(QStringLiteral("il \"Mattei\""));
    QTest::newRow("accents") << "S_TEXT" << QVariant(QStringLiteral("Nicolò Forlì ÀÉÌÒÙ àèéìòù"));
    QTest::newRow("emoji") << "S_TEXT" << QVariant(QStringLiteral("ciao 👋🏽 scuola 🏫"));
    QTest::newRow("text exactly at its length") << "S_SHORT" << QVariant(QStringLiteral("àààààààààà"));
    QTest::newRow("integer") << "I_INT" << QVariant(-2147483647 - 1);
    QTest::newRow("bigint") << "I_BIG" << QVariant(qlonglong(9007199254740993LL));
    QTest::newRow("double") << "F_DOUBLE" << QVariant(3.25);
    QTest::newRow("first date") << "D_DATE" << QVariant(QDate(1, 1, 1));
    QTest::newRow("last date") << "D_DATE" << QVariant(QDate(9999, 12, 31));
    QTest::newRow("timestamp") << "D_STAMP" << QVariant(ZfWallClock(QDate(2024, 2, 29), QTime(23, 59, 58, 123)));
    QTest::newRow("long text blob") << "M_MEMO" << QVariant(QString(100000, QChar(0x00E8)));
  }

  void roundTrip() {
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    insert(c.get(), column, value);
    const QVariant back = readBack(c.get(), column);
    QCOMPARE(back, value);
  }

  void nullKeepsItsType_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("metaType");
    QTest::newRow("text") << "S_TEXT" << int(QMetaType::QString);
    QTest::newRow("integer") << "I_INT" << int(QMetaType::Int);
    QTest::newRow("date") << "D_DATE" << int(QMetaType::QDate);
    QTest::newRow("timestamp") << "D_STAMP" << int(QMetaType::QDateTime);
  }

  void nullKeepsItsType() {
    QFETCH(QString, column);
    QFETCH(int, metaType);
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    insert(c.get(), column, QVariant());
    const QVariant back = readBack(c.get(), column);
    QVERIFY(back.isNull());
    QCOMPARE(back.metaType().id(), metaType);
  }

  void charComesBackTrimmed() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    insert(c.get(), QStringLiteral("S_CHAR"), QStringLiteral("àb"));
    QCOMPARE(readBack(c.get(), QStringLiteral("S_CHAR")).toString(), QStringLiteral("àb"));
  }

  void overlongTextIsRefusedAndNothingWritten() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    try {
      insert(c.get(), QStringLiteral("S_SHORT"), QStringLiteral("12345678901"));
      QFAIL("an over-long text was accepted");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::StringTooLong);
      QVERIFY(e.Message().contains(QStringLiteral("più lungo")));
      QVERIFY(!e.Details().isEmpty());
    }
    QCOMPARE(count(c.get(), QStringLiteral("T_VALUES")), 0);
  }

  void typedParameterConvertsOrRefuses() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    TZfQuery q(c.get());
    q.SetSQL(QStringLiteral("INSERT INTO T_VALUES (ID, I_INT, D_DATE) VALUES (:id, :n, :d)"));
    q.ParamByName(QStringLiteral("id")).SetAsInteger(1);
    q.ParamByName(QStringLiteral("n")).SetDataType(TZfFieldType::Integer);
    q.ParamByName(QStringLiteral("n")).SetAsString(QStringLiteral("42"));
    q.ParamByName(QStringLiteral("d")).SetDataType(TZfFieldType::Date);
    q.ParamByName(QStringLiteral("d")).SetAsString(QStringLiteral("31/12/2020"));
    q.ExecSQL();
    QCOMPARE(readBack(c.get(), QStringLiteral("I_INT")), QVariant(42));
    QCOMPARE(readBack(c.get(), QStringLiteral("D_DATE")), QVariant(QDate(2020, 12, 31)));

    q.ParamByName(QStringLiteral("id")).SetAsInteger(2);
    q.ParamByName(QStringLiteral("d")).SetAsString(QStringLiteral("31/04/2020"));
    QVERIFY_THROWS_EXCEPTION(EZfError, q.ExecSQL());
    QCOMPARE(count(c.get(), QStringLiteral("T_VALUES")), 1);
  }

  void repeatedParameterAndFieldsByName() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    TZfQuery q(c.get());
    q.SetSQL(QStringLiteral("SELECT ID AS Ident, V FROM T_ROW WHERE ID = :k OR V = :K"));
    QCOMPARE(q.Params().size(), size_t(1));
    q.ParamByName(QStringLiteral("K")).SetAsInteger(1);
    q.Open();
    QVERIFY(!q.Eof());
    QCOMPARE(q.FieldByName(QStringLiteral("IDENT")).AsInteger(), 1);
    QCOMPARE(q.FieldByName(QStringLiteral("v")).AsInteger(), 10);
    QVERIFY_THROWS_EXCEPTION(EZfInternalError, q.FieldByName(QStringLiteral("missing")));
    QVERIFY(!q.Next());
    QVERIFY(q.Eof());
  }

  void transactionsJoinCommitAndRollBack() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    auto other = db.Connect();
    TZfQuery insert(c.get());
    insert.SetSQL(QStringLiteral("INSERT INTO T_ROW (ID, V) VALUES (:id, 0)"));
    {
      TZfTransaction outer(c.get());
      QVERIFY(outer.StartTransaction());
      QVERIFY(c->InTransaction());
      TZfTransaction inner(c.get());
      QVERIFY(!inner.StartTransaction());
      insert.ParamByName(QStringLiteral("id")).SetAsInteger(2);
      insert.ExecSQL();
      inner.Commit();  // joined: the outer one decides
      QVERIFY(c->InTransaction());
      QCOMPARE(count(other.get(), QStringLiteral("T_ROW")), 1);
      outer.Rollback();
    }
    QCOMPARE(count(c.get(), QStringLiteral("T_ROW")), 1);
    {
      TZfTransaction t(c.get());
      t.StartTransaction();
      insert.ParamByName(QStringLiteral("id")).SetAsInteger(3);
      insert.ExecSQL();
    }  // never committed: rolled back on leaving
    QCOMPARE(count(c.get(), QStringLiteral("T_ROW")), 1);
    {
      TZfTransaction t(c.get());
      t.StartTransaction();
      insert.ParamByName(QStringLiteral("id")).SetAsInteger(4);
      insert.ExecSQL();
      t.Commit();
    }
    QCOMPARE(count(other.get(), QStringLiteral("T_ROW")), 2);
    // Outside a transaction a write commits at once.
    insert.ParamByName(QStringLiteral("id")).SetAsInteger(5);
    insert.ExecSQL();
    QCOMPARE(count(other.get(), QStringLiteral("T_ROW")), 3);
  }

  void lockConflictEndsWithinTheTimeout() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto first = db.Connect();
    auto second = db.Connect(1);
    TZfTransaction holding(first.get());
    holding.StartTransaction();
    TZfQuery a(first.get());
    a.SetSQL(QStringLiteral("UPDATE T_ROW SET V = 11 WHERE ID = 1"));
    a.ExecSQL();

    TZfQuery b(second.get());
    b.SetSQL(QStringLiteral("UPDATE T_ROW SET V = 12 WHERE ID = 1"));
    QElapsedTimer timer;
    timer.start();
    try {
      TZfTransaction waiting(second.get());
      waiting.StartTransaction();
      b.ExecSQL();
      QFAIL("the second update did not wait for the first");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::LockConflict);
      QVERIFY(e.Message().contains(QStringLiteral("altro utente")));
    }
    QVERIFY(timer.elapsed() < 10000);
    holding.Commit();
  }

  void ownReadCursorSurvivesCommits() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    TZfQuery fill(c.get());
    fill.SetSQL(QStringLiteral("INSERT INTO T_ROW (ID, V) VALUES (:id, 0)"));
    for (int id = 2; id <= 5; ++id) {
      fill.ParamByName(QStringLiteral("id")).SetAsInteger(id);
      fill.ExecSQL();
    }
    TZfQuery browse(c.get());
    browse.SetOwnReadTransaction(true);
    browse.SetSQL(QStringLiteral("SELECT ID FROM T_ROW ORDER BY ID"));
    browse.Open();
    QCOMPARE(browse.Fields(0).AsInteger(), 1);

    TZfQuery inTransaction(c.get());
    inTransaction.SetSQL(QStringLiteral("SELECT ID FROM T_ROW ORDER BY ID"));
    TZfTransaction t(c.get());
    t.StartTransaction();
    inTransaction.Open();
    fill.ParamByName(QStringLiteral("id")).SetAsInteger(6);
    fill.ExecSQL();
    t.Commit();
    QVERIFY(inTransaction.Eof());  // its transaction ended with the commit

    // Read committed, in key order: the row committed meanwhile is read when the cursor gets there.
    QList<int> rows = {browse.Fields(0).AsInteger()};
    while (browse.Next()) rows << browse.Fields(0).AsInteger();
    QCOMPARE(rows, (QList<int>{1, 2, 3, 4, 5, 6}));
  }

  void storedProcedureInputsAndOutputs() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    TZfStoredProc p(c.get());
    p.SetStoredProcName(QStringLiteral("p_add"));
    p.ParamByName(QStringLiteral("A")).SetAsInteger(2);
    p.ParamByName(QStringLiteral("b")).SetAsInteger(40);
    p.ExecProc();
    QCOMPARE(p.ParamByName(QStringLiteral("S")).AsInteger(), 42);
    QCOMPARE(p.ParamByName(QStringLiteral("T")).AsString(), QStringLiteral("somma"));

    TZfStoredProc missing(c.get());
    missing.SetStoredProcName(QStringLiteral("P_NONE; DROP TABLE T_ROW"));
    QVERIFY_THROWS_EXCEPTION(EZfError, missing.ExecProc());
    QCOMPARE(count(c.get(), QStringLiteral("T_ROW")), 1);
  }

  void serverAndEmbeddedNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("embedded");
    QTest::newRow("absolute file") << "/var/lib/scuola/segreteria.fdb" << true;
    QTest::newRow("host and path") << "server:/data/segreteria.fdb" << false;
    QTest::newRow("host, port, alias") << "192.168.1.10/3051:segreteria" << false;
    QTest::newRow("relative file") << "dati/segreteria.fdb" << true;
  }

  void serverAndEmbeddedNames() {
    QFETCH(QString, name);
    QFETCH(bool, embedded);
    QCOMPARE(TZfSQLConnection::IsEmbeddedName(name), embedded);
  }

  void unreadableFilesGiveAClearMessage_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");
    QTest::newRow("missing") << "missing" << int(TZfErrorKind::DatabaseMissing);
    QTest::newRow("empty") << "empty" << int(TZfErrorKind::DatabaseDamaged);
    QTest::newRow("random bytes") << "random" << int(TZfErrorKind::DatabaseDamaged);
    QTest::newRow("truncated database") << "truncated" << int(TZfErrorKind::DatabaseDamaged);
  }

  void unreachableServerSaysSo() {
    TZfSQLConnection c;
    c.SetDatabase(QStringLiteral("127.0.0.1/1:segreteria"));
    c.SetPassword(QStringLiteral("segreto"));
    try {
      c.Open();
      QFAIL("connected to a closed port");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::ConnectionLost);
      QVERIFY2(e.Message().contains(QStringLiteral("127.0.0.1 (porta 1) rifiuta la connessione")),
               qPrintable(e.Message()));
      QVERIFY(!e.Message().contains(QStringLiteral("segreto")) && !e.Details().contains(QStringLiteral("segreto")));
    }
  }

  void silentServerTimesOut() {
    // A port on this machine that accepts connections and never answers.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    QCOMPARE(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    QCOMPARE(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const int port = ntohs(address.sin_port);

    TZfSQLConnection c;
    c.SetDatabase(QStringLiteral("127.0.0.1/%1:segreteria").arg(port));
    c.SetConnectTimeout(2);
    QElapsedTimer timer;
    timer.start();
    QString message;
    try {
      c.Open();
    } catch (const EZfError &e) {
      message = e.Message();
      QCOMPARE(e.Kind(), TZfErrorKind::ConnectionLost);
    }
    ::close(listener);
    QVERIFY(timer.elapsed() < 10000);
    QVERIFY2(message.contains(QStringLiteral("127.0.0.1 (porta %1) non risponde: tempo scaduto dopo 2 secondi").arg(port)),
             qPrintable(message));
  }

  void unreadableFilesGiveAClearMessage() {
    QFETCH(QString, kind);
    QFETCH(int, error);
    ZfTestDatabase source(QString::fromUtf8(fixture));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.fdb"));
    QFile file(path);
    if (kind == QLatin1String("empty")) {
      QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("random")) {
      QVERIFY(file.open(QIODevice::WriteOnly));
      QByteArray noise(1 << 16, Qt::Uninitialized);
      quint32 x = 2463534242u;
      for (char &b : noise) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = char(x);
      }
      file.write(noise);
    } else if (kind == QLatin1String("truncated")) {
      QFile whole(source.Path());
      QVERIFY(whole.open(QIODevice::ReadOnly));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(whole.read(8192 + 4096));
    }
    file.close();

    TZfSQLConnection c;
    c.SetDatabase(path);
    try {
      c.Open();
      QFAIL("a bad file was opened");
    } catch (const EZfError &e) {
      QCOMPARE(int(e.Kind()), error);
      QVERIFY2(e.Message().contains(path), qPrintable(e.Message()));
    }
    QVERIFY(!c.Connected());
  }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
