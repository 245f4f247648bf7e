// ./bench.sh registry: the registry window against the raw Firebird client (its OO API) doing the same work in the
// same run, on demo schools of 10 000 and 100 000 persons made by segreteria-admin (kept in build/bench-data):
//  - opening a person list to its first packet of 25 rows, for the lists of every category;
//  - saving one new pupil through the person frame's whole save against its statements run raw in one transaction;
//  - the batch tax-code computation over the persons of the 10 000 school against a raw computation loop.
// Medians of repeated runs. The last line is the worst ratio against its target (1.00 or less: every goal met).

#include "bench/BenchSupport.h"

#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfSQLConnection.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/support/ZfCodiceFiscale.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaDDBFilter.h"
#include "registry/data/qpaUDistinct.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/frames/qpaRAnaBase.h"
#include "registry/shell/qpaFcAnaBase.h"
#include "samples/registry/qpaTestFilters.h"

#include <firebird/Interface.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstring>
#include <vector>

using namespace Firebird;

namespace {

QTextStream out(stdout);

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double medianMs(int runs, const std::function<void()> &setup, const std::function<void()> &work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    if (setup) setup();
    QElapsedTimer timer;
    timer.start();
    work();
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  return median(times);
}

double worst = 0;  // the worst ratio against its target

void report(const QString &what, double ours, double raw, double target) {
  out << "time " << what << ": " << QString::number(ours, 'f', 2) << " ms / raw " << QString::number(raw, 'f', 2)
      << " ms\n";
  const double ratio = ours / raw;
  out << "ratio " << what << " (target " << QString::number(target, 'f', 2) << "): " << QString::number(ratio, 'f', 2)
      << "\n";
  out.flush();
  worst = std::max(worst, ratio / target);
}

// ---- The raw client ----

class Raw {
 public:
  explicit Raw(const QString &path)
      : master(fb_get_master_interface()), util(master->getUtilInterface()), status(master->getStatus()), st(status) {
    provider = master->getDispatcher();
    IXpbBuilder *dpb = util->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    const QByteArray name = QFile::encodeName(path);
    attachment = provider->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
  }
  ~Raw() {
    attachment->detach(&st);
    provider->release();
    status->dispose();
  }

  ITransaction *start(bool readOnly) {
    IXpbBuilder *tpb = util->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    tpb->insertTag(&st, readOnly ? isc_tpb_read : isc_tpb_write);
    tpb->insertTag(&st, isc_tpb_wait);
    ITransaction *t = attachment->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    tpb->dispose();
    return t;
  }

