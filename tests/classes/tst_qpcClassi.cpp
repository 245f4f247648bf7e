#include "qpcTestSchool.h"

#include "classes/forms/qpcFClassi.h"
#include "classes/frames/qpcRClassi.h"
#include "classes/frames/qpcRClassiPiani.h"
#include "classes/frames/qpcRClassiPianiMatierie.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfQueryCollection.h"
#include "host/forms/ZfAttForm.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfHelp.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>

using ZfTest::rows;

namespace {

struct CommandRow {
  const char *name;
  const char *caption;
  const char *classeForm;
  int order;
  int image;
  bool multiple;
  int help;
};

const CommandRow commandTable[] = {
    {"xafClassi", "Classi", "TfmqpcClassi", 2, 0, false, 1},
    {"xafPianiStudio", "Piani Studio", "TfmqpcPianiStudio", 1, 0, false, 2},
    {"xafCMD", "Classi Materie Docenti", "TfmqpcCMD", 3, -1, false, 3},
    {"xafMaterie", "Materie", "TfmqpcMaterie", 0, 0, false, 4},
    {"xafIndirizzi", "Indirizzi", "TfmqpcIndirizzi", 5, 0, false, 5},
    {"xafSperimentazioni", "Sperimentazioni", "TfmqpcSimpleTabEdit", 4, 0, true, 6},
    {"xafDiplomi", "Diplomi", "TfmqpcSimpleTabEdit", 6, -1, true, 7},
    {"xafAnniCorso", "Anni di Corso", "TfmqpcSimpleTabEdit", 2, 0, true, 8},
    {"xafSezioni", "Sezioni", "TfmqpcSimpleTabEdit", 3, 0, true, 9},
    {"xafAreeDisciplinari", "Aree Disciplinari", "TfmqpcSimpleTabEdit", 1, 0, true, 10},
    {"xafOreSettimanali", "Ore Settimanali", "TfmqpcSimpleTabEdit", 0, 0, true, 11},
    {"xafAnniScol", "Anni scolastici", "TfmqpcAnniScol", 0, -1, false, 13},
    {"xafClasDebiti", "Classificazione debiti", "TfmqpcSimpleTabEdit", 7, -1, true, -1},
};

}  // namespace

class TestQpcClassi : public QObject {
  Q_OBJECT

  QpcTestSchool school;
  int yearId = 0;       // a school year of the demo with classes
  int instituteId = 0;  // an institute with classes in that year

  TZfAttForm *command(const char *name) const {
    return school.activations->findChild<TZfAttForm *>(QLatin1String(name));
  }

  static void choose(QComboBox *combo, int key) {
    const int index = combo->findData(key);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }

  TfmqpcClassi *openClassi() {
    command("xafClassi")->Execute();
    auto *form = qobject_cast<TfmqpcClassi *>(command("xafClassi")->Forms().value(0));
    if (!form) return nullptr;
    choose(form->cbAnniScolastici, yearId);
    choose(form->cbIstituti, instituteId);
    return form;
  }

  int classes() const {
    return school.Int(QStringLiteral("SELECT COUNT(*) FROM TCls_Classi c INNER JOIN TAns_AnniScolast a ON c.dStart "
                                     "BETWEEN a.dAnsZefroInizio AND a.dAnsZefroFine WHERE a.iAnsId = %1 AND "
                                     "c.iDwgId = %2 AND c.dDelete IS NULL")
                          .arg(yearId)
                          .arg(instituteId));
  }

  // Types a new class in the frame: year of course, section and a site of the institute, no track.
  void typeNewClass(TfrqpcClassi *frame, bool withSection = true) {
    frame->xacInsert->trigger();
    QCOMPARE(frame->DataSet()->State(), TZfDataSetState::Insert);
    QVERIFY(frame->xdliAcsId->SetKeyValue(school.Int("SELECT MIN(iAcsId) FROM TAcs_AnniCorso")));
    if (withSection) QVERIFY(frame->xdliSezId->SetKeyValue(school.Int("SELECT MAX(iSezId) FROM TSez_Sezioni")));
    QVERIFY(frame->xdliDwgSedId->SetKeyValue(
        school.Int(QStringLiteral("SELECT MIN(iDwgSedId) FROM VSed_Sedi WHERE iDwgId = %1").arg(instituteId))));
  }

