#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfStoredProc.h"
#include "host/db/ZfTransaction.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

namespace {

// Eight rows; a selectable procedure that writes, to tell a read-only transaction from a read-write one.
const char *fixture = R"(
CREATE TABLE T_ROW (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER);
INSERT INTO T_ROW (ID, V) VALUES (1, 10);
INSERT INTO T_ROW (ID, V) VALUES (2, 20);
INSERT INTO T_ROW (ID, V) VALUES (3, 30);
INSERT INTO T_ROW (ID, V) VALUES (4, 40);
INSERT INTO T_ROW (ID, V) VALUES (5, 50);
INSERT INTO T_ROW (ID, V) VALUES (6, 60);
INSERT INTO T_ROW (ID, V) VALUES (7, 70);
INSERT INTO T_ROW (ID, V) VALUES (8, 80);
SET TERM ^ ;
CREATE PROCEDURE P_TOUCH RETURNS (N INTEGER) AS
BEGIN
  UPDATE T_ROW SET V = V + 1 WHERE ID = 1;
  N = ROW_COUNT;
  SUSPEND;
END^
CREATE PROCEDURE P_ADD (A INTEGER, B INTEGER) RETURNS (S INTEGER, T VARCHAR(20)) AS
BEGIN
  S = :A + :B;
  T = 'somma';
END^
CREATE PROCEDURE P_HALF (X INTEGER) RETURNS (Y INTEGER) AS
BEGIN
  Y = :X / 2;
END^
SET TERM ; ^
)";

QList<int> ids(TZfQueryCollection &d) {
  QList<int> out;
  for (int i = 0; i < d.RecordCount(); ++i) out << d.RowValue(i, 0).toInt();
  return out;
}

void insertRow(TZfSQLConnection *c, int id) {
  TZfQuery q(c);
  q.SetSQL(QStringLiteral("INSERT INTO T_ROW (ID, V) VALUES (:id, 0)"));
  q.ParamByName(QStringLiteral("id")).SetAsInteger(id);
  q.ExecSQL();
}

}  // namespace

class TestTransactionModel : public QObject {
  Q_OBJECT

 private slots:
  void aWriterWaitsForTheLockTimeoutBeforeTheConflict() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto first = db.Connect();
    auto second = db.Connect(2);
    TZfTransaction holding(first.get());
    holding.StartTransaction();
    ZfTest::exec(first.get(), QStringLiteral("UPDATE T_ROW SET V = 11 WHERE ID = 1"));

