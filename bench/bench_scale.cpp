// How the program's work grows with the school, on demo schools of 1 000, 10 000 and 100 000 persons: every person
// list (first packet and whole), the filter tree's nodes, typing a name in the pupils' list, the person frame's
// whole save with its re-read, and every report to PDF. Each against the raw Firebird client running the same
// statements with the same parameters and fetching the same rows; medians of 5 runs (3 for the reports). A report's
// statements are those its datasets ran, recorded as they opened, replayed in the same order. The demo schools are
// made once and kept in build/bench-cache (ZF_BENCH_SIZES="1000 10000" chooses the sizes, ZF_BENCH_ONLY=text the
// operations whose name holds it). Prints, per size, the times; then the 100 000 / 10 000 ratios; then every ratio
// against the raw client.
#include "BenchSupport.h"

#include "classes/data/qpcUUnitInit.h"
#include "classes/reports/qpcMRptDataSets.h"
#include "classes/reports/qpcRptReports.h"
#include "classes/reports/qpcURptQueryText.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/report/ZfReportService.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaDDBFilter.h"
#include "registry/data/qpaUDistinct.h"
#include "registry/data/qpaUListSearch.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/filter/qpaKQuery.h"
#include "registry/reports/qpaMRptDataSets.h"
#include "registry/reports/qpaRptReports.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <map>

using namespace Firebird;

namespace {

// One statement run through both sides: its parameters by name, at most `limit` rows fetched (0: all).
struct Statement {
  QString sql;
  QMap<QString, QVariant> params;  // upper-case names
  int limit = 0;
};

void bindOurs(TZfQuery &q, const QMap<QString, QVariant> &params) {
  for (TZfParam &p : q.Params()) {
    const QVariant value = params.value(p.Name().toUpper());
    if (value.typeId() == QMetaType::Int) p.SetDataType(TZfFieldType::Integer);
    p.SetValue(value);
  }
}

int runOurs(TZfSQLConnection *c, const Statement &s) {
  TZfQuery q(c);
  q.SetSQL(s.sql);
  bindOurs(q, s.params);
  int rows = 0;
  for (q.Open(); !q.Eof() && (s.limit == 0 || rows < s.limit); q.Next(), ++rows)
    for (int f = 0; f < q.FieldCount(); ++f) (void)q.Fields(f).Value();
  return rows;
}

// The raw client speaks positional parameters: each named one becomes a marker, its value taken by name.
struct Positional {
  QString text;
  QStringList names;
};

Positional positional(const QString &sql) {
  static const QRegularExpression marker(QStringLiteral("'[^']*'|:([A-Za-z_][A-Za-z0-9_$]*)"));
  Positional out;
  qsizetype from = 0;
  for (auto it = marker.globalMatch(sql); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(1).isEmpty()) continue;
    out.text += sql.mid(from, m.capturedStart() - from) + QLatin1Char('?');
    out.names << m.captured(1).toUpper();
    from = m.capturedEnd();
  }
  out.text += sql.mid(from);
  return out;
}

void setRaw(BenchMessage &in, unsigned i, IUtil *util, IMessageMetadata *meta, ThrowStatusWrapper &status,
            const QVariant &value) {
  if (value.isNull()) {
    in.SetNull(i);
    return;
  }
  switch (meta->getType(&status, i) & ~1u) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: in.SetInt(i, value.toInt()); break;
    case SQL_TYPE_DATE: in.SetDate(i, util, value.toDate()); break;
    default: in.SetText(i, value.toString().toUtf8());
  }
}

// All of an operation's statements run in one transaction, as the program's reads do. The raw side prepares each
// text once and keeps it, as the program's statement cache does: only the running and fetching are compared.
struct RawSide {
  BenchRawClient &raw;
  std::map<QString, std::pair<IStatement *, QStringList>> prepared;
  // The program reads in a read-only transaction it keeps open (starting one writes the database header): so does
  // the raw side, or its times would hold a cost ours does not pay.
  ITransaction *reading = nullptr;
  ~RawSide() {
    for (auto &[text, statement] : prepared) statement.first->free(&raw.status);
    if (reading) reading->commit(&raw.status);
  }
  ITransaction *readTransaction() {
    if (!reading) reading = raw.Start(true);
    return reading;
  }
  std::pair<IStatement *, QStringList> &statement(ITransaction *t, const QString &sql) {
    auto found = prepared.find(sql);
    if (found != prepared.end()) return found->second;
    const Positional p = positional(sql);
    return prepared[sql] = {raw.Prepare(t, p.text.toUtf8().constData()), p.names};
  }
};