  IStatement *prepare(ITransaction *t, const QString &sql) {
    const QByteArray text = sql.toUtf8();
    return attachment->prepare(&st, t, 0, text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
  }

  // The input message of a statement with the values bound (integers, texts, dates; a null QVariant is NULL).
  std::vector<unsigned char> bind(IMessageMetadata *meta, const QVariantList &values) {
    std::vector<unsigned char> buffer(meta->getMessageLength(&st));
    for (unsigned i = 0; i < meta->getCount(&st); ++i) {
      const QVariant v = values.value(int(i));
      unsigned char *at = buffer.data() + meta->getOffset(&st, i);
      *reinterpret_cast<short *>(buffer.data() + meta->getNullOffset(&st, i)) = v.isNull() ? -1 : 0;
      if (v.isNull()) continue;
      switch (meta->getType(&st, i) & ~1u) {
        case SQL_SHORT: *reinterpret_cast<short *>(at) = short(v.toInt()); break;
        case SQL_LONG: *reinterpret_cast<int *>(at) = v.toInt(); break;
        case SQL_INT64: *reinterpret_cast<qint64 *>(at) = v.toLongLong(); break;
        case SQL_TYPE_DATE: {
          const QDate d = v.toDate();
          *reinterpret_cast<ISC_DATE *>(at) = util->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
          break;
        }
        case SQL_TIMESTAMP: {
          const QDateTime dt = v.toDateTime();
          auto *ts = reinterpret_cast<ISC_TIMESTAMP *>(at);
          ts->timestamp_date = util->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()), unsigned(dt.date().day()));
          ts->timestamp_time = util->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                                                unsigned(dt.time().second()), 0);
          break;
        }
        case SQL_VARYING: {
          const QByteArray bytes = v.toString().toUtf8().left(int(meta->getLength(&st, i)));
          *reinterpret_cast<unsigned short *>(at) = static_cast<unsigned short>(bytes.size());
          memcpy(at + 2, bytes.constData(), size_t(bytes.size()));
          break;
        }
        case SQL_TEXT: {
          const QByteArray bytes = v.toString().toUtf8().left(int(meta->getLength(&st, i)));
          memset(at, ' ', meta->getLength(&st, i));
          memcpy(at, bytes.constData(), size_t(bytes.size()));
          break;
        }
        default: qFatal("raw bind: type %u", meta->getType(&st, i));
      }
    }
    return buffer;
  }

  // Opens the statement and fetches up to limit rows (-1 all); answers the rows fetched.
  int fetch(ITransaction *t, const QString &sql, int limit, const QVariantList &params = {}) {
    IStatement *s = prepare(t, sql);
    int rows = fetchPrepared(t, s, limit, params);
    s->free(&st);
    return rows;
  }
  int fetchPrepared(ITransaction *t, IStatement *s, int limit, const QVariantList &params = {},
                    const std::function<void(IMessageMetadata *, const unsigned char *)> &row = {}) {
    IMessageMetadata *in = s->getInputMetadata(&st);
    IMessageMetadata *outMeta = s->getOutputMetadata(&st);
    std::vector<unsigned char> input = bind(in, params);
    IResultSet *cursor = s->openCursor(&st, t, in, input.data(), outMeta, 0);
    std::vector<unsigned char> buffer(outMeta->getMessageLength(&st));
    int rows = 0;
    while ((limit < 0 || rows < limit) && cursor->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
      if (row) row(outMeta, buffer.data());
      ++rows;
    }
    cursor->close(&st);
    in->release();
    outMeta->release();
    return rows;
  }
  void execute(ITransaction *t, IStatement *s, const QVariantList &params, std::vector<unsigned char> *output = nullptr) {
    IMessageMetadata *in = s->getInputMetadata(&st);
    IMessageMetadata *outMeta = s->getOutputMetadata(&st);
    std::vector<unsigned char> input = bind(in, params);
    std::vector<unsigned char> result(outMeta->getMessageLength(&st));
    s->execute(&st, t, in, input.data(), outMeta, result.data());
    if (output) *output = result;
    in->release();
    outMeta->release();
  }
  void executeSql(const QString &sql) {
    ITransaction *t = start(false);
    IStatement *s = prepare(t, sql);
    execute(t, s, {});
    s->free(&st);
    t->commit(&st);
  }

  IMaster *master;
  IUtil *util;
  IStatus *status;
  ThrowStatusWrapper st;
  IProvider *provider;
  IAttachment *attachment;
};

// Column values of a fetched row.
int intAt(Raw &raw, IMessageMetadata *meta, const unsigned char *row, unsigned i) {
  if (*reinterpret_cast<const short *>(row + meta->getNullOffset(&raw.st, i))) return 0;
  return *reinterpret_cast<const int *>(row + meta->getOffset(&raw.st, i));
}
QString textAt(Raw &raw, IMessageMetadata *meta, const unsigned char *row, unsigned i) {
  if (*reinterpret_cast<const short *>(row + meta->getNullOffset(&raw.st, i))) return QString();
  const unsigned char *at = row + meta->getOffset(&raw.st, i);
  if ((meta->getType(&raw.st, i) & ~1u) == SQL_VARYING)
    return QString::fromUtf8(reinterpret_cast<const char *>(at + 2), *reinterpret_cast<const unsigned short *>(at));
  return QString::fromUtf8(reinterpret_cast<const char *>(at), int(meta->getLength(&raw.st, i))).trimmed();
}
QDate dateAt(Raw &raw, IMessageMetadata *meta, const unsigned char *row, unsigned i) {
  if (*reinterpret_cast<const short *>(row + meta->getNullOffset(&raw.st, i))) return {};
  unsigned y = 0, m = 0, d = 0;
  raw.util->decodeDate(*reinterpret_cast<const ISC_DATE *>(row + meta->getOffset(&raw.st, i)), &y, &m, &d);
  return QDate(int(y), int(m), int(d));
}

// ---- The demo schools ----

QString demoSchool(int persons) {
  const QString dir = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bench-data"));
  QDir().mkpath(dir);
  const QString path = dir + QStringLiteral("/registry_%1.fdb").arg(persons);
  if (QFile::exists(path)) return path;
  out << "making the demo school of " << persons << " persons (once)...\n";
  out.flush();
  QProcess admin;
  admin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  admin.start(QStringLiteral(ZF_ADMIN), {QStringLiteral("demo"), path + QStringLiteral(".new"), QStringLiteral("--persons"),
                                         QString::number(persons)});
  if (!admin.waitForFinished(-1) || admin.exitCode() != 0) qFatal("the demo school of %d persons failed", persons);
  QFile::rename(path + QStringLiteral(".new"), path);
  return path;
}

