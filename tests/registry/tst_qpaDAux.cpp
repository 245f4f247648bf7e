#include "../support/ZfTestDatabase.h"

#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfStoredProc.h"
#include "host/db/ZfWallClock.h"
#include "registry/data/qpaDAux.h"
#include "registry/data/qpaUQrySupport.h"

#include <QDateTime>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace {

// A data module with a dataset of each kind and a component that is none.
class TdmSample : public TdmAux {
 public:
  TdmSample() {
    query = new TZfQuery(nullptr, this);
    collection = new TZfQueryCollection(this);
    proc = new TZfStoredProc(nullptr, this);
    other = new QObject(this);
  }
  void InitComponents() override {
    TdmAux::InitComponents();
    ++initialised;
  }
  TZfQuery *query;
  TZfQueryCollection *collection;
  TZfStoredProc *proc;
  QObject *other;
  int initialised = 0;
};

}  // namespace

class TestDAux : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;

 private slots:
  void initTestCase() { db = std::make_unique<ZfTestDatabase>(); }
  void cleanupTestCase() { db.reset(); }

  void connectionReachesEveryDataset() {
    auto c = db->Connect();
    c->Close();
    TdmSample dm;
    dm.SetConnessione(c.get());
    QVERIFY(c->Connected());  // a closed connection is opened
    QCOMPARE(dm.Connessione(), c.get());
    QCOMPARE(dm.query->Connection(), c.get());
    QCOMPARE(dm.collection->Connection(), c.get());
    QCOMPARE(dm.proc->Connection(), c.get());
    QCOMPARE(dm.qsoSetGetID->Connection(), c.get());
    QCOMPARE(dm.qsoServerDate->Connection(), c.get());
    QCOMPARE(dm.initialised, 1);
  }

  void assigningTheSameConnectionAgainReopensIt() {
    auto c = db->Connect();
    TdmSample dm;
    QSignalSpy closing(c.get(), &TZfSQLConnection::BeforeDisconnect);
    QSignalSpy opening(c.get(), &TZfSQLConnection::AfterConnect);
    dm.SetConnessione(c.get());
    QCOMPARE(closing.count(), 0);  // it held none before
    dm.SetConnessione(c.get());
    QCOMPARE(closing.count(), 1);
    QCOMPARE(opening.count(), 1);
    QVERIFY(c->Connected());
    QCOMPARE(dm.initialised, 2);
  }

  void keysFromTheCounter() {
    auto c = db->Connect();
    TdmAux dm;
    dm.SetConnessione(c.get());
    const int first = dm.SP_SetGetID(QStringLiteral("  tanacag "));
    QVERIFY(first > 0);
    QCOMPARE(GetId(c.get(), QStringLiteral("TANACAG")), first);
    QCOMPARE(dm.SP_SetGetID(QStringLiteral("TANACAG")), first + 1);
  }

  void noKeyWithoutADatabase() {
    TZfSQLConnection missing;
    missing.SetDatabase(QDir::temp().filePath(QStringLiteral("nessun-database-qui.fdb")));
    TdmAux dm;
    dm.AssegnaConnessione(&missing);
    QCOMPARE(dm.SP_SetGetID(QStringLiteral("TANACAG")), -1);
    TdmAux unbound;
    QCOMPARE(unbound.SP_SetGetID(QStringLiteral("TANACAG")), -1);
  }

  void serverDate() {
    auto c = db->Connect();
    TdmAux dm;
    dm.SetConnessione(c.get());
    dm.qsoServerDate->Open();
    const QDateTime server = dm.qsoServerDate->FieldByName(QStringLiteral("ServerDate")).AsDateTime();
    QVERIFY(qAbs(server.secsTo(ZfWallClockNow())) < 120);  // the server's clock, as a wall-clock value
    // ServerDate() asks the server once per connection and then follows the server's clock without asking: every
    // module of the connection, and the connection's later answers, stay within a moment of the server's time.
    TdmAux another;
    another.SetConnessione(c.get());
    for (TdmAux *module : {&dm, &another, &dm}) {
      dm.qsoServerDate->Open();
      const QDateTime now = dm.qsoServerDate->FieldByName(QStringLiteral("ServerDate")).AsDateTime();
      dm.qsoServerDate->Close();
      QVERIFY2(qAbs(module->ServerDate().msecsTo(now)) < 2000, qPrintable(module->ServerDate().toString(Qt::ISODateWithMs)));
    }
    QVERIFY(c->property("qpaServerClockOffset").isValid());
  }

  void checkParamsLeavesParametersUnbound() {
    auto c = db->Connect();
    TZfQueryCollection fresh;
    fresh.SetConnection(c.get());
    fresh.SetCommandText(QStringLiteral("SELECT iAnaPrfId FROM TANAPRF WHERE iAnaId = :IANAID AND dStart = :DSTART"));
    TdmAux::CheckParams(&fresh);
    QCOMPARE(int(fresh.Params().size()), 2);
    for (const TZfParam &p : fresh.Params()) {
      QCOMPARE(p.DataType(), TZfFieldType::String);
      QVERIFY(p.IsNull());
    }
    fresh.Open();
    QVERIFY(fresh.IsEmpty());

    // Parameters that are there already: only the untyped ones change, and none is added.
    TZfQueryCollection typed;
    typed.SetCommandText(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE :A = :B AND :C = 1"));
    typed.AddParam(QStringLiteral("A"), TZfFieldType::Integer).SetValue(5);
    typed.AddParam(QStringLiteral("B")).SetValue(QStringLiteral("x"));
    TdmAux::CheckParams(&typed);
    QCOMPARE(int(typed.Params().size()), 2);
    QCOMPARE(typed.ParamByName(QStringLiteral("A")).DataType(), TZfFieldType::Integer);
    QCOMPARE(typed.ParamByName(QStringLiteral("A")).Value(), QVariant(5));
    QCOMPARE(typed.ParamByName(QStringLiteral("B")).DataType(), TZfFieldType::String);
    QVERIFY(typed.ParamByName(QStringLiteral("B")).IsNull());
  }

  void controllaParametro() {
    TZfQueryProp prop(nullptr, nullptr, QStringLiteral("TANACAG"), TZfQueryProp::Insert, 0);
    prop.Values().Add(QStringLiteral("iAnaId"), 7);
    TdmAux::ControllaParametro(prop, QStringLiteral("IANAID"), 12);
    TdmAux::ControllaParametro(prop, QStringLiteral("sAnaCagCode"), QStringLiteral("0000000012"));
    QCOMPARE(prop.Values().Count(), 2);
    QCOMPARE(prop.Values().GetValByNames(QStringLiteral("iAnaId")), QVariant(12));
    QCOMPARE(prop.Values().GetValByNames(QStringLiteral("sAnaCagCode")), QVariant(QStringLiteral("0000000012")));
  }

  void statementLists() {
    TZfQueryCollection qc;
    TdmAux::QCAddSqlInsert(&qc, {QStringLiteral("INSERT INTO T  (A)   VALUES (:A)"),
                                 QStringLiteral("INSERT INTO U (B) VALUES (:B)")});
    TdmAux::QCAddSqlUpdate(&qc, {QStringLiteral("UPDATE T SET A = :A")});
    TdmAux::QCAddSqlDelete(&qc, {QStringLiteral("DELETE FROM U"), QStringLiteral("DELETE FROM T")});
    TdmAux::QCAddSqlInsert(&qc, {QStringLiteral("INSERT INTO V (C) VALUES (:C)")});
    QCOMPARE(qc.SQLInsert().Count(), 3);
    QCOMPARE(qc.SQLInsert().Items(0).SQL(), QStringLiteral("INSERT INTO T (A) VALUES (:A)"));
    QCOMPARE(qc.SQLInsert().Items(2).SQL(), QStringLiteral("INSERT INTO V (C) VALUES (:C)"));
    QCOMPARE(qc.SQLUpdate().Count(), 1);
    QCOMPARE(qc.SQLDelete().Items(1).SQL(), QStringLiteral("DELETE FROM T"));
    TdmAux::QCClearCollection(&qc);
    QVERIFY(qc.SQLInsert().IsEmpty());
    QVERIFY(qc.SQLUpdate().IsEmpty());
    QVERIFY(qc.SQLDelete().IsEmpty());
  }
};

QTEST_MAIN(TestDAux)
#include "tst_qpaDAux.moc"
