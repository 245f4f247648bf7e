#include "qpaTestRegistryWindow.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBFreeLookupEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/db/ZfError.h"
#include "host/forms/ZfSearch.h"
#include "host/frames/ZfCampiAgg.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfInteraction.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/data/qpaUKonst.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/data/qpaDAuxAbt.h"
#include "registry/data/qpaDAuxGpt.h"
#include "registry/filter/qpaFmSearch.h"
#include "registry/frames/qpaRAnaAbt.h"
#include "registry/frames/qpaRAnaCA.h"
#include "registry/frames/qpaRAnaCAG.h"
#include "registry/frames/qpaRAnaEMail.h"
#include "registry/frames/qpaRAnaEmlTip.h"
#include "registry/frames/qpaRAnaGpt.h"
#include "registry/frames/qpaRAnaTel.h"
#include "registry/frames/qpaRAnaTelTip.h"
#include "registry/shell/qpaFcAnaBase.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>

using namespace qpaTestDetails;

namespace {

// A registry window of the small school with one detail page, as the window builds it.
using Window = RegistryWindow;

// The persons a subject chooser offers, as "key surname", and its columns as "caption" (hidden ones as "-").
struct Offered {
  QString title;
  int width = 0;
  QStringList columns;
  QStringList persons;
};

Offered offeredBy(TfmZfSearch *search) {
  Offered offered{search->windowTitle(), search->width(), {}, {}};
  for (int i = 0; i < 5; ++i) {
    const TZfSearchField &field = search->GetFields(i);
    offered.columns << (field.Visible ? field.Caption : QStringLiteral("-"));
  }
  TZfQueryCollection *rows = search->GetDataSet();
  for (rows->First(); !rows->Eof(); rows->Next())
    offered.persons << rows->Fields(0).AsString() + QLatin1Char(' ') + rows->Fields(1).AsString();
  return offered;
}

// What the persons of the history fixture and the family have at Via Roma 1: "person|type|ended" rows.
QString viaRoma(const Registry &r) {
  return r.rows(QStringLiteral(
      "SELECT anaabt.iAnaId, abtloc.iLocId, CASE WHEN abtloc.dEnd IS NULL THEN 'current' ELSE 'ended' END FROM "
      "TANAABT anaabt INNER JOIN TABTLOC abtloc ON abtloc.iAnaAbtId = anaabt.iAnaAbtId WHERE anaabt.iAbtId = 2701 "
      "ORDER BY anaabt.iAnaId, abtloc.iAbtLocId"));
}

void type(QLineEdit *edit, const QString &text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

}  // namespace

class TestRAnaFrames : public QObject {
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

  void everyPageIsKnownByName() {
    for (const char *name : {"TfrAnaAbt", "TfrAnaGpt", "TfrQpaAnaFigliRO", "TfrAnaCAg", "TfrAnaTel", "TfrAnaTelTip",
                             "TfrAnaEMail", "TfrAnaEmlTip", "TfrAnaCitt", "TfrQpaAnaCitt", "TfrAnaCA",
                             "TfmAbtSharedDialog"})
      QVERIFY2(GetClass(QLatin1String(name)), name);
  }

  void pagesLiveOnlyInTheRegistryWindow() {
    QWidget elsewhere;
    try {
      TfrAnaAbt frame(&elsewhere);
      QFAIL("created outside the registry window");
    } catch (const EZfInternalError &e) {
      QCOMPARE(e.Message(), "#QPA-ZF02\nFrames of type TfrAnaAbt MUST be contained in forms of type TfmAnaBase");
    }
  }

