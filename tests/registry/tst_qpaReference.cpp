#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfSQLConnection.h"
#include "host/forms/ZfAttForm.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/geo/qpaFCapFrazioni.h"
#include "registry/geo/qpaFComuniEsteri.h"
#include "registry/geo/qpaFProvincie.h"
#include "registry/geo/qpaFSearchLoco.h"
#include "registry/geo/qpaUSuppliedRows.h"
#include "registry/reference/qpaFPrfManager.h"
#include "registry/reference/qpaFTstManager.h"
#include "registry/reference/qpaMTabelle.h"
#include "registry/reference/qpaRRefManager.h"

#include <QComboBox>
#include <QTest>

using namespace ZfTest;

namespace {

// The names a twin editor gives its tables and fields.
struct Twin {
  QString form, main, link, mainKey, linkKey, categ, shortDesc, longDesc;
};

Twin twin(const QString &which) {
  if (which == QLatin1String("professions"))
    return {QStringLiteral("TfmQpaPrfManager"), QStringLiteral("TPRF_PROFESSIONI"), QStringLiteral("TPRFLEGPRF"),
            QStringLiteral("IPRFID"),           QStringLiteral("IPRFLEGPRFID"),     QStringLiteral("IPRFLEGID"),
            QStringLiteral("SPRFSDESC"),        QStringLiteral("SPRFLDESC")};
  return {QStringLiteral("TfmQpaTstManager"), QStringLiteral("TTSD_TITOLOSTUDI"), QStringLiteral("TTSDLEGTSD"),
          QStringLiteral("ITSDID"),           QStringLiteral("ITSDLEGTSDID"),     QStringLiteral("ITSDLEGID"),
          QStringLiteral("STSDSDESC"),        QStringLiteral("STSDLDESC")};
}

}  // namespace

