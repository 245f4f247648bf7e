#include "qpaTestFamily.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/db/ZfError.h"
#include "host/db/ZfSchema.h"
#include "host/forms/ZfSearch.h"
#include "host/interaction/ZfInteraction.h"
#include "registry/data/qpaMAttTypes.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/frames/qpaRAnaCAG.h"
#include "registry/frames/qpaRAnaCitt.h"
#include "registry/frames/qpaRAnaEMail.h"
#include "registry/frames/qpaRAnaEmlTip.h"
#include "registry/frames/qpaRAnaGpt.h"
#include "registry/frames/qpaRAnaTel.h"
#include "registry/frames/qpaRAnaTelTip.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

using namespace qpaTestFamily;

namespace {

const QString ownRelative = QStringLiteral("Un soggetto non può essere il familiare di se stesso.");

QString samePerson(const QString &surname, const QString &name, const QString &birth) {
  return QStringLiteral("Nell'archivio esiste già un soggetto con i seguenti dati:\n\nCognome: %1\nNome: %2\nData di "
                        "nascita: %3\nLuogo di nascita: \n\nSi tratta dello stesso soggetto ?")
      .arg(surname, name, birth);
}

// The relation page's rows without the birth dates, sorted: "surname|name|degree|guardian|authority".
QString relationRows(TfrAnaGpt *frame) {
  QStringList rows;
  const QAbstractItemModel *model = frame->grFrame->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    QStringList cells;
    for (int column : {0, 1, 3, 4, 5}) cells << model->data(model->index(row, column)).toString();
    rows << cells.join(QLatin1Char('|'));
  }
  rows.sort();
  return rows.join(QLatin1Char(' '));
}

// The current relations of a person: "relation:relative" sorted by relation.
QString currentRelations(const Registry &r, int person) {
  return r.rows(QStringLiteral("SELECT iAnaGptId || ':' || iAnaId_P FROM TANAGPT WHERE iAnaId = %1 AND dEnd IS NULL "
                               "ORDER BY iAnaGptId")
                    .arg(person));
}

void typeRelative(TfrAnaGpt *frame, const QString &surname, const QString &name, const QString &birth) {
  type(frame->xdeParCognome, surname);
  type(frame->xdeParNome, name);
  if (!birth.isEmpty()) type(frame->xdeParDataNascita, birth);
  frame->xdeParCognome->setFocus();
  QApplication::processEvents();
}

// F8 in the surname, choosing the person in the search form.
void pickWithF8(FamilyWindow &w, TfrAnaGpt *frame, int person) {
  w.ui.QueueModal([person](QDialog *dialog) {
    auto *search = qobject_cast<TfmZfSearch *>(dialog);
    return search && search->GetDataSet()->Locate(QStringLiteral("IANAID"), person) ? int(IDOK) : int(IDCANCEL);
  });
  frame->xdeParCognome->setFocus();
  QTest::keyClick(frame->xdeParCognome, Qt::Key_F8);
}

bool locateRelation(TfrAnaGpt *frame, int relation) {
  return frame->DataSet()->Locate(QStringLiteral("IANAGPTID"), relation);
}

}  // namespace

class TestFamilies : public QObject {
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

  // Paolo's authority and Ada's guardianship have ended, their relations have not: they are listed with what is
  // current now; Bruno's ended relation is not.
  void relationsAreListedWhileCurrent() {
    FamilyWindow w;
    TfrAnaGpt *frame = w.page<TfrAnaGpt>(luca);
    QVERIFY(frame);
    QCOMPARE(relationRows(frame), "D'ANGELO|PAOLO|PADRE|| D'Angelo|Maria|MADRE|SI|SI");
    w.data()->xqcAnaBase->Locate(QStringLiteral("iAnaId"), sara);
    w.data()->SyncDatasets();
    QCOMPARE(relationRows(frame), "D'Angelo|Maria|MADRE|SI|SI Neri|Ada|NONNA||");
  }