  void sharedAddressChangedForThePupilOnly() {
    Window w;
    TfrAnaAbt *frame = w.page<TfrAnaAbt>(luca);
    QVERIFY(frame);
    frame->xacEdit->trigger();
    type(frame->xdeIndi, QStringLiteral("via nuova 2"));
    w.ui.QueueModal([](QDialog *dialog) {
      // The persons who share the address are listed.
      auto *grid = dialog->findChild<QWidget *>(QStringLiteral("grShared"));
      if (!grid) return int(IDCANCEL);
      dialog->findChild<QPushButton *>(QStringLiteral("buNo"))->click();
      return int(IDNO);
    });
    frame->xacPost->trigger();
    QCOMPARE(w.ui.MessageTexts(), QStringList());
    QCOMPARE(w.ui.History().size(), 1);
    QCOMPARE(w.ui.History().first().title, "Indirizzo condiviso");
    QCOMPARE(w.ui.History().first().answer, IDNO);
    QCOMPARE(w.rows("SELECT abt.sAbtIndirizzo, abt.iComCapId FROM TANAABT anaabt INNER JOIN TABT_ABITAZ abt ON "
                    "abt.iAbtId = anaabt.iAbtId WHERE anaabt.iAnaId IN (2001, 2002, 2003) ORDER BY anaabt.iAnaId"),
             QStringLiteral("Via Roma 1|%1 VIA NUOVA 2|%1 Via Roma 1|%1").arg(romeLink));
    QApplication::processEvents();
    QCOMPARE(frame->DataSet()->FieldByName(QStringLiteral("SABTINDIRIZZO")).AsString(), "VIA NUOVA 2");
  }

  // Entering the address page's detail puts the focus on the address type.
  void enteringTheAddressPageFocusesTheType() {
    Window w;
    TfrAnaAbt *frame = w.page<TfrAnaAbt>(luca);
    QVERIFY(frame);
    frame->pcMain->setCurrentWidget(frame->tsDetail);
    frame->tsDetail->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (!w.form->isActiveWindow()) QSKIP("the window is not active here: focus does not move");
    QCOMPARE(QApplication::focusWidget(), frame->xdlTipo);
  }

  // "Estendi ad altri tipi": the pupil's residence becomes his domicile as well.
  void extendingAnAddressToAnotherType() {
    Window w;
    TfrAnaAbt *frame = w.page<TfrAnaAbt>(luca);
    QVERIFY(frame);
    QVERIFY(frame->acSameAddress->isEnabled());
    QStringList offered;
    w.ui.QueueModal([&](QDialog *dialog) {
      auto *search = qobject_cast<TfmZfSearch *>(dialog);
      if (!search) return int(IDCANCEL);
      TZfQueryCollection *types = search->GetDataSet();
      for (types->First(); !types->Eof(); types->Next()) offered << types->Fields(1).AsString();
      return types->Locate(QStringLiteral("ILOCID"), 2) ? int(IDOK) : int(IDCANCEL);
    });
    frame->acSameAddress->trigger();
    offered.sort();
    QCOMPARE(offered, (QStringList{"Domicilio", "Recapito"}));
    QCOMPARE(w.rows("SELECT iLocId FROM TABTLOC WHERE iAnaAbtId = 2802 ORDER BY iLocId"), "1 2");
    QCOMPARE(frame->DataSet()->RecordCount(), 2);
  }

  // Showing a row raises the change of its municipality too; only the user's change empties the postal code.
  void changingTheMunicipalityEmptiesThePostalCode() {
    Window w;
    TfrAnaAbt *frame = w.page<TfrAnaAbt>(luca);
    QVERIFY(frame);
    TZfQueryCollection *rows = frame->DataSet();
    QCOMPARE(rows->FieldByName(QStringLiteral("SCAPVALUE")).AsString(), "00184");
    QCOMPARE(rows->State(), TZfDataSetState::Browse);
    frame->xacEdit->trigger();
    QVERIFY(frame->xdcCitta->SetKeyValue(placeOf(w.c.get(), QStringLiteral("F205"))));
    QVERIFY(rows->FieldByName(QStringLiteral("SCAPVALUE")).IsNull());
    QVERIFY(rows->FieldByName(QStringLiteral("SCOMPROV")).AsString().startsWith(QStringLiteral("MILANO")));
    frame->xacCancel->trigger();
    QCOMPARE(rows->FieldByName(QStringLiteral("SCAPVALUE")).AsString(), "00184");
  }

