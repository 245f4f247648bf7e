// The person main frame on a copy of the demo school: a new person saved, the checks before a save, registry codes,
// tax codes one by one and in a batch, deletion, the filter panel, the subject search and the person lists that
// run without DISTINCT.

#include "qpaTestWindow.h"

#include "host/controls/ZfDBCheckBox.h"
#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/db/ZfQuery.h"
#include "host/forms/ZfSearch.h"
#include "host/support/ZfCodiceFiscale.h"
#include "registry/data/qpaUDistinct.h"
#include "registry/data/qpaUKonst.h"

#include <QLabel>
#include <QPushButton>

using namespace qpaTestWindow;
using ZfTest::scalar;

Q_DECLARE_METATYPE(TAnaFilter)

namespace {

int generator(TZfSQLConnection *c, int category) {
  return scalar(c, QStringLiteral("SELECT GEN_ID(GANACAG_%1, 0) FROM RDB$DATABASE").arg(category)).toInt();
}

QString code(qint64 number) { return QStringLiteral("%1").arg(number, 10, 10, QLatin1Char('0')); }

// Every row of a statement as "a|b|c", in the order read.
QStringList rowList(TZfSQLConnection *c, const QString &sql) {
  TZfQuery q(c);
  q.SetSQL(sql);
  QStringList out;
  for (q.Open(); !q.Eof(); q.Next()) {
    QStringList values;
    for (int i = 0; i < q.FieldCount(); ++i) values << (q.Fields(i).IsNull() ? QStringLiteral("-") : q.Fields(i).AsString());
    out << values.join(QLatin1Char('|'));
  }
  return out;
}

int persons(TZfSQLConnection *c) { return scalar(c, QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE")).toInt(); }

}  // namespace

class TestRAnaBase : public QObject {
  Q_OBJECT

  std::unique_ptr<DemoDatabase> db;

 private slots:
  void init() { db = std::make_unique<DemoDatabase>(); }
  void cleanup() { db.reset(); }

  // A new guardian typed into the frame is saved with the values the save rules give it, with the registry code
  // the frame showed, and the list stands on it.
  void newPersonIsSavedAndTheListLandsOnIt() {
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    TfrAnaBase *frame = form->frAnaSubject;
    TZfSQLConnection *c = module.connection.get();
    const int before = generator(c, afi_CAG_Tutori);
    frame->xacInsert->trigger();
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsInsert);
    QCOMPARE(frame->pcMain->currentWidget(), frame->tsDetail);
    QCOMPARE(frame->xdeAnaCagCode->text(), code(before + 1));
    QTest::keyClicks(frame->xdeCognome, QStringLiteral("de santis"));
    QCOMPARE(frame->xdeCognome->text(), QStringLiteral("DE SANTIS"));
    QTest::keyClicks(frame->xdeNome, QStringLiteral("maria"));
    QVERIFY(frame->xdeDataNascita->SetValue(QDate(1980, 4, 3)));
    QVERIFY(frame->xdlSex->SetKeyValue(2));
    QVERIFY(frame->xdcLocoNas->SetKeyValue(908));
    QVERIFY(frame->xdlVivo->SetKeyValue(1));

    frame->buCFRecalc->click();
    QCOMPARE(module.answers.MessageTexts().value(0), qpaUKonst::_qpa_01045());
    const QString taxCode = MakeCodiceFiscale(QStringLiteral("DE SANTIS"), QStringLiteral("MARIA"),
                                              QStringLiteral("A944"), QLatin1Char('F'), QDate(1980, 4, 3));
    QCOMPARE(frame->xdeCodFiscale->text(), taxCode);
    QCOMPARE(frame->laErrCodFisc->text(), QStringLiteral("Corretto"));

    const int count = persons(c);
    frame->xacPost->trigger();
    QVERIFY2(frame->xdsMain->State() == TZfDataSource::dsBrowse,
             qPrintable(module.answers.MessageTexts().join(QLatin1Char('\n'))));
    QCOMPARE(persons(c), count + 1);
    const int person = CurrentPerson(form);
    QCOMPARE(ZfTest::rows(c, QStringLiteral("SELECT a.sAnaCognome, a.sAnaNome, a.dAnaNascita, a.iSexId, a.iSrpcId, "
                                            "a.sAnaCodFiscale, c.sAnaCagCode, c.iCagId FROM TANA_ANAGRAFICHE a JOIN "
                                            "TANACAG c ON c.iAnaId = a.iAnaId WHERE a.iAnaId = %1")
                                 .arg(person)),
             QStringLiteral("DE SANTIS|MARIA|03/04/1980|2|908|%1|%2|2").arg(taxCode, code(before + 1)));
    QVERIFY(!scalar(c, QStringLiteral("SELECT sAnaCognomeNomeIdx FROM TANA_ANAGRAFICHE WHERE iAnaId = %1").arg(person))
                 .toString()
                 .isEmpty());
    // The list holds the person as saved, with the keys the other rows got.
    TZfQueryCollection *list = form->AnaDB()->xqcAnaBase;
    QCOMPARE(list->FieldByName(QStringLiteral("sAnaCagCode")).AsString(), code(before + 1));
    QCOMPARE(list->FieldByName(QStringLiteral("iAnaCagId")).AsInteger(),
             scalar(c, QStringLiteral("SELECT iAnaCagId FROM TANACAG WHERE iAnaId = %1").arg(person)).toInt());
    QVERIFY(!list->FieldByName(QStringLiteral("sAnaCognomeNomeIdx")).AsString().isEmpty());
    // A change of the saved person finds its rows.
    QTest::keyClicks(frame->xdeNome, QStringLiteral(" ROSA"));
    frame->xacPost->trigger();
    QVERIFY2(frame->xdsMain->State() == TZfDataSource::dsBrowse,
             qPrintable(module.answers.MessageTexts().join(QLatin1Char('\n'))));
    QCOMPARE(scalar(c, QStringLiteral("SELECT sAnaNome FROM TANA_ANAGRAFICHE WHERE iAnaId = %1").arg(person)).toString(),
             QStringLiteral("MARIA ROSA"));
    QCOMPARE(CurrentPerson(form), person);
    QCOMPARE(frame->xdeAnaCagCode->text(), code(before + 1));
  }

  void checksBeforeTheSaveKeepTheFocus_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("surname") << "xdeCognome" << "Il cognome non può essere vuoto";
    QTest::newRow("first name") << "xdeNome" << "Il nome non può essere vuoto";
    QTest::newRow("birth date") << "xdeDataNascita" << "La data di nascita non può essere vuota";
    QTest::newRow("registry code not digits") << "xdeAnaCagCode" << "Il codice anagrafico può contenere solo cifre, al massimo dieci.";
    QTest::newRow("registry code too long") << "xdeAnaCagCode" << "Il codice anagrafico può contenere solo cifre, al massimo dieci.";
  }