  // Changing Paolo's guardianship does not give him back the authority that ended; choosing it does.
  void anEndedAuthorityIsGivenAgainOnlyWhenChosen() {
    FamilyWindow w;
    TfrAnaGpt *frame = w.page<TfrAnaGpt>(luca);
    QVERIFY(frame && locateRelation(frame, lucaPaolo));
    const auto authority = [&w] {
      return w.rows("SELECT iPtaId || ':' || COALESCE(CAST(dEnd AS VARCHAR(10)), '-') FROM TANAPTA WHERE iAnaGptId = "
                    "3002 ORDER BY iAnaPtaId");
    };
    frame->xacEdit->trigger();
    QVERIFY(frame->xdlTut->SetKeyValue(1));
    frame->xacPost->trigger();
    QCOMPARE(w.ui.MessageTexts(), QStringList());
    QCOMPARE(w.rows("SELECT iTutId FROM TANATUT WHERE iAnaGptId = 3002"), "1");
    QCOMPARE(authority(), "1:2024-06-30");
    QCOMPARE(relationRows(frame), "D'ANGELO|PAOLO|PADRE|SI| D'Angelo|Maria|MADRE|SI|SI");

    QVERIFY(locateRelation(frame, lucaPaolo));
    frame->xacEdit->trigger();
    QVERIFY(frame->xdlPta->SetKeyValue(1));
    frame->xacPost->trigger();
    QCOMPARE(w.ui.MessageTexts(), QStringList());
    QCOMPARE(authority(), "1:2024-06-30 1:-");
    QCOMPARE(relationRows(frame), "D'ANGELO|PAOLO|PADRE|SI|SI D'Angelo|Maria|MADRE|SI|SI");
    QCOMPARE(currentRelations(w, luca), "3001:2001 3002:2003");
  }

  // Bruno was Luca's stepfather: his children page no longer lists Luca, while the ended relation stays stored.
  void theChildrenAreThoseOfCurrentRelations() {
    FamilyWindow w(afi_CAG_Tutori);
    TfrQpaAnaFigliRO *frame = w.page<TfrQpaAnaFigliRO>(bruno);
    QVERIFY(frame);
    QCOMPARE(shown(frame->grFrame), QString());
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM TANAGPT WHERE iAnaId_P = 2006").toInt(), 1);
    QVERIFY(w.data()->xqcAnaBase->Locate(QStringLiteral("iAnaId"), maria));
    w.data()->SyncDatasets();
    QCOMPARE(frame->DataSet()->RecordCount(), 2);
    QVERIFY(shown(frame->grFrame).contains(QStringLiteral("D'ANGELO SARA")));
    QVERIFY(shown(frame->grFrame).contains(QStringLiteral("D'Angelo Luca")));
  }

  // Bruno cannot be deleted while his ended relation is kept as history; the refusal says it has ended, since his
  // children page no longer shows it.
  void anEndedRelationIsNamedWhenItKeepsAParent() {
    FamilyWindow w(afi_CAG_Tutori);
    QVERIFY(w.data()->xqcAnaBase->Locate(QStringLiteral("iAnaId"), bruno));
    w.ui.QueueAnswer(IDYES);
    QVERIFY_THROWS_EXCEPTION(EAbort, w.data()->xqcAnaBase->Delete());
    QVERIFY2(w.ui.MessageTexts().last().endsWith(
                 QStringLiteral("parentele in cui è il familiare di: D'Angelo Luca (parentela terminata)")),
             qPrintable(w.ui.MessageTexts().last()));
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM TANAGPT WHERE iAnaGptId = 3005").toInt(), 1);
  }