 private slots:
  void initTestCase() {
    QVERIFY(school.MakeDemo());
    school.Start();
    // The year and institute with the most pupils placed in classes that also have teachers.
    const QString busiest = QStringLiteral(
        "SELECT FIRST 1 %1 FROM TSit_Situazioni s INNER JOIN TClsPst cp ON cp.iClsPstId = s.iClsPstId INNER JOIN "
        "TCls_Classi c ON c.iClsId = cp.iClsId INNER JOIN TAns_AnniScolast a ON c.dStart BETWEEN a.dAnsZefroInizio "
        "AND a.dAnsZefroFine WHERE EXISTS (SELECT 1 FROM TClsMatAna m WHERE m.iClsId = c.iClsId) GROUP BY a.iAnsId, "
        "c.iDwgId ORDER BY COUNT(*) DESC");
    yearId = school.Int(busiest.arg(QStringLiteral("a.iAnsId")));
    instituteId = school.Int(busiest.arg(QStringLiteral("c.iDwgId")));
    school.Stop();
    QVERIFY(yearId > 0 && instituteId > 0);
  }
  void init() { school.Start(); }
  void cleanup() { school.Stop(); }

  void commandsAsTheTableGivesThem() {
    QList<TZfAttBase *> commands = school.activations->Commands();
    QCOMPARE(commands.size(), 14);
    for (int i = 0; i < 13; ++i) {
      const CommandRow &row = commandTable[i];
      auto *cmd = qobject_cast<TZfAttForm *>(commands.at(i));
      QVERIFY(cmd);
      QCOMPARE(cmd->objectName(), QLatin1String(row.name));
      QCOMPARE(cmd->Caption(), QString::fromUtf8(row.caption));
      QCOMPARE(cmd->ClasseForm(), QLatin1String(row.classeForm));
      QCOMPARE(cmd->Order(), row.order);
      QCOMPARE(cmd->ImageIndex(), row.image);
      QCOMPARE(cmd->MultipleInstance(), row.multiple);
      QCOMPARE(cmd->HelpContext(), row.help);
      QCOMPARE(cmd->HelpFile(), QStringLiteral("Classi.chm"));
      QVERIFY(!cmd->ModalForm() && cmd->Visible() && cmd->Enabled() && cmd->ShortCut().isEmpty());
    }
    auto *report = qobject_cast<TZfAttReport *>(commands.last());
    QVERIFY(report);
    QCOMPARE(report->objectName(), QStringLiteral("xarReport"));
    QCOMPARE(report->CodAppl(), QStringLiteral("QVR"));
    QCOMPARE(report->Order(), 0);
  }

  void everyCommandHasItsHelpPage() {
    for (const CommandRow &row : commandTable) {
      const QUrl page = ZfHelpPage(QStringLiteral("Classi.chm"), row.help);
      const QString expected = row.help > 0 ? QStringLiteral("qrc:/help/Classi-%1.html").arg(row.help)
                                            : QStringLiteral("qrc:/help/Classi.html");
      QCOMPARE(page.toString(), expected);
    }
  }

