// The report's own page layout: which markup it takes (anything else goes to Qt's rich text), and what it does
// with long tables, headings at the foot of a page, words wider than their column and rows taller than a page.
#include "../support/ZfTestPdf.h"

#include "host/report/ZfReportBody.h"
#include "host/report/ZfReportMarkup.h"
#include "host/report/ZfReportPages.h"
#include "host/report/ZfReportRichText.h"
#include "host/report/ZfReportService.h"

#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text of every page of the HTML printed as a report, a page each.
QStringList printedPages(const QString &html, int *pageCount = nullptr) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("r.pdf"));
  {
    QPdfWriter writer(file);
    writer.setResolution(300);
    const int pages = TZfReportService::Paint(QStringLiteral("Prova"), QStringLiteral("Scuola"), html, &writer);
    if (pageCount) *pageCount = pages;
  }
  QStringList pages = ZfTestPdfText(file).split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

QString rows(int count, const QString &pattern) {
  QString out;
  for (int i = 0; i < count; ++i) out += pattern.arg(i);
  return out;
}

}  // namespace

class TestReportPages : public QObject {
  Q_OBJECT

 private slots:
  void whatThePlainMarkupTakes_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("plain");
    QTest::newRow("template") << QStringLiteral(
        "<!-- c --><h1>T</h1><h2>Classe 1A &mdash; 2024</h2><p>Sede &middot; <b>A</b> <i>x</i></p>"
        "<table width=\"100%\"><tr><th>Materia</th><th>Ore</th></tr><tr><td>A<br>B</td><td>4</td></tr>"
        "<tr><td colspan=\"2\"><b>Totale</b></td></tr></table>")
                              << true;
    QTest::newRow("text outside blocks") << QStringLiteral("testo <b>libero</b><br>e altro") << true;
    QTest::newRow("numeric entities") << QStringLiteral("<p>&#233;&#x20AC;</p>") << true;
    QTest::newRow("html and body") << QStringLiteral("<html><body><p>x</p></body></html>") << true;
    QTest::newRow("style") << QStringLiteral("<p style=\"color:red\">x</p>") << false;
    QTest::newRow("image") << QStringLiteral("<p><img src=\"logo.png\"></p>") << false;
    QTest::newRow("font") << QStringLiteral("<font color=red>x</font>") << false;
    QTest::newRow("border") << QStringLiteral("<table border=\"1\"><tr><td>x</td></tr></table>") << false;
    QTest::newRow("nested table")
        << QStringLiteral("<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>") << false;
    QTest::newRow("paragraph in a cell") << QStringLiteral("<table><tr><td><p>x</p></td></tr></table>") << false;
    QTest::newRow("text between rows") << QStringLiteral("<table>x<tr><td>y</td></tr></table>") << false;
    QTest::newRow("unknown entity") << QStringLiteral("<p>&hearts;</p>") << false;
    QTest::newRow("comment left open") << QStringLiteral("<p>x</p><!-- y") << false;
    QTest::newRow("table left open") << QStringLiteral("<table><tr><td>x") << false;
    QTest::newRow("wrong closing") << QStringLiteral("<h2>x</h3>") << false;
  }

  void whatThePlainMarkupTakes() {
    QFETCH(QString, html);
    QFETCH(bool, plain);
    QCOMPARE(TZfReportMarkup::Parse(html).has_value(), plain);
    QImage page(800, 1100, QImage::Format_RGB32);
    const std::unique_ptr<TZfReportBody> body = TZfReportBody::Layout(html, &page, QSizeF(800, 1100));
    QCOMPARE(dynamic_cast<TZfReportPages *>(body.get()) != nullptr, plain);
    QCOMPARE(dynamic_cast<TZfReportRichText *>(body.get()) != nullptr, !plain);
  }

  void theMarkupAsParsed() {
    const auto markup = TZfReportMarkup::Parse(QStringLiteral(
        "<h2>Classe &lt;1A&gt; &amp; altre</h2>\n<table width=\"100%\">\n<tr><th>Nome</th><th>Ore</th></tr>\n"
        "<tr><td>ROSSI<br>BIANCHI</td><td><b>4</b></td></tr><tr><td colspan=\"2\">fine</td></tr>\n</table>"));
    QVERIFY(markup);
    QCOMPARE(markup->blocks.size(), 2);
    const TZfReportBlock &heading = markup->blocks[0];
    QCOMPARE(heading.kind, TZfReportBlock::Heading);
    QCOMPARE(heading.level, 2);
    QCOMPARE(heading.runs.size(), 1);
    QCOMPARE(heading.runs[0].text, QStringLiteral("Classe <1A> & altre"));
    QVERIFY(heading.runs[0].bold);
    const TZfReportBlock &table = markup->blocks[1];
    QCOMPARE(table.kind, TZfReportBlock::Table);
    QVERIFY(table.fullWidth);
    QCOMPARE(table.rows.size(), 3);
    QVERIFY(table.rows[0][0].header);
    QVERIFY(table.rows[0][0].runs[0].bold);
    const TZfReportCell &names = table.rows[1][0];
    QCOMPARE(names.runs.size(), 3);
    QCOMPARE(names.runs[0].text, QStringLiteral("ROSSI"));
    QVERIFY(names.runs[1].lineBreak);
    QCOMPARE(names.runs[2].text, QStringLiteral("BIANCHI"));
    QVERIFY(!names.runs[0].bold);
    QVERIFY(table.rows[1][1].runs[0].bold);
    QCOMPARE(table.rows[2][0].colspan, 2);
  }

  void aCharacterTheFontLacksGoesToRichText() {
    QImage page(800, 1100, QImage::Format_RGB32);
    const QString html = QStringLiteral("<p>Scuola \u4e00</p>");
    QVERIFY(TZfReportMarkup::Parse(html));
    QVERIFY(dynamic_cast<TZfReportRichText *>(TZfReportBody::Layout(html, &page, QSizeF(800, 1100)).get()));
  }

  void richTextStillPrints() {
    const QStringList pages =
        printedPages(QStringLiteral("<p style=\"color: #800000\">Riga in rosso</p><p>Seconda riga</p>"));
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages[0].contains(QStringLiteral("Riga in rosso")), qPrintable(pages[0]));
    QVERIFY(pages[0].contains(QStringLiteral("Seconda riga")));
    QVERIFY(pages[0].contains(QStringLiteral("Pagina 1 di 1")));
  }

  void aLongTableRepeatsItsHeaderOnEveryPage() {
    int count = 0;
    const QStringList pages = printedPages(
        QStringLiteral("<h1>Elenco</h1><table width=\"100%\"><tr><th>Cognome e nome</th><th>Classe</th></tr>") +
            rows(300, QStringLiteral("<tr><td>ALUNNO %1</td><td>1A</td></tr>")) + QStringLiteral("</table>"),
        &count);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    QCOMPARE(pages.size(), count);
    int next = 0;
    for (const QString &page : pages) {
      QCOMPARE(page.count(QStringLiteral("Cognome e nome")), 1);
      QVERIFY(page.indexOf(QStringLiteral("Cognome e nome")) < page.indexOf(QStringLiteral("ALUNNO")));
      // Every row once, in order, none lost between pages.
      for (qsizetype at = page.indexOf(QStringLiteral("ALUNNO ")); at >= 0;
           at = page.indexOf(QStringLiteral("ALUNNO "), at + 1)) {
        const QString number = page.mid(at + 7).section(QLatin1Char(' '), 0, 0).trimmed();
        QCOMPARE(number, QString::number(next));
        ++next;
      }
    }
    QCOMPARE(next, 300);
  }

  void aHeadingStaysWithWhatFollows() {
    // Paragraphs fill the first page nearly to its foot; the heading and its table go on to the next together.
    for (int filler = 40; filler <= 60; filler += 2) {
      const QStringList pages = printedPages(
          rows(filler, QStringLiteral("<p>Riempitivo %1</p>")) +
          QStringLiteral("<h2>Docenti</h2><table><tr><th>Materia</th></tr><tr><td>MATEMATICA</td></tr></table>"));
      const auto pageOf = [&](const QString &text) {
        for (int i = 0; i < pages.size(); ++i)
          if (pages[i].contains(text)) return i;
        return -1;
      };
      QVERIFY(pageOf(QStringLiteral("Docenti")) >= 0);
      QCOMPARE(pageOf(QStringLiteral("Materia")), pageOf(QStringLiteral("Docenti")));
      QCOMPARE(pageOf(QStringLiteral("MATEMATICA")), pageOf(QStringLiteral("Docenti")));
    }
  }

  void aWordWiderThanItsColumnIsCutNotLost() {
    const QString word = rows(150, QStringLiteral("ab%1"));
    const QStringList pages =
        printedPages(QStringLiteral("<table width=\"100%\"><tr><td>") + word + QStringLiteral("</td></tr></table>"));
    QCOMPARE(pages.size(), 1);
    QStringList parts;
    for (const QString &line : pages[0].split(QLatin1Char('\n')))
      if (line.contains(QStringLiteral("ab"))) parts << line.trimmed();
    QVERIFY2(parts.size() > 1, qPrintable(pages[0]));
    QCOMPARE(parts.join(QString()), word);
  }

  void aRowTallerThanAPageIsCutAcrossPages() {
    int count = 0;
    const QStringList pages = printedPages(
        QStringLiteral("<table><tr><td>") + rows(150, QStringLiteral("docente %1<br>")) +
            QStringLiteral("</td><td>fine</td></tr></table><p>Dopo la tabella</p>"),
        &count);
    QVERIFY2(count >= 2, qPrintable(QString::number(count)));
    const QString all = pages.join(QLatin1Char('\n'));
    qsizetype at = 0;
    for (int i = 0; i < 150; ++i) {
      at = all.indexOf(QRegularExpression(QStringLiteral("docente %1(?!\\d)").arg(i)), at);
      QVERIFY2(at >= 0, qPrintable(QStringLiteral("docente %1").arg(i)));
    }
    QVERIFY(all.indexOf(QStringLiteral("Dopo la tabella")) > at);
  }
};

QTEST_MAIN(TestReportPages)
#include "tst_reportPages.moc"
