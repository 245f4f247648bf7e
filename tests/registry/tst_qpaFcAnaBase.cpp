// The registry window on a copy of the demo school: opening through the command, detail pages, deny sets, filter
// steps, detail synchronisation, list layout, find mode, two windows.

#include "qpaTestWindow.h"

#include "host/controls/ZfActionList.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/db/ZfError.h"
#include "host/frames/ZfCampiAgg.h"
#include "registry/data/qpaUKonst.h"
#include "registry/frames/qpaRAnaCA.h"

#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace qpaTestWindow;

Q_DECLARE_METATYPE(TAnaFilter)

class TestFcAnaBase : public QObject {
  Q_OBJECT

  std::unique_ptr<DemoDatabase> db;

 private slots:
  void initTestCase() { db = std::make_unique<DemoDatabase>(); }
  void cleanupTestCase() { db.reset(); }

  void cancelledWizardReleasesTheWindow() {
    Module module(*db);
    QCOMPARE(module.Run(), nullptr);
    QCOMPARE(TestWizard::runs, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<TfmAnaBase *>(w));
    QVERIFY(module.att->xafAnaBase->Forms().isEmpty());
    // The silent abort of a cancel shows nothing.
    QVERIFY(module.answers.Messages().isEmpty());
    QCOMPARE(TestWizard::offered, TAnaFilterCAGs({afi_CAG_Alunni, afi_CAG_Tutori, afi_CAG_Personale}));
  }

  void windowShowsTheFirstFilter() {
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Dati anagrafici"));
    TZfQueryCollection *list = form->AnaDB()->xqcAnaBase;
    QVERIFY(list->Active());
    QCOMPARE(ZfTest::scalar(module.connection.get(), QStringLiteral("SELECT COUNT(*) FROM TANACAG WHERE iCagId = 2")).toInt(),
             [&] {
               list->FetchAll();
               return list->RecordCount();
             }());
    QCOMPARE(form->DetailPageCount(), 2);
    QCOMPARE(form->pcDetailContainer->tabText(1).remove(QLatin1Char('&')), QStringLiteral("E-mail"));
    QVERIFY(!form->pcDetailContainer->tabBar()->isHidden());
    QCOMPARE(form->CurrentDetailPage(), 0);
    QCOMPARE(form->frAnaSubject->paBaseFilter->text(), QStringLiteral("GENITORI / TUTORI   "));
    QVERIFY(form->frAnaSubject->paBaseFilter->toolTip().startsWith(qpaUKonst::_qpa_01012() + QStringLiteral("  (1):")));
  }

  void oneFrameHasNoTabAndCaptionsFallBackToClassNames() {
    Module module(*db);
    module.att->OnCfgAnaCateg = [](TAnaFilterCAG category, QStringList &frames, QStringList &names, TCfgDenyActions &) {
      frames << QStringLiteral("TfrTestTel");
      if (category == afi_CAG_Personale) frames << QStringLiteral("TfrTestEMail");
      names << QStringLiteral("Telefoni");
    };
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    QCOMPARE(form->DetailPageCount(), 1);
    QVERIFY(form->pcDetailContainer->tabBar()->isHidden());
    module.QueueFilter(Staff());
    form->frAnaSubject->acSmartFilter->trigger();
    QCOMPARE(form->DetailPageCount(), 2);
    QCOMPARE(form->pcDetailContainer->tabText(0).remove(QLatin1Char('&')), QStringLiteral("TfrTestTel"));
    QVERIFY(!form->pcDetailContainer->tabBar()->isHidden());
  }

  // Read-only, insert and delete locks and hidden fields follow the deny set of the category shown now.
  void denySetsFollowTheCategory() {
    Module module(*db);
    TfmAnaBase *form = module.Open(Staff());
    QVERIFY(form);
    TfrAnaBase *frame = form->frAnaSubject;
    QVERIFY(frame->xdsMain->ReadOnly());
    QVERIFY(frame->xdsPrf->ReadOnly());
    QVERIFY(frame->xacDelete->Locked());
    QVERIFY(!frame->xacDelete->isEnabled());
    QVERIFY(!frame->xacEdit->isEnabled());
    QVERIFY(!frame->ShowPrf());
    QVERIFY(frame->xdlPrf->isHidden());
    QVERIFY(!frame->xdlTsd->isHidden());
    frame->xdeCognome->setFocus();
    QTest::keyClicks(frame->xdeCognome, QStringLiteral("X"));
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsBrowse);

