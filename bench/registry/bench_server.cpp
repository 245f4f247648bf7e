// ./bench.sh server [--server 127.0.0.1/PORT --database PATH --password-file FILE] [--delay MS] [--runs N]
//
// Round trips between the program and a Firebird server, counted by a proxy on loopback (bench/BenchProxy) that
// also adds a delay to every answer, as a link to a server in another building would. By default a private server
// (scripts/fbserver.sh) is started with a copy of the demo school of 10 000 persons in its data folder; otherwise
// the server and a demo database on it are named. For each operation a user waits on: its round trips and its
// time at the delay (default 10 ms), beside the raw Firebird client doing the same statements at least (each
// statement prepared and run once, in one transaction). Medians of the runs; the ratios come last.

#include "bench/BenchProxy.h"
#include "bench/BenchSupport.h"

#include "classes/data/qpcUUnitInit.h"
#include "classes/reports/qpcRptReports.h"
#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfMaintenance.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSqlParams.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/report/ZfReportService.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/frames/qpaRAnaBase.h"
#include "registry/shell/qpaFcAnaBase.h"
#include "samples/registry/qpaTestFilters.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <map>
#include <set>

using namespace Firebird;

namespace {

QTextStream out(stdout);

struct Options {
  QString server;        // 127.0.0.1/port; empty: the private server
  QString database;      // the demo database on the server
  QString passwordFile;  // SYSDBA's password
  double delayMs = 10;
  int runs = 5;
};

QString firstLine(const QString &file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(file));
  return QString::fromUtf8(f.readLine()).trimmed();
}

QString benchData() {
  const QString dir = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bench-data"));
  QDir().mkpath(dir);
  return dir;
}

// The demo school of 10 000 persons made once by segreteria-admin, kept in build/bench-data.
QString demoSchool() {
  const QString path = benchData() + QStringLiteral("/registry_10000.fdb");
  if (QFile::exists(path)) return path;
  out << "making the demo school of 10 000 persons (once)...\n";
  out.flush();
  QProcess admin;
  admin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  admin.start(QStringLiteral(ZF_ADMIN), {QStringLiteral("demo"), path + QStringLiteral(".new"), QStringLiteral("--persons"),
                                         QStringLiteral("10000")});
  if (!admin.waitForFinished(-1) || admin.exitCode() != 0) qFatal("the demo school failed");
  QFile::rename(path + QStringLiteral(".new"), path);
  return path;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One side of an operation measured: round trips and milliseconds of each run.
struct Measure {
  std::vector<double> trips, ms;
};

struct Line {
  QString what;
  int goal;  // 0: none
  Measure ours, raw;
};
std::vector<Line> lines;

class Bench {
 public:
  Bench(BenchProxy &proxy, int runs) : proxy(proxy), runs(runs) {}

  Measure run(const std::function<void()> &setup, const std::function<void()> &work, int times = 0) {
    Measure m;
    for (int i = 0; i < (times ? times : runs); ++i) {
      if (setup) setup();
      proxy.Reset();
      QElapsedTimer t;
      t.start();
      work();
      m.ms.push_back(t.nsecsElapsed() / 1e6);
      m.trips.push_back(double(proxy.Trips()));
    }
    return m;
  }

  BenchProxy &proxy;
  int runs;
};

void print(const Line &l, double delay) {
  out << l.what << ": " << median(l.ours.trips) << " round trips, " << QString::number(median(l.ours.ms), 'f', 1)
      << " ms at " << delay << " ms; raw client " << median(l.raw.trips) << " round trips, "
      << QString::number(median(l.raw.ms), 'f', 1) << " ms"
      << (l.goal ? QStringLiteral(" (goal %1 round trips)").arg(l.goal) : QString()) << "\n";
  out.flush();
}

// ---- The raw client ----

// Runs statements once each in one read-only transaction: text with named parameters and their values.
struct RawStatement {
  QString sql;
  std::map<QString, QVariant> values;  // by upper-case name
};

void bindValue(BenchMessage &m, unsigned i, const QVariant &v, IUtil *util) {
  if (v.isNull() || !v.isValid()) return m.SetNull(i);
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool: return m.SetInt(i, v.toInt());
    case QMetaType::QDate: return m.SetDate(i, util, v.toDate());
    case QMetaType::QDateTime: return m.SetDate(i, util, v.toDateTime().date());
    default: return m.SetText(i, v.toString().toUtf8());
  }
}

