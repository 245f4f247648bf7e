#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfSavePipeline.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString onePerson = QStringLiteral(
    "SELECT ANA.iAnaId, ANA.sAnaCognome, ANA.sAnaNome, ANA.dModified FROM TANA_ANAGRAFICHE ANA "
    "WHERE ANA.iAnaId = :id");
// The whole row is written back, as a person's save does: without a check the last writer wins.
const QString updatePerson = QStringLiteral(
    "UPDATE TANA_ANAGRAFICHE SET sAnaCognome = :sAnaCognome, sAnaNome = :sAnaNome, dModified = :ZFCURRDATETIME "
    "WHERE iAnaId = :ZFCURRID");
const QString deletePerson = QStringLiteral("DELETE FROM TANA_ANAGRAFICHE WHERE iAnaId = :ZFCURRID");

// The refusal of a save on a row the other user saved: who and when, the fields in the form's words, their values now.
const QString changedMessage = QStringLiteral(
    "^\\w+ \\(alle \\d\\d:\\d\\d\\) ha cambiato Cognome \\(ora \"BIANCHI\"\\), Ultima modifica \\(ora \"[^\"]+\"\\) "
    "di questa persona dopo che è stata letta: ricaricare la riga e ripetere la modifica\\.$");

// One user: a connection and the person list over one person.
struct User {
  std::unique_ptr<TZfSQLConnection> connection;
  std::unique_ptr<TZfQueryCollection> list;
  std::unique_ptr<TZfTransaction> transaction;
};

}  // namespace

