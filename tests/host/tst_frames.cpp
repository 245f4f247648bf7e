#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfEditMarks.h"
#include "host/data/ZfWorkstations.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/forms/ZfChildDB.h"
#include "host/frames/ZfFrameDBROGrid.h"
#include "host/frames/ZfFrameDBRWGridAna.h"
#include "host/frames/ZfFrameOrdGrid.h"
#include "host/frames/ZfFrameVuoto.h"
#include "host/interaction/ZfScriptedInteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace ZfTest;

namespace {

const QString sections = QStringLiteral(
    "SELECT sez.iSezId, sez.sSezLDesc, sez.sSezSDesc, sez.dDelete, sez.iLocked FROM TSEZ_SEZIONI sez "
    "WHERE sez.dDelete IS NULL ORDER BY sez.sSezLDesc");

// The names of the record actions that are enabled.
QString enabled(TfrZfDBRW *frame) {
  QStringList names;
  for (TZfRecordAction *a :
       {frame->xacFirst, frame->xacPrior, frame->xacNext, frame->xacLast, frame->xacInsert, frame->xacDelete,
        frame->xacEdit, frame->xacPost, frame->xacCancel, frame->xacRefresh, frame->xacTrash})
    if (a->isEnabled()) names << a->objectName().mid(3).toLower();
  return names.join(QLatin1Char(' '));
}

// A section editor: the list, and the description in the detail.
class TfrTstSezioni : public TfrZfDBRWGridAna {
 public:
  explicit TfrTstSezioni(QWidget *owner) : TfrZfDBRWGridAna(owner) {
    auto *form = new QFormLayout(tsDetail);
    xdesSezLDesc = new TZfDBEdit(tsDetail);
    xdesSezLDesc->setObjectName(QStringLiteral("xdesSezLDesc"));
    xdesSezLDesc->SetDataField(QStringLiteral("sSezLDesc"));
    xdesSezLDesc->SetDataSource(xdsMain);
    form->addRow(QStringLiteral("Descrizione"), xdesSezLDesc);
    grFrame->AddColumn(QStringLiteral("sSezLDesc"), QStringLiteral("Descrizione"));
  }
  TZfDBEdit *xdesSezLDesc;
};

}  // namespace