  // F8 in the postal code offers the municipality's postal codes and hamlets; the choice fills both.
  void choosingThePostalCode() {
    Window w;
    ZfTest::exec(w.c.get(), "INSERT INTO TFRAQUA (iFraQuaId, sFraQuaDesc) VALUES (990002, 'OSTIA')");
    ZfTest::exec(w.c.get(), "INSERT INTO TCAP (iCapId, sCapValue) VALUES (990003, '00121')");
    ZfTest::exec(w.c.get(), QStringLiteral("INSERT INTO TCOMCAP (iComCapId, iSrpcId, iCapId, iFraQuaId, dStart) VALUES "
                                           "(990102, %1, 990003, 990002, '1884-09-11')")
                                .arg(placeOf(w.c.get(), QStringLiteral("H501"))));
    TfrAnaAbt *frame = w.page<TfrAnaAbt>(luca);
    QVERIFY(frame);
    frame->xacEdit->trigger();
    QStringList offered;
    w.ui.QueueModal([&](QDialog *dialog) {
      auto *search = qobject_cast<TfmZfSearch *>(dialog);
      if (!search) return int(IDCANCEL);
      TZfQueryCollection *links = search->GetDataSet();
      for (links->First(); !links->Eof(); links->Next()) offered << links->FieldByName(QStringLiteral("SCAPVALUE")).AsString();
      return links->Locate(QStringLiteral("SFRAQUADESC"), QStringLiteral("OSTIA")) ? int(IDOK) : int(IDCANCEL);
    });
    frame->xdfCAP->setFocus();
    QTest::keyClick(frame->xdfCAP, Qt::Key_F8);
    QCOMPARE(w.ui.Last().title, "Scelta C.A.P.");
    QVERIFY2(offered.contains(QStringLiteral("00121")) && offered.contains(QStringLiteral("00184")), qPrintable(offered.join(' ')));
    QCOMPARE(frame->xdfCAP->text(), "00121");
    QCOMPARE(frame->xdfFraQua->text(), "OSTIA");
    frame->xacPost->trigger();
    QCOMPARE(w.scalar("SELECT abt.iComCapId FROM TANAABT anaabt INNER JOIN TABT_ABITAZ abt ON abt.iAbtId = "
                      "anaabt.iAbtId WHERE anaabt.iAnaId = 2002").toInt(),
             990102);
  }

  void aNewParentTypedIntoTheRelationPage() {
    Window w;
    TfrAnaGpt *frame = w.page<TfrAnaGpt>(luca);
    QVERIFY(frame);
    frame->xacInsert->trigger();
    QCOMPARE(frame->xdsMain->State(), TZfDataSource::dsInsert);
    type(frame->xdeParCognome, QStringLiteral("neri"));
    type(frame->xdeParNome, QStringLiteral("ada"));
    QVERIFY(frame->xdlGpt->SetKeyValue(6));
    frame->DataSet()->FieldByName(QStringLiteral("DANANASCITA")).SetValue(QDate(1950, 3, 4));
    frame->xacPost->trigger();
    QCOMPARE(w.ui.MessageTexts(), QStringList());
    QCOMPARE(w.rows("SELECT ana.sAnaCognome, ana.sAnaNome, anagpt.iGptId, anacag.iCagId FROM TANAGPT anagpt INNER JOIN "
                    "TANA_ANAGRAFICHE ana ON ana.iAnaId = anagpt.iAnaId_P INNER JOIN TANACAG anacag ON "
                    "anacag.iAnaId = ana.iAnaId WHERE anagpt.iAnaId = 2002 AND ana.sAnaCognome = 'NERI'"),
             "NERI|ADA|6|2");
    // Her own pages are offered at once, wherever the focus is.
    w.form->setFocus();
    QVERIFY(frame->acEditTutore->isEnabled());
  }

  // F8 in the surname picks an existing parent: the row links him without creating anybody.
  void anExistingParentPickedWithF8() {
    Window w;
    TfrAnaGpt *frame = w.page<TfrAnaGpt>(luca);
    QVERIFY(frame);
    frame->xacInsert->trigger();
    QString title;
    w.ui.QueueModal([&](QDialog *dialog) {
      auto *search = qobject_cast<TfmZfSearch *>(dialog);
      if (!search) return int(IDCANCEL);
      title = search->windowTitle();
      QTest::keyClicks(search->edValue, QStringLiteral("D'ANGELO P"));
      return search->GetDataSet()->FieldByName(QStringLiteral("IANAID")).AsInteger() == paolo ? int(IDOK)
                                                                                                : int(IDCANCEL);
    });
    frame->xdeParCognome->setFocus();
    QTest::keyClick(frame->xdeParCognome, Qt::Key_F8);
    QCOMPARE(title, "Ricerca di un soggetto anagrafico");
    QCOMPARE(w.ui.Last().answer, IDOK);
    QCOMPARE(frame->xdeParNome->text(), "PAOLO");
    QCOMPARE(w.data()->dmAuxGpt->Choosed_iAnaID_P().iAnaId, paolo);
    QVERIFY(frame->xdlGpt->SetKeyValue(1));
    const int persons = w.scalar("SELECT COUNT(*) FROM TANA_ANAGRAFICHE").toInt();
    frame->xacPost->trigger();
    QCOMPARE(w.ui.MessageTexts(), QStringList());
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM TANA_ANAGRAFICHE").toInt(), persons);
    QCOMPARE(w.rows("SELECT iGptId FROM TANAGPT WHERE iAnaId = 2002 AND iAnaId_P = 2003"), "1");
    QCOMPARE(w.data()->dmAuxGpt->Choosed_iAnaID_P().iAnaId, 0);
  }

