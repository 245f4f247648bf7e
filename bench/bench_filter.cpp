// The filter wizard on a large school (the demo school with 100 000 persons): entering the institute tree step
// (school years and the tree rows read, the tree built) and switching the school year (the tree rebuilt from the
// rows already read), then applying a pupils-of-a-class filter and reading the person list; against the raw Firebird
// client (OO API) running the same queries and reading every row and column.
#include "BenchSupport.h"

#include "host/data/ZfDataSource.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/filter/qpaFmAnaFilter.h"
#include "registry/filter/qpaKQuery.h"

#include <firebird/Interface.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace Firebird;

namespace {

constexpr int persons = 100000;
constexpr int runs = 7;

QTextStream out(stdout);

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void settle() {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, &QEventLoop::quit);
  loop.exec();
}

// The raw client: one attachment, one read-only read-committed transaction per run, every row of every statement
// fetched and every column read into memory.
class RawClient {
 public:
  RawClient(const QString &path, const QString &user) : master(fb_get_master_interface()), status(master->getStatus()) {
    IXpbBuilder *dpb = master->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&status, isc_dpb_user_name, user.toUtf8().constData());
    dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
    provider = master->getDispatcher();
    attachment = provider->attachDatabase(&status, path.toUtf8().constData(), dpb->getBufferLength(&status),
                                          dpb->getBuffer(&status));
    dpb->dispose();
  }
  ~RawClient() {
    attachment->detach(&status);
    provider->release();
    status.dispose();
  }

  // Rows read by the statements, each in its own cursor of one transaction.
  long long Read(const std::vector<std::string> &statements) {
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                        isc_tpb_nowait};
    ITransaction *transaction = attachment->startTransaction(&status, sizeof(tpb), tpb);
    long long rows = 0;
    for (const std::string &sql : statements) {
      IStatement *statement =
          attachment->prepare(&status, transaction, 0, sql.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA);
      IMessageMetadata *meta = statement->getOutputMetadata(&status);
      std::vector<unsigned char> buffer(meta->getMessageLength(&status));
      const unsigned count = meta->getCount(&status);
      IResultSet *cursor = statement->openCursor(&status, transaction, nullptr, nullptr, meta, 0);
      std::vector<std::string> texts(count);
      long long numbers = 0;
      while (cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK) {
        ++rows;
        for (unsigned i = 0; i < count; ++i) {
          if (*reinterpret_cast<short *>(&buffer[meta->getNullOffset(&status, i)])) continue;
          const unsigned char *at = &buffer[meta->getOffset(&status, i)];
          switch (meta->getType(&status, i) & ~1u) {
            case SQL_VARYING: {
              const auto length = *reinterpret_cast<const unsigned short *>(at);
              texts[i].assign(reinterpret_cast<const char *>(at + 2), length);
              break;
            }
            case SQL_TEXT: texts[i].assign(reinterpret_cast<const char *>(at), meta->getLength(&status, i)); break;
            case SQL_LONG: numbers += *reinterpret_cast<const int *>(at); break;
            case SQL_SHORT: numbers += *reinterpret_cast<const short *>(at); break;
            case SQL_INT64: numbers += *reinterpret_cast<const long long *>(at); break;
            case SQL_TYPE_DATE: numbers += *reinterpret_cast<const int *>(at); break;
            default: break;
          }
        }
      }
      sink += numbers + static_cast<long long>(texts.empty() ? 0 : texts.front().size());
      cursor->close(&status);
      meta->release();
      statement->free(&status);
    }
    transaction->commit(&status);
    return rows;
  }

  long long sink = 0;

 private:
  IMaster *master;
  ThrowStatusWrapper status;
  IProvider *provider = nullptr;
  IAttachment *attachment = nullptr;
};

