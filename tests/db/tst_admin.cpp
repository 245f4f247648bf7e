#include "../support/ZfTestDatabase.h"

#include <QTest>

class TestAdmin : public QObject {
  Q_OBJECT
 private slots:
  void opens() {
    ZfTestDatabase db;
    auto c = db.Connect();
    QVERIFY(c->Connected());
  }
};

QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