int runRaw(RawSide &side, ITransaction *t, const Statement &s) {
  BenchRawClient &raw = side.raw;
  auto &[statement, names] = side.statement(t, s.sql);
  IMessageMetadata *inMeta = statement->getInputMetadata(&raw.status);
  std::unique_ptr<BenchMessage> in;
  if (inMeta->getCount(&raw.status) > 0) in = std::make_unique<BenchMessage>(inMeta, raw.status);
  for (int i = 0; i < names.size(); ++i)
    setRaw(*in, unsigned(i), raw.util, inMeta, raw.status, s.params.value(names[i]));
  inMeta->release();
  IMessageMetadata *outMeta = statement->getOutputMetadata(&raw.status);
  BenchMessage row(outMeta, raw.status);
  outMeta->release();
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

int rawRun(RawSide &side, const std::vector<Statement> &list) {
  ITransaction *t = side.readTransaction();
  int rows = 0;
  for (const Statement &s : list) rows += runRaw(side, t, s);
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

QVariant scalar(TZfSQLConnection *c, const QString &sql) {
  TZfQuery q(c);
  q.SetSQL(sql);
  q.Open();
  return q.Eof() ? QVariant() : q.Fields(0).Value();
}

// The list's statement for a filter of the wizard, as the person list runs it.
QString listOf(TZfSQLConnection *c, int category, int ansId, const QStringList &fragments, int clsId = -1) {
  TAnaFilterAnswers answers;
  answers.iCagId = category;
  answers.iAnsId = ansId;
  answers.iClsId = clsId;
  answers.Slots = QStringList{Format(AnaFilters[0], {category})} + fragments;
  answers.OrderClause = QStringLiteral(" ORDER BY ") + AnaOrdersBy[0];
  TAnaFilter filter;
  AnaFilterBuild(answers, filter);
  return PersonListStatement(c, LoadQueryStr(DeleteDblSpaces(filter.SqlSelect + QLatin1Char(' ') + filter.SqlWhere)));
}

// What a run of one side does; both answer the rows they read, which must agree.
struct Operation {
  QString name;
  std::function<int()> ours;
  std::function<int()> raw;
  int runs = 5;
  std::function<void()> after;  // puts back what the runs changed in the demo school
  std::function<void()> setup;  // untimed, before each run of either side
};

// The pupils' list as the window holds it when the user types: open, its first packet read, on both sides.
struct OpenList {
  std::unique_ptr<TZfQueryCollection> ours;
  ITransaction *rawTransaction = nullptr;
  IResultSet *rawCursor = nullptr;
  std::unique_ptr<BenchMessage> rawRow;
  int rawHeld = 0;
  void closeRaw(BenchRawClient &raw) {
    if (rawCursor) rawCursor->close(&raw.status);
    if (rawTransaction) rawTransaction->commit(&raw.status);
    rawCursor = nullptr;
    rawTransaction = nullptr;
  }
  // Reads on to `to` rows on the raw side.
  void fetchRaw(BenchRawClient &raw, int to) {
    while (rawHeld < to && rawCursor->fetchNext(&raw.status, rawRow->Data()) == IStatus::RESULT_OK) {
      for (unsigned c = 0; c < rawRow->Count(); ++c) (void)rawRow->Value(c, raw.util);
      ++rawHeld;
    }
  }
};

// The statements a report's datasets run, in order, with their parameters: recorded while the report is filled.
std::vector<Statement> recordReport(const TZfReportDef &report, TZfSQLConnection *connection) {
  std::vector<Statement> recorded;
  std::vector<std::pair<TZfQueryCollection *, std::function<void(TZfQueryCollection *)>>> hooks;
  for (TZfQueryCollection *q : report.dataSets()) {
    hooks.push_back({q, q->AfterOpen});
    q->AfterOpen = [&recorded, previous = q->AfterOpen](TZfQueryCollection *opened) {
      Statement s{opened->CommandText(), {}, 0};
      for (TZfParam &p : opened->Params()) s.params.insert(p.Name().toUpper(), p.Value());
      recorded.push_back(s);
      if (previous) previous(opened);
    };
  }
  TZfReportService::Html(report, connection);
  for (auto &[q, hook] : hooks) q->AfterOpen = hook;
  return recorded;
}

}  // namespace

int run(QTextStream &out, TZfScriptedInteraction &answers);

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTextStream out(stdout);
  TZfScriptedInteraction answers;
  ZfSetInteraction(&answers);
  try {
    return run(out, answers);
  } catch (const EAbort &) {
    for (const QString &text : answers.MessageTexts()) out << "asked and not answered: " << text << "\n";
    return 1;
  } catch (const EZfError &e) {
    out << e.Message() << "\n" << e.Statement() << "\n" << e.Details() << "\n";
    return 1;
  }
}