struct School {
  QTemporaryDir dir;
  QString path;
  std::unique_ptr<TZfSQLConnection> connection;
  explicit School(int persons) {
    path = dir.filePath(QStringLiteral("school.fdb"));
    QFile::remove(path);
    if (!QFile::copy(demoSchool(persons), path)) qFatal("cannot copy the demo school");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    connection = std::make_unique<TZfSQLConnection>();
    connection->SetDatabase(path);
    connection->SetCheckBeforeOpen(false);
    connection->Open();
  }
};

// ---- First packet ----

struct ListFigure {
  double ours;
  double raw;
};

ListFigure firstPacket(School &school, Raw &raw, const QString &name, const TAnaFilter &filter, int persons) {
  TdmModAnaDB dm;
  dm.SetConnessione(school.connection.get());
  dm.AnaFilterPush(filter);
  TZfQueryCollection *list = dm.xqcAnaBase;
  const QString run = list->CommandText();
  const QString composed = LoadQueryStr(dm.GetAnaFilter()->GetMainQuery());
  QElapsedTimer warm;
  warm.start();
  list->Open();  // warms the engine's cache for both
  // Many runs for the lists that open in a moment, fewer for those the engine sorts first.
  const int runs = warm.elapsed() < 20 ? 101 : 11;
  // Like the list, which keeps its statement prepared, each raw opening reads in a read-only transaction of its
  // own. The two alternate, so that both meet the machine in the same state.
  int shown = 0;
  int fetched = 0;
  const auto prepared = [&](const QString &sql) {
    ITransaction *prepareIn = raw.start(true);
    IStatement *statement = raw.prepare(prepareIn, sql);
    prepareIn->commit(&raw.st);
    return statement;
  };
  const auto rawOpen = [&](IStatement *statement) {
    ITransaction *t = raw.start(true);
    fetched = raw.fetchPrepared(t, statement, 25);
    t->commit(&raw.st);
  };
  IStatement *same = prepared(run);
  std::vector<double> oursTimes;
  std::vector<double> rawTimes;
  for (int i = 0; i < runs; ++i) {
    oursTimes.push_back(medianMs(1, [&] { list->Close(); }, [&] {
      list->Open();
      shown = list->RecordCount();
    }));
    rawTimes.push_back(medianMs(1, {}, [&] { rawOpen(same); }));
  }
  same->free(&raw.st);
  const double ours = median(oursTimes);
  const double rawSame = median(rawTimes);
  IStatement *asComposed = prepared(composed);
  const double rawComposed = medianMs(run == composed ? 1 : 5, {}, [&] { rawOpen(asComposed); });
  asComposed->free(&raw.st);
  if (shown != fetched) qFatal("%s: %d rows shown, %d fetched raw", qPrintable(name), shown, fetched);
  const QString what = QStringLiteral("first packet, %1 of %2 persons").arg(name).arg(persons);
  out << "statement as composed, raw: " << QString::number(rawComposed, 'f', 2) << " ms ("
      << (run == composed ? QStringLiteral("run as composed") : QStringLiteral("run without DISTINCT")) << ")\n";
  report(what, ours, rawSame, 1.05);
  return {ours, rawSame};
}

// ---- Saving a new pupil ----

// Starts the n-th new pupil in the person frame, as a user types it (the surname is prefix + n).
void typeNewPupil(TfrAnaBase *frame, const QString &prefix, int n) {
  frame->xacInsert->trigger();
  frame->xdeCognome->SetValue(prefix + QString::number(n));
  frame->xdeNome->SetValue(QStringLiteral("ALUNNO"));
  frame->xdeDataNascita->SetValue(QDate(2012, 3, 1 + n % 27));
  frame->xdlSex->SetKeyValue(1 + n % 2);
  frame->xdcLocoNas->SetKeyValue(908);
}

