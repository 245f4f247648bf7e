// A newcomer's first session on the demo school: the module set up as the plug-in sets it up, "Dati anagrafici",
// the pupils chosen in the real filter wizard through its controls, the list browsed and searched, a pupil typed
// into the frame and saved with its registry code and tax code, a person deleted and one refused. And the program
// itself starting on the demo school with its modules.

#include "../support/ZfTestQueries.h"
#include "qpaTestWindow.h"
#include "qpaTestWizard.h"

#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/frames/ZfFrameDB.h"
#include "host/interaction/ZfHelp.h"
#include "host/shell/ZfContextBar.h"
#include "host/db/ZfQuery.h"
#include "host/support/ZfCodiceFiscale.h"
#include "registry/data/qpaUKonst.h"
#include "registry/filter/qpaFmAnaFilter.h"
#include "registry/frames/qpaRAnaAbt.h"
#include "registry/frames/qpaRAnaGpt.h"
#include "registry/shell/qpaAnaCfgDefault.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QTreeWidget>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>

using ZfTest::scalar;

namespace {

// Every row of a statement as "a|b|c", in the order read.
QStringList rowList(TZfSQLConnection *c, const QString &sql) {
  TZfQuery q(c);
  q.SetSQL(sql);
  QStringList out;
  for (q.Open(); !q.Eof(); q.Next()) {
    QStringList values;
    for (int i = 0; i < q.FieldCount(); ++i) values << q.Fields(i).AsString();
    out << values.join(QLatin1Char('|'));
  }
  return out;
}

QString rows(TZfSQLConnection *c, const QString &sql) { return rowList(c, sql).join(QLatin1Char('\n')); }

// The registry module as its plug-in entry sets it up in the program, on the program's connection.
struct Program {
  std::unique_ptr<TZfSQLConnection> connection;
  TZfScriptedInteraction answers;
  TZfInteraction *previous;
  std::unique_ptr<TdmModAnaAtt> module;

  explicit Program(const qpaTestWindow::DemoDatabase &db) {
    previous = ZfSetInteraction(&answers);
    connection = db.Connect();
    qqoZfGlobConn = connection.get();
    xgvmGlobalVar.SetConnection(connection.get());
    QpaRunUnitInitializations();
    module = std::make_unique<TdmModAnaAtt>();
    module->SetConnessione(connection.get());
    module->xafAnaBase->SetHelpFile(QStringLiteral("Anagrafe"));
    TAnaCfgDefault::Default().Apply(module.get());
  }
  ~Program() {
    for (QWidget *form : module->xafAnaBase->Forms()) delete form;
    module.reset();
    QpaRunUnitFinalizations();
    xgvmGlobalVar.SetConnection(nullptr);
    qqoZfGlobConn = nullptr;
    ZfSetInteraction(previous);
  }
  TZfSQLConnection *c() const { return connection.get(); }
};

// Clicks the row of the wizard's category list that shows the caption.
bool clickCategory(TfmAnaFilter *w, const QString &caption) {
  QAbstractItemModel *model = w->grCAG->model();
  for (int row = 0; row < model->rowCount(); ++row)
    for (int column = 0; column < model->columnCount(); ++column) {
      const QModelIndex at = model->index(row, column);
      if (model->data(at).toString().compare(caption, Qt::CaseInsensitive) != 0) continue;
      w->grCAG->scrollTo(at);
      QTest::mouseClick(w->grCAG->viewport(), Qt::LeftButton, {}, w->grCAG->visualRect(at).center());
      return true;
    }
  return false;
}

QString helpShown;

// The user's way through the wizard: "Alunni", "Nessuna condizione", the order offered, "Applica" on the last page.
void choosePupils(TfmAnaFilter *w, QStringList *walked, int order = 0) {
  using namespace qpaTestWizard;
  settle();
  walked->append(page(w));
  // F1 shows the registry's help.
  QTest::keyClick(w, Qt::Key_F1);
  helpShown = TfmZfHelp::Instance()->CurrentPage().toString();
  TfmZfHelp::Instance()->hide();
  if (!clickCategory(w, QStringLiteral("Alunni"))) return;
  next(w, walked);
  if (page(w) != QLatin1String("tsC")) return;
  w->rgCanInsert->findChild<QRadioButton *>(QStringLiteral("rgCanInsert_0"))->click();
  next(w, walked);
  if (page(w) != QLatin1String("tsX")) return;
  w->rgOrder->findChild<QRadioButton *>(QStringLiteral("rgOrder_%1").arg(order))->click();
  for (int i = 0; i < 6 && w->isVisible() && page(w) != QLatin1String("tsZ"); ++i) next(w, walked);
  if (w->isVisible() && page(w) == QLatin1String("tsZ")) w->buApply->click();
}

int personCount(TZfSQLConnection *c, int person, const char *table) {
  return scalar(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE iAnaId = %2").arg(QLatin1String(table)).arg(person))
      .toInt();
}

// The rows of the detail page's list, -1 when the page shows no open list.
int detailRows(TfmAnaBase *form, int page) {
  TAnaBaseTabSheet *sheet = form->DetailPage(page);
  auto *frame = sheet ? qobject_cast<TfrZfDB *>(sheet->SheetFrame.data()) : nullptr;
  if (!frame || !frame->DataSet() || !frame->DataSet()->Active()) return -1;
  frame->DataSet()->FetchAll();
  return frame->DataSet()->RecordCount();
}

QString field(TZfQueryCollection *list, const char *name) { return list->FieldByName(QLatin1String(name)).AsString(); }

// "Dati anagrafici" on the pupils, opened through the real wizard, with the window shown.
TfmAnaBase *openPupils(Program &program) {
  QStringList walked;
  program.answers.QueueModal([&](QDialog *dialog) {
    if (auto *w = qobject_cast<TfmAnaFilter *>(dialog)) choosePupils(w, &walked);
    return IDCANCEL;
  });
  if (!ZfTry([&] { program.module->xafAnaBase->Execute(); }) || program.module->xafAnaBase->Forms().size() != 1)
    return nullptr;
  auto *form = qobject_cast<TfmAnaBase *>(program.module->xafAnaBase->Forms().first());
  if (!form || !QTest::qWaitForWindowActive(form)) return nullptr;
  qpaTestWindow::IdleFor(30);
  return form;
}

}  // namespace

class TestNewcomer : public QObject {
  Q_OBJECT