    QElapsedTimer timer;
    timer.start();
    try {
      TZfTransaction waiting(second.get());
      waiting.StartTransaction();
      ZfTest::exec(second.get(), QStringLiteral("UPDATE T_ROW SET V = 12 WHERE ID = 1"));
      QFAIL("the second writer was not stopped");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::LockConflict);
    }
    // It waited for the other writer, then gave up within its lock timeout (two seconds; the engine counts
    // whole seconds, so the wait ends after at least one).
    QVERIFY2(timer.elapsed() >= 900, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(timer.elapsed() < 6000);
    holding.Commit();
  }

  void browsingTransactionsRefuseWrites_data() {
    QTest::addColumn<bool>("ownCursor");
    QTest::newRow("shared read transaction") << false;
    QTest::newRow("a cursor's own transaction") << true;
  }

  void browsingTransactionsRefuseWrites() {
    QFETCH(bool, ownCursor);
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    TZfQuery q(c.get());
    q.SetOwnReadTransaction(ownCursor);
    q.SetSQL(QStringLiteral("SELECT N FROM P_TOUCH"));
    QVERIFY_THROWS_EXCEPTION(EZfError, q.Open());
    QCOMPARE(ZfTest::scalar(c.get(), QStringLiteral("SELECT V FROM T_ROW WHERE ID = 1")).toInt(), 10);

    // Inside a save's transaction the same statement writes.
    TZfTransaction t(c.get());
    t.StartTransaction();
    TZfQuery w(c.get());
    w.SetSQL(QStringLiteral("SELECT N FROM P_TOUCH"));
    w.Open();
    QCOMPARE(w.Fields(0).AsInteger(), 1);
    t.Rollback();
  }

  void aListKeepsReadingWhileTheConnectionCommitsAndRollsBack() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    TZfQueryCollection d;
    d.SetConnection(c.get());
    d.SetCommandText(QStringLiteral("SELECT ID, V FROM T_ROW ORDER BY ID"));
    d.SetPacketRecords(2);
    {
      // Opened while a command of the connection has its transaction open.
      TZfTransaction command(c.get());
      command.StartTransaction();
      d.Open();
      QCOMPARE(ids(d), (QList<int>{1, 2}));
      insertRow(c.get(), 20);
      command.Commit();
    }
    {
      TZfTransaction undone(c.get());
      undone.StartTransaction();
      insertRow(c.get(), 21);
      undone.Rollback();
    }
    d.FetchAll();
    QCOMPARE(ids(d), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 20}));
  }

  // A list read whole at once reads in the shared read-only transaction: opened while a save of the same
  // connection is open it never shows the save's rows before they are committed, whether it commits or not.
  void aWholeListNeverShowsWhatASaveHasNotCommitted_data() {
    QTest::addColumn<int>("packets");
    QTest::newRow("read whole") << -1;
    QTest::newRow("read in packets") << 2;
  }
  void aWholeListNeverShowsWhatASaveHasNotCommitted() {
    QFETCH(int, packets);
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    TZfQueryCollection d;
    d.SetConnection(c.get());
    d.SetCommandText(QStringLiteral("SELECT ID, V FROM T_ROW ORDER BY ID"));
    d.SetPacketRecords(packets);
    TZfTransaction save(c.get());
    save.StartTransaction();
    insertRow(c.get(), 30);
    d.Open();
    d.FetchAll();
    QCOMPARE(ids(d), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    save.Rollback();
    d.Close();
    d.Open();
    d.FetchAll();
    QCOMPARE(ids(d), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  }

  // Another user's save open while a list is read: the list shows none of its rows, neither the new one nor the
  // changed one; once it commits, what the list reads shows both. A list keeps no transaction of its own, whether
  // its first fetch reached the end or it reads in packets.
  void aListNeverShowsAnotherUsersOpenSave_data() {
    QTest::addColumn<int>("packets");
    QTest::newRow("first fetch reaches the end") << 25;
    QTest::newRow("read in packets") << 2;
  }
  void aListNeverShowsAnotherUsersOpenSave() {
    QFETCH(int, packets);
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto mine = db.Connect();
    auto other = db.Connect(2);
    TZfQueryCollection d;
    d.SetConnection(mine.get());
    d.SetCommandText(QStringLiteral("SELECT ID, V FROM T_ROW ORDER BY ID"));
    d.SetPacketRecords(packets);
    TZfTransaction save(other.get());
    save.StartTransaction();
    insertRow(other.get(), 40);
    ZfTest::exec(other.get(), QStringLiteral("UPDATE T_ROW SET V = 31 WHERE ID = 3"));
    d.Open();
    QCOMPARE(ZfTest::scalar(mine.get(), QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE "
                                                       "MON$ATTACHMENT_ID = CURRENT_CONNECTION")).toInt(), 1);
    d.FetchAll();
    QCOMPARE(ids(d), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    QCOMPARE(d.RowValue(2, 1).toInt(), 30);
    save.Commit();
    d.Close();
    d.Open();
    d.FetchAll();
    QCOMPARE(ids(d), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 40}));
    QCOMPARE(d.RowValue(2, 1).toInt(), 31);
  }

  // Opened empty, a list has its columns and no rows, and runs nothing: this statement would fail if it ran, for
  // it writes in a read-only transaction. Opened again normally it runs.
  void aListOpenedEmptyRunsNothing() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    TZfQueryCollection d;
    d.SetConnection(c.get());
    d.SetCommandText(QStringLiteral("SELECT N FROM P_TOUCH"));
    d.OpenEmpty();
    QVERIFY(d.Active());
    QVERIFY(d.IsEmpty());
    QVERIFY(d.FindField(QStringLiteral("N")));
    QCOMPARE(ZfTest::scalar(c.get(), QStringLiteral("SELECT V FROM T_ROW WHERE ID = 1")).toInt(), 10);
    d.Close();
    QVERIFY_THROWS_EXCEPTION(EZfError, d.Open());
  }

  void aTextRunAgainIsNotPreparedAgain() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    const QString text = QStringLiteral("SELECT * FROM T_ROW WHERE ID = :id");
    const int before = c->CachedStatements();
    for (int round = 0; round < 3; ++round) {
      TZfQuery q(c.get());
      q.SetSQL(text);
      q.ParamByName(QStringLiteral("id")).SetAsInteger(1);
      q.Open();
      QCOMPARE(q.FieldCount(), 2);
      QCOMPARE(q.Fields(1).AsInteger(), 10);
    }
    QCOMPARE(c->CachedStatements(), before + 1);

    // A change of the schema drops what was kept: the same text sees the new column.
    ZfTest::exec(c.get(), QStringLiteral("ALTER TABLE T_ROW ADD W INTEGER"));
    QCOMPARE(c->CachedStatements(), 0);
    TZfQuery q(c.get());
    q.SetSQL(text);
    q.ParamByName(QStringLiteral("id")).SetAsInteger(1);
    q.Open();
    QCOMPARE(q.FieldCount(), 3);
  }

  void theSharedReadTransactionIsRenewed() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    const QString attachments = QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS");
    const int alone = ZfTest::scalar(c.get(), attachments).toInt();
    auto other = db.Connect();
    QThread::msleep(1100);
    QCOMPARE(ZfTest::scalar(c.get(), attachments).toInt(), alone + 1);
  }

  void anUnnamedMarkerIsRefused() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    TZfQuery q(c.get());
    q.SetSQL(QStringLiteral("SELECT ID FROM T_ROW WHERE ID = ? OR ID = :k"));
    q.ParamByName(QStringLiteral("k")).SetAsInteger(1);
    try {
      q.Open();
      QFAIL("the statement ran");
    } catch (const EZfError &e) {
      QVERIFY2(e.Message().contains(QLatin1String("?")), qPrintable(e.Message()));
    }
  }

  void aStoredProcedureObjectServesAnotherProcedure() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    TZfStoredProc p(c.get());
    p.SetStoredProcName(QStringLiteral("P_ADD"));
    p.ParamByName(QStringLiteral("A")).SetAsInteger(2);
    p.ParamByName(QStringLiteral("B")).SetAsInteger(40);
    p.ExecProc();
    QCOMPARE(p.ParamByName(QStringLiteral("S")).AsInteger(), 42);
    p.SetStoredProcName(QStringLiteral("P_HALF"));
    QCOMPARE(p.Params().size(), size_t(2));
    p.ParamByName(QStringLiteral("X")).SetAsInteger(42);
    p.ExecProc();
    QCOMPARE(p.ParamByName(QStringLiteral("Y")).AsInteger(), 21);
  }

  void aConnectionClosedAndReopenedUnderAPartReadList() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    TZfQueryCollection d;
    d.SetConnection(c.get());
    d.SetCommandText(QStringLiteral("SELECT ID, V FROM T_ROW ORDER BY ID"));
    d.SetPacketRecords(3);
    d.Open();
    QCOMPARE(d.RecordCount(), 3);
    c->Close();
    c->Open();
    d.FetchAll();  // the rest, each row once
    QCOMPARE(ids(d), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  }

  void aConnectionDestroyedBeforeItsQueries() {
    ZfTestDatabase db(QString::fromUtf8(fixture));
    auto c = db.Connect();
    auto q = std::make_unique<TZfQuery>(c.get());
    q->SetSQL(QStringLiteral("SELECT ID FROM T_ROW ORDER BY ID"));
    q->Open();
    TZfStoredProc p(c.get());
    p.SetStoredProcName(QStringLiteral("P_HALF"));
    p.Params();
    TZfQueryCollection d;
    d.SetConnection(c.get());
    d.SetCommandText(QStringLiteral("SELECT ID, V FROM T_ROW ORDER BY ID"));
    d.SetPacketRecords(3);
    d.Open();
    c.reset();

    // The list says it was closed instead of ending early without a word.
    try {
      d.FetchAll();
      QFAIL("the list went on without its connection");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::ConnectionLost);
    }
    QVERIFY(!d.Active());
    QVERIFY(!q->Next());
    QVERIFY_THROWS_EXCEPTION(EZfError, q->Open());
    QVERIFY_THROWS_EXCEPTION(EZfError, p.ExecProc());
    q.reset();  // forgets the connection instead of calling into it
  }
};

QTEST_GUILESS_MAIN(TestTransactionModel)
#include "tst_transactionmodel.moc"