  void everyCommandOpensItsFormOnce_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    for (const CommandRow &row : commandTable)
      if (GetClass(QLatin1String(row.classeForm)))
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromLatin1(row.classeForm);
  }
  void everyCommandOpensItsFormOnce() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    TZfAttForm *cmd = command(name.toLatin1().constData());
    cmd->Execute();
    QCOMPARE(ZfOpenForms().size(), 1);
    QWidget *form = ZfOpenForms().first();
    QCOMPARE(QString::fromLatin1(form->metaObject()->className()), className);
    QCOMPARE(form->windowTitle(), cmd->Caption());
    auto *topic = dynamic_cast<TZfHelpTopic *>(form);
    QVERIFY(topic);
    QCOMPARE(topic->HelpFile(), QStringLiteral("Classi.chm"));
    QVERIFY(school.user->MessageTexts().isEmpty());
    // Another window in front, then the command again: the same window comes forward.
    command(name == QLatin1String("xafIndirizzi") ? "xafClassi" : "xafIndirizzi")->Execute();
    QCOMPARE(ZfOpenForms().size(), 2);
    cmd->Execute();
    QCOMPARE(ZfOpenForms().size(), 2);
    QCOMPARE(school.area->activeSubWindow()->widget(), form);
    QVERIFY(school.user->MessageTexts().isEmpty());
  }

  void simpleTablesOneWindowEach() {
    command("xafSezioni")->Execute();
    command("xafSezioni")->Execute();
    QCOMPARE(ZfOpenForms().size(), 1);
    command("xafDiplomi")->Execute();
    QCOMPARE(ZfOpenForms().size(), 2);
    QStringList captions;
    for (QWidget *form : ZfOpenForms()) captions << form->windowTitle();
    QCOMPARE(captions, QStringList({"Sezioni", "Diplomi"}));
  }

  void windowsThatComeLaterAreRefused_data() {
    QTest::addColumn<QString>("name");
    for (const CommandRow &row : commandTable)
      if (!GetClass(QLatin1String(row.classeForm))) QTest::newRow(row.name) << QString::fromLatin1(row.name);
  }
  void windowsThatComeLaterAreRefused() {
    QFETCH(QString, name);
    command(name.toLatin1().constData())->Execute();
    QCOMPARE(ZfOpenForms().size(), 0);
    QCOMPARE(school.user->MessageTexts(), QStringList({"Operazione non disponibile qui."}));
  }

  void reportCommandListsTheModulesReports() {
    school.activations->xarReport->Execute();
    QCOMPARE(school.user->MessageTexts(), QStringList({"Nessuna stampa disponibile per l'applicazione QVR."}));
  }

  void classesFormShowsTheChosenYearAndInstitute() {
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    QCOMPARE(fmqpcClassi.data(), form);
    QCOMPARE(dmqpcDataSets->ClassiForm(), form);
    TZfQueryCollection *list = form->frqpcClassi->DataSet();
    QCOMPARE(list, dmqpcDataSets->xqcClassi);
    QVERIFY(list->Active());
    QCOMPARE(list->RecordCount(), classes());
    QVERIFY(list->RecordCount() > 1);
    QCOMPARE(form->obClassiClone->text(), QStringLiteral("Duplicazione Classi"));
    // The plans of the current class and the subjects of its plan follow the list.
    TZfQueryCollection *plans = dmqpcDataSets->xqcClassiPiani;
    QVERIFY(plans->Active());
    QCOMPARE(plans->ParamByName(QStringLiteral("iClsId")).Value().toInt(),
             list->FieldByName(QStringLiteral("iClsId")).AsInteger());
    QVERIFY(plans->RecordCount() > 0);
    QVERIFY(dmqpcDataSets->xqcClassiPianiMaterieRO->RecordCount() > 0);
    list->Next();
    QCOMPARE(plans->ParamByName(QStringLiteral("iClsId")).Value().toInt(),
             list->FieldByName(QStringLiteral("iClsId")).AsInteger());
    form->close();
    QVERIFY(!list->Active() && !plans->Active() && !dmqpcDataSets->xqcClassiPianiMaterieRO->Active());
  }

  // A new class is filed under the institute and year chosen in the window, whatever the user's settings say.
  void newClassTakesTheFormsInstituteDatesOrderAndTrack_data() {
    QTest::addColumn<bool>("otherSetting");
    QTest::newRow("no institute setting") << false;
    QTest::newRow("another institute set") << true;
  }
  void newClassTakesTheFormsInstituteDatesOrderAndTrack() {
    QFETCH(bool, otherSetting);
    if (otherSetting)
      xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"),
                              school.Int(QStringLiteral("SELECT MAX(iDwgId) FROM TDwg_DataOwnerGrp WHERE iDwgId <> %1")
                                             .arg(instituteId)));
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    const int before = classes();
    const int lastOrder = school.Int(QStringLiteral("SELECT MAX(c.iClsOrdine) FROM TCls_Classi c INNER JOIN "
                                                    "TAns_AnniScolast a ON c.dStart BETWEEN a.dAnsZefroInizio AND "
                                                    "a.dAnsZefroFine WHERE a.iAnsId = %1 AND c.iDwgId = %2")
                                         .arg(yearId)
                                         .arg(instituteId));
    typeNewClass(form->frqpcClassi);
    // Beside the short name of the year of course, its long description.
    QCOMPARE(form->frqpcClassi->xdliAcsId1->text(),
             ZfTest::scalar(school.Db(), "SELECT sAcsLDesc FROM TAcs_AnniCorso ORDER BY iAcsId ROWS 1").toString());
    form->frqpcClassi->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    QCOMPARE(form->frqpcClassi->DataSet()->State(), TZfDataSetState::Browse);
    QCOMPARE(classes(), before + 1);
    QCOMPARE(rows(school.Db(),
                  QStringLiteral("SELECT c.iDwgId, c.iIndId, c.iClsOrdine, CASE WHEN c.dStart = a.dAnsZefroInizio AND "
                                 "c.dEnd = a.dAnsZefroFine THEN 'bounds' END FROM TCls_Classi c, TAns_AnniScolast a "
                                 "WHERE a.iAnsId = %1 AND c.iClsId = (SELECT MAX(iClsId) FROM TCls_Classi)")
                      .arg(yearId)),
             QStringLiteral("%1|1|%2|bounds").arg(instituteId).arg(std::max(lastOrder, before) + 1));
    QCOMPARE(form->frqpcClassi->DataSet()->RecordCount(), before + 1);
  }

  void incompleteClassIsRefusedAndKeepsTheEntry() {
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    const int before = classes();
    typeNewClass(form->frqpcClassi, false);
    form->frqpcClassi->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList({"Indicare la sezione della classe."}));
    QCOMPARE(form->frqpcClassi->DataSet()->State(), TZfDataSetState::Insert);
    QVERIFY(!form->frqpcClassi->xdliDwgSedId->KeyValue().isNull());
    QCOMPARE(classes(), before);
  }

  void classesMoveInTheOrder() {
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    TZfQueryCollection *list = form->frqpcClassi->DataSet();
    list->First();
    const int first = list->FieldByName(QStringLiteral("iClsId")).AsInteger();
    list->Next();
    const int second = list->FieldByName(QStringLiteral("iClsId")).AsInteger();
    list->First();
    form->frqpcClassi->xacMoveDown->trigger();
    QCOMPARE(list->FieldByName(QStringLiteral("iClsId")).AsInteger(), first);
    QCOMPARE(list->RecordNo(), 2);
    const QString order = QStringLiteral("SELECT iClsOrdine FROM TCls_Classi WHERE iClsId = %1");
    QVERIFY(school.Int(order.arg(first)) > school.Int(order.arg(second)));
    list->First();
    QCOMPARE(list->FieldByName(QStringLiteral("iClsId")).AsInteger(), second);
  }

  void planAttachedAndRemoved() {
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    typeNewClass(form->frqpcClassi);
    form->frqpcClassi->xacPost->trigger();
    const int newClass = school.Int("SELECT MAX(iClsId) FROM TCls_Classi");
    QCOMPARE(form->frqpcClassi->DataSet()->FieldByName(QStringLiteral("iClsId")).AsInteger(), newClass);
    TfrqpcClassiPiani *plans = form->frqpcClassiPiani;
    QCOMPARE(plans->DataSet()->RecordCount(), 0);
    const int plan = school.Int(
        "SELECT FIRST 1 p.iPstId FROM TPst_PianiStudio p WHERE EXISTS (SELECT 1 FROM TMatRmaPst r WHERE r.iPstId = "
        "p.iPstId AND r.dDelete IS NULL) ORDER BY p.iPstId");
    plans->xacInsert->trigger();
    QVERIFY(plans->xdliPstId->SetKeyValue(plan));
    plans->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    QCOMPARE(rows(school.Db(),
                  QStringLiteral("SELECT cp.iPstId, CASE WHEN cp.dStart = a.dAnsZefroInizio AND cp.dEnd = "
                                 "a.dAnsZefroFine THEN 'bounds' END FROM TClsPst cp, TAns_AnniScolast a WHERE "
                                 "a.iAnsId = %1 AND cp.iClsId = %2 AND cp.dDelete IS NULL")
                      .arg(yearId)
                      .arg(newClass)),
             QStringLiteral("%1|bounds").arg(plan));
    QCOMPARE(plans->DataSet()->RecordCount(), 1);
    QVERIFY(dmqpcDataSets->xqcClassiPianiMaterieRO->RecordCount() > 0);

    school.user->QueueAnswer(IDYES);
    plans->xacDelete->trigger();
    QCOMPARE(school.Int(QStringLiteral("SELECT COUNT(*) FROM TClsPst WHERE iClsId = %1 AND dDelete IS NULL")
                            .arg(newClass)),
             0);
    QCOMPARE(school.Int(QStringLiteral("SELECT COUNT(*) FROM TClsPst WHERE iClsId = %1").arg(newClass)), 1);
    plans->DataSet()->Refresh();
    QCOMPARE(plans->DataSet()->RecordCount(), 0);
  }

  void planWithPupilsStaysAttached() {
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    TZfQueryCollection *list = form->frqpcClassi->DataSet();
    const int placed = school.Int(QStringLiteral("SELECT FIRST 1 cp.iClsId FROM TClsPst cp INNER JOIN TCls_Classi c ON "
                                                 "c.iClsId = cp.iClsId INNER JOIN TAns_AnniScolast a ON c.dStart "
                                                 "BETWEEN a.dAnsZefroInizio AND a.dAnsZefroFine WHERE c.iDwgId = %1 "
                                                 "AND a.iAnsId = %2 AND EXISTS (SELECT 1 FROM TSit_Situazioni s WHERE "
                                                 "s.iClsPstId = cp.iClsPstId)")
                                      .arg(instituteId)
                                      .arg(yearId));
    QVERIFY(list->Locate(QStringLiteral("iClsId"), placed));
    TZfQueryCollection *plans = form->frqpcClassiPiani->DataSet();
    const int link = plans->FieldByName(QStringLiteral("iClsPstId")).AsInteger();
    school.user->QueueAnswer(IDYES);
    form->frqpcClassiPiani->xacDelete->trigger();
    QCOMPARE(school.user->MessageTexts().size(), 2);
    QVERIFY(school.user->MessageTexts().last().startsWith(
        QStringLiteral("Il piano di studio non può essere tolto dalla classe: vi fanno riferimento")));
    QCOMPARE(school.Int(QStringLiteral("SELECT COUNT(*) FROM TClsPst WHERE iClsPstId = %1 AND dDelete IS NULL")
                            .arg(link)),
             1);
  }

  void classDeletion_data() {
    QTest::addColumn<bool>("empty");
    QTest::newRow("class with pupils and teachers") << false;
    QTest::newRow("empty class") << true;
  }
  void classDeletion() {
    QFETCH(bool, empty);
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    TZfQueryCollection *list = form->frqpcClassi->DataSet();
    int key = 0;
    if (empty) {
      typeNewClass(form->frqpcClassi);
      form->frqpcClassi->xacPost->trigger();
      key = school.Int("SELECT MAX(iClsId) FROM TCls_Classi");
    } else {
      key = school.Int(QStringLiteral("SELECT FIRST 1 c.iClsId FROM TCls_Classi c INNER JOIN TAns_AnniScolast a ON "
                                      "c.dStart BETWEEN a.dAnsZefroInizio AND a.dAnsZefroFine WHERE c.iDwgId = %1 "
                                      "AND a.iAnsId = %2 AND EXISTS (SELECT 1 FROM TClsMatAna m WHERE m.iClsId = "
                                      "c.iClsId) AND EXISTS (SELECT 1 FROM TSit_Situazioni s INNER JOIN TClsPst cp ON "
                                      "cp.iClsPstId = s.iClsPstId WHERE cp.iClsId = c.iClsId)")
                           .arg(instituteId)
                           .arg(yearId));
    }
    QVERIFY(list->Locate(QStringLiteral("iClsId"), key));
    const int before = list->RecordCount();
    school.user->Clear();
    school.user->QueueAnswer(IDYES);
    form->frqpcClassi->xacDelete->trigger();
    const QString live = QStringLiteral("SELECT COUNT(*) FROM TCls_Classi WHERE iClsId = %1 AND dDelete IS NULL");
    if (empty) {
      QCOMPARE(school.user->MessageTexts().size(), 1);  // the confirmation
      QCOMPARE(school.Int(live.arg(key)), 0);
      QCOMPARE(school.Int(QStringLiteral("SELECT COUNT(*) FROM TCls_Classi WHERE iClsId = %1").arg(key)), 1);
      list->Refresh();
      QCOMPARE(list->RecordCount(), before - 1);
    } else {
      QCOMPARE(school.user->MessageTexts().size(), 2);
      const QString message = school.user->MessageTexts().last();
      QVERIFY2(message.startsWith(QStringLiteral("La classe non può essere eliminata: vi fanno riferimento ")) &&
                   message.contains(QStringLiteral("alunni collocati")) &&
                   message.contains(QStringLiteral("assegnazioni di docenti")),
               qPrintable(message));
      QCOMPARE(school.Int(live.arg(key)), 1);
      QCOMPARE(list->RecordCount(), before);
    }
  }
};

QTEST_MAIN(TestQpcClassi)
#include "tst_qpcClassi.moc"
