// The school year's turn of the institute with the most classes of a demo school (10 000 persons, or
// BENCH_PERSONS): the proposal and the run as the program makes them (the missing classes through the duplication,
// every pupil locked and checked, the run recorded), against the raw Firebird client writing the same rows in one
// transaction with statements prepared once and keys taken in blocks.
#include "BenchSupport.h"

#include "host/db/ZfQuery.h"
#include "host/db/ZfTransaction.h"
#include "school/data/qpsDRules.h"
#include "school/data/qpsDYearTurn.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTextStream>

using namespace Firebird;

namespace {

constexpr int runs = 5;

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

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  const QString persons = qEnvironmentVariable("BENCH_PERSONS", QStringLiteral("10000"));
  QTemporaryDir dir;
  const QString demo = dir.filePath(QStringLiteral("demo.fdb"));
  if (QProcess::execute(QStringLiteral(ZF_ADMIN), {"demo", demo, "--persons", persons}) != 0) return 1;
  int dwg = 0, fromAns = 0, toAns = 0;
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
    raw = std::make_unique<BenchRawClient>(reference);
  };
  const auto oursRun = [&] {
    QpsApplyTurn(oursConnection.get(), QpsTurnPreview(oursConnection.get(), dwg, fromAns, toAns),
                 QStringLiteral("bench"));
  };
  const auto referenceRun = [&] {
    ITransaction *t = raw->Start(false);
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