class TestFrames : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> connection;
  std::unique_ptr<TZfScriptedInteraction> user;
  std::unique_ptr<QWidget> window;
  TZfQueryCollection *xqcSezioni = nullptr;
  TfrTstSezioni *frame = nullptr;

  int sectionCount() {
    return scalar(connection.get(), "SELECT COUNT(*) FROM TSEZ_SEZIONI WHERE dDelete IS NULL").toInt();
  }

 private slots:
  void init() {
    db = std::make_unique<ZfTestDatabase>();
    connection = db->Connect();
    exec(connection.get(), "INSERT INTO TSEZ_SEZIONI (iSezId, sSezLDesc, sSezSDesc) VALUES (9001, 'ALFA', 'A')");
    exec(connection.get(), "INSERT INTO TSEZ_SEZIONI (iSezId, sSezLDesc, sSezSDesc) VALUES (9002, 'BETA', 'B')");
    exec(connection.get(), "INSERT INTO TSEZ_SEZIONI (iSezId, sSezLDesc, sSezSDesc) VALUES (9003, 'GAMMA', 'C')");
    user = std::make_unique<TZfScriptedInteraction>();
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    frame = new TfrTstSezioni(window.get());
    layout->addWidget(frame);
    xqcSezioni = new TZfQueryCollection(window.get());
    xqcSezioni->setObjectName(QStringLiteral("xqcSezioni"));
    xqcSezioni->SetConnection(connection.get());
    xqcSezioni->SetAutoBuildSQL(true);
    xqcSezioni->SetConfirmations(zcTrash | zcDelete);
    xqcSezioni->SetCommandText(sections);
    frame->SetDataSet(xqcSezioni);
    frame->OpenFrameDatasets();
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

  void actionStates_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("expected");
    QTest::newRow("browse, first row") << "first"
                                       << "next last insert delete edit refresh trash";
    QTest::newRow("browse, last row") << "last"
                                      << "first prior insert delete edit refresh trash";
    QTest::newRow("insert") << "insert"
                            << "post cancel";
    // While editing, Aggiorna reads the row again and puts the user's changes back on it.
    QTest::newRow("edit started by typing") << "typed"
                                            << "post cancel refresh";
    QTest::newRow("empty list") << "empty"
                                << "insert refresh";
    QTest::newRow("edit locked") << "editLocked"
                                 << "next last insert delete refresh trash";
    QTest::newRow("no statements") << "readOnly"
                                   << "next last refresh";
  }

  void actionStates() {
    QFETCH(QString, situation);
    QFETCH(QString, expected);
    if (situation == QLatin1String("last")) frame->xacLast->trigger();
    if (situation == QLatin1String("insert")) frame->xacInsert->trigger();
    if (situation == QLatin1String("typed")) {
      frame->ShowDetail();
      QTest::keyClicks(frame->xdesSezLDesc, QStringLiteral("X"));
    }
    if (situation == QLatin1String("empty")) {
      exec(connection.get(), "DELETE FROM TSEZ_SEZIONI");
      frame->xacRefresh->trigger();
    }
    if (situation == QLatin1String("editLocked")) {
      frame->xacEdit->SetLocked(true);
      frame->ShowDetail();
      QTest::keyClicks(frame->xdesSezLDesc, QStringLiteral("X"));
      QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsBrowse);
    }
    if (situation == QLatin1String("readOnly")) {
      xqcSezioni->Close();
      xqcSezioni->SetAutoBuildSQL(false);
      xqcSezioni->SQLInsert().Clear();
      xqcSezioni->SQLUpdate().Clear();
      xqcSezioni->SQLDelete().Clear();
      xqcSezioni->Open();
    }
    QCOMPARE(enabled(frame), expected);
  }

  void insertShowsTheDetail() {
    frame->ShowGrid();
    frame->xacInsert->trigger();
    QCOMPARE(frame->pcMain->currentWidget(), frame->tsDetail);
    QCOMPARE(QApplication::focusWidget(), frame->xdesSezLDesc);
    QTest::keyClicks(frame->xdesSezLDesc, QStringLiteral("DELTA"));
    frame->xacPost->trigger();
    QCOMPARE(sectionCount(), 4);
    QCOMPARE(xqcSezioni->FieldByName(QStringLiteral("sSezLDesc")).AsString(), QStringLiteral("DELTA"));
  }

  void enterOpensTheDetail() {
    frame->ShowGrid();
    frame->grFrame->setFocus();
    QTest::keyClick(frame->grFrame, Qt::Key_Down);
    QCOMPARE(xqcSezioni->RecordNo(), 2);
    QTest::keyClick(frame->grFrame, Qt::Key_Return);
    QCOMPARE(frame->pcMain->currentWidget(), frame->tsDetail);
    QCOMPARE(frame->xdesSezLDesc->text(), QStringLiteral("BETA"));
  }

  void reloadAndReapplyAfterARefusal_data() {
    QTest::addColumn<QString>("other");    // what another workstation saved meanwhile
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("saved");   // description and short name after the second save
    QTest::newRow("another field") << "sSezSDesc = 'Z'" << QList<int>{IDRETRY} << "ALFAX|Z";
    QTest::newRow("same field, mine kept") << "sSezLDesc = 'ALTRO'" << QList<int>{IDRETRY, IDYES} << "ALFAX|A";
    QTest::newRow("same field, theirs kept") << "sSezLDesc = 'ALTRO'" << QList<int>{IDRETRY, IDNO} << "ALTRO|A";
  }

  // The refusal offers "Ricarica e riapplica": the row read again with the typed field put back, a clash asked.
  void reloadAndReapplyAfterARefusal() {
    QFETCH(QString, other);
    QFETCH(QList<int>, answers);
    QFETCH(QString, saved);
    frame->xacEdit->trigger();
    QTest::keyClicks(frame->xdesSezLDesc, QStringLiteral("X"));
    auto second = db->Connect();
    exec(second.get(), QStringLiteral("UPDATE TSEZ_SEZIONI SET %1 WHERE iSezId = 9001").arg(other));
    for (int answer : answers) user->QueueAnswer(answer);
    frame->xacPost->trigger();
    const QStringList texts = user->MessageTexts();
    QCOMPARE(texts.size(), answers.size());
    QVERIFY2(texts.first().contains(QStringLiteral("\"Ricarica e riapplica\"")), qPrintable(texts.first()));
    QCOMPARE(user->Messages().first().buttons, (QList<int>{IDRETRY, IDCANCEL}));
    if (answers.size() > 1) {
      QVERIFY2(texts.first().contains(QStringLiteral("Descrizione (ora \"ALTRO\")")), qPrintable(texts.first()));
      QCOMPARE(texts.last(), QStringLiteral("Anche l'altro utente ha cambiato Descrizione: qui è \"ALFAX\", l'altro "
                                            "utente ha salvato \"ALTRO\". Quale valore tenere?"));
    }
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsEdit);
    frame->xacPost->trigger();
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsBrowse);
    QCOMPARE(ZfTest::rows(connection.get(), QStringLiteral("SELECT sSezLDesc, sSezSDesc FROM TSEZ_SEZIONI WHERE iSezId = 9001")),
             saved);
  }

  // Another desk is editing the row: starting the edit shows who since when beside the form, and the save goes on.
  void anEditElsewhereIsShownBesideTheForm() {
    auto second = db->Connect();
    TZfWorkstations::Register(connection.get(), QStringLiteral("segreteria"));
    TZfWorkstations::Register(second.get(), QStringLiteral("segreteria"));
    xqcSezioni->SetEditNotice(true);
    xqcSezioni->SetRowName(QStringLiteral("questa sezione"));
    QVERIFY(xqcSezioni->Locate(QStringLiteral("iSezId"), 9001));
    TZfEditMarks::Begin(second.get(), QStringLiteral("TSEZ_SEZIONI"), QStringLiteral("9001"));
    frame->xacEdit->trigger();
    QVERIFY(!frame->laEditedElsewhere->isHidden());
    QVERIFY2(frame->laEditedElsewhere->text().startsWith(QStringLiteral("%1 sta modificando questa sezione dalle ")
                                                             .arg(second->UserName().toUpper())),
             qPrintable(frame->laEditedElsewhere->text()));
    QTest::keyClicks(frame->xdesSezLDesc, QStringLiteral("X"));
    frame->xacPost->trigger();
    QVERIFY(user->MessageTexts().isEmpty());
    QVERIFY(frame->laEditedElsewhere->isHidden());
    QCOMPARE(ZfTest::rows(connection.get(), QStringLiteral("SELECT sSezLDesc FROM TSEZ_SEZIONI WHERE iSezId = 9001")),
             QStringLiteral("ALFAX"));
  }

  void deleteAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("left");
    QTest::newRow("no") << IDNO << 3;
    QTest::newRow("yes") << IDYES << 2;
  }

  void deleteAsksFirst() {
    QFETCH(int, answer);
    QFETCH(int, left);
    user->QueueAnswer(answer);
    frame->xacDelete->trigger();
    QCOMPARE(user->MessageTexts(), QStringList{QStringLiteral("Eliminare definitivamente la riga corrente?")});
    QCOMPARE(sectionCount(), left);
    QCOMPARE(xqcSezioni->RecordCount(), left);
  }

  void deleteWithoutConfirmation() {
    xqcSezioni->SetConfirmations(zcTrash);
    frame->xacDelete->trigger();
    QVERIFY(user->MessageTexts().isEmpty());
    QCOMPARE(sectionCount(), 2);
  }

  void trashStampsTheRow() {
    user->QueueAnswer(IDYES);
    frame->xacTrash->trigger();
    QCOMPARE(user->MessageTexts(), QStringList{QStringLiteral("Spostare nel cestino la riga corrente?")});
    QVERIFY(!scalar(connection.get(), "SELECT dDelete FROM TSEZ_SEZIONI WHERE iSezId = 9001").isNull());
    QCOMPARE(xqcSezioni->RecordCount(), 2);
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsBrowse);
  }

  void leavingAChangedRowAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("stored");
    QTest::newRow("cancel: stay") << IDCANCEL << 1 << TZfDataSource::dsEdit << "ALFA";
    QTest::newRow("no: discard") << IDNO << 2 << TZfDataSource::dsBrowse << "ALFA";
    QTest::newRow("yes: save") << IDYES << 2 << TZfDataSource::dsBrowse << "ALFA PRIMA";
  }

  void leavingAChangedRowAsks() {
    QFETCH(int, answer);
    QFETCH(int, row);
    QFETCH(int, state);
    QFETCH(QString, stored);
    frame->ShowDetail();
    frame->xdesSezLDesc->setFocus();
    frame->xdesSezLDesc->end(false);
    QTest::keyClicks(frame->xdesSezLDesc, QStringLiteral(" PRIMA"));
    user->QueueAnswer(answer);
    frame->ShowGrid();
    frame->grFrame->setCurrentIndex(frame->grFrame->model()->index(1, 0));
    QCOMPARE(user->Messages().size(), 1);
    QCOMPARE(user->Messages().first().buttons, (QList<int>{IDYES, IDNO, IDCANCEL}));
    QCOMPARE(xqcSezioni->RecordNo(), row);
    QCOMPARE(frame->grFrame->currentIndex().row(), row - 1);
    QCOMPARE(frame->xdsMain->State(), state);
    QCOMPARE(scalar(connection.get(), "SELECT sSezLDesc FROM TSEZ_SEZIONI WHERE iSezId = 9001").toString(), stored);
  }

  void unchangedRowIsLeftSilently() {
    frame->xacEdit->trigger();
    frame->ShowGrid();
    frame->grFrame->setCurrentIndex(frame->grFrame->model()->index(2, 0));
    QVERIFY(user->MessageTexts().isEmpty());
    QCOMPARE(xqcSezioni->RecordNo(), 3);
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsBrowse);
  }

  void typingInTheGridSearchesTheSortedColumn() {
    frame->grFrame->AddColumn(QStringLiteral("sSezSDesc"), QStringLiteral("Sigla"));
    frame->grFrame->AddColsIndex(0, QStringLiteral("sSezLDesc"));
    frame->grFrame->AddColsIndex(1, QStringLiteral("sSezSDesc"), QStringLiteral("sSezSDesc"));
    frame->ShowGrid();
    frame->grFrame->TitleClick(0);
    QTest::keyClicks(frame->grFrame, QStringLiteral("ga"));
    QCOMPARE(xqcSezioni->FieldByName(QStringLiteral("sSezLDesc")).AsString(), QStringLiteral("GAMMA"));
    QCOMPARE(frame->grFrame->currentIndex().row(), 2);
    frame->grFrame->TitleClick(1);  // by letter, descending: C B A
    QCOMPARE(xqcSezioni->RecordNo(), 1);
    QTest::keyClicks(frame->grFrame, QStringLiteral("b"));
    QCOMPARE(xqcSezioni->FieldByName(QStringLiteral("sSezLDesc")).AsString(), QStringLiteral("BETA"));
    QCOMPARE(xqcSezioni->RecordNo(), 2);
  }

  void editableGridWritesItsCells() {
    const int letter = frame->grFrame->AddColumn(QStringLiteral("sSezSDesc"), QStringLiteral("Sigla"));
    frame->grFrame->SetColumnPickList(letter, {QStringLiteral("A"), QStringLiteral("Z")});
    frame->grFrame->SetReadOnly(false);
    frame->ShowGrid();
    const QModelIndex cell = frame->grFrame->model()->index(0, letter);
    QVERIFY(frame->grFrame->model()->flags(cell) & Qt::ItemIsEditable);
    frame->grFrame->setCurrentIndex(cell);
    frame->grFrame->edit(cell);
    auto *combo = frame->grFrame->findChild<QComboBox *>();
    QVERIFY(combo);
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();  // the grid takes the edit once the key has been handled
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsEdit);
    QCOMPARE(xqcSezioni->FieldByName(QStringLiteral("sSezSDesc")).AsString(), QStringLiteral("Z"));
    frame->xacPost->trigger();
    QCOMPARE(scalar(connection.get(), "SELECT sSezSDesc FROM TSEZ_SEZIONI WHERE iSezId = 9001").toString(),
             QStringLiteral("Z"));
  }

  void closingTheFormAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("cancel") << IDCANCEL << false;
    QTest::newRow("no") << IDNO << true;
  }

  void closingTheFormAsks() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    auto *form = new TfmZfChildDB;
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(form);
    auto *editor = new TfrTstSezioni(form);
    layout->addWidget(editor);
    editor->SetDataSet(xqcSezioni);
    form->show();
    editor->ShowDetail();
    QTest::keyClicks(editor->xdesSezLDesc, QStringLiteral("X"));
    user->QueueAnswer(answer);
    QCOMPARE(form->close(), closed);
    QCOMPARE(user->Messages().size(), 1);
    QCOMPARE(editor->xdsMain->State(), closed ? TZfDataSource::dsBrowse : TZfDataSource::dsEdit);
    delete form;
  }

  void registryPageFollowsItsMaster() {
    TZfDataSource master;
    TZfQueryCollection persons;
    persons.SetConnection(connection.get());
    persons.SetAutoBuildSQL(true);
    persons.SetCommandText(QStringLiteral("SELECT ana.iAnaId, ana.sAnaCognome FROM TANA_ANAGRAFICHE ana"));
    master.SetDataSet(&persons);
    frame->SetMasterDataSource(&master);
    persons.Open();
    QCOMPARE(enabled(frame), QStringLiteral("next last refresh"));  // no person to add sections to
    exec(connection.get(), "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome) VALUES (9001, 'ROSSI')");
    persons.Refresh();
    QCOMPARE(enabled(frame), QStringLiteral("next last insert delete edit refresh trash"));
    persons.Insert();
    QCOMPARE(enabled(frame), QStringLiteral("next last refresh"));
    persons.Cancel();
    QCOMPARE(enabled(frame), QStringLiteral("next last insert delete edit refresh trash"));
    frame->SetMasterDataSource(nullptr);
  }

  void readOnlyGridOffersNoWriting() {
    TfrZfDBROGrid readOnly(window.get());
    readOnly.SetDataSet(xqcSezioni);
    QCOMPARE(enabled(&readOnly), QStringLiteral("next last refresh"));
    for (TZfRecordAction *a : {readOnly.xacInsert, readOnly.xacDelete, readOnly.xacEdit, readOnly.xacPost,
                               readOnly.xacCancel, readOnly.xacTrash})
      QVERIFY(!a->isVisible() && a->Locked());
    QVERIFY(readOnly.xdsMain->ReadOnly());
    readOnly.grFrame->setFocus();
    QTest::keyClick(readOnly.grFrame, Qt::Key_Return);
    QCOMPARE(readOnly.pcMain->currentWidget(), readOnly.tsGrid);
  }

  void emptyFrameInfoAndContextBar() {
    TfrZfVuoto empty;
    QVERIFY(empty.paInfo->isHidden());
    empty.SetInfoCaption(QStringLiteral("Classi"));
    empty.SetInfoLongText(QStringLiteral("Le classi dell'anno"));
    empty.SetInfoWidth(120);
    QVERIFY(!empty.paInfo->isHidden());
    QCOMPARE(empty.paInfo->width(), 120);
    empty.SetInfoCaption({});
    empty.SetInfoLongText({});
    QVERIFY(empty.paInfo->isHidden());
    empty.SetContextBarVisible(false);
    QVERIFY(!empty.ContextBarVisible());
  }
};

