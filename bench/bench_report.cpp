// The classes module's reports on a demo school (10 000 persons, or ZF_BENCH_PERSONS), each written as a PDF by the
// report service, against the raw client running the statements the report now runs (the masters' own, and one
// block per detail level for the whole master set) with the same values, and writing every value to a text file.
// For each report: the statements it runs, and how many it ran when every master row read its details again; then
// the medians of both sides and their ratio, last. Layout and PDF cost something; the goal is a ratio of at most 3.
#include "BenchSupport.h"

#include "classes/data/qpcUUnitInit.h"
#include "classes/reports/qpcRptReports.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfQuery.h"
#include "host/report/ZfReportService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <map>

using namespace Firebird;

namespace {

// A statement the report ran, as it was sent ('?' markers) and with the values it was given.
struct Captured {
  QString sql;
  QVariantList values;
};

// One prepared statement of the raw side, with its parameters and its row buffer.
struct RawQuery {
  BenchRawClient &client;
  IStatement *statement = nullptr;
  std::unique_ptr<BenchMessage> in;
  std::unique_ptr<BenchMessage> row;

  RawQuery(BenchRawClient &client, ITransaction *t, const QString &sql) : client(client) {
    statement = client.Prepare(t, sql.toUtf8().constData());
    IMessageMetadata *inMeta = statement->getInputMetadata(&client.status);
    if (inMeta->getCount(&client.status) > 0) in = std::make_unique<BenchMessage>(inMeta, client.status);
    row = std::make_unique<BenchMessage>(statement->getOutputMetadata(&client.status), client.status);
  }
  ~RawQuery() { statement->free(&client.status); }
  RawQuery(const RawQuery &) = delete;
  RawQuery &operator=(const RawQuery &) = delete;

  // Runs with the values and writes every row's values, as text.
  int each(ITransaction *t, const QVariantList &values, QTextStream &to) {
    for (unsigned i = 0; i < unsigned(values.size()); ++i) {
      const QVariant &v = values.at(qsizetype(i));
      if (v.isNull())
        in->SetNull(i);
      else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        in->SetInt(i, v.toInt());
      else
        in->SetText(i, v.toString().toUtf8());
    }
    IResultSet *rs = statement->openCursor(&client.status, t, in ? in->Metadata() : nullptr, in ? in->Data() : nullptr,
                                           row->Metadata(), 0);
    int rows = 0;
    while (rs->fetchNext(&client.status, row->Data()) == IStatus::RESULT_OK) {
      for (unsigned c = 0; c < row->Count(); ++c) to << row->Value(c, client.util).toString() << ' ';
      to << '\n';
      ++rows;
    }
    rs->close(&client.status);
    return rows;
  }
};

int scalar(TZfSQLConnection &connection, const QString &sql) {
  TZfQuery q(&connection);
  q.SetSQL(sql);
  q.Open();
  return q.Eof() ? 0 : q.Fields(0).AsInteger();
}

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTextStream out(stdout);
  QTemporaryDir dir;
  const QString persons = qEnvironmentVariableIsEmpty("ZF_BENCH_PERSONS") ? QStringLiteral("10000")
                                                                          : qEnvironmentVariable("ZF_BENCH_PERSONS");
  // ZF_BENCH_DEMO names a demo school made earlier (segreteria-admin demo PATH --persons N), to skip making it.
  QString path = qEnvironmentVariable("ZF_BENCH_DEMO");
  if (path.isEmpty()) {
    path = dir.filePath(QStringLiteral("demo.fdb"));
    out << "making the demo school of " << persons << " persons...\n";
    out.flush();
    QProcess demo;
    demo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    demo.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("segreteria-admin")),
               {QStringLiteral("demo"), path, QStringLiteral("--persons"), persons});
    if (!demo.waitForFinished(600000) || demo.exitCode() != 0) {
      out << "segreteria-admin demo failed\n";
      return 1;
    }
  }

  TZfSQLConnection connection;
  connection.SetDatabase(path);
  connection.Open();
  qqoZfGlobConn = &connection;
  xgvmGlobalVar.SetConnection(&connection);
  xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), scalar(connection, QStringLiteral("SELECT MIN(iDwgId) FROM TCLS_CLASSI")));
  xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnsId"),
                          scalar(connection, QStringLiteral("SELECT iAnsId FROM TANS_ANNISCOLAST WHERE CURRENT_DATE "
                                                            "BETWEEN dAnsZefroInizio AND dAnsZefroFine")));
  QpcRunUnitInitializations();
  BenchRawClient raw(path);
  TZfStatementCounts &counts = connection.Counts();

  for (const char *name : {"classi", "alunni", "docenti", "pianistudio", "controlloore"}) {
    const TZfReportDef report = TZfReportService::Find(qpcRptCodAppl, QLatin1String(name));
    const QString school = TZfReportService::SchoolName(&connection);
    // What the report runs, caught as it runs; and what it ran when each master row read its details again.
    std::vector<Captured> statements;
    counts.Executed = [&](const QString &sql, const QVariantList &values) { statements.push_back({sql, values}); };
    TZfReportService::Html(report, school);
    counts.Executed = nullptr;
    TZfReportService::SetReadInSets(false);
    const qint64 before = counts.executes;
    TZfReportService::Html(report, school);
    const qint64 perRow = counts.executes - before;
    TZfReportService::SetReadInSets(true);

    // The raw side prepares each statement once, as the connection keeps the report's prepared.
    ITransaction *prepare = raw.Start(true);
    std::map<QString, std::unique_ptr<RawQuery>> prepared;
    for (const Captured &c : statements)
      if (!prepared.count(c.sql)) prepared.emplace(c.sql, std::make_unique<RawQuery>(raw, prepare, c.sql));
    prepare->commit(&raw.status);

    const QString pdf = dir.filePath(QLatin1String(name) + QStringLiteral(".pdf"));
    const QString txt = dir.filePath(QLatin1String(name) + QStringLiteral(".txt"));
    int rows = 0;
    const auto ours = [&] { TZfReportService::WritePdf(report, &connection, pdf); };
    const auto reference = [&] {
      rows = 0;
      QFile file(txt);
      file.open(QIODevice::WriteOnly | QIODevice::Truncate);
      QTextStream to(&file);
      ITransaction *t = raw.Start(true);
      for (const Captured &c : statements) rows += prepared.at(c.sql)->each(t, c.values, to);
      t->commit(&raw.status);
    };
    BenchTimes oursTimes, referenceTimes;
    BenchRunBoth(7, [] {}, ours, reference, &oursTimes, &referenceTimes);
    out << "report " << name << ": " << statements.size() << " statements (" << perRow
        << " when each master row reads its details), " << rows << " rows, PDF " << QFileInfo(pdf).size() / 1024
        << " KiB\n";
    out.flush();
    BenchReportTimes(QStringLiteral("%1 report to PDF vs its statements by the raw client to text").arg(name),
                     oursTimes, referenceTimes);
  }
  xgvmGlobalVar.SetConnection(nullptr);
  qqoZfGlobConn = nullptr;
  return 0;
}
