// The staff page of a member of staff: what the classes' teacher lookup reads is set here, through the page's own
// controls, and a row without its type is refused.

#include "qpaTestDetails.h"

#include "host/controls/ZfDBCheckBox.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/frames/qpaRAnaPer.h"
#include "registry/shell/qpaFcAnaBase.h"

#include <QTest>

using namespace qpaTestDetails;

namespace {

// The staff data of a person as "type|in service|institute".
QString staffData(const Registry &r, int person) {
  return r.rows(QStringLiteral("SELECT anaper.iDctId, anaper.iStabPerId, anaper.iDwgId FROM TANAPER_PERSONALE anaper "
                               "INNER JOIN TANACAG anacag ON anacag.iAnaCagId = anaper.iAnaCagId WHERE anacag.iAnaId = "
                               "%1 AND anacag.iCagId = 3")
                    .arg(person));
}

struct Window : Registry {
  std::unique_ptr<TfmAnaBase> form;
  TZfScriptedInteraction ui;
  TfrAnaPer *frame = nullptr;

  Window() : Registry(afi_CAG_Personale) {
    dm.reset();
    form = std::make_unique<TfmAnaBase>();
    form->AnaDB()->SetConnessione(c.get());
    form->AnaDB()->AnaFilterPush(qpaTestFilters::CategoryFilter(afi_CAG_Personale, qpaTestFilters::StaffSelect()));
    form->AnaDB()->xqcAnaBase->Open();
    frame = new TfrAnaPer(form.get());
    form->resize(900, 600);
    form->show();
    frame->show();
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(form.get());
    form->AnaDB()->SyncDatasetAdd(frame->DataSet());
    form->AnaDB()->xqcAnaBase->Locate(QStringLiteral("iAnaId"), maria);
    form->AnaDB()->SyncDatasets();
  }
  // Types into a lookup of the page and confirms with Enter.
  void choose(TZfDBLookupEdit *edit, const QString &text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
      QTest::keyClick(edit, Qt::Key_Delete);
    else
      QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
};

}  // namespace

class TestRAnaPer : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    LoadFilterBase_Description();
    QpaRunUnitInitializations();
  }
  void cleanupTestCase() {
    QpaRunUnitFinalizations();
    ClearFilterBase_Description();
  }

  // Maria stops teaching and leaves service: both are stored, and the page shows them.
  void staffDataChangedOnThePage() {
    Window w;
    QVERIFY(w.frame->DataSet()->Active());
    QCOMPARE(w.frame->DataSet()->RecordCount(), 1);
    QCOMPARE(w.frame->xdlDct->text(), QStringLiteral("Docente"));
    QVERIFY(w.frame->xdcStabPer->isChecked());
    // The row comes with the staff category: nothing to add or delete here.
    QVERIFY(!w.frame->xacInsert->isEnabled());
    QVERIFY(!w.frame->xacDelete->isVisible());

    w.frame->xacEdit->trigger();
    w.choose(w.frame->xdlDct, QStringLiteral("ata"));
    w.frame->xdcStabPer->setFocus();
    QTest::keyClick(w.frame->xdcStabPer, Qt::Key_Space);
    w.frame->xacPost->trigger();
    QCOMPARE(w.ui.MessageTexts(), QStringList());
    QCOMPARE(staffData(w, maria), QStringLiteral("2|0|601"));
    QCOMPARE(w.frame->DataSet()->FieldByName(QStringLiteral("SDCTLDESC")).AsString(), QStringLiteral("ATA"));
    QCOMPARE(w.frame->DataSet()->FieldByName(QStringLiteral("SINSERVIZIO")).AsString(), QStringLiteral("No"));
  }

  // Without its type the row is not saved, and what the user typed stays.
  void typeIsRequired() {
    Window w;
    w.frame->xacEdit->trigger();
    w.frame->xdcStabPer->setFocus();
    QTest::keyClick(w.frame->xdcStabPer, Qt::Key_Space);
    w.choose(w.frame->xdlDct, QString());
    w.frame->xacPost->trigger();
    QCOMPARE(w.ui.MessageTexts(), QStringList{QStringLiteral("Indicare se il membro del personale è docente o ATA.")});
    QCOMPARE(staffData(w, maria), QStringLiteral("1|1|601"));
    QCOMPARE(w.frame->DataSet()->State(), TZfDataSetState::Edit);
    QVERIFY(!w.frame->xdcStabPer->isChecked());
  }

  // The institutes offered are those staff rows are kept under.
  void institutesOffered() {
    Window w;
    w.frame->xdlDwg->RefreshList();
    TZfQueryCollection *list = w.frame->xdlDwg->LookupDataSet();
    QCOMPARE(list->RecordCount(), 1);
    QCOMPARE(list->FieldByName(QStringLiteral("IDWGID")).AsInteger(), 601);
  }
};

QTEST_MAIN(TestRAnaPer)
#include "tst_qpaRAnaPer.moc"