// The statements prepared once, as the program keeps them; each run opens and reads them in one transaction.
class RawRun {
 public:
  RawRun(BenchRawClient &raw, const std::vector<RawStatement> &statements) : raw(raw) {
    ITransaction *t = raw.Start(true);
    for (const RawStatement &s : statements) {
      const TZfParsedSql parsed = TZfParsedSql::Parse(s.sql);
      Prepared p;
      p.statement = raw.Prepare(t, parsed.sql.toUtf8().constData());
      p.in = std::make_unique<BenchMessage>(p.statement->getInputMetadata(&raw.status), raw.status);
      for (unsigned i = 0; i < p.in->Count(); ++i) {
        const auto found = s.values.find(parsed.occurrences.value(int(i)).toUpper());
        bindValue(*p.in, i, found == s.values.end() ? QVariant() : found->second, raw.util);
      }
      p.row = std::make_unique<BenchMessage>(p.statement->getOutputMetadata(&raw.status), raw.status);
      prepared.push_back(std::move(p));
    }
    t->commit(&raw.status);
  }
  ~RawRun() {
    for (Prepared &p : prepared) p.statement->free(&raw.status);
  }
  // limit: rows read of each statement (-1: all).
  void operator()(int limit = -1) {
    ITransaction *t = raw.Start(true);
    for (Prepared &p : prepared) {
      IResultSet *rs = p.statement->openCursor(&raw.status, t, p.in->Metadata(), p.in->Data(), p.row->Metadata(), 0);
      for (int n = 0; (limit < 0 || n < limit) && rs->fetchNext(&raw.status, p.row->Data()) == IStatus::RESULT_OK; ++n) {
      }
      rs->close(&raw.status);
    }
    t->commit(&raw.status);
  }

 private:
  struct Prepared {
    IStatement *statement;
    std::unique_ptr<BenchMessage> in, row;
  };
  BenchRawClient &raw;
  std::vector<Prepared> prepared;
};

RawStatement statementOf(TZfQueryCollection *c) {
  RawStatement s{c->CommandText(), {}};
  for (TZfParam &p : c->Params()) s.values[p.Name().toUpper()] = p.Value();
  return s;
}

// The statements of the open datasets under the objects, each once.
std::vector<RawStatement> openStatements(const std::vector<QObject *> &owners) {
  std::vector<RawStatement> result;
  std::set<QString> seen;
  for (QObject *owner : owners) {
    for (TZfQueryCollection *c : owner->findChildren<TZfQueryCollection *>()) {
      if (!c->Active() || !seen.insert(c->CommandText()).second) continue;
      result.push_back(statementOf(c));
    }
  }
  return result;
}

// ---- The registry window ----

void typeNewPupil(TfrAnaBase *frame, int n) {
  frame->xacInsert->trigger();
  frame->xdeCognome->SetValue(QStringLiteral("RETE%1").arg(n));
  frame->xdeNome->SetValue(QStringLiteral("ALUNNO"));
  frame->xdeDataNascita->SetValue(QDate(2012, 3, 1 + n % 27));
  frame->xdlSex->SetKeyValue(1 + n % 2);
  frame->xdcLocoNas->SetKeyValue(908);
  QApplication::processEvents();
}

std::unique_ptr<TfmAnaBase> openWindow() {
  auto form = std::make_unique<TfmAnaBase>();
  form->AnaDB()->AnaFilterPush(qpaTestFilters::CategoryFilter(afi_CAG_Alunni, qpaTestFilters::PupilSelect()));
  form->show();
  QApplication::processEvents();
  return form;
}