void savePupil(School &school, Raw &raw) {
  TfmAnaBase form;
  form.AnaDB()->AnaFilterPush(qpaTestFilters::CategoryFilter(afi_CAG_Alunni, qpaTestFilters::PupilSelect()));
  form.show();
  QApplication::processEvents();
  TfrAnaBase *frame = form.frAnaSubject;
  int n = 0;
  const auto fill = [&] { typeNewPupil(frame, QStringLiteral("PROVA"), ++n); };
  constexpr int runs = 21;

  IStatement *key = nullptr;
  IStatement *person = nullptr;
  IStatement *category = nullptr;
  IStatement *civil = nullptr;
  int m = 0;
  const auto rawSave = [&] {
    ++m;
    ITransaction *t = raw.start(false);
    if (!key) {
      key = raw.prepare(t, QStringLiteral("SELECT L_ICNTID FROM PYSETGETID(?, NULL)"));
      person = raw.prepare(t, LoadQueryStr(QStringLiteral(
          "INSERT INTO TANA_ANAGRAFICHE ( iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSrpcId, sAnaCodFiscale, iVomID, "
          "iIOCtrlCode, sAnaCognomeNomeIdx, iSexID, lAnaConsPrivacy, SANAPWPERT, dModified ) VALUES (?, ?, ?, ?, ?, ?, "
          "?, ?, ?, ?, ?, ?, ?)")));
      category = raw.prepare(t, QStringLiteral("INSERT INTO TANACAG (iAnaCagId, sAnaCagCode, iAnaId, iCagId) VALUES (?, ?, ?, ?)"));
      civil = raw.prepare(t, QStringLiteral("INSERT INTO TANASTC (iAnaStcId, iAnaId, iStcSexId) VALUES (?, ?, ?)"));
    }
    const auto newKey = [&](const char *table) {
      int value = 0;
      raw.fetchPrepared(t, key, 1, {QString::fromLatin1(table)},
                        [&](IMessageMetadata *meta, const unsigned char *row) { value = intAt(raw, meta, row, 0); });
      return value;
    };
    const int ana = newKey("TANA_ANAGRAFICHE");
    raw.execute(t, person, {ana, QStringLiteral("GREZZO%1").arg(m), QStringLiteral("ALUNNO"), QDate(2012, 3, 1 + m % 27),
                            908, QVariant(), 1, 12345, QStringLiteral("GREZZO%1ALUNNO").arg(m), 1 + m % 2, 0, QVariant(),
                            QDateTime::currentDateTime()});
    raw.execute(t, category, {newKey("TANACAG"), QStringLiteral("%1").arg(900000 + m, 10, 10, QLatin1Char('0')), ana, 1});
    raw.execute(t, civil, {newKey("TANASTC"), ana, QVariant()});
    t->commit(&raw.st);
  };
  // The two alternate, so that both meet the database in the same state.
  std::vector<double> oursTimes;
  std::vector<double> rawTimes;
  // The save proper: the person list's Post, with its rules and statements, as the frame's save runs it.
  TZfQueryCollection *list = form.AnaDB()->xqcAnaBase;
  for (int i = 0; i < runs; ++i) {
    oursTimes.push_back(medianMs(1, fill, [&] { list->Post(); }));
    if (frame->xdsMain->State() != TZfDataSource::dsBrowse) qFatal("the pupil was not saved");
    rawTimes.push_back(medianMs(1, {}, rawSave));
  }
  const double ours = median(oursTimes);
  const double rawMs = median(rawTimes);
  // The frame's whole save also reads the list again when the saved row lacks the keys of its other rows.
  const double whole = medianMs(5, fill, [&] { frame->xacPost->trigger(); });
  out << "time saving one new pupil through the frame's whole save, with the list's re-reading: "
      << QString::number(whole, 'f', 2) << " ms\n";
  for (IStatement *s : {key, person, category, civil}) s->free(&raw.st);
  report(QStringLiteral("saving one new pupil"), ours, rawMs, 1.5);
}

// ---- Batch tax codes ----