// The statement texts the wizard's tree step runs, taken from the wizard itself.
std::vector<std::string> treeStatements(TfmAnaFilter *w) {
  return {LoadQueryStr(QStringLiteral(
              "SELECT ans.IANSID, ans.IANSVALORE, ans.SANSANNODESC, ans.DANSZEFROINIZIO, ans.DANSZEFROFINE, "
              "NULL AS NullField FROM VANS_ANNISCOLAST ans WHERE ans.DANSZEFROINIZIO <= (CURRENT_DATE + 1000) "
              "ORDER BY ans.IANSVALORE DESCENDING"))
              .toStdString(),
          w->cdsAppo2->CommandText().toStdString()};
}

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("demo.fdb"));
  out << "demo school of " << persons << " persons..." << Qt::endl;
  QProcess admin;
  admin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  admin.start(QStringLiteral(ZF_ADMIN), {QStringLiteral("demo"), path, QStringLiteral("--persons"),
                                         QString::number(persons)});
  if (!admin.waitForFinished(900000) || admin.exitCode() != 0) {
    out << "the demo school could not be made" << Qt::endl;
    return 1;
  }

  TZfSQLConnection connection;
  connection.SetDatabase(path);
  connection.Open();
  xgvmGlobalVar.SetConnection(&connection);
  TZfQuery q(&connection);
  q.SetSQL(QStringLiteral("SELECT FIRST 1 iAnsId, dAnsZefroInizio FROM TANS_ANNISCOLAST ORDER BY iAnsValore DESC"));
  q.Open();
  const int currentYear = q.Fields(0).AsInteger();
  const QDate yearStart = q.Fields(1).AsDate();
  q.Close();
  xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnsId"), currentYear);
  q.SetSQL(QStringLiteral("SELECT FIRST 1 cls.iClsId, cls.iDwgId FROM TCLS_CLASSI cls WHERE cls.dStart = :d "
                          "ORDER BY cls.iClsId"));
  q.ParamByName(QStringLiteral("d")).SetAsDate(yearStart);
  q.Open();
  const int classId = q.Fields(0).AsInteger();
  xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), q.Fields(1).AsInteger());
  q.Close();
  QpaRunUnitInitializations();

  TZfScriptedInteraction ui;  // nothing may wait for a user
  TdmModAnaDB dm;
  dm.SetConnessione(&connection);
  TfmAnaFilter w;
  w.SetDBDatamodule(&dm);
  w.SetCags({afi_CAG_Alunni, afi_CAG_Tutori, afi_CAG_Personale}, nullptr);
  w.show();
  settle();
  w.xdsWiz->DataSet()->Locate(QStringLiteral("iCagId"), 1);
  w.buNext->click();
  w.rgCanInsert->SetItemIndex(1);

  std::vector<double> enter, change, apply, rawTree, rawApply;
  int classNodes = 0;
  TAnaFilter filter;
  long long rawRows = 0;
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer t;
    t.start();
    w.buNext->click();  // conditions → institute tree
    enter.push_back(double(t.nsecsElapsed()) / 1e6);
    if (w.pcSteps->currentWidget() != w.tsTreeISC) {
      out << "the wizard did not reach the institute tree" << Qt::endl;
      return 1;
    }
    t.restart();
    w.cbAS->setCurrentIndex((w.cbAS->currentIndex() + 1) % w.cbAS->count());
    change.push_back(double(t.nsecsElapsed()) / 1e6);
    w.cbAS->setCurrentIndex(w.cbAS->findData(currentYear));
    classNodes = 0;
    for (QTreeWidgetItemIterator it(w.tvISeCla); *it; ++it) classNodes += TfmAnaFilter::NodeData(*it).NType == ntCla;

    RawClient raw(path, connection.UserName());
    t.restart();
    rawRows = raw.Read(treeStatements(&w));
    rawTree.push_back(double(t.nsecsElapsed()) / 1e6);

    // The pupils of one class: the filter as the wizard builds it, pushed and read as the person list.
    TAnaFilterAnswers answers;
    answers.iCagId = afi_CAG_Alunni;
    answers.iAnsId = currentYear;
    answers.Slots = {QString(), QStringLiteral(" AND (CAG.iCagId = 1 ) "),
                     QStringLiteral(" AND ((SIT.isitordine = 1) AND (CLSPST.iclsid = %1) ) ").arg(classId)};
    answers.OrderClause = QStringLiteral(" ORDER BY ANA.sAnaCognomeNomeIdx ");
    AnaFilterBuild(answers, filter);
    t.restart();
    dm.AnaFilterPush(filter);
    dm.xqcAnaBase->Open();
    dm.xqcAnaBase->FetchAll();
    apply.push_back(double(t.nsecsElapsed()) / 1e6);
    const int listed = dm.xqcAnaBase->RecordCount();
    dm.xqcAnaBase->Close();
    dm.AnaFilterClear();
    t.restart();
    const long long rawListed =
        raw.Read({DeleteDblSpaces(filter.SqlSelect + QLatin1Char(' ') + filter.SqlWhere).toStdString()});
    rawApply.push_back(double(t.nsecsElapsed()) / 1e6);
    if (rawListed != listed || listed == 0) {
      out << "the two reads of the class disagree: " << listed << " / " << rawListed << Qt::endl;
      return 1;
    }
    w.buPrev->click();  // back to the conditions step
  }

  out << "enter " << median(enter) << " ms, switch " << median(change) << " ms" << Qt::endl;
  out << "tree rows read: " << rawRows << ", class nodes of the year: " << classNodes << Qt::endl;
  const double ours = median(enter) + median(change);
  BenchReport(QStringLiteral("tree step (enter + switch year, median)"), ours, median(rawTree));
  BenchReport(QStringLiteral("pupils of a class (median)"), median(apply), median(rawApply));
  BenchReport(QStringLiteral("filter"), ours + median(apply), median(rawTree) + median(rawApply));
  QpaRunUnitFinalizations();
  xgvmGlobalVar.SetConnection(nullptr);
  return 0;
}
