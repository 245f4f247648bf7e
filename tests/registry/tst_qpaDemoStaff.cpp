// The demo school writes its staff in bulk: its rows must be those the registry's save rules write for a member
// of staff typed in through the program, for the same input (a teacher of the same institute, with the current
// financial year chosen), so that the demo shows nothing a school made in the program could not have.

#include "../support/ZfTestQueries.h"
#include "qpaTestWindow.h"

#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfQueryCollection.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/data/qpaDAuxAna.h"
#include "registry/data/qpaDDB.h"

#include <QTest>

using ZfTest::scalar;

namespace {

// What a staff row is written with, and what comes with it: institute, in service, the second stability, type,
// qualification, payroll category, personnel records, financial years enabled for compensation.
QString staffProfile(TZfSQLConnection *c, int person) {
  return ZfTest::rows(
      c, QStringLiteral("SELECT p.iDwgId, p.iStabPerId, p.iStabVegaId, p.iDctId, p.iQuapId, p.iCalId, "
                        "(SELECT COUNT(*) FROM TAPER_PERSONALE ap WHERE ap.iAnaPerId = p.iAnaPerId), "
                        "(SELECT LIST(f.iAnfValore || ':' || a.iStabId) FROM TACOM_COMPENSI a JOIN TANF_ANNIFINANZ f "
                        "ON f.iAnfId = a.iAnfId WHERE a.iAnaPerId = p.iAnaPerId) "
                        "FROM TANAPER_PERSONALE p JOIN TANACAG c ON c.iAnaCagId = p.iAnaCagId "
                        "WHERE c.iAnaId = %1 AND c.iCagId = 3")
             .arg(person));
}

}  // namespace

class TestDemoStaff : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { LoadFilterBase_Description(); }
  void cleanupTestCase() { ClearFilterBase_Description(); }

  void aDemoTeacherIsWhatTheRulesWrite() {
    qpaTestWindow::DemoDatabase db;
    std::unique_ptr<TZfSQLConnection> c = db.Connect();
    const int teacher = scalar(c.get(), QStringLiteral("SELECT FIRST 1 c.iAnaId FROM TANAPER_PERSONALE p JOIN TANACAG c "
                                                       "ON c.iAnaCagId = p.iAnaCagId WHERE p.iDctId = 1 ORDER BY 1"))
                            .toInt();
    QVERIFY(teacher > 0);
    // A school of the teacher's institute, as the context bar offers it, and the financial year of today.
    const int school = scalar(c.get(), QStringLiteral("SELECT FIRST 1 s.iDwgId FROM TDWG_DATAOWNERGRP s JOIN "
                                                      "TDWG_DATAOWNERGRP whole ON whole.iDowId_P = s.iDowId_P JOIN "
                                                      "TANAPER_PERSONALE p ON p.iDwgId = whole.iDwgId JOIN TANACAG c ON "
                                                      "c.iAnaCagId = p.iAnaCagId WHERE c.iAnaId = %1 AND s.iDowId IS "
                                                      "NOT NULL ORDER BY 1")
                                           .arg(teacher))
                           .toInt();
    QVERIFY(school > 0);
    const int financialYear =
        scalar(c.get(), QStringLiteral("SELECT iAnfId FROM TANF_ANNIFINANZ WHERE iAnfValore = %1")
                            .arg(QDate::currentDate().year()))
            .toInt();
    QVERIFY(financialYear > 0);

    xgvmGlobalVar.SetConnection(c.get());
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), school);
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnfId"), financialYear);
    TZfScriptedInteraction ui;
    ui.QueueAnswer(IDYES);  // "Il nuovo membro del personale è un docente?"
    {
      TdmModAnaDB registry;
      registry.SetConnessione(c.get());
      registry.AnaFilterPush(qpaTestFilters::CategoryFilter(afi_CAG_Personale, qpaTestFilters::StaffSelect()));
      TZfQueryCollection &list = *registry.xqcAnaBase;
      list.Open();
      list.Append();
      list.FieldByName(QStringLiteral("sAnaCognome")).SetValue(QStringLiteral("NUOVI"));
      list.FieldByName(QStringLiteral("sAnaNome")).SetValue(QStringLiteral("ANNA"));
      list.FieldByName(QStringLiteral("dAnaNascita")).SetValue(QDate(1980, 5, 12));
      list.FieldByName(QStringLiteral("sAnaCagCode"))
          .SetValue(registry.dmAuxAna->NuovaMatricolaGet(afi_CAG_Personale));
      list.Post();
    }
    xgvmGlobalVar.SetConnection(nullptr);
    QCOMPARE(ui.MessageTexts().size(), 1);
    const int typed =
        scalar(c.get(), QStringLiteral("SELECT iAnaId FROM TANA_ANAGRAFICHE WHERE sAnaCognome = 'NUOVI'")).toInt();
    QVERIFY(typed > 0);
    QCOMPARE(staffProfile(c.get(), teacher), staffProfile(c.get(), typed));
  }
};

QTEST_MAIN(TestDemoStaff)
#include "tst_qpaDemoStaff.moc"