    module.QueueFilter(Tutori());
    frame->acSmartFilter->trigger();
    QCOMPARE(form->AnaDB()->GetAnaFilter_Filtro().Categoria, afi_CAG_Tutori);
    QVERIFY(!frame->xdsMain->ReadOnly());
    QVERIFY(!frame->xdsPrf->ReadOnly());
    QVERIFY(!frame->xacDelete->Locked());
    QVERIFY(frame->xacDelete->isEnabled());
    QVERIFY(frame->xacEdit->isEnabled());
    QVERIFY(frame->ShowPrf());
    QVERIFY(!frame->xdlPrf->isHidden());
  }

  void filterDenySetJoinsTheCategorys() {
    Module module(*db);
    TAnaFilter locked = Tutori();
    locked.DenyActions = {deaDenySmartFilter, deaDenyFind, deaDenyAnaInsert};
    TfmAnaBase *form = module.Open(locked);
    QVERIFY(form);
    TfrAnaBase *frame = form->frAnaSubject;
    QVERIFY(frame->FilterLocked());
    QVERIFY(!frame->acSmartFilter->isEnabled());
    QVERIFY(frame->obSmartFilter->isHidden());
    QVERIFY(frame->obFilterBack->isHidden());
    QVERIFY(!frame->acFind->isEnabled());
    QVERIFY(!frame->pcMain->tabBar()->isEnabled());
    QVERIFY(frame->xacInsert->Locked());
    QVERIFY(!frame->xdsMain->ReadOnly());
  }

  // Returning to the previous filter brings back its person and its detail page.
  void previousFilterRestoresPersonAndPage() {
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    TZfQueryCollection *list = form->AnaDB()->xqcAnaBase;
    list->MoveBy(4);
    const int person = CurrentPerson(form);
    form->pcDetailContainer->setCurrentIndex(1);
    QCOMPARE(form->CurrentDetailPage(), 1);

    module.QueueFilter(Tutori());
    form->frAnaSubject->acSmartFilter->trigger();
    QCOMPARE(form->AnaDB()->AnaFilterCount(), 2);
    QCOMPARE(form->CurrentDetailPage(), 0);  // a new filter starts on the first page
    QVERIFY(form->frAnaSubject->acFilterBack->isEnabled());
    QCOMPARE(form->frAnaSubject->paBaseFilter->toolTip().section(QLatin1Char(':'), 0, 0),
             qpaUKonst::_qpa_01012() + QStringLiteral("  (2)"));

    form->frAnaSubject->acFilterBack->trigger();
    QCOMPARE(form->AnaDB()->AnaFilterCount(), 1);
    QCOMPARE(CurrentPerson(form), person);
    QCOMPARE(form->CurrentDetailPage(), 1);
    QVERIFY(!form->frAnaSubject->acFilterBack->isEnabled());
    // At the first filter there is nothing to go back to.
    form->frAnaSubject->acFilterBack->trigger();
    QCOMPARE(form->AnaDB()->AnaFilterCount(), 1);
  }

  void directFilterAppliedAtTheIdleMoment() {
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    form->SetDirectAnaFilter(Staff());
    QCOMPARE(form->AnaDB()->AnaFilterCount(), 1);
    IdleFor(20);
    QCOMPARE(form->AnaDB()->AnaFilterCount(), 2);
    QVERIFY2(module.answers.Messages().isEmpty(), qPrintable(module.answers.MessageTexts().join(QLatin1Char('\n'))));
    QCOMPARE(form->AnaDB()->GetAnaFilter_Filtro().Categoria, afi_CAG_Personale);
    QCOMPARE(form->PendingDirectFilter().Categoria, afi_CAG_None);
    QCOMPARE(form->frAnaSubject->FilterDepth(), 1);
    QVERIFY(form->frAnaSubject->xdsMain->ReadOnly());
    IdleFor(20);
    QCOMPARE(form->AnaDB()->AnaFilterCount(), 2);
  }

  // Only the visible page's list follows the person, and not while the user browses the person list.
  void onlyTheVisiblePageFollowsThePerson() {
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    TZfQueryCollection *list = form->AnaDB()->xqcAnaBase;
    TZfQueryCollection *telephones = form->AnaDB()->xqcAnaTel;
    QTRY_VERIFY(telephones->Active());
    const int tel = TfrTestTel::opens;
    const int eml = TfrTestEMail::opens;
    list->Next();
    QCOMPARE(TfrTestTel::opens, tel + 1);
    QCOMPARE(telephones->FindParam(QStringLiteral("iAnaId"))->Value().toInt(), CurrentPerson(form));
    QCOMPARE(TfrTestEMail::opens, eml);

    TfrAnaBase *frame = form->frAnaSubject;
    frame->acFind->trigger();  // the list mode: the grid has the focus
    QVERIFY(frame->acFind->isChecked());
    QCOMPARE(frame->pcMain->currentWidget(), frame->tsGrid);
    QTRY_COMPARE(form->AnaDB()->SyncSwitch(), 0);
    QCOMPARE(form->Splitter1->sizes().at(1), 0);
    QTest::keyClick(frame->grFrame, Qt::Key_Down);
    QTest::keyClick(frame->grFrame, Qt::Key_Down);
    list->Next();
    QCOMPARE(TfrTestTel::opens, tel + 1);

    QTest::keyClick(frame->grFrame, Qt::Key_Return);  // Enter ends the list mode
    QVERIFY(!frame->acFind->isChecked());
    QCOMPARE(frame->pcMain->currentWidget(), frame->tsDetail);
    QVERIFY(form->Splitter1->sizes().at(1) > 0);
    QTRY_COMPARE(form->AnaDB()->SyncSwitch(), 1);
    QCOMPARE(TfrTestTel::opens, tel + 2);
    QCOMPARE(telephones->FindParam(QStringLiteral("iAnaId"))->Value().toInt(), CurrentPerson(form));
    QCOMPARE(TfrTestEMail::opens, eml);
    // The other page follows once it is shown.
    form->pcDetailContainer->setCurrentIndex(1);
    QCOMPARE(TfrTestEMail::opens, eml + 1);
    list->Next();
    QCOMPARE(TfrTestTel::opens, tel + 2);
    QCOMPARE(TfrTestEMail::opens, eml + 2);
  }

  void listColumnsFollowTheFilter_data() {
    QTest::addColumn<TAnaFilter>("filter");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<int>("sortEntries");
    const QStringList base = {"sAnaCagCode", "sAnaCognome", "sAnaNome", "dAnaNascita", "sAnaCodFiscale", "sSexSDesc"};
    QTest::newRow("guardians") << Tutori() << base << 5;
    QTest::newRow("pupils of a year") << PupilsOfYear(2025) << base + QStringList{"SCLSDESC", "SSEDMECCOD"} << 7;
    TAnaFilter noYear = PupilsOfYear(2025);
    noYear.Description = QStringLiteral("CATEGORIA=Alunni\nANNO SCOLASTICO=");
    QTest::newRow("pupils without year") << noYear << base << 5;
  }

  void listColumnsFollowTheFilter() {
    QFETCH(TAnaFilter, filter);
    QFETCH(QStringList, columns);
    QFETCH(int, sortEntries);
    Module module(*db);
    TfmAnaBase *form = module.Open(filter);
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    TZfDBGrid *grid = form->frAnaSubject->grFrame;
    QTRY_COMPARE(grid->ColumnCount(), int(columns.size()));
    for (int i = 0; i < grid->ColumnCount(); ++i) QCOMPARE(grid->Columns(i).FieldName, columns.at(i));
    QCOMPARE(int(grid->ColsIndex().size()), sortEntries);
    QCOMPARE(grid->ColsIndex().at(1).Fields, QStringLiteral("sAnaCognomeNomeIdx"));
    if (columns.size() == 8) {
      QCOMPARE(grid->Columns(6).Title, QStringLiteral("Classe"));
      QVERIFY(!form->AnaDB()->xqcAnaBase->FieldByName(QStringLiteral("SCLSDESC")).AsString().isEmpty());
      QCOMPARE(form->frAnaSubject->paBaseFilter->text(), QStringLiteral("ALUNNI - A.S. 2025/2026   "));
    }
  }

  // Typing the significant digits of a registry code in the sorted code column finds the zero-padded code.
  void codeSearchInTheListFindsPaddedCodes() {
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    TfrAnaBase *frame = form->frAnaSubject;
    frame->acFind->trigger();
    TZfDBGrid *grid = frame->grFrame;
    QTRY_VERIFY(grid->ColumnCount() > 0);
    grid->SetIndex(0);
    QCOMPARE(grid->SearchField().toUpper(), QStringLiteral("SANACAGCODE"));
    QTest::keyClicks(grid, QStringLiteral("45"));
    TZfQueryCollection *list = form->AnaDB()->xqcAnaBase;
    QCOMPARE(list->FieldByName(QStringLiteral("sAnaCagCode")).AsString(), QStringLiteral("0000000045"));
    QVERIFY(!list->Filtered());
    QVERIFY(module.answers.Messages().isEmpty());
  }

  // Typing a surname in the list asks the engine where it begins: a name past the first packet is found where a
  // search of the rows read finds it, and a name nobody has is known without the list reading on to its end.
  void typingInTheListSeeksTheName_data() {
    QTest::addColumn<int>("skip");
    QTest::addColumn<bool>("found");
    QTest::newRow("past the first packet") << 70 << true;
    QTest::newRow("nobody") << -1 << false;
  }

  void typingInTheListSeeksTheName() {
    QFETCH(int, skip);
    QFETCH(bool, found);
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    TfrAnaBase *frame = form->frAnaSubject;
    frame->acFind->trigger();
    TZfDBGrid *grid = frame->grFrame;
    QTRY_VERIFY(grid->ColumnCount() > 0);
    QCOMPARE(grid->SearchField().toUpper(), QStringLiteral("SANACOGNOMENOMEIDX"));
    TZfQueryCollection *list = form->AnaDB()->xqcAnaBase;
    const int before = CurrentPerson(form);
    QString typed = QStringLiteral("XQ");
    QVariant expected = before;
    if (found) {
      // The first letters of a guardian's surname far down the list; the row a search of the rows read stops on.
      typed = ZfTest::scalar(module.connection.get(),
                             QStringLiteral("SELECT FIRST 1 SKIP %1 a.sAnaCognomeNomeIdx FROM TANA_ANAGRAFICHE a JOIN "
                                            "TANACAG c ON c.iAnaId = a.iAnaId AND c.iCagId = 2 WHERE a.dDelete IS NULL "
                                            "ORDER BY a.sAnaCognomeNomeIdx")
                                 .arg(skip))
                  .toString()
                  .left(4);
      TZfQueryCollection whole;
      whole.SetConnection(module.connection.get());
      whole.SetCommandText(list->CommandText());
      whole.SetPacketRecords(list->PacketRecords());
      whole.Open();
      QVERIFY(whole.Locate(QStringLiteral("sAnaCognomeNomeIdx"), typed, loCaseInsensitive | loPartialKey));
      QVERIFY2(whole.RecordNo() > list->PacketRecords(), qPrintable(typed));
      QVERIFY(whole.RecordNo() > list->RecordCount());
      expected = whole.FieldByName(QStringLiteral("iAnaId")).Value();
    } else {
      QCOMPARE(ZfTest::scalar(module.connection.get(),
                              "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaCognomeNomeIdx STARTING WITH 'XQ'")
                   .toInt(),
               0);
    }
    QTest::keyClicks(grid, typed.toLower());
    QCOMPARE(CurrentPerson(form), expected.toInt());
    QVERIFY(list->CanFetchMore());
    QVERIFY(module.answers.Messages().isEmpty());
  }


  // Sorted by its title, the tax-code column is searched by what is typed: the list stands on the first person, in
  // the list's order (up, or down after a second click), whose tax code begins with it, not on the first one in
  // the surname order the list was read in.
  void typingInTheTaxCodeColumnFindsTheCode_data() {
    QTest::addColumn<bool>("descending");
    QTest::newRow("ascending") << false;
    QTest::newRow("descending") << true;
  }

  void typingInTheTaxCodeColumnFindsTheCode() {
    QFETCH(bool, descending);
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    TfrAnaBase *frame = form->frAnaSubject;
    QTest::keyClick(form->windowHandle(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(frame->pcMain->currentWidget(), frame->tsGrid);
    TZfDBGrid *grid = frame->grFrame;
    QTRY_VERIFY(grid->ColumnCount() > 0);
    const int column = grid->ColumnOfField(QStringLiteral("sAnaCodFiscale"));
    QVERIFY(column >= 0);
    QHeaderView *titles = grid->horizontalHeader();
    for (int click = 0; click < (descending ? 2 : 1); ++click)
      QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                        QPoint(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                               titles->height() / 2));
    QCOMPARE(titles->sortIndicatorSection(), column);
    QCOMPARE(titles->sortIndicatorOrder(), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // A first letter whose first tax code in the list's order is not the first in surname order.
    const QString guardians = QStringLiteral("FROM TANA_ANAGRAFICHE a JOIN TANACAG c ON c.iAnaId = a.iAnaId AND "
                                             "c.iCagId = 2 WHERE a.dDelete IS NULL AND a.sAnaCodFiscale STARTING "
                                             "WITH '%1'");
    QString typed, first;
    for (char letter = 'A'; letter <= 'Z' && typed.isEmpty(); ++letter) {
      const QString with = guardians.arg(QLatin1Char(letter));
      const QString inOrder =
          ZfTest::scalar(module.connection.get(),
                         QStringLiteral("SELECT %1(a.sAnaCodFiscale) %2").arg(descending ? "MAX" : "MIN", with))
              .toString();
      const QString bySurname =
          ZfTest::scalar(module.connection.get(),
                         QStringLiteral("SELECT FIRST 1 a.sAnaCodFiscale %1 ORDER BY a.sAnaCognomeNomeIdx").arg(with))
              .toString();
      if (inOrder.isEmpty() || inOrder == bySurname) continue;
      typed = QString(QLatin1Char(letter));
      first = inOrder;
    }
    QVERIFY(!typed.isEmpty());
    grid->setFocus();
    QTest::keyClicks(grid, typed.toLower());
    TZfQueryCollection *list = form->AnaDB()->xqcAnaBase;
    QCOMPARE(list->FieldByName(QStringLiteral("sAnaCodFiscale")).AsString(), first);
    // No row above it in the list begins with what was typed.
    const int current = grid->currentIndex().row();
    QVERIFY(current >= 0);
    QCOMPARE(grid->model()->index(current, column).data().toString(), first);
    for (int r = 0; r < current; ++r)
      QVERIFY2(!grid->model()->index(r, column).data().toString().startsWith(typed, Qt::CaseInsensitive),
               qPrintable(QString::number(r)));
    // Typing on narrows the search to the code's next characters.
    QTest::keyClicks(grid, first.mid(1, 5).toLower());
    QCOMPARE(list->FieldByName(QStringLiteral("sAnaCodFiscale")).AsString(), first);
    QVERIFY(module.answers.Messages().isEmpty());
  }

  // The window opens on the person; the list is a labelled tab beside it: a click on "Elenco" or Alt+E shows the
  // list at full height with the focus in it, Alt+D or a click on "Dettaglio" comes back to the person.
  void theListIsALabelledTab() {
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    TfrAnaBase *frame = form->frAnaSubject;
    QTabBar *pages = frame->pcMain->tabBar();
    QCOMPARE(frame->pcMain->currentWidget(), frame->tsDetail);
    QVERIFY(pages->isVisible());
    QVERIFY(pages->isEnabled());
    const int list = frame->pcMain->indexOf(frame->tsGrid);
    const int person = frame->pcMain->indexOf(frame->tsDetail);
    QCOMPARE(pages->tabText(list), QStringLiteral("&Elenco"));
    QCOMPARE(pages->tabText(person), QStringLiteral("&Dettaglio"));
    QVERIFY(pages->tabToolTip(list).contains(QStringLiteral("Ctrl+Maiusc+T")));
    QVERIFY(!pages->tabToolTip(person).isEmpty());
    const auto inListMode = [&](bool on) {
      return frame->acFind->isChecked() == on &&
             frame->pcMain->currentWidget() == (on ? frame->tsGrid : frame->tsDetail) &&
             (form->Splitter1->sizes().at(1) == 0) == on;
    };
    QVERIFY(inListMode(false));
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(list).center());
    QVERIFY(inListMode(true));
    QCOMPARE(QApplication::focusWidget(), frame->grFrame);
    QTest::keyClick(form->windowHandle(), Qt::Key_D, Qt::AltModifier);
    QVERIFY(inListMode(false));
    QTest::keyClick(form->windowHandle(), Qt::Key_E, Qt::AltModifier);
    QVERIFY(inListMode(true));
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(person).center());
    QVERIFY(inListMode(false));
    // A click on the page shown changes nothing.
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(person).center());
    QVERIFY(inListMode(false));
    QVERIFY(module.answers.Messages().isEmpty());
  }

  void twoWindowsAreIndependent() {
    Module module(*db);
    TfmAnaBase *first = module.Open(Tutori());
    TfmAnaBase *second = module.Open(Staff());
    QVERIFY(first && second && first != second);
    QVERIFY(first->AnaDB() != second->AnaDB());
    QCOMPARE(first->AnaDB()->GetAnaFilter_Filtro().Categoria, afi_CAG_Tutori);
    QCOMPARE(second->AnaDB()->GetAnaFilter_Filtro().Categoria, afi_CAG_Personale);
    QVERIFY(!first->frAnaSubject->xdsMain->ReadOnly());
    QVERIFY(second->frAnaSubject->xdsMain->ReadOnly());
    module.QueueFilter(Staff());
    first->frAnaSubject->acSmartFilter->trigger();
    QCOMPARE(first->AnaDB()->AnaFilterCount(), 2);
    QCOMPARE(second->AnaDB()->AnaFilterCount(), 1);
    second->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(first->AnaDB()->AnaFilterCount(), 2);
    QVERIFY(first->AnaDB()->xqcAnaBase->Active());
  }

  void framesRefuseAnotherOwner() {
    QWidget other;
    try {
      TfrAnaBase frame(&other);
      QFAIL("created in a plain widget");
    } catch (const EZfInternalError &error) {
      QVERIFY(error.Message().startsWith(QStringLiteral("#QPA-ZF02")));
      QVERIFY(error.Message().contains(QStringLiteral("TfrAnaBase")));
    }
  }

  void extraFieldsPageFollowsThePerson() {
    Module module(*db);
    module.att->OnCfgAnaCateg = [](TAnaFilterCAG, QStringList &frames, QStringList &names, TCfgDenyActions &) {
      frames << QStringLiteral("TfrAnaCA");
      names << QStringLiteral("Campi aggiuntivi");
    };
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    auto *page = qobject_cast<TfrAnaCA *>(form->DetailPage(0)->SheetFrame.data());
    QVERIFY(page);
    QCOMPARE(page->frZfCA->TableName(), QStringLiteral("TANA_ANAGRAFICHE"));
    QCOMPARE(page->frZfCA->AnaCategory(), int(afi_CAG_Tutori));
    // The page on screen follows the current person through the data module's synchronisation.
    QVERIFY(form->AnaDB()->SyncDatasetIndex(form->AnaDB()->xqcAnaCA) >= 0);
  }

  void unregisteredPageFailsAndKeepsTheOthers() {
    Module module(*db);
    module.att->OnCfgAnaCateg = [](TAnaFilterCAG, QStringList &frames, QStringList &, TCfgDenyActions &) {
      frames << QStringLiteral("TfrTestTel") << QStringLiteral("TfrNonRegistrato");
    };
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    QCOMPARE(form->DetailPageCount(), 2);
    QVERIFY(form->DetailPage(0)->SheetFrame);
    QVERIFY(!form->DetailPage(1)->SheetFrame);
    QVERIFY(!module.answers.Messages().isEmpty());
  }
  // Esc leaves an edit of the person and a new detail row unsaved; F12 and Ctrl+Tab reach the detail pages.
  void keysCancelAndMoveBetweenPersonAndPages() {
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    TfrAnaBase *frame = form->frAnaSubject;
    const int person = CurrentPerson(form);
    const QString surname = ZfTest::scalar(module.connection.get(),
                                           QStringLiteral("SELECT sAnaCognome FROM TANA_ANAGRAFICHE WHERE iAnaId = %1")
                                               .arg(person))
                                .toString();
    frame->xdeCognome->setFocus();
    QTest::keyClick(frame->xdeCognome, Qt::Key_End);
    QTest::keyClicks(frame->xdeCognome, QStringLiteral("X"));
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsEdit);
    QTest::keyClick(frame->xdeCognome, Qt::Key_Escape);
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsBrowse);
    QCOMPARE(frame->xdeCognome->text(), surname);

    // Tab goes through the person's fields, the tax code's button included, and on to the detail page.
    bool button = false;
    for (int i = 0; i < 20 && frame->isAncestorOf(QApplication::focusWidget()); ++i) {
      button = button || QApplication::focusWidget() == static_cast<QWidget *>(frame->buCFRecalc);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QVERIFY(button);
    QVERIFY(form->pcDetailContainer->currentWidget()->isAncestorOf(QApplication::focusWidget()));
    frame->xdeCognome->setFocus();

    // F12: from the person to the detail page shown, and back.
    QTest::keyClick(frame->xdeCognome, Qt::Key_F12);
    QWidget *page = form->pcDetailContainer->currentWidget();
    QVERIFY(page->isAncestorOf(QApplication::focusWidget()));
    auto *telephones = qobject_cast<TfrZfDBRWGrid *>(form->DetailPage(0)->SheetFrame.data());
    QVERIFY(telephones && telephones->isAncestorOf(QApplication::focusWidget()));
    // Ctrl+N and Esc in the detail page: the new row goes, nothing is written.
    const int rows = ZfTest::scalar(module.connection.get(), QStringLiteral("SELECT COUNT(*) FROM TTEL_TELEFONO"))
                         .toInt();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(telephones->xdsMain->State(), TZfDataSource::dsInsert);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(telephones->xdsMain->State(), TZfDataSource::dsBrowse);
    QCOMPARE(ZfTest::scalar(module.connection.get(), QStringLiteral("SELECT COUNT(*) FROM TTEL_TELEFONO")).toInt(),
             rows);
    // Ctrl+Tab shows the next page, with the focus in it; Ctrl+Shift+Tab the previous one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(form->pcDetailContainer->currentIndex(), 1);
    QVERIFY(form->pcDetailContainer->currentWidget()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form->pcDetailContainer->currentIndex(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    QVERIFY(frame->isAncestorOf(QApplication::focusWidget()));
    // Deleting the person asks naming the person; No keeps it.
    const QString name = ZfTest::scalar(module.connection.get(),
                                        QStringLiteral("SELECT sAnaNome FROM TANA_ANAGRAFICHE WHERE iAnaId = %1").arg(person))
                             .toString();
    module.answers.QueueAnswer(IDNO);
    frame->xacDelete->trigger();
    QCOMPARE(module.answers.MessageTexts().last(),
             QStringLiteral("Eliminare definitivamente %1 %2 dall'anagrafe, con i suoi dati?").arg(surname, name));
    QCOMPARE(CurrentPerson(form), person);
    // The pages have letters of their own.
    for (int i = 0; i < form->pcDetailContainer->count(); ++i)
      QVERIFY2(form->pcDetailContainer->tabText(i).contains(QLatin1Char('&')),
               qPrintable(form->pcDetailContainer->tabText(i)));
  }
  // The birth-place list shows its names whole, with every column in sight; the class column of a year's pupils is
  // as wide as its title and classes, not the 170 pixels it may take at most.
  void listsFitTheirNames() {
    Module module(*db);
    const int year = ZfTest::scalar(module.connection.get(),
                                    QStringLiteral("SELECT MAX(EXTRACT(YEAR FROM dAnsZefroInizio)) FROM "
                                                   "TANS_ANNISCOLAST WHERE dAnsZefroInizio <= CURRENT_DATE"))
                         .toInt();
    TfmAnaBase *form = module.Open(PupilsOfYear(year));
    QVERIFY(form);
    TfrAnaBase *frame = form->frAnaSubject;
    TZfDBGrid *list = frame->grFrame;
    const int classColumn = list->ColumnOfField(QStringLiteral("SCLSDESC"));
    QVERIFY(classColumn >= 0);
    int widestClass = 0;
    for (int r = 0; r < list->model()->rowCount(); ++r)
      widestClass = std::max(widestClass, list->fontMetrics().horizontalAdvance(
                                              list->model()->index(r, classColumn).data().toString()));
    QVERIFY(widestClass > 0);
    const int title = list->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Classe"));
    const int width = list->horizontalHeader()->sectionSize(classColumn);
    QVERIFY2(width >= title && width >= widestClass && width < 120,
             qPrintable(QStringLiteral("%1 (titolo %2, classi %3)").arg(width).arg(title).arg(widestClass)));

    QStringList cut;
    bool shown = false;
    module.answers.QueueModal([&](QDialog *dialog) {
      IdleFor(30);
      auto *grid = dialog->findChild<TZfDBGrid *>();
      if (!grid) return IDCANCEL;
      shown = grid->model()->rowCount() > 0;
      // All the columns in sight, unless the dialog already takes the screen's width.
      const int room = dialog->screen()->availableGeometry().width() * 9 / 10;
      if (grid->horizontalScrollBar()->maximum() > 0 && dialog->width() < room)
        cut << QStringLiteral("colonne oltre la finestra");
      for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        for (int r = 0; r < std::min(grid->model()->rowCount(), 200); ++r) {
          const QString text = grid->model()->index(r, c).data().toString();
          if (grid->fontMetrics().horizontalAdvance(text) + 6 > grid->columnWidth(c)) cut << text;
        }
      }
      return IDCANCEL;
    });
    ZfTry([frame] { frame->xdcLocoNas->ShowSearchForm(); });
    QVERIFY(shown);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.mid(0, 10).join(QLatin1Char('|'))));
  }

  // A filter with conditions greys out "Nuovo" and says why on the button; the current filter's tooltip reads as a
  // sentence. A filter without conditions leaves "Nuovo" usable with its plain tooltip.
  void greyNewSaysWhy() {
    Module module(*db);
    TAnaFilter conditions = Described(Tutori(), QStringLiteral("CATEGORIA=Genitori/Tutori\r\nANNO DI NASCITA= (>= "
                                                              "1970)\r\nINSERIMENTO=non consentito\r\nORDINE=Cognome e "
                                                              "nome"));
    conditions.DenyActions = TCfgDenyActions{deaDenyAnaInsert};
    TfmAnaBase *form = module.Open(conditions);
    QVERIFY(form);
    TfrAnaBase *frame = form->frAnaSubject;
    QVERIFY(!frame->xacInsert->isEnabled());
    QVERIFY2(frame->xacInsert->toolTip().contains(QStringLiteral("il filtro corrente impone condizioni")),
             qPrintable(frame->xacInsert->toolTip()));
    QVERIFY(frame->xacInsert->toolTip().contains(QStringLiteral("Nessuna condizione")));
    QVERIFY2(frame->paBaseFilter->toolTip().endsWith(
                 QStringLiteral("Genitori/Tutori nati nel 1970 o dopo, in ordine di cognome e nome. Non si inseriscono "
                                "nuove persone: il filtro impone condizioni.")),
             qPrintable(frame->paBaseFilter->toolTip()));

    module.QueueFilter(Tutori());
    frame->acSmartFilter->trigger();
    QApplication::processEvents();
    QVERIFY(frame->xacInsert->isEnabled());
    QCOMPARE(frame->xacInsert->toolTip(), frame->xacInsert->text().remove(QLatin1Char('&')));
  }

  // Wherever the keys go, that control and only that one looks focused: F12 from Cognome to the telephones puts
  // the focus, the frame and the highlighted row on their grid, and the keys typed into the window reach it; back on
  // the person, the grid's current row is a pale band and the grid has no frame.
  void focusShowsWhereTheKeysGo() {
    Module module(*db);
    TfmAnaBase *form = module.Open(Tutori());
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    TfrAnaBase *frame = form->frAnaSubject;
    auto *telephones = qobject_cast<TfrZfDBRWGrid *>(form->DetailPage(0)->SheetFrame.data());
    QVERIFY(telephones);
    TZfDBGrid *grid = telephones->grFrame;
    const auto focused = [form] {
      // A widget that hands its focus to another (a list's viewport) is that other one.
      QList<QWidget *> shown;
      for (QWidget *w : form->findChildren<QWidget *>())
        if (w->isVisible() && w->hasFocus() && !w->focusProxy()) shown << w;
      return shown;
    };
    // The colour in the middle of the current row, left of its text, and on the grid's edge.
    const auto look = [grid] {
      IdleFor(20);
      const QImage image = grid->viewport()->grab().toImage();
      const QRect row = grid->visualRect(grid->currentIndex());
      return std::pair{image.pixelColor(row.left() + 2, row.center().y()), image.pixelColor(1, image.height() / 2)};
    };
    const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
    // The style may shade a colour by a step or two.
    const auto near = [](const QColor &a, const QColor &b) {
      return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())}) <=
             8;
    };

    frame->xdeCognome->setFocus();
    QTest::keyClick(form->windowHandle(), Qt::Key_F12);
    QCOMPARE(focused(), QList<QWidget *>{grid});
    QCOMPARE(QApplication::focusWidget(), grid);
    QVERIFY(grid->currentIndex().isValid());
    const auto [rowFocused, edgeFocused] = look();
    QVERIFY2(near(rowFocused, highlight), qPrintable(rowFocused.name()));
    QVERIFY2(near(edgeFocused, highlight), qPrintable(edgeFocused.name()));
    // The keys typed into the window are the grid's: Ctrl+N starts a telephone row, Esc drops it.
    QTest::keyClick(form->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(telephones->xdsMain->State(), TZfDataSource::dsInsert);
    QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
    QCOMPARE(telephones->xdsMain->State(), TZfDataSource::dsBrowse);

    QTest::keyClick(form->windowHandle(), Qt::Key_F12);
    const QList<QWidget *> onPerson = focused();
    QCOMPARE(onPerson.size(), 1);
    QCOMPARE(onPerson.first(), QApplication::focusWidget());
    QVERIFY(frame->isAncestorOf(onPerson.first()));
    const auto [rowElsewhere, edgeElsewhere] = look();
    QVERIFY2(!near(rowElsewhere, highlight), qPrintable(rowElsewhere.name()));
    QVERIFY2(!near(edgeElsewhere, highlight), qPrintable(edgeElsewhere.name()));
  }
};

QTEST_MAIN(TestFcAnaBase)
#include "tst_qpaFcAnaBase.moc"
