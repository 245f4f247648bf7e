#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/controls/ZfDBCheckBox.h"
#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBFreeLookupEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfDBNumericEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfChangeNotices.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfSharedLists.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/forms/ZfSearch.h"
#include "host/frames/ZfFrameDBRWGrid.h"
#include "host/interaction/ZfScriptedInteraction.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFormLayout>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace ZfTest;

namespace {

// A person editor as the registry frames build one: a list with a detail page of data-aware controls.
class TfrTstPersone : public TfrZfDBRWGrid {
 public:
  explicit TfrTstPersone(QWidget *owner) : TfrZfDBRWGrid(owner) {
    setObjectName(QStringLiteral("frTstPersone"));
    auto *form = new QFormLayout(tsDetail);
    xdeCognome = add<TZfDBEdit>(form, "xdeCognome", "SANACOGNOME");
    xdeCognome->SetCharCase(ecUpperCase);
    xdeNome = add<TZfDBEdit>(form, "xdeNome", "SANANOME");
    xdeDataNascita = add<TZfDBDateEdit>(form, "xdeDataNascita", "DANANASCITA");
    xdlSex = add<TZfDBLookupEdit>(form, "xdlSex", "ISEXID");
    xdlSex->SetListSQL(QStringLiteral("SELECT sex.ISEXID, sex.SSEXLDESC FROM TSEX_SESSO sex WHERE (##WHERE##)"));
    xdlSex->SetKeyField(QStringLiteral("sex.ISEXID"));
    xdlSex->SetListField(QStringLiteral("SSEXLDESC"));
    xdcPrivacy = add<TZfDBCheckBox>(form, "xdcPrivacy", "LANACONSPRIVACY");
    xdeVom = add<TZfDBNumericEdit>(form, "xdeVom", "IVOMID");
    grFrame->AddColumn(QStringLiteral("SANACOGNOME"), QStringLiteral("Cognome"));
    grFrame->AddColumn(QStringLiteral("SANANOME"), QStringLiteral("Nome"));
  }

  template <class T>
  T *add(QFormLayout *form, const char *name, const char *field) {
    auto *control = new T(tsDetail);
    control->setObjectName(QLatin1String(name));
    control->SetDataField(QLatin1String(field));
    control->SetDataSource(xdsMain);
    form->addRow(QLatin1String(name), control);
    return control;
  }

  TZfDBEdit *xdeCognome, *xdeNome;
  TZfDBDateEdit *xdeDataNascita;
  TZfDBLookupEdit *xdlSex;
  TZfDBCheckBox *xdcPrivacy;
  TZfDBNumericEdit *xdeVom;
};

}  // namespace

