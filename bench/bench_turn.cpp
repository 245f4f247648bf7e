// The school year's turn of the institute with the most classes of a demo school (10 000 persons, or
// BENCH_PERSONS): the proposal and the run as the program makes them (the missing classes through the duplication,
// every pupil locked and checked, the run recorded), against the raw Firebird client doing what any correct turn
// must do: read the proposal (the years, the classes of both, the pupils, those already gone), announce the run and
// hold the institute's row against a second one, lock the pupils and read again what the proposal read, lock the
// target year as the duplication does, then write the same rows in one transaction with statements prepared once
// and keys taken in blocks; on a page cache as large as the program's own.
#include "BenchSupport.h"

#include "host/db/ZfEmbeddedEngine.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfTransaction.h"
#include "school/data/qpsDRules.h"
#include "school/data/qpsDYearTurn.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QUuid>

using namespace Firebird;

namespace {

constexpr int runs = 9;  // each side's median of nine: a few runs slowed by other work on the machine do not move it

struct Table {
  QString name;
  QStringList columns;
  QList<QVariantList> rows;
};

std::unique_ptr<TZfSQLConnection> connect(const QString &path) {
  auto c = std::make_unique<TZfSQLConnection>();
  c->SetDatabase(path);
  c->Open();
  return c;
}

// The rows the run wrote, table by table, as the reference writes them again.
QList<Table> writtenRows(TZfSQLConnection *c, int run) {
  QList<Table> tables;
  const QList<std::pair<QString, QString>> recorded = {{QStringLiteral("TCLS_CLASSI"), QStringLiteral("iClsId")},
                                                       {QStringLiteral("TCLSPST"), QStringLiteral("iClsPstId")},
                                                       {QStringLiteral("TSIT_SITUAZIONI"), QStringLiteral("iSitId")}};
  const auto read = [&](const QString &name, const QString &sql) {
    Table t;
    t.name = name;
    TZfQuery q(c);
    q.SetSQL(sql);
    q.Params().at(0).SetValue(run);
    q.Open();
    for (int i = 0; i < q.FieldCount(); ++i) t.columns << q.Fields(i).Name();
    for (; !q.Eof(); q.Next()) {
      QVariantList row;
      for (int i = 0; i < q.FieldCount(); ++i) row << q.Fields(i).Value();
      t.rows << row;
    }
    tables << t;
  };
  read(QStringLiteral("TQPS_PASSAGGI"), QStringLiteral("SELECT * FROM TQPS_PASSAGGI WHERE iPasId = :r"));
  for (const auto &[table, key] : recorded)
    read(table, QStringLiteral("SELECT t.* FROM %1 t INNER JOIN TQPS_PASSAGGIRIGHE r ON r.iRigaId = t.%2 AND "
                               "r.sTabella = '%1' WHERE r.iPasId = :r ORDER BY 1")
                    .arg(table, key));
  read(QStringLiteral("TQPS_PASSAGGIALUNNI"), QStringLiteral("SELECT * FROM TQPS_PASSAGGIALUNNI WHERE iPasId = :r"));
  read(QStringLiteral("TQPS_PASSAGGIRIGHE"), QStringLiteral("SELECT * FROM TQPS_PASSAGGIRIGHE WHERE iPasId = :r"));
  return tables;
}

// Binds the values in order (integers, dates, texts; QVariant() for NULL).
void bind(BenchMessage &in, BenchRawClient &raw, const QVariantList &values) {
  for (unsigned i = 0; i < unsigned(values.size()); ++i) {
    const QVariant &v = values[int(i)];
    if (v.isNull()) in.SetNull(i);
    else if (v.typeId() == QMetaType::QDate) in.SetDate(i, raw.util, v.toDate());
    else if (v.typeId() == QMetaType::QString) in.SetText(i, v.toString().toUtf8());
    else in.SetInt(i, v.toInt());
  }
}

// Runs a statement once with the values; a SELECT (or a block that returns rows) has every row read and its values
// decoded as a program would use them. Returns the rows read.
int rawRun(BenchRawClient &raw, ITransaction *t, const char *sql, const QVariantList &values) {
  IStatement *statement = raw.Prepare(t, sql);
  BenchMessage in(statement->getInputMetadata(&raw.status), raw.status);
  bind(in, raw, values);
  IMessageMetadata *outMeta = statement->getOutputMetadata(&raw.status);
  int rows = 0;
  if (outMeta->getCount(&raw.status) == 0) {
    statement->execute(&raw.status, t, in.Metadata(), in.Data(), nullptr, nullptr);
  } else {
    BenchMessage row(outMeta, raw.status);
    IResultSet *rs = statement->openCursor(&raw.status, t, in.Metadata(), in.Data(), row.Metadata(), 0);
    std::vector<QVariant> decoded(row.Count());
    while (rs->fetchNext(&raw.status, row.Data()) == IStatus::RESULT_OK) {
      for (unsigned c = 0; c < row.Count(); ++c) decoded[c] = row.Value(c, raw.util);
      ++rows;
    }
    rs->close(&raw.status);
  }
  outMeta->release();
  statement->free(&raw.status);
  return rows;
}

// The reads of the proposal and of its re-check, as a client that knows the schema writes them.
const char *yearsSql =
    "SELECT (SELECT COUNT(*) FROM TDWG_DATAOWNERGRP WHERE iDwgId = ? AND dDelete IS NULL), f.iAnsValore, "
    "f.dAnsZefroInizio, f.dAnsZefroFine, t.iAnsValore, t.dAnsZefroInizio, t.dAnsZefroFine FROM RDB$DATABASE "
    "LEFT JOIN TANS_ANNISCOLAST f ON f.iAnsId = ? LEFT JOIN TANS_ANNISCOLAST t ON t.iAnsId = ?";
const char *classesSql =
    "SELECT cls.iClsId, CAST(COALESCE(acs.sAcsSDesc, '') || COALESCE(sez.sSezSDesc, '') AS VARCHAR(20)), "
    "COALESCE(ind.sIndSDesc, ind.sIndLDesc), COALESCE(sed.sSedNomSDesc, sed.sSedNomLDesc), acs.iAcsAnnoCorso, "
    "cls.iAcsId, cls.iSezId, cls.iIndId, cls.iDwgSedId, "
    "IIF(ds.dDelete IS NULL AND (ds.dEnd IS NULL OR ds.dEnd >= ?) AND sed.dDelete IS NULL "
    "AND (sed.dEnd IS NULL OR sed.dEnd >= ?), 1, 0), cls.dStart "
    "FROM TCLS_CLASSI cls INNER JOIN TACS_ANNICORSO acs ON acs.iAcsId = cls.iAcsId "
    "LEFT JOIN TSEZ_SEZIONI sez ON sez.iSezId = cls.iSezId LEFT JOIN TIND_INDIRIZZO ind ON ind.iIndId = cls.iIndId "
    "LEFT JOIN TDWGSED ds ON ds.iDwgSedId = cls.iDwgSedId LEFT JOIN TSED_SEDI sed ON sed.iSedId = ds.iSedId "
    "WHERE cls.iDwgId = ? AND cls.dDelete IS NULL AND (cls.dStart BETWEEN ? AND ? OR cls.dStart BETWEEN ? AND ?) "
    "ORDER BY acs.iAcsAnnoCorso, 2, cls.iClsId";
const char *leftSql =
    "SELECT alu.iAnaId FROM TQPS_PASSAGGIALUNNI alu INNER JOIN TQPS_PASSAGGI pas ON pas.iPasId = alu.iPasId "
    "WHERE pas.iDwgId = ? AND pas.iAnsId_A = ? AND pas.dAnnullato IS NULL AND alu.iEsito = 3";
// A pupil's class in the target year (bounds bound first), for the pupils read from sit.
#define PLACED_IN_TARGET                                                                                              \
  "(SELECT FIRST 1 CAST(COALESCE(tacs.sAcsSDesc, '') || COALESCE(tsez.sSezSDesc, '') AS VARCHAR(20)) "             \
  "FROM TSIT_SITUAZIONI t INNER JOIN TCLSPST tp ON tp.iClsPstId = t.iClsPstId INNER JOIN TCLS_CLASSI tc ON "         \
  "tc.iClsId = tp.iClsId AND tc.dDelete IS NULL LEFT JOIN TACS_ANNICORSO tacs ON tacs.iAcsId = tc.iAcsId "           \
  "LEFT JOIN TSEZ_SEZIONI tsez ON tsez.iSezId = tc.iSezId WHERE t.iAnaId = sit.iAnaId AND t.iSitOrdine = 1 "          \
  "AND t.dStart BETWEEN ? AND ?)"
const char *pupilsSql =
    "SELECT sit.iAnaId, clspst.iClsId, TRIM(ana.sAnaCognome || ' ' || COALESCE(ana.sAnaNome, '')), "
    "IIF(ana.dDelete IS NULL, 0, 1), "
    "IIF(EXISTS (SELECT 1 FROM TANACAG anacag WHERE anacag.iAnaId = sit.iAnaId AND anacag.iCagId = 1), 1, 0), "
    PLACED_IN_TARGET " FROM TSIT_SITUAZIONI sit INNER JOIN TCLSPST clspst ON clspst.iClsPstId = sit.iClsPstId "
    "INNER JOIN TCLS_CLASSI cls ON cls.iClsId = clspst.iClsId INNER JOIN TANA_ANAGRAFICHE ana ON ana.iAnaId = "
    "sit.iAnaId WHERE sit.iSitOrdine = 1 AND sit.dStart BETWEEN ? AND ? AND cls.iDwgId = ? AND cls.dDelete IS NULL "
    "AND cls.dStart BETWEEN ? AND ? ORDER BY 3, sit.iAnaId";
// The pupils' category rows, locked one by one by key as the placement editor locks a pupil.
const char *lockSql =
    "EXECUTE BLOCK (s DATE = ?, e DATE = ?, dwg INTEGER = ?) RETURNS (iAnaId INTEGER) AS "
    "DECLARE VARIABLE id INTEGER; BEGIN "
    "FOR SELECT DISTINCT anacag.iAnaCagId FROM TSIT_SITUAZIONI sit "
    "INNER JOIN TCLSPST clspst ON clspst.iClsPstId = sit.iClsPstId INNER JOIN TCLS_CLASSI cls ON cls.iClsId = "
    "clspst.iClsId INNER JOIN TANACAG anacag ON anacag.iAnaId = sit.iAnaId AND anacag.iCagId = 1 "
    "WHERE sit.iSitOrdine = 1 AND sit.dStart BETWEEN :s AND :e AND cls.iDwgId = :dwg INTO :id DO "
    "FOR SELECT anacag.iAnaId FROM TANACAG anacag WHERE anacag.iAnaCagId = :id AND anacag.iCagId = 1 "
    "AND EXISTS (SELECT 1 FROM TANA_ANAGRAFICHE ana WHERE ana.iAnaId = anacag.iAnaId AND ana.dDelete IS NULL) "
    "WITH LOCK INTO :iAnaId DO SUSPEND; END";
const char *recheckSql =
    "SELECT sit.iAnaId, cls.iClsId, " PLACED_IN_TARGET " FROM TSIT_SITUAZIONI sit "
    "INNER JOIN TCLSPST clspst ON clspst.iClsPstId = sit.iClsPstId INNER JOIN TCLS_CLASSI cls ON cls.iClsId = "
    "clspst.iClsId WHERE sit.iSitOrdine = 1 AND sit.dStart BETWEEN ? AND ? AND cls.iDwgId = ? "
    "AND cls.dDelete IS NULL AND cls.dStart BETWEEN ? AND ?";

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  const QString persons = qEnvironmentVariable("BENCH_PERSONS", QStringLiteral("10000"));
  QTemporaryDir dir;
  const QString demo = dir.filePath(QStringLiteral("demo.fdb"));
  if (QProcess::execute(QStringLiteral(ZF_ADMIN), {"demo", demo, "--persons", persons}) != 0) return 1;
  int dwg = 0, fromAns = 0, toAns = 0;
  QDate fromStart, fromEnd, toStart, toEnd;
  {
    auto c = connect(demo);
    const int value = QpsScalar(c.get(), QStringLiteral("SELECT MAX(iAnsValore) FROM TANS_ANNISCOLAST")).toInt();
    TZfTransaction t(c.get());
    t.StartTransaction();
    toAns = QpsNewKey(c.get(), QStringLiteral("TANS_ANNISCOLAST"));
    TZfQuery q(c.get());
    q.SetSQL(QStringLiteral("INSERT INTO TANS_ANNISCOLAST (iAnsId, iAnsValore, dAnsZefroInizio, dAnsZefroFine) "
                            "VALUES (:id, :v, :s, :e)"));
    q.Params().at(0).SetValue(toAns);
    q.Params().at(1).SetValue(value + 1);
    q.Params().at(2).SetValue(QpsSchoolYearStart(value + 1));
    q.Params().at(3).SetValue(QpsSchoolYearEnd(value + 1));
    q.ExecSQL();
    t.Commit();
    fromAns = QpsSchoolYearId(c.get(), value);
    fromStart = QpsSchoolYearStart(value);
    fromEnd = QpsSchoolYearEnd(value);
    toStart = QpsSchoolYearStart(value + 1);
    toEnd = QpsSchoolYearEnd(value + 1);
    dwg = QpsScalar(c.get(),
                    QStringLiteral("SELECT FIRST 1 c.iDwgId FROM TCLS_CLASSI c WHERE c.dStart >= :s GROUP BY c.iDwgId "
                                   "ORDER BY COUNT(*) DESC"),
                    {QpsSchoolYearStart(value)})
              .toInt();
  }