void registry(Bench &bench, BenchRawClient &raw) {
  // Opening a person window: the window, its pupils' list and the first pupil's data and details.
  std::unique_ptr<TfmAnaBase> form;
  Line open{QStringLiteral("opening a person window"), 18, {}, {}};
  open.ours = bench.run([&] { form.reset(); }, [&] { form = openWindow(); });
  RawRun windowStatements(raw, openStatements({form.get(), form->AnaDB()}));
  open.raw = bench.run({}, [&] { windowStatements(); });
  lines.push_back(open);

  // Reopening the list of the window.
  TZfQueryCollection *list = form->AnaDB()->xqcAnaBase;
  Line reopen{QStringLiteral("reopening a list"), 3, {}, {}};
  reopen.ours = bench.run([&] { list->Close(); }, [&] { list->Open(); });
  // The raw client reads the first packet only, as the list does.
  RawRun listStatement(raw, {statementOf(list)});
  reopen.raw = bench.run({}, [&] { listStatement(list->PacketRecords()); });
  lines.push_back(reopen);

  // Typing a new pupil, before saving, and saving it.
  TfrAnaBase *frame = form->frAnaSubject;
  int n = 0;
  const auto cancel = [&] {
    if (frame->xdsMain->State() != TZfDataSource::dsBrowse) frame->xacCancel->trigger();
    QApplication::processEvents();
  };
  Line typing{QStringLiteral("typing a new pupil"), 2, {}, {}};
  typing.ours = bench.run(cancel, [&] { typeNewPupil(frame, ++n); });
  cancel();
  // The raw client takes the registry code from the category's generator, in a transaction already open.
  ITransaction *codes = raw.Start(false);
  IStatement *code = raw.Prepare(codes, "EXECUTE PROCEDURE PYSETGETGENID('GANACAG_1', NULL)");
  BenchMessage codeRow(code->getOutputMetadata(&raw.status), raw.status);
  typing.raw = bench.run({}, [&] {
    code->execute(&raw.status, codes, nullptr, nullptr, codeRow.Metadata(), codeRow.Data());
  });
  code->free(&raw.status);
  codes->rollback(&raw.status);
  lines.push_back(typing);

  Line save{QStringLiteral("saving a new pupil"), 10, {}, {}};
  save.ours = bench.run([&] { typeNewPupil(frame, ++n); }, [&] {
    frame->xacPost->trigger();
    QApplication::processEvents();
  });
  if (frame->xdsMain->State() != TZfDataSource::dsBrowse) qFatal("the pupil was not saved");
  // The raw client: a key for each row, the three rows, in one transaction, with statements prepared once.
  int m = 0;
  std::map<const char *, IStatement *> kept;
  ITransaction *t = nullptr;
  const auto one = [&](const char *sql, const std::vector<QVariant> &values) {
    IStatement *&st = kept[sql];
    if (!st) st = raw.Prepare(t, sql);
    BenchMessage in(st->getInputMetadata(&raw.status), raw.status);
    for (unsigned i = 0; i < in.Count(); ++i) bindValue(in, i, values[i], raw.util);
    BenchMessage row(st->getOutputMetadata(&raw.status), raw.status);
    st->execute(&raw.status, t, in.Metadata(), in.Data(), row.Count() ? row.Metadata() : nullptr,
                row.Count() ? row.Data() : nullptr);
    return row.Count() ? row.Value(0, raw.util) : QVariant();
  };
  const auto rawSave = [&] {
    ++m;
    t = raw.Start(false);
    const QVariant ana = one("EXECUTE PROCEDURE PYSETGETID('TANA_ANAGRAFICHE', NULL)", {});
    const QVariant cag = one("EXECUTE PROCEDURE PYSETGETID('TANACAG', NULL)", {});
    const QVariant stc = one("EXECUTE PROCEDURE PYSETGETID('TANASTC', NULL)", {});
    one("INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSrpcId, iSexId, iVomId) "
        "VALUES (?, ?, 'ALUNNO', ?, 908, 1, 1)",
        {ana, QStringLiteral("GREZZO%1").arg(m), QDate(2012, 3, 1 + m % 27)});
    one("INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (?, ?, 1, ?)",
        {cag, ana, QStringLiteral("%1").arg(800000 + m, 10, 10, QLatin1Char('0'))});
    one("INSERT INTO TANASTC (iAnaStcId, iAnaId, iStcSexId) VALUES (?, ?, 14)", {stc, ana});
    t->commit(&raw.status);
  };
  rawSave();  // prepares the statements
  save.raw = bench.run({}, rawSave);
  for (auto &[sql, st] : kept) st->free(&raw.status);
  lines.push_back(save);

  // An edited pupil's save: what a save costs when no key and no code is needed.
  Line edit{QStringLiteral("save, an edited pupil"), 0, {}, {}};
  edit.ours = bench.run([&] {
    list->Edit();
    frame->xdeNome->SetValue(QStringLiteral("MODIFICATO%1").arg(++n));
    QApplication::processEvents();
  }, [&] {
    frame->xacPost->trigger();
    QApplication::processEvents();
  });
  if (frame->xdsMain->State() != TZfDataSource::dsBrowse) qFatal("the edited pupil was not saved");
  const int edited = list->FieldByName(QStringLiteral("iAnaId")).AsInteger();
  ITransaction *prepareEdit = raw.Start(true);
  IStatement *update = raw.Prepare(prepareEdit, "UPDATE TANA_ANAGRAFICHE SET sAnaNome = ? WHERE iAnaId = ?");
  prepareEdit->commit(&raw.status);
  edit.raw = bench.run({}, [&] {
    ITransaction *w = raw.Start(false);
    BenchMessage in(update->getInputMetadata(&raw.status), raw.status);
    in.SetText(0, QStringLiteral("GREZZO%1").arg(++n).toUtf8());
    in.SetInt(1, edited);
    update->execute(&raw.status, w, in.Metadata(), in.Data(), nullptr, nullptr);
    w->commit(&raw.status);
  });
  update->free(&raw.status);
  lines.push_back(edit);
  form.reset();
}