 private slots:
  void firstSession() {
    using qpaTestWindow::CurrentPerson;
    using qpaTestWindow::IdleFor;
    qpaTestWindow::DemoDatabase db;
    Program program(db);
    TZfSQLConnection *c = program.c();

    // "Dati anagrafici" runs the wizard; the user picks the pupils and applies.
    QStringList walked;
    bool wizardShown = false;
    program.answers.QueueModal([&](QDialog *dialog) {
      auto *w = qobject_cast<TfmAnaFilter *>(dialog);
      wizardShown = w != nullptr;
      if (w) choosePupils(w, &walked);
      return IDOK;
    });
    QVERIFY(ZfTry([&] { program.module->xafAnaBase->Execute(); }));
    QVERIFY(wizardShown);
    QCOMPARE(helpShown, QStringLiteral("qrc:/help/Anagrafe.html"));
    QCOMPARE(walked, (QStringList{"tsA", "tsC", "tsX", "tsZ"}));
    QCOMPARE(program.module->xafAnaBase->Forms().size(), 1);
    auto *form = qobject_cast<TfmAnaBase *>(program.module->xafAnaBase->Forms().first());
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    IdleFor(30);
    QVERIFY2(program.answers.MessageTexts().isEmpty(), qPrintable(program.answers.MessageTexts().join('\n')));
    TfrAnaBase *frame = form->frAnaSubject;
    TZfQueryCollection *list = form->AnaDB()->xqcAnaBase;
    QVERIFY(list->Active());

    // Browsing: the list holds the pupils of the school in surname order, the frame shows the row stood on.
    const QStringList pupils = rowList(c, QStringLiteral("SELECT a.sAnaCognome, a.sAnaNome FROM TANA_ANAGRAFICHE a "
                                                         "JOIN TANACAG g ON g.iAnaId = a.iAnaId AND g.iCagId = 1 "
                                                         "ORDER BY a.sAnaCognomeNomeIdx"));
    QVERIFY(pupils.size() > 20);
    QStringList shown;
    for (int row = 0; row < list->RecordCount(); ++row)
      shown << list->RowValue(row, list->FieldIndex(QStringLiteral("sAnaCognome"))).toString() + '|' +
                   list->RowValue(row, list->FieldIndex(QStringLiteral("sAnaNome"))).toString();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown, pupils.mid(0, shown.size()));
    if (frame->pcMain->currentWidget() != frame->tsGrid) frame->acFind->trigger();
    QCOMPARE(frame->pcMain->currentWidget(), frame->tsGrid);
    TZfDBGrid *grid = frame->grFrame;
    grid->setFocus();
    const int first = CurrentPerson(form);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    IdleFor(30);
    QCOMPARE(field(list, "sAnaCognome") + '|' + field(list, "sAnaNome"), pupils.last());
    QCOMPARE(list->RecordCount(), pupils.size());
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    IdleFor(30);
    QCOMPARE(CurrentPerson(form), first);
    QVERIFY(first > 0);
    for (int i = 0; i < 3; ++i) QTest::keyClick(grid, Qt::Key_Down);
    IdleFor(30);
    QVERIFY(CurrentPerson(form) != first);
    QCOMPARE(field(list, "sAnaCognome") + '|' + field(list, "sAnaNome"), pupils.at(3));
    QCOMPARE(frame->xdeCognome->text(), field(list, "sAnaCognome"));

