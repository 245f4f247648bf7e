// Inserting 50 000 rows with one prepared statement in one transaction and reading them back through TZfQuery,
// against the raw Firebird client (OO API) doing the same work in the same run (ratios to it last), and beside it
// the same work done inside the engine (an EXECUTE BLOCK loop; a SELECT over the rows in a procedure).
#include "BenchSupport.h"

#include "host/db/ZfQuery.h"
#include "host/db/ZfTransaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

using namespace Firebird;

namespace {

constexpr int rows = 50000;

const char *schema = R"(
CREATE TABLE TBENCH (ID INTEGER NOT NULL PRIMARY KEY, SURNAME VARCHAR(60), NAME VARCHAR(60), BORN DATE, CODE INTEGER);
SET TERM ^ ;
CREATE PROCEDURE PBENCH_READ RETURNS (N INTEGER, TOTAL BIGINT, LETTERS BIGINT) AS
DECLARE S VARCHAR(60); DECLARE C INTEGER; DECLARE B DATE;
BEGIN
  N = 0; TOTAL = 0; LETTERS = 0;
  FOR SELECT SURNAME, CODE, BORN FROM TBENCH INTO :S, :C, :B DO
  BEGIN
    N = N + 1; TOTAL = TOTAL + C; LETTERS = LETTERS + CHAR_LENGTH(S);
  END
  SUSPEND;
END^
SET TERM ; ^
)";

void clear(TZfSQLConnection *c) {
  TZfQuery q(c);
  q.SetSQL(QStringLiteral("DELETE FROM TBENCH"));
  q.ExecSQL();
  q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM TBENCH"));  // collects the garbage outside the timed part
  q.Open();
}

// The work both comparisons time: 50 000 rows inserted through one prepared TZfQuery in one transaction, the same
// rows written by the engine itself, and the rows read back through TZfQuery (their checksum returned).
void insertThroughQuery(TZfSQLConnection *c) {
  TZfTransaction t(c);
  t.StartTransaction();
  TZfQuery insert(c);
  insert.SetSQL(QStringLiteral("INSERT INTO TBENCH (ID, SURNAME, NAME, BORN, CODE) VALUES (:id, :s, :n, :b, :c)"));
  const QDate base(1990, 1, 1);
  for (int i = 0; i < rows; ++i) {
    insert.ParamByName(QStringLiteral("id")).SetAsInteger(i);
    insert.ParamByName(QStringLiteral("s")).SetAsString(QStringLiteral("COGNOME%1").arg(i));
    insert.ParamByName(QStringLiteral("n")).SetAsString(QStringLiteral("NOME%1").arg(i % 977));
    insert.ParamByName(QStringLiteral("b")).SetAsDate(base.addDays(i % 9000));
    insert.ParamByName(QStringLiteral("c")).SetAsInteger(i * 7);
    insert.ExecSQL();
  }
  t.Commit();
}

void insertInsideEngine(TZfSQLConnection *c) {
  TZfQuery block(c);
  block.SetSQL(QStringLiteral(
      "EXECUTE BLOCK (N INTEGER = :n) AS DECLARE I INTEGER = 0; BEGIN "
      "WHILE (I < N) DO BEGIN "
      "INSERT INTO TBENCH (ID, SURNAME, NAME, BORN, CODE) VALUES (:I, 'COGNOME' || :I, 'NOME' || MOD(:I, 977), "
      "DATEADD(MOD(:I, 9000) DAY TO DATE '1990-01-01'), :I * 7); I = I + 1; END END"));
  block.ParamByName(QStringLiteral("n")).SetAsInteger(rows);
  block.ExecSQL();
}

