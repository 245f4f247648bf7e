// The report service: templates with master–detail bands filled from datasets chained by their scroll handlers,
// the user's copy of a template, the PDF with its header and page numbers, and the report command.
#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestPdf.h"

#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/forms/ZfAttForm.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/report/ZfReportChooser.h"
#include "host/report/ZfReportPreview.h"
#include "host/report/ZfReportService.h"
#include "host/report/ZfReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QApplication>
#include <QProgressDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace {

// Two plans with their subjects and weekly hours; a third plan without subjects.
const char *fixture = R"(
CREATE TABLE T_PLAN (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40));
CREATE TABLE T_SUBJECT (ID INTEGER NOT NULL PRIMARY KEY, PLAN_ID INTEGER, NAME VARCHAR(40), HOURS INTEGER,
                        FROM_DAY DATE, WEIGHT NUMERIC(9,2));
INSERT INTO T_PLAN VALUES (1, 'LICEO <SCIENTIFICO>');
INSERT INTO T_PLAN VALUES (2, 'TECNICO');
INSERT INTO T_PLAN VALUES (3, 'VUOTO');
INSERT INTO T_SUBJECT VALUES (1, 1, 'MATEMATICA', 5, '2024-09-01', 1.5);
INSERT INTO T_SUBJECT VALUES (2, 1, 'FISICA', 3, NULL, 2.25);
INSERT INTO T_SUBJECT VALUES (3, 2, 'INFORMATICA', 6, NULL, NULL);
)";

void write(const QString &path, const QString &text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(text.toUtf8());
}

const char *planTemplate = R"(<h1>{{@titolo}}</h1>
<!-- band plans --><h2>{{NAME}}</h2>
<table><!-- band subjects --><tr><td>{{NAME}}</td><td>{{HOURS}}</td><td>{{FROM_DAY}}</td></tr><!-- end subjects -->
</table>
<!-- none subjects --><p>Piano senza materie.</p><!-- end subjects -->
<p>Totale {{plans.NAME}}: {{sum subjects.HOURS}} ore, {{count subjects}} materie, peso {{sum subjects.WEIGHT}}</p>
<!-- end plans -->)";

}  // namespace

class TestReport : public QObject {
  Q_OBJECT

  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> connection;
  QTemporaryDir dir;
  TZfQueryCollection plans;
  TZfQueryCollection subjects;

  TZfReportDataSets dataSets() { return {{QStringLiteral("plans"), &plans}, {QStringLiteral("subjects"), &subjects}}; }

  TZfReportDef report(const QString &name, const QString &text, const QString &filter = {}) {
    const QString shipped = dir.filePath(QStringLiteral("shipped/") + name + QStringLiteral(".html"));
    write(shipped, text);
    TZfReportDef r;
    r.codAppl = QStringLiteral("TST");
    r.name = name;
    r.title = QStringLiteral("Piani di studio");
    r.shippedTemplate = shipped;
    r.dataSets = [this] { return dataSets(); };
    r.beforeRun = [this, filter] {
      plans.Close();
      plans.SetCommandText(QStringLiteral("SELECT ID, NAME FROM T_PLAN %1 ORDER BY ID").arg(filter));
    };
    return r;
  }

  // Thousands of pages for Qt's rich-text engine (a style), within the template's bounds (2 MB, 20 000 elements):
  // some seconds of layout.
  static QString longTemplate() {
    QString paragraph = QStringLiteral("<p style=\"color: #000000\">");
    for (int i = 0; i < 120; ++i) paragraph += QStringLiteral("parola%1 ").arg(i);
    paragraph += QStringLiteral("</p>\n");
    return QStringLiteral("<!-- band plans --><h2>{{NAME}}</h2>") + paragraph.repeated(1400) +
           QStringLiteral("<!-- end plans -->");
  }

  // The long template over twelve rows of plans.
  TZfReportDef longReport() {
    const QString twelveRows = QStringLiteral("CROSS JOIN (SELECT 1 K FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE "
                                              "UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE) X");
    return report(QStringLiteral("lunga"), longTemplate(), twelveRows);
  }

