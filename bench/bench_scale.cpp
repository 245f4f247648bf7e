// How the statements that grow with the school cost at 1 000, 10 000 and 100 000 persons: the teachers' report's
// walk (each teacher's classes), the pupils of the largest class as the filter tree reads them, the guardians'
// list first packet and whole. Each through the program's query layer against the raw client running the same
// statement with the same parameters and fetching the same rows; medians of 5 runs. The demo schools are made once
// and kept in build/bench-cache (ZF_BENCH_SIZES="1000 10000" to choose the sizes). Prints, per size, the times and
// the ratio against the raw client, then the 100 000 / 10 000 ratios, then every ratio against the raw client.
#include "BenchSupport.h"

#include "classes/reports/qpcURptQueryText.h"
#include "host/db/ZfQuery.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDDBFilter.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/filter/qpaKQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <map>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

using namespace Firebird;

namespace {

// One statement run through both sides: integer parameters in order, at most `limit` rows fetched (0: all).
struct Statement {
  QString sql;
  QList<int> params;
  int limit = 0;
};

int runOurs(TZfSQLConnection *c, const Statement &s) {
  TZfQuery q(c);
  q.SetSQL(s.sql);
  for (int i = 0; i < s.params.size(); ++i) q.Params()[size_t(i)].SetValue(s.params[i]);
  int rows = 0;
  for (q.Open(); !q.Eof() && (s.limit == 0 || rows < s.limit); q.Next(), ++rows)
    for (int f = 0; f < q.FieldCount(); ++f) (void)q.Fields(f).Value();
  return rows;
}

// All of an operation's statements run in one transaction, as the program's reads do. The raw side prepares each
// text once and keeps it, as the program's statement cache does: only the running and
// fetching are compared.
struct RawSide {
  BenchRawClient &raw;
  std::map<QString, IStatement *> prepared;
  ~RawSide() {
    for (auto &[text, statement] : prepared) statement->free(&raw.status);
  }
  IStatement *statement(ITransaction *t, const QString &sql) {
    auto found = prepared.find(sql);
    if (found != prepared.end()) return found->second;
    QString text = sql;
    text.replace(QRegularExpression(QStringLiteral(":i[A-Za-z]+Id\\b")), QStringLiteral("?"));
    return prepared[sql] = raw.Prepare(t, text.toUtf8().constData());
  }
};

int runRaw(RawSide &side, ITransaction *t, const Statement &s) {
  BenchRawClient &raw = side.raw;
  IStatement *statement = side.statement(t, s.sql);
  IMessageMetadata *inMeta = statement->getInputMetadata(&raw.status);
  std::unique_ptr<BenchMessage> in;
  if (inMeta->getCount(&raw.status) > 0) in = std::make_unique<BenchMessage>(inMeta, raw.status);
  for (int i = 0; i < s.params.size(); ++i) in->SetInt(unsigned(i), s.params[i]);
  BenchMessage row(statement->getOutputMetadata(&raw.status), raw.status);
  IResultSet *rs = statement->openCursor(&raw.status, t, in ? in->Metadata() : nullptr, in ? in->Data() : nullptr,
                                         row.Metadata(), 0);
  int rows = 0;
  while ((s.limit == 0 || rows < s.limit) && rs->fetchNext(&raw.status, row.Data()) == IStatus::RESULT_OK) {
    for (unsigned c = 0; c < row.Count(); ++c) (void)row.Value(c, raw.util);
    ++rows;
  }
  rs->close(&raw.status);
  return rows;
}

QString demo(int persons) {
  const QString cache = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bench-cache"));
  QDir().mkpath(cache);
  const QString path = QDir(cache).filePath(QStringLiteral("demo-%1.fdb").arg(persons));
  if (QFileInfo::exists(path)) return path;
  QTextStream(stdout) << "making the demo school of " << persons << " persons...\n";
  QProcess make;
  make.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  make.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("segreteria-admin")),
             {QStringLiteral("demo"), path + QStringLiteral(".making"), QStringLiteral("--persons"),
              QString::number(persons)});
  if (!make.waitForFinished(3600000) || make.exitCode() != 0) return {};
  QFile::rename(path + QStringLiteral(".making"), path);
  return path;
}