qint64 readThroughQuery(TZfSQLConnection *c) {
  TZfQuery q(c);
  q.SetSQL(QStringLiteral("SELECT SURNAME, CODE, BORN FROM TBENCH"));
  qint64 total = 0, letters = 0;
  int n = 0;
  for (q.Open(); !q.Eof(); q.Next()) {
    ++n;
    total += q.Fields(1).AsInteger();
    letters += q.Fields(0).AsString().size();
    (void)q.Fields(2).AsDate();
  }
  return total + letters + n;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  BenchDatabase db(QString::fromUtf8(schema));
  auto c = db.Connect();

  const double insertOurs = BenchBestMs(3, [&] { clear(c.get()); }, [&] { insertThroughQuery(c.get()); });
  const double insertEngine = BenchBestMs(3, [&] { clear(c.get()); }, [&] { insertInsideEngine(c.get()); });

  qint64 sumOurs = 0;
  const double readOurs = BenchBestMs(3, {}, [&] { sumOurs = readThroughQuery(c.get()); });
  qint64 sumEngine = 0;
  const double readEngine = BenchBestMs(3, {}, [&] {
    TZfQuery q(c.get());
    q.SetSQL(QStringLiteral("SELECT N, TOTAL, LETTERS FROM PBENCH_READ"));
    q.Open();
    sumEngine = q.Fields(0).AsLargeInt() + q.Fields(1).AsLargeInt() + q.Fields(2).AsLargeInt();
  });
  if (sumOurs != sumEngine) {
    QTextStream(stderr) << "the two reads disagree: " << sumOurs << " / " << sumEngine << "\n";
    return 1;
  }

  // The raw client: one statement prepared once, the values put in its message, one transaction.
  BenchRawClient raw(db.Path());
  ITransaction *prepareTx = raw.Start(false);
  IStatement *rawInsert =
      raw.Prepare(prepareTx, "INSERT INTO TBENCH (ID, SURNAME, NAME, BORN, CODE) VALUES (?, ?, ?, ?, ?)");
  IStatement *rawSelect = raw.Prepare(prepareTx, "SELECT SURNAME, CODE, BORN FROM TBENCH");
  prepareTx->commit(&raw.status);
  BenchMessage in(rawInsert->getInputMetadata(&raw.status), raw.status);
  BenchMessage row(rawSelect->getOutputMetadata(&raw.status), raw.status);
  BenchTimes insertOursTimes, insertRawTimes;
  BenchRunBoth(
      3, [&] { clear(c.get()); },
      [&] { insertThroughQuery(c.get()); },
      [&] {
        ITransaction *t = raw.Start(false);
        const QDate base(1990, 1, 1);
        for (int i = 0; i < rows; ++i) {
          in.SetInt(0, i);
          in.SetText(1, QStringLiteral("COGNOME%1").arg(i).toUtf8());
          in.SetText(2, QStringLiteral("NOME%1").arg(i % 977).toUtf8());
          in.SetDate(3, raw.util, base.addDays(i % 9000));
          in.SetInt(4, i * 7);
          rawInsert->execute(&raw.status, t, in.Metadata(), in.Data(), nullptr, nullptr);
        }
        t->commit(&raw.status);
      },
      &insertOursTimes, &insertRawTimes);
  clear(c.get());
  insertInsideEngine(c.get());
  qint64 sumRaw = 0;
  BenchTimes readOursTimes, readRawTimes;
  BenchRunBoth(
      5, {},
      [&] { sumOurs = readThroughQuery(c.get()); },
      [&] {
        ITransaction *t = raw.Start(true);
        IResultSet *rs = rawSelect->openCursor(&raw.status, t, nullptr, nullptr, row.Metadata(), 0);
        qint64 total = 0, letters = 0;
        int n = 0;
        while (rs->fetchNext(&raw.status, row.Data()) == IStatus::RESULT_OK) {
          ++n;
          total += row.Value(1, raw.util).toInt();
          letters += row.Value(0, raw.util).toString().size();
          (void)row.Value(2, raw.util).toDate();
        }
        rs->close(&raw.status);
        t->commit(&raw.status);
        sumRaw = total + letters + n;
      },
      &readOursTimes, &readRawTimes);
  rawInsert->free(&raw.status);
  rawSelect->free(&raw.status);
  if (sumRaw != sumEngine) {
    QTextStream(stderr) << "the raw read disagrees: " << sumRaw << " / " << sumEngine << "\n";
    return 1;
  }

  QTextStream out(stdout);
  out << "inside the engine: insert " << QString::number(insertEngine, 'f', 1) << " ms, read "
      << QString::number(readEngine, 'f', 1) << " ms (best of 3); ours to it: insert "
      << QString::number(insertOurs / insertEngine, 'f', 2) << ", read " << QString::number(readOurs / readEngine, 'f', 2)
      << "\n";
  out.flush();
  BenchReportTimes(QStringLiteral("insert 50000 rows"), insertOursTimes, insertRawTimes);
  BenchReportTimes(QStringLiteral("read 50000 rows"), readOursTimes, readRawTimes);
  BenchTimes allOurs, allRaw;
  for (size_t i = 0; i < insertOursTimes.ms.size(); ++i) {
    allOurs.ms.push_back(insertOursTimes.ms[i] + readOursTimes.ms[i]);
    allRaw.ms.push_back(insertRawTimes.ms[i] + readRawTimes.ms[i]);
  }
  BenchReportTimes(QStringLiteral("db (insert + read)"), allOurs, allRaw);
  return 0;
}
