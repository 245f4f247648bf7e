// The classes-with-teachers report of a demo school of 100 000 persons written as a PDF by the report service,
// against the raw client running the same queries in the same master-detail walk and writing the same values to a
// text file. Layout and PDF cost something; the goal is a ratio of at most 3.
#include "BenchSupport.h"

#include "classes/data/qpcUUnitInit.h"
#include "classes/reports/qpcRptReports.h"
#include "classes/reports/qpcURptQueryText.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfQuery.h"
#include "host/report/ZfReportService.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Firebird;

namespace {

// One prepared statement of the raw side, with its integer parameters and its row buffer.
struct RawQuery {
  BenchRawClient &client;
  IStatement *statement = nullptr;
  std::unique_ptr<BenchMessage> in;
  std::unique_ptr<BenchMessage> row;

  RawQuery(BenchRawClient &client, ITransaction *t, const QString &sql) : client(client) {
    // The raw client speaks positional parameters: the named ones become markers, in order.
    QString text = sql;
    text.replace(QRegularExpression(QStringLiteral(":i[A-Za-z]+Id\\b")), QStringLiteral("?"));
    statement = client.Prepare(t, text.toUtf8().constData());
    IMessageMetadata *inMeta = statement->getInputMetadata(&client.status);
    if (inMeta->getCount(&client.status) > 0) in = std::make_unique<BenchMessage>(inMeta, client.status);
    row = std::make_unique<BenchMessage>(statement->getOutputMetadata(&client.status), client.status);
  }
  ~RawQuery() { statement->free(&client.status); }

  // Runs with the parameters and hands every row's values, as text, to the visitor.
  template <class F>
  void each(ITransaction *t, std::initializer_list<QVariant> params, F visit) {
    unsigned i = 0;
    for (const QVariant &p : params) {
      if (p.isNull())
        in->SetNull(i);
      else
        in->SetInt(i, p.toInt());
      ++i;
    }
    IResultSet *rs = statement->openCursor(&client.status, t, in ? in->Metadata() : nullptr, in ? in->Data() : nullptr,
                                           row->Metadata(), 0);
    std::vector<QVariant> values(row->Count());
    while (rs->fetchNext(&client.status, row->Data()) == IStatus::RESULT_OK) {
      for (unsigned c = 0; c < row->Count(); ++c) values[c] = row->Value(c, client.util);
      visit(values);
    }
    rs->close(&client.status);
  }
};

QString text(const std::vector<QVariant> &values) {
  QStringList parts;
  for (const QVariant &v : values) parts << v.toString();
  return parts.join(QLatin1Char(' '));
}

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTextStream out(stdout);
  QTemporaryDir dir;
  // ZF_BENCH_DEMO names a demo school made earlier (segreteria-admin demo PATH --persons 100000), to skip making it.
  QString path = qEnvironmentVariable("ZF_BENCH_DEMO");
  if (path.isEmpty()) {
    path = dir.filePath(QStringLiteral("demo.fdb"));
    out << "making the demo school of 100 000 persons...\n";
    out.flush();
    QProcess demo;
    demo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    demo.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("segreteria-admin")),
               {QStringLiteral("demo"), path, QStringLiteral("--persons"), QStringLiteral("100000")});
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
  TZfQuery pick(&connection);
  pick.SetSQL(QStringLiteral("SELECT MIN(iDwgId) FROM TCLS_CLASSI"));
  pick.Open();
  const int institute = pick.Fields(0).AsInteger();
  pick.Close();
  xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), institute);
  QpcRunUnitInitializations();
  const TZfReportDef report = TZfReportService::Find(qpcRptCodAppl, QStringLiteral("classi"));

  BenchRawClient raw(path);
  ITransaction *prepare = raw.Start(true);
  RawQuery classes(raw, prepare, qpcURptQueryText::Classi());
  RawQuery plans(raw, prepare, qpcURptQueryText::ClassiPst());
  RawQuery subjects(raw, prepare, qpcURptQueryText::MateriePst());
  RawQuery assigned(raw, prepare, qpcURptQueryText::ClsMat());
  RawQuery teachers(raw, prepare, qpcURptQueryText::ClsMatAna());
  prepare->commit(&raw.status);

  const QString pdf = dir.filePath(QStringLiteral("classi.pdf"));
  const QString txt = dir.filePath(QStringLiteral("classi.txt"));
  int rows = 0;
  const auto ours = [&] { TZfReportService::WritePdf(report, &connection, pdf); };
  const auto reference = [&] {
    rows = 0;
    QFile file(txt);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream to(&file);
    ITransaction *t = raw.Start(true);
    classes.each(t, {institute}, [&](const std::vector<QVariant> &c) {
      ++rows;
      to << text(c) << '\n';
      const QVariant cls = c[0];
      plans.each(t, {cls}, [&](const std::vector<QVariant> &p) {
        to << text(p) << '\n';
        subjects.each(t, {p[0]}, [&](const std::vector<QVariant> &s) { to << text(s) << '\n'; });
      });
      assigned.each(t, {cls}, [&](const std::vector<QVariant> &m) {
        to << text(m) << '\n';
        teachers.each(t, {m[1], cls}, [&](const std::vector<QVariant> &a) { to << text(a) << '\n'; });
      });
    });
    t->commit(&raw.status);
  };
  // Where the time goes: the datasets and the filled template, then the layout and the PDF.
  {
    QElapsedTimer t;
    t.start();
    const QString html = TZfReportService::Html(report, &connection);
    const qint64 fill = t.restart();
    TZfReportService::WritePdf(report.title, QString(), html, pdf);
    out << "parts: datasets and template " << fill << " ms, layout and PDF " << t.elapsed() << " ms\n";
    out.flush();
  }
  BenchTimes oursTimes, referenceTimes;
  BenchRunBoth(11, [] {}, ours, reference, &oursTimes, &referenceTimes);
  out << "classes in the report: " << rows << ", PDF " << QFileInfo(pdf).size() / 1024 << " KiB\n";
  out.flush();
  BenchReportTimes(QStringLiteral("classes-with-teachers report to PDF vs raw queries to text"), oursTimes,
                   referenceTimes);
  xgvmGlobalVar.SetConnection(nullptr);
  qqoZfGlobConn = nullptr;
  return 0;
}