// ---- Reports and backup ----

void reports(Bench &bench, BenchRawClient &raw, TZfSQLConnection *connection, const QTemporaryDir &dir) {
  for (const auto &[name, what] : {std::pair{"classi", "classes report to PDF"}, std::pair{"alunni", "pupils' report to PDF"}}) {
    const TZfReportDef report = TZfReportService::Find(qpcRptCodAppl, QLatin1String(name));
    const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(QLatin1String(name)));
    Line l{QString::fromLatin1(what), QLatin1String(name) == QLatin1String("classi") ? 40 : 20, {}, {}};
    l.ours = bench.run({}, [&] { TZfReportService::WritePdf(report, connection, pdf); }, 3);
    std::vector<RawStatement> statements;
    for (TZfQueryCollection *c : report.dataSets()) {
      if (c->Active()) statements.push_back(statementOf(c));
    }
    RawRun each(raw, statements);
    l.raw = bench.run({}, [&] { each(); }, 3);
    lines.push_back(l);
  }
}

void backup(Bench &bench, const QString &database, const QString &password, const QString &serverFolder) {
  Line l{QStringLiteral("backup of a server database"), 60, {}, {}};
  QStringList written;
  l.ours = bench.run({}, [&] { written << TZfMaintenance::ServerBackup(database, QStringLiteral("SYSDBA"), password); }, 3);
  // The raw side: the services' backup alone, with the engine's own tool.
  const int colon = database.indexOf(QLatin1Char(':'));
  const QString rawFile = serverFolder + QStringLiteral("/bench_raw.fbk");
  l.raw = bench.run({}, [&] {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), password);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("fbsvcmgr"), {database.left(colon) + QStringLiteral(":service_mgr"),
                                            QStringLiteral("action_backup"), QStringLiteral("dbname"),
                                            database.mid(colon + 1), QStringLiteral("bkp_file"), rawFile});
    if (!tool.waitForFinished(600000) || tool.exitCode() != 0) qFatal("fbsvcmgr backup failed");
  }, 3);
  for (const QString &f : written) QFile::remove(f);
  QFile::remove(rawFile);
  lines.push_back(l);
}

