#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/controls/ZfDBCheckBox.h"
#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfDBNumericEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"
#include "host/forms/ZfCampiAggDef.h"
#include "host/frames/ZfCampiAgg.h"
#include "host/frames/ZfFrameOrdGrid.h"
#include "host/interaction/ZfScriptedInteraction.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace ZfTest;

namespace {

// Every value stored, one "field|row|value" per value, whatever its column.
const char *storedValues =
    "SELECT iZfcId, iZfvRecId, COALESCE(CAST(iZfvIntero AS VARCHAR(20)), CAST(CAST(fZfvNumero AS NUMERIC(18, 2)) AS "
    "VARCHAR(30)), "
    "CAST(dZfvData AS VARCHAR(10)), CAST(lZfvFlag AS VARCHAR(1)), sZfvTesto) FROM TZFV_VALORIAGG "
    "ORDER BY iZfvRecId, iZfcId";

}  // namespace

class TestCampiAgg : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> connection;
  std::unique_ptr<TZfScriptedInteraction> user;
  std::unique_ptr<QWidget> window;
  TZfQueryCollection *xqcAnaCA = nullptr;
  TZfDataSource *xdsAnaCA = nullptr;
  TfrZfCampiAgg *frZfCA = nullptr;

  template <class T>
  T *field(int id) {
    return qobject_cast<T *>(frZfCA->FieldControl(id));
  }

  void leave(QWidget *control) {
    control->setFocus();
    QApplication::processEvents();
    field<TZfDBEdit>(1)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }

 private slots:
  void init() {
    db = std::make_unique<ZfTestDatabase>();
    connection = db->Connect();
    exec(connection.get(), "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome) VALUES (9001, 'ROSSI')");
    exec(connection.get(), "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome) VALUES (9002, 'BIANCHI')");
    const char *fields[] = {
        "1, 'TANA_ANAGRAFICHE', 1, 'Scuola di provenienza', 4, 40, 1, NULL",
        "2, 'TANA_ANAGRAFICHE', 1, 'Data di iscrizione', 2, NULL, 2, NULL",
        "3, 'TANA_ANAGRAFICHE', NULL, 'Trasporto', 3, NULL, 3, NULL",
        "4, 'TANA_ANAGRAFICHE', NULL, 'Reddito', 1, NULL, 4, NULL",
        "5, 'TANA_ANAGRAFICHE', 3, 'Mansione', 4, 50, 5, NULL",
        "6, 'TANA_ANAGRAFICHE', 1, 'Fratelli', 0, NULL, 6, CURRENT_TIMESTAMP",
        "7, 'TCLS_CLASSI', 1, 'Aula', 4, 10, 1, NULL",
    };
    for (const char *f : fields)
      exec(connection.get(), QStringLiteral("INSERT INTO TZFC_CAMPIAGG (iZfcId, sZfcTabella, iCagId, sZfcDesc, iZftId, "
                                            "iZfcDim, iZfcOrdine, dDelete) VALUES (%1)")
                                 .arg(QLatin1String(f)));
    TZfSchema::SeedCounters(connection.get());

    user = std::make_unique<TZfScriptedInteraction>();
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    xqcAnaCA = new TZfQueryCollection(window.get());
    xqcAnaCA->SetConnection(connection.get());
    xqcAnaCA->SetCommandText(QStringLiteral("SELECT ana.ianaid FROM tana_anagrafiche ana ORDER BY ana.ianaid"));
    xdsAnaCA = new TZfDataSource(window.get());
    xdsAnaCA->SetDataSet(xqcAnaCA);
    xqcAnaCA->Open();
    frZfCA = new TfrZfCampiAgg(window.get());
    frZfCA->setObjectName(QStringLiteral("frZfCA"));
    layout->addWidget(frZfCA);
    frZfCA->SetDBConnection(connection.get());
    frZfCA->SetDataSource(xdsAnaCA);
    frZfCA->SetFieldRightSpacing(50);
    frZfCA->SetTableName(QStringLiteral("TANA_ANAGRAFICHE"));
    frZfCA->SetAnaCategory(1);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
  }

  void cleanup() {
    window.reset();
    user.reset();
    connection.reset();
    db.reset();
  }

  void showsTheFieldsOfTableAndCategory() {
    QList<int> shown;
    for (const TZfCampoAgg &f : frZfCA->Definitions()) shown << f.Id;
    QCOMPARE(shown, (QList<int>{1, 2, 3, 4}));
    QCOMPARE(field<TZfDBEdit>(1)->maxLength(), 40);
    QVERIFY(field<TZfDBDateEdit>(2));
    QVERIFY(field<TZfDBCheckBox>(3));
    QVERIFY(field<TZfDBNumericEdit>(4) && field<TZfDBNumericEdit>(4)->Decimals());
    QVERIFY(!frZfCA->FieldControl(5) && !frZfCA->FieldControl(6) && !frZfCA->FieldControl(7));
    QVERIFY(!frZfCA->laNessunCampo->isVisible());
    QVERIFY(!frZfCA->xacInsert->isVisible() && !frZfCA->xacNext->isVisible());
  }

  void valuesAreSavedAndReadBack() {
    QTest::keyClicks(field<TZfDBEdit>(1), QStringLiteral("Liceo Fermi"));
    QCOMPARE(frZfCA->xdsMain->State(), TZfDataSource::dsEdit);
    QTest::keyClicks(field<TZfDBDateEdit>(2), QStringLiteral("01/09/2024"));
    field<TZfDBCheckBox>(3)->click();
    QTest::keyClicks(field<TZfDBNumericEdit>(4), QStringLiteral("1234,5"));
    frZfCA->xacPost->trigger();
    QVERIFY(user->MessageTexts().isEmpty());
    QCOMPARE(rows(connection.get(), storedValues),
             QStringLiteral("1|9001|Liceo Fermi 2|9001|2024-09-01 3|9001|1 4|9001|1234.50"));

    xqcAnaCA->Next();
    QCOMPARE(field<TZfDBEdit>(1)->text(), QString());
    QVERIFY(!field<TZfDBCheckBox>(3)->isChecked());
    xqcAnaCA->First();
    QCOMPARE(field<TZfDBEdit>(1)->text(), QStringLiteral("Liceo Fermi"));
    QCOMPARE(field<TZfDBDateEdit>(2)->Date(), QDate(2024, 9, 1));
    QVERIFY(field<TZfDBCheckBox>(3)->isChecked());
    QCOMPARE(field<TZfDBNumericEdit>(4)->text(), QStringLiteral("1234,5"));
  }

  void onlyChangedValuesAreWritten() {
    exec(connection.get(),
         "INSERT INTO TZFV_VALORIAGG (iZfvId, iZfcId, iZfvRecId, sZfvTesto) VALUES (500, 1, 9001, 'Media')");
    exec(connection.get(), "INSERT INTO TZFV_VALORIAGG (iZfvId, iZfcId, iZfvRecId, lZfvFlag) VALUES (501, 3, 9001, 1)");
    frZfCA->xacRefresh->trigger();
    QCOMPARE(field<TZfDBEdit>(1)->text(), QStringLiteral("Media"));
    field<TZfDBEdit>(1)->selectAll();
    QTest::keyClick(field<TZfDBEdit>(1), Qt::Key_Backspace);
    frZfCA->xacPost->trigger();
    QCOMPARE(rows(connection.get(), "SELECT iZfvId, iZfcId FROM TZFV_VALORIAGG"), QStringLiteral("501|3"));
  }

  void aRefusedDateIsNotSaved() {
    QTest::keyClicks(field<TZfDBDateEdit>(2), QStringLiteral("31/09/2024"));
    leave(field<TZfDBDateEdit>(2));
    QCOMPARE(user->MessageTexts(),
             QStringList{QStringLiteral("La data 31/09/2024 non esiste: settembre 2024 ha 30 giorni.")});
    frZfCA->xacPost->trigger();
    QCOMPARE(frZfCA->xdsMain->State(), TZfDataSource::dsEdit);
    QCOMPARE(rows(connection.get(), "SELECT COUNT(*) FROM TZFV_VALORIAGG"), QStringLiteral("0"));
  }

  void leavingTheRowWithChangesAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("save") << IDYES << "1|9001|Liceo";
    QTest::newRow("discard") << IDNO << "";
  }

  void leavingTheRowWithChangesAsks() {
    QFETCH(int, answer);
    QFETCH(QString, stored);
    QTest::keyClicks(field<TZfDBEdit>(1), QStringLiteral("Liceo"));
    user->QueueAnswer(answer);
    xqcAnaCA->Next();
    QCOMPARE(user->MessageTexts().size(), 1);
    QCOMPARE(frZfCA->xdsMain->State(), TZfDataSource::dsBrowse);
    QCOMPARE(field<TZfDBEdit>(1)->text(), QString());
    QCOMPARE(rows(connection.get(), storedValues), stored);
  }

  void aRowBeingInsertedHasNoValuesYet() {
    xqcAnaCA->SetAutoBuildSQL(true);
    xqcAnaCA->Close();
    xqcAnaCA->Open();
    xqcAnaCA->Insert();
    QVERIFY(!frZfCA->xqcCampiAgg->Active());
    QVERIFY(field<TZfDBEdit>(1)->isReadOnly());
    xqcAnaCA->Cancel();
    QVERIFY(frZfCA->xqcCampiAgg->Active());
  }

  void definitionsEditorAddsAField() {
    user->QueueModal([&](QDialog *dialog) {
      auto *editor = qobject_cast<TfmZfCampiAggDef *>(dialog);
      if (!editor || editor->xqcCampiAggDef->RecordCount() != 2) return IDCANCEL;  // the fields of category 1
      editor->frCampiAggDef->xacInsert->trigger();
      QTest::keyClicks(editor->xdesZfcDesc, QStringLiteral("Note"));
      editor->xdliZftId->SetKeyValue(0);
      editor->frCampiAggDef->xacPost->trigger();
      return IDOK;
    });
    frZfCA->acDefinizioni->trigger();
    QVERIFY(user->MessageTexts().isEmpty());
    QCOMPARE(rows(connection.get(),
                  "SELECT sZfcTabella, iCagId, iZftId, iZfcOrdine FROM TZFC_CAMPIAGG WHERE sZfcDesc = 'Note'"),
             QStringLiteral("TANA_ANAGRAFICHE|1|0|3"));
    QCOMPARE(frZfCA->Definitions().size(), size_t(5));
    const auto added = std::find_if(frZfCA->Definitions().begin(), frZfCA->Definitions().end(),
                                    [](const TZfCampoAgg &f) { return f.Caption == QLatin1String("Note"); });
    QVERIFY(added != frZfCA->Definitions().end());
    QVERIFY(qobject_cast<TZfDBNumericEdit *>(frZfCA->FieldControl(added->Id)));
  }
};

QTEST_MAIN(TestCampiAgg)
#include "tst_campiagg.moc"