class TestReference : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> c;
  std::unique_ptr<TZfScriptedInteraction> user;

  std::unique_ptr<TfmQpaRefManager> editor(const Twin &t) {
    return std::unique_ptr<TfmQpaRefManager>(CreateByName<TfmQpaRefManager>(t.form, nullptr));
  }

  // Adds an entry as the user does: category, short description, then into the long one.
  void addEntry(TfmQpaRefManager *form, int category, const QString &text) {
    TfrQpaRefManager *fr = form->Frame();
    fr->xacInsert->trigger();
    QVERIFY(fr->xelCateg->SetKeyValue(category));
    QTest::keyClicks(fr->xedShort, text);
    fr->xacPost->trigger();
  }

 private slots:
  void init() {
    db = std::make_unique<ZfTestDatabase>();
    c = db->Connect();
    qqoZfGlobConn = c.get();
    user = std::make_unique<TZfScriptedInteraction>();
    QpaRunUnitInitializations();
  }

  void cleanup() {
    QpaRunUnitFinalizations();
    user.reset();
    qqoZfGlobConn = nullptr;
    c.reset();
    db.reset();
  }

  void editorsShowTheirEntries_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("width");
    QTest::newRow("professions") << QStringLiteral("professions") << QStringLiteral("Tabella Professioni")
                                 << QStringList{"Professione", "Categoria", "Ins.utente"} << 640;
    QTest::newRow("study titles") << QStringLiteral("titles") << QStringLiteral("Tabella Titoli di studio")
                                  << QStringList{"Titolo di studio", "Categoria", "Ins.utente"} << 660;
  }

  void editorsShowTheirEntries() {
    QFETCH(QString, which);
    QFETCH(QString, caption);
    QFETCH(QStringList, titles);
    QFETCH(int, width);
    const Twin t = twin(which);
    auto form = editor(t);
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(form->width(), width);
    TZfDBGrid *grid = form->Frame()->grFrame;
    QStringList shown;
    for (int i = 0; i < grid->ColumnCount(); ++i) shown << grid->Columns(i).Title;
    QCOMPARE(shown, titles);
    QCOMPARE(form->Collection()->RecordCount(),
             scalar(c.get(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.link)).toInt());
    // Sorted by the short description, and positioned by the main key as the person frame does.
    QCOMPARE(grid->CurrentIndex(), 0);
    QVERIFY(form->Collection()->Locate(t.mainKey, 3));
  }

  void insertingAndDeletingAnEntry_data() {
    QTest::addColumn<QString>("which");
    QTest::newRow("professions") << QStringLiteral("professions");
    QTest::newRow("study titles") << QStringLiteral("titles");
  }

  void insertingAndDeletingAnEntry() {
    QFETCH(QString, which);
    const Twin t = twin(which);
    // The entry's key and its link's key differ, as they do once users have added a few.
    exec(
        c.get(),
        QStringLiteral("UPDATE TCNT_CONTATORI SET iCntValue = iCntValue + 100 WHERE sCntTableName = '%1'").arg(t.main));
    auto form = editor(t);
    addEntry(form.get(), 2, QStringLiteral("GIARDINIERE"));
    QCOMPARE(user->MessageTexts(), QStringList());
    TZfQueryCollection *list = form->Collection();
    QCOMPARE(list->FieldByName(t.shortDesc).AsString(), QStringLiteral("GIARDINIERE"));
    const int linkKey = list->FieldByName(t.linkKey).AsInteger();
    const int mainKey = list->FieldByName(t.mainKey).AsInteger();
    QCOMPARE(rows(c.get(), QStringLiteral("SELECT %1, %2, iLocked FROM %3 WHERE %4 = %5")
                               .arg(t.categ, t.mainKey, t.link, t.linkKey)
                               .arg(linkKey)),
             QStringLiteral("2|%1|0").arg(mainKey));
    QCOMPARE(scalar(c.get(),
                    QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4").arg(t.shortDesc, t.main, t.mainKey).arg(mainKey))
                 .toString(),
             QStringLiteral("GIARDINIERE"));
    QCOMPARE(list->FieldByName(QStringLiteral("USERDATA")).AsString(), QStringLiteral("SI"));

    // Edited: both rows rewritten.
    form->Frame()->xacEdit->trigger();
    QVERIFY(form->Frame()->xelCateg->SetKeyValue(3));
    form->Frame()->xacPost->trigger();
    QCOMPARE(
        scalar(c.get(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4").arg(t.categ, t.link, t.linkKey).arg(linkKey))
            .toInt(),
        3);

    user->QueueAnswer(IDYES);
    form->Frame()->xacDelete->trigger();
    QCOMPARE(
        scalar(c.get(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(t.link, t.linkKey).arg(linkKey))
            .toInt(),
        0);
    QCOMPARE(
        scalar(c.get(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(t.main, t.mainKey).arg(mainKey))
            .toInt(),
        0);
  }

  void editingTheDescriptionsRewritesTheEntry_data() { insertingAndDeletingAnEntry_data(); }

  void editingTheDescriptionsRewritesTheEntry() {
    QFETCH(QString, which);
    const Twin t = twin(which);
    auto form = editor(t);
    addEntry(form.get(), 2, QStringLiteral("GIARDINIERE"));
    const int mainKey = form->Collection()->FieldByName(t.mainKey).AsInteger();
    TfrQpaRefManager *fr = form->Frame();
    fr->xacEdit->trigger();
    fr->xedShort->selectAll();
    QTest::keyClicks(fr->xedShort, QStringLiteral("VIVAISTA"));
    fr->xedLong->selectAll();
    QTest::keyClicks(fr->xedLong, QStringLiteral("VIVAISTA E GIARDINIERE"));
    fr->xacPost->trigger();
    QCOMPARE(user->MessageTexts(), QStringList());
    QCOMPARE(rows(c.get(), QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = %5")
                               .arg(t.shortDesc, t.longDesc, t.main, t.mainKey)
                               .arg(mainKey)),
             QStringLiteral("VIVAISTA|VIVAISTA E GIARDINIERE"));
  }

  void anEntryInTwoCategoriesKeepsItsOtherLink() {
    const Twin t = twin(QStringLiteral("professions"));
    auto form = editor(t);
    addEntry(form.get(), 2, QStringLiteral("CONSULENTE"));
    const int mainKey = form->Collection()->FieldByName(t.mainKey).AsInteger();
    exec(c.get(),
         QStringLiteral("INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (990001, 3, %1, 0)")
             .arg(mainKey));
    user->QueueAnswer(IDYES);
    form->Frame()->xacDelete->trigger();
    QCOMPARE(user->MessageTexts().size(), 1);
    QCOMPARE(rows(c.get(), QStringLiteral("SELECT iPrfLegPrfId FROM TPRFLEGPRF WHERE iPrfId = %1").arg(mainKey)),
             QStringLiteral("990001"));
    QCOMPARE(
        scalar(c.get(), QStringLiteral("SELECT COUNT(*) FROM TPRF_PROFESSIONI WHERE iPrfId = %1").arg(mainKey)).toInt(),
        1);
  }

  void suppliedEntryRefusesChange() {
    auto form = editor(twin(QStringLiteral("titles")));
    TZfQueryCollection *list = form->Collection();
    QVERIFY(list->Locate(QStringLiteral("ITSDID"), 3));
    form->Frame()->UpdateActions();
    QVERIFY(!form->Frame()->xacEdit->isEnabled());
    QVERIFY(!form->Frame()->xacDelete->isEnabled());
    list->Edit();
    list->FieldByName(QStringLiteral("STSDSDESC")).SetValue(QStringLiteral("ALTRO"));
    QVERIFY_THROWS_EXCEPTION(EAbort, list->Post());
    list->Cancel();
    QVERIFY_THROWS_EXCEPTION(EAbort, list->Delete());
    QCOMPARE(user->MessageTexts(), (QStringList{QpaSuppliedRowMessage(), QpaSuppliedRowMessage()}));
    QCOMPARE(scalar(c.get(), "SELECT sTsdSDesc FROM TTSD_TITOLOSTUDI WHERE iTsdId = 3").toString(),
             QStringLiteral("DIPLOMA DI MATURITÀ"));
  }

  void longDescriptionStartsFromTheShortOne_data() {
    QTest::addColumn<QString>("already");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QStringLiteral("FALEGNAME");
    QTest::newRow("typed") << QStringLiteral("MAESTRO") << QStringLiteral("MAESTRO");
  }

  void longDescriptionStartsFromTheShortOne() {
    QFETCH(QString, already);
    QFETCH(QString, expected);
    auto form = editor(twin(QStringLiteral("professions")));
    TfrQpaRefManager *fr = form->Frame();
    form->show();
    fr->xacInsert->trigger();
    QTest::keyClicks(fr->xedShort, QStringLiteral("falegname"));
    if (!already.isEmpty()) QTest::keyClicks(fr->xedLong, already);
    fr->xedShort->setFocus();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(fr->xedLong, &in);
    QCOMPARE(fr->xedLong->text(), expected);
  }

  void closingWithChangesAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("saved");
    QTest::newRow("save") << IDYES << true << 1;
    QTest::newRow("discard") << IDNO << true << 0;
    QTest::newRow("stay") << IDCANCEL << false << 0;
  }

  void closingWithChangesAsks() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(int, saved);
    auto form = editor(twin(QStringLiteral("professions")));
    form->SetAutoDestroy(false);
    TfrQpaRefManager *fr = form->Frame();
    fr->xacInsert->trigger();
    QVERIFY(fr->xelCateg->SetKeyValue(4));
    QTest::keyClicks(fr->xedShort, QStringLiteral("archivista"));
    user->QueueAnswer(answer);
    form->done(IDCANCEL);
    QCOMPARE(form->ModalResult() != 0, closes);
    QCOMPARE(fr->xdsMain->State() == TZfDataSource::dsBrowse, closes);
    if (!closes) QCOMPARE(fr->xedShort->text(), QStringLiteral("ARCHIVISTA"));
    QCOMPARE(scalar(c.get(), "SELECT COUNT(*) FROM TPRF_PROFESSIONI WHERE sPrfSDesc = 'ARCHIVISTA'").toInt(), saved);
  }

  void escapeClosesTheProfessionsWithOk_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("result");
    QTest::newRow("professions") << QStringLiteral("professions") << IDOK;
    QTest::newRow("study titles") << QStringLiteral("titles") << IDCANCEL;
  }

  void escapeClosesTheProfessionsWithOk() {
    QFETCH(QString, which);
    QFETCH(int, result);
    auto form = editor(twin(which));
    form->SetAutoDestroy(false);
    form->show();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QCOMPARE(form->ModalResult(), result);
  }

  void tabelleCommandsOpenTheEditors_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::newRow("province") << "xafProvince"
                              << "TfmQpaProvincie"
                              << "Provincie";
    QTest::newRow("comuni italiani") << "xafComuniItaliani"
                                     << "TfmQpaComuniEsteri"
                                     << "Comuni italiani";
    QTest::newRow("comuni esteri") << "xafComuniEsteri"
                                   << "TfmQpaComuniEsteri"
                                   << "Comuni esteri";
    QTest::newRow("cap") << "xafCapFrazioni"
                         << "TfmQpaCapFrazioni"
                         << "Tabella C.A.P. / Frazioni / Quartieri";
    QTest::newRow("professioni") << "xafProfessioni"
                                 << "TfmQpaPrfManager"
                                 << "Tabella Professioni";
    QTest::newRow("titoli") << "xafTitoliStudio"
                            << "TfmQpaTstManager"
                            << "Tabella Titoli di studio";
  }

  void tabelleCommandsOpenTheEditors() {
    QFETCH(QString, command);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    TdmQpaTabelle tabelle;
    QCOMPARE(tabelle.Commands().size(), 6);
    auto *cmd = tabelle.findChild<TZfAttForm *>(command);
    QVERIFY(cmd);
    QCOMPARE(cmd->SubMenu(), QStringLiteral("Tabelle"));
    QCOMPARE(cmd->ClasseForm(), form);
    const bool capList = command == QLatin1String("xafCapFrazioni");
    if (capList) {
      // First the place, chosen in the place search.
      user->QueueModal([](QDialog *dialog) {
        auto *search = qobject_cast<TfmQpaSearchLoco *>(dialog);
        return search && search->GetDataSet()->Locate(QStringLiteral("SCOMDESC"), QStringLiteral("ABANO TERME"))
                   ? IDOK
                   : IDCANCEL;
      });
    }
    QString seen;
    bool listed = false;
    user->QueueModal([&](QDialog *dialog) {
      seen = QLatin1String(dialog->metaObject()->className()) + QLatin1Char('|') + dialog->windowTitle();
      for (TZfQueryCollection *list : dialog->findChildren<TZfQueryCollection *>(Qt::FindDirectChildrenOnly))
        // No foreign municipality comes with the program: that list is open and empty.
        listed = listed || (list->Active() && (!list->IsEmpty() || command == QLatin1String("xafComuniEsteri")));
      if (auto *caps = qobject_cast<TfmQpaCapFrazioni *>(dialog))
        listed = listed && caps->cbComune->currentText() == QLatin1String("ABANO TERME (PD)");
      return IDOK;
    });
    cmd->Execute();
    QCOMPARE(seen, form + QLatin1Char('|') + caption);
    QVERIFY(listed);
  }

  void capCommandStopsWhenNoPlaceIsChosen() {
    TdmQpaTabelle tabelle;
    user->QueueModal([](QDialog *) { return IDCANCEL; });
    QVERIFY_THROWS_EXCEPTION(EAbort, tabelle.xafCapFrazioni->Execute());
    QCOMPARE(user->History().size(), 1);
  }
};

QTEST_MAIN(TestReference)
#include "tst_qpaReference.moc"
