#include "../support/ZfTestDatabase.h"

#include "host/data/ZfDataSource.h"
#include "host/data/ZfDatasetModel.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Eight pupils; read in key order, with equal surnames, nulls and an apostrophe.
const char *fixture = R"(
CREATE TABLE T_ALUNNI (
  ID INTEGER NOT NULL PRIMARY KEY,
  COGNOME VARCHAR(40),
  NOME VARCHAR(40),
  NATO DATE,
  CLASSE INTEGER
);
INSERT INTO T_ALUNNI VALUES (1, 'ROSSI', 'MARIO', '2010-05-01', 3);
INSERT INTO T_ALUNNI VALUES (2, 'BIANCHI', 'ANNA', '2011-02-10', 1);
INSERT INTO T_ALUNNI VALUES (3, 'ROSSI', 'ANNA', '2010-09-12', 2);
INSERT INTO T_ALUNNI VALUES (4, 'D''ANGELO', 'LUCA', NULL, 1);
INSERT INTO T_ALUNNI VALUES (5, 'Verdi', 'Giulia', '2009-01-30', NULL);
INSERT INTO T_ALUNNI VALUES (6, 'ROSSINI', 'PAOLO', '2010-05-01', 3);
INSERT INTO T_ALUNNI VALUES (7, NULL, 'SENZA', '2012-03-03', 2);
INSERT INTO T_ALUNNI VALUES (8, 'BIANCHI', 'ANNA', '2008-07-07', 1);
)";

const QString selectAll = QStringLiteral("SELECT ID, COGNOME, NOME, NATO, CLASSE FROM T_ALUNNI ORDER BY ID");

QList<int> ids(TZfQueryCollection &d) {
  QList<int> result;
  const TZfBookmark here = d.GetBookmark();
  for (int i = 0; i < d.RecordCount(); ++i) result << d.RowValue(i, 0).toInt();
  if (here.IsValid()) d.GotoBookmark(here);
  return result;
}

int currentId(TZfQueryCollection &d) { return d.FieldByName(QStringLiteral("ID")).AsInteger(); }

}  // namespace