int scalar(TZfSQLConnection *c, const QString &sql) {
  TZfQuery q(c);
  q.SetSQL(sql);
  q.Open();
  return q.Eof() ? 0 : q.Fields(0).AsInteger();
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QList<int> sizes{1000, 10000, 100000};
  if (const QString chosen = qEnvironmentVariable("ZF_BENCH_SIZES"); !chosen.isEmpty()) {
    sizes.clear();
    for (const QString &n : chosen.split(QLatin1Char(' '), Qt::SkipEmptyParts)) sizes << n.toInt();
  }
  QMap<QString, QMap<int, double>> medians;
  QStringList ratios;
  for (const int persons : sizes) {
    const QString path = demo(persons);
    if (path.isEmpty()) {
      out << "segreteria-admin demo failed\n";
      return 1;
    }
    TZfSQLConnection connection;
    connection.SetDatabase(path);
    connection.Open();
    BenchRawClient raw(path);
    RawSide rawSide{raw, {}};
    const int institute = scalar(&connection, QStringLiteral("SELECT MIN(iDwgId) FROM TCLS_CLASSI"));
    const int year = scalar(&connection, QStringLiteral("SELECT FIRST 1 iAnsId FROM TANS_ANNISCOLAST ORDER BY iAnsValore DESC"));
    const int largest = scalar(&connection, QStringLiteral(
        "SELECT FIRST 1 cp.iClsId FROM TSIT_SITUAZIONI s JOIN TCLSPST cp ON cp.iClsPstId = s.iClsPstId "
        "WHERE s.iSitOrdine = 1 GROUP BY cp.iClsId ORDER BY COUNT(*) DESC"));
    QList<int> teachers;
    {
      TZfQuery q(&connection);
      q.SetSQL(qpcURptQueryText::Ana());
      for (q.Open(); !q.Eof(); q.Next()) teachers << q.FieldByName(QStringLiteral("iAnaId")).AsInteger();
    }
    TAnaFilterAnswers answers;
    answers.iCagId = afi_CAG_Alunni;
    answers.iAnsId = year;
    answers.iClsId = largest;
    answers.Slots = {Format(AnaFilters[0], {int(afi_CAG_Alunni)}), Format(AnaFilters[2], {largest})};
    answers.OrderClause = QStringLiteral(" ORDER BY ") + AnaOrdersBy[0];
    TAnaFilter classFilter;
    AnaFilterBuild(answers, classFilter);
    const QString guardians = LoadQueryStr(kqb_ANA_Select()).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) +
                              Format(AnaFilters[0], {int(afi_CAG_Tutori)}) + QStringLiteral(" ORDER BY ") +
                              AnaOrdersBy[0];

    const QList<QPair<QString, std::function<std::vector<Statement>()>>> operations = {
        {QStringLiteral("teachers' report, every teacher's classes"),
         [&] {
           std::vector<Statement> all;
           for (int t : teachers) all.push_back({qpcURptQueryText::AnaCls(), {t, institute}});
           return all;
         }},
        {QStringLiteral("pupils of the largest class from the filter tree"),
         [&] { return std::vector<Statement>{{classFilter.SqlSelect + QLatin1Char(' ') + classFilter.SqlWhere, {}}}; }},
        {QStringLiteral("guardians, first 50 rows"), [&] { return std::vector<Statement>{{guardians, {}, 50}}; }},
        {QStringLiteral("guardians, all rows"), [&] { return std::vector<Statement>{{guardians, {}}}; }},
    };
    out << "== " << persons << " persons\n";
    for (const auto &[what, statements] : operations) {
      const std::vector<Statement> list = statements();
      // Both sides must read the same rows, or the times compare nothing.
      int oursRows = 0, rawRows = 0;
      const auto rawRun = [&] {
        ITransaction *t = raw.Start(true);
        int rows = 0;
        for (const Statement &s : list) rows += runRaw(rawSide, t, s);
        t->commit(&raw.status);
        return rows;
      };
      for (const Statement &s : list) oursRows += runOurs(&connection, s);
      rawRows = rawRun();
      if (oursRows != rawRows) {
        out << what << ": " << oursRows << " rows against the raw client's " << rawRows << "\n";
        return 1;
      }
      BenchTimes ours, reference;
      BenchRunBoth(5, [] {}, [&] { for (const Statement &s : list) runOurs(&connection, s); },
                   [&] { rawRun(); }, &ours, &reference);
      const QString label = QStringLiteral("%1 at %2").arg(what).arg(persons);
      out << "time " << label << " (" << oursRows << " rows): " << ours.Median() << " ms / raw " << reference.Median() << " ms\n";
      medians[what][persons] = ours.Median();
      ratios << QStringLiteral("ratio %1 vs raw client: %2").arg(label).arg(ours.Median() / reference.Median(), 0, 'f', 2);
    }
    out.flush();
  }
  for (auto it = medians.constBegin(); it != medians.constEnd(); ++it)
    if (it->contains(100000) && it->contains(10000))
      out << "ratio " << it.key() << " 100 000 / 10 000: " << it->value(100000) / it->value(10000) << "\n";
  for (const QString &r : ratios) out << r << "\n";
  return 0;
}