  // The rows one run writes, from a run on a copy of its own.
  const QString ours = dir.filePath(QStringLiteral("ours.fdb"));
  const QString reference = dir.filePath(QStringLiteral("reference.fdb"));
  const auto fresh = [&](const QString &path) {
    QFile::remove(path);
    QFile::copy(demo, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  };
  QList<Table> tables;
  int pupils = 0;
  {
    fresh(ours);
    auto c = connect(ours);
    const TQpsTurnPreview preview = QpsTurnPreview(c.get(), dwg, fromAns, toAns);
    pupils = int(preview.pupils.size());
    tables = writtenRows(c.get(), QpsApplyTurn(c.get(), preview, QStringLiteral("bench")));
  }
  int rowCount = 0;
  for (const Table &t : tables) rowCount += int(t.rows.size());

  std::unique_ptr<TZfSQLConnection> oursConnection;
  std::unique_ptr<BenchRawClient> raw;
  const auto setup = [&] {
    oursConnection.reset();
    raw.reset();
    fresh(ours);
    fresh(reference);
    oursConnection = connect(ours);
    // The page cache the program's embedded connection takes for a file of that size.
    raw = std::make_unique<BenchRawClient>(reference, TZfEmbeddedEngine::CachePages(reference));
  };
  const auto oursRun = [&] {
    QpsApplyTurn(oursConnection.get(), QpsTurnPreview(oursConnection.get(), dwg, fromAns, toAns),
                 QStringLiteral("bench"));
  };
  const auto referenceRun = [&] {
    // The proposal.
    ITransaction *r = raw->Start(true);
    rawRun(*raw, r, yearsSql, {dwg, fromAns, toAns});
    rawRun(*raw, r, classesSql, {toStart, toStart, dwg, fromStart, fromEnd, toStart, toEnd});
    rawRun(*raw, r, leftSql, {dwg, toAns});
    rawRun(*raw, r, pupilsSql, {toStart, toEnd, fromStart, fromEnd, dwg, fromStart, fromEnd});
    r->commit(&raw->status);
    // Who runs it, committed so that a second user can be told; then the institute's row held by the run.
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ITransaction *a = raw->Start(false);
    rawRun(*raw, a,
           "UPDATE OR INSERT INTO TQPS_PASSAGGIOINCORSO (iDwgId, sUtente, dAvvio, sToken) "
           "VALUES (?, ?, CURRENT_TIMESTAMP, ?) MATCHING (iDwgId)",
           {dwg, QStringLiteral("bench"), token});
    a->commit(&raw->status);
    ITransaction *t = raw->Start(false);
    rawRun(*raw, t, "UPDATE TQPS_PASSAGGIOINCORSO SET dAvvio = dAvvio WHERE iDwgId = ? AND sToken = ?", {dwg, token});
    // The pupils locked, the proposal read again, the target year locked as the duplication locks it.
    rawRun(*raw, t, lockSql, {fromStart, fromEnd, dwg});
    rawRun(*raw, t, recheckSql, {toStart, toEnd, fromStart, fromEnd, dwg, fromStart, fromEnd});
    rawRun(*raw, t, "SELECT dAnsZefroInizio FROM TANS_ANNISCOLAST WHERE iAnsId = ? WITH LOCK", {toAns});
    // Keys in blocks, as a client that knows how many rows it writes takes them.
    IStatement *keys = raw->Prepare(t, "SELECT L_ICNTID FROM PYSETGETID(?, ?)");
    BenchMessage keyIn(keys->getInputMetadata(&raw->status), raw->status);
    BenchMessage keyOut(keys->getOutputMetadata(&raw->status), raw->status);
    for (const Table &table : tables) {
      keyIn.SetText(0, table.name.toUtf8());
      keyIn.SetInt(1, std::max(1, int(table.rows.size())));
      IResultSet *rs = keys->openCursor(&raw->status, t, keyIn.Metadata(), keyIn.Data(), keyOut.Metadata(), 0);
      rs->fetchNext(&raw->status, keyOut.Data());
      rs->close(&raw->status);
      if (table.rows.isEmpty()) continue;
      // Timestamps are the server's own, as the run's are.
      QStringList values;
      for (const QVariant &v : table.rows.first())
        values << (v.typeId() == QMetaType::QDateTime ? QStringLiteral("CURRENT_TIMESTAMP") : QStringLiteral("?"));
      const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table.name, table.columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')))
                                 .toUtf8();
      IStatement *insert = raw->Prepare(t, sql.constData());
      BenchMessage in(insert->getInputMetadata(&raw->status), raw->status);
      for (const QVariantList &row : table.rows) {
        unsigned p = 0;
        for (const QVariant &v : row) {
          if (v.typeId() == QMetaType::QDateTime) continue;
          if (v.isNull()) in.SetNull(p);
          else if (v.typeId() == QMetaType::QDate) in.SetDate(p, raw->util, v.toDate());
          else if (v.typeId() == QMetaType::QString) in.SetText(p, v.toString().toUtf8());
          else in.SetInt(p, v.toInt());
          ++p;
        }
        insert->execute(&raw->status, t, in.Metadata(), in.Data(), nullptr, nullptr);
      }
      insert->free(&raw->status);
    }
    keys->free(&raw->status);
    t->commit(&raw->status);
  };
  BenchTimes oursTimes, referenceTimes;
  BenchRunBoth(runs, setup, oursRun, referenceRun, &oursTimes, &referenceTimes);
  oursConnection.reset();
  raw.reset();
  out << "turn of one institute: " << pupils << " pupils, " << rowCount << " rows written\n";
  out.flush();
  BenchReportTimes(QStringLiteral("turn"), oursTimes, referenceTimes);
  return 0;
}