class TestDataset : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> connection;

  std::unique_ptr<TZfQueryCollection> open(int packet = -1, const QString &sql = selectAll) {
    auto d = std::make_unique<TZfQueryCollection>();
    d->setObjectName(QStringLiteral("xqcAlunni"));
    d->SetConnection(connection.get());
    d->SetCommandText(sql);
    d->SetPacketRecords(packet);
    d->Open();
    return d;
  }

 private slots:
  void initTestCase() {
    db = std::make_unique<ZfTestDatabase>(QString::fromUtf8(fixture));
    connection = db->Connect();
  }

  void cleanupTestCase() {
    connection.reset();
    db.reset();
  }

  void cursor_data() {
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("recordNo");
    QTest::addColumn<bool>("bof");
    QTest::addColumn<bool>("eof");
    QTest::newRow("opened") << "" << 1 << true << false;
    QTest::newRow("next") << "N" << 2 << false << false;
    QTest::newRow("prior at the first row") << "P" << 1 << true << false;
    QTest::newRow("last") << "L" << 8 << false << true;
    QTest::newRow("next at the last row") << "LPN N" << 8 << false << true;
    QTest::newRow("first after last") << "LF" << 1 << true << false;
    QTest::newRow("move by 3") << "+3" << 4 << false << false;
    QTest::newRow("move past the end") << "+100" << 8 << false << true;
    QTest::newRow("move before the start") << "+4-100" << 1 << true << false;
    QTest::newRow("record number") << "#6" << 6 << false << false;
  }

  void cursor() {
    QFETCH(QString, moves);
    QFETCH(int, recordNo);
    QFETCH(bool, bof);
    QFETCH(bool, eof);
    auto d = open(3);  // packets smaller than the list: moves read more as needed
    for (qsizetype i = 0; i < moves.size(); ++i) {
      const QChar m = moves[i];
      if (m == QLatin1Char('N')) d->Next();
      if (m == QLatin1Char('P')) d->Prior();
      if (m == QLatin1Char('F')) d->First();
      if (m == QLatin1Char('L')) d->Last();
      if (m == QLatin1Char('+') || m == QLatin1Char('-') || m == QLatin1Char('#')) {
        qsizetype j = i + 1;
        while (j < moves.size() && moves[j].isDigit()) ++j;
        const int n = moves.mid(i + 1, j - i - 1).toInt();
        if (m == QLatin1Char('#'))
          d->SetRecordNo(n);
        else
          d->MoveBy(m == QLatin1Char('+') ? n : -n);
        i = j - 1;
      }
    }
    QCOMPARE(d->RecordNo(), recordNo);
    QCOMPARE(currentId(*d), recordNo);
    QCOMPARE(d->Bof(), bof);
    QCOMPARE(d->Eof(), eof);
  }

  void walkingTheListVisitsEveryRowOnce() {
    auto d = open(3);
    QList<int> seen;
    for (d->First(); !d->Eof(); d->Next()) seen << currentId(*d);
    QCOMPARE(seen, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  }

  void emptyList() {
    auto d = open(-1, QStringLiteral("SELECT ID, COGNOME FROM T_ALUNNI WHERE ID < 0"));
    QVERIFY(d->IsEmpty());
    QVERIFY(d->Bof() && d->Eof());
    QCOMPARE(d->RecordNo(), 0);
    d->Next();
    QVERIFY(d->FieldByName(QStringLiteral("ID")).IsNull());
  }

  void fieldsByNameWithTypes() {
    auto d = open();
    QCOMPARE(d->FieldCount(), 5);
    QCOMPARE(d->FieldByName(QStringLiteral("cognome")).FieldName(), QStringLiteral("COGNOME"));
    QCOMPARE(d->FieldByName(QStringLiteral("Id")).DataType(), TZfFieldType::Integer);
    QCOMPARE(d->FieldByName(QStringLiteral("nato")).DataType(), TZfFieldType::Date);
    QCOMPARE(d->FieldByName(QStringLiteral("NOME")).Size(), 40);
    d->SetRecordNo(4);
    const QVariant born = d->FieldByName(QStringLiteral("NATO")).Value();
    QVERIFY(born.isNull());
    QCOMPARE(born.metaType(), QMetaType::fromType<QDate>());
    QCOMPARE(d->FieldByName(QStringLiteral("COGNOME")).AsString(), QStringLiteral("D'ANGELO"));
    QVERIFY_THROWS_EXCEPTION(EZfError, d->FieldByName(QStringLiteral("ETA")));
  }

  void paramsComeFromTheText() {
    TZfQueryCollection d;
    d.SetConnection(connection.get());
    d.SetCommandText(QStringLiteral("SELECT ID FROM T_ALUNNI WHERE CLASSE = :classe OR NOME = :nome ORDER BY ID"));
    d.CreateParams();
    QCOMPARE(d.Params().size(), size_t(2));
    QVERIFY(d.ParamByName(QStringLiteral("CLASSE")).IsNull());
    d.Open();  // unset parameters bind NULL
    QVERIFY(d.IsEmpty());
    d.ParamByName(QStringLiteral("classe")).SetValue(1);
    d.ParamByName(QStringLiteral("nome")).SetValue(QStringLiteral("Giulia"));
    d.Refresh();
    QCOMPARE(ids(d), (QList<int>{2, 4, 5, 8}));
    QVERIFY_THROWS_EXCEPTION(EZfError, d.ParamByName(QStringLiteral("eta")));
  }

  void onlyOnePacketIsReadOnOpen() {
    auto d = open(3);
    QCOMPARE(d->RecordCount(), 3);
    QVERIFY(d->CanFetchMore());
    TZfDatasetModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.SetDataSet(d.get());
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(model.canFetchMore({}));
    model.fetchMore({});
    QCOMPARE(model.rowCount(), 6);
    QCOMPARE(d->RecordCount(), 6);
    model.fetchMore({});
    QCOMPARE(model.rowCount(), 8);
    QVERIFY(!model.canFetchMore({}));
    QCOMPARE(model.data(model.index(3, 1)).toString(), QStringLiteral("D'ANGELO"));
    QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("01/05/2010"));
    d->SetFilter(QStringLiteral("CLASSE = 1"));
    d->SetFiltered(true);
    QCOMPARE(model.rowCount(), 3);
    d->SetIndexFieldNames(QStringLiteral("NOME"), QStringLiteral("NOME"));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("LUCA"));
    d->Close();
    QCOMPARE(model.rowCount(), 0);
  }

  void aPartReadListShowsEachRowOnce_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("a row this list saved") << "own" << QList<int>{1, 2, 50, 3, 4, 5, 6, 7, 8};
    QTest::newRow("a row another user saved") << "other" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 50};
  }

  void aPartReadListShowsEachRowOnce() {
    QFETCH(QString, change);
    QFETCH(QList<int>, expected);
    ZfTestDatabase own(QString::fromUtf8(fixture));
    auto c = own.Connect();
    TZfQueryCollection d;
    d.SetConnection(c.get());
    d.SetCommandText(selectAll);
    d.SetPacketRecords(2);
    d.SQLInsert().Add(QStringLiteral("INSERT INTO T_ALUNNI (ID, COGNOME) VALUES (:ID, :COGNOME)"));
    d.Open();
    QCOMPARE(ids(d), (QList<int>{1, 2}));
    if (change == QLatin1String("own")) {
      d.Append();
      d.FieldByName(QStringLiteral("ID")).SetValue(50);
      d.FieldByName(QStringLiteral("COGNOME")).SetValue(QStringLiteral("NUOVO"));
      d.Post();
    } else {
      auto other = own.Connect();
      TZfQuery q(other.get());
      q.SetSQL(QStringLiteral("INSERT INTO T_ALUNNI (ID, COGNOME) VALUES (50, 'NUOVO')"));
      q.ExecSQL();
    }
    d.FetchAll();
    QCOMPARE(ids(d), expected);
  }

  void aSavedRowKeepsTheListsFilterAndOrder_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("edited");
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<int>("classe");
    QTest::addColumn<QList<int>>("afterEdit");
    QTest::addColumn<int>("currentAfterEdit");
    QTest::addColumn<QList<int>>("afterInsert");  // a new row 9: 'MORETTI', class 1
    QTest::newRow("edited out of the filter") << "CLASSE = 1" << "" << 4 << "D'ANGELO" << 2 << QList<int>{2, 8} << 8
                                              << QList<int>{2, 8, 9};
    QTest::newRow("edited within the filter") << "CLASSE = 1" << "" << 4 << "ZANETTI" << 1
                                              << QList<int>{2, 4, 8} << 4 << QList<int>{2, 4, 8, 9};
    QTest::newRow("moved by the order") << "" << "COGNOME" << 2 << "ZANETTI" << 1
                                        << QList<int>{7, 8, 4, 1, 3, 6, 5, 2} << 2
                                        << QList<int>{7, 8, 4, 9, 1, 3, 6, 5, 2};
    QTest::newRow("new row hidden by the filter") << "CLASSE = 3" << "" << 1 << "ROSSI" << 3
                                                  << QList<int>{1, 6} << 1 << QList<int>{1, 6};
  }

  void aSavedRowKeepsTheListsFilterAndOrder() {
    QFETCH(QString, filter);
    QFETCH(QString, order);
    QFETCH(int, edited);
    QFETCH(QString, cognome);
    QFETCH(int, classe);
    QFETCH(QList<int>, afterEdit);
    QFETCH(int, currentAfterEdit);
    QFETCH(QList<int>, afterInsert);
    ZfTestDatabase own(QString::fromUtf8(fixture));
    auto c = own.Connect();
    TZfQueryCollection d;
    d.SetConnection(c.get());
    d.SetCommandText(selectAll);
    d.SQLInsert().Add(QStringLiteral(
        "INSERT INTO T_ALUNNI (ID, COGNOME, NOME, NATO, CLASSE) VALUES (:ID, :COGNOME, :NOME, :NATO, :CLASSE)"));
    d.SQLUpdate().Add(QStringLiteral("UPDATE T_ALUNNI SET COGNOME = :COGNOME, CLASSE = :CLASSE WHERE ID = :ZFCURRID"));
    d.SetFilter(filter);
    d.SetFiltered(!filter.isEmpty());
    d.SetIndexFieldNames(order);
    d.Open();
    QVERIFY(d.Locate(QStringLiteral("ID"), edited));
    d.Edit();
    d.FieldByName(QStringLiteral("COGNOME")).SetValue(cognome);
    d.FieldByName(QStringLiteral("CLASSE")).SetValue(classe);
    d.Post();
    QCOMPARE(ids(d), afterEdit);
    QCOMPARE(currentId(d), currentAfterEdit);

    d.Append();
    d.FieldByName(QStringLiteral("ID")).SetValue(9);
    d.FieldByName(QStringLiteral("COGNOME")).SetValue(QStringLiteral("MORETTI"));
    d.FieldByName(QStringLiteral("CLASSE")).SetValue(1);
    d.Post();
    QCOMPARE(ids(d), afterInsert);
    QCOMPARE(currentId(d), afterInsert.contains(9) ? 9 : currentAfterEdit);
  }

  void anOpenListDoesNotHoldBackWrites() {
    auto d = open(2);
    // A write on the same connection commits while the cursor is half read; the cursor goes on.
    TZfQuery write(connection.get());
    write.SetSQL(QStringLiteral("UPDATE T_ALUNNI SET CLASSE = CLASSE WHERE ID = 8"));
    write.ExecSQL();
    d->FetchAll();
    QCOMPARE(d->RecordCount(), 8);
    QVERIFY(!d->CanFetchMore());
  }

  void modelShowsChosenColumnsWithTitles() {
    auto d = open();
    TZfDatasetModel model;
    model.AddColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
    model.AddColumn(QStringLiteral("COGNOME"));
    model.SetDataSet(d.get());
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("COGNOME"));
    QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("ANNA"));
  }

  void locate_data() {
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariant>("values");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("found");  // 0: not found
    QTest::newRow("exact") << "COGNOME" << QVariant("ROSSI") << 0 << 1;
    QTest::newRow("exact needs the whole value") << "COGNOME" << QVariant("ROSS") << 0 << 0;
    QTest::newRow("case matters") << "COGNOME" << QVariant("verdi") << 0 << 0;
    QTest::newRow("case-insensitive") << "cognome" << QVariant("verdi") << int(loCaseInsensitive) << 5;
    QTest::newRow("partial key") << "COGNOME" << QVariant("ROSSIN") << int(loPartialKey) << 6;
    QTest::newRow("partial key, any case")
        << "COGNOME" << QVariant("ver") << int(loCaseInsensitive | loPartialKey) << 5;
    QTest::newRow("two fields") << "COGNOME;NOME" << QVariant(QVariantList{"ROSSI", "ANNA"}) << 0 << 3;
    QTest::newRow("apostrophe") << "COGNOME" << QVariant("D'ANGELO") << 0 << 4;
    QTest::newRow("integer") << "CLASSE" << QVariant(2) << 0 << 3;
    QTest::newRow("integer as text") << "CLASSE" << QVariant("2") << 0 << 3;
    QTest::newRow("date") << "NATO" << QVariant(QDate(2009, 1, 30)) << 0 << 5;
    QTest::newRow("null") << "COGNOME" << QVariant() << 0 << 7;
    QTest::newRow("beyond the first packets") << "ID" << QVariant(8) << 0 << 8;
    QTest::newRow("not convertible") << "CLASSE" << QVariant("terza") << 0 << 0;
  }

  void locate() {
    QFETCH(QString, fields);
    QFETCH(QVariant, values);
    QFETCH(int, options);
    QFETCH(int, found);
    auto d = open(2);
    d->SetRecordNo(2);
    const bool ok = d->Locate(fields, values, TZfLocateOptions(options));
    QCOMPARE(ok, found != 0);
    QCOMPARE(currentId(*d), found != 0 ? found : 2);
  }

  void filter_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("like") << "COGNOME LIKE 'ROSS%'" << QList<int>{1, 3, 6};
    QTest::newRow("and, or, parentheses") << "(CLASSE = 1 OR CLASSE = 2) AND NOME = 'ANNA'" << QList<int>{2, 3, 8};
    QTest::newRow("null") << "COGNOME IS NULL OR NATO IS NULL" << QList<int>{4, 7};
    QTest::newRow("apostrophe") << "COGNOME = 'D''ANGELO'" << QList<int>{4};
    QTest::newRow("nothing") << "CLASSE > 100" << QList<int>{};
  }

  void filter() {
    QFETCH(QString, expression);
    QFETCH(QList<int>, expected);
    auto d = open(2);  // rows read later are filtered too
    d->SetFilter(expression);
    d->SetFiltered(true);
    d->FetchAll();
    QCOMPARE(ids(*d), expected);
    d->SetFiltered(false);
    QCOMPARE(d->RecordCount(), 8);
  }

  void malformedFilterChangesNothing_data() {
    QTest::addColumn<QString>("expression");
    QTest::newRow("syntax") << "COGNOME = 'ROSSI' AND";
    QTest::newRow("unknown field") << "ETA > 10";
    QTest::newRow("unclosed literal") << "COGNOME = 'ROSSI";
  }

  void malformedFilterChangesNothing() {
    QFETCH(QString, expression);
    auto d = open();
    d->SetFilter(QStringLiteral("CLASSE = 1"));
    d->SetFiltered(true);
    d->SetRecordNo(2);
    QVERIFY_THROWS_EXCEPTION(EZfError, d->SetFilter(expression));
    QCOMPARE(d->Filter(), QStringLiteral("CLASSE = 1"));
    QCOMPARE(ids(*d), (QList<int>{2, 4, 8}));
    QCOMPARE(currentId(*d), 4);
  }

  void filterKeepsTheCurrentRowWhenItStaysVisible() {
    auto d = open();
    d->Locate(QStringLiteral("ID"), 6);
    d->SetFilter(QStringLiteral("CLASSE = 3"));
    d->SetFiltered(true);
    QCOMPARE(currentId(*d), 6);
    d->SetFilter(QStringLiteral("CLASSE = 1"));
    QCOMPARE(currentId(*d), 2);
  }

  void indexFieldNames_data() {
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("descending");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("text without regard to case, nulls first, stable") << "COGNOME"
                                                                      << "" << QList<int>{7, 2, 8, 4, 1, 3, 6, 5};
    QTest::newRow("two fields") << "COGNOME;NOME"
                                << "" << QList<int>{7, 2, 8, 4, 3, 1, 6, 5};
    QTest::newRow("integer, stable") << "CLASSE"
                                     << "" << QList<int>{5, 2, 4, 8, 3, 7, 1, 6};
    QTest::newRow("date descending") << "NATO"
                                     << "NATO" << QList<int>{7, 2, 3, 1, 6, 5, 8, 4};
    QTest::newRow("mixed directions") << "CLASSE;NATO"
                                      << "CLASSE" << QList<int>{1, 6, 3, 7, 4, 8, 2, 5};
    QTest::newRow("none: order read") << ""
                                      << "" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
  }

  void indexFieldNames() {
    QFETCH(QString, fields);
    QFETCH(QString, descending);
    QFETCH(QList<int>, expected);
    auto d = open(3);
    d->SetIndexFieldNames(fields, descending);
    QCOMPARE(d->CanFetchMore(), fields.isEmpty());  // an order needs every row
    d->FetchAll();
    QCOMPARE(ids(*d), expected);
  }

  void orderAppliesOnOpenAndUnknownFieldsAreRefused() {
    auto d = std::make_unique<TZfQueryCollection>();
    d->SetConnection(connection.get());
    d->SetCommandText(selectAll);
    d->SetPacketRecords(2);
    d->SetIndexFieldNames(QStringLiteral("NOME"), QStringLiteral("NOME"));
    d->Open();
    QCOMPARE(ids(*d).first(), 7);
    QVERIFY_THROWS_EXCEPTION(EZfError, d->SetIndexFieldNames(QStringLiteral("ETA")));
    QCOMPARE(d->IndexFieldNames(), QStringLiteral("NOME"));
  }

  void bookmarks() {
    auto d = open(3);
    d->SetRecordNo(3);
    const TZfBookmark mark = d->GetBookmark();
    d->Last();
    d->GotoBookmark(mark);
    QCOMPARE(currentId(*d), 3);

    d->SetIndexFieldNames(QStringLiteral("COGNOME"));  // the row keeps its bookmark when the order changes
    d->First();
    d->GotoBookmark(mark);
    QCOMPARE(currentId(*d), 3);

    d->SetFilter(QStringLiteral("CLASSE = 1"));
    d->SetFiltered(true);
    QVERIFY(!d->BookmarkValid(mark));
    QVERIFY_THROWS_EXCEPTION(EZfError, d->GotoBookmark(mark));
    d->SetFiltered(false);
    QVERIFY(d->BookmarkValid(mark));
    d->Refresh();
    QVERIFY(!d->BookmarkValid(mark));
  }

  void cloneCursor() {
    auto source = open(3);
    source->SetRecordNo(2);
    TZfQueryCollection clone;
    clone.CloneCursor(source.get(), true);
    QVERIFY(!source->CanFetchMore());
    QCOMPARE(clone.RecordCount(), 8);
    QCOMPARE(currentId(clone), 1);
    QCOMPARE(clone.FieldByName(QStringLiteral("nome")).DataType(), TZfFieldType::String);

    clone.SetFilter(QStringLiteral("CLASSE = 3"));
    clone.SetFiltered(true);
    clone.SetIndexFieldNames(QStringLiteral("ID"), QStringLiteral("ID"));
    QCOMPARE(ids(clone), (QList<int>{6, 1}));
    QCOMPARE(source->RecordCount(), 8);
    QCOMPARE(currentId(*source), 2);
    QVERIFY_THROWS_EXCEPTION(EZfError, clone.Edit());

    TZfQueryCollection follower;
    source->SetFilter(QStringLiteral("COGNOME LIKE 'B%'"));
    source->SetFiltered(true);
    follower.CloneCursor(source.get(), false);
    QCOMPARE(ids(follower), (QList<int>{2, 8}));
    QCOMPARE(currentId(follower), 2);
  }

  void refreshStaysOnTheSameKey() {
    auto d = open(2);
    d->Locate(QStringLiteral("ID"), 6);
    int refreshed = 0, scrolled = 0;
    d->AfterRefresh = [&](TZfQueryCollection *) { ++refreshed; };
    d->AfterScroll = [&](TZfQueryCollection *) { ++scrolled; };
    auto other = db->Connect();
    TZfQuery change(other.get());
    change.SetSQL(QStringLiteral("UPDATE T_ALUNNI SET NOME = 'PIETRO' WHERE ID = 6"));
    change.ExecSQL();
    d->Refresh();
    QCOMPARE(currentId(*d), 6);
    QCOMPARE(d->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("PIETRO"));
    QCOMPARE(refreshed, 1);
    QCOMPARE(scrolled, 0);

    change.SetSQL(QStringLiteral("UPDATE T_ALUNNI SET ID = 60 WHERE ID = 6"));
    change.ExecSQL();
    d->Refresh();
    QCOMPARE(d->RecordNo(), 1);
    QCOMPARE(scrolled, 1);
    change.SetSQL(QStringLiteral("UPDATE T_ALUNNI SET ID = 6, NOME = 'PAOLO' WHERE ID = 60"));
    change.ExecSQL();
  }

  void openAndScrollEvents() {
    QStringList events;
    TZfQueryCollection d;
    d.SetConnection(connection.get());
    d.SetCommandText(selectAll);
    d.BeforeOpen = [&](TZfQueryCollection *) { events << "BeforeOpen"; };
    d.AfterOpen = [&](TZfQueryCollection *) { events << "AfterOpen"; };
    d.AfterScroll = [&](TZfQueryCollection *ds) { events << QStringLiteral("AfterScroll %1").arg(currentId(*ds)); };
    d.Open();
    d.Next();
    d.First();
    d.First();  // already there: no scroll
    d.Locate(QStringLiteral("ID"), 5);
    QCOMPARE(events, (QStringList{"BeforeOpen", "AfterOpen", "AfterScroll 1", "AfterScroll 2", "AfterScroll 1",
                                  "AfterScroll 5"}));
  }

  void disabledControlsHearOnlyTheEnd() {
    auto d = open();
    TZfDataSource source;
    source.SetDataSet(d.get());
    QSignalSpy changes(&source, &TZfDataSource::DataChange);
    QSignalSpy resets(d.get(), &TZfQueryCollection::DataSetChanged);
    d->DisableControls();
    d->DisableControls();
    for (d->First(); !d->Eof(); d->Next()) {
    }
    d->SetIndexFieldNames(QStringLiteral("NOME"));
    d->EnableControls();
    QCOMPARE(changes.count(), 0);
    d->EnableControls();
    QCOMPARE(resets.count(), 1);
    QVERIFY(changes.count() >= 1);
    QCOMPARE(changes.last().at(0).toString(), QString());
  }

  void dataSourceEditsThroughAutoEdit() {
    auto d = open();
    d->SQLUpdate().Add(QStringLiteral("UPDATE T_ALUNNI SET NOME = :NOME, CLASSE = :CLASSE WHERE ID = :ZFCURRID"));
    d->Locate(QStringLiteral("ID"), 5);
    TZfDataSource source;
    source.SetDataSet(d.get());
    QSignalSpy changes(&source, &TZfDataSource::DataChange);
    source.SetFieldValue(QStringLiteral("nome"), QStringLiteral("GIULIANA"));
    QCOMPARE(source.State(), TZfDataSource::dsEdit);
    QCOMPARE(changes.last().at(0).toString(), QStringLiteral("NOME"));
    try {
      source.SetFieldValue(QStringLiteral("CLASSE"), QStringLiteral("terza"));
      QFAIL("a text went into a number");
    } catch (const EZfError &e) {
      QCOMPARE(e.Kind(), TZfErrorKind::ConversionError);
    }
    QVERIFY(d->FieldByName(QStringLiteral("CLASSE")).IsNull());
    source.SetFieldValue(QStringLiteral("CLASSE"), QStringLiteral(" 4 "));
    source.Post();
    QCOMPARE(source.State(), TZfDataSource::dsBrowse);
    TZfQuery check(connection.get());
    check.SetSQL(QStringLiteral("SELECT NOME, CLASSE FROM T_ALUNNI WHERE ID = 5"));
    check.Open();
    QCOMPARE(check.Fields(0).AsString(), QStringLiteral("GIULIANA"));
    QCOMPARE(check.Fields(1).AsInteger(), 4);
    check.Close();

    source.SetAutoEdit(false);
    QVERIFY(!source.Edit());
    d->Edit();
    source.SetFieldValue(QStringLiteral("CLASSE"), QString());  // an emptied edit is no value
    QVERIFY(d->FieldByName(QStringLiteral("CLASSE")).IsNull());
    d->Cancel();
    QCOMPARE(d->FieldByName(QStringLiteral("CLASSE")).AsInteger(), 4);
    check.SetSQL(QStringLiteral("UPDATE T_ALUNNI SET NOME = 'Giulia', CLASSE = NULL WHERE ID = 5"));
    check.ExecSQL();
  }

  void dataSourceFollowsStateAndEnabled() {
    auto d = open();
    TZfDataSource source;
    source.SetDataSet(d.get());
    QSignalSpy states(&source, &TZfDataSource::StateChange);
    QCOMPARE(source.State(), TZfDataSource::dsBrowse);
    source.SetReadOnly(true);
    QVERIFY(!source.Edit());
    QVERIFY_THROWS_EXCEPTION(EZfError, source.SetFieldValue(QStringLiteral("NOME"), QStringLiteral("X")));
    source.SetEnabled(false);
    d->Next();
    QCOMPARE(states.count(), 0);
    source.SetEnabled(true);
    QCOMPARE(states.count(), 1);
  }
};

QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