    // Searching by surname: typing in the list goes to the first pupil with it; Enter shows the pupil.
    const QString surname = pupils.at(pupils.size() * 2 / 3).section(QLatin1Char('|'), 0, 0);
    // The list is sorted by surname as the wizard offered, and its title says so.
    QVERIFY(grid->horizontalHeader()->isSortIndicatorShown());
    QCOMPARE(grid->horizontalHeader()->sortIndicatorSection(), 1);
    QTest::keyClicks(grid, surname.toLower());
    QCOMPARE(field(list, "sAnaCognome"), surname);
    QCOMPARE(field(list, "sAnaCognome") + '|' + field(list, "sAnaNome"),
             pupils.at(int(std::find_if(pupils.begin(), pupils.end(),
                                        [&](const QString &p) { return p.startsWith(surname + '|'); }) -
                           pupils.begin())));
    QTest::keyClick(grid, Qt::Key_Return);
    IdleFor(30);
    QCOMPARE(frame->pcMain->currentWidget(), frame->tsDetail);
    QCOMPARE(frame->xdeCognome->text(), surname);
    // The detail pages show that pupil: the addresses, then the parents and guardians.
    const int found = CurrentPerson(form);
    QCOMPARE(detailRows(form, 0), personCount(c, found, "TANAABT"));
    QVERIFY(detailRows(form, 0) > 0);
    form->pcDetailContainer->setCurrentIndex(1);
    IdleFor(30);
    QCOMPARE(detailRows(form, 1), personCount(c, found, "TANAGPT"));
    QVERIFY(detailRows(form, 1) > 0);

    // A new pupil typed into the frame: surname, name, birth date, sex, birth place, then the tax code computed.
    const int next = scalar(c, QStringLiteral("SELECT GEN_ID(GANACAG_1, 0) FROM RDB$DATABASE")).toInt() + 1;
    frame->xacInsert->trigger();
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsInsert);
    QCOMPARE(frame->xdeAnaCagCode->text(), QStringLiteral("%1").arg(next, 10, 10, QLatin1Char('0')));
    // Typed from the keyboard alone: the surname has the focus, Tab goes on through the fields.
    QCOMPARE(QApplication::focusWidget(), frame->xdeCognome);
    const std::pair<QWidget *, QString> typed[] = {{frame->xdeCognome, QStringLiteral("d'angelo")},
                                                   {frame->xdeNome, QStringLiteral("giulia")},
                                                   {frame->xdeDataNascita, QStringLiteral("12/03/2015")},
                                                   {frame->xdcLocoNas, QStringLiteral("Bologna")},
                                                   {frame->xdlSex, QStringLiteral("F")}};
    for (const auto &[edit, text] : typed) {
      QCOMPARE(QApplication::focusWidget(), edit);
      QTest::keyClicks(edit, text);
      QTest::keyClick(edit, Qt::Key_Tab);
    }
    QVERIFY2(program.answers.MessageTexts().isEmpty(), qPrintable(program.answers.MessageTexts().join('\n')));
    QCOMPARE(frame->xdlSex->KeyValue().toInt(), 2);
    QCOMPARE(frame->xdcLocoNas->KeyValue().toInt(), 908);
    program.answers.QueueAnswer(IDOK);
    frame->buCFRecalc->click();
    QCOMPARE(program.answers.MessageTexts(), QStringList{qpaUKonst::_qpa_01045()});
    const QString taxCode = MakeCodiceFiscale(QStringLiteral("D'ANGELO"), QStringLiteral("GIULIA"),
                                              QStringLiteral("A944"), QLatin1Char('F'), QDate(2015, 3, 12));
    QCOMPARE(frame->xdeCodFiscale->text(), taxCode);
    QCOMPARE(frame->laErrCodFisc->text(), QStringLiteral("Corretto"));

