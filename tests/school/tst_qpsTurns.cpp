// Two writers at one check that must hold for a whole table: a duplication of classes into a year, a site's
// ministry code, the assignments of a site, the period of a school year. The first writer keeps its transaction open while the second runs
// on another connection (in a thread, as another workstation would); then the first commits. The second must
// wait and then see the first one's rows: nothing doubled. Embedded, and on the private server (server variant).
#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"
#include "host/db/ZfStoredProc.h"
#include "host/db/ZfTransaction.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "school/data/qpsDNewSchool.h"
#include "school/data/qpsDRules.h"
#include "school/frames/qpsRSedi.h"

#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

using namespace ZfTest;

namespace {

constexpr int tries = 20;

// What the second writer ended with: "ok" or its message; "non ha atteso" first when it did not wait for the first.
QString whileTheFirstHolds(TZfTransaction &first, const std::function<void()> &second) {
  QString outcome;
  std::atomic<bool> done{false};
  std::thread other([&] {
    try {
      second();
      outcome = QStringLiteral("ok");
    } catch (const EZfError &e) {
      outcome = e.Message();
    }
    done = true;
  });
  QThread::msleep(150);
  const bool waited = !done;
  first.Commit();
  other.join();
  return waited ? outcome : QStringLiteral("non ha atteso: ") + outcome;
}

// The duplication as the wizard runs it: every class in one transaction; the procedure's answers in order.
QList<int> duplicate(TZfSQLConnection *c, int ansId, const QList<int> &classes, TZfTransaction &transaction) {
  TZfStoredProc procedure(c);
  procedure.SetStoredProcName(QStringLiteral("PQPC_CLONECLASSE"));
  procedure.ParamByName(QStringLiteral("iAnsId")).SetAsInteger(ansId);
  transaction.StartTransaction();
  QList<int> answers;
  for (int cls : classes) {
    procedure.ParamByName(QStringLiteral("iClsId")).SetAsInteger(cls);
    procedure.ExecProc();
    answers << procedure.ParamByName(QStringLiteral("iNewClsId")).AsInteger();
  }
  return answers;
}

}  // namespace