  void aMunicipalityNoLongerValidIsAskedFor_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("kept");
    QTest::newRow("kept") << IDYES << true;
    QTest::newRow("refused") << IDNO << false;
  }

  // Typing a municipality that has ceased to exist asks whether to keep it; a kept one is not asked for again when
  // the address is saved.
  void aMunicipalityNoLongerValidIsAskedFor() {
    QFETCH(int, answer);
    QFETCH(bool, kept);
    Window w;
    TfrAnaAbt *frame = w.page<TfrAnaAbt>(luca);
    QVERIFY(frame);
    frame->xacEdit->trigger();
    w.ui.QueueAnswer(answer);
    type(frame->xdcCitta, QStringLiteral("COLBORDOLO"));
    frame->xdeIndi->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QCOMPARE(w.ui.Messages().size(), 1);
    QVERIFY2(w.ui.Last().text.startsWith(QStringLiteral("COLBORDOLO (PU) \nè un comune non più valido\n(fine "
                                                         "validità: ")),
             qPrintable(w.ui.Last().text));
    QVERIFY(w.ui.Last().text.endsWith(QStringLiteral("VUOI MANTENERE COMUNQUE IL DATO ?")));
    const int colbordolo = placeOf(w.c.get(), QStringLiteral("C830"));
    QCOMPARE(frame->DataSet()->FieldByName(QStringLiteral("ISRPCID")).AsInteger() == colbordolo, kept);
    if (!kept) return;
    frame->xacPost->trigger();
    QCOMPARE(w.ui.Messages().size(), 1);
    QCOMPARE(w.scalar(QStringLiteral("SELECT comcap.iSrpcId FROM TABT_ABITAZ abt INNER JOIN TANAABT anaabt ON "
                                     "anaabt.iAbtId = abt.iAbtId INNER JOIN TCOMCAP comcap ON comcap.iComCapId = "
                                     "abt.iComCapId WHERE anaabt.iAnaId = 2002"))
                 .toInt(),
             colbordolo);
  }

  void openingTheGuardianSwitchesTheWindow() {
    Window w;
    TfrAnaGpt *frame = w.page<TfrAnaGpt>(luca);
    QVERIFY(frame);
    frame->EditTutore();
    const TAnaFilter pending = w.form->PendingDirectFilter();
    QCOMPARE(pending.Categoria, afi_CAG_Tutori);
    QCOMPARE(pending.FilterType, filterOne);
    QVERIFY(pending.SqlWhere.contains(QStringLiteral("(ANA.iAnaId = 2001)")));
    QVERIFY(pending.DenyActions.Contains(deaDenyAnaInsert) && pending.DenyActions.Contains(deaDenyFind));
    QVERIFY(pending.Description.startsWith(QStringLiteral("GENITORE / TUTORE dell'alunno:\n\nD'Angelo  Luca")));
    // The filter finds her.
    w.data()->AnaFilterPush(pending);
    w.data()->xqcAnaBase->Open();
    QCOMPARE(w.data()->xqcAnaBase->RecordCount(), 1);
    QCOMPARE(w.data()->xqcAnaBase->FieldByName(QStringLiteral("iAnaId")).AsInteger(), maria);
  }

