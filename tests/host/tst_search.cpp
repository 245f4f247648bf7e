#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/interaction/ZfClassRegistry.h"
#include "host/controls/ZfDBGrid.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/forms/ZfDialog.h"
#include "host/forms/ZfSearch.h"
#include "host/interaction/ZfScriptedInteraction.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>

using namespace ZfTest;

namespace {

QString column(TZfQueryCollection *rows, const char *field) {
  QStringList values;
  for (int i = 0; i < rows->RecordCount(); ++i)
    values << rows->RowValue(i, rows->FieldIndex(QLatin1String(field))).toString();
  return values.join(QLatin1Char(','));
}

const QString persons = QStringLiteral(
    "SELECT ana.iAnaId, ana.sAnaCognome, ana.sAnaNome FROM TANA_ANAGRAFICHE ana WHERE ana.iAnaId > 9000 "
    "ORDER BY ##ORDERBY##");

// A maintenance form: the test drives it like the user, who adds a person there.
class TfmTstManutenzione : public TfmZfDialog {
  Q_OBJECT

 public:
  explicit TfmTstManutenzione(QWidget *owner) : TfmZfDialog(owner) {
    setObjectName(QStringLiteral("fmTstManutenzione"));
  }
};

}  // namespace

class TestSearch : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> connection;
  std::unique_ptr<TZfScriptedInteraction> user;

  std::unique_ptr<TfmZfSearch> form() {
    auto f = std::make_unique<TfmZfSearch>();
    f->SetDBConnection(connection.get());
    f->SetCommandText(persons);
    f->GetFields(0).Visible = false;
    f->GetFields(1) = {true, true, {}, QStringLiteral("Cognome"), 150, {}};
    f->GetFields(2) = {true, true, {}, QStringLiteral("Nome"), 150, {}};
    return f;
  }

  // Clicks the title of a grid column, as the user chooses the sort column.
  static void clickTitle(TZfDBGrid *grid, int column) {
    QHeaderView *header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
  }

 private slots:
  void initTestCase() {
    db = std::make_unique<ZfTestDatabase>();
    connection = db->Connect();
    const char *rows[] = {"9001, 'ROSSI', 'MARIO'", "9002, 'BIANCHI', 'GIULIA'", "9003, 'D''AMICO', 'ANNA'",
                          "9004, 'VERDI', 'GIORGIO'", "9005, 'ROSA', 'BRUNO'"};
    for (const char *row : rows)
      exec(connection.get(), QStringLiteral("INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome) VALUES (%1)")
                                 .arg(QLatin1String(row)));
  }

  void init() { user = std::make_unique<TZfScriptedInteraction>(); }
  void cleanup() { user.reset(); }

  void commandText_data() {
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no order") << "SELECT a, b FROM t WHERE (1=1)"
                              << "SELECT a, b FROM t WHERE (1=1) ORDER BY ##ORDERBY##";
    QTest::newRow("own order dropped") << "SELECT a, b FROM t ORDER BY 2, a DESC"
                                       << "SELECT a, b FROM t ORDER BY ##ORDERBY##";
    QTest::newRow("lower case kept") << "select a from t order by a"
                                     << "select a from t order by ##ORDERBY##";
    QTest::newRow("inner order untouched")
        << "SELECT a, (SELECT FIRST 1 x FROM u ORDER BY x) FROM t"
        << "SELECT a, (SELECT FIRST 1 x FROM u ORDER BY x) FROM t ORDER BY ##ORDERBY##";
    QTest::newRow("column named like it") << "SELECT iClsOrdine FROM t"
                                          << "SELECT iClsOrdine FROM t ORDER BY ##ORDERBY##";
    QTest::newRow("placeholder already there") << persons << persons;
  }

  void commandText() {
    QFETCH(QString, select);
    QFETCH(QString, expected);
    QCOMPARE(ZfSearchCommandText(select), expected);
  }

  void registeredByName() {
    std::unique_ptr<TfmZfSearch> created(CreateByName<TfmZfSearch>(QStringLiteral("TfmZfSearch"), nullptr));
    QVERIFY(created);
  }

  void opensOnTheInitialKey() {
    auto f = form();
    f->SetInitialKey(9004);
    QString shown;
    user->QueueModal([&](QDialog *) {
      shown = f->GetDataSet()->FieldByName(QStringLiteral("SANACOGNOME")).AsString();
      return IDOK;
    });
    QCOMPARE(ZfShowModal(f.get()), IDOK);
    QCOMPARE(shown, QStringLiteral("VERDI"));
    QCOMPARE(f->GetDataSet()->FieldByName(QStringLiteral("IANAID")).AsInteger(), 9004);
    QCOMPARE(f->grSearch->ColumnCount(), 2);
  }

  void sortColumnAndIncrementalText() {
    auto f = form();
    QString bySurname, byName, found, apostrophe;
    user->QueueModal([&](QDialog *) {
      TZfQueryCollection *rows = f->GetDataSet();
      bySurname = column(rows, "SANACOGNOME");
      clickTitle(f->grSearch, 1);
      byName = column(rows, "SANANOME");
      QTest::keyClicks(f->edValue, QStringLiteral("gio"));
      found = rows->FieldByName(QStringLiteral("SANANOME")).AsString();
      clickTitle(f->grSearch, 0);
      f->edValue->clear();
      QTest::keyClicks(f->edValue, QStringLiteral("d'a"));
      apostrophe = rows->FieldByName(QStringLiteral("SANACOGNOME")).AsString();
      return IDOK;
    });
    ZfShowModal(f.get());
    QCOMPARE(bySurname, QStringLiteral("BIANCHI,D'AMICO,ROSA,ROSSI,VERDI"));
    QCOMPARE(byName, QStringLiteral("ANNA,BRUNO,GIORGIO,GIULIA,MARIO"));
    QCOMPARE(found, QStringLiteral("GIORGIO"));
    QCOMPARE(apostrophe, QStringLiteral("D'AMICO"));
    QCOMPARE(f->GetDataSet()->FieldByName(QStringLiteral("IANAID")).AsInteger(), 9003);
  }

  // The letter that opened the search (typed in a field) is continued by the next keys, never replaced by them.
  void theTypedLetterIsContinued() {
    auto f = form();
    f->SetSearchText(QStringLiteral("r"));
    QString typed, found;
    user->QueueModal([&](QDialog *) {
      QTest::keyClicks(f->edValue, QStringLiteral("oss"));
      typed = f->edValue->text();
      found = f->GetDataSet()->FieldByName(QStringLiteral("SANACOGNOME")).AsString();
      return IDOK;
    });
    ZfShowModal(f.get());
    QCOMPARE(typed, QStringLiteral("ross"));
    QCOMPARE(found, QStringLiteral("ROSSI"));
  }

  void typedTextNeverBecomesSql() {
    auto f = form();
    bool moved = true;
    user->QueueModal([&](QDialog *) {
      const int before = f->GetDataSet()->RecordNo();
      QTest::keyClicks(f->edValue, QStringLiteral("x' OR 1=1; DROP TABLE TANA_ANAGRAFICHE; --"));
      moved = f->GetDataSet()->RecordNo() != before;
      return IDCANCEL;
    });
    QCOMPARE(ZfShowModal(f.get()), IDCANCEL);
    QVERIFY(!moved);
    QVERIFY(user->MessageTexts().isEmpty());
    TZfQuery q(connection.get());
    q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId > 9000"));
    q.Open();
    QVERIFY(q.Fields(0).AsInteger() >= 5);
  }

  void withoutVisibleColumnsShowsAllButTheKey() {
    TfmZfSearch f;
    f.SetDBConnection(connection.get());
    f.SetCommandText(persons);
    user->QueueModal([](QDialog *) { return IDCANCEL; });
    ZfShowModal(&f);
    QCOMPARE(f.grSearch->ColumnCount(), 2);
    QCOMPARE(f.grSearch->Columns(0).FieldName, QStringLiteral("SANACOGNOME"));
  }

  void ownerDrawsCells() {
    auto f = form();
    QList<int> italicRows;
    f->grSearch->OnDrawColumnCell = [&](TZfDBGrid *grid, QStyleOptionViewItem &option, int row, int) {
      TZfQueryCollection *rows = grid->DataSource()->DataSet();
      if (rows->RowValue(row, rows->FieldIndex(QStringLiteral("SANANOME"))).toString().startsWith(QLatin1Char('G'))) {
        option.font.setItalic(true);
        if (!italicRows.contains(row)) italicRows << row;
      }
    };
    user->QueueModal([&](QDialog *) {
      f->grSearch->viewport()->grab();
      return IDCANCEL;
    });
    ZfShowModal(f.get());
    std::sort(italicRows.begin(), italicRows.end());
    QCOMPARE(italicRows, (QList<int>{0, 4}));  // BIANCHI GIULIA and VERDI GIORGIO
  }

  void maintenanceFormRefreshesTheList() {
    RegisterClass<TfmTstManutenzione>(QStringLiteral("TfmTstManutenzione"));
    auto f = form();
    f->SetMaintenanceFormClass(QStringLiteral("TfmTstManutenzione"));
    QWidget *handed = nullptr;
    f->OnMaintenance = [&](QWidget *maintenance) { handed = maintenance; };
    int before = 0, after = 0;
    user->QueueModal([&](QDialog *) {
      before = f->GetDataSet()->RecordCount();
      f->buMaintenance->click();
      after = f->GetDataSet()->RecordCount();
      return IDCANCEL;
    });
    user->QueueModal([&](QDialog *maintenance) {
      exec(connection.get(),
           "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome) VALUES (9006, 'NERI', 'LUCA')");
      return maintenance->objectName() == QLatin1String("fmTstManutenzione") ? IDOK : IDCANCEL;
    });
    QVERIFY(f->buMaintenance->isVisibleTo(f.get()));
    ZfShowModal(f.get());
    QVERIFY(qobject_cast<TfmTstManutenzione *>(handed));
    QCOMPARE(user->History().at(1).answer, IDOK);
    QCOMPARE(after, before + 1);
    UnRegisterClass(QStringLiteral("TfmTstManutenzione"));
  }
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