class TestQpsTurns : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> first;
  std::unique_ptr<TZfSQLConnection> second;
  QList<int> classes;

  int count(const QString &sql, const QVariantList &args = {}) { return scalar(first.get(), sql, args).toInt(); }

 private slots:
  void init() {
    db = std::make_unique<ZfTestDatabase>();
    db->Load(QStringLiteral("small_school.sql"));
    first = db->Connect();
    second = db->Connect();
    qqoZfGlobConn = first.get();
    // Five classes of 2024/25 (sections A to E) with their plan.
    classes = {1701};
    for (int i = 2; i <= 5; ++i) {
      const int section = 1100 + i;
      const int cls = 1700 + i;
      exec(first.get(), QStringLiteral("UPDATE OR INSERT INTO TSEZ_SEZIONI (iSezId, sSezLDesc, sSezSDesc) "
                                       "VALUES (%1, 'Sezione %2', '%2')")
                            .arg(section)
                            .arg(QChar(u'A' + i - 1)));
      exec(first.get(), QStringLiteral("INSERT INTO TCLS_CLASSI (iClsId, iAcsId, iSezId, iIndId, iDwgSedId, iClsOrdine, "
                                       "iDwgId, dStart, dEnd) VALUES (%1, 1001, %2, 1000001, 801, %3, 601, "
                                       "'2024-09-01', '2025-08-31')")
                            .arg(cls)
                            .arg(section)
                            .arg(i));
      exec(first.get(), QStringLiteral("INSERT INTO TCLSPST (iClsPstId, iPstId, iClsId, dStart, dEnd) "
                                       "VALUES (%1, 1501, %2, '2024-09-01', '2025-08-31')")
                            .arg(1800 + i)
                            .arg(cls));
      classes << cls;
    }
    // Years to copy into, one per try.
    for (int k = 0; k < tries; ++k)
      exec(first.get(), QStringLiteral("INSERT INTO TANS_ANNISCOLAST (iAnsId, iAnsValore, dAnsZefroInizio, "
                                       "dAnsZefroFine) VALUES (%1, %2, '%2-09-01', '%3-08-31')")
                            .arg(950 + k)
                            .arg(2030 + k)
                            .arg(2031 + k));
    TZfSchema::SeedCounters(first.get());
  }

  void cleanup() {
    qqoZfGlobConn = nullptr;
    second.reset();
    first.reset();
    db.reset();
  }

  void twoDuplicationsIntoOneYear() {
    for (int k = 0; k < tries; ++k) {
      const int year = 950 + k;
      TZfTransaction own(first.get());
      const QList<int> made = duplicate(first.get(), year, classes, own);
      QList<int> seen;
      const QString outcome = whileTheFirstHolds(own, [&] {
        TZfTransaction other(second.get());
        seen = duplicate(second.get(), year, classes, other);
        other.Commit();
      });
      QCOMPARE(outcome, QStringLiteral("ok"));
      QVERIFY(!made.contains(-1));
      QCOMPARE(seen, QList<int>(classes.size(), -1));
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TCLS_CLASSI c INNER JOIN TANS_ANNISCOLAST a ON c.dStart "
                                    "BETWEEN a.dAnsZefroInizio AND a.dAnsZefroFine WHERE a.iAnsId = :y AND "
                                    "c.dDelete IS NULL"),
                     {year}),
               int(classes.size()));
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TCLSPST cp INNER JOIN TCLS_CLASSI c ON c.iClsId = cp.iClsId "
                                    "INNER JOIN TANS_ANNISCOLAST a ON c.dStart = a.dAnsZefroInizio WHERE a.iAnsId = :y "
                                    "AND cp.dDelete IS NULL"),
                     {year}),
               int(classes.size()));
    }
  }

  // The first writer is the sites editor, saving in a transaction still open; the second is another workstation's
  // editor (the same rules and statement) or the creation of a new school.
  void twoSitesWithOneCode_data() {
    QTest::addColumn<bool>("schoolCreate");
    QTest::newRow("two editors") << false;
    QTest::newRow("editor and school create") << true;
  }
  void twoSitesWithOneCode() {
    QFETCH(bool, schoolCreate);
    const int roma = QpsFindMunicipality(first.get(), QStringLiteral("H501")).toInt();
    QVERIFY(roma > 0);
    TZfScriptedInteraction user;
    TfrqpsSedi frame;
    frame.SetConnection(first.get());
    frame.OpenList();
    for (int k = 0; k < tries; ++k) {
      const QString code = QStringLiteral("RMIC%1A").arg(10000 + k);
      TZfTransaction own(first.get());
      own.StartTransaction();
      frame.xacInsert->trigger();
      QTest::keyClicks(frame.xdesSedMecCod, code);
      QTest::keyClicks(frame.findChild<TZfDBEdit *>(QStringLiteral("xdesSedNomLDesc")), QStringLiteral("Sede A"));
      QVERIFY(frame.xdliComCapId->SetKeyValue(roma));
      frame.xacPost->trigger();
      QVERIFY2(user.MessageTexts().isEmpty(), qPrintable(user.MessageTexts().join('\n')));
      const QString outcome = whileTheFirstHolds(own, [&] {
        TZfSQLConnection *c = second.get();
        if (schoolCreate) {
          TQpsNewSchool school;
          school.institute = QStringLiteral("Istituto %1").arg(k);
          school.siteCode = code;
          school.siteName = QStringLiteral("Sede B");
          school.comCapId = roma;
          school.schoolYear = 2024;
          school.financialYear = 2026;
          QpsCreateSchool(c, school);
          return;
        }
        TZfTransaction other(c);
        other.StartTransaction();
        QpsCheckSiteCodeFree(c, code);
        exec(c, QStringLiteral("INSERT INTO TSED_SEDI (iSedId, sSedMecCod, sSedNomLDesc) VALUES (%1, '%2', 'Sede B')")
                    .arg(QpsNewKey(c, QStringLiteral("TSED_SEDI")))
                    .arg(code));
        other.Commit();
      });
      QVERIFY2(outcome.contains(QStringLiteral("è già usato dalla sede «Sede A»")), qPrintable(outcome));
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TSED_SEDI WHERE sSedMecCod = :c"), {code}), 1);
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TDOW_DATAOWNER WHERE sDowLDesc = :n"),
                     {QStringLiteral("Istituto %1").arg(k)}),
               0);
    }
  }

  // Another workstation assigns the site to the institute for a period and has not committed yet; the sites editor
  // then saves an assignment of the same site for an overlapping period: it waits, then refuses it.
  void twoOverlappingSiteAssignments() {
    exec(first.get(), QStringLiteral("UPDATE TDWGSED SET dEnd = '2099-08-31' WHERE iDwgSedId = 801"));
    TZfScriptedInteraction user;
    TfrqpsSediIstituti frame;
    frame.SetConnection(first.get());
    frame.ShowSite(701);
    for (int k = 0; k < tries; ++k) {
      const int year = 2100 + 2 * k;
      std::atomic<bool> locked{false};
      QString failure;
      std::thread other([&] {
        try {
          TZfSQLConnection *c = second.get();
          TZfTransaction own(c);
          own.StartTransaction();
          scalar(c, QStringLiteral("SELECT iSedId FROM TSED_SEDI WHERE iSedId = 701 WITH LOCK"));
          exec(c, QStringLiteral("INSERT INTO TDWGSED (iDwgSedId, iDwgId, iSedId, dStart, dEnd) "
                                 "VALUES (%1, 601, 701, '%2-09-01', '%3-08-31')")
                      .arg(QpsNewKey(c, QStringLiteral("TDWGSED")))
                      .arg(year)
                      .arg(year + 1));
          locked = true;
          QThread::msleep(150);
          own.Commit();
        } catch (const EZfError &e) {
          failure = e.Message();
          locked = true;
        }
      });
      while (!locked) QThread::msleep(5);
      frame.xacInsert->trigger();
      QVERIFY(frame.findChild<TZfDBLookupEdit *>(QStringLiteral("xdliDwgId"))->SetKeyValue(601));
      QTest::keyClicks(frame.findChild<QWidget *>(QStringLiteral("xdedStart")),
                       QStringLiteral("01/01/%1").arg(year + 1));
      frame.xacPost->trigger();
      other.join();
      QVERIFY2(failure.isEmpty(), qPrintable(failure));
      QCOMPARE(user.MessageTexts().size(), 1);
      QVERIFY2(user.MessageTexts().first().contains(QStringLiteral("già assegnata all'istituto")),
               qPrintable(user.MessageTexts().first()));
      user.Clear();
      frame.xqcMain->Cancel();
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TDWGSED WHERE iSedId = 701 AND dDelete IS NULL AND "
                                    "dStart >= :s"),
                     {QDate(2100, 9, 1)}),
               k + 1);
    }
  }

  void twoOverlappingSchoolYears() {
    for (int k = 0; k < tries; ++k) {
      const int value = 2060 + 2 * k;
      auto write = [](TZfSQLConnection *c, int v, const QDate &start, const QDate &end) {
        QpsCheckSchoolYear(c, v, start, end, {}, {});
        exec(c, QStringLiteral("INSERT INTO TANS_ANNISCOLAST (iAnsId, iAnsValore, dAnsZefroInizio, dAnsZefroFine) "
                               "VALUES (%1, %2, '%3', '%4')")
                    .arg(QpsNewKey(c, QStringLiteral("TANS_ANNISCOLAST")))
                    .arg(v)
                    .arg(start.toString(Qt::ISODate), end.toString(Qt::ISODate)));
      };
      TZfTransaction own(first.get());
      own.StartTransaction();
      write(first.get(), value, QDate(value, 9, 1), QDate(value + 1, 8, 31));
      // The next year, begun before the first one ends.
      const QString outcome = whileTheFirstHolds(own, [&] {
        TZfTransaction other(second.get());
        other.StartTransaction();
        write(second.get(), value + 1, QDate(value + 1, 6, 1), QDate(value + 2, 5, 31));
        other.Commit();
      });
      QVERIFY2(outcome.contains(QStringLiteral("si sovrappone all'anno scolastico %1/%2").arg(value).arg(value + 1)),
               qPrintable(outcome));
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TANS_ANNISCOLAST WHERE iAnsValore IN (:a, :b)"),
                     {value, value + 1}),
               1);
    }
  }
};

QTEST_MAIN(TestQpsTurns)
#include "tst_qpsTurns.moc"