  // The user presses "Interrompi" as soon as the window shows what the run is doing, which shownStep keeps.
  void pressInterrompi(QTimer &press, QString &shownStep) {
    press.setInterval(50);
    connect(&press, &QTimer::timeout, this, [&press, &shownStep] {
      for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("fmZfReportProgress") || !w->isVisible()) continue;
        for (QPushButton *b : w->findChildren<QPushButton *>())
          if (b->text() == QLatin1String("Interrompi")) {
            shownStep = qobject_cast<QProgressDialog *>(w)->labelText();
            press.stop();
            QTest::mouseClick(b, Qt::LeftButton);
          }
      }
    });
    press.start();
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QDir(TZfReportService::UserTemplateFolder(QStringLiteral("TST"))).removeRecursively();
    db = std::make_unique<ZfTestDatabase>(QString::fromUtf8(fixture));
    connection = db->Connect();
    plans.SetConnection(connection.get());
    subjects.SetConnection(connection.get());
    subjects.SetCommandText(QStringLiteral("SELECT NAME, HOURS, FROM_DAY, WEIGHT FROM T_SUBJECT "
                                           "WHERE PLAN_ID = :PLAN ORDER BY ID"));
    subjects.CreateParams();
    subjects.ParamByName(QStringLiteral("PLAN")).SetDataType(TZfFieldType::Integer);
    // The detail follows the master as the report walks it.
    plans.AfterScroll = [this](TZfQueryCollection *) {
      subjects.Close();
      subjects.ParamByName(QStringLiteral("PLAN")).SetValue(plans.FieldByName(QStringLiteral("ID")).Value());
      subjects.Open();
    };
  }

  void bandsFollowTheMaster() {
    const QString html = TZfReportService::Html(report(QStringLiteral("piani"), QString::fromUtf8(planTemplate)),
                                                connection.get());
    QVERIFY2(html.contains(QStringLiteral("<h2>LICEO &lt;SCIENTIFICO&gt;</h2>")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("<td>MATEMATICA</td><td>5</td><td>01/09/2024</td>")));
    QVERIFY(html.contains(QStringLiteral("Totale LICEO &lt;SCIENTIFICO&gt;: 8 ore, 2 materie, peso 3,75")));
    QVERIFY(html.contains(QStringLiteral("<td>INFORMATICA</td><td>6</td><td></td>")));
    QVERIFY(html.contains(QStringLiteral("Totale TECNICO: 6 ore, 1 materie")));
    QVERIFY(html.contains(QStringLiteral("Totale VUOTO: 0 ore, 0 materie")));
    QCOMPARE(html.count(QStringLiteral("Piano senza materie.")), 1);
    // Subjects of one plan never show under another.
    const qsizetype tecnico = html.indexOf(QStringLiteral("TECNICO"));
    QVERIFY(html.indexOf(QStringLiteral("FISICA")) < tecnico);
    QVERIFY(html.indexOf(QStringLiteral("INFORMATICA")) > tecnico);
  }

  void malformedTemplatesAreRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("band left open") << "a\n<!-- band plans -->{{NAME}}" << "riga 2: la banda PLANS non è chiusa";
    QTest::newRow("wrong end") << "<!-- band plans -->\n<!-- end subjects -->" << "riga 2: <!-- end subjects -->";
    QTest::newRow("unknown marker") << "{{ drop table }}" << "segnaposto sconosciuto";
    QTest::newRow("unknown value") << "{{@segreto}}" << "valore sconosciuto @segreto";
    QTest::newRow("unknown dataset") << "<!-- band other -->x<!-- end other -->" << "non ha i dati OTHER";
    QTest::newRow("unknown field") << "<!-- band plans -->{{NOME}}<!-- end plans -->" << "non hanno il campo NOME";
    QTest::newRow("field outside bands") << "{{NAME}}" << "fuori da ogni banda";
  }
  void malformedTemplatesAreRefused() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
      TZfReportService::Html(report(QStringLiteral("rotta"), text), connection.get());
      QFAIL("a malformed template was filled");
    } catch (const EZfError &e) {
      QVERIFY2(e.Message().contains(message), qPrintable(e.Message()));
    }
  }

  // Hostile templates: each ends, without a crash and within its time, in a message that says what is wrong.
  void hostileTemplatesEndInAMessage_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("message");
    const auto nested = [](const char *open, const char *close, int n) {
      return QByteArray(open).repeated(n) + "x" + QByteArray(close).repeated(n);
    };
    QTest::newRow("3000 nested tables") << nested("<table><tr><td>", "</td></tr></table>", 3000) << QString()
                                        << "più di 4 tabelle una dentro l'altra";
    QTest::newRow("20 nested tables") << nested("<table><tr><td>", "</td></tr></table>", 20) << QString()
                                      << "più di 4 tabelle una dentro l'altra";
    QTest::newRow("5000 nested divs") << nested("<div>", "</div>", 5000) << QString() << "annidati più di 64 volte";
    QTest::newRow("100000 divs") << QByteArray("<div>x</div>").repeated(100000) << QString()
                                 << "troppo lunga per esso (100000 elementi";
    QTest::newRow("huge") << QByteArray("<p>").append(QByteArray(3 * 1024 * 1024, 'x')) << QString()
                          << "il modello è troppo grande";
    QTest::newRow("binary") << QByteArray("<p>abc\0def</p>", 14) << QString() << "carattere binario";
    QTest::newRow("not UTF-8") << QByteArray("<p>\xff\xfe\x00\x01</p>", 11) << QString() << "carattere binario";
    QTest::newRow("missing field, no rows") << QByteArray("<!-- band plans -->{{NOME}}<!-- end plans -->")
                                            << "WHERE 1 = 0" << "non hanno il campo NOME";
    QTest::newRow("missing detail field, no rows")
        << QByteArray("<!-- band plans -->{{NAME}}<!-- band subjects -->{{ORE}}<!-- end subjects --><!-- end plans -->")
        << "WHERE 1 = 0" << "non hanno il campo ORE";
    QTest::newRow("missing total, no rows") << QByteArray("{{sum subjects.PESO}}") << "WHERE 1 = 0"
                                            << "non hanno il campo PESO";
  }
  void hostileTemplatesEndInAMessage() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, filter);
    QFETCH(QString, message);
    TZfReportDef r = report(QStringLiteral("ostile"), QString(), filter);
    QFile file(r.shippedTemplate);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    const QString pdf = dir.filePath(QStringLiteral("ostile.pdf"));
    QElapsedTimer timer;
    timer.start();
    try {
      TZfReportService::WritePdf(r, connection.get(), pdf);
      QFAIL("a hostile template was printed");
    } catch (const EZfError &e) {
      QVERIFY2(e.Message().contains(message), qPrintable(e.Message().left(300)));
    }
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!QFile::exists(pdf) && !QFile::exists(pdf + QStringLiteral(".partial")));
  }

  // Within the bounds, a body for Qt's rich-text engine is laid out in a short time.
  void boundedRichTextIsLaidOutInTime_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("4 nested tables") << QByteArray("<table><tr><td>").repeated(4) + "x" +
                                            QByteArray("</td></tr></table>").repeated(4);
    QTest::newRow("19000 divs") << QByteArray("<div>x</div>").repeated(19000);
    QTest::newRow("table of 9000 rows in a style") << QByteArray("<table style=\"color: black\">") +
                                                         QByteArray("<tr><td>x</td></tr>").repeated(9000) +
                                                         QByteArray("</table>");
    QTest::newRow("60 nested divs") << QByteArray("<div>").repeated(60) + "x" + QByteArray("</div>").repeated(60);
  }
  void boundedRichTextIsLaidOutInTime() {
    QFETCH(QByteArray, bytes);
    TZfReportDef r = report(QStringLiteral("ammessa"), QString());
    QFile file(r.shippedTemplate);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    const QString pdf = dir.filePath(QStringLiteral("ammessa.pdf"));
    QElapsedTimer timer;
    timer.start();
    TZfReportService::WritePdf(r, connection.get(), pdf);
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(QFileInfo(pdf).size() > 0);
  }

  void theUsersCopyOfATemplateComesFirst() {
    const TZfReportDef r = report(QStringLiteral("propria"), QStringLiteral("<!-- band plans -->[{{NAME}}]<!-- end plans -->"));
    QCOMPARE(TZfReportService::TemplatePath(r), r.shippedTemplate);
    const QString own = TZfReportService::UserTemplateFolder(QStringLiteral("TST")) + QStringLiteral("/propria.html");
    write(own, QStringLiteral("<!-- band plans -->({{NAME}})<!-- end plans -->"));
    QCOMPARE(TZfReportService::TemplatePath(r), own);
    QVERIFY(TZfReportService::Html(r, connection.get()).contains(QStringLiteral("(TECNICO)")));
    QFile::remove(own);
    QVERIFY(TZfReportService::Html(r, connection.get()).contains(QStringLiteral("[TECNICO]")));
  }

  // The program and the admin tool read the user's templates from one folder, whatever their own names.
  void bothProgramsShareTheTemplateFolder() {
    const QString name = QCoreApplication::applicationName();
    const QString organisation = QCoreApplication::organizationName();
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                             QStringLiteral("/Segreteria/stampe/QVR");
    QCoreApplication::setOrganizationName(QStringLiteral("Segreteria"));
    QCoreApplication::setApplicationName(QStringLiteral("segreteria"));
    QCOMPARE(TZfReportService::UserTemplateFolder(QStringLiteral("qvr")), expected);
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("segreteria-admin"));
    QCOMPARE(TZfReportService::UserTemplateFolder(QStringLiteral("qvr")), expected);
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(name);
  }

  // The partial file a killed run left is removed by the next one; one that another run still writes stays.
  void leftoverPartialFilesAreRemoved() {
    const QString killed = dir.filePath(QStringLiteral("interrotta.pdf.partial"));
    const QString running = dir.filePath(QStringLiteral("in-corso.pdf.partial"));
    write(killed, QStringLiteral("%PDF-1.4 mezzo file"));
    write(running, QStringLiteral("%PDF-1.4 in scrittura"));
    QProcess writer;
    writer.setStandardInputFile(running);
    writer.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(writer.waitForStarted());
    QTRY_VERIFY(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/0").arg(writer.processId())) ==
                QFileInfo(running).canonicalFilePath());
    TZfReportService::WritePdf(report(QStringLiteral("piani"), QString::fromUtf8(planTemplate)), connection.get(),
                               dir.filePath(QStringLiteral("altra.pdf")));
    QVERIFY(!QFile::exists(killed));
    QVERIFY(QFile::exists(running));
    writer.kill();
    writer.waitForFinished();
  }

  void pdfHoldsTheRowsTheHeaderAndThePages() {
    const QString file = dir.filePath(QStringLiteral("piani.pdf"));
    TZfReportService::WritePdf(report(QStringLiteral("piani"), QString::fromUtf8(planTemplate)), connection.get(),
                               file);
    QVERIFY(!QFile::exists(file + QStringLiteral(".partial")));
    const QString text = ZfTestPdfText(file);
    QVERIFY2(text.contains(QStringLiteral("LICEO <SCIENTIFICO>")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("MATEMATICA")));
    QVERIFY(text.contains(QStringLiteral("Totale TECNICO: 6 ore")));
    QVERIFY(text.contains(QStringLiteral("Pagina 1 di 1")));
    QVERIFY(text.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
  }

  void manyRowsMakeManyPages() {
    QString rows = QStringLiteral("<!-- band plans -->");
    for (int i = 0; i < 60; ++i) rows += QStringLiteral("<p>{{NAME}} riga %1</p>").arg(i);
    rows += QStringLiteral("<!-- end plans -->");
    const QString file = dir.filePath(QStringLiteral("lunga.pdf"));
    TZfReportService::WritePdf(report(QStringLiteral("lunga"), rows), connection.get(), file);
    const QString text = ZfTestPdfText(file);
    QVERIFY2(text.contains(QStringLiteral("Pagina 2 di")), qPrintable(text.left(400)));
    QVERIFY(text.contains(QStringLiteral("VUOTO riga 59")));
  }

  void aReportWithNoRowsSaysSo() {
    const QString file = dir.filePath(QStringLiteral("nulla.pdf"));
    TZfReportService::WritePdf(report(QStringLiteral("nulla"), QStringLiteral("<!-- band plans -->{{NAME}}<!-- end plans -->"),
                                      QStringLiteral("WHERE ID < 0")),
                               connection.get(), file);
    QVERIFY(ZfTestPdfText(file).contains(QStringLiteral("Nessun dato da stampare.")));
  }

  // The data of a report as tables: a master's rows as they are, a detail's rows of every master row, led by the
  // master's key; CSV one file per dataset, XLSX one sheet each.
  void theDataOfAReportAreExported() {
    const TZfReportDef piani = report(QStringLiteral("piani"), QString::fromUtf8(planTemplate));
    const QString csv = dir.filePath(QStringLiteral("dati.csv"));
    QCOMPARE(TZfReportService::WriteData(piani, connection.get(), csv),
             QStringList({dir.filePath(QStringLiteral("dati-plans.csv")), dir.filePath(QStringLiteral("dati-subjects.csv"))}));
    const auto text = [](const QString &path) {
      QFile f(path);
      f.open(QIODevice::ReadOnly);
      return QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    };
    QCOMPARE(text(dir.filePath(QStringLiteral("dati-plans.csv"))),
             QStringList({"ID;NAME", "1;LICEO <SCIENTIFICO>", "2;TECNICO", "3;VUOTO"}));
    QCOMPARE(text(dir.filePath(QStringLiteral("dati-subjects.csv"))),
             QStringList({"PLANS.ID;NAME;HOURS;FROM_DAY;WEIGHT", "1;MATEMATICA;5;01/09/2024;1,50", "1;FISICA;3;;2,25",
                          "2;INFORMATICA;6;;"}));
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) QSKIP("unzip is missing");
    const QString xlsx = dir.filePath(QStringLiteral("dati.xlsx"));
    TZfReportService::WriteData(piani, connection.get(), xlsx);
    const auto member = [&xlsx](const char *name) {
      QProcess unzip;
      unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QLatin1String(name)});
      unzip.waitForFinished(30000);
      return QString::fromUtf8(unzip.readAllStandardOutput());
    };
    const QString book = member("xl/workbook.xml");
    QVERIFY2(book.contains(QLatin1String("name=\"plans\"")) && book.contains(QLatin1String("name=\"subjects\"")),
             qPrintable(book));
    QCOMPARE(member("xl/worksheets/sheet2.xml").count(QLatin1String("<row ")), 4);
  }

  // A detail linked to its master is read in one statement for the whole master set and prints what the detail
  // reopened by the master's scroll prints: dates, decimals, NULLs and a master without detail rows alike.
  void aLinkedDetailIsReadOnceForTheWholeMasterSet() {
    const TZfReportDef scrolled = report(QStringLiteral("piani"), QString::fromUtf8(planTemplate));
    const QString byScroll = TZfReportService::Html(scrolled, QString());
    TZfReportDef linked = scrolled;
    linked.links = {{QStringLiteral("subjects"), QStringLiteral("plans"),
                     {{QStringLiteral("PLAN"), QStringLiteral("plans"), QStringLiteral("ID")}}}};
    const auto followed = plans.AfterScroll;
    const auto restore = qScopeGuard([&] { plans.AfterScroll = followed; });
    plans.AfterScroll = nullptr;
    TZfStatementCounts &counts = connection->Counts();
    const qint64 before = counts.executes;
    QCOMPARE(TZfReportService::Html(linked, QString()), byScroll);
    QCOMPARE(counts.executes - before, 2);  // the plans, and the subjects of every plan
    QVERIFY(byScroll.contains(QStringLiteral("Piano senza materie.")));
    QVERIFY(byScroll.contains(QStringLiteral("peso 3,75")));
  }

  // A report that takes long to lay out shows its progress, and "Interrompi" stops it with no file written.
  void interrompiStopsALongReportAndLeavesNoFile() {
    QVERIFY(longTemplate().size() < 2 * 1024 * 1024);
    const QString html = TZfReportService::Html(longReport(), connection.get());
    TfmZfReportPreview preview(QStringLiteral("Stampa lunga"), QString(), html);
    TZfScriptedInteraction script;
    const QString file = dir.filePath(QStringLiteral("interrotta.pdf"));
    script.QueueFileName(file);
    QString shownStep;
    QTimer press;
    pressInterrompi(press, shownStep);
    preview.acSavePdf->trigger();
    QVERIFY2(!shownStep.isEmpty(), "the progress window was never shown");
    QVERIFY2(shownStep.contains(QStringLiteral("pagina")) || shownStep.contains(QStringLiteral("Impaginazione")),
             qPrintable(shownStep));
    QCOMPARE(script.MessageTexts(), QStringList{QStringLiteral("Stampa interrotta: non è stato scritto nessun file.")});
    QVERIFY(!QFile::exists(file));
    QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.partial")}).isEmpty());
  }

  // The preview's pages are laid out before it shows: "Interrompi" there shows no preview, and says so.
  void interrompiStopsThePreviewBeforeItShows() {
    TZfReportService::Unregister(QStringLiteral("TST"));
    TZfReportService::Register(longReport());
    qqoZfGlobConn = connection.get();
    const auto restore = qScopeGuard([] {
      qqoZfGlobConn = nullptr;
      TZfReportService::Unregister(QStringLiteral("TST"));
    });
    TZfScriptedInteraction script;
    bool shown = false;
    script.QueueModal([&](QDialog *d) {
      shown = qobject_cast<TfmZfReportPreview *>(d) != nullptr;
      return IDOK;
    });
    QString shownStep;
    QTimer press;
    pressInterrompi(press, shownStep);
    TZfAttReport command;
    command.SetCodAppl(QStringLiteral("TST"));
    command.Execute();
    QVERIFY(!shown);
    QCOMPARE(script.PendingAnswers(), 1);
    QVERIFY2(shownStep.contains(QStringLiteral("Impaginazione")), qPrintable(shownStep));
    QCOMPARE(script.MessageTexts(), QStringList{QStringLiteral("Stampa interrotta: non è stato scritto nessun file.")});
    for (QWidget *w : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<TfmZfReportPreview *>(w));
  }

  // Paging through the preview paints the layout made before it showed; a printer of another resolution has the
  // pages laid out again, once, and the preview shows them as they print.
  void thePreviewPaintsTheLayoutItWasShownWith() {
    QString rows = QStringLiteral("<!-- band plans -->");
    for (int i = 0; i < 60; ++i) rows += QStringLiteral("<p>{{NAME}} riga %1</p>").arg(i);
    rows += QStringLiteral("<!-- end plans -->");
    TZfReportService::Unregister(QStringLiteral("TST"));
    TZfReportService::Register(report(QStringLiteral("righe"), rows));
    qqoZfGlobConn = connection.get();
    const auto restore = qScopeGuard([] {
      qqoZfGlobConn = nullptr;
      TZfReportService::Unregister(QStringLiteral("TST"));
    });
    const QString printed = dir.filePath(QStringLiteral("stampata.pdf"));
    TZfScriptedInteraction script;
    int pages = 0, shownLayouts = -1, pagedLayouts = -1, printedLayouts = -1, pagesAfterPrint = 0, lastLayouts = -1;
    script.QueueModal([&](QDialog *d) {
      auto *preview = qobject_cast<TfmZfReportPreview *>(d);
      if (!preview) return IDCANCEL;
      shownLayouts = preview->LayoutCount();
      pages = preview->PageCount();
      preview->acLastPage->trigger();
      preview->acFirstPage->trigger();
      pagedLayouts = preview->LayoutCount();
      preview->acPrint->trigger();
      printedLayouts = preview->LayoutCount();
      pagesAfterPrint = preview->PageCount();
      lastLayouts = preview->LayoutCount();
      return IDOK;
    });
    // The print dialog: the user picks a printer of another resolution.
    script.QueueModal([&](QDialog *d) {
      auto *dialog = qobject_cast<QPrintDialog *>(d);
      if (!dialog) return IDCANCEL;
      dialog->printer()->setOutputFileName(printed);
      dialog->printer()->setResolution(300);
      return IDOK;
    });
    TZfAttReport command;
    command.SetCodAppl(QStringLiteral("TST"));
    command.Execute();
    QCOMPARE(script.PendingAnswers(), 0);
    QVERIFY(script.MessageTexts().isEmpty());
    QCOMPARE(shownLayouts, 1);
    QVERIFY(pages > 1);
    QCOMPARE(pagedLayouts, 1);
    QCOMPARE(printedLayouts, 2);
    QCOMPARE(pagesAfterPrint, pages);
    QCOMPARE(lastLayouts, 2);
    const QString text = ZfTestPdfText(printed);
    QVERIFY2(text.contains(QStringLiteral("Pagina %1 di %1").arg(pages)), qPrintable(text.left(400)));
    QVERIFY(text.contains(QStringLiteral("VUOTO riga 59")));
  }

  // A preview shown without its pages laid out lays them out as it paints: a body that cannot be laid out closes it
  // with the reason, and nothing is thrown through the preview widget's painting.
  void aPreviewThatCannotBeLaidOutClosesAndSaysWhy() {
    TZfScriptedInteraction script;
    TfmZfReportPreview preview(QStringLiteral("Ostile"), QString(), QStringLiteral("<div>x</div>").repeated(100000));
    preview.show();
    QVERIFY(preview.isVisible());
    QTRY_VERIFY(!preview.isVisible());
    QCOMPARE(script.MessageTexts().size(), 1);
    QVERIFY2(script.MessageTexts().first().contains(QStringLiteral("troppo lunga per esso (100000 elementi")),
             qPrintable(script.MessageTexts().first()));
    QCOMPARE(preview.PageCount(), 0);
  }

  void theReportCommandListsAndPreviews() {
    TZfScriptedInteraction script;
    TZfAttReport command;
    command.SetCodAppl(QStringLiteral("NESSUNA"));
    command.Execute();
    QCOMPARE(script.MessageTexts(), QStringList{QStringLiteral("Nessuna stampa disponibile per l'applicazione NESSUNA.")});

    TZfReportService::Unregister(QStringLiteral("TST"));
    TZfReportService::Register(report(QStringLiteral("piani"), QString::fromUtf8(planTemplate)));
    TZfReportService::Register(report(QStringLiteral("elenco"), QStringLiteral("<!-- band plans -->{{NAME}}<br><!-- end plans -->")));
    QCOMPARE(TZfReportService::Reports(QStringLiteral("tst")).size(), 2);
    const QString file = dir.filePath(QStringLiteral("dall-anteprima.pdf"));
    qqoZfGlobConn = connection.get();
    int pages = 0;
    script.QueueModal([](QDialog *d) {
      auto *chooser = qobject_cast<TfmZfReportChooser *>(d);
      if (!chooser) return IDCANCEL;
      chooser->lbReports->setCurrentRow(1);
      return IDOK;
    });
    script.QueueModal([&](QDialog *d) {
      auto *preview = qobject_cast<TfmZfReportPreview *>(d);
      if (!preview) return IDCANCEL;
      pages = preview->PageCount();
      preview->acSavePdf->trigger();
      preview->acExportData->trigger();
      return IDOK;
    });
    script.QueueFileName(file);
    const QString data = dir.filePath(QStringLiteral("dall-anteprima.csv"));
    script.QueueFileName(data);
    command.SetCodAppl(QStringLiteral("TST"));
    command.Execute();
    qqoZfGlobConn = nullptr;
    QCOMPARE(script.PendingAnswers(), 0);
    QCOMPARE(pages, 1);
    const QString text = ZfTestPdfText(file);
    QVERIFY2(text.contains(QStringLiteral("TECNICO")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Totale")));  // the second report, not the first
    QFile exported(dir.filePath(QStringLiteral("dall-anteprima-plans.csv")));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(exported.readAll()).contains(QStringLiteral("2;TECNICO\r\n")));
  }
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
