#include "../support/ZfTestAdmin.h"
#include "../support/ZfTestDatabase.h"

#include "host/db/ZfQuery.h"

#include <QFile>
#include <QTest>

namespace {

QVariant value(TZfSQLConnection *c, const QString &sql) {
  TZfQuery q(c);
  q.SetSQL(sql);
  q.Open();
  return q.Eof() ? QVariant() : q.Fields(0).Value();
}

void exec(const QString &path, const QString &sql) {
  TZfSQLConnection c;
  c.SetDatabase(path);
  c.Open();
  TZfQuery q(&c);
  q.SetSQL(sql);
  q.ExecSQL();
}

// The indexes of tables holding rows whose statistics were never computed over those rows (an index that has seen
// one row or more has a selectivity above zero), and whether the date kept is of the last minute.
struct Statistics {
  QStringList uncomputed;
  bool recordedNow = false;
};

Statistics statistics(const QString &path) {
  TZfSQLConnection c;
  c.SetDatabase(path);
  c.Open();
  TZfQuery zero(&c);
  zero.SetSQL(QStringLiteral(
      "SELECT TRIM(i.RDB$INDEX_NAME), TRIM(i.RDB$RELATION_NAME) FROM RDB$INDICES i JOIN RDB$RELATIONS r "
      "ON r.RDB$RELATION_NAME = i.RDB$RELATION_NAME WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 "
      "AND COALESCE(i.RDB$STATISTICS, 0) = 0"));
  QList<QPair<QString, QString>> candidates;
  for (zero.Open(); !zero.Eof(); zero.Next()) candidates.append({zero.Fields(0).AsString(), zero.Fields(1).AsString()});
  zero.Close();
  Statistics result;
  for (const auto &[index, table] : candidates)
    if (value(&c, QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST 1 1 AS X FROM \"%1\")").arg(table)).toInt() > 0)
      result.uncomputed << index;
  result.recordedNow = value(&c, QStringLiteral("SELECT COUNT(*) FROM TZFS_STATISTICHE WHERE iZfsId = 1 AND "
                                                "dZfsData > DATEADD(-1 MINUTE TO LOCALTIMESTAMP)"))
                           .toInt() == 1;
  return result;
}

const QString agedStatistics =
    QStringLiteral("UPDATE TZFS_STATISTICHE SET dZfsData = DATEADD(-30 DAY TO LOCALTIMESTAMP)");

}  // namespace

class TestStatistics : public QObject {
  Q_OBJECT

 private slots:
  // Each command that makes or changes a database leaves it with current statistics over all its rows.
  void currentAfterEachCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("db create") << "create";
    QTest::newRow("demo") << "demo";
    QTest::newRow("restore") << "restore";
    QTest::newRow("db upgrade") << "upgrade";
    QTest::newRow("places update") << "places";
  }
  void currentAfterEachCommand() {
    QFETCH(QString, command);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scuola.fdb"));
    std::unique_ptr<ZfTestDatabase> old;
    ZfAdminResult r{};
    if (command == QLatin1String("create")) {
      r = ZfRunAdmin({"db", "create", path});
    } else if (command == QLatin1String("demo")) {
      r = ZfRunAdmin({"demo", path, "--persons", "200"});
    } else if (command == QLatin1String("upgrade")) {
      old = std::make_unique<ZfTestDatabase>(ZfTestDatabase::FirstVersionScript());
      exec(old->Path(), QStringLiteral("INSERT INTO TTNC_TELNUMCAT (iTncId, sTncDesc) VALUES (99, 'Prova')"));
      r = ZfRunAdmin({"db", "upgrade", old->Path()});
    } else {
      QVERIFY(QFile::copy(QStringLiteral(ZF_TEMPLATE_DB), path));
      QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
      exec(path, agedStatistics);
      if (command == QLatin1String("restore")) {
        const QString backup = dir.filePath(QStringLiteral("copia.fbk"));
        r = ZfRunAdmin({"backup", path, backup});
        QVERIFY2(r.exit == 0, qPrintable(r.err));
        r = ZfRunAdmin({"restore", backup, path, "--replace"});
      } else {
        r = ZfRunAdmin({"places", "update", path});
      }
    }
    QVERIFY2(r.exit == 0, qPrintable(r.out + r.err));
    const Statistics after = statistics(old ? old->Path() : path);
    QVERIFY2(after.uncomputed.isEmpty(), qPrintable(after.uncomputed.join(QLatin1Char(' '))));
    QVERIFY(after.recordedNow);
  }

  // db check tells a sound database with stale or missing statistics apart, and db statistics makes them current.
  void checkReportsStaleStatistics_data() {
    QTest::addColumn<QString>("ageing");
    QTest::addColumn<QString>("report");
    QTest::newRow("a month old") << agedStatistics << "sono di 30 giorni fa";
    QTest::newRow("never") << "DELETE FROM TZFS_STATISTICHE" << "non sono mai state calcolate";
  }
  void checkReportsStaleStatistics() {
    QFETCH(QString, ageing);
    QFETCH(QString, report);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scuola.fdb"));
    QVERIFY(QFile::copy(QStringLiteral(ZF_TEMPLATE_DB), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ZfAdminResult r = ZfRunAdmin({"db", "check", path});
    QVERIFY2(r.exit == 0 && !r.out.contains(QStringLiteral("Statistiche")), qPrintable(r.out + r.err));

    exec(path, ageing);
    r = ZfRunAdmin({"db", "check", path});
    QCOMPARE(r.exit, 1);
    QVERIFY2(r.out.contains(QStringLiteral("Statistiche degli indici non aggiornate: le statistiche degli indici ") +
                            report),
             qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("segreteria-admin db statistics ") + path));

    r = ZfRunAdmin({"db", "statistics", path});
    QVERIFY2(r.exit == 0 && r.out.contains(QStringLiteral("Statistiche ricalcolate per")), qPrintable(r.out + r.err));
    QVERIFY(statistics(path).recordedNow);
    r = ZfRunAdmin({"db", "check", path});
    QVERIFY2(r.exit == 0, qPrintable(r.out + r.err));
  }
};

QTEST_GUILESS_MAIN(TestStatistics)
#include "tst_statistics.moc"
