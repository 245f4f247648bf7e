// A save the database refuses for one of its constraints is told with the field in the words of the page that
// saved it, never only with the database's generic message; nothing of the save is written and the edit stays.

#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfConstraintMessage.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/frames/ZfFrameDBRWGrid.h"
#include "host/interaction/ZfScriptedInteraction.h"

#include <QFormLayout>
#include <QLabel>
#include <QTest>

namespace {

const QString categoryRows = QStringLiteral(
    "SELECT anacag.iAnaCagId, anacag.iAnaId, anacag.iCagId, anacag.sAnaCagCode FROM TANACAG anacag "
    "ORDER BY anacag.iAnaCagId");
const QString categoryInsert = QStringLiteral(
    "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (:ZFGENID, :iAnaId, :iCagId, :sAnaCagCode)");

}  // namespace

class TestConstraintMessage : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> c;

  std::unique_ptr<TZfQueryCollection> categories() {
    auto list = std::make_unique<TZfQueryCollection>();
    list->SetConnection(c.get());
    list->SetCommandText(categoryRows);
    list->SQLInsert().Add(categoryInsert);
    list->SetFieldLabel(QStringLiteral("IANAID"), QStringLiteral("Persona"));
    list->SetFieldLabel(QStringLiteral("ICAGID"), QStringLiteral("Categoria"));
    list->Open();
    return list;
  }

 private slots:
  void init() {
    db = std::make_unique<ZfTestDatabase>();
    db->Load(QStringLiteral("small_school.sql"));
    c = db->Connect();
  }
  void cleanup() {
    c.reset();
    db.reset();
  }

  void refusedSaveNamesTheField_data() {
    QTest::addColumn<QVariant>("person");
    QTest::addColumn<QVariant>("category");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QVariant(2001) << QVariant() << "Indicare Categoria.";
    QTest::newRow("no such row") << QVariant(2001) << QVariant(99)
                                 << "Il valore scelto per «Categoria» non esiste nella base dati: sceglierne un altro.";
    QTest::newRow("there already")
        << QVariant(2001) << QVariant(2)
        << "Esiste già un dato con gli stessi valori di Persona, Categoria: il salvataggio non è possibile.";
  }

  void refusedSaveNamesTheField() {
    QFETCH(QVariant, person);
    QFETCH(QVariant, category);
    QFETCH(QString, message);
    auto list = categories();
    const int before = list->RecordCount();
    list->Append();
    list->FieldByName(QStringLiteral("IANAID")).SetValue(person);
    list->FieldByName(QStringLiteral("ICAGID")).SetValue(category);
    try {
      list->Post();
      QFAIL("saved");
    } catch (const EZfError &e) {
      QCOMPARE(e.Message(), message);
      QVERIFY(!e.Details().isEmpty());  // the database's own words stay for the log
    }
    QCOMPARE(list->State(), TZfDataSetState::Insert);
    QCOMPARE(ZfTest::scalar(c.get(), QStringLiteral("SELECT COUNT(*) FROM TANACAG")).toInt(), before);
  }

  // A row other rows still refer to names them in the words of their module.
  void deletionNamesWhatRefersToTheRow() {
    ZfSetTableCaption(QStringLiteral("TANACAG"), QStringLiteral("categorie anagrafiche delle persone"));
    TZfQueryCollection list;
    list.SetConnection(c.get());
    list.SetCommandText(QStringLiteral("SELECT cag.iCagId, cag.sCagSDescZefro FROM TCAG_ANACATEG cag WHERE cag.iCagId = 2"));
    list.SQLDelete().Add(QStringLiteral("DELETE FROM TCAG_ANACATEG WHERE iCagId = :ZFCURRID"));
    list.Open();
    try {
      list.Delete();
      QFAIL("deleted");
    } catch (const EZfError &e) {
      QCOMPARE(e.Message(), QStringLiteral("Il dato è collegato ad altri dati (categorie anagrafiche delle persone): "
                                           "l'operazione non è possibile."));
    }
    ZfClearTableCaption(QStringLiteral("TANACAG"));
  }

  // A page's labels name the fields it shows, when the list names them not.
  void pageLabelsNameTheFields() {
    TZfScriptedInteraction user;
    TZfQueryCollection list;
    list.SetConnection(c.get());
    list.SetCommandText(categoryRows);
    list.SQLInsert().Add(categoryInsert);
    list.Open();
    TfrZfDBRWGrid frame;
    frame.SetDataSet(&list);
    auto *layout = new QFormLayout(frame.tsDetail);
    auto *person = new TZfDBEdit(frame.tsDetail);
    person->SetDataSource(frame.xdsMain);
    person->SetDataField(QStringLiteral("IANAID"));
    auto *label = new QLabel(QStringLiteral("&Persona:"), frame.tsDetail);
    label->setBuddy(person);
    layout->addRow(label, person);
    auto *category = new TZfDBEdit(frame.tsDetail);
    category->SetDataSource(frame.xdsMain);
    category->SetDataField(QStringLiteral("ICAGID"));
    auto *categoryLabel = new QLabel(QStringLiteral("Cate&goria anagrafica"), frame.tsDetail);
    categoryLabel->setBuddy(category);
    layout->addRow(categoryLabel, category);
    frame.show();
    frame.xacInsert->trigger();
    person->setFocus();
    QTest::keyClicks(person, QStringLiteral("2001"));
    frame.xacPost->trigger();
    QCOMPARE(user.MessageTexts(), QStringList{QStringLiteral("Indicare Categoria anagrafica.")});
    QCOMPARE(list.State(), TZfDataSetState::Insert);
  }
};

QTEST_MAIN(TestConstraintMessage)
#include "tst_constraintmessage.moc"