  // A parent who is still somebody's relative cannot be deleted; the children page removes the relation first.
  void aParentLosesTheRelationBeforeBeingDeleted() {
    Window w(afi_CAG_Tutori);
    TfrQpaAnaFigliRO *frame = w.page<TfrQpaAnaFigliRO>(maria);
    QVERIFY(frame);
    QCOMPARE(frame->DataSet()->RecordCount(), 1);
    QVERIFY(!frame->xacInsert->isVisible() && !frame->xacEdit->isVisible());
    w.ui.QueueAnswer(IDYES);
    QVERIFY_THROWS_EXCEPTION(EAbort, w.data()->xqcAnaBase->Delete());
    QVERIFY(w.ui.MessageTexts().last().contains(QStringLiteral("parentele in cui è il familiare di: D'Angelo Luca")));
    w.ui.QueueAnswer(IDYES);
    frame->xacDelete->trigger();
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM TANAGPT WHERE iAnaId_P = 2001").toInt(), 0);
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM TANAPTA").toInt() + w.scalar("SELECT COUNT(*) FROM TANATUT").toInt(), 0);
    QVERIFY(frame->DataSet()->IsEmpty());
    w.data()->xqcAnaBase->Delete();
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId = 2001").toInt(), 0);
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId = 2002").toInt(), 1);
  }

  void usesOfATelephoneNumberAreAddedAndRemoved() {
    Window w;
    TfrAnaTel *frame = w.page<TfrAnaTel>(luca);
    QVERIFY(frame);
    TfrAnaTelTip *uses = frame->frAnaTelTip_a;
    frame->xacInsert->trigger();
    type(frame->xdeTel, QStringLiteral("333 1234567"));
    // A number not saved yet has no uses.
    QVERIFY(!uses->xdsMain->Enabled());
    QVERIFY(!uses->xacInsert->isEnabled());
    frame->xacPost->trigger();
    QCOMPARE(w.ui.MessageTexts(), QStringList());
    const int number = w.scalar("SELECT iTelId FROM TTEL_TELEFONO WHERE iAnaId = 2002").toInt();
    QCOMPARE(uses->OwnerId(), number);
    QVERIFY(uses->xacInsert->isEnabled());
    for (int use : {5, 6}) {
      uses->xacInsert->trigger();
      QVERIFY(uses->xdlLook->SetKeyValue(use));
      uses->xacPost->trigger();
    }
    QCOMPARE(w.rows(QStringLiteral("SELECT iTetId FROM TTETTEL WHERE iTelId = %1 ORDER BY iTetId").arg(number)), "5 6");
    QVERIFY(uses->DataSet()->Locate(QStringLiteral("ITETID"), 6));
    w.ui.QueueAnswer(IDYES);
    uses->xacDelete->trigger();
    QCOMPARE(w.rows(QStringLiteral("SELECT iTetId FROM TTETTEL WHERE iTelId = %1").arg(number)), "5");
  }

  void aUseOfAnEmailAddressGivenByMistakeIsRemoved() {
    Window w(afi_CAG_Tutori);
    TfrAnaEMail *frame = w.page<TfrAnaEMail>(maria);
    QVERIFY(frame);
    TfrAnaEmlTip *uses = frame->frAnaEmlTip_a;
    QCOMPARE(uses->OwnerId(), 2101);
    QCOMPARE(uses->DataSet()->RecordCount(), 2);
    QVERIFY(uses->DataSet()->Locate(QStringLiteral("ITETID"), 3));
    w.ui.QueueAnswer(IDYES);
    uses->xacDelete->trigger();
    QCOMPARE(w.rows("SELECT iTetId FROM TTETEML WHERE iEmlId = 2101"), "1");
    QCOMPARE(uses->DataSet()->RecordCount(), 1);
  }

  void theUseLookupOffersTheUsesOfTheCategory() {
    Window w(afi_CAG_Tutori);
    TfrAnaTel *frame = w.page<TfrAnaTel>(maria);
    QVERIFY(frame);
    TZfDBLookupEdit *look = frame->frAnaTelTip_a->xdlLook;
    look->RefreshList();
    QStringList offered;
    TZfQueryCollection *list = look->LookupDataSet();
    for (list->First(); !list->Eof(); list->Next())
      offered << list->FieldByName(QStringLiteral("ITETID")).AsString();
    offered.sort();
    // Telephones (scopes 0 and 2) of parents (category 2) or of every category.
    QCOMPARE(offered, (QStringList{"1", "2", "5", "6"}));
    QCOMPARE(frame->frAnaTelTip_a->DataSet()->RecordCount(), 2);
  }