class TestSaveConflicts : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> connection;
  int nextPerson = 93000;

  int newPerson() {
    const int key = nextPerson++;
    ZfTest::exec(connection.get(),
                 QStringLiteral("INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome) VALUES (%1, 'ROSSI', "
                                "'MARIO')")
                     .arg(key));
    return key;
  }

  QString person(int key) {
    const QString row = ZfTest::rows(connection.get(),
                                     QStringLiteral("SELECT sAnaCognome, sAnaNome FROM TANA_ANAGRAFICHE WHERE iAnaId = %1")
                                         .arg(key));
    return row.isEmpty() ? QStringLiteral("-") : row;
  }

  std::unique_ptr<TZfQueryCollection> personList(TZfSQLConnection *c, int key) {
    auto d = std::make_unique<TZfQueryCollection>();
    d->setObjectName(QStringLiteral("xqcPersona"));
    d->SetConnection(c);
    d->SetCommandText(onePerson);
    d->SetRowName(QStringLiteral("questa persona"));
    d->CreateParams();
    d->ParamByName(QStringLiteral("id")).SetAsInteger(key);
    d->SQLUpdate().Add(updatePerson);
    d->SQLDelete().Add(deletePerson);
    d->Open();
    d->FieldByName(QStringLiteral("SANACOGNOME")).SetDisplayLabel(QStringLiteral("Cognome"));
    d->FieldByName(QStringLiteral("SANANOME")).SetDisplayLabel(QStringLiteral("Nome"));
    d->FieldByName(QStringLiteral("DMODIFIED")).SetDisplayLabel(QStringLiteral("Ultima modifica"));
    return d;
  }

  // Runs one step of a user ("r" read, "s=X" surname, "n=X" name, "p" save, "d" delete, "c" cancel, "b" begin,
  // "k" commit, "x" roll back); a save or delete ending in "!" must meet a changed row, in "#" a lock.
  void step(User &u, const QString &what, int key, QStringList *messages) {
    const QChar kind = what[0];
    if (kind == QLatin1Char('r')) {
      if (!u.list) u.list = personList(u.connection.get(), key);
      else u.list->Refresh();
      return;
    }
    if (kind == QLatin1Char('s') || kind == QLatin1Char('n')) {
      u.list->Edit();
      u.list->FieldByName(kind == QLatin1Char('s') ? QStringLiteral("SANACOGNOME") : QStringLiteral("SANANOME"))
          .SetValue(what.mid(2));
      return;
    }
    if (kind == QLatin1Char('c')) return u.list->Cancel();
    if (kind == QLatin1Char('b')) {
      u.transaction = std::make_unique<TZfTransaction>(u.connection.get());
      u.transaction->StartTransaction();
      return;
    }
    if (kind == QLatin1Char('k')) return u.transaction->Commit();
    if (kind == QLatin1Char('x')) return u.transaction->Rollback();
    const bool deleting = kind == QLatin1Char('d');
    const TZfDataSetState before = u.list->State();
    try {
      if (deleting) u.list->Delete();
      else u.list->Post();
      QVERIFY2(what.size() == 1, qPrintable(what + QStringLiteral(": saved")));
      QCOMPARE(u.list->State(), TZfDataSetState::Browse);
    } catch (const EZfError &e) {
      QVERIFY2(what.size() == 2, qPrintable(what + QStringLiteral(": ") + e.Message()));
      QCOMPARE(e.Kind(), what[1] == QLatin1Char('!') ? TZfErrorKind::RowChanged : TZfErrorKind::LockConflict);
      QCOMPARE(u.list->State(), before);  // the edit is kept
      *messages << e.Message();
    }
  }

 private slots:
  void initTestCase() {
    db = std::make_unique<ZfTestDatabase>();
    connection = db->Connect(1);
    ZfTest::exec(connection.get(), QStringLiteral("INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome) "
                                                  "VALUES (91001, 'ROSSI', 'MARIO')"));
  }

  void cleanupTestCase() {
    connection.reset();
    db.reset();
  }

  void noLostUpdateBetweenTwoUsers_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("firstMessage");
    QTest::newRow("one after the other") << "A:r A:s=BIANCHI A:p B:r B:n=LUIGI B:p" << "BIANCHI|LUIGI" << "";
    QTest::newRow("both read, the first saves")
        << "A:r B:r A:s=BIANCHI A:p B:n=LUIGI B:p! B:c B:r B:n=LUIGI B:p" << "BIANCHI|LUIGI"
        << changedMessage;
    QTest::newRow("the second edits first, retries too") << "A:r B:r B:n=LUIGI A:s=BIANCHI A:p B:p! B:p!"
                                                         << "BIANCHI|MARIO"
                                                         << changedMessage;
    QTest::newRow("the first not yet committed")
        << "A:r B:r A:b A:s=BIANCHI A:p B:n=LUIGI B:p# A:k B:p! B:c B:r B:n=LUIGI B:p" << "BIANCHI|LUIGI"
        << "Un altro utente sta modificando gli stessi dati. Riprovare tra qualche istante.";
    QTest::newRow("read while the first was not committed")
        << "A:r A:b A:s=BIANCHI A:p B:r A:k B:n=LUIGI B:p! B:c B:r B:n=LUIGI B:p" << "BIANCHI|LUIGI"
        << changedMessage;
    QTest::newRow("read again before editing") << "A:r B:r A:s=BIANCHI A:p B:r B:n=LUIGI B:p" << "BIANCHI|LUIGI"
                                               << "";
    QTest::newRow("the first rolled back") << "A:r B:r A:b A:s=BIANCHI A:p A:x B:n=LUIGI B:p" << "ROSSI|LUIGI" << "";
    QTest::newRow("the same change twice") << "A:r B:r A:s=BIANCHI A:p B:s=BIANCHI B:p!" << "BIANCHI|MARIO"
                                           << changedMessage;
    QTest::newRow("delete after a change") << "A:r B:r A:s=BIANCHI A:p B:d!" << "BIANCHI|MARIO"
                                           << changedMessage;
    QTest::newRow("change after a delete") << "A:r B:r A:d B:n=LUIGI B:p!" << "-"
                                           << TZfSavePipeline::VanishedRowMessage();
    QTest::newRow("own saves in a row") << "A:r A:s=BIANCHI A:p A:n=LUIGI A:p A:s=VERDI A:p" << "VERDI|LUIGI" << "";
  }

  void noLostUpdateBetweenTwoUsers() {
    QFETCH(QString, steps);
    QFETCH(QString, final);
    QFETCH(QString, firstMessage);
    const int key = newPerson();
    User a{db->Connect(1), nullptr, nullptr}, b{db->Connect(1), nullptr, nullptr};
    QStringList messages;
    for (const QString &s : steps.split(QLatin1Char(' '))) {
      step(s.startsWith(QLatin1Char('A')) ? a : b, s.mid(2), key, &messages);
      if (QTest::currentTestFailed()) QFAIL(qPrintable(QStringLiteral("at step ") + s));
    }
    QCOMPARE(person(key), final);
    if (firstMessage.startsWith(QLatin1Char('^')))
      QVERIFY2(QRegularExpression(firstMessage).match(messages.value(0)).hasMatch(), qPrintable(messages.value(0)));
    else
      QCOMPARE(messages.value(0), firstMessage);
  }

  void aSaveThatChangesNoRowIsAConflict_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("check");
    QTest::newRow("deleted by another user") << "deleted" << true;
    QTest::newRow("deleted by another user, no check") << "deleted" << false;
    QTest::newRow("key changed in the edit") << "key" << true;
    QTest::newRow("delete of a deleted row") << "delete" << false;
  }

  void aSaveThatChangesNoRowIsAConflict() {
    QFETCH(QString, cause);
    QFETCH(bool, check);
    const int key = newPerson();
    const QString counter =
        QStringLiteral("SELECT ICNTVALUE FROM TCNT_CONTATORI WHERE SCNTTABLENAME = 'TANA_ANAGRAFICHE'");
    const int counterBefore = ZfTest::scalar(connection.get(), counter).toInt();
    TZfQueryCollection d;
    d.setObjectName(QStringLiteral("xqcPersona"));
    d.SetConnection(connection.get());
    d.SetCommandText(onePerson);
    d.SetConflictCheck(check);
    d.CreateParams();
    d.ParamByName(QStringLiteral("id")).SetAsInteger(key);
    // A statement before the main one, undone with the save; a detail row that is not there is no conflict.
    for (TZfStatementList *list : {&d.SQLUpdate(), &d.SQLDelete()}) {
      list->Add(QStringLiteral("UPDATE TCNT_CONTATORI SET ICNTVALUE = ICNTVALUE + 1000 "
                               "WHERE SCNTTABLENAME = 'TANA_ANAGRAFICHE'"));
      list->Add(QStringLiteral("UPDATE TANACAG SET sAnaCagCode = 'X' WHERE iAnaId = :ZFCURRID"));
    }
    d.SQLUpdate().Add(cause == QLatin1String("key")
                          ? QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaNome = :sAnaNome WHERE iAnaId = :iAnaId")
                          : updatePerson);
    d.SQLDelete().Add(deletePerson);
    d.Open();
    if (cause != QLatin1String("key"))
      ZfTest::exec(connection.get(), QStringLiteral("DELETE FROM TANA_ANAGRAFICHE WHERE iAnaId = %1").arg(key));
    try {
      if (cause == QLatin1String("delete")) {
        d.Delete();
      } else {
        d.Edit();
        d.FieldByName(QStringLiteral("SANANOME")).SetValue(QStringLiteral("LUIGI"));
        if (cause == QLatin1String("key")) d.FieldByName(QStringLiteral("IANAID")).SetValue(key + 500000);
        d.Post();
      }
      QFAIL("the save went through");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::RowChanged);
      QCOMPARE(e.Message(), TZfSavePipeline::VanishedRowMessage());
    }
    QCOMPARE(ZfTest::scalar(connection.get(), counter).toInt(), counterBefore);
    QCOMPARE(d.RecordCount(), 1);
    if (cause != QLatin1String("delete")) {
      QCOMPARE(d.State(), TZfDataSetState::Edit);
      QCOMPARE(d.FieldByName(QStringLiteral("SANANOME")).AsString(), QStringLiteral("LUIGI"));
      d.Cancel();
    }
    QCOMPARE(person(key), cause == QLatin1String("key") ? QStringLiteral("ROSSI|MARIO") : QStringLiteral("-"));

    // With the row in place the same lists save: a detail row that is not there changes nothing and is no error.
    if (cause == QLatin1String("key")) {
      d.Edit();
      d.FieldByName(QStringLiteral("SANANOME")).SetValue(QStringLiteral("LUIGI"));
      d.Post();
      QCOMPARE(person(key), QStringLiteral("ROSSI|LUIGI"));
    }
  }

  void aSelectWithTwoColumnsOfOneNameIsRefused_data() {
    QTest::addColumn<QString>("when");
    QTest::newRow("a list that saves, on open") << "open";
    QTest::newRow("statements added after the open, on save") << "save";
    QTest::newRow("a read-only list opens") << "readonly";
  }

  void aSelectWithTwoColumnsOfOneNameIsRefused() {
    QFETCH(QString, when);
    TZfQueryCollection d;
    d.setObjectName(QStringLiteral("xqcDoppia"));
    d.SetConnection(connection.get());
    d.SetCommandText(QStringLiteral("SELECT ANA.iAnaId, ANA.sAnaCognome, CAG.iAnaId FROM TANA_ANAGRAFICHE ANA "
                                    "LEFT JOIN TANACAG CAG ON CAG.iAnaId = ANA.iAnaId WHERE ANA.iAnaId = 91001"));
    const QString update = QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCognome = :sAnaCognome WHERE iAnaId = :iAnaId");
    if (when == QLatin1String("open")) d.SQLUpdate().Add(update);
    try {
      d.Open();
      if (when == QLatin1String("readonly")) {
        QCOMPARE(d.FieldCount(), 3);
        return;
      }
      QCOMPARE(when, QStringLiteral("save"));
      d.SQLUpdate().Add(update);
      d.Edit();
      d.FieldByName(QStringLiteral("SANACOGNOME")).SetValue(QStringLiteral("DOPPIO"));
      d.Post();
      QFAIL("saved");
    } catch (const EZfError &e) {
      QVERIFY2(e.Message().contains(QLatin1String("IANAID")), qPrintable(e.Message()));
    }
    QCOMPARE(d.Active(), when == QLatin1String("save"));
    QCOMPARE(person(91001), QStringLiteral("ROSSI|MARIO"));
  }

  void anotherRowOfTheSameTableIsNotCompared() {
    const int key = newPerson(), parent = newPerson();
    ZfTest::exec(connection.get(),
                 QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCognome = 'PADRE' WHERE iAnaId = %1").arg(parent));
    TZfQueryCollection d;
    d.SetConnection(connection.get());
    d.SetCommandText(QStringLiteral("SELECT ANA.iAnaId, ANA.sAnaNome, P.sAnaCognome AS sGenitore "
                                    "FROM TANA_ANAGRAFICHE ANA LEFT JOIN TANA_ANAGRAFICHE P ON P.iAnaId = %1 "
                                    "WHERE ANA.iAnaId = %2")
                         .arg(parent)
                         .arg(key));
    d.SQLUpdate().Add(QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaNome = :sAnaNome WHERE iAnaId = :ZFCURRID"));
    d.Open();
    ZfTest::exec(connection.get(),
                 QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCognome = 'GENITORE' WHERE iAnaId = %1").arg(parent));
    d.Edit();
    d.FieldByName(QStringLiteral("SANANOME")).SetValue(QStringLiteral("LUIGI"));
    d.Post();
    QCOMPARE(person(key), QStringLiteral("ROSSI|LUIGI"));
    QCOMPARE(d.FieldByName(QStringLiteral("SGENITORE")).AsString(), QStringLiteral("GENITORE"));  // read again
  }
};

QTEST_GUILESS_MAIN(TestSaveConflicts)
#include "tst_saveconflicts.moc"
