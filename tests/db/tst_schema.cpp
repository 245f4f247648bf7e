#include "../support/ZfTestDatabase.h"

#include <QTest>

class TestSchema : public QObject {
  Q_OBJECT
 private slots:
  void opens() {
    ZfTestDatabase db;
    auto c = db.Connect();
    QVERIFY(c->Connected());
  }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