    // Saved: the list lands on the new pupil, with the registry code and the tax code the database holds.
    program.answers.Clear();
    frame->xacPost->trigger();
    QVERIFY2(frame->xdsMain->State() == TZfDataSource::dsBrowse, qPrintable(program.answers.MessageTexts().join('\n')));
    IdleFor(30);
    const int added = scalar(c, QStringLiteral("SELECT iAnaId FROM TANA_ANAGRAFICHE WHERE sAnaCognome = 'D''ANGELO' "
                                               "AND sAnaNome = 'GIULIA' AND dAnaNascita = '2015-03-12'"))
                          .toInt();
    QVERIFY(added > 0);
    QCOMPARE(CurrentPerson(form), added);
    QCOMPARE(rows(c, QStringLiteral("SELECT a.iSexId, a.iSrpcId, a.sAnaCodFiscale, g.sAnaCagCode FROM "
                                    "TANA_ANAGRAFICHE a JOIN TANACAG g ON g.iAnaId = a.iAnaId AND g.iCagId = 1 "
                                    "WHERE a.iAnaId = %1")
                         .arg(added)),
             QStringLiteral("2|908|%1|%2").arg(taxCode).arg(next, 10, 10, QLatin1Char('0')));
    QCOMPARE(frame->xdeAnaCagCode->text(), QStringLiteral("%1").arg(next, 10, 10, QLatin1Char('0')));
    QCOMPARE(frame->xdeCodFiscale->text(), taxCode);
    QCOMPARE(field(list, "sAnaCagCode"), frame->xdeAnaCagCode->text());
    QCOMPARE(field(list, "sAnaCodFiscale"), taxCode);
    QCOMPARE(list->RecordCount(), pupils.size() + 1);
    QCOMPARE(detailRows(form, 1), 0);
    form->pcDetailContainer->setCurrentIndex(0);
    IdleFor(30);
    QCOMPARE(detailRows(form, 0), 0);