  void checksBeforeTheSaveKeepTheFocus() {
    QFETCH(QString, field);
    QFETCH(QString, message);
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    TfrAnaBase *frame = form->frAnaSubject;
    const int count = persons(module.connection.get());
    frame->xacInsert->trigger();
    if (field != QLatin1String("xdeCognome")) QTest::keyClicks(frame->xdeCognome, QStringLiteral("ROSSI"));
    if (field != QLatin1String("xdeNome")) QTest::keyClicks(frame->xdeNome, QStringLiteral("ANNA"));
    if (field != QLatin1String("xdeDataNascita")) QVERIFY(frame->xdeDataNascita->SetValue(QDate(1975, 1, 2)));
    if (field == QLatin1String("xdeAnaCagCode"))
      QVERIFY(frame->xdeAnaCagCode->SetValue(QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("long"))
                                                 ? QStringLiteral("12345678901")
                                                 : QStringLiteral("12A")));
    frame->xacPost->trigger();
    QCOMPARE(module.answers.MessageTexts().value(0), message);
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsInsert);
    QTRY_COMPARE(QApplication::focusWidget(), form->findChild<QWidget *>(field));
    QCOMPARE(persons(module.connection.get()), count);
    if (field != QLatin1String("xdeNome")) QCOMPARE(frame->xdeNome->text(), QStringLiteral("ANNA"));
  }

  // The numbering restarts only from a number the category's generator can go on from.
  void registryNumberingIsChecked_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("negative") << "-3" << false;
    QTest::newRow("letters") << "12a" << false;
    QTest::newRow("last value of the range") << "2147483647" << false;
    QTest::newRow("eleven digits") << "12345678901" << false;
    QTest::newRow("five hundred") << "500" << true;
    QTest::newRow("highest start") << "2147483646" << true;
  }

  void registryNumberingIsChecked() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    TfrAnaBase *frame = form->frAnaSubject;
    TZfSQLConnection *c = module.connection.get();
    const int before = generator(c, afi_CAG_Tutori);
    QVERIFY(frame->xdeAnaCagCode->SetValue(typed));
    module.answers.QueueAnswer(IDYES);
    frame->acCagcodeSet->trigger();
    if (!accepted) {
      QCOMPARE(module.answers.MessageTexts().value(0),
               QStringLiteral("La numerazione può partire solo da un numero intero da 0 a 2147483646."));
      QCOMPARE(generator(c, afi_CAG_Tutori), before);
      return;
    }
    QCOMPARE(module.answers.MessageTexts(),
             QStringList{QStringLiteral("La numerazione dei codici anagrafici della categoria GENITORI / TUTORI sarà "
                                        "impostata al valore %1.\n\nConfermi operazione ?")
                             .arg(typed)});
    QCOMPARE(frame->xdeAnaCagCode->text(), code(typed.toLongLong()));
    QCOMPARE(generator(c, afi_CAG_Tutori), typed.toInt());
    frame->acCagcodeGet->trigger();
    QCOMPARE(frame->xdeAnaCagCode->text(), code(typed.toLongLong() + 1));
    QVERIFY(frame->xdeAnaCagCode->text().size() == 10);
  }

  void numberingRestartsFromZero_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("confirmed") << int(IDYES);
    QTest::newRow("refused") << int(IDNO);
  }

  // The counter moves only when the user confirms it.
  void numberingRestartsFromZero() {
    QFETCH(int, answer);
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    TZfSQLConnection *c = module.connection.get();
    const int before = generator(c, afi_CAG_Tutori);
    const QString shown = form->frAnaSubject->xdeAnaCagCode->text();
    module.answers.QueueAnswer(answer);
    form->frAnaSubject->acCagcodeReset->trigger();
    QCOMPARE(module.answers.MessageTexts(),
             QStringList{QStringLiteral("La numerazione dei codici anagrafici della categoria GENITORI / TUTORI "
                                        "ripartirà da zero.\n\nConfermi operazione ?")});
    if (answer != IDYES) {
      QCOMPARE(generator(c, afi_CAG_Tutori), before);
      QCOMPARE(form->frAnaSubject->xdeAnaCagCode->text(), shown);
      QCOMPARE(form->frAnaSubject->xdsMain->State(), TZfDataSource::dsBrowse);
      return;
    }
    QCOMPARE(form->frAnaSubject->xdeAnaCagCode->text(), code(1));
    QCOMPARE(form->frAnaSubject->xdsMain->State(), TZfDataSource::dsEdit);
    QCOMPARE(generator(c, afi_CAG_Tutori), 1);
  }

  void taxCodeIndicator_data() {
    QTest::addColumn<QString>("taxCode");
    QTest::addColumn<QString>("shown");
    const QString valid = MakeCodiceFiscale(QStringLiteral("ROSSI"), QStringLiteral("MARIO"), QStringLiteral("A944"),
                                            QLatin1Char('M'), QDate(1970, 5, 6));
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("valid") << valid << "Corretto";
    QString wrong = valid;
    wrong[15] = wrong[15] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    QTest::newRow("wrong check character") << wrong << "Errato";
  }

  void taxCodeIndicator() {
    QFETCH(QString, taxCode);
    QFETCH(QString, shown);
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    form->frAnaSubject->xdeCodFiscale->setText(QStringLiteral("X"));
    form->frAnaSubject->xdeCodFiscale->setText(taxCode);
    QCOMPARE(form->frAnaSubject->laErrCodFisc->text(), shown);
  }

  // Without a birth place the recomputation shows its notice and nothing else.
  void recomputationNeedsABirthPlace() {
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    TfrAnaBase *frame = form->frAnaSubject;
    frame->xacInsert->trigger();
    QTest::keyClicks(frame->xdeCognome, QStringLiteral("ROSSI"));
    frame->buCFRecalc->click();
    QCOMPARE(module.answers.MessageTexts(), QStringList({qpaUKonst::_qpa_01045()}));
    QVERIFY(frame->xdeCodFiscale->text().isEmpty());
  }

  void batchTaxCodesWriteAndExport() {
    Module module(*db);
    TZfSQLConnection *c = module.connection.get();
    ZfTest::exec(c, QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCodFiscale = NULL WHERE iAnaId IN (SELECT FIRST 3 "
                                   "iAnaId FROM TANACAG WHERE iCagId = 2 ORDER BY iAnaId)"));
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("codici.txt"));
    module.answers.QueueAnswer(IDYES);
    module.answers.QueueAnswer(IDYES);
    module.answers.QueueFileName(path);
    form->frAnaSubject->acCFCompute->trigger();
    QVERIFY(module.answers.MessageTexts().value(0).startsWith(
        QStringLiteral("Verrà calcolato il codice fiscale per tutti i soggetti del corrente elenco")));
    QVERIFY(module.answers.MessageTexts().value(0).contains(QStringLiteral("CATEGORIA=Genitori / Tutori")));
    QCOMPARE(module.answers.MessageTexts().value(1), QStringLiteral("Vuoi esportare l'elenco delle modifiche effettuate ?"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("ELENCO DEI SOGGETTI INTERESSATI AL CALCOLO DEL CODICE FISCALE"));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(scalar(c, QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaCodFiscale IS NULL")).toInt(), 0);
    const QString written = scalar(c, QStringLiteral("SELECT FIRST 1 a.sAnaCodFiscale FROM TANA_ANAGRAFICHE a JOIN TANACAG c "
                                                     "ON c.iAnaId = a.iAnaId WHERE c.iCagId = 2 ORDER BY a.iAnaId"))
                                .toString();
    QVERIFY2(ControlCodiceFiscale(written), qPrintable(written));
    QVERIFY(lines.at(1).contains(written) || lines.at(2).contains(written) || lines.at(3).contains(written));

    // With nothing left to compute nothing more is asked.
    module.answers.Clear();
    module.answers.QueueAnswer(IDYES);
    form->frAnaSubject->acCFCompute->trigger();
    QCOMPARE(module.answers.MessageTexts().size(), 1);
  }

  // A person linked to nothing is deleted; a guardian with children and a pupil with a curriculum are refused.
  void deletionAndItsRefusals() {
    Module module(*db);
    TZfSQLConnection *c = module.connection.get();
    TfmAnaBase *guardians = module.Open(Tutori());
    QVERIFY(guardians);
    TfrAnaBase *frame = guardians->frAnaSubject;
    const int linked = CurrentPerson(guardians);
    frame->xacInsert->trigger();
    QTest::keyClicks(frame->xdeCognome, QStringLiteral("NUOVO"));
    QTest::keyClicks(frame->xdeNome, QStringLiteral("SOGGETTO"));
    QVERIFY(frame->xdeDataNascita->SetValue(QDate(1990, 1, 1)));
    frame->xacPost->trigger();
    const int added = CurrentPerson(guardians);
    QVERIFY(added != linked);
    QCOMPARE(scalar(c, QStringLiteral("SELECT COUNT(*) FROM TANACAG WHERE iAnaId = %1").arg(added)).toInt(), 1);
    module.answers.Clear();
    module.answers.QueueAnswer(IDYES);
    frame->xacDelete->trigger();
    QVERIFY2(module.answers.MessageTexts().size() == 1, qPrintable(module.answers.MessageTexts().join(QLatin1Char('\n'))));
    QCOMPARE(scalar(c, QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId = %1").arg(added)).toInt(), 0);
    QCOMPARE(scalar(c, QStringLiteral("SELECT COUNT(*) FROM TANACAG WHERE iAnaId = %1").arg(added)).toInt(), 0);
    QVERIFY(CurrentPerson(guardians) != added);

    QVERIFY(guardians->AnaDB()->xqcAnaBase->Locate(QStringLiteral("iAnaId"), linked));
    module.answers.Clear();
    module.answers.QueueAnswer(IDYES);
    frame->xacDelete->trigger();
    QVERIFY(module.answers.MessageTexts().value(1).startsWith(QStringLiteral("IMPOSSIBILE CANCELLARE!")));
    QCOMPARE(scalar(c, QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId = %1").arg(linked)).toInt(), 1);

    TfmAnaBase *pupils = module.Open(PupilsOfYear(2025));
    QVERIFY(pupils);
    const int pupil = CurrentPerson(pupils);
    module.answers.Clear();
    module.answers.QueueAnswer(IDYES);
    pupils->frAnaSubject->xacDelete->trigger();
    QVERIFY2(module.answers.MessageTexts().size() == 2, qPrintable(module.answers.MessageTexts().join(QLatin1Char('\n'))));
    QCOMPARE(scalar(c, QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId = %1").arg(pupil)).toInt(), 1);
    QCOMPARE(CurrentPerson(pupils), pupil);
  }

  void filterPanelCaption_data() {
    QTest::addColumn<TAnaFilter>("filter");
    QTest::addColumn<QString>("caption");
    TAnaFilter pupils = PupilsOfYear(2025);
    pupils.Description = QStringLiteral("CATEGORIA=Alunni\nCLASSE=2B\nANNO SCOLASTICO=2025/2026");
    QTest::newRow("class and year") << pupils << "ALUNNI - 2B - A.S. 2025/2026   ";
    TAnaFilter quiet = pupils;
    quiet.DenyActions = {deaDenyExtraFilterInfo};
    QTest::newRow("without extra information") << quiet << "ALUNNI   ";
    TAnaFilter staff = Staff();
    staff.Description = QStringLiteral("CLASSE=2B\nANNO SCOLASTICO=2025/2026");
    QTest::newRow("staff") << staff << "PERSONALE   ";
    TAnaFilter one = Tutori();
    one.FilterType = filterOne;
    QTest::newRow("one guardian") << one << "GENITORE / TUTORE   ";
  }

  void filterPanelCaption() {
    QFETCH(TAnaFilter, filter);
    QFETCH(QString, caption);
    Module module(*db);
    TfmAnaBase *form = module.Open(filter);
    QVERIFY(form);
    QCOMPARE(form->frAnaSubject->paBaseFilter->text(), caption);
    QCOMPARE(form->frAnaSubject->xacNext->isVisible(), filter.FilterType == filterMany);
  }

  void passKeyLabelOnlyWithRight960_data() {
    QTest::addColumn<bool>("granted");
    QTest::newRow("granted") << true;
    QTest::newRow("not granted") << false;
  }

  void passKeyLabelOnlyWithRight960() {
    QFETCH(bool, granted);
    Module module(*db);
    module.connection->SetAccessProfileHandler([granted](int right) { return right == 960 ? granted : true; });
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    QCOMPARE(form->frAnaSubject->laPerturba->isVisible(), granted);
    QVERIFY(form->frAnaSubject->xdePerturba->isHidden());
  }

  void passKeyFieldToggles() {
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    TfrAnaBase *frame = form->frAnaSubject;
    QVERIFY(frame->xdePerturba->isHidden());
    QTest::mouseDClick(frame->laPerturba, Qt::LeftButton);
    QVERIFY(!frame->xdePerturba->isHidden());
    QTest::mouseDClick(frame->laPerturba, Qt::LeftButton);
    QVERIFY(frame->xdePerturba->isHidden());
  }

  void professionIsSavedWithThePerson() {
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    TfrAnaBase *frame = form->frAnaSubject;
    const int person = CurrentPerson(form);
    QVERIFY(frame->xdsPrf->DataSet()->Active());
    QVERIFY(frame->xdlPrf->SetKeyValue(2));
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsEdit);
    frame->xacPost->trigger();
    QVERIFY2(frame->xdsMain->State() == TZfDataSource::dsBrowse,
             qPrintable(module.answers.MessageTexts().join(QLatin1Char('\n'))));
    QVERIFY2(module.answers.Messages().isEmpty(), qPrintable(module.answers.MessageTexts().join(QLatin1Char('\n'))));
    QCOMPARE(ZfTest::rows(module.connection.get(),
                          QStringLiteral("SELECT iPrfLegPrfId FROM TANAPRF WHERE iAnaId = %1").arg(person)),
             QStringLiteral("2"));
  }

  // A new person's professions are not read before it is saved: the list is open and empty at once, takes the
  // profession typed, and the save writes it for the new person.
  void aNewPersonsProfessionIsSavedWithIt() {
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    TfrAnaBase *frame = form->frAnaSubject;
    frame->xacInsert->trigger();
    TZfQueryCollection *professions = frame->xdsPrf->DataSet();
    QVERIFY(professions->Active());
    QVERIFY(professions->IsEmpty());
    QVERIFY(professions->FindField(QStringLiteral("IPRFLEGPRFID")));
    frame->xdeCognome->SetValue(QStringLiteral("NUOVISSIMO"));
    frame->xdeNome->SetValue(QStringLiteral("GENITORE"));
    frame->xdeDataNascita->SetValue(QDate(1980, 5, 4));
    QVERIFY(frame->xdlPrf->SetKeyValue(2));
    frame->xacPost->trigger();
    QVERIFY2(frame->xdsMain->State() == TZfDataSource::dsBrowse,
             qPrintable(module.answers.MessageTexts().join(QLatin1Char('\n'))));
    const int person = CurrentPerson(form);
    QCOMPARE(ZfTest::rows(module.connection.get(),
                          QStringLiteral("SELECT sAnaCognome FROM TANA_ANAGRAFICHE WHERE iAnaId = %1").arg(person)),
             QStringLiteral("NUOVISSIMO"));
    QCOMPARE(ZfTest::rows(module.connection.get(),
                          QStringLiteral("SELECT iPrfLegPrfId FROM TANAPRF WHERE iAnaId = %1").arg(person)),
             QStringLiteral("2"));
  }

  void subjectSearchReturnsTheChosenPerson() {
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    TZfQueryCollection *list = form->AnaDB()->xqcAnaBase;
    list->MoveBy(3);
    const int wanted = CurrentPerson(form);
    list->First();
    QString title;
    module.answers.QueueModal([&](QDialog *dialog) {
      title = dialog->windowTitle();
      auto *search = dynamic_cast<TfmZfSearch *>(dialog);
      return search && search->GetDataSet()->Locate(QStringLiteral("IANAID"), wanted) ? IDOK : IDCANCEL;
    });
    QCOMPARE(form->frAnaSubject->RicercaSoggetto(), wanted);
    QCOMPARE(title, qpaUKonst::_qpa_01002());
    module.answers.QueueModal([](QDialog *) { return IDCANCEL; });
    QCOMPARE(form->frAnaSubject->RicercaSoggetto(), -1);
  }

  // A list without its own ORDER BY is searched with the dialog's order; its conditions, literals included, stay
  // as written.
  void subjectSearchOfAListWithoutOrder() {
    Module module(*db);
    TAnaFilter filter = Tutori();
    filter.SqlWhere = QStringLiteral(" AND (CAG.iCagId = 2 ) AND (ANA.sAnaCognome >= 'a') ");
    TfmAnaBase *form = module.Open(filter);
    QVERIFY(form);
    QString text;
    module.answers.QueueModal([&](QDialog *dialog) {
      if (auto *search = dynamic_cast<TfmZfSearch *>(dialog)) text = search->CommandText();
      return IDCANCEL;
    });
    QCOMPARE(form->frAnaSubject->RicercaSoggetto(), -1);
    QVERIFY2(text.startsWith(QLatin1String("SELECT ")), qPrintable(text));
    QVERIFY2(text.endsWith(QLatin1String("AND (ANA.sAnaCognome >= 'a') ORDER BY ##ORDERBY##")), qPrintable(text));
  }

  // With the category's deny set read-only (staff here), the window writes nothing: no tax codes, no numbering.
  void aReadOnlyListWritesNothing() {
    Module module(*db);
    TZfSQLConnection *c = module.connection.get();
    ZfTest::exec(c, "UPDATE TANA_ANAGRAFICHE SET sAnaCodFiscale = NULL WHERE iAnaId IN (SELECT FIRST 5 ac.iAnaId "
                    "FROM TANACAG ac WHERE ac.iCagId = 3 ORDER BY ac.iAnaId)");
    const QString missing = QStringLiteral(
        "SELECT COUNT(*) FROM TANA_ANAGRAFICHE a INNER JOIN TANACAG ac ON ac.iAnaId = a.iAnaId WHERE ac.iCagId = 3 "
        "AND a.dDelete IS NULL AND a.sAnaCodFiscale IS NULL");
    QCOMPARE(scalar(c, missing).toInt(), 5);
    TfmAnaBase *form = module.Open(Staff());
    QVERIFY(form);
    TfrAnaBase *frame = form->frAnaSubject;
    QVERIFY(frame->xdsMain->ReadOnly());
    for (QAction *action : {frame->acCFCompute, frame->acCagcodeReset, frame->acCagcodeSet, frame->acCagcodeGet})
      QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    const int counter = generator(c, afi_CAG_Personale);
    // Whatever reaches the commands is refused, questions or not.
    for (int i = 0; i < 6; ++i) module.answers.QueueAnswer(IDYES);
    frame->xdeAnaCagCode->setText(QStringLiteral("1"));
    frame->acCFComputeExecute();
    frame->acCagcodeResetExecute();
    frame->acCagcodeSetExecute();
    frame->acCagcodeGetExecute();
    const QString refused = QStringLiteral("L'elenco corrente è in sola lettura: operazione non consentita.");
    QCOMPARE(module.answers.MessageTexts(), (QStringList{refused, refused, refused, refused}));
    QCOMPARE(scalar(c, missing).toInt(), 5);
    QCOMPARE(generator(c, afi_CAG_Personale), counter);
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsBrowse);
  }

  // A pupils list whose classes are joined without a year meets each pupil once per class; it still shows each
  // pupil once, in the first packet as in the later ones.
  void onePupilRowInEveryPacket() {
    Module module(*db);
    TZfSQLConnection *c = module.connection.get();
    const QString pupils = QStringLiteral(
        "SELECT COUNT(*) FROM TANA_ANAGRAFICHE a INNER JOIN TANACAG ac ON ac.iAnaId = a.iAnaId WHERE ac.iCagId = 1 "
        "AND a.dDelete IS NULL");
    const QString placed = QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT s.iAnaId FROM TSIT_SITUAZIONI s INNER JOIN TANA_ANAGRAFICHE a ON a.iAnaId = "
        "s.iAnaId WHERE a.dDelete IS NULL GROUP BY s.iAnaId HAVING COUNT(*) > 1)");
    QVERIFY(scalar(c, placed).toInt() > 25);  // more than a packet of pupils in several classes
    TfmAnaBase *form = module.Open(Described(
        qpaTestFilters::CategoryFilter(afi_CAG_Alunni, qpaTestFilters::PupilSelect()), QStringLiteral("CATEGORIA=Alunni")));
    QVERIFY(form);
    TZfQueryCollection *list = form->AnaDB()->xqcAnaBase;
    // The persons of the rows read so far, without reading more.
    const auto keys = [list] {
      QList<int> out;
      list->First();
      for (int i = 0; i < list->RecordCount(); ++i) {
        out << list->FieldByName(QStringLiteral("iAnaId")).AsInteger();
        if (i + 1 < list->RecordCount()) list->Next();
      }
      return out;
    };
    QVERIFY(list->CanFetchMore());
    const QList<int> first = keys();
    QCOMPARE(QSet<int>(first.begin(), first.end()).size(), first.size());
    list->FetchAll();
    const QList<int> all = keys();
    QCOMPARE(QSet<int>(all.begin(), all.end()).size(), all.size());
    QCOMPARE(all.size(), scalar(c, pupils).toInt());
    QCOMPARE(form->frAnaSubject->grFrame->model()->rowCount(), all.size());
  }

  // The lists whose keys prove that no row can come twice run without DISTINCT, with the same rows in the same
  // order, walking the names or the category's own name keys; the filter keeps its statement as composed. With
  // history: persons renamed, logically deleted, or given a category after they were written.
  void listsWithoutDistinctGiveTheSameRows_data() {
    using namespace qpaTestFilters;
    QTest::addColumn<TAnaFilter>("filter");
    QTest::addColumn<int>("key");  // the column the statement is ordered by
    QTest::addColumn<int>("walk");  // 0 as it stands, 1 the names, 2 the category's name keys
    QTest::newRow("guardians") << CategoryFilter(afi_CAG_Tutori) << 6 << 0;
    QTest::newRow("guardians in name order") << CategoryFilter(afi_CAG_Tutori) << 6 << 1;
    QTest::newRow("guardians by their category's keys") << CategoryFilter(afi_CAG_Tutori) << 6 << 2;
    QTest::newRow("staff in name order, without staff rows") << CategoryFilter(afi_CAG_Personale) << 6 << 1;
    QTest::newRow("staff by their category's keys") << CategoryFilter(afi_CAG_Personale) << 6 << 2;
    QTest::newRow("payees") << CategoryFilter(afi_CAG_ben) << 6 << 0;
    QTest::newRow("payees by their category's keys") << CategoryFilter(afi_CAG_ben) << 6 << 2;
    QTest::newRow("payees, one without a name key") << CategoryFilter(afi_CAG_ben) << 6 << 0;
    QTest::newRow("others") << CategoryFilter(afi_CAG_Altro) << 6 << 0;
    QTest::newRow("others by their category's keys") << CategoryFilter(afi_CAG_Altro) << 6 << 2;
    QTest::newRow("guardians by surname")
        << CategoryFilter(afi_CAG_Tutori, PersonSelect(), {QStringLiteral(" AND (UPPER(ANA.sAnaCognome) LIKE UPPER('B%') ) ")})
        << 6 << 0;
    TAnaFilter byBirth = CategoryFilter(afi_CAG_Tutori);
    byBirth.SqlWhere.replace(AnaOrdersBy[0], AnaOrdersBy[1]);
    QTest::newRow("guardians by birth date") << byBirth << 3 << 0;
    TAnaFilter byCode = CategoryFilter(afi_CAG_Tutori);
    byCode.SqlWhere.replace(AnaOrdersBy[0], AnaOrdersBy[3]);
    QTest::newRow("guardians by code") << byCode << 13 << 0;
  }

  void listsWithoutDistinctGiveTheSameRows() {
    QFETCH(TAnaFilter, filter);
    QFETCH(int, key);
    Module module(*db);
    TZfSQLConnection *c = module.connection.get();
    // Two persons of the same name make the order of equal keys part of the check.
    ZfTest::exec(c, QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCognome = 'ROSSI', sAnaNome = 'ANNA', "
                                   "sAnaCognomeNomeIdx = 'ROSSIANNA' WHERE iAnaId IN (SELECT FIRST 2 iAnaId FROM TANACAG "
                                   "WHERE iCagId = 2 ORDER BY iAnaId DESC)"));
    // A person of each small category renamed to the head of the list, another one logically deleted, and two
    // guardians made payees after they were written.
    for (int category : {3, 4, 5}) {
      ZfTest::exec(c, QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCognome = 'AAA', sAnaCognomeNomeIdx = 'AAA ' "
                                     "WHERE iAnaId = (SELECT MAX(iAnaId) FROM TANACAG WHERE iCagId = %1)").arg(category));
      ZfTest::exec(c, QStringLiteral("UPDATE TANA_ANAGRAFICHE SET dDelete = CURRENT_TIMESTAMP "
                                     "WHERE iAnaId = (SELECT MIN(iAnaId) FROM TANACAG WHERE iCagId = %1)").arg(category));
    }
    ZfTest::exec(c, QStringLiteral(
        "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId) SELECT FIRST 2 (SELECT MAX(iAnaCagId) FROM TANACAG) + "
        "g.iAnaId, g.iAnaId, 4 FROM TANACAG g WHERE g.iCagId = 2 AND NOT EXISTS (SELECT 1 FROM TANACAG b WHERE b.iAnaId = "
        "g.iAnaId AND b.iCagId = 4) ORDER BY g.iAnaId"));
    const bool keyless = QString::fromLatin1(QTest::currentDataTag()).contains(QLatin1String("without a name key"));
    if (keyless)
      ZfTest::exec(c, QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCognomeNomeIdx = NULL WHERE iAnaId = (SELECT "
                                     "FIRST 1 SKIP 3 iAnaId FROM TANACAG WHERE iCagId = 4 ORDER BY iAnaId)"));
    const QString composed = LoadQueryStr(filter.SqlSelect + QLatin1Char(' ') + filter.SqlWhere);
    QString run = DropProvableDistinct(composed);
    QVERIFY(run != composed);
    QFETCH(int, walk);
    if (walk > 0) {
      run = walk == 1 ? NavigatedPersonList(run) : CategoryKeyPersonList(run);
      QVERIFY(!run.isEmpty());
    }
    // The same rows, in the same order of the ORDER BY; rows of equal keys have no order of their own in either.
    QStringList expected = rowList(c, composed);
    QStringList got = rowList(c, run);
    QVERIFY(expected.size() > 0 || filter.Categoria != afi_CAG_Tutori);
    QCOMPARE(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i)
      QCOMPARE(got.at(i).section(QLatin1Char('|'), key, key), expected.at(i).section(QLatin1Char('|'), key, key));
    expected.sort();
    got.sort();
    QCOMPARE(got, expected);

    TfmAnaBase *form = module.Open(filter);
    QVERIFY(form);
    const QString listSql = form->AnaDB()->xqcAnaBase->CommandText();
    QVERIFY(!listSql.contains(QLatin1String("DISTINCT")));
    // The guardians are dense in name order: their list walks the name index; the few staff, payees and others walk
    // their category's name keys, unless a person of the category has none.
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    const bool plain = !filter.SqlWhere.contains(QLatin1String("LIKE")) && filter.SqlWhere.contains(AnaOrdersBy[0]);
    QCOMPARE(listSql.contains(QLatin1String("LEFT JOIN TANACAG")), tag.startsWith(QLatin1String("guardians")) && plain);
    QCOMPARE(listSql.contains(QLatin1String("FROM TANACAG ANACAG")), !tag.startsWith(QLatin1String("guardians")) && plain && !keyless);
    QCOMPARE(CategoryKeysComplete(c, afi_CAG_ben), !keyless);
    QCOMPARE(CategoryDenseInNameOrder(c, afi_CAG_Tutori), true);
    QCOMPARE(CategoryDenseInNameOrder(c, afi_CAG_ben), false);
    QVERIFY(form->AnaDB()->GetAnaFilter_Filtro().SqlSelect.contains(QLatin1String("SELECT DISTINCT")));
  }

  // A pupils' select joining every placement, and a staff list with a condition on its staff rows, keep DISTINCT; a
  // staff list without one leaves its staff rows out and needs none.
  void pupilAndStaffConditionListsKeepDistinct() {
    Module module(*db);
    TfmAnaBase *form = module.Open(PupilsOfYear(2025));
    QVERIFY(form);
    QVERIFY(form->AnaDB()->xqcAnaBase->CommandText().contains(QLatin1String("DISTINCT")));
    module.QueueFilter(Staff());
    form->frAnaSubject->acSmartFilter->trigger();
    QVERIFY(!form->AnaDB()->xqcAnaBase->CommandText().contains(QLatin1String("DISTINCT")));
    QVERIFY(!form->AnaDB()->xqcAnaBase->CommandText().contains(QLatin1String("TANAPER_PERSONALE")));
    module.QueueFilter(Described(qpaTestFilters::CategoryFilter(afi_CAG_Personale, qpaTestFilters::StaffSelect(),
                                                                {QStringLiteral(" AND (ANAPER.IDCTID = 1) ")}),
                                 QStringLiteral("CATEGORIA=Personale")));
    form->frAnaSubject->acSmartFilter->trigger();
    QVERIFY(form->AnaDB()->xqcAnaBase->CommandText().contains(QLatin1String("DISTINCT")));
  }
};

QTEST_MAIN(TestRAnaBase)
#include "tst_qpaRAnaBase.moc"
