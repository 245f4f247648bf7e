// A 100 000-row person list (the joins of the registry's person select) read through TZfQueryCollection, against
// a plain TZfQuery loop over the same SELECT in the same run: the first packet of 25 rows, every row, and the
// memory the collection holds for the rows against the size of the data itself.
#include "BenchSupport.h"

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfTransaction.h"

#include <QCoreApplication>
#include <QTextStream>
#include <malloc.h>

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

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  out << "preparing " << persons << " persons...\n";
  out.flush();
  BenchDatabase db({}, true);
  auto c = db.Connect();
  {
    TZfTransaction t(c.get());
    t.StartTransaction();
    TZfQuery fill(c.get());
    fill.SetSQL(QString::fromUtf8(generator).arg(persons));
    fill.ExecSQL();
    t.Commit();
  }
  const QString sql = QString::fromLatin1(personSelect);

  // The plain loop reads every value of every row, as the collection does.
  qint64 rawBytes = 0;
  int rawRows = 0;
  const auto rawRead = [&](int limit) {
    TZfQuery q(c.get());
    q.SetSQL(sql);
    rawBytes = 0;
    rawRows = 0;
    for (q.Open(); !q.Eof() && (limit < 0 || rawRows < limit); q.Next()) {
      for (const TZfField &f : q.FieldList()) rawBytes += dataBytes(f);
      ++rawRows;
    }
  };
  int ourRows = 0;
  const auto collectionRead = [&](int packetRecords) {
    TZfQueryCollection d;
    d.SetConnection(c.get());
    d.SetCommandText(sql);
    d.SetPacketRecords(packetRecords);
    d.Open();
    ourRows = d.RecordCount();
  };

  rawRead(-1);  // warms the engine's cache for both
  const double firstRaw = BenchBestMs(5, {}, [&] { rawRead(packet); });
  const double firstOurs = BenchBestMs(5, {}, [&] { collectionRead(packet); });
  if (ourRows != packet) qFatal("first packet: %d rows", ourRows);
  const double allRaw = BenchBestMs(3, {}, [&] { rawRead(-1); });
  const double allOurs = BenchBestMs(3, {}, [&] { collectionRead(-1); });
  if (ourRows != rawRows || rawRows != persons) qFatal("rows: %d read, %d held", rawRows, ourRows);

  malloc_trim(0);
  const size_t before = heapInUse();
  TZfQueryCollection held;
  held.SetConnection(c.get());
  held.SetCommandText(sql);
  held.Open();
  const size_t heap = heapInUse() - before;
  const size_t rowsBytes = held.MemoryUsage();

  out << "rows: " << rawRows << ", columns: " << held.FieldCount() << "\n";
  out << "data: " << QString::number(rawBytes / 1048576.0, 'f', 1) << " MiB (" << rawBytes / rawRows
      << " bytes a row as numbers and UTF-8 text)\n";
  out << "memory of the collection: " << QString::number(heap / 1048576.0, 'f', 1) << " MiB on the heap, "
      << QString::number(rowsBytes / 1048576.0, 'f', 1) << " MiB in its row store; peak resident "
      << QString::number(BenchPeakResidentBytes() / 1048576.0, 'f', 1) << " MiB for the whole process\n";
  out.flush();
  BenchReport(QStringLiteral("first packet of %1 (target 1.20)").arg(packet), firstOurs, firstRaw);
  BenchReport(QStringLiteral("all %1 rows (target 1.50)").arg(rawRows), allOurs, allRaw);
  out << "ratio memory per " << rawRows
      << " rows to their data (target 2.00): " << QString::number(double(heap) / double(rawBytes), 'f', 2) << "\n";
  return 0;
}
