// The extra lookup and the subject chooser over the registry's search dialog, the dialog's starting position, and
// the debug viewer.

#include "../support/ZfTestDatabase.h"

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/data/qpaUKonst.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/filter/qpaFmSearch.h"
#include "registry/filter/qpbFDbgInfo.h"
#include "registry/frames/qpaUExtLookup.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

const QString persons = QStringLiteral(
    "SELECT ana.iAnaID, ana.sAnaCognome, ana.sAnaNome, ana.dAnaNascita, CAST(NULL AS VARCHAR(10)) AS sLuogo "
    "FROM TANA_ANAGRAFICHE ana WHERE ##WHERE## AND ana.iAnaId > 4000 ORDER BY ana.sAnaCognome");

int searchDialogsAlive() {
  int n = 0;
  for (QWidget *w : QApplication::allWidgets()) n += qobject_cast<TfmQpaSearch *>(w) != nullptr;
  return n;
}

}  // namespace

class TestExtLookup : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> c;

 private slots:
  void initTestCase() {
    db = std::make_unique<ZfTestDatabase>();
    db->Load(QStringLiteral("small_school.sql"));
    db->Load(QStringLiteral("registry_persons.sql"));
    c = db->Connect();
    QpaRunUnitInitializations();
    QVERIFY(GetClass(QStringLiteral("TfmQpaSearch")));
  }

  void cleanupTestCase() {
    QpaRunUnitFinalizations();
    QVERIFY(!GetClass(QStringLiteral("TfmQpaSearch")));
    c.reset();
    db.reset();
  }

  void commandText_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two placeholders") << "SELECT a FROM t WHERE ##WHERE## AND (##WHERE##)"
                                      << "SELECT a FROM t WHERE 1=1 AND (1=1) ORDER BY ##ORDERBY##";
    QTest::newRow("lower-case placeholder") << "SELECT a FROM t WHERE ##where##"
                                            << "SELECT a FROM t WHERE ##where## ORDER BY ##ORDERBY##";
    QTest::newRow("order by one column") << "SELECT a, b FROM t ORDER BY a" << "SELECT a, b FROM t ORDER BY ##ORDERBY##";
    QTest::newRow("order by two columns") << "SELECT a, b FROM t ORDER BY a, b DESC"
                                          << "SELECT a, b FROM t ORDER BY ##ORDERBY##";
    QTest::newRow("lower-case clause") << "select a from t order by a" << "select a from t order by ##ORDERBY##";
    QTest::newRow("no order") << "SELECT a FROM t" << "SELECT a FROM t ORDER BY ##ORDERBY##";
    QTest::newRow("ends with BY") << "SELECT a FROM t ORDER BY" << "SELECT a FROM t ORDER BY ##ORDERBY##";
    QTest::newRow("ORDER inside names and literals")
        << "SELECT o.sByCode, o.sOrderBy FROM t o WHERE o.x = 'BORDERBYX' ORDER BY o.sByCode"
        << "SELECT o.sByCode, o.sOrderBy FROM t o WHERE o.x = 'BORDERBYX' ORDER BY ##ORDERBY##";
    QTest::newRow("ORDER inside a name, no clause")
        << "SELECT o.sOrderBy FROM t o" << "SELECT o.sOrderBy FROM t o ORDER BY ##ORDERBY##";
    QTest::newRow("ordered subquery")
        << "SELECT a, (SELECT FIRST 1 b FROM u ORDER BY b) AS c FROM t WHERE ##WHERE##"
        << "SELECT a, (SELECT FIRST 1 b FROM u ORDER BY b) AS c FROM t WHERE 1=1 ORDER BY ##ORDERBY##";
  }

  void commandText() {
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(TExtraLookup::DialogCommandText(sql), expected);
  }

  void creation() {
    TExtraLookup lookup;
    QCOMPARE(lookup.SearchFormClass, QStringLiteral("TfmQpaSearch"));
    QCOMPARE(lookup.SelectedRow.size(), 1);
    QCOMPARE(lookup.ModalResult, 0);
    QVERIFY(!lookup.GetSelectedRowField(0).isValid());
    QCOMPARE(lookup.GetSelectedRowField(-1), QVariant(QString()));
    QCOMPARE(lookup.GetSelectedRowField(1), QVariant(QString()));
  }

  void theDialogReceives() {
    TExtraLookup lookup;
    lookup.Connection = c.get();
    lookup.SQL = QStringLiteral("SELECT cag.iCagId, cag.sCagLDescZefro FROM TCAG_ANACATEG cag WHERE ##WHERE## "
                                "ORDER BY cag.iCagId DESC");
    lookup.KeyField = QStringLiteral("iCagId");
    lookup.Width = 480;
    TZfScriptedInteraction ui;
    QString text;
    QString title;
    TZfSearchField first;
    TZfSearchField second;
    ui.QueueModal([&](QDialog *dialog) {
      auto *search = qobject_cast<TfmQpaSearch *>(dialog);
      text = search->CommandText();
      title = search->windowTitle();
      first = search->GetFields(0);
      second = search->GetFields(1);
      search->GetDataSet()->Locate(QStringLiteral("iCagId"), 3);
      return IDOK;
    });
    lookup.ExecLookup(nullptr, 0, QStringLiteral("Scelta"), {QString(), qpaUKonst::_qpa_02015()});
    QCOMPARE(text, QStringLiteral("SELECT cag.iCagId, cag.sCagLDescZefro FROM TCAG_ANACATEG cag WHERE 1=1 "
                                  "ORDER BY ##ORDERBY##"));
    QCOMPARE(title, QStringLiteral("Scelta"));
    QVERIFY(!first.Visible && !first.Indexed);
    QVERIFY(second.Visible && second.Indexed);
    QCOMPARE(second.Caption, QStringLiteral("Tipo"));
    QCOMPARE(lookup.ModalResult, IDOK);
    QCOMPARE(lookup.KeyValue.toInt(), 3);
    QCOMPARE(lookup.SelectedRow.size(), 2);
    QCOMPARE(lookup.GetSelectedRowField(1).toString(), QStringLiteral("Personale"));
    QCOMPARE(searchDialogsAlive(), 0);

    // Cancelled the second time: the key becomes empty, the row of the earlier choice stays.
    ui.QueueModal([](QDialog *) { return IDCANCEL; });
    lookup.ExecLookup(nullptr, 0, QStringLiteral("Scelta"), {QString(), qpaUKonst::_qpa_02015()});
    QCOMPARE(lookup.ModalResult, IDCANCEL);
    QCOMPARE(lookup.KeyValue, QVariant(QString()));
    QCOMPARE(lookup.GetSelectedRowField(1).toString(), QStringLiteral("Personale"));
  }

  void nothingToShow_data() {
    QTest::addColumn<bool>("connection");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("formClass");
    QTest::newRow("no connection") << false << persons << "TfmQpaSearch";
    QTest::newRow("no statement") << true << "" << "TfmQpaSearch";
    QTest::newRow("unregistered class") << true << persons << "TfmNessuna";
  }

  void nothingToShow() {
    QFETCH(bool, connection);
    QFETCH(QString, sql);
    QFETCH(QString, formClass);
    TExtraLookup lookup;
    lookup.Connection = connection ? c.get() : nullptr;
    lookup.SQL = sql;
    lookup.SearchFormClass = formClass;
    lookup.KeyField = QStringLiteral("iAnaID");
    TZfScriptedInteraction ui;
    lookup.ExecLookup(nullptr, 0, QStringLiteral("x"), {QString(), QStringLiteral("Cognome")});
    QVERIFY(ui.History().isEmpty());
    QCOMPARE(lookup.ModalResult, 0);
    QVERIFY(!lookup.KeyValue.isValid());
  }

  void anErrorFreesTheDialog() {
    TExtraLookup lookup;
    lookup.Connection = c.get();
    lookup.SQL = persons;
    lookup.KeyField = QStringLiteral("iNonEsiste");
    TZfScriptedInteraction ui;
    ui.QueueModal([](QDialog *) { return IDOK; });
    QVERIFY_THROWS_EXCEPTION(EZfError, lookup.ExecLookup(nullptr, 0, QStringLiteral("x"), {QString()}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(searchDialogsAlive(), 0);
  }

  void chooseSoggetto_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("expected");
    QTest::newRow("confirmed") << int(IDOK) << 4004;
    QTest::newRow("cancelled") << int(IDCANCEL) << 0;
  }

  void chooseSoggetto() {
    QFETCH(int, answer);
    QFETCH(int, expected);
    TZfScriptedInteraction ui;
    QStringList captions;
    int width = 0;
    ui.QueueModal([&](QDialog *dialog) {
      auto *search = qobject_cast<TfmQpaSearch *>(dialog);
      for (int i = 0; i < 5; ++i) captions << (search->GetFields(i).Visible ? search->GetFields(i).Caption : "-");
      width = search->width();
      search->GetDataSet()->Locate(QStringLiteral("iAnaID"), 4004);
      return answer;
    });
    QCOMPARE(ChooseSoggetto(c.get(), persons, QStringLiteral("Scelta del soggetto")), expected);
    QCOMPARE(captions, (QStringList{"-", "Cognome", "Nome", "Data nascita", "Luogo nascita"}));
    QCOMPARE(width, 650);
  }

  void startingPosition_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("perform");
    QTest::addColumn<int>("expected");
    // In surname order: BIANCHI 4002, D'Angelo 4004, ROSSI 4001, VERDI 4003.
    QTest::newRow("ros") << "ros" << 1 << true << 4001;
    QTest::newRow("apostrophe") << "d'a" << 1 << true << 4004;
    QTest::newRow("empty text") << "" << 1 << true << 4002;
    QTest::newRow("negative column") << "ros" << -1 << true << 4002;
    QTest::newRow("not performed") << "ros" << 1 << false << 4002;
    QTest::newRow("no row begins so") << "zzz" << 1 << true << 4002;
  }

  void startingPosition() {
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(bool, perform);
    QFETCH(int, expected);
    auto *search = qobject_cast<TfmQpaSearch *>(CreateByName(QStringLiteral("TfmQpaSearch"), nullptr));
    QVERIFY(search);
    search->SetAutoDestroy(false);
    std::unique_ptr<TfmQpaSearch> owned(search);
    QCOMPARE(search->windowTitle(), QStringLiteral("fmQpaSearch"));
    search->SetDBConnection(c.get());
    search->SetCommandText(TExtraLookup::DialogCommandText(
        QStringLiteral("SELECT ana.iAnaId, ana.sAnaCognome FROM TANA_ANAGRAFICHE ana WHERE ana.iAnaId > 4000")));
    search->GetFields(1).Visible = true;
    search->GetFields(1).Indexed = true;
    search->StartingPosText = text;
    if (perform) search->StartingPosPerform(column);
    TZfScriptedInteraction ui;
    int current = 0;
    ui.QueueModal([&](QDialog *) {
      current = search->GetDataSet()->FieldByName(QStringLiteral("iAnaId")).AsInteger();
      return IDCANCEL;
    });
    ZfShowModal(search);
    QCOMPARE(current, expected);
  }

  void debugInfo_data() {
    QTest::addColumn<bool>("oneText");
    QTest::newRow("one text") << true;
    QTest::newRow("list") << false;
  }

  void debugInfo() {
    QFETCH(bool, oneText);
    TZfScriptedInteraction ui;
    QStringList lines;
    QString title;
    bool closeIsDefault = false;
    ui.QueueModal([&](QDialog *dialog) {
      auto *viewer = qobject_cast<TfmDbgInfo *>(dialog);
      lines = viewer->meOut->toPlainText().split(QLatin1Char('\n'));
      title = viewer->paTitle->text();
      closeIsDefault = viewer->buClose->isDefault() && viewer->meOut->isReadOnly();
      viewer->buClose->click();
      return IDCANCEL;
    });
    if (oneText)
      ShowDebugInfo(QStringLiteral("Query"), QStringLiteral("SELECT *\nFROM t\nWHERE 1=1"));
    else
      ShowDebugInfo(QStringLiteral("Query"), QStringList{"SELECT *", "FROM t", "WHERE 1=1"});
    QCOMPARE(lines, (QStringList{"SELECT *", "FROM t", "WHERE 1=1"}));
    QCOMPARE(title, QStringLiteral("Query"));
    QVERIFY(closeIsDefault);
    QCOMPARE(ui.Last().answer, IDOK);
  }
};

QTEST_MAIN(TestExtLookup)
#include "tst_qpaUExtLookup.moc"