    // The surname with its apostrophe, typed in the list, finds the new pupil.
    frame->acFind->trigger();
    QCOMPARE(frame->pcMain->currentWidget(), frame->tsGrid);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);  // a key that moves starts a new search
    QTest::keyClicks(grid, QStringLiteral("d'angelo"));
    QCOMPARE(CurrentPerson(form), added);
    QTest::keyClick(grid, Qt::Key_Return);
    IdleFor(30);
    QCOMPARE(frame->pcMain->currentWidget(), frame->tsDetail);

    // The new pupil has no curriculum: deleted after the confirmation.
    program.answers.Clear();
    program.answers.QueueAnswer(IDYES);
    frame->xacDelete->trigger();
    IdleFor(30);
    QVERIFY2(program.answers.MessageTexts().size() == 1, qPrintable(program.answers.MessageTexts().join('\n')));
    for (const char *table : {"TANA_ANAGRAFICHE", "TANACAG", "TANASTC"}) QCOMPARE(personCount(c, added, table), 0);
    QVERIFY(CurrentPerson(form) != added);
    QCOMPARE(list->RecordCount(), pupils.size());

    // A pupil with curriculum rows: the clear refusal, and nothing is deleted.
    const QStringList placed =
        rows(c, QStringLiteral("SELECT FIRST 1 s.iAnaId, COUNT(*), MIN(EXTRACT(YEAR FROM s.dStart)), "
                               "MAX(EXTRACT(YEAR FROM s.dStart)) FROM TSIT_SITUAZIONI s JOIN TANACAG g ON g.iAnaId = "
                               "s.iAnaId AND g.iCagId = 1 GROUP BY s.iAnaId ORDER BY 2 DESC, 1"))
            .split(QLatin1Char('|'));
    QCOMPARE(placed.size(), 4);
    const int pupil = placed[0].toInt();
    QVERIFY(list->Locate(QStringLiteral("iAnaId"), pupil));
    IdleFor(30);
    const QString before = rows(c, QStringLiteral("SELECT (SELECT COUNT(*) FROM TANA_ANAGRAFICHE), (SELECT COUNT(*) "
                                                  "FROM TANACAG), (SELECT COUNT(*) FROM TSIT_SITUAZIONI), (SELECT "
                                                  "COUNT(*) FROM TANAGPT), (SELECT COUNT(*) FROM TANAABT) FROM "
                                                  "RDB$DATABASE"));
    program.answers.Clear();
    program.answers.QueueAnswer(IDYES);
    frame->xacDelete->trigger();
    IdleFor(30);
    const int from = placed[2].toInt(), to = placed[3].toInt();
    QCOMPARE(program.answers.MessageTexts().size(), 2);
    QCOMPARE(program.answers.MessageTexts().at(1),
             QStringLiteral("IMPOSSIBILE CANCELLARE!\nNel curriculum alunni ci sono %1 record riferiti a questo "
                            "soggetto,\ntra gli anni scolastici %2-%3 e %4-%5 ")
                 .arg(placed[1].toInt())
                 .arg(from)
                 .arg(from + 1)
                 .arg(to)
                 .arg(to + 1));
    QCOMPARE(rows(c, QStringLiteral("SELECT (SELECT COUNT(*) FROM TANA_ANAGRAFICHE), (SELECT COUNT(*) FROM TANACAG), "
                                    "(SELECT COUNT(*) FROM TSIT_SITUAZIONI), (SELECT COUNT(*) FROM TANAGPT), (SELECT "
                                    "COUNT(*) FROM TANAABT) FROM RDB$DATABASE")),
             before);
    QCOMPARE(CurrentPerson(form), pupil);
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsBrowse);
    QCOMPARE(list->RecordCount(), pupils.size());

    // Closing the window releases it.
    form->close();
    IdleFor(30);
    QVERIFY(program.module->xafAnaBase->Forms().isEmpty());
  }

  // A new filter brings the order chosen in the wizard, whatever the user sorted the previous list by; typing in the
  // list searches that order's column.
  void aNewFilterBringsItsOrder() {
    qpaTestWindow::DemoDatabase db;
    Program program(db);
    QStringList walked;
    program.answers.QueueModal([&](QDialog *dialog) {
      if (auto *w = qobject_cast<TfmAnaFilter *>(dialog)) choosePupils(w, &walked);
      return IDCANCEL;
    });
    QVERIFY(ZfTry([&] { program.module->xafAnaBase->Execute(); }));
    QCOMPARE(program.module->xafAnaBase->Forms().size(), 1);
    auto *form = qobject_cast<TfmAnaBase *>(program.module->xafAnaBase->Forms().first());
    QVERIFY(QTest::qWaitForWindowExposed(form));
    qpaTestWindow::IdleFor(30);
    TfrAnaBase *frame = form->frAnaSubject;
    TZfDBGrid *grid = frame->grFrame;
    frame->acFind->trigger();
    QHeaderView *titles = grid->horizontalHeader();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(3) + titles->sectionSize(3) / 2, titles->height() / 2));
    QCOMPARE(titles->sortIndicatorSection(), 3);

    walked.clear();
    program.answers.QueueModal([&](QDialog *dialog) {
      if (auto *w = qobject_cast<TfmAnaFilter *>(dialog)) choosePupils(w, &walked, 3);
      return IDCANCEL;
    });
    frame->acSmartFilter->trigger();
    qpaTestWindow::IdleFor(30);
    QCOMPARE(walked.last(), QStringLiteral("tsZ"));
    QVERIFY2(program.answers.MessageTexts().isEmpty(), qPrintable(program.answers.MessageTexts().join('\n')));
    TZfQueryCollection *list = form->AnaDB()->xqcAnaBase;
    const QStringList codes = rowList(program.c(), QStringLiteral("SELECT sAnaCagCode FROM TANACAG WHERE iCagId = 1 "
                                                                  "ORDER BY sAnaCagCode"));
    QStringList shown;
    for (int row = 0; row < list->RecordCount(); ++row)
      shown << list->RowValue(row, list->FieldIndex(QStringLiteral("sAnaCagCode"))).toString();
    QVERIFY(shown.size() > 10);
    QCOMPARE(shown, codes.mid(0, shown.size()));
    QVERIFY(titles->isSortIndicatorShown());
    QCOMPARE(titles->sortIndicatorSection(), 0);
    if (frame->pcMain->currentWidget() != frame->tsGrid) frame->acFind->trigger();
    grid->setFocus();
    const QString wanted = codes.at(codes.size() / 2);
    QTest::keyClicks(grid, QString::number(wanted.toInt()));
    QCOMPARE(field(list, "sAnaCagCode"), wanted);
  }


  void ctrlSInADetailLookupSaves_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // The pupil's one address, not in Bologna (908); the pupil's one relation, a father.
    const QString address = QStringLiteral(
        "SELECT FIRST 1 aa.iAnaId FROM TANAABT aa JOIN TANACAG g ON g.iAnaId = aa.iAnaId AND g.iCagId = 1 JOIN "
        "TABT_ABITAZ a ON a.iAbtId = aa.iAbtId JOIN TCOMCAP cc ON cc.iComCapId = a.iComCapId WHERE cc.iSrpcId <> 908 "
        "AND aa.dEnd IS NULL AND (SELECT COUNT(*) FROM TANAABT o WHERE o.iAnaId = aa.iAnaId) = 1 ORDER BY aa.iAnaId");
    const QString relation = QStringLiteral(
        "SELECT FIRST 1 r.iAnaId FROM TANAGPT r JOIN TANACAG g ON g.iAnaId = r.iAnaId AND g.iCagId = 1 WHERE "
        "r.iGptId = 1 AND r.dEnd IS NULL AND r.dDelete IS NULL AND (SELECT COUNT(*) FROM TANAGPT o WHERE o.iAnaId = "
        "r.iAnaId) = 1 ORDER BY r.iAnaId");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("value");
    const QString municipality = QStringLiteral(
        "SELECT LIST(cc.iSrpcId) FROM TANAABT aa JOIN TABT_ABITAZ a ON a.iAbtId = aa.iAbtId JOIN TCOMCAP cc ON "
        "cc.iComCapId = a.iComCapId WHERE aa.iAnaId = %1 AND aa.dEnd IS NULL");
    const QString kinship = QStringLiteral("SELECT LIST(iGptId) FROM TANAGPT WHERE iAnaId = %1 AND dEnd IS NULL");
    QTest::newRow("address, a municipality") << 0 << "bologna" << "908" << address << municipality;
    QTest::newRow("address, no such municipality") << 0 << "xqzzy" << QString() << address << municipality;
    QTest::newRow("relation, a kinship") << 1 << "patrigno" << "11" << relation << kinship;
    QTest::newRow("relation, no such kinship") << 1 << "xqzzy" << QString() << relation << kinship;
  }

  // Ctrl+S with the focus in a lookup of a detail row, its text still being typed: the row is saved with the entry
  // typed; a text no entry matches is refused with a message naming it, and nothing is written.
  void ctrlSInADetailLookupSaves() {
    QFETCH(int, page);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, person);
    QFETCH(QString, value);
    qpaTestWindow::DemoDatabase db;
    Program program(db);
    TZfSQLConnection *c = program.c();
    TfmAnaBase *form = openPupils(program);
    QVERIFY(form);
    const int pupil = scalar(c, person).toInt();
    QVERIFY(pupil > 0);
    const QString where = value.arg(pupil);
    const QString before = scalar(c, where).toString();
    QVERIFY(before != stored);
    QVERIFY(form->AnaDB()->xqcAnaBase->Locate(QStringLiteral("iAnaId"), pupil));
    form->pcDetailContainer->setCurrentIndex(page);
    qpaTestWindow::IdleFor(30);
    auto *detail = qobject_cast<TfrZfDBRW *>(form->DetailPage(page)->SheetFrame.data());
    QVERIFY(detail);
    QCOMPARE(detail->DataSet()->RecordCount(), 1);
    TZfDBLookupEdit *lookup = page == 0 ? static_cast<TZfDBLookupEdit *>(qobject_cast<TfrAnaAbt *>(detail)->xdcCitta)
                                        : static_cast<TZfDBLookupEdit *>(qobject_cast<TfrAnaGpt *>(detail)->xdlGpt);
    // From the person, F12 goes to the detail list; F2 edits the row; the lookup's text is typed over.
    form->frAnaSubject->xdeCognome->setFocus();
    QTest::keyClick(form->windowHandle(), Qt::Key_F12);
    QVERIFY(detail->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCOMPARE(detail->xdsMain->State(), TZfDataSource::dsEdit);
    lookup->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), lookup);
    lookup->selectAll();
    QTest::keyClicks(lookup, typed);
    program.answers.Clear();
    program.answers.QueueModal([](QDialog *) { return IDCANCEL; });  // a list offered for a text not found
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    qpaTestWindow::IdleFor(30);
    if (!stored.isEmpty()) {
      QVERIFY2(program.answers.MessageTexts().isEmpty(), qPrintable(program.answers.MessageTexts().join('\n')));
      QCOMPARE(detail->xdsMain->State(), TZfDataSource::dsBrowse);
      QCOMPARE(scalar(c, where).toString(), stored);
    } else {
      QCOMPARE(program.answers.MessageTexts(),
               QStringList{QStringLiteral("\"%1\" non è tra i valori dell'elenco.").arg(typed)});
      QCOMPARE(detail->xdsMain->State(), TZfDataSource::dsEdit);
      QCOMPARE(lookup->text().toLower(), typed);
      QCOMPARE(scalar(c, where).toString(), before);
    }
  }

  // With conditions: the tree starts on the school year of the program's context; a class chosen in it lists its
  // pupils with their class and site, and the list takes no new person.
  void pupilsOfAClass() {
    qpaTestWindow::DemoDatabase db;
    Program program(db);
    TZfContextBar context;
    context.Reload(program.c());
    const int year = context.cbAnnoScolastico->currentData().toInt();
    QVERIFY(year > 0);
    QString yearShown;
    int chosenClass = 0;
    QStringList walked;
    program.answers.QueueModal([&](QDialog *dialog) {
      using namespace qpaTestWizard;
      auto *w = qobject_cast<TfmAnaFilter *>(dialog);
      if (!w) return IDCANCEL;
      settle();
      walked << page(w);
      if (!clickCategory(w, QStringLiteral("Alunni"))) return IDCANCEL;
      next(w, &walked);
      w->rgCanInsert->findChild<QRadioButton *>(QStringLiteral("rgCanInsert_1"))->click();
      next(w, &walked);
      yearShown = w->cbAS->currentText();
      QTreeWidgetItem *cls = nullptr;
      for (QTreeWidgetItemIterator it(w->tvISeCla); *it && !cls; ++it)
        if (TfmAnaFilter::NodeData(*it).NType == ntCla) cls = *it;
      if (!cls) return IDCANCEL;
      chosenClass = TfmAnaFilter::NodeData(cls).Value;
      w->tvISeCla->scrollToItem(cls);
      QTest::mouseClick(w->tvISeCla->viewport(), Qt::LeftButton, {}, w->tvISeCla->visualItemRect(cls).center());
      settle();
      for (int i = 0; i < 8 && w->isVisible() && page(w) != QLatin1String("tsZ"); ++i) next(w, &walked);
      if (w->isVisible() && page(w) == QLatin1String("tsZ")) w->buApply->click();
      return IDCANCEL;
    });
    QVERIFY(ZfTry([&] { program.module->xafAnaBase->Execute(); }));
    QVERIFY2(program.answers.MessageTexts().isEmpty(), qPrintable(program.answers.MessageTexts().join('\n')));
    QCOMPARE(yearShown, context.cbAnnoScolastico->currentText());
    QVERIFY(chosenClass > 0);
    QCOMPARE(walked.first(), QStringLiteral("tsA"));
    QCOMPARE(walked.last(), QStringLiteral("tsZ"));
    QCOMPARE(program.module->xafAnaBase->Forms().size(), 1);
    auto *form = qobject_cast<TfmAnaBase *>(program.module->xafAnaBase->Forms().first());
    QVERIFY(QTest::qWaitForWindowExposed(form));
    qpaTestWindow::IdleFor(30);
    TZfQueryCollection *list = form->AnaDB()->xqcAnaBase;
    list->FetchAll();
    QSet<int> listed;
    for (int row = 0; row < list->RecordCount(); ++row)
      listed << list->RowValue(row, list->FieldIndex(QStringLiteral("iAnaId"))).toInt();
    QSet<int> expected;
    const QString pupilsOfClass = QStringLiteral(
        "SELECT s.iAnaId FROM TSIT_SITUAZIONI s JOIN TCLSPST cp ON cp.iClsPstId = s.iClsPstId "
        "JOIN TANS_ANNISCOLAST y ON y.iAnsId = %1 JOIN TANACAG g ON g.iAnaId = s.iAnaId AND g.iCagId = 1 "
        "WHERE s.iSitOrdine = 1 AND s.dStart = y.dAnsZefroInizio AND cp.iClsId = %2");
    for (const QString &id : rowList(program.c(), pupilsOfClass.arg(year).arg(chosenClass)))
      expected << id.toInt();
    QVERIFY(!expected.isEmpty());
    QCOMPARE(listed, expected);
    TZfDBGrid *grid = form->frAnaSubject->grFrame;
    QCOMPARE(grid->ColumnCount(), 8);
    QCOMPARE(grid->Columns(6).Title, QStringLiteral("Classe"));
    QVERIFY(!form->frAnaSubject->xacInsert->isEnabled());
    // F1 in the window shows the registry's help.
    form->frAnaSubject->xdeCognome->setFocus();
    QTest::keyClick(form, Qt::Key_F1);
    QCOMPARE(TfmZfHelp::Instance()->CurrentPage().toString(), QStringLiteral("qrc:/help/Anagrafe.html"));
    TfmZfHelp::Instance()->hide();
  }

  // The program on the demo school starts the three modules: "--demo" the first time (the school is made), "--demo"
  // on the school made before, "--database" on a copy of it.
  void programStartsOnTheDemoSchool_data() {
    QTest::addColumn<bool>("demo");
    QTest::addColumn<bool>("made");
    QTest::newRow("--demo, first time") << true << false;
    QTest::newRow("--demo") << true << true;
    QTest::newRow("--database") << false << true;
  }

  void programStartsOnTheDemoSchool() {
    QFETCH(bool, demo);
    QFETCH(bool, made);
    qpaTestWindow::DemoDatabase db;
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QStringList args{QStringLiteral("--quit-after-start")};
    QString expected = db.Path();
    if (demo) {
      const QString dir = home.filePath(QStringLiteral("data/Segreteria/segreteria"));
      QVERIFY(QDir().mkpath(dir));
      expected = QDir(dir).filePath(QStringLiteral("segreteria-demo.fdb"));
      if (made) QVERIFY(QFile::copy(db.Path(), expected));
      args << QStringLiteral("--demo");
    } else {
      args << QStringLiteral("--database") << db.Path();
    }
    QProcess segreteria;
    segreteria.setProcessEnvironment(env);
    segreteria.start(QStringLiteral(ZF_SEGRETERIA), args);
    QVERIFY(segreteria.waitForFinished(120000));
    const QString out = QString::fromUtf8(segreteria.readAllStandardOutput());
    const QString err = QString::fromUtf8(segreteria.readAllStandardError());
    QVERIFY2(segreteria.exitCode() == 0, qPrintable(out + err));
    QVERIFY2(out.contains(QStringLiteral("base dati %1 aperta, 3 moduli avviati").arg(expected)),
             qPrintable(out + err));
    QCOMPARE(err.contains(QStringLiteral("creazione della scuola dimostrativa")), !made);
    QVERIFY(QFileInfo::exists(expected));
  }
};

QTEST_MAIN(TestNewcomer)
#include "tst_qpaNewcomer.moc"