  void nobodyIsHisOwnRelative_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("person");
    QTest::addColumn<int>("relation");  // the row edited, 0 for a new one
    QTest::addColumn<bool>("picked");   // with F8, else typed
    QTest::addColumn<QStringList>("shown");
    const QString saraAsked = samePerson(QStringLiteral("D'ANGELO"), QStringLiteral("SARA"), QStringLiteral("10/05/2012"));
    QTest::newRow("her own data typed") << int(afi_CAG_Alunni) << sara << 0 << false << QStringList{saraAsked, ownRelative};
    QTest::newRow("another row retyped with her data")
        << int(afi_CAG_Alunni) << sara << saraAda << false << QStringList{saraAsked, ownRelative};
    QTest::newRow("herself picked with F8") << int(afi_CAG_Tutori) << maria << 0 << true << QStringList{ownRelative};
  }

  void nobodyIsHisOwnRelative() {
    QFETCH(int, category);
    QFETCH(int, person);
    QFETCH(int, relation);
    QFETCH(bool, picked);
    QFETCH(QStringList, shown);
    FamilyWindow w{TAnaFilterCAG(category)};
    TfrAnaGpt *frame = w.page<TfrAnaGpt>(person);
    QVERIFY(frame);
    const QString before = currentRelations(w, person);
    const QString categories = QStringLiteral("SELECT COUNT(*) FROM TANACAG WHERE iAnaId = %1 AND iCagId = 2").arg(person);
    const int parentRows = w.scalar(categories).toInt();
    if (relation) {
      QVERIFY(locateRelation(frame, relation));
      frame->xacEdit->trigger();
    } else {
      frame->xacInsert->trigger();
    }
    if (picked) {
      pickWithF8(w, frame, person);
      QVERIFY(frame->xdlGpt->SetKeyValue(2));
    } else {
      w.ui.QueueAnswer(IDYES);
      typeRelative(frame, QStringLiteral("d'angelo"), QStringLiteral("sara"), QStringLiteral("10/05/2012"));
    }
    frame->xacPost->trigger();
    QCOMPARE(w.ui.MessageTexts(), shown);
    QVERIFY(frame->DataSet()->State() != TZfDataSetState::Browse);
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM TANAGPT WHERE iAnaId = iAnaId_P").toInt(), 0);
    QCOMPARE(currentRelations(w, person), before);
    QCOMPARE(w.scalar(categories).toInt(), parentRows);
  }

  void aRelativeIsLinkedOnceAtATime_data() {
    QTest::addColumn<int>("relation");  // the row edited, 0 for a new one
    QTest::addColumn<bool>("picked");
    QTest::addColumn<int>("relative");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("after");  // Luca's current relations
    const QString twice = QStringLiteral("D'ANGELO PAOLO è già collegato a questo soggetto da una parentela in corso.");
    QTest::newRow("Paolo typed again")
        << 0 << false << paolo
        << QStringList{samePerson(QStringLiteral("D'ANGELO"), QStringLiteral("PAOLO"), QStringLiteral("02/04/1975")),
                       twice}
        << "3001:2001 3002:2003";
    QTest::newRow("Paolo picked again") << 0 << true << paolo << QStringList{twice} << "3001:2001 3002:2003";
    QTest::newRow("Maria's row moved onto Paolo")
        << lucaMaria << true << paolo << QStringList{twice} << "3001:2001 3002:2003";
    // Bruno's relation has ended: a new one may begin.
    QTest::newRow("Bruno after his ended relation") << 0 << true << bruno << QStringList() << "3001:2001 3002:2003 %1:2006";
  }

  void aRelativeIsLinkedOnceAtATime() {
    QFETCH(int, relation);
    QFETCH(bool, picked);
    QFETCH(int, relative);
    QFETCH(QStringList, shown);
    QFETCH(QString, after);
    FamilyWindow w;
    TfrAnaGpt *frame = w.page<TfrAnaGpt>(luca);
    QVERIFY(frame);
    if (relation) {
      QVERIFY(locateRelation(frame, relation));
      frame->xacEdit->trigger();
    } else {
      frame->xacInsert->trigger();
    }
    if (picked) {
      pickWithF8(w, frame, relative);
    } else {
      w.ui.QueueAnswer(IDYES);
      typeRelative(frame, QStringLiteral("D'ANGELO"), QStringLiteral("PAOLO"), QStringLiteral("02/04/1975"));
    }
    frame->xacPost->trigger();
    QCOMPARE(w.ui.MessageTexts(), shown);
    const int added = w.scalar("SELECT MAX(iAnaGptId) FROM TANAGPT").toInt();
    QCOMPARE(currentRelations(w, luca), after.contains(QLatin1Char('%')) ? after.arg(added) : after);
    QCOMPARE(frame->DataSet()->State() == TZfDataSetState::Browse, shown.isEmpty());
    if (shown.isEmpty()) QCOMPARE(frame->DataSet()->RecordCount(), 3);
  }

  // Two users at the same instant: the database keeps one current relation per pair, and none with oneself.
  void theDatabaseKeepsOneCurrentRelationPerPair_data() {
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a second current one") << "2002, 2003, 1, NULL" << true;
    QTest::newRow("an ended one") << "2002, 2003, 1, '2020-01-01'" << false;
    QTest::newRow("the other way round") << "2003, 2002, 1, NULL" << false;
    QTest::newRow("with oneself") << "2002, 2002, 1, NULL" << true;
  }

  void theDatabaseKeepsOneCurrentRelationPerPair() {
    QFETCH(QString, values);
    QFETCH(bool, refused);
    Registry r;
    addHistory(r.c.get());
    const QString sql = QStringLiteral("INSERT INTO TANAGPT (iAnaGptId, iAnaId, iAnaId_P, iGptId, dEnd) VALUES (39001, %1)")
                            .arg(values);
    bool failed = false;
    try {
      ZfTest::exec(r.c.get(), sql);
    } catch (const EZfError &) {
      failed = true;
    }
    QCOMPARE(failed, refused);
  }

  void retypingARelativeNeverRewritesHerBehindTheUser_data() {
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("question");  // the last one asked
    QTest::addColumn<QString>("maria");     // as stored afterwards
    QTest::addColumn<int>("linked");        // Sara's relation 3003 afterwards; -1 a new person
    const QString elsewhere = QStringLiteral("altre parentele o categorie anagrafiche");
    QTest::newRow("Paolo's data: Paolo is linked")
        << "D'ANGELO" << "PAOLO" << "02/04/1975" << QList<int>{IDYES} << "Cognome: D'ANGELO\nNome: PAOLO"
        << "D'Angelo|Maria|-" << paolo;
    QTest::newRow("new data: Maria corrected everywhere")
        << "ROSSI" << "GIULIA" << "01/01/1980" << QList<int>{IDYES} << elsewhere << "ROSSI|GIULIA|1980-01-01" << maria;
    QTest::newRow("new data: another person linked")
        << "ROSSI" << "GIULIA" << "01/01/1980" << QList<int>{IDNO} << elsewhere << "D'Angelo|Maria|-" << -1;
    QTest::newRow("new data: cancelled")
        << "ROSSI" << "GIULIA" << "01/01/1980" << QList<int>{IDCANCEL} << elsewhere << "D'Angelo|Maria|-" << maria;
  }

  // Maria is Luca's mother and a member of staff: retyping her row on Sara's page must not turn her into somebody
  // else unless the user says so.
  void retypingARelativeNeverRewritesHerBehindTheUser() {
    QFETCH(QString, surname);
    QFETCH(QString, name);
    QFETCH(QString, birth);
    QFETCH(QList<int>, answers);
    QFETCH(QString, question);
    QFETCH(QString, maria);
    QFETCH(int, linked);
    FamilyWindow w;
    TfrAnaGpt *frame = w.page<TfrAnaGpt>(sara);
    QVERIFY(frame && locateRelation(frame, saraMaria));
    const int persons = w.scalar("SELECT COUNT(*) FROM TANA_ANAGRAFICHE").toInt();
    frame->xacEdit->trigger();
    for (int answer : answers) w.ui.QueueAnswer(answer);
    typeRelative(frame, surname, name, birth);
    frame->xacPost->trigger();
    QCOMPARE(w.ui.Messages().size(), answers.size());
    QVERIFY2(w.ui.Last().text.contains(question), qPrintable(w.ui.Last().text));
    QCOMPARE(w.rows("SELECT sAnaCognome, sAnaNome, COALESCE(CAST(dAnaNascita AS VARCHAR(10)), '-') FROM "
                    "TANA_ANAGRAFICHE WHERE iAnaId = 2001"),
             maria);
    const int now = w.scalar("SELECT iAnaId_P FROM TANAGPT WHERE iAnaGptId = 3003").toInt();
    if (linked > 0) {
      QCOMPARE(now, linked);
    } else {
      QVERIFY(now > bruno);
      QCOMPARE(w.rows(QStringLiteral("SELECT sAnaCognome, sAnaNome FROM TANA_ANAGRAFICHE WHERE iAnaId = %1").arg(now)),
               QStringLiteral("%1|%2").arg(surname, name));
    }
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM TANA_ANAGRAFICHE").toInt(), persons + (linked < 0 ? 1 : 0));
    // Luca's mother and Maria's staff record are hers still.
    QCOMPARE(w.rows("SELECT iAnaId_P FROM TANAGPT WHERE iAnaGptId = 3001"), "2001");
    QCOMPARE(w.rows("SELECT anacag.iAnaId FROM TANAPER_PERSONALE anaper INNER JOIN TANACAG anacag ON "
                    "anacag.iAnaCagId = anaper.iAnaCagId WHERE anaper.iAnaPerId = 2601"),
             "2001");
    const bool saved = answers.last() != IDCANCEL;
    QCOMPARE(frame->DataSet()->State() == TZfDataSetState::Browse, saved);
    if (saved)
      QCOMPARE(frame->DataSet()->FieldByName(QStringLiteral("SANANOME")).AsString(), linked == paolo ? "PAOLO" : name);
  }

  void aRelativeStoredDifferentlyIsRecognised_data() {
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("linked");  // -1: a new person
    QTest::newRow("stored in mixed case") << "NERI" << "ADA" << "04/03/1950" << IDYES
                                          << samePerson("Neri", "Ada", "04/03/1950") << ada;
    QTest::newRow("stored without birth date") << "VERDI" << "BRUNO" << "01/01/1970" << IDYES
                                               << samePerson("VERDI", "BRUNO", "") << bruno;
    QTest::newRow("typed without birth date") << "VERDI" << "BRUNO" << "" << IDYES
                                              << samePerson("VERDI", "BRUNO", "") << bruno;
    QTest::newRow("blanks and apostrophe") << "D ANGELO" << "SARA" << "10/05/2012" << IDYES
                                           << samePerson("D'ANGELO", "SARA", "10/05/2012") << sara;
    QTest::newRow("a namesake") << "NERI" << "ADA" << "04/03/1950" << IDNO << samePerson("Neri", "Ada", "04/03/1950")
                                << -1;
  }

  void aRelativeStoredDifferentlyIsRecognised() {
    QFETCH(QString, surname);
    QFETCH(QString, name);
    QFETCH(QString, birth);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(int, linked);
    FamilyWindow w;
    TfrAnaGpt *frame = w.page<TfrAnaGpt>(luca);
    QVERIFY(frame);
    const int persons = w.scalar("SELECT COUNT(*) FROM TANA_ANAGRAFICHE").toInt();
    frame->xacInsert->trigger();
    w.ui.QueueAnswer(answer);
    typeRelative(frame, surname, name, birth);
    frame->xacPost->trigger();
    QCOMPARE(w.ui.MessageTexts(), QStringList{question});
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM TANA_ANAGRAFICHE").toInt(), persons + (linked < 0 ? 1 : 0));
    const int relative = w.scalar("SELECT iAnaId_P FROM TANAGPT WHERE iAnaGptId = (SELECT MAX(iAnaGptId) FROM TANAGPT)")
                             .toInt();
    QCOMPARE(relative == linked, linked > 0);
    QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM TANACAG WHERE iAnaId = %1 AND iCagId = 2").arg(relative))
                 .toInt(),
             1);
    QCOMPARE(frame->DataSet()->RecordCount(), 3);
  }

  // Refusals leave the category page as the database holds it.
  void aRefusedCategoryChangeShowsWhatIsStored() {
    FamilyWindow w;
    TfrAnaCAg *frame = w.page<TfrAnaCAg>(luca);
    QVERIFY(frame);
    QVERIFY(frame->DataSet()->Locate(QStringLiteral("ICAGID"), 1));
    w.ui.QueueAnswer(IDYES);
    frame->xacDelete->trigger();
    QCOMPARE(w.ui.MessageTexts().last(),
             "Impossibile escludere il soggetto dalla categoria anagrafica ALUNNI, usata per definire il filtro");
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM TANACAG WHERE iAnaId = 2002").toInt(), 1);
    QCOMPARE(frame->grFrame->model()->rowCount(), 1);
    QVERIFY(frame->DataSet()->Locate(QStringLiteral("ICAGID"), 1));

    frame->xacInsert->trigger();
    QVERIFY(frame->xdlCag->SetKeyValue(1));
    frame->xacPost->trigger();
    QCOMPARE(w.ui.MessageTexts().last(), "Categoria anagrafica ALUNNI già presente!");
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM TANACAG WHERE iAnaId = 2002").toInt(), 1);
    // The refused row is still the one being typed, never a saved one.
    QCOMPARE(frame->DataSet()->State(), TZfDataSetState::Insert);
    frame->xacCancel->trigger();
    QCOMPARE(frame->grFrame->model()->rowCount(), 1);
    QCOMPARE(frame->DataSet()->RecordCount(), 1);
  }

  void theParentsCategoryStaysWhileNeeded_data() {
    QTest::addColumn<int>("category");  // of the window
    QTest::addColumn<int>("person");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("Maria, mother of two")
        << int(afi_CAG_Personale) << maria
        << QStringList{"Impossibile escludere il soggetto dalla categoria anagrafica GENITORI / TUTORI: è ancora il "
                       "familiare di: D'ANGELO SARA, D'Angelo Luca."};
    QTest::newRow("Bruno, whose relation has ended") << int(afi_CAG_Altro) << bruno << QStringList();
  }

  void theParentsCategoryStaysWhileNeeded() {
    QFETCH(int, category);
    QFETCH(int, person);
    QFETCH(QStringList, shown);
    FamilyWindow w{TAnaFilterCAG(category)};
    TfrAnaCAg *frame = w.page<TfrAnaCAg>(person);
    QVERIFY(frame);
    QVERIFY(frame->DataSet()->Locate(QStringLiteral("ICAGID"), 2));
    w.ui.QueueAnswer(IDYES);
    frame->xacDelete->trigger();
    QCOMPARE(w.ui.MessageTexts().mid(1), shown);
    const int kept = shown.isEmpty() ? 0 : 1;
    QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM TANACAG WHERE iAnaId = %1 AND iCagId = 2").arg(person)).toInt(),
             kept);
    QCOMPARE(frame->DataSet()->Locate(QStringLiteral("ICAGID"), 2), kept == 1);
  }

  void aUseOrCitizenshipIsGivenOnce_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("value");  // 0: none chosen
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("rows");
    QTest::newRow("a telephone's use twice")
        << "telephone" << 5 << "Già abilitato per %1." << "SELECT COUNT(*) FROM TTETTEL WHERE iTelId = 2301" << 2;
    QTest::newRow("an e-mail's use twice")
        << "e-mail" << 1 << "Già abilitato per %1." << "SELECT COUNT(*) FROM TTETEML WHERE iEmlId = 2101" << 2;
    QTest::newRow("a citizenship twice")
        << "citizenship" << 1 << "Cittadinanza %1 già presente." << "SELECT COUNT(*) FROM TANACITT WHERE iAnaId = 2002"
        << 1;
    QTest::newRow("an empty citizenship") << "citizenship" << 0 << "Indicare la cittadinanza."
                                          << "SELECT COUNT(*) FROM TANACITT WHERE iAnaId = 2002" << 1;
  }

  void aUseOrCitizenshipIsGivenOnce() {
    QFETCH(QString, page);
    QFETCH(int, value);
    QFETCH(QString, message);
    QFETCH(QString, count);
    QFETCH(int, rows);
    const bool citizenship = page == QLatin1String("citizenship");
    FamilyWindow w(citizenship ? afi_CAG_Alunni : afi_CAG_Tutori);
    TfrZfDBRWGridAna *frame = nullptr;
    TZfDBLookupEdit *lookup = nullptr;
    QString name;
    if (page == QLatin1String("telephone")) {
      auto *tel = w.page<TfrAnaTel>(maria);
      QVERIFY(tel);
      frame = tel->frAnaTelTip_a;
      lookup = tel->frAnaTelTip_a->xdlLook;
      name = w.scalar(QStringLiteral("SELECT sTetLDesc FROM TTET_TIPIEMLTEL WHERE iTetId = %1").arg(value)).toString();
    } else if (page == QLatin1String("e-mail")) {
      auto *mail = w.page<TfrAnaEMail>(maria);
      QVERIFY(mail);
      frame = mail->frAnaEmlTip_a;
      lookup = mail->frAnaEmlTip_a->xdlLook;
      name = w.scalar(QStringLiteral("SELECT sTetLDesc FROM TTET_TIPIEMLTEL WHERE iTetId = %1").arg(value)).toString();
    } else {
      auto *citt = w.page<TfrQpaAnaCitt>(luca);
      QVERIFY(citt);
      frame = citt;
      lookup = citt->xelCitt;
      name = w.scalar(QStringLiteral("SELECT TRIM(sStaCittLDesc) FROM TSTA_STATI WHERE iStaId = %1").arg(value)).toString();
    }
    const int shownBefore = frame->grFrame->model()->rowCount();
    frame->xacInsert->trigger();
    if (value) QVERIFY(lookup->SetKeyValue(value));
    frame->xacPost->trigger();
    QCOMPARE(w.ui.MessageTexts(), QStringList{message.contains(QLatin1String("%1")) ? message.arg(name) : message});
    QCOMPARE(w.scalar(count).toInt(), rows);
    QCOMPARE(frame->DataSet()->State(), TZfDataSetState::Insert);
    frame->xacCancel->trigger();
    QCOMPARE(frame->grFrame->model()->rowCount(), shownBefore);
  }

  // Two users at the same instant: the database refuses the twin as well.
  void theDatabaseRefusesTwinUsesAndCitizenships_data() {
    QTest::addColumn<QString>("sql");
    QTest::newRow("telephone") << "INSERT INTO TTETTEL (iTetTelId, iTelId, iTetId) VALUES (39001, 2301, 5)";
    QTest::newRow("e-mail") << "INSERT INTO TTETEML (iTetEmlId, iEmlId, iTetId) VALUES (39001, 2101, 1)";
    QTest::newRow("citizenship") << "INSERT INTO TANACITT (iAnaCittId, iAnaId, iStaId) VALUES (39001, 2002, 1)";
    QTest::newRow("empty citizenship") << "INSERT INTO TANACITT (iAnaCittId, iAnaId, iStaId) VALUES (39001, 2002, NULL)";
  }

  void theDatabaseRefusesTwinUsesAndCitizenships() {
    QFETCH(QString, sql);
    Registry r;
    QVERIFY_THROWS_EXCEPTION(EZfError, ZfTest::exec(r.c.get(), sql));
  }

  // A database of the previous version holding what the new rules refuse is brought up to date: the oldest current
  // relation of a pair stays, the others and one with oneself end today; twin uses and empty or twin citizenships
  // go, the earliest citizenship staying.
  void anOlderDatabaseIsBroughtUpToDate() {
    Registry r;
    addHistory(r.c.get());
    TZfSQLConnection *c = r.c.get();
    for (const char *sql :
         {"DROP INDEX UX_ANAGPT_CURRENT", "ALTER TABLE TANAGPT DROP CONSTRAINT CK_ANAGPT_NOT_SELF",
          "ALTER TABLE TTETTEL DROP CONSTRAINT UQ_TETTEL_TEL_TET", "ALTER TABLE TTETEML DROP CONSTRAINT UQ_TETEML_EML_TET",
          "ALTER TABLE TANACITT DROP CONSTRAINT UQ_ANACITT_ANA_STA", "ALTER TABLE TANACITT ALTER iStaId DROP NOT NULL",
          "DROP TABLE TQPS_PASSAGGIRIGHE", "DROP TABLE TQPS_PASSAGGIALUNNI", "DROP TABLE TQPS_PASSAGGIOINCORSO",
          "DROP TABLE TQPS_PASSAGGI", "DELETE FROM TZF_SCHEMAVERSION WHERE IVERSION >= 2"})
      ZfTest::exec(c, QString::fromLatin1(sql));
    for (const char *sql :
         {"INSERT INTO TANAGPT (iAnaGptId, iAnaId, iAnaId_P, iGptId) VALUES (39001, 2002, 2003, 1)",
          "INSERT INTO TANAGPT (iAnaGptId, iAnaId, iAnaId_P, iGptId) VALUES (39002, 2002, 2002, 22)",
          "INSERT INTO TTETTEL (iTetTelId, iTelId, iTetId) VALUES (39001, 2301, 5)",
          "INSERT INTO TANACITT (iAnaCittId, iAnaId, iStaId, dStart) VALUES (39001, 2002, 1, '0001-01-01')",
          "INSERT INTO TANACITT (iAnaCittId, iAnaId, iStaId, dStart) VALUES (39002, 2004, 1, '2015-01-01')",
          "INSERT INTO TANACITT (iAnaCittId, iAnaId, iStaId, dStart) VALUES (39003, 2004, 1, '2012-05-10')",
          "INSERT INTO TANACITT (iAnaCittId, iAnaId, iStaId) VALUES (39004, 2004, NULL)"})
      ZfTest::exec(c, QString::fromLatin1(sql));
    QCOMPARE(TZfSchema::Upgrade(c), TZfSchema::LatestVersion() - 1);
    QCOMPARE(TZfSchema::Version(c), TZfSchema::LatestVersion());
    QCOMPARE(r.rows("SELECT iAnaGptId, dEnd = CURRENT_DATE FROM TANAGPT WHERE iAnaId = 2002 AND iAnaId_P IN (2002, "
                    "2003) ORDER BY iAnaGptId"),
             "3002|- 39001|true 39002|true");
    QCOMPARE(r.rows("SELECT iTetTelId FROM TTETTEL WHERE iTelId = 2301 ORDER BY iTetTelId"), "2401 2402");
    QCOMPARE(r.rows("SELECT iAnaCittId FROM TANACITT WHERE iAnaId IN (2002, 2004) ORDER BY iAnaCittId"), "3401 39003");
  }

  void anEmptyRelativeOrNumberIsNamed_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("relative's surname") << "surname" << "Indicare il cognome del familiare.";
    QTest::newRow("relative's name") << "name" << "Indicare il nome del familiare.";
    QTest::newRow("telephone number") << "number" << "Indicare il numero telefonico.";
  }

  void anEmptyRelativeOrNumberIsNamed() {
    QFETCH(QString, field);
    QFETCH(QString, message);
    FamilyWindow w;
    const int persons = w.scalar("SELECT COUNT(*) FROM TANA_ANAGRAFICHE").toInt();
    TZfQueryCollection *rows = nullptr;
    if (field == QLatin1String("number")) {
      auto *frame = w.page<TfrAnaTel>(luca);
      QVERIFY(frame);
      frame->xacInsert->trigger();
      type(frame->xdeTelNote, QStringLiteral("casa"));
      frame->xacPost->trigger();
      rows = frame->DataSet();
    } else {
      auto *frame = w.page<TfrAnaGpt>(luca);
      QVERIFY(frame);
      frame->xacInsert->trigger();
      typeRelative(frame, field == QLatin1String("surname") ? QString() : QStringLiteral("NERI"),
                   field == QLatin1String("name") ? QString() : QStringLiteral("ADA"), QString());
      frame->xacPost->trigger();
      rows = frame->DataSet();
    }
    QCOMPARE(w.ui.MessageTexts(), QStringList{message});
    QCOMPARE(rows->State(), TZfDataSetState::Insert);
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM TANA_ANAGRAFICHE").toInt(), persons);
    QCOMPARE(currentRelations(w, luca), "3001:2001 3002:2003");
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM TTEL_TELEFONO WHERE iAnaId = 2002").toInt(), 0);
  }

  // Guardianship is changed on the detail page: the list's column only shows it, offering no pick list that could
  // never be used.
  void theGuardianshipColumnOnlyShows() {
    FamilyWindow w;
    TfrAnaGpt *frame = w.page<TfrAnaGpt>(luca);
    QVERIFY(frame);
    const int column = frame->grFrame->ColumnOfField(QStringLiteral("sXTut"));
    QVERIFY(column >= 0);
    QVERIFY(frame->grFrame->Columns(column).PickList.isEmpty());
    QVERIFY(frame->grFrame->ReadOnly());
  }
};

QTEST_MAIN(TestFamilies)
#include "tst_qpaFamilies.moc"