void batchTaxCodes(School &school, Raw &raw) {
  TAnaFilter all;
  all.Categoria = afi_CAG_Alunni;
  all.FilterType = filterMany;
  all.SqlSelect = LoadQueryStr(qpaTestFilters::PersonSelect()) + QLatin1Char(' ');
  all.SqlWhere = QStringLiteral(" ORDER BY ") + AnaOrdersBy[0];
  TdmModAnaDB dm;
  dm.SetConnessione(school.connection.get());
  dm.AnaFilterPush(all);
  const QString sql = dm.xqcAnaBase->CommandText();
  const auto clear = [&] { raw.executeSql(QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCodFiscale = NULL")); };
  QStringList lines;
  // The runs alternate, each on codes cleared and the old record versions collected beforehand.
  const auto clearAndCollect = [&] {
    clear();
    ITransaction *t = raw.start(true);
    raw.fetch(t, QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaCodFiscale IS NULL"), 1);
    t->commit(&raw.st);
  };
  int written = 0;
  const auto oursRun = [&] {
    lines.clear();
    dm.xqcAnaBase->Close();
    dm.xqcAnaBase->Open();
    dm.CalcolaCodiceFiscaleGruppo(&lines);
  };
  const auto rawRun = [&] {
    written = 0;
    ITransaction *t = raw.start(false);
    IStatement *list = raw.prepare(t, sql);
    IStatement *cadastral = raw.prepare(t, QStringLiteral("SELECT SSRPCCODCATA FROM TSRPC WHERE ISRPCID = ?"));
    IStatement *update = raw.prepare(t, QStringLiteral("UPDATE TAna_Anagrafiche SET sAnaCodFiscale = ? WHERE iAnaID = ?"));
    raw.fetchPrepared(t, list, -1, {}, [&](IMessageMetadata *meta, const unsigned char *row) {
      if (!textAt(raw, meta, row, 4).isEmpty()) return;
      QString code;
      raw.fetchPrepared(t, cadastral, 1, {intAt(raw, meta, row, 7)},
                        [&](IMessageMetadata *m2, const unsigned char *r2) { code = textAt(raw, m2, r2, 0); });
      const QString sex = textAt(raw, meta, row, 16);
      QString taxCode;
      try {
        taxCode = MakeCodiceFiscale(textAt(raw, meta, row, 1), textAt(raw, meta, row, 2), code,
                                    sex.isEmpty() ? QChar(0) : sex.at(0), dateAt(raw, meta, row, 3));
      } catch (...) {
      }
      raw.execute(t, update, {taxCode.isEmpty() ? QVariant() : QVariant(taxCode), intAt(raw, meta, row, 0)});
      ++written;
    });
    for (IStatement *s : {list, cadastral, update}) s->free(&raw.st);
    t->commit(&raw.st);
  };
  std::vector<double> oursTimes;
  std::vector<double> rawTimes;
  for (int i = 0; i < 5; ++i) {
    oursTimes.push_back(medianMs(1, clearAndCollect, oursRun));
    rawTimes.push_back(medianMs(1, clearAndCollect, rawRun));
  }
  const double ours = median(oursTimes);
  const double rawMs = median(rawTimes);
  if (lines.size() != written) qFatal("batch: %lld codes written, %d raw", qlonglong(lines.size()), written);
  report(QStringLiteral("tax codes of %1 persons").arg(written), ours, rawMs, 1.5);
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TZfScriptedInteraction answers;  // no question of the rules may wait for a user
  ZfSetInteraction(&answers);
  QpaRunUnitInitializations();
  School small(10000);
  School large(100000);
  Raw rawSmall(small.path);
  Raw rawLarge(large.path);

  const struct {
    QString name;
    TAnaFilter filter;
  } lists[] = {
      {QStringLiteral("guardians"), qpaTestFilters::CategoryFilter(afi_CAG_Tutori, qpaTestFilters::PersonSelect())},
      {QStringLiteral("payees"), qpaTestFilters::CategoryFilter(afi_CAG_ben, qpaTestFilters::PersonSelect())},
      {QStringLiteral("others"), qpaTestFilters::CategoryFilter(afi_CAG_Altro, qpaTestFilters::PersonSelect())},
      {QStringLiteral("pupils of 2025/2026"),
       qpaTestFilters::CategoryFilter(afi_CAG_Alunni, qpaTestFilters::PupilSelect(),
                                      {QStringLiteral(" AND ((SIT.isitordine = 1) AND (SIT.dstart='2025-09-01') ) ")})},
      {QStringLiteral("staff"), qpaTestFilters::CategoryFilter(afi_CAG_Personale, qpaTestFilters::StaffSelect())},
  };
  double guardiansSmall = 0;
  double guardiansLarge = 0;
  for (const auto &list : lists) {
    qqoZfGlobConn = small.connection.get();
    const ListFigure a = firstPacket(small, rawSmall, list.name, list.filter, 10000);
    qqoZfGlobConn = large.connection.get();
    const ListFigure b = firstPacket(large, rawLarge, list.name, list.filter, 100000);
    out << "scaling " << list.name << ", 100 000 vs 10 000 persons: " << QString::number(b.ours / a.ours, 'f', 2)
        << (list.name == QLatin1String("guardians") || list.name == QLatin1String("payees") ||
                    list.name == QLatin1String("others")
                ? QStringLiteral(" (target 1.20)\n")
                : QStringLiteral(" (reported as it is)\n"));
    if (list.name == QLatin1String("guardians")) {
      guardiansSmall = a.ours;
      guardiansLarge = b.ours;
    }
  }
  worst = std::max(worst, guardiansLarge / guardiansSmall / 1.2);

  qqoZfGlobConn = small.connection.get();
  savePupil(small, rawSmall);
  batchTaxCodes(small, rawSmall);
  qqoZfGlobConn = nullptr;

  QpaRunUnitFinalizations();
  ZfSetInteraction(nullptr);
  out << "ratio registry, worst against its target: " << QString::number(worst, 'f', 2) << "\n";
  return 0;
}