Options parse(const QStringList &args) {
  Options o;
  for (int i = 1; i < args.size(); ++i) {
    const QString a = args[i];
    const QString v = args.value(i + 1);
    if (a == QLatin1String("--server")) o.server = v;
    else if (a == QLatin1String("--database")) o.database = v;
    else if (a == QLatin1String("--password-file")) o.passwordFile = v;
    else if (a == QLatin1String("--delay")) o.delayMs = v.toDouble();
    else if (a == QLatin1String("--runs")) o.runs = std::max(1, v.toInt());
    else qFatal("bench_server: unknown option %s", qPrintable(a));
    ++i;
  }
  if (!o.server.isEmpty() && (o.database.isEmpty() || o.passwordFile.isEmpty()))
    qFatal("bench_server: --server needs --database and --password-file");
  if (!o.server.isEmpty() && !o.server.startsWith(QLatin1String("127.0.0.1/")) &&
      !o.server.startsWith(QLatin1String("localhost/")))
    qFatal("bench_server: loopback only (127.0.0.1/PORT)");
  return o;
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Options options = parse(app.arguments());
  const QString home = benchData() + QStringLiteral("/fbserver");
  QString serverFolder;
  const bool own = options.server.isEmpty();
  if (own) {
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(QStringLiteral(ZF_FBSERVER_SCRIPT), {QStringLiteral("start"), home});
    if (!script.waitForFinished(60000) || script.exitCode() != 0) qFatal("the private server did not start");
    options.server = QStringLiteral("127.0.0.1/") + firstLine(home + QStringLiteral("/port"));
    options.passwordFile = home + QStringLiteral("/password");
    options.database = home + QStringLiteral("/data/bench_server.fdb");
    QFile::remove(options.database);
    if (!QFile::copy(demoSchool(), options.database)) qFatal("cannot copy the demo school");
    QFile::setPermissions(options.database, QFile::ReadOwner | QFile::WriteOwner);
    serverFolder = home + QStringLiteral("/data");
  } else {
    serverFolder = QFileInfo(options.database).absolutePath();
  }
  const QString password = firstLine(options.passwordFile);
  BenchProxy proxy(options.server.section(QLatin1Char('/'), 1).toInt());
  const QString database = proxy.Address() + QLatin1Char(':') + options.database;

  TZfScriptedInteraction answers;  // no question of the rules may wait for a user
  ZfSetInteraction(&answers);
  {
    TZfSQLConnection connection;
    connection.SetDatabase(database);
    connection.SetPassword(password);
    connection.SetCheckBeforeOpen(false);
    connection.Open();
    qqoZfGlobConn = &connection;
    xgvmGlobalVar.SetConnection(&connection);
    TZfQuery q(&connection);
    q.SetSQL(QStringLiteral("SELECT FIRST 1 iAnsId FROM TANS_ANNISCOLAST ORDER BY iAnsValore DESC"));
    q.Open();
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnsId"), q.Fields(0).AsInteger());
    q.Close();
    q.SetSQL(QStringLiteral("SELECT MIN(iDwgId) FROM TCLS_CLASSI"));
    q.Open();
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), q.Fields(0).AsInteger());
    q.Close();
    QpaRunUnitInitializations();
    QpcRunUnitInitializations();
    BenchRawClient raw(database, 0, password);
    QTemporaryDir dir;
    proxy.SetDelayMs(options.delayMs);
    Bench bench(proxy, options.runs);
    out << "server " << options.server << " through the proxy at " << proxy.Address() << ", delay "
        << options.delayMs << " ms, " << options.runs << " runs\n";
    out.flush();
    registry(bench, raw);
    reports(bench, raw, &connection, dir);
    backup(bench, database, password, serverFolder);
    for (const Line &l : lines) print(l, options.delayMs);
    for (const Line &l : lines)
      out << "ratio " << l.what << " round trips: " << QString::number(median(l.ours.trips) / std::max(1.0, median(l.raw.trips)), 'f', 2)
          << (l.goal ? QStringLiteral(" (%1 of goal %2)").arg(median(l.ours.trips)).arg(l.goal) : QString()) << "\n";
    QpcRunUnitFinalizations();
    QpaRunUnitFinalizations();
    xgvmGlobalVar.SetConnection(nullptr);
    qqoZfGlobConn = nullptr;
  }
  ZfSetInteraction(nullptr);
  if (own) {
    QFile::remove(options.database);
    QProcess stop;
    stop.start(QStringLiteral(ZF_FBSERVER_SCRIPT), {QStringLiteral("stop"), home});
    stop.waitForFinished(60000);
  }
  return 0;
}