// The ordered grid over the extra-field definitions, ordered by iZfcOrdine.
class TestOrdGrid : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> connection;
  std::unique_ptr<TZfScriptedInteraction> user;
  std::unique_ptr<TfrZfOrdGrid> frame;
  std::unique_ptr<TZfQueryCollection> fields;
  std::unique_ptr<TZfQuery> order;

  QString stored() {
    TZfQuery q(connection.get());
    q.SetSQL(QStringLiteral("SELECT sZfcDesc || ':' || COALESCE(iZfcOrdine, 0) FROM TZFC_CAMPIAGG ORDER BY iZfcId"));
    QStringList rows;
    for (q.Open(); !q.Eof(); q.Next()) rows << q.Fields(0).AsString();
    return rows.join(QLatin1Char(' '));
  }

  QString shown() {
    QStringList rows;
    for (int i = 0; i < fields->RecordCount(); ++i) rows << fields->RowValue(i, 1).toString();
    return rows.join(QLatin1Char(' '));
  }

  void setOrders(const QString &a, const QString &b, const QString &c) {
    exec(connection.get(), QStringLiteral("UPDATE TZFC_CAMPIAGG SET iZfcOrdine = %1 WHERE iZfcId = 1").arg(a));
    exec(connection.get(), QStringLiteral("UPDATE TZFC_CAMPIAGG SET iZfcOrdine = %1 WHERE iZfcId = 2").arg(b));
    exec(connection.get(), QStringLiteral("UPDATE TZFC_CAMPIAGG SET iZfcOrdine = %1 WHERE iZfcId = 3").arg(c));
    fields->Refresh();
  }

 private slots:
  void init() {
    db = std::make_unique<ZfTestDatabase>();
    connection = db->Connect();
    const QStringList names{QStringLiteral("UNO"), QStringLiteral("DUE"), QStringLiteral("TRE")};
    for (int i = 0; i < names.size(); ++i)
      exec(connection.get(),
           QStringLiteral("INSERT INTO TZFC_CAMPIAGG (iZfcId, sZfcTabella, sZfcDesc, iZftId, iZfcOrdine) "
                          "VALUES (%1, 'T', '%2', 4, %1)")
               .arg(i + 1)
               .arg(names[i]));
    user = std::make_unique<TZfScriptedInteraction>();
    fields = std::make_unique<TZfQueryCollection>();
    fields->SetConnection(connection.get());
    fields->SetAutoBuildSQL(true);
    fields->SetCommandText(QStringLiteral(
        "SELECT c.iZfcId, c.sZfcDesc, c.iZfcOrdine FROM TZFC_CAMPIAGG c ORDER BY c.iZfcOrdine, c.iZfcId"));
    order = std::make_unique<TZfQuery>(connection.get());
    order->SetSQL(QStringLiteral("UPDATE TZFC_CAMPIAGG SET iZfcOrdine = :iZfcOrdine WHERE iZfcId = :iZfcId"));
    frame = std::make_unique<TfrZfOrdGrid>();
    frame->SetOrderQuery(order.get());
    frame->SetKeyField(QStringLiteral("iZfcId"));
    frame->SetOrderField(QStringLiteral("iZfcOrdine"));
    frame->SetDataSet(fields.get());
    frame->OpenFrameDatasets();
  }

  void cleanup() {
    frame.reset();
    fields.reset();
    order.reset();
    user.reset();
    connection.reset();
    db.reset();
  }

  void movesSwapTheTwoRows() {
    QVERIFY(!frame->xacMoveUp->isEnabled());
    QVERIFY(frame->xacMoveDown->isEnabled());
    frame->xacMoveDown->trigger();
    QCOMPARE(stored(), QStringLiteral("UNO:2 DUE:1 TRE:3"));
    QCOMPARE(shown(), QStringLiteral("DUE UNO TRE"));
    QCOMPARE(fields->RecordNo(), 2);  // still on the row moved
    frame->xacMoveDown->trigger();
    QCOMPARE(stored(), QStringLiteral("UNO:3 DUE:1 TRE:2"));
    QVERIFY(!frame->xacMoveDown->isEnabled());
    frame->xacMoveUp->trigger();
    QCOMPARE(shown(), QStringLiteral("DUE UNO TRE"));
  }

  void equalPositionsAreNumberedFirst() {
    setOrders(QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("NULL"));
    QCOMPARE(shown(), QStringLiteral("TRE UNO DUE"));  // nulls first
    fields->Last();
    frame->MoveUp();
    QCOMPARE(stored(), QStringLiteral("UNO:3 DUE:2 TRE:1"));
    QCOMPARE(shown(), QStringLiteral("TRE DUE UNO"));
  }

  void rebuildNumbersInListOrder() {
    setOrders(QStringLiteral("40"), QStringLiteral("10"), QStringLiteral("10"));
    frame->RebuildOrder();
    QCOMPARE(stored(), QStringLiteral("UNO:3 DUE:1 TRE:2"));
    QCOMPARE(shown(), QStringLiteral("DUE TRE UNO"));
  }

  void aFailedMoveChangesNothing() {
    // Position 1 makes the length 0, which the table refuses: the second write fails, the first is undone.
    order->SetSQL(QStringLiteral(
        "UPDATE TZFC_CAMPIAGG SET iZfcOrdine = :iZfcOrdine, iZfcDim = (CAST(:iZfcOrdine AS INTEGER) - 1) * 500 "
        "WHERE iZfcId = :iZfcId"));
    frame->xacMoveDown->trigger();
    QCOMPARE(user->MessageTexts().size(), 1);
    QCOMPARE(stored(), QStringLiteral("UNO:1 DUE:2 TRE:3"));
    QCOMPARE(scalar(connection.get(), "SELECT COUNT(*) FROM TZFC_CAMPIAGG WHERE iZfcDim IS NOT NULL").toInt(), 0);
  }
};

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  TestFrames frames;
  TestOrdGrid ordGrid;
  return QTest::qExec(&frames, argc, argv) | QTest::qExec(&ordGrid, argc, argv);
}

#include "tst_frames.moc"