  void aCategoryRowIsNeverEdited() {
    Window w;
    TfrAnaCAg *frame = w.page<TfrAnaCAg>(luca);
    QVERIFY(frame);
    QVERIFY(frame->xacEdit->Locked());
    QVERIFY(!frame->xdsMain->AutoEdit());
    frame->xdlCag->RefreshList();
    TZfQueryCollection *list = frame->xdlCag->LookupDataSet();
    QVERIFY(list->RecordCount() >= 4);
    for (list->First(); !list->Eof(); list->Next())
      QVERIFY(list->FieldByName(QStringLiteral("ICAGID")).AsInteger() != 4);
  }

  void changingAnAddressSomeoneLeft_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("streets");  // of Luca, Maria, Paolo, Ada Neri (left in 2020), Pietro Bruno (removed)
    QTest::newRow("for everyone living there")
        << int(IDYES) << "2001|VIA NUOVA 2 2002|VIA NUOVA 2 2003|VIA NUOVA 2 5001|Via Roma 1 5002|Via Roma 1";
    QTest::newRow("for the pupil only")
        << int(IDNO) << "2001|Via Roma 1 2002|VIA NUOVA 2 2003|Via Roma 1 5001|Via Roma 1 5002|Via Roma 1";
  }

  // Pupils of two school years, listed with their classes but no year: each live pupil once, in the first packet as
  // in the later ones; the pupil removed from the registry not at all.
  void eachPupilOnceInEveryPacket() {
    Registry r(afi_CAG_Alunni, qpaTestFilters::PupilSelect());
    r.db.Load(QStringLiteral("registry_history.sql"));
    TZfQueryCollection *list = r.dm->xqcAnaBase;
    list->Close();
    list->Open();
    const auto held = [list] {
      QList<int> keys;
      list->First();
      for (int i = 0; i < list->RecordCount(); ++i) {
        keys << list->FieldByName(QStringLiteral("iAnaId")).AsInteger();
        if (i + 1 < list->RecordCount()) list->Next();
      }
      return keys;
    };
    QVERIFY(list->CanFetchMore());
    const QList<int> first = held();
    QCOMPARE(QSet<int>(first.begin(), first.end()).size(), first.size());
    list->FetchAll();
    const QList<int> all = held();
    QCOMPARE(QSet<int>(all.begin(), all.end()).size(), all.size());
    QCOMPARE(all.size(), r.scalar("SELECT COUNT(*) FROM TANA_ANAGRAFICHE a INNER JOIN TANACAG ac ON ac.iAnaId = "
                                  "a.iAnaId WHERE ac.iCagId = 1 AND a.dDelete IS NULL")
                             .toInt());
    QVERIFY(!all.contains(5002));
  }

  // The address page lists where the person lives now, not the domicile she left.
  void theAddressPageShowsTheCurrentAddresses() {
    Window w(afi_CAG_Tutori);
    w.db.Load(QStringLiteral("registry_history.sql"));
    TfrAnaAbt *frame = w.page<TfrAnaAbt>(maria);
    QVERIFY(frame);
    QStringList shown;
    TZfQueryCollection *rows = frame->DataSet();
    for (rows->First(); !rows->Eof(); rows->Next())
      shown << rows->FieldByName(QStringLiteral("SABTINDIRIZZO")).AsString();
    QCOMPARE(shown, QStringList{QStringLiteral("Via Roma 1")});
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM TANAABT WHERE iAnaId = 2001").toInt(), 2);
  }

  // Only those who live at the address now are asked about and follow a change; the history keeps the old street.
  void changingAnAddressSomeoneLeft() {
    QFETCH(int, answer);
    QFETCH(QString, streets);
    Window w;
    w.db.Load(QStringLiteral("registry_history.sql"));
    TfrAnaAbt *frame = w.page<TfrAnaAbt>(luca);
    QVERIFY(frame);
    QStringList listed;
    w.ui.QueueModal([&](QDialog *) {
      TZfQueryCollection *shared = w.data()->dmAuxAbt->qcdAbtShared;
      for (shared->First(); !shared->Eof(); shared->Next()) listed << shared->FieldByName(QStringLiteral("Nome")).AsString();
      return answer;
    });
    frame->xacEdit->trigger();
    type(frame->xdeIndi, QStringLiteral("via nuova 2"));
    frame->xacPost->trigger();
    QCOMPARE(w.ui.MessageTexts(), QStringList());
    listed.sort();
    QCOMPARE(listed, (QStringList{"D'ANGELO PAOLO", "D'Angelo Maria"}));
    QCOMPARE(w.rows("SELECT anaabt.iAnaId, abt.sAbtIndirizzo FROM TANAABT anaabt INNER JOIN TABT_ABITAZ abt ON "
                    "abt.iAbtId = anaabt.iAbtId WHERE anaabt.iAnaId IN (2001, 2002, 2003, 5001, 5002) AND "
                    "anaabt.iAbtId <> 5701 ORDER BY anaabt.iAnaId"),
             streets);
    QCOMPARE(w.rows("SELECT sAbtIndirizzo FROM TABT_ABITAZ WHERE iAbtId = 2701"), "Via Roma 1");
  }

  // With only past residents left, a change asks nothing and leaves them the old street.
  void changingAnAddressOnlyThePastShares() {
    Window w;
    w.db.Load(QStringLiteral("registry_history.sql"));
    ZfTest::exec(w.c.get(), "DELETE FROM TABTLOC WHERE iAbtLocId IN (2901, 2903)");
    ZfTest::exec(w.c.get(), "DELETE FROM TANAABT WHERE iAnaAbtId IN (2801, 2803)");
    TfrAnaAbt *frame = w.page<TfrAnaAbt>(luca);
    QVERIFY(frame);
    frame->xacEdit->trigger();
    type(frame->xdeIndi, QStringLiteral("via nuova 2"));
    frame->xacPost->trigger();
    QCOMPARE(w.ui.History().size(), 0);
    QCOMPARE(w.rows("SELECT abt.sAbtIndirizzo FROM TANAABT anaabt INNER JOIN TABT_ABITAZ abt ON abt.iAbtId = "
                    "anaabt.iAbtId WHERE anaabt.iAnaId = 2002"),
             "VIA NUOVA 2");
    QCOMPARE(w.rows("SELECT sAbtIndirizzo FROM TABT_ABITAZ WHERE iAbtId = 2701"), "Via Roma 1");
    QCOMPARE(viaRoma(w), "5001|1|ended 5002|1|current");
  }

  // Deleting for everyone takes the type from those who live there now, never from the history.
  void deletingASharedAddressSparesThePast() {
    Window w;
    w.db.Load(QStringLiteral("registry_history.sql"));
    TfrAnaAbt *frame = w.page<TfrAnaAbt>(luca);
    QVERIFY(frame);
    QStringList listed;
    w.ui.QueueAnswer(IDYES);  // "Cancellare?"
    w.ui.QueueModal([&](QDialog *) {
      TZfQueryCollection *shared = w.data()->dmAuxAbt->qcdAbtShared;
      for (shared->First(); !shared->Eof(); shared->Next()) listed << shared->Fields(0).AsString();
      return int(IDYES);
    });
    frame->xacDelete->trigger();
    listed.sort();
    QCOMPARE(listed, (QStringList{"2001", "2003"}));
    QCOMPARE(viaRoma(w), "5001|1|ended 5002|1|current");
  }

  // "Acquisisci da altri soggetti": the subject chooser offers live persons only, and an address the person has left
  // is not taken.
  void acquiringOnlyACurrentAddress() {
    Window w;
    w.db.Load(QStringLiteral("registry_history.sql"));
    TfrAnaAbt *frame = w.page<TfrAnaAbt>(luca);
    QVERIFY(frame);
    const int links = w.scalar("SELECT COUNT(*) FROM TANAABT").toInt();
    w.ui.QueueModal([](QDialog *dialog) {
      auto *search = qobject_cast<TfmZfSearch *>(dialog);
      return search && search->GetDataSet()->Locate(QStringLiteral("ILOCID"), 2) ? int(IDOK) : int(IDCANCEL);
    });
    Offered offered;
    w.ui.QueueModal([&](QDialog *dialog) {
      auto *chooser = qobject_cast<TfmQpaSearch *>(dialog);
      if (!chooser) return int(IDCANCEL);
      offered = offeredBy(chooser);
      return chooser->GetDataSet()->Locate(QStringLiteral("IANAID"), maria) ? int(IDOK) : int(IDCANCEL);
    });
    frame->acGetAddress->trigger();
    QCOMPARE(offered.title, qpaUKonst::_qpa_01017());
    QCOMPARE(offered.width, 650);
    QCOMPARE(offered.columns, (QStringList{"-", "Cognome", "Nome", "Data nascita", "Luogo nascita"}));
    QVERIFY(offered.persons.contains(QStringLiteral("2001 D'Angelo")));
    QVERIFY(!offered.persons.contains(QStringLiteral("2002 D'Angelo")));
    QVERIFY(!offered.persons.contains(QStringLiteral("5002 BRUNO")));
    QCOMPARE(w.ui.MessageTexts(), QStringList{qpaUKonst::_qpa_01019()});
    QCOMPARE(w.scalar("SELECT COUNT(*) FROM TANAABT").toInt(), links);
  }

  // "Condividi con altri soggetti" through the subject chooser: a person who left comes back to live there, her
  // past stay kept apart.
  void sharingWithAPersonWhoLeft() {
    Window w;
    w.db.Load(QStringLiteral("registry_history.sql"));
    TfrAnaAbt *frame = w.page<TfrAnaAbt>(luca);
    QVERIFY(frame);
    Offered offered;
    w.ui.QueueModal([&](QDialog *dialog) {
      auto *chooser = qobject_cast<TfmQpaSearch *>(dialog);
      if (!chooser) return int(IDCANCEL);
      offered = offeredBy(chooser);
      return chooser->GetDataSet()->Locate(QStringLiteral("IANAID"), 5001) ? int(IDOK) : int(IDCANCEL);
    });
    frame->acSharedAddress->trigger();
    QCOMPARE(offered.title, qpaUKonst::_qpa_01006());
    QCOMPARE(offered.columns, (QStringList{"-", "Cognome", "Nome", "Data nascita", "Luogo nascita"}));
    QVERIFY(!offered.persons.contains(QStringLiteral("5002 BRUNO")));
    QCOMPARE(w.ui.MessageTexts(), QStringList());
    QCOMPARE(w.rows("SELECT abtloc.iLocId, COALESCE(CAST(abtloc.dEnd AS VARCHAR(10)), 'current') FROM TANAABT anaabt "
                    "INNER JOIN TABTLOC abtloc ON abtloc.iAnaAbtId = anaabt.iAnaAbtId WHERE anaabt.iAnaId = 5001 "
                    "AND anaabt.iAbtId = 2701 ORDER BY abtloc.iAbtLocId"),
             "1|2020-06-30 1|current");
  }

  void extraFieldsOfAPupil() {
    Window w;
    ZfTest::exec(w.c.get(), "INSERT INTO TZFC_CAMPIAGG (iZfcId, sZfcTabella, iCagId, sZfcDesc, iZftId, iZfcDim, "
                            "iZfcOrdine) VALUES (39001, 'TANA_ANAGRAFICHE', 1, 'Scuola di provenienza', 4, 40, 1)");
    ZfTest::exec(w.c.get(), "INSERT INTO TZFC_CAMPIAGG (iZfcId, sZfcTabella, iCagId, sZfcDesc, iZftId, iZfcDim, "
                            "iZfcOrdine) VALUES (39002, 'TANA_ANAGRAFICHE', 1, 'Trasporto', 4, 20, 2)");
    TfrAnaCA *frame = w.page<TfrAnaCA>(luca);
    QVERIFY(frame);
    TfrZfCampiAgg *fields = frame->frZfCA;
    fields->Rebuild();
    QCOMPARE(int(fields->Definitions().size()), 2);
    type(qobject_cast<TZfDBEdit *>(fields->FieldControl(39001)), QStringLiteral("Liceo Fermi"));
    type(qobject_cast<TZfDBEdit *>(fields->FieldControl(39002)), QStringLiteral("Scuolabus"));
    fields->xacPost->trigger();
    QCOMPARE(w.ui.MessageTexts(), QStringList());
    QCOMPARE(w.rows("SELECT iZfcId, iZfvRecId, sZfvTesto FROM TZFV_VALORIAGG ORDER BY iZfcId"),
             "39001|2002|Liceo Fermi 39002|2002|Scuolabus");
  }
};

QTEST_MAIN(TestRAnaFrames)
#include "tst_qpaRAnaFrames.moc"
