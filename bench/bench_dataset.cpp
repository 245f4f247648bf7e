// The person list (the joins of the registry's person select) read through TZfQueryCollection, against the raw
// Firebird client (OO API) reading the same rows and columns and turning each value into a QVariant, in the same
// run: the first packet of 25 rows at 10 000 and at 100 000 persons, every one of 100 000 rows, and the memory the
// collection holds for the rows against the size of the data itself. Medians and minimums of both sides.
#include "BenchSupport.h"

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfTransaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>
#include <malloc.h>

using namespace Firebird;

namespace {

constexpr int persons = 100000;
constexpr int packet = 25;

const char *personSelect =
    "SELECT DISTINCT ANA.iAnaId, ANA.sAnaCognome, ANA.sAnaNome, ANA.dAnaNascita, ANA.sAnaCodFiscale, "
    "ANA.iIOCtrlCode, ANA.sAnaCognomeNomeIdx, ANA.iSrpcID, ANA.iSrpcID AS iSrpcIDCom, ANA.iSrpcID AS iSrpcIDSta, "
    "SRPC.icomid, SRPC.istaid, ANACAG.iAnaCagId, ANACAG.sAnaCagCode, CAG.iCagId, CAG.sCagLDescZefro, "
    "SEX.sSexSDesc, ANASTC.iAnaStcId, ANASTC.iStcSexId, ANA.iVomID, VOM.sVomDesc, ANA.ISEXID, "
    "ANA.LANACONSPRIVACY, ANA.SANAPWPERT, 'kqb_ANA_Select' AS qid "
    "FROM TANA_ANAGRAFICHE ANA "
    "INNER JOIN TANACAG ANACAG ON ANA.iAnaId = ANACAG.iAnaId "
    "INNER JOIN TCAG_ANACATEG CAG ON CAG.iCagId = ANACAG.iCagId "
    "LEFT JOIN TVOM_VIVOMORTO VOM ON VOM.iVomID = ANA.iVomID "
    "LEFT JOIN TSRPC SRPC ON ANA.isrpcid = SRPC.isrpcid "
    "LEFT JOIN TANASTC ANASTC ON ANA.iAnaId = ANASTC.iAnaId "
    "LEFT JOIN TSTCSEX STCSEX ON STCSEX.iStcSexId = ANASTC.iStcSexId "
    "LEFT JOIN TSTCNEW STCNEW ON STCNEW.iStcNewId = STCSEX.iStcNewId "
    "LEFT JOIN TSEX_SESSO SEX ON SEX.iSexId = STCSEX.iSexId "
    "WHERE (ANA.dDelete IS NULL) ORDER BY ANA.sAnaCognomeNomeIdx";

// Persons with names, birth dates, tax codes and birth places spread like a school's.
const char *generator = R"(
EXECUTE BLOCK AS
DECLARE I INTEGER = 1;
DECLARE S VARCHAR(40);
DECLARE N VARCHAR(40);
DECLARE P INTEGER;
BEGIN
  WHILE (I <= %1) DO
  BEGIN
    S = DECODE(MOD(I, 12), 0, 'ROSSI', 1, 'BIANCHI', 2, 'ESPOSITO', 3, 'COLOMBO', 4, 'RICCI', 5, 'MARINO',
               6, 'GRECO', 7, 'BRUNO', 8, 'GALLO', 9, 'CONTI', 10, 'DE LUCA', 'MANCINI') || ' ' || MOD(I, 997);
    N = DECODE(MOD(I, 9), 0, 'GIULIA', 1, 'FRANCESCO', 2, 'SOFIA', 3, 'ALESSANDRO', 4, 'AURORA', 5, 'LORENZO',
               6, 'GINEVRA', 7, 'MATTIA', 'NICOLÒ');
    P = (SELECT iSrpcId FROM TSRPC ORDER BY iSrpcId ROWS 1 + MOD(:I, 50) TO 1 + MOD(:I, 50));
    INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSrpcId, sAnaCodFiscale, iVomId,
                                  iIOCtrlCode, sAnaCognomeNomeIdx, iSexId, lAnaConsPrivacy)
    VALUES (:I, :S, :N, DATEADD(MOD(:I, 7000) DAY TO DATE '1995-01-01'), :P,
            'RSSMRA' || LPAD(MOD(:I, 100), 2, '0') || 'A01H501' || MOD(:I, 10), 1, MOD(:I * 7919, 99991),
            :S || ' ' || :N, 1 + MOD(:I, 2), MOD(:I, 2));
    INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (:I, :I, 1 + MOD(:I, 5), LPAD(:I, 10, '0'));
    INSERT INTO TANASTC (iAnaStcId, iAnaId, iStcSexId) VALUES (:I, :I, 14 - MOD(:I, 2));
    I = I + 1;
  END
END
)";

// The size of a value as data: a number its own bytes, a text its UTF-8 bytes, a null nothing.
qint64 dataBytes(const TZfField &f) {
  if (f.IsNull()) return 0;
  switch (f.DataType()) {
    case TZfFieldType::Integer:
    case TZfFieldType::Date:
    case TZfFieldType::Time:
      return 4;
    case TZfFieldType::Largeint:
    case TZfFieldType::Float:
    case TZfFieldType::DateTime:
      return 8;
    case TZfFieldType::Boolean:
      return 1;
    default:
      return f.Value().toString().toUtf8().size();
  }
}

size_t heapInUse() { return mallinfo2().uordblks; }

void fill(TZfSQLConnection *c, int count) {
  TZfTransaction t(c);
  t.StartTransaction();
  TZfQuery q(c);
  q.SetSQL(QString::fromUtf8(generator).arg(count));
  q.ExecSQL();
  t.Commit();
}

