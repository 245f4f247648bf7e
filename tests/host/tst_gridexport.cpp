#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"
#include "host/controls/ZfDBGrid.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfCsv.h"
#include "host/db/ZfSQLConnection.h"
#include "host/interaction/ZfScriptedInteraction.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace ZfTest;

namespace {

// One entry of a workbook read back: a typed cell as the file holds it.
struct Cell {
  bool number = false;
  bool styled = false;  // a number with a format: the dates
  QString text;         // the string, or the number as written
};

QByteArray member(const QString &xlsx, const QString &name) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, name});
  if (!unzip.waitForFinished(30000)) return {};
  return unzip.readAllStandardOutput();
}

// The first sheet of a workbook as rows of cells (unzip, then the sheet's XML read with Qt).
std::vector<std::vector<Cell>> readXlsx(const QString &path) {
  QStringList shared;
  QXmlStreamReader strings(member(path, QStringLiteral("xl/sharedStrings.xml")));
  while (!strings.atEnd())
    if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("t"))
      shared << strings.readElementText();
  std::vector<std::vector<Cell>> rows;
  QXmlStreamReader xml(member(path, QStringLiteral("xl/worksheets/sheet1.xml")));
  Cell cell;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("row")) rows.emplace_back();
    if (xml.name() == QLatin1String("c")) {
      const QString type = xml.attributes().value(QLatin1String("t")).toString();
      cell = Cell{};
      cell.number = type.isEmpty() || type == QLatin1String("n");
      cell.styled = xml.attributes().hasAttribute(QLatin1String("s"));
      if (type == QLatin1String("b")) cell.text = QStringLiteral("bool");
    }
    if (xml.name() == QLatin1String("v")) {
      const QString v = xml.readElementText();
      cell.text = cell.number ? v : shared.value(v.toInt());
      rows.back().push_back(cell);
    }
  }
  return rows;
}

}  // namespace

class TestGridExport : public QObject {
  Q_OBJECT
  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> connection;
  std::unique_ptr<TZfScriptedInteraction> user;
  std::unique_ptr<TZfDBGrid> grid;
  TZfQueryCollection *xqc = nullptr;
  TZfDataSource *xds = nullptr;
  std::unique_ptr<QTemporaryDir> dir;

 private slots:
  void init() {
    db = std::make_unique<ZfTestDatabase>();
    connection = db->Connect();
    exec(connection.get(),
         "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId) "
         "VALUES (9001, 'D''ANGELO; \"DETTO\" ZÈ', 'ANNA', '2010-03-15', 2)");
    exec(connection.get(),
         "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId) "
         "VALUES (9002, 'ROSSI', 'MARIO', NULL, 1)");
    user = std::make_unique<TZfScriptedInteraction>();
    dir = std::make_unique<QTemporaryDir>();
    grid = std::make_unique<TZfDBGrid>();
    xqc = new TZfQueryCollection(grid.get());
    xqc->SetConnection(connection.get());
    xqc->SetCommandText(QStringLiteral(
        "SELECT ana.iAnaId, ana.sAnaCognome, ana.sAnaNome, ana.dAnaNascita, "
        "CAST(CAST(ana.iAnaId AS NUMERIC(9, 2)) / 100 AS NUMERIC(9, 2)) AS nQuota FROM TANA_ANAGRAFICHE ana "
        "WHERE ana.iAnaId >= 9001 ORDER BY ana.iAnaId"));
    xds = new TZfDataSource(grid.get());
    xds->SetDataSet(xqc);
    grid->SetDataSource(xds);
    grid->AddColumn(QStringLiteral("SANACOGNOME"), QStringLiteral("Cognome"));
    grid->AddColumn(QStringLiteral("SANANOME"), QStringLiteral("Nome"));
    grid->AddColumn(QStringLiteral("DANANASCITA"), QStringLiteral("Nato il"));
    grid->AddColumn(QStringLiteral("IANAID"), QStringLiteral("Codice"));
    grid->AddColumn(QStringLiteral("NQUOTA"), QStringLiteral("Quota"));
    xqc->Open();
    // What the user did on screen: the name hidden, the code dragged to the front.
    grid->SetColumnVisible(1, false);
    grid->horizontalHeader()->moveSection(3, 0);
    grid->show();
  }
  void cleanup() {
    grid.reset();
    user.reset();
    connection.reset();
    db.reset();
  }

  // The file chosen from the grid's menu holds the grid as shown: CSV read back by the host's own reader.
  void csvEqualsTheGrid() {
    const QString path = dir->filePath(QStringLiteral("elenco.csv"));
    user->QueueFileName(path);
    QVERIFY(grid->ExportAction());
    grid->ExportAction()->trigger();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QString text = QString::fromUtf8(bytes.mid(3));
    QVERIFY(text.startsWith(QLatin1String("Codice;Cognome;Nato il;Quota\r\n")));
    QStringList lines = text.split(QLatin1String("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1], QStringLiteral("9001;\"D'ANGELO; \"\"DETTO\"\" ZÈ\";15/03/2010;90,01"));
    QCOMPARE(lines[2], QStringLiteral("9002;ROSSI;;90,02"));
  }

  // XLSX: the same cells, numbers and dates as typed cells.
  void xlsxEqualsTheGrid() {
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) QSKIP("unzip is missing");
    const QString path = dir->filePath(QStringLiteral("elenco.xlsx"));
    grid->ExportTo(path);
    const auto rows = readXlsx(path);
    QCOMPARE(rows.size(), size_t(3));
    QStringList titles;
    for (const Cell &c : rows[0]) titles << c.text;
    QCOMPARE(titles, QStringList({"Codice", "Cognome", "Nato il", "Quota"}));
    QCOMPARE(rows[1].size(), size_t(4));
    QVERIFY(rows[1][0].number);
    QCOMPARE(rows[1][0].text, QStringLiteral("9001"));
    QVERIFY(!rows[1][1].number);
    QCOMPARE(rows[1][1].text, QStringLiteral("D'ANGELO; \"DETTO\" ZÈ"));
    QVERIFY(rows[1][2].number && rows[1][2].styled);
    QCOMPARE(rows[1][2].text.toInt(), int(QDate(1899, 12, 30).daysTo(QDate(2010, 3, 15))));
    QVERIFY(rows[1][3].number);
    QCOMPARE(rows[1][3].text.toDouble(), 90.01);
    // An empty date is an empty cell, not a text.
    QCOMPARE(rows[2].size(), size_t(3));
    QCOMPARE(rows[2][1].text, QStringLiteral("ROSSI"));
    QCOMPARE(rows[2][2].text.toDouble(), 90.02);
  }

  // A cancelled choice writes nothing.
  void cancelWritesNothing() {
    user->QueueFileName(QString());
    grid->ExportAction()->trigger();
    QVERIFY(QDir(dir->path()).entryList(QDir::Files).isEmpty());
  }
};

QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
