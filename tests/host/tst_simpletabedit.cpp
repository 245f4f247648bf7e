#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBNumericEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"
#include "host/frames/ZfSimpleTabEdit.h"
#include "host/interaction/ZfScriptedInteraction.h"

#include <QTest>

using namespace ZfTest;

namespace {

// What the sections command gives the frame: both columns keep the case the user types.
void sections(TfrZfSimpleTabEdit &frame) {
  frame.SetQuery(QStringLiteral(
      "SELECT TSez.iSezId, TSez.sSezLDesc, TSez.sSezSDesc, TSez.dDelete, TSez.iLocked FROM TSez_Sezioni TSez "
      "WHERE (TSez.dDelete IS NULL) ORDER BY TSez.sSezLDesc"));
  auto normalCase = [](QWidget *control) { static_cast<TZfDBEdit *>(control)->SetCharCase(ecNormal); };
  frame.AddColumn(QStringLiteral("sSezLDesc"), QStringLiteral("Descrizione"), sctText, 100, normalCase);
  frame.AddColumn(QStringLiteral("sSezSDesc"), QStringLiteral("Sigla"), sctText, 50, normalCase);
}

}  // namespace

class TestSimpleTabEdit : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> connection;
  std::unique_ptr<TZfScriptedInteraction> user;
  std::unique_ptr<TfrZfSimpleTabEdit> frame;

  template <class T>
  T *control(const char *name) {
    return frame->findChild<T *>(QLatin1String(name));
  }

  void retype(QLineEdit *edit, const QString &text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }

 private slots:
  void init() {
    db = std::make_unique<ZfTestDatabase>();
    connection = db->Connect();
    exec(connection.get(),
         "INSERT INTO TSEZ_SEZIONI (iSezId, sSezLDesc, sSezSDesc, iLocked) VALUES (1, 'Sezione B', 'B', 0)");
    exec(connection.get(),
         "INSERT INTO TSEZ_SEZIONI (iSezId, sSezLDesc, sSezSDesc, iLocked) VALUES (2, 'Sezione A', 'A', 1)");
    TZfSchema::SeedCounters(connection.get());
    user = std::make_unique<TZfScriptedInteraction>();
    frame = std::make_unique<TfrZfSimpleTabEdit>();
    frame->SetConnection(connection.get());
  }

  void cleanup() {
    frame.reset();
    user.reset();
    connection.reset();
    db.reset();
  }

  void buildsTheEditorFromTheColumns() {
    sections(*frame);
    frame->Execute();
    QCOMPARE(frame->grFrame->ColumnCount(), 2);
    QCOMPARE(frame->grFrame->Columns(1).Title, QStringLiteral("Sigla"));
    QCOMPARE(frame->grFrame->Columns(1).Width, 50);
    QCOMPARE(int(frame->grFrame->ColsIndex().size()), 2);
    QVERIFY(control<TZfDBEdit>("xdesSezLDesc") && control<TZfDBEdit>("xdesSezSDesc"));
    QCOMPARE(control<TZfDBEdit>("xdesSezLDesc")->CharCase(), ecNormal);
    QCOMPARE(frame->xqcMain->RecordCount(), 2);
    QVERIFY(frame->GridShown());
    frame->grFrame->TitleClick(1);
    QCOMPARE(frame->xqcMain->FieldByName(QStringLiteral("sSezSDesc")).AsString(), QStringLiteral("A"));
    frame->grFrame->TitleClick(1);
    QCOMPARE(frame->xqcMain->RecordNo(), 2);
    QVERIFY(frame->grFrame->IndexReversed());
  }

  void insertUpdateDelete() {
    sections(*frame);
    frame->Execute();
    frame->xacInsert->trigger();
    QTest::keyClicks(control<TZfDBEdit>("xdesSezLDesc"), QStringLiteral("Sezione C"));
    QTest::keyClicks(control<TZfDBEdit>("xdesSezSDesc"), QStringLiteral("c"));
    frame->xacPost->trigger();
    QVERIFY(user->MessageTexts().isEmpty());
    QCOMPARE(rows(connection.get(), "SELECT sSezLDesc, sSezSDesc, iLocked, dDelete FROM TSEZ_SEZIONI WHERE iSezId > 2"),
             QStringLiteral("Sezione C|c|0|-"));

    retype(control<TZfDBEdit>("xdesSezSDesc"), QStringLiteral("C1"));
    frame->xacPost->trigger();
    QCOMPARE(rows(connection.get(), "SELECT sSezSDesc FROM TSEZ_SEZIONI WHERE iSezId > 2"), QStringLiteral("C1"));

    user->QueueAnswer(IDYES);
    frame->xacDelete->trigger();
    QCOMPARE(rows(connection.get(), "SELECT COUNT(*) FROM TSEZ_SEZIONI WHERE iSezId > 2"), QStringLiteral("0"));
    QCOMPARE(frame->xqcMain->RecordCount(), 2);
  }

  void trashLeavesTheList() {
    sections(*frame);
    frame->Execute();
    frame->xqcMain->Locate(QStringLiteral("iSezId"), 1);
    user->QueueAnswer(IDYES);
    frame->xacTrash->trigger();
    QCOMPARE(rows(connection.get(), "SELECT COUNT(*) FROM TSEZ_SEZIONI WHERE iSezId = 1 AND dDelete IS NOT NULL"),
             QStringLiteral("1"));
    QCOMPARE(frame->xqcMain->RecordCount(), 1);
  }

  void rowsOfTheSystemAreNotChanged() {
    sections(*frame);
    frame->Execute();
    QCOMPARE(frame->xqcMain->FieldByName(QStringLiteral("iLocked")).AsInteger(), 1);  // "Sezione A" comes first
    for (TZfRecordAction *a : {frame->xacEdit, frame->xacDelete, frame->xacTrash}) QVERIFY(!a->isEnabled());
    QVERIFY(frame->xacInsert->isEnabled());
    auto *edit = control<TZfDBEdit>("xdesSezLDesc");
    QVERIFY(edit->isReadOnly());
    QTest::keyClicks(edit, QStringLiteral("X"));
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsBrowse);
    frame->xqcMain->Next();
    QVERIFY(frame->xacEdit->isEnabled());
    QVERIFY(!edit->isReadOnly());
  }

  void textIsUpperCaseAndNumbersAreNumbers() {
    frame->SetQuery(QStringLiteral(
        "SELECT TAcs.iAcsId, TAcs.sAcsLDesc, TAcs.sAcsSDesc, TAcs.iAcsAnnoCorso, TAcs.dDelete, TAcs.iLocked "
        "FROM TAcs_AnniCorso TAcs WHERE (TAcs.dDelete IS NULL) ORDER BY TAcs.sAcsSDesc"));
    frame->AddColumn(QStringLiteral("sAcsLDesc"), QStringLiteral("Descrizione"), sctText, 2147483647);
    frame->AddColumn(QStringLiteral("sAcsSDesc"), QStringLiteral("Sigla"), sctText, 2147483647);
    frame->AddColumn(QStringLiteral("iAcsAnnoCorso"), QStringLiteral("Anno di corso"), sctInteger, 50);
    frame->Execute();
    QCOMPARE(frame->grFrame->Columns(0).Width, 250);
    frame->xacInsert->trigger();
    QTest::keyClicks(control<TZfDBEdit>("xdesAcsLDesc"), QStringLiteral("prima"));
    QTest::keyClicks(control<TZfDBEdit>("xdesAcsSDesc"), QStringLiteral("1a"));
    QTest::keyClicks(control<TZfDBNumericEdit>("xdeiAcsAnnoCorso"), QStringLiteral("1x"));
    frame->xacPost->trigger();
    QCOMPARE(rows(connection.get(), "SELECT sAcsLDesc, sAcsSDesc, iAcsAnnoCorso, iLocked FROM TACS_ANNICORSO"),
             QStringLiteral("PRIMA|1A|1|0"));
  }
};

QTEST_MAIN(TestSimpleTabEdit)
#include "tst_simpletabedit.moc"