class TestControls : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> connection;
  std::unique_ptr<TZfScriptedInteraction> user;
  std::unique_ptr<QWidget> window;
  TZfQueryCollection *xqcPersone = nullptr;
  TfrTstPersone *frame = nullptr;

  QString stored(const QString &column, int id) {
    return scalar(connection.get(),
                  QStringLiteral("SELECT %1 FROM TANA_ANAGRAFICHE WHERE iAnaId = %2").arg(column).arg(id))
        .toString();
  }

  // Leaves a control as the user does, by moving the focus to another one.
  void leave(QWidget *control) {
    control->setFocus();
    QApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), control);
    frame->xdeNome->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }

  void retype(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }

 private slots:
  void init() {
    db = std::make_unique<ZfTestDatabase>();
    connection = db->Connect();
    exec(connection.get(),
         "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, lAnaConsPrivacy) "
         "VALUES (9001, 'BIANCHI', 'ANNA', '2010-03-15', 2, 0)");
    exec(connection.get(),
         "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, lAnaConsPrivacy) "
         "VALUES (9002, 'ROSSI', 'MARIO', '2009-11-02', 1, 1)");
    user = std::make_unique<TZfScriptedInteraction>();
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    frame = new TfrTstPersone(window.get());
    layout->addWidget(frame);
    xqcPersone = new TZfQueryCollection(window.get());
    xqcPersone->setObjectName(QStringLiteral("xqcPersone"));
    xqcPersone->SetConnection(connection.get());
    xqcPersone->SetAutoBuildSQL(true);
    xqcPersone->SetCommandText(QStringLiteral(
        "SELECT ana.iAnaId, ana.sAnaCognome, ana.sAnaNome, ana.dAnaNascita, ana.iSexId, ana.lAnaConsPrivacy, "
        "ana.iVomId FROM TANA_ANAGRAFICHE ana ORDER BY ana.sAnaCognome"));
    frame->SetDataSet(xqcPersone);
    frame->OpenFrameDatasets();
    frame->ShowDetail();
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

  void typedTextReachesTheDatabase() {
    QCOMPARE(frame->findChild<TZfDBEdit *>(QStringLiteral("xdeCognome"))->text(), QStringLiteral("BIANCHI"));
    retype(frame->xdeCognome, QStringLiteral("verdi"));
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsEdit);
    QCOMPARE(frame->xdeCognome->text(), QStringLiteral("VERDI"));
    QCOMPARE(stored("sAnaCognome", 9001), QStringLiteral("BIANCHI"));
    frame->xacPost->trigger();
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsBrowse);
    QCOMPARE(stored("sAnaCognome", 9001), QStringLiteral("VERDI"));
    QVERIFY(user->MessageTexts().isEmpty());
  }

  void lengthFollowsTheColumn() { QCOMPARE(frame->xdeCognome->maxLength(), 100); }

  void cancelRestores() {
    retype(frame->xdeNome, QStringLiteral("GIULIA"));
    frame->xdcPrivacy->click();
    QVERIFY(frame->xdcPrivacy->isChecked());
    frame->xacCancel->trigger();
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsBrowse);
    QCOMPARE(frame->xdeNome->text(), QStringLiteral("ANNA"));
    QVERIFY(!frame->xdcPrivacy->isChecked());
    QCOMPARE(stored("sAnaNome", 9001), QStringLiteral("ANNA"));
  }

  void failedSaveKeepsWhatWasTyped() {
    retype(frame->xdeNome, QStringLiteral("GIULIA"));
    retype(frame->xdeCognome, QString());  // the surname is required by the table
    frame->xacPost->trigger();
    QCOMPARE(user->MessageTexts().size(), 1);
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsEdit);
    QCOMPARE(frame->xdeNome->text(), QStringLiteral("GIULIA"));
    QCOMPARE(stored("sAnaNome", 9001), QStringLiteral("ANNA"));
    retype(frame->xdeCognome, QStringLiteral("NERI"));
    frame->xacPost->trigger();
    QCOMPARE(stored("sAnaNome", 9001), QStringLiteral("GIULIA"));
    QCOMPARE(stored("sAnaCognome", 9001), QStringLiteral("NERI"));
  }

  void silentAbortShowsNothing() {
    xqcPersone->ZfBeforeExec = [](TZfQueryProp &, bool &, bool &) { ZfAbort(); };
    retype(frame->xdeNome, QStringLiteral("GIULIA"));
    frame->xacPost->trigger();
    QVERIFY(user->History().isEmpty());
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsEdit);
    QCOMPARE(frame->xdeNome->text(), QStringLiteral("GIULIA"));
    QCOMPARE(stored("sAnaNome", 9001), QStringLiteral("ANNA"));
  }

  void impossibleDateIsRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("31 april") << "31/04/2023"
                              << "La data 31/04/2023 non esiste: aprile 2023 ha 30 giorni.";
    QTest::newRow("29 february, common year") << "29/02/2023"
                                              << "La data 29/02/2023 non esiste: febbraio 2023 ha 28 giorni.";
    QTest::newRow("month 13") << "01/13/2023"
                              << "La data 01/13/2023 non esiste: i mesi vanno da 1 a 12.";
    QTest::newRow("two-digit year")
        << "01/02/23"
        << "\"01/02/23\" non è una data: scriverla come gg/mm/aaaa, con l'anno di quattro cifre.";
  }

  void impossibleDateIsRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    retype(frame->xdeDataNascita, typed);
    leave(frame->xdeDataNascita);
    QCOMPARE(user->MessageTexts(), QStringList{message});
    QCOMPARE(QApplication::focusWidget(), frame->xdeDataNascita);
    QCOMPARE(frame->xdeDataNascita->text(), typed);
    QCOMPARE(xqcPersone->FieldByName(QStringLiteral("DANANASCITA")).AsDate(), QDate(2010, 3, 15));
    // Saving meets the same refusal: nothing is written.
    frame->xacPost->trigger();
    QCOMPARE(user->MessageTexts().size(), 2);
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsEdit);
    QCOMPARE(stored("dAnaNascita", 9001), QStringLiteral("2010-03-15"));
  }

  void possibleDateIsSaved() {
    retype(frame->xdeDataNascita, QStringLiteral("29/02/2024"));
    leave(frame->xdeDataNascita);
    QVERIFY(user->MessageTexts().isEmpty());
    QCOMPARE(QApplication::focusWidget(), frame->xdeNome);
    frame->xacPost->trigger();
    QCOMPARE(stored("dAnaNascita", 9001), QStringLiteral("2024-02-29"));
  }

  void dateValidationHandlerRefuses() {
    frame->xdeDataNascita->OnValidate = [](QWidget *sender, bool &valid, QString &message) {
      valid = static_cast<TZfDBDateEdit *>(sender)->Date().year() >= 2000;
      if (!valid) message = QStringLiteral("Nato prima del 2000.");
    };
    retype(frame->xdeDataNascita, QStringLiteral("01/01/1999"));
    leave(frame->xdeDataNascita);
    QCOMPARE(user->MessageTexts(), QStringList{QStringLiteral("Nato prima del 2000.")});
    QCOMPARE(QApplication::focusWidget(), frame->xdeDataNascita);
    retype(frame->xdeDataNascita, QStringLiteral("01/01/2001"));
    frame->xacPost->trigger();
    QCOMPARE(stored("dAnaNascita", 9001), QStringLiteral("2001-01-01"));
  }

  void calendarOnF8() {
    frame->xdeDataNascita->setFocus();
    QTest::keyClick(frame->xdeDataNascita, Qt::Key_F8);
    QCalendarWidget *calendar = frame->xdeDataNascita->Calendar();
    QVERIFY(calendar && calendar->isVisible());
    QCOMPARE(calendar->selectedDate(), QDate(2010, 3, 15));
    emit calendar->clicked(QDate(2010, 3, 20));
    QVERIFY(!calendar->isVisible());
    QCOMPARE(frame->xdeDataNascita->text(), QStringLiteral("20/03/2010"));
    frame->xacPost->trigger();
    QCOMPARE(stored("dAnaNascita", 9001), QStringLiteral("2010-03-20"));
  }

  void checkBoxWritesItsValues() {
    QVERIFY(!frame->xdcPrivacy->isChecked());
    frame->xdcPrivacy->setFocus();
    QTest::keyClick(frame->xdcPrivacy, Qt::Key_Space);
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsEdit);
    frame->xacPost->trigger();
    QCOMPARE(stored("lAnaConsPrivacy", 9001), QStringLiteral("1"));
  }

  void newRecordTakesDefaults() {
    frame->xdcPrivacy->SetDefaultChecked(true);
    frame->xdlSex->SetDefaultValue(3);
    frame->xacInsert->trigger();
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsInsert);
    QVERIFY(frame->xdcPrivacy->isChecked());
    QCOMPARE(frame->xdlSex->text(), QStringLiteral("Non specificato"));
    QTest::keyClicks(frame->xdeCognome, QStringLiteral("gialli"));
    frame->xacPost->trigger();
    QCOMPARE(scalar(connection.get(),
                    "SELECT lAnaConsPrivacy || '/' || iSexId FROM TANA_ANAGRAFICHE "
                    "WHERE sAnaCognome = 'GIALLI'")
                 .toString(),
             QStringLiteral("1/3"));
  }

  void numericEditChecksItsEntry() {
    retype(frame->xdeVom, QStringLiteral("-"));
    leave(frame->xdeVom);
    QCOMPARE(user->MessageTexts(), QStringList{QStringLiteral("\"-\" non è un numero.")});
    retype(frame->xdeVom, QStringLiteral("2"));
    frame->xacPost->trigger();
    QCOMPARE(stored("iVomId", 9001), QStringLiteral("2"));
  }

  void lookupShowsTheKeysText() {
    QSignalSpy changes(frame->xdlSex->DataLink(), &TZfDataLink::ValueChanged);
    int fkChanges = 0;
    frame->xdlSex->OnChangeFKValue = [&](TZfDBLookupEdit *) { ++fkChanges; };
    QCOMPARE(frame->xdlSex->text(), QStringLiteral("Femmina"));
    QCOMPARE(frame->xdlSex->KeyValue().toInt(), 2);
    xqcPersone->Next();
    QCOMPARE(frame->xdlSex->text(), QStringLiteral("Maschio"));
    QCOMPARE(frame->xdlSex->LookupDataSet()->FieldByName(QStringLiteral("SSEXLDESC")).AsString(),
             QStringLiteral("Maschio"));
    QCOMPARE(fkChanges, 1);
    QCOMPARE(changes.count(), 1);
  }

  // A key shown again (the row re-read after a save, a refresh) is not read from the database again; another key is.
  void lookupReadsAKeyOnce() {
    int reads = 0;
    frame->xdlSex->LookupDataSet()->AfterOpen = [&](TZfQueryCollection *) { ++reads; };
    xqcPersone->Refresh();
    QCOMPARE(frame->xdlSex->text(), QStringLiteral("Femmina"));
    QCOMPARE(reads, 0);
    xqcPersone->Next();
    QCOMPARE(frame->xdlSex->text(), QStringLiteral("Maschio"));
    QCOMPARE(reads, 1);
    frame->xdlSex->LookupDataSet()->AfterOpen = nullptr;
  }

  void lookupF8OpensTheSearchOnTheKey() {
    bool checked = false;
    user->QueueModal([&](QDialog *dialog) {
      auto *form = qobject_cast<TfmZfSearch *>(dialog);
      if (!form) return IDCANCEL;
      TZfQueryCollection *rows = form->GetDataSet();
      checked = rows->FieldByName(QStringLiteral("ISEXID")).AsInteger() == 2 && form->grSearch->ColumnCount() == 1 &&
                form->grSearch->Columns(0).FieldName == QLatin1String("SSEXLDESC");
      QTest::keyClicks(form->edValue, QStringLiteral("mas"));
      return rows->FieldByName(QStringLiteral("ISEXID")).AsInteger() == 1 ? IDOK : IDCANCEL;
    });
    frame->xdlSex->setFocus();
    QTest::keyClick(frame->xdlSex, Qt::Key_F8);
    QVERIFY(checked);
    QCOMPARE(frame->xdlSex->text(), QStringLiteral("Maschio"));
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsEdit);
    frame->xacPost->trigger();
    QCOMPARE(stored("iSexId", 9001), QStringLiteral("1"));
  }

  void lookupSearchQueryCanBeRewritten() {
    QString seen;
    frame->xdlSex->OnSetSearchQuery = [](TZfDBLookupEdit *, IZfSearchDialog *, QString &query) {
      query.replace(QStringLiteral("##WHERE##"), QStringLiteral("(sex.ISEXID < 3)"));
    };
    user->QueueModal([&](QDialog *dialog) {
      auto *form = qobject_cast<TfmZfSearch *>(dialog);
      seen = form->GetDataSet()->CommandText();
      return form->GetDataSet()->RecordCount() == 2 ? IDCANCEL : IDABORT;
    });
    frame->xdlSex->ShowSearchForm();
    QCOMPARE(user->Last().answer, IDCANCEL);
    QVERIFY(seen.contains(QLatin1String("(sex.ISEXID < 3)")));
    QVERIFY(seen.endsWith(QLatin1String("ORDER BY 2")));
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsBrowse);
  }

  void lookupTypingFindsTheRow() {
    frame->xdlSex->setFocus();
    frame->xdlSex->selectAll();
    QTest::keyClicks(frame->xdlSex, QStringLiteral("mas"));
    QCOMPARE(frame->xdlSex->text(), QStringLiteral("Maschio"));
    QCOMPARE(frame->xdlSex->selectedText(), QStringLiteral("chio"));
    leave(frame->xdlSex);
    QVERIFY(user->MessageTexts().isEmpty());
    QCOMPARE(xqcPersone->FieldByName(QStringLiteral("ISEXID")).AsInteger(), 1);
  }

  void lookupRefusesTextOfNoRow() {
    frame->xdlSex->setFocus();
    frame->xdlSex->selectAll();
    QTest::keyClicks(frame->xdlSex, QStringLiteral("xyz"));
    leave(frame->xdlSex);
    QCOMPARE(user->MessageTexts(), QStringList{QStringLiteral("\"xyz\" non è tra i valori dell'elenco.")});
    QCOMPARE(QApplication::focusWidget(), frame->xdlSex);
    QCOMPARE(xqcPersone->FieldByName(QStringLiteral("ISEXID")).AsInteger(), 2);
  }

  void lookupRefreshListReadsTheWholeList() {
    exec(connection.get(), "INSERT INTO TSEX_SESSO (iSexId, sSexLDesc) VALUES (4, 'Altro')");
    frame->xdlSex->RefreshList();
    QCOMPARE(frame->xdlSex->LookupDataSet()->RecordCount(), 4);
    QCOMPARE(frame->xdlSex->LookupDataSet()->FieldByName(QStringLiteral("ISEXID")).AsInteger(), 2);
    QCOMPARE(frame->xdlSex->text(), QStringLiteral("Femmina"));
  }

  // A whole list without parameters is read once per connection for every control that shows it, and read again
  // after a save commits rows of a table it reads, or when a control asks for it again.
  void aWholeListIsReadOncePerConnection() {
    const QString sql = QStringLiteral("SELECT sex.ISEXID, sex.SSEXLDESC FROM TSEX_SESSO sex WHERE (1=1)");
    TZfQueryCollection *first = TZfSharedLists::Rows(connection.get(), sql);
    const int rows = first->RecordCount();
    exec(connection.get(), "INSERT INTO TSEX_SESSO (iSexId, sSexLDesc) VALUES (7, 'Settimo')");
    QCOMPARE(TZfSharedLists::Rows(connection.get(), sql), first);
    QCOMPARE(first->RecordCount(), rows);
    TZfChangeNotices::Instance().Committed({QStringLiteral("TANA_ANAGRAFICHE")});
    QTest::qWait(1);
    QCOMPARE(TZfSharedLists::Rows(connection.get(), sql)->RecordCount(), rows);
    TZfChangeNotices::Instance().Committed({QStringLiteral("tsex_sesso")});
    QTest::qWait(1);
    QCOMPARE(TZfSharedLists::Rows(connection.get(), sql)->RecordCount(), rows + 1);
    exec(connection.get(), "DELETE FROM TSEX_SESSO WHERE iSexId = 7");
    QCOMPARE(TZfSharedLists::Rows(connection.get(), sql, true)->RecordCount(), rows);
  }

  void freeLookupTakesTextFromTheList() {
    auto *xdfNome = new TZfDBFreeLookupEdit(frame->tsDetail);
    xdfNome->setObjectName(QStringLiteral("xdfNome"));
    xdfNome->SetListSQL(QStringLiteral("SELECT DISTINCT ana.sAnaNome FROM TANA_ANAGRAFICHE ana WHERE (##WHERE##)"));
    xdfNome->SetDataField(QStringLiteral("SANANOME"));
    xdfNome->SetDataSource(frame->xdsMain);
    xdfNome->show();
    QString startedFrom;
    user->QueueModal([&](QDialog *dialog) {
      auto *form = qobject_cast<TfmZfSearch *>(dialog);
      startedFrom = form->edValue->text();
      form->edValue->clear();
      QTest::keyClicks(form->edValue, QStringLiteral("mar"));
      return IDOK;
    });
    xdfNome->setFocus();
    QTest::keyClick(xdfNome, Qt::Key_F8);
    QCOMPARE(startedFrom, QStringLiteral("ANNA"));
    QCOMPARE(xdfNome->text(), QStringLiteral("MARIO"));
    QCOMPARE(frame->xdeNome->text(), QStringLiteral("MARIO"));
    frame->xacPost->trigger();
    QCOMPARE(stored("sAnaNome", 9001), QStringLiteral("MARIO"));
  }

  void readOnlySourceRefusesTyping() {
    frame->xdsMain->SetReadOnly(true);
    xqcPersone->Refresh();
    QVERIFY(frame->xdeCognome->isReadOnly());
    QTest::keyClicks(frame->xdeCognome, QStringLiteral("X"));
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsBrowse);
    QCOMPARE(frame->xdeCognome->text(), QStringLiteral("BIANCHI"));
  }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