int run(QTextStream &out, TZfScriptedInteraction &answers) {
  QList<int> sizes{1000, 10000, 100000};
  if (const QString chosen = qEnvironmentVariable("ZF_BENCH_SIZES"); !chosen.isEmpty()) {
    sizes.clear();
    for (const QString &n : chosen.split(QLatin1Char(' '), Qt::SkipEmptyParts)) sizes << n.toInt();
  }
  const QString only = qEnvironmentVariable("ZF_BENCH_ONLY");
  QpaRunUnitInitializations();
  QpcRunUnitInitializations();
  QTemporaryDir scratch;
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
    qqoZfGlobConn = &connection;
    xgvmGlobalVar.SetConnection(&connection);
    BenchRawClient raw(path);
    RawSide rawSide{raw, {}};
    TZfSQLConnection *c = &connection;
    const int institute = scalar(c, QStringLiteral("SELECT MIN(iDwgId) FROM TCLS_CLASSI")).toInt();
    const int year = scalar(c, QStringLiteral("SELECT FIRST 1 iAnsId FROM TANS_ANNISCOLAST ORDER BY iAnsValore DESC")).toInt();
    const QString yearStart = Date2Param(
        scalar(c, QStringLiteral("SELECT dAnsZefroInizio FROM TANS_ANNISCOLAST WHERE iAnsId = %1").arg(year)).toDate());
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), institute);
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnsId"), year);
    const int largest = scalar(c, QStringLiteral(
        "SELECT FIRST 1 cp.iClsId FROM TSIT_SITUAZIONI s JOIN TCLSPST cp ON cp.iClsPstId = s.iClsPstId "
        "WHERE s.iSitOrdine = 1 GROUP BY cp.iClsId ORDER BY COUNT(*) DESC")).toInt();
    const int site = scalar(c, QStringLiteral("SELECT iDwgSedId FROM TCLS_CLASSI WHERE iClsId = %1").arg(largest)).toInt();
    QList<int> teachers;
    {
      TZfQuery q(c);
      q.SetSQL(qpcURptQueryText::Ana());
      for (q.Open(); !q.Eof(); q.Next()) teachers << q.FieldByName(QStringLiteral("iAnaId")).AsInteger();
    }
    QList<int> classPupils;
    {
      TZfQuery q(c);
      q.SetSQL(QStringLiteral("SELECT s.iAnaId FROM TSIT_SITUAZIONI s JOIN TCLSPST cp ON cp.iClsPstId = s.iClsPstId "
                              "WHERE cp.iClsId = %1 AND s.iSitOrdine = 1 ORDER BY s.iAnaId").arg(largest));
      for (q.Open(); !q.Eof(); q.Next()) classPupils << q.Fields(0).AsInteger();
    }

    std::vector<Operation> operations;
    const auto statements = [&](const QString &name, const std::vector<Statement> &list) {
      operations.push_back({name, [&, list] {
                              int rows = 0;
                              for (const Statement &s : list) rows += runOurs(c, s);
                              return rows;
                            },
                            [&, list] { return rawRun(rawSide, list); }});
    };

    // ---- Every person list, as the person window reads it: its first packet and all of it ----
    const QString yearPupils = listOf(c, afi_CAG_Alunni, year, {Format(AnaFilters[3], {yearStart})});
    const QList<std::pair<QString, QString>> lists = {
        {QStringLiteral("pupils of the school year"), yearPupils},
        {QStringLiteral("pupils, no school year"), listOf(c, afi_CAG_Alunni, 0, {})},
        {QStringLiteral("guardians"), listOf(c, afi_CAG_Tutori, 0, {})},
        {QStringLiteral("staff"), listOf(c, afi_CAG_Personale, 0, {})},
        {QStringLiteral("payees"), listOf(c, afi_CAG_ben, 0, {})},
        {QStringLiteral("others"), listOf(c, afi_CAG_Altro, 0, {})},
    };
    for (const auto &[what, sql] : lists) {
      statements(what + QStringLiteral(" list, first 25 rows"), {{sql, {}, 25}});
      statements(what + QStringLiteral(" list, all rows"), {{sql, {}, 0}});
    }

    // ---- The filter tree's nodes ----
    statements(QStringLiteral("filter tree, pupils of the largest class"),
               {{listOf(c, afi_CAG_Alunni, year, {Format(AnaFilters[2], {largest})}, largest), {}, 0}});
    statements(QStringLiteral("filter tree, pupils of an institute, first 25 rows"),
               {{listOf(c, afi_CAG_Alunni, year, {Format(AnaFilters[4], {yearStart, institute})}), {}, 25}});
    statements(QStringLiteral("filter tree, pupils of a site, first 25 rows"),
               {{listOf(c, afi_CAG_Alunni, year, {Format(AnaFilters[15], {yearStart, site})}), {}, 25}});

    // ---- Typing a name in the pupils' list: one far down the list, and one nobody has ----
    const int pupils = scalar(c, QStringLiteral("SELECT COUNT(*) FROM TANACAG WHERE iCagId = 1")).toInt();
    const QString farName = scalar(c, QStringLiteral("SELECT FIRST 1 SKIP %1 a.sAnaCognomeNomeIdx FROM TANA_ANAGRAFICHE a "
                                                     "JOIN TANACAG k ON k.iAnaId = a.iAnaId AND k.iCagId = 1 ORDER BY 1")
                                          .arg(pupils * 3 / 5))
                                .toString()
                                .section(QLatin1Char(' '), 0, 0);
    for (const QString &typed : {farName, QStringLiteral("XQ")}) {
      const QString what = typed == farName ? QStringLiteral("typing a name in the pupils' list (%1)").arg(typed)
                                            : QStringLiteral("typing a name nobody has in the pupils' list");
      auto readTo = std::make_shared<int>(0);
      auto open = std::make_shared<OpenList>();
      Operation typing{
          what,
          [&, typed, readTo, open] {
            const bool found = SeekNameKey(open->ours.get(), QStringLiteral("SANACOGNOMENOMEIDX"), typed);
            *readTo = open->ours->RecordCount();
            return found ? *readTo : 0;
          },
          [&, typed, readTo, open] {
            // The same: the list's cursor read as far, and the engine asked where the name begins.
            const qsizetype order = yearPupils.lastIndexOf(QLatin1String(" ORDER BY "));
            const QString seek = QStringLiteral("SELECT FIRST 1 ") + yearPupils.mid(7, order - 7) +
                                 QStringLiteral(" AND (ANA.sAnaCognomeNomeIdx >= :zfSeekKey) AND "
                                                "(ANA.sAnaCognomeNomeIdx STARTING WITH :zfSeekKey)") +
                                 yearPupils.mid(order);
            // In a transaction already open, as the program's statement reads in its shared one.
            const int found = runRaw(rawSide, open->rawTransaction, {seek, {{QStringLiteral("ZFSEEKKEY"), typed}}, 1});
            if (found) open->fetchRaw(rawSide.raw, *readTo);
            return found ? open->rawHeld : 0;
          }};
      typing.setup = [&, open] {
        open->ours = std::make_unique<TZfQueryCollection>();
        open->ours->SetConnection(c);
        open->ours->SetPacketRecords(25);
        open->ours->SetCommandText(yearPupils);
        open->ours->Open();
        open->closeRaw(rawSide.raw);
        open->rawTransaction = rawSide.raw.Start(true);
        auto &[statement, names] = rawSide.statement(open->rawTransaction, yearPupils);
        IMessageMetadata *meta = statement->getOutputMetadata(&rawSide.raw.status);
        open->rawRow = std::make_unique<BenchMessage>(meta, rawSide.raw.status);
        meta->release();
        open->rawCursor = statement->openCursor(&rawSide.raw.status, open->rawTransaction, nullptr, nullptr,
                                                open->rawRow->Metadata(), 0);
        open->rawHeld = 0;
        open->fetchRaw(rawSide.raw, 25);
      };
      typing.after = [&, open] {
        open->closeRaw(rawSide.raw);
        open->ours.reset();
      };
      operations.push_back(typing);
    }

    // ---- The person frame's whole save, with its re-read, on the guardians' and the pupils' lists ----
    for (const auto &[what, category, sql] :
         {std::tuple{QStringLiteral("guardians"), int(afi_CAG_Tutori), lists[2].second},
          std::tuple{QStringLiteral("pupils of the school year"), int(afi_CAG_Alunni), yearPupils}}) {
      auto dm = std::make_shared<TdmModAnaDB>();
      dm->SetConnessione(c);
      TAnaFilter filter;
      filter.Categoria = TAnaFilterCAG(category);
      filter.FilterType = filterMany;
      filter.SqlSelect = sql;
      dm->AnaFilterPush(filter);
      dm->xqcAnaBase->Open();
      // Each side renames a person of its own back and forth (a mark no other person's name has, so that no
      // namesake is asked about), and the names are put back afterwards.
      TZfQueryCollection *shown = dm->xqcAnaBase;
      const int nameField = shown->FieldIndex(QStringLiteral("sAnaNome"));
      const int keyField = shown->FieldIndex(QStringLiteral("iAnaId"));
      const QString oursName = shown->RowValue(0, nameField).toString();
      const QString rawName = shown->RowValue(1, nameField).toString();
      const int oursPerson = shown->RowValue(0, keyField).toInt();
      const int rawPerson = shown->RowValue(1, keyField).toInt();
      const auto renamed = [](const QString &name, int turn) {
        return turn % 2 ? name : name + QStringLiteral(" ZZBENCH");
      };
      auto turn = std::make_shared<int>(0);
      operations.push_back(
          {QStringLiteral("save of a person of the %1 list, with its re-read").arg(what),
           [dm, turn, renamed, oursName] {
             TZfQueryCollection *list = dm->xqcAnaBase;
             list->First();
             list->Edit();
             list->FieldByName(QStringLiteral("sAnaNome")).SetAsString(renamed(oursName, (*turn)++));
             list->Post();
             return 1;
           },
           [&, dm, turn, renamed, rawName, rawPerson] {
             TZfQueryCollection *list = dm->xqcAnaBase;
             // Another person of the list than ours saves, so that neither side changes a row the other has read.
             const int person = rawPerson;
             const QString name = renamed(rawName, (*turn)++);
             QStringList columns;
             for (int f = 0; f < list->FieldCount(); ++f) columns << QLatin1Char('"') + list->Fields(f).FieldName() + QLatin1Char('"');
             ITransaction *t = rawSide.raw.Start(false);
             const QMap<QString, QVariant> key{{QStringLiteral("K"), person}};
             runRaw(rawSide, t, {QStringLiteral("SELECT * FROM TANA_ANAGRAFICHE WHERE iAnaId = :k WITH LOCK"), key, 0});
             const QMap<QString, QVariant> values{{QStringLiteral("K"), person}, {QStringLiteral("N"), name}};
             for (const char *update : {"UPDATE TANA_ANAGRAFICHE SET sAnaNome = :n, dModified = CURRENT_TIMESTAMP WHERE iAnaId = :k",
                                        "UPDATE TANACAG SET sAnaCagCode = sAnaCagCode WHERE iAnaId = :k",
                                        "UPDATE TANASTC SET iStcSexId = iStcSexId WHERE iAnaId = :k"}) {
               auto &[statement, names] = rawSide.statement(t, QString::fromLatin1(update));
               IMessageMetadata *meta = statement->getInputMetadata(&rawSide.raw.status);
               BenchMessage in(meta, rawSide.raw.status);
               for (int i = 0; i < names.size(); ++i)
                 setRaw(in, unsigned(i), rawSide.raw.util, meta, rawSide.raw.status, values.value(names[i]));
               meta->release();
               statement->execute(&rawSide.raw.status, t, in.Metadata(), in.Data(), nullptr, nullptr);
             }
             t->commit(&rawSide.raw.status);
             const int rows = runRaw(rawSide, rawSide.readTransaction(),
                                     {QStringLiteral("SELECT * FROM (%1\n) ZF_SAVED_ROW (%2) WHERE ZF_SAVED_ROW.\"IANAID\" = :k")
                                          .arg(list->CommandText(), columns.join(QStringLiteral(", "))),
                                      key, 0});
             return rows;
           },
           5,
           [c, oursPerson, rawPerson, oursName, rawName] {
             for (const auto &[person, name] : {std::pair{oursPerson, oursName}, std::pair{rawPerson, rawName}}) {
               TZfQuery q(c);
               q.SetSQL(QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaNome = :n WHERE iAnaId = :k"));
               q.ParamByName(QStringLiteral("n")).SetValue(name);
               q.ParamByName(QStringLiteral("k")).SetValue(person);
               q.ExecSQL();
             }
           }});
    }

    // ---- The classes module's teachers' walk, and every report to PDF ----
    {
      std::vector<Statement> walk;
      for (int t : teachers)
        walk.push_back({qpcURptQueryText::AnaCls(), {{QStringLiteral("IANAID"), t}, {QStringLiteral("IDWGID"), institute}}, 0});
      statements(QStringLiteral("teachers' report, every teacher's classes"), walk);
    }
    TZfReportService::SetPersons(classPupils);
    TZfReportService::SetAnswers({{QStringLiteral("protocollo"), QStringLiteral("1")}});
    for (const QString &code : {qpcRptCodAppl, qpaRptCodAppl}) {
      for (const TZfReportDef &report : TZfReportService::Reports(code)) {
        const QString what = QStringLiteral("report %1 %2").arg(code, report.name);
        if (!only.isEmpty() && !what.contains(only)) continue;
        if (report.beforeRun) report.beforeRun();
        const std::vector<Statement> recorded = recordReport(report, c);
        const QString pdf = scratch.filePath(report.name + QStringLiteral(".pdf"));
        operations.push_back({what + QStringLiteral(" to PDF (statements: %1)").arg(recorded.size()),
                              [&, report, pdf] {
                                if (report.beforeRun) report.beforeRun();
                                TZfReportService::WritePdf(report, c, pdf);
                                return 0;
                              },
                              [&, recorded] {
                                rawRun(rawSide, recorded);
                                return 0;
                              },
                              3});
        operations.push_back({what + QStringLiteral(", its datasets filled"),
                              [&, report] {
                                if (report.beforeRun) report.beforeRun();
                                TZfReportService::Html(report, c);
                                return 0;
                              },
                              [&, recorded] {
                                rawRun(rawSide, recorded);
                                return 0;
                              },
                              3});
      }
    }

    out << "== " << persons << " persons\n";
    for (const Operation &op : operations) {
      if (!only.isEmpty() && !op.name.contains(only)) continue;
      const auto setup = op.setup ? op.setup : [] {};
      setup();
      const int oursRows = op.ours();
      setup();
      const int rawRows = op.raw();
      // Both sides must read the same rows, or the times compare nothing.
      if (oursRows != rawRows) {
        out << op.name << ": " << oursRows << " rows against the raw client's " << rawRows << "\n";
        return 1;
      }
      BenchTimes ours, reference;
      BenchRunBoth(op.runs, setup, [&] { op.ours(); }, [&] { op.raw(); }, &ours, &reference);
      if (op.after) op.after();
      const QString label = QStringLiteral("%1 at %2").arg(op.name).arg(persons);
      out << "time " << label << " (" << oursRows << " rows): " << ours.Median() << " ms / raw " << reference.Median()
          << " ms\n";
      out.flush();
      medians[op.name.section(QLatin1String(" ("), 0, 0)][persons] = ours.Median();
      ratios << QStringLiteral("ratio %1 vs raw client: %2").arg(label).arg(ours.Median() / reference.Median(), 0, 'f', 2);
    }
    // The reports' datasets outlive the connection: they let go of it first.
    QpcRptDataSets()->SetConnection(nullptr);
    QpaRptDataSets()->SetConnection(nullptr);
    xgvmGlobalVar.SetConnection(nullptr);
    qqoZfGlobConn = nullptr;
  }
  for (auto it = medians.constBegin(); it != medians.constEnd(); ++it)
    if (it->contains(100000) && it->contains(10000))
      out << "ratio " << it.key() << " 100 000 / 10 000: " << QString::number(it->value(100000) / it->value(10000), 'f', 2)
          << "\n";
  for (const QString &r : ratios) out << r << "\n";
  ZfSetInteraction(nullptr);
  return 0;
}