// The raw client reads the same SELECT: a cursor in a read-only transaction, every value of every row turned into
// the QVariant a program would use; the statement is prepared once, as the connection keeps ours.
struct RawReader {
  BenchRawClient client;
  IStatement *statement = nullptr;
  std::unique_ptr<BenchMessage> row;

  RawReader(const QString &path, const QString &sql) : client(path) {
    ITransaction *t = client.Start(true);
    statement = client.Prepare(t, sql.toUtf8().constData());
    t->commit(&client.status);
    row = std::make_unique<BenchMessage>(statement->getOutputMetadata(&client.status), client.status);
  }
  ~RawReader() { statement->free(&client.status); }

  int read(int limit, std::vector<QVariant> &values) {
    ITransaction *t = client.Start(true);
    IResultSet *rs = statement->openCursor(&client.status, t, nullptr, nullptr, row->Metadata(), 0);
    int rows = 0;
    while ((limit < 0 || rows < limit) && rs->fetchNext(&client.status, row->Data()) == IStatus::RESULT_OK) {
      for (unsigned i = 0; i < row->Count(); ++i) values[i] = row->Value(i, client.util);
      ++rows;
    }
    rs->close(&client.status);
    t->commit(&client.status);
    return rows;
  }
};

// First packet of the person list at one size, ours against the raw client, both absolute.
void firstPacket(int count, BenchTimes *ours, BenchTimes *reference) {
  BenchDatabase db({}, true);
  auto c = db.Connect();
  fill(c.get(), count);
  const QString sql = QString::fromLatin1(personSelect);
  RawReader raw(db.Path(), sql);
  std::vector<QVariant> values(raw.row->Count());
  int ourRows = 0, rawRows = 0;
  BenchRunBoth(
      7, {},
      [&] {
        TZfQueryCollection d;
        d.SetConnection(c.get());
        d.SetCommandText(sql);
        d.SetPacketRecords(packet);
        d.Open();
        ourRows = d.RecordCount();
      },
      [&] { rawRows = raw.read(packet, values); }, ours, reference);
  if (ourRows != packet || rawRows != packet) qFatal("first packet: %d and %d rows", ourRows, rawRows);
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  out << "first packet of " << packet << " rows at 10000 persons...\n";
  out.flush();
  BenchTimes first10Ours, first10Raw;
  firstPacket(10000, &first10Ours, &first10Raw);

  out << "preparing " << persons << " persons...\n";
  out.flush();
  BenchDatabase db({}, true);
  auto c = db.Connect();
  fill(c.get(), persons);
  const QString sql = QString::fromLatin1(personSelect);
  RawReader raw(db.Path(), sql);
  std::vector<QVariant> values(raw.row->Count());

  // The size of the data, counted once and outside every timing.
  qint64 rawBytes = 0;
  int dataRows = 0;
  {
    TZfQuery q(c.get());
    q.SetSQL(sql);
    for (q.Open(); !q.Eof(); q.Next()) {
      for (const TZfField &f : q.FieldList()) rawBytes += dataBytes(f);
      ++dataRows;
    }
  }
  if (dataRows != persons) qFatal("rows: %d", dataRows);

  int ourRows = 0, rawRows = 0;
  const auto collectionRead = [&](int packetRecords) {
    TZfQueryCollection d;
    d.SetConnection(c.get());
    d.SetCommandText(sql);
    d.SetPacketRecords(packetRecords);
    d.Open();
    ourRows = d.RecordCount();
  };
  BenchTimes first100Ours, first100Raw, allOurs, allRaw;
  BenchRunBoth(7, {}, [&] { collectionRead(packet); }, [&] { rawRows = raw.read(packet, values); }, &first100Ours,
               &first100Raw);
  if (ourRows != packet || rawRows != packet) qFatal("first packet: %d and %d rows", ourRows, rawRows);
  BenchRunBoth(5, {}, [&] { collectionRead(-1); }, [&] { rawRows = raw.read(-1, values); }, &allOurs, &allRaw);
  if (ourRows != persons || rawRows != persons) qFatal("rows: %d held, %d read raw", ourRows, rawRows);

  malloc_trim(0);
  const size_t before = heapInUse();
  TZfQueryCollection held;
  held.SetConnection(c.get());
  held.SetCommandText(sql);
  held.Open();
  const size_t heap = heapInUse() - before;
  const size_t rowsBytes = held.MemoryUsage();

  out << "rows: " << dataRows << ", columns: " << held.FieldCount() << "\n";
  out << "data: " << QString::number(rawBytes / 1048576.0, 'f', 1) << " MiB (" << rawBytes / dataRows
      << " bytes a row as numbers and UTF-8 text)\n";
  out << "memory of the collection: " << QString::number(heap / 1048576.0, 'f', 1) << " MiB on the heap, "
      << QString::number(rowsBytes / 1048576.0, 'f', 1) << " MiB in its row store; peak resident "
      << QString::number(BenchPeakResidentBytes() / 1048576.0, 'f', 1) << " MiB for the whole process\n";
  out << "ratio memory per " << dataRows
      << " rows to their data (target 2.00): " << QString::number(double(heap) / double(rawBytes), 'f', 2) << "\n";
  out.flush();
  BenchReportTimes(QStringLiteral("first packet of %1 at 10000 persons (target 1.20)").arg(packet), first10Ours,
                   first10Raw);
  BenchReportTimes(QStringLiteral("first packet of %1 at %2 persons (target 1.20)").arg(packet).arg(persons),
                   first100Ours, first100Raw);
  BenchReportTimes(QStringLiteral("all %1 rows (target 1.50)").arg(persons), allOurs, allRaw);
  return 0;
}
