#include "qpcTestSchool.h"

#include "classes/forms/qpcFClassi.h"
#include "classes/forms/qpcFSearchSper.h"
#include "classes/frames/qpcRClassi.h"
#include "classes/frames/qpcRClassiPiani.h"
#include "classes/frames/qpcRClassiPianiMatierie.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/report/ZfReportChooser.h"
#include "host/controls/ZfRecordAction.h"
#include "host/controls/ZfDBEdit.h"
#include "host/data/ZfQueryCollection.h"
#include "host/forms/ZfAttForm.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfHelp.h"
#include "classes/data/qpcUQueryText.h"

#include <QListWidget>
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
    {"xafPianiStudio", "Piani di studio", "TfmqpcPianiStudio", 1, 0, false, 2},
    {"xafCMD", "Classi Materie Docenti", "TfmqpcCMD", 3, -1, false, 3},
    {"xafMaterie", "Materie", "TfmqpcMaterie", 0, 0, false, 4},
    {"xafIndirizzi", "Indirizzi", "TfmqpcIndirizzi", 5, 0, false, 5},
    {"xafSperimentazioni", "Sperimentazioni", "TfmqpcSimpleTabEdit", 4, 0, true, 6},
    {"xafDiplomi", "Diplomi", "TfmqpcSimpleTabEdit", 6, -1, true, 7},
    {"xafAnniCorso", "Anni di corso", "TfmqpcSimpleTabEdit", 2, 0, true, 8},
    {"xafSezioni", "Sezioni", "TfmqpcSimpleTabEdit", 3, 0, true, 9},
    {"xafAreeDisciplinari", "Aree disciplinari", "TfmqpcSimpleTabEdit", 1, 0, true, 10},
    {"xafOreSettimanali", "Ore settimanali", "TfmqpcSimpleTabEdit", 0, 0, true, 11},
    {"xafAnniScol", "Inizio e fine delle lezioni", "TfmqpcAnniScol", 0, -1, false, 13},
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
    // The study plans window has a caption of its own.
    QCOMPARE(form->windowTitle(), name == QLatin1String("xafPianiStudio") ? QStringLiteral("Piani di Studio")
                                                                        : cmd->Caption());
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

  // A command whose window class the module does not hold is refused; with every class held, one is taken away.
  void windowsThatComeLaterAreRefused_data() {
    QTest::addColumn<QString>("name");
    bool any = false;
    for (const CommandRow &row : commandTable)
      if (!GetClass(QLatin1String(row.classeForm))) {
        QTest::newRow(row.name) << QString::fromLatin1(row.name);
        any = true;
      }
    if (!any) QTest::newRow("xafMaterie") << QStringLiteral("xafMaterie");
  }
  void windowsThatComeLaterAreRefused() {
    QFETCH(QString, name);
    TZfAttForm *cmd = command(name.toLatin1().constData());
    const TZfClassInfo *held = GetClass(cmd->ClasseForm());
    const TZfClassInfo taken = held ? *held : TZfClassInfo();
    if (held) UnRegisterClass(taken.name);
    cmd->Execute();
    if (held) RegisterClass(taken.name, taken.create);
    QCOMPARE(ZfOpenForms().size(), 0);
    QCOMPARE(school.user->MessageTexts(), QStringList({"Operazione non disponibile qui."}));
  }

  void reportCommandListsTheModulesReports() {
    QStringList offered;
    school.user->QueueModal([&](QDialog *dialog) {
      if (auto *chooser = qobject_cast<TfmZfReportChooser *>(dialog))
        for (int i = 0; i < chooser->lbReports->count(); ++i) offered << chooser->lbReports->item(i)->text();
      return IDCANCEL;
    });
    school.activations->xarReport->Execute();
    QVERIFY(school.user->MessageTexts().isEmpty());
    QCOMPARE(offered.size(), 7);
    QCOMPARE(offered.first(), QStringLiteral("Classi con piani di studio e docenti"));
    QVERIFY(offered.contains(QStringLiteral("Elenco alunni per classe")));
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
    QVERIFY(!form->frqpcClassi->xacTrash->isEnabled());
    QVERIFY(form->frqpcClassi->xacDelete->isEnabled());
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

  // Programmes by school type: the default type comes from the institute's open site (letters 3 and 4 of its
  // ministry code), an institute without one falls back to the first type, choosing a type reloads the list.
  void programmeSearchBySchoolType() {
    TZfSQLConnection *db = school.Db();
    ZfTest::exec(db, "INSERT INTO TSpz_SpecSper VALUES (901, 'TF', 'S1', 'P1', 'Tecnico sperimentale', "
                     "'2000-01-01', NULL)");
    ZfTest::exec(db, "INSERT INTO TSpz_SpecSper VALUES (902, 'PS', 'S2', 'P2', 'Liceo sperimentale', "
                     "'2000-01-01', NULL)");
    ZfTest::exec(db, "INSERT INTO TDow_DataOwner (iDowId, sDowLDesc, sDowSDesc, dStart) VALUES (990001, "
                     "'Liceo di prova', 'LP', '2000-01-01')");
    ZfTest::exec(db, "INSERT INTO TDwg_DataOwnerGrp (iDwgId, iDowId, iDowId_P, dStart) VALUES (990001, 990001, "
                     "990001, '2000-01-01')");
    ZfTest::exec(db, "INSERT INTO TSed_Sedi (iSedId, sSedMecCod, sSedNomLDesc, dStart) VALUES (990001, "
                     "'VIPS01000T', 'Sede di prova', '2000-01-01')");
    ZfTest::exec(db, "INSERT INTO TDwgSed (iDwgSedId, iDwgId, iSedId, dStart) VALUES (990001, 990001, 990001, "
                     "'2000-01-01')");
    ZfTest::exec(db, "INSERT INTO TDwg_DataOwnerGrp (iDwgId, iDowId, iDowId_P, dStart) VALUES (990002, 990001, "
                     "990001, '2000-01-01')");
    TfmQpcSearchSper search;
    search.SetDBConnection(db);
    QCOMPARE(search.GetDefaultSchoolType(990001), QStringLiteral("PS"));
    QCOMPARE(search.GetDefaultSchoolType(990002), QString());
    QStringList types;
    for (int i = 0; i < search.cbSchoolType->count(); ++i) types << search.cbSchoolType->itemText(i);
    QCOMPARE(types, QStringList({"PS", "TF"}));

    search.SetCommandText(QString::asprintf(qpcUQueryText::LookupSpecSper, yearId)
                              .replace(QStringLiteral("##WHERE##"),
                                       QStringLiteral("(TSpz.sSpzTipoScuola = :sSpzTipoScuola)")));
    search.SetDataOwner(990002);
    search.SetSchoolTypeCod(QString());
    QCOMPARE(search.SchoolTypeCod(), QStringLiteral("PS"));
    QCOMPARE(search.GetDataSet()->RecordCount(), 1);
    QCOMPARE(search.GetDataSet()->FieldByName(QStringLiteral("iSpzId")).AsInteger(), 902);
    search.cbSchoolType->setCurrentIndex(1);
    emit search.cbSchoolType->activated(1);
    QCOMPARE(search.SchoolTypeCod(), QStringLiteral("TF"));
    QCOMPARE(search.GetDataSet()->FieldByName(QStringLiteral("iSpzId")).AsInteger(), 901);
  }

  // The programme of a new class is searched among the types of the chosen institute's site; choosing one shows its
  // codes. Only programmes valid in the year are offered.
  void programmeChosenForANewClass() {
    TZfSQLConnection *db = school.Db();
    const QString type = ZfTest::scalar(db, QStringLiteral("SELECT FIRST 1 SUBSTRING(sSedMecCod FROM 3 FOR 2) FROM "
                                                           "VSed_Sedi WHERE iDwgId = %1 AND dEnd_Sed IS NULL")
                                                .arg(instituteId))
                             .toString();
    QVERIFY(!type.isEmpty());
    ZfTest::exec(db, QStringLiteral("INSERT INTO TSpz_SpecSper VALUES (911, '%1', 'SPC', 'SPR', 'Valida', "
                                    "'2000-01-01', NULL)")
                         .arg(type));
    ZfTest::exec(db, QStringLiteral("INSERT INTO TSpz_SpecSper VALUES (912, '%1', 'OLD', 'OLD', 'Scaduta', "
                                    "'2000-01-01', '2001-01-01')")
                         .arg(type));
    ZfTest::exec(db, "INSERT INTO TSpz_SpecSper VALUES (913, 'XX', 'X', 'X', 'Altro tipo', '2000-01-01', NULL)");
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    TfrqpcClassi *frame = form->frqpcClassi;
    typeNewClass(frame);
    QString shownType;
    int offered = 0;
    school.user->QueueModal([&](QDialog *dialog) {
      auto *search = qobject_cast<TfmQpcSearchSper *>(dialog);
      if (!search) return int(IDCANCEL);
      shownType = search->cbSchoolType->currentText();
      offered = search->GetDataSet()->RecordCount();
      search->GetDataSet()->Locate(QStringLiteral("iSpzId"), 911);
      return int(IDOK);
    });
    frame->xdliSpzId->ShowSearchForm();
    QCOMPARE(shownType, type);
    QCOMPARE(offered, 1);
    QCOMPARE(frame->xdliSpzId->KeyValue().toInt(), 911);
    QCOMPARE(frame->xdesSpzSperim->text(), QStringLiteral("SPR"));
    QCOMPARE(frame->xdesSpzSpecial->text(), QStringLiteral("SPC"));
    frame->xacPost->trigger();
    QCOMPARE(school.user->MessageTexts(), QStringList());
    QCOMPARE(school.Int("SELECT iSpzId FROM TCls_Classi WHERE iClsId = (SELECT MAX(iClsId) FROM TCls_Classi)"), 911);
  }

  // Sites are offered for the year when their link to the institute started by the year's start and has not ended
  // before it.
  void sitesValidInTheYear() {
    TZfSQLConnection *db = school.Db();
    const int site = school.Int(QStringLiteral("SELECT MIN(iSedId) FROM VSed_Sedi WHERE iDwgId = %1").arg(instituteId));
    ZfTest::exec(db, QStringLiteral("INSERT INTO TDwgSed (iDwgSedId, iDwgId, iSedId, dStart, dEnd) VALUES (990011, "
                                    "%1, %2, '2000-01-01', '2001-01-01')")
                         .arg(instituteId)
                         .arg(site));
    ZfTest::exec(db, QStringLiteral("INSERT INTO TDwgSed (iDwgSedId, iDwgId, iSedId, dStart) VALUES (990012, %1, %2, "
                                    "'2000-01-01')")
                         .arg(instituteId)
                         .arg(site));
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    TZfDBLookupEdit *sites = form->frqpcClassi->xdliDwgSedId;
    sites->RefreshList();
    TZfQueryCollection *offered = sites->LookupDataSet();
    QVERIFY(offered->Locate(QStringLiteral("iDwgSedId"), 990012));
    QVERIFY(!offered->Locate(QStringLiteral("iDwgSedId"), 990011));
    QCOMPARE(offered->RecordCount(),
             school.Int(QStringLiteral("SELECT COUNT(*) FROM VSed_Sedi s, TAns_AnniScolast a WHERE a.iAnsId = %1 AND "
                                       "s.iDwgId = %2 AND s.dStart_DwgSed <= a.dAnsZefroInizio AND (s.dEnd_DwgSed IS "
                                       "NULL OR a.dAnsZefroInizio <= s.dEnd_DwgSed)")
                            .arg(yearId)
                            .arg(instituteId)));
  }

  void institutesBarShownOnlyWhenTheFormChoseTheInstitute_data() {
    QTest::addColumn<bool>("current");
    QTest::newRow("current institute set") << true;
    QTest::newRow("no current institute") << false;
  }
  void institutesBarShownOnlyWhenTheFormChoseTheInstitute() {
    QFETCH(bool, current);
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), current ? QVariant(instituteId) : QVariant());
    command("xafClassi")->Execute();
    auto *form = qobject_cast<TfmqpcClassi *>(command("xafClassi")->Forms().value(0));
    QVERIFY(form);
    QCOMPARE(form->xoaIstituto->isVisible(), !current);
    QVERIFY(form->GetSelectediDwgId() > 0);
    if (current) QCOMPARE(form->GetSelectediDwgId(), instituteId);
    QVERIFY(form->GetSelectediAnsId() > 0);
    QVERIFY(dmqpcDataSets->xqcClassi->Active());
  }

  // The plans pane is read again when the class changes, not while a field of the same class is edited.
  void plansFollowTheClassNotItsFields() {
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    TZfQueryCollection *plans = dmqpcDataSets->xqcClassiPiani;
    int opened = 0;
    plans->AfterOpen = [&](TZfQueryCollection *) { ++opened; };
    form->frqpcClassi->xacEdit->trigger();
    QVERIFY(form->frqpcClassi->xdliSezId->SetKeyValue(school.Int("SELECT MIN(iSezId) FROM TSez_Sezioni")));
    QCOMPARE(opened, 0);
    form->frqpcClassi->xacCancel->trigger();
    dmqpcDataSets->xqcClassi->Next();
    QCOMPARE(opened, 1);
    plans->AfterOpen = nullptr;
  }

  // Choosing another year while a class is being changed asks first; staying keeps the year, the list and the entry.
  void otherYearWhileEditingAsksFirst() {
    TfmqpcClassi *form = openClassi();
    QVERIFY(form);
    QVERIFY(form->cbAnniScolastici->count() > 1);
    TfrqpcClassi *frame = form->frqpcClassi;
    frame->xacEdit->trigger();
    const int section = school.Int("SELECT MIN(iSezId) FROM TSez_Sezioni");
    QVERIFY(frame->xdliSezId->SetKeyValue(section));
    school.user->QueueAnswer(IDCANCEL);
    const int other = form->cbAnniScolastici->currentIndex() == 0 ? 1 : 0;
    form->cbAnniScolastici->setCurrentIndex(other);
    emit form->cbAnniScolastici->activated(other);
    QCOMPARE(school.user->MessageTexts().size(), 1);
    QCOMPARE(form->GetSelectediAnsId(), yearId);
    QCOMPARE(frame->DataSet()->State(), TZfDataSetState::Edit);
    QCOMPARE(frame->xdliSezId->KeyValue().toInt(), section);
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
