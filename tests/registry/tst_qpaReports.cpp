// The registry's reports on a copy of the demo school with some history added: a pupil whose residence moved (the
// old one ended), a pupil whose relations all ended (no guardian left), an ended relation and a removed one. Each
// report's PDF is checked against independent queries; the certificates come from the registry window, one page a
// pupil selected, through the preview.
#include "../support/ZfTestAdmin.h"
#include "../support/ZfTestPdf.h"
#include "qpaTestWindow.h"

#include "host/data/ZfGlobalValuesManager.h"
#include "host/report/ZfReportChooser.h"
#include "host/report/ZfReportPreview.h"
#include "host/report/ZfReportService.h"
#include "registry/reports/qpaMRptDataSets.h"
#include "registry/reports/qpaRptReports.h"
#include "registry/reports/qpaURptQueryText.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QScopeGuard>
#include <QStandardPaths>
#include <tuple>

using namespace qpaTestWindow;

namespace {

const QString legalSentence = QStringLiteral(
    "Il presente certificato non può essere prodotto agli organi della pubblica amministrazione o ai privati "
    "gestori di pubblici servizi.");

QString words(const QString &text) { return text.simplified(); }

// The statement with its "?" made named parameters :p0, :p1, ... bound in order.
TZfQuery *prepared(TZfQuery &q, const QString &sql, const QVariantList &args) {
  QString named;
  int n = 0;
  for (QChar ch : sql) named += ch == QLatin1Char('?') ? QStringLiteral(":p%1").arg(n++) : QString(ch);
  q.SetSQL(named);
  for (int i = 0; i < args.size(); ++i) q.ParamByName(QStringLiteral("p%1").arg(i)).SetValue(args[i]);
  return &q;
}

QStringList column(TZfSQLConnection *c, const QString &sql, const QVariantList &args = {}) {
  TZfQuery q(c);
  if (sql.contains(QLatin1Char('?'))) {
    prepared(q, sql, args);
  } else {
    q.SetSQL(sql);
    for (int i = 0; i < args.size(); ++i) q.Params().at(size_t(i)).SetValue(args[i]);
  }
  QStringList values;
  for (q.Open(); !q.Eof(); q.Next()) values << q.Fields(0).AsString();
  return values;
}

// The pupils placed now in a class of the institute and year (the report's own rule, written again here).
const char *pupilsOfYear =
    "SELECT s.iAnaId FROM TSIT_SITUAZIONI s JOIN TCLSPST cp ON cp.iClsPstId = s.iClsPstId AND cp.dDelete IS NULL "
    "JOIN TCLS_CLASSI k ON k.iClsId = cp.iClsId AND k.dDelete IS NULL JOIN TANS_ANNISCOLAST y ON k.dStart BETWEEN "
    "y.dAnsZefroInizio AND y.dAnsZefroFine WHERE s.iSitOrdine = 1 AND k.iDwgId = :dwg AND y.iAnsId = :ans";

}  // namespace

class TestQpaReports : public QObject {
  Q_OBJECT

  std::unique_ptr<DemoDatabase> db;
  std::unique_ptr<Module> module;
  QTemporaryDir dir;
  int institute = 0;
  int year = 0;
  int moved = 0;      // two residences over time, the first ended
  int orphan = 0;     // every relation ended: no guardian
  int grandpa = 0;    // relative of `moved` through an ended relation
  int removed = 0;    // relative of `moved` through a removed relation
  QString oldStreet = QStringLiteral("Vicolo Vecchio 1");
  QString newStreet = QStringLiteral("Via Nuova 22");
  QString oldDomicile = QStringLiteral("Via del Domicilio Vecchio 3");
  QString newDomicile = QStringLiteral("Via del Domicilio Nuovo 4");
  QString endedMailing = QStringLiteral("Via del Recapito Chiuso 5");

  TZfSQLConnection *c() const { return module->connection.get(); }
  QVariant value(const QString &sql, const QVariantList &args = {}) const {
    const QStringList found = column(c(), sql, args);
    return found.isEmpty() ? QVariant() : QVariant(found.first());
  }
  int scalar(const QString &sql, const QVariantList &args = {}) const { return value(sql, args).toInt(); }
  void exec(const QString &sql, const QVariantList &args = {}) const {
    TZfQuery q(c());
    prepared(q, sql, args)->ExecSQL();
  }
  QString name(int person) const {
    return value(QStringLiteral("SELECT sAnaCognome || ' ' || sAnaNome FROM TANA_ANAGRAFICHE WHERE iAnaId = ?"),
                 {person})
        .toString();
  }
  QList<int> pupils(int count) const {
    QList<int> found;
    for (const QString &id : column(c(), QString::fromLatin1(pupilsOfYear) + QStringLiteral(" ORDER BY s.iAnaId"),
                                    {institute, year}))
      if (found.size() < count && id.toInt() != orphan) found << id.toInt();
    return found;
  }
  QString report(const QString &name) const {
    const QString file = dir.filePath(name + QStringLiteral(".pdf"));
    TZfReportService::WritePdf(TZfReportService::Find(qpaRptCodAppl, name), c(), file);
    return ZfTestPdfText(file);
  }

  // The history: `moved` leaves the old residence for a new one; `orphan` loses every relation; `moved` has an
  // ended relation to one more relative and a removed one to another.
  void addHistory() {
    const QList<int> some = pupils(2);
    moved = some.at(0);
    orphan = some.at(1);
    exec(QStringLiteral("UPDATE TABT_ABITAZ SET sAbtIndirizzo = ? WHERE iAbtId IN (SELECT iAbtId FROM TANAABT WHERE "
                        "iAnaId = ?)"),
         {oldStreet, moved});
    // The old address is shared with the family in the demo: the move is the pupil's own.
    const int abt = scalar(QStringLiteral("SELECT MAX(iAbtId) + 1 FROM TABT_ABITAZ"));
    const int anaAbt = scalar(QStringLiteral("SELECT MAX(iAnaAbtId) + 1 FROM TANAABT"));
    const int abtLoc = scalar(QStringLiteral("SELECT MAX(iAbtLocId) + 1 FROM TABTLOC"));
    exec(QStringLiteral("UPDATE TABTLOC SET dEnd = CURRENT_DATE - 31 WHERE iAnaAbtId IN (SELECT iAnaAbtId FROM "
                        "TANAABT WHERE iAnaId = ?)"),
         {moved});
    exec(QStringLiteral("INSERT INTO TABT_ABITAZ (iAbtId, sAbtIndirizzo, iComCapId, dStart) SELECT ?, ?, iComCapId, "
                        "CURRENT_DATE - 30 FROM TABT_ABITAZ WHERE iAbtId = (SELECT MIN(iAbtId) FROM TANAABT WHERE "
                        "iAnaId = ?)"),
         {abt, newStreet, moved});
    exec(QStringLiteral("INSERT INTO TANAABT (iAnaAbtId, iAnaId, iAbtId, dStart) VALUES (?, ?, ?, CURRENT_DATE - 30)"),
         {anaAbt, moved, abt});
    exec(QStringLiteral("INSERT INTO TABTLOC (iAbtLocId, iAnaAbtId, iLocId, dStart) VALUES (?, ?, 1, CURRENT_DATE - "
                        "30)"),
         {abtLoc, anaAbt});
    // Two domiciles both open, the later one current; a mailing address that ended, with no other of its type.
    int key = abt + 1, link = anaAbt + 1, use = abtLoc + 1;
    for (const auto &[street, type, started, ended] :
         {std::tuple{oldDomicile, 2, 400, QVariant()}, std::tuple{newDomicile, 2, 10, QVariant()},
          std::tuple{endedMailing, 3, 300, QVariant(QDate::currentDate().addDays(-5))}}) {
      const QDate since = QDate::currentDate().addDays(-started);
      exec(QStringLiteral("INSERT INTO TABT_ABITAZ (iAbtId, sAbtIndirizzo, dStart) VALUES (?, ?, ?)"),
           {key, street, since});
      exec(QStringLiteral("INSERT INTO TANAABT (iAnaAbtId, iAnaId, iAbtId, dStart) VALUES (?, ?, ?, ?)"),
           {link, moved, key, since});
      exec(QStringLiteral("INSERT INTO TABTLOC (iAbtLocId, iAnaAbtId, iLocId, dStart, dEnd) VALUES (?, ?, ?, ?, ?)"),
           {use++, link++, type, since, ended});
      ++key;
    }
    exec(QStringLiteral("UPDATE TANAGPT SET dEnd = CURRENT_DATE - 1 WHERE iAnaId = ?"), {orphan});
    // Two adults of the demo who are nobody's relatives yet.
    const QStringList adults = column(
        c(), QStringLiteral("SELECT FIRST 2 a.iAnaId FROM TANA_ANAGRAFICHE a JOIN TANACAG ac ON ac.iAnaId = a.iAnaId AND "
                            "ac.iCagId = 3 WHERE NOT EXISTS (SELECT 1 FROM TANAGPT g WHERE g.iAnaId_P = a.iAnaId) "
                            "ORDER BY a.iAnaId"));
    grandpa = adults.at(0).toInt();
    removed = adults.at(1).toInt();
    const int gpt = scalar(QStringLiteral("SELECT MAX(iAnaGptId) + 1 FROM TANAGPT"));
    exec(QStringLiteral("INSERT INTO TANAGPT (iAnaGptId, iAnaId, iAnaId_P, iGptId, dEnd) VALUES (?, ?, ?, 5, "
                        "CURRENT_DATE - 100)"),
         {gpt, moved, grandpa});
    exec(QStringLiteral("INSERT INTO TANAGPT (iAnaGptId, iAnaId, iAnaId_P, iGptId, dDelete) VALUES (?, ?, ?, 6, "
                        "CURRENT_TIMESTAMP)"),
         {gpt + 1, moved, removed});
  }

  // Runs the registry window's print button on the selected rows: the report chosen by name, its preview driven.
  void printFromWindow(TfmAnaBase *window, const QString &reportName, const std::function<void(TfmZfReportPreview *)> &check) {
    module->answers.QueueModal([reportName](QDialog *d) {
      auto *chooser = qobject_cast<TfmZfReportChooser *>(d);
      if (!chooser) return IDCANCEL;
      const QList<TZfReportDef> reports = TZfReportService::Reports(qpaRptCodAppl);
      for (int i = 0; i < reports.size(); ++i)
        if (reports.at(i).name == reportName) chooser->lbReports->setCurrentRow(i);
      return IDOK;
    });
    module->answers.QueueModal([check](QDialog *d) {
      auto *preview = qobject_cast<TfmZfReportPreview *>(d);
      if (preview) check(preview);
      return IDOK;
    });
    window->acPrint->trigger();
  }

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void init() {
    db = std::make_unique<DemoDatabase>();
    module = std::make_unique<Module>(*db);
    xgvmGlobalVar.SetConnection(c());
    institute = scalar(QStringLiteral("SELECT MIN(iDwgId) FROM TCLS_CLASSI"));
    year = scalar(QStringLiteral("SELECT MAX(iAnsId) FROM TANS_ANNISCOLAST"));
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), institute);
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnsId"), year);
    addHistory();
    TZfReportService::SetPersons({});
    TZfReportService::SetAnswers({{QStringLiteral("protocollo"), QStringLiteral("321/C")}});
  }

  void cleanup() {
    TZfReportService::SetAnswers({});
    QDir(TZfReportService::UserTemplateFolder(qpaRptCodAppl)).removeRecursively();
    xgvmGlobalVar.SetConnection(nullptr);
    module.reset();
    db.reset();
  }

  void theModuleRegistersItsReports() {
    QStringList names;
    for (const TZfReportDef &r : TZfReportService::Reports(qpaRptCodAppl)) names << r.name;
    QCOMPARE(names, (QStringList{"iscrizione", "frequenza", "scheda", "genitori", "personale", "datimancanti"}));
  }

  void certificatesCarryTheLegalSentence_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("heading");
    QTest::newRow("iscrizione") << QStringLiteral("iscrizione") << QStringLiteral("CERTIFICATO DI ISCRIZIONE");
    QTest::newRow("frequenza") << QStringLiteral("frequenza") << QStringLiteral("CERTIFICATO DI FREQUENZA");
  }

  // The pupil, the class and school year, the site's ministry code and the protocol number, with the law's sentence.
  void certificatesCarryTheLegalSentence() {
    QFETCH(QString, report);
    QFETCH(QString, heading);
    TZfReportService::SetPersons({moved});
    const QString text = words(this->report(report));
    QVERIFY2(text.contains(legalSentence), qPrintable(text));
    QVERIFY(text.contains(heading));
    QVERIFY(text.contains(QStringLiteral("Prot. n. 321/C")));
    QVERIFY(text.contains(name(moved)));
    QVERIFY(text.contains(QStringLiteral("Il Dirigente Scolastico ____")));
    const QString expected = ZfTest::rows(
        c(), QStringLiteral("SELECT a.sAnaCodFiscale, v.sClsDesc, v.sClsAnnoScol, sed.sSedMecCod FROM TSIT_SITUAZIONI s "
                            "JOIN TCLSPST cp ON cp.iClsPstId = s.iClsPstId JOIN VCLS_CLASSI v ON v.iClsId = cp.iClsId "
                            "JOIN VSED_SEDI sed ON sed.iDwgSedId = v.iDwgSedId JOIN TANA_ANAGRAFICHE a ON a.iAnaId = "
                            "s.iAnaId JOIN TANS_ANNISCOLAST y ON v.dStart_Cls BETWEEN y.dAnsZefroInizio AND "
                            "y.dAnsZefroFine WHERE s.iSitOrdine = 1 AND y.iAnsId = %1 AND s.iAnaId = %2")
                     .arg(year)
                     .arg(moved));
    const QStringList parts = expected.split(QLatin1Char('|'));
    QCOMPARE(parts.size(), 4);
    QVERIFY(text.contains(parts[0]));
    QVERIFY(text.contains(QStringLiteral("classe %1").arg(parts[1])));
    QVERIFY(text.contains(QStringLiteral("anno scolastico %1").arg(parts[2])));
    QVERIFY(text.contains(QStringLiteral("codice meccanografico %1").arg(parts[3])));
  }

  // A certificate for each pupil selected in the list, one a page, the protocol typed before printing; the preview
  // zooms and proposes a file named after the report and the pupils.
  void theWindowPrintsOneCertificateAPageForTheSelectedPupils() {
    const int start = scalar(QStringLiteral("SELECT EXTRACT(YEAR FROM dAnsZefroInizio) FROM TANS_ANNISCOLAST WHERE "
                                            "iAnsId = ?"),
                             {year});
    TfmAnaBase *window = module->Open(PupilsOfYear(start));
    QVERIFY(window);
    TZfDBGrid *grid = window->frAnaSubject->grFrame;
    window->frAnaSubject->pcMain->setCurrentWidget(window->frAnaSubject->tsGrid);
    QApplication::processEvents();
    QVERIFY(grid->model()->rowCount() >= 3);
    int column = 0;
    while (grid->isColumnHidden(column)) ++column;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, column)).center());
    for (int row : {1, 2})
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                        grid->visualRect(grid->model()->index(row, column)).center());
    const QList<int> chosen = window->ReportPersons();
    QCOMPARE(chosen.size(), 3);
    TZfReportService::SetAnswers({});
    module->answers.QueueInput(QStringLiteral("77/2027"));
    const QString file = dir.filePath(QStringLiteral("dalla-finestra.pdf"));
    int pages = 0;
    QString proposed;
    printFromWindow(window, QStringLiteral("iscrizione"), [&](TfmZfReportPreview *preview) {
      pages = preview->PageCount();
      proposed = preview->ProposedFileName();
      preview->SavePdf(file);
    });
    QCOMPARE(module->answers.PendingAnswers(), 0);
    QCOMPARE(pages, 3);
    QCOMPARE(proposed, QStringLiteral("Certificato di iscrizione - 3 alunni.pdf"));
    const QString text = ZfTestPdfText(file);
    const QStringList pageTexts = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pageTexts.size(), 3);
    for (int i = 0; i < 3; ++i) {
      const QString page = words(pageTexts.at(i));
      QVERIFY(page.contains(legalSentence));
      QVERIFY(page.contains(QStringLiteral("Prot. n. 77/2027")));
      int named = 0;
      for (int person : chosen) named += page.contains(name(person)) ? 1 : 0;
      QCOMPARE(named, 1);
    }
  }

  // "Stampe" of the Anagrafe menu prints for the person current in the registry window.
  void theMenuPrintsForThePersonOfTheWindow() {
    const int start = scalar(QStringLiteral("SELECT EXTRACT(YEAR FROM dAnsZefroInizio) FROM TANS_ANNISCOLAST WHERE "
                                            "iAnsId = ?"),
                             {year});
    TfmAnaBase *window = module->Open(PupilsOfYear(start));
    QVERIFY(window);
    const int current = CurrentPerson(window);
    QVERIFY(current);
    QString proposed;
    int pages = 0;
    module->answers.QueueModal([](QDialog *d) {
      auto *chooser = qobject_cast<TfmZfReportChooser *>(d);
      if (!chooser) return IDCANCEL;
      chooser->lbReports->setCurrentRow(2);  // "Scheda anagrafica"
      return IDOK;
    });
    module->answers.QueueModal([&](QDialog *d) {
      if (auto *preview = qobject_cast<TfmZfReportPreview *>(d)) {
        proposed = preview->ProposedFileName();
        pages = preview->PageCount();
      }
      return IDOK;
    });
    module->att->xarReport->Execute();
    QCOMPARE(module->answers.PendingAnswers(), 0);
    QCOMPARE(pages, 1);
    QCOMPARE(proposed, QStringLiteral("Scheda anagrafica - %1.pdf").arg(name(current)));
  }

  // Cancelling the protocol number prints nothing: no preview opens.
  void cancellingTheProtocolPrintsNothing() {
    const int start = scalar(QStringLiteral("SELECT EXTRACT(YEAR FROM dAnsZefroInizio) FROM TANS_ANNISCOLAST WHERE "
                                            "iAnsId = ?"),
                             {year});
    TfmAnaBase *window = module->Open(PupilsOfYear(start));
    QVERIFY(window);
    TZfReportService::SetAnswers({});
    module->answers.QueueInputCancel();
    bool previewed = false;
    printFromWindow(window, QStringLiteral("frequenza"), [&](TfmZfReportPreview *) { previewed = true; });
    QVERIFY(!previewed);
    QCOMPARE(module->answers.PendingAnswers(), 1);  // the preview's, never asked for
    QVERIFY(module->answers.MessageTexts().isEmpty());
  }

  void thePreviewZooms_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<qreal>("factor");
    QTest::newRow("50%") << QStringLiteral("50%") << 0.5;
    QTest::newRow("200%") << QStringLiteral("200%") << 2.0;
    QTest::newRow("400%") << QStringLiteral("400%") << 4.0;
  }

  void thePreviewZooms() {
    QFETCH(QString, choice);
    QFETCH(qreal, factor);
    TZfReportService::SetPersons(pupils(2));
    const TZfReportDef def = TZfReportService::Find(qpaRptCodAppl, QStringLiteral("scheda"));
    TfmZfReportPreview preview(def.title, QString(), TZfReportService::Html(def, QString()));
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.PageCount(), 2);
    preview.cbZoom->setCurrentIndex(preview.cbZoom->findText(choice));
    QCOMPARE(preview.ZoomFactor(), factor);
    preview.cbZoom->setCurrentIndex(preview.cbZoom->findText(QStringLiteral("Adatta alla pagina")));
    const qreal page = preview.ZoomFactor();
    preview.cbZoom->setCurrentIndex(preview.cbZoom->findText(QStringLiteral("Adatta alla larghezza")));
    QVERIFY(preview.ZoomFactor() > page);
    preview.acNextPage->trigger();
    QCOMPARE(preview.CurrentPage(), 2);
    QVERIFY(!preview.acNextPage->isEnabled());
    preview.acFirstPage->trigger();
    QCOMPARE(preview.CurrentPage(), 1);
  }

  // The card holds the current residence only, the live relations only, and the person's own contacts.
  void theCardShowsWhatHoldsToday() {
    TZfReportService::SetPersons({moved});
    const QString text = words(report(QStringLiteral("scheda")));
    QVERIFY2(text.contains(newStreet), qPrintable(text));
    QVERIFY(!text.contains(oldStreet));
    QVERIFY(text.contains(newDomicile));
    QVERIFY(!text.contains(oldDomicile));
    QVERIFY(!text.contains(endedMailing));
    QVERIFY(!text.contains(name(grandpa)));
    QVERIFY(!text.contains(name(removed)));
    const QStringList relatives = column(
        c(), QStringLiteral("SELECT p.sAnaCognome || ' ' || p.sAnaNome FROM TANAGPT g JOIN TANA_ANAGRAFICHE p ON "
                            "p.iAnaId = g.iAnaId_P WHERE g.iAnaId = ? AND g.dEnd IS NULL AND g.dDelete IS NULL"),
        {moved});
    QVERIFY(!relatives.isEmpty());
    for (const QString &relative : relatives) QVERIFY2(text.contains(relative), qPrintable(relative));
    for (const QString &phone :
         column(c(), QStringLiteral("SELECT sTelTelefono FROM TTEL_TELEFONO WHERE iAnaId = ?"), {moved}))
      QVERIFY(text.contains(phone));
    const QString code =
        value(QStringLiteral("SELECT sAnaCagCode FROM TANACAG WHERE iAnaId = ? AND iCagId = 1"), {moved}).toString();
    QVERIFY(text.contains(QStringLiteral("Alunno ") + code));
  }

  // Every pupil of each class once, each live relative under the pupil, the orphan with none.
  void theFamilyListMatchesTheRegistry() {
    const QString text = words(report(QStringLiteral("genitori")));
    const int placed = scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(QString::fromLatin1(pupilsOfYear)),
                              {institute, year});
    int counted = 0;
    static const QRegularExpression total(QStringLiteral("Alunni: (\\d+)"));
    for (auto it = total.globalMatch(text); it.hasNext();) counted += it.next().captured(1).toInt();
    QCOMPARE(counted, placed);
    const int withoutRelatives = scalar(
        QStringLiteral("SELECT COUNT(*) FROM (%1) x WHERE NOT EXISTS (SELECT 1 FROM TANAGPT g JOIN TANA_ANAGRAFICHE p ON "
                       "p.iAnaId = g.iAnaId_P WHERE g.iAnaId = x.iAnaId AND g.dDelete IS NULL AND (g.dEnd IS NULL OR "
                       "g.dEnd >= CURRENT_DATE) AND p.dDelete IS NULL)")
            .arg(QString::fromLatin1(pupilsOfYear)),
        {institute, year});
    QVERIFY(withoutRelatives >= 1);
    QCOMPARE(int(text.count(QStringLiteral("nessun genitore o tutore"))), withoutRelatives);
    const qsizetype at = text.indexOf(name(orphan));
    QVERIFY(at >= 0);
    QVERIFY(text.mid(at, 120).contains(QStringLiteral("nessun genitore o tutore")));
    QVERIFY(!text.contains(name(grandpa)));
    // The e-mails marked for the school's communications, and no other, of the moved pupil's relatives.
    const QStringList marked = column(
        c(), QStringLiteral("SELECT e.sEmlEMail FROM TEML_EMAIL e JOIN TANAGPT g ON g.iAnaId_P = e.iAnaId WHERE g.iAnaId = "
                            "? AND g.dEnd IS NULL AND g.dDelete IS NULL AND EXISTS (SELECT 1 FROM TTETEML u WHERE u.iEmlId "
                            "= e.iEmlId AND u.iTetId = 1)"),
        {moved});
    for (const QString &mail : marked) QVERIFY2(text.contains(mail), qPrintable(mail));
  }

  void theStaffListIsTheInstitutesStaff() {
    const QString text = words(report(QStringLiteral("personale")));
    const QStringList staff = column(
        c(), QStringLiteral("SELECT ac.sAnaCagCode FROM TANAPER_PERSONALE per JOIN TANACAG ac ON ac.iAnaCagId = "
                            "per.iAnaCagId AND ac.iCagId = 3 JOIN TANA_ANAGRAFICHE a ON a.iAnaId = ac.iAnaId WHERE "
                            "a.dDelete IS NULL AND per.iDwgId IN (SELECT d.iDwgId FROM TDWG_DATAOWNERGRP d WHERE "
                            "d.iDwgId = ? OR (d.iDowId IS NULL AND d.iDowId_P = (SELECT iDowId_P FROM "
                            "TDWG_DATAOWNERGRP WHERE iDwgId = ?)))"),
        {institute, institute});
    QVERIFY(!staff.isEmpty());
    for (const QString &code : staff) QCOMPARE(int(text.count(code)), 1);
    QVERIFY(text.contains(QStringLiteral("Totale: %1").arg(staff.size())));
  }

  // The orphan lacks a guardian; a pupil whose tax code is cleared lacks it; the rest of the list is what the
  // registry lacks, counted independently.
  void theMissingDataListNamesWhatIsMissing() {
    const int noCode = pupils(3).at(2);
    exec(QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCodFiscale = NULL WHERE iAnaId = ?"), {noCode});
    const QString text = words(report(QStringLiteral("datimancanti")));
    QVERIFY2(text.contains(name(orphan)), qPrintable(text));
    QVERIFY(text.mid(text.indexOf(name(orphan)), 160).contains(QStringLiteral("genitore o tutore")));
    QVERIFY(text.mid(text.indexOf(name(noCode)), 160).contains(QStringLiteral("codice fiscale")));
    QVERIFY(!text.contains(name(moved)));
    const int lacking = scalar(
        QStringLiteral("SELECT COUNT(*) FROM (%1) x JOIN TANA_ANAGRAFICHE a ON a.iAnaId = x.iAnaId WHERE "
                       "COALESCE(a.sAnaCodFiscale, '') = '' OR a.iSrpcId IS NULL OR NOT EXISTS (SELECT 1 FROM TABTLOC l "
                       "JOIN TANAABT aa ON aa.iAnaAbtId = l.iAnaAbtId WHERE aa.iAnaId = a.iAnaId AND (l.dEnd IS NULL OR "
                       "l.dEnd >= CURRENT_DATE)) OR NOT EXISTS (SELECT 1 FROM TANAGPT g WHERE g.iAnaId = a.iAnaId AND "
                       "g.dEnd IS NULL AND g.dDelete IS NULL AND (EXISTS (SELECT 1 FROM TANAPTA pt WHERE pt.iAnaGptId = "
                       "g.iAnaGptId AND pt.iPtaId = 1) OR EXISTS (SELECT 1 FROM TANATUT t WHERE t.iAnaGptId = "
                       "g.iAnaGptId AND t.iTutId = 1)))")
            .arg(QString::fromLatin1(pupilsOfYear)),
        {institute, year});
    QVERIFY2(text.contains(QStringLiteral("Alunni: %1").arg(lacking)), qPrintable(QString::number(lacking) + text));
  }

  // The certificates read the persons chosen first and the families' list reads the year's pupils first: the same
  // rows, in the same order, as the statements they replace, on the demo with its history.
  void rewrittenStatementsGiveTheRowsOfThoseTheyReplace() {
    const auto rows = [this](const QString &sql, const QMap<QString, QVariant> &params) {
      TZfQuery q(c());
      q.SetSQL(sql);
      for (TZfParam &p : q.Params()) p.SetValue(params.value(p.Name().toUpper()));
      QStringList out;
      for (q.Open(); !q.Eof(); q.Next()) {
        QStringList row;
        for (int f = 0; f < q.FieldCount(); ++f) row << q.Fields(f).AsString();
        out << row.join(QLatin1Char('|'));
      }
      return out;
    };
    const QString year = QStringLiteral("SELECT sit.iAnaId FROM TSIT_SITUAZIONI sit JOIN TCLSPST cp ON cp.iClsPstId = "
                                        "sit.iClsPstId AND cp.dDelete IS NULL JOIN VCLS_CLASSI v ON v.iClsId = cp.iClsId "
                                        "JOIN TANS_ANNISCOLAST ans ON v.dStart_Cls BETWEEN ans.dAnsZefroInizio AND "
                                        "ans.dAnsZefroFine WHERE sit.iSitOrdine = 1 AND v.iDwgId = :iDwgId AND "
                                        "ans.iAnsId = :iAnsId");
    const QString formerFamilies =
        QStringLiteral("SELECT g.iAnaId, p.sAnaCognome, p.sAnaNome, gpt.sGptSDesc, (SELECT LIST(t.sTelTelefono, ', ') "
                       "FROM TTEL_TELEFONO t WHERE t.iAnaId = p.iAnaId AND EXISTS (SELECT 1 FROM TTETTEL u WHERE "
                       "u.iTelId = t.iTelId AND u.iTetId = 1)) sTelefoni, (SELECT LIST(e.sEmlEMail, ', ') FROM "
                       "TEML_EMAIL e WHERE e.iAnaId = p.iAnaId AND EXISTS (SELECT 1 FROM TTETEML u WHERE u.iEmlId = "
                       "e.iEmlId AND u.iTetId = 1)) sEmail FROM TANAGPT g JOIN TANA_ANAGRAFICHE p ON p.iAnaId = "
                       "g.iAnaId_P LEFT JOIN TGPT_GRADOPARENT gpt ON gpt.iGptId = g.iGptId WHERE (g.dDelete IS NULL "
                       "AND (g.dEnd IS NULL OR g.dEnd >= CURRENT_DATE) AND p.dDelete IS NULL) AND g.iAnaId IN (%1) "
                       "ORDER BY g.iAnaId, g.iGptId, p.sAnaCognome, p.sAnaNome")
            .arg(year);
    // A pupil with relatives placed twice this year: his relatives are listed once.
    exec(QStringLiteral("INSERT INTO TSIT_SITUAZIONI (iSitId, iAnaId, iClsPstId, dStart, iSitOrdine) SELECT FIRST 1 "
                        "990301, s.iAnaId, (SELECT FIRST 1 o.iClsPstId FROM TCLSPST o JOIN TCLS_CLASSI ok ON ok.iClsId "
                        "= o.iClsId WHERE ok.iDwgId = k.iDwgId AND ok.dStart = k.dStart AND ok.iClsId <> k.iClsId AND "
                        "o.dDelete IS NULL AND ok.dDelete IS NULL), s.dStart, 1 FROM TSIT_SITUAZIONI s JOIN TCLSPST cp "
                        "ON cp.iClsPstId = s.iClsPstId JOIN TCLS_CLASSI k ON k.iClsId = cp.iClsId JOIN "
                        "TANS_ANNISCOLAST y ON k.dStart BETWEEN y.dAnsZefroInizio AND y.dAnsZefroFine WHERE "
                        "s.iSitOrdine = 1 AND k.iDwgId = ? AND y.iAnsId = ? AND k.dDelete IS NULL AND cp.dDelete IS "
                        "NULL AND EXISTS (SELECT 1 FROM TANAGPT g WHERE g.iAnaId = s.iAnaId AND g.dDelete IS NULL) "
                        "ORDER BY s.iSitId"),
         {institute, this->year});
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM TSIT_SITUAZIONI WHERE iSitId = 990301 AND iClsPstId IS NOT "
                                   "NULL")),
             1);
    const QMap<QString, QVariant> yearParams{{QStringLiteral("IDWGID"), institute}, {QStringLiteral("IANSID"), this->year}};
    const QStringList families = rows(formerFamilies, yearParams);
    QVERIFY(families.size() > 50);
    QCOMPARE(rows(qpaURptQueryText::GenitoriAlunni(), yearParams), families);

    // Every pupil of the year (the moved one, the one without relatives among them), and a guardian, who has none.
    QList<int> chosen;
    for (const QString &id : column(c(), QString::fromLatin1(pupilsOfYear), {institute, this->year})) chosen << id.toInt();
    chosen << scalar(QStringLiteral("SELECT MIN(iAnaId) FROM TANACAG WHERE iCagId = 2"));
    QMap<QString, QVariant> persons = yearParams;
    for (int i = 0; i < chosen.size(); ++i) persons.insert(QStringLiteral("IANAID%1").arg(i), chosen[i]);
    const QString in = qpaURptQueryText::PersonsIn(QStringLiteral("a.iAnaId"), int(chosen.size()));
    QString former = qpaURptQueryText::Certificati(in);
    former.replace(QStringLiteral("FROM TANA_ANAGRAFICHE a JOIN TSIT_SITUAZIONI sit ON sit.iAnaId = a.iAnaId JOIN "
                                  "TCLSPST cp ON cp.iClsPstId = sit.iClsPstId AND cp.dDelete IS NULL JOIN TCLS_CLASSI k "
                                  "ON k.iClsId = cp.iClsId AND k.dDelete IS NULL JOIN TANS_ANNISCOLAST ans ON k.dStart "
                                  "BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine LEFT JOIN VCLS_CLASSI v ON "
                                  "v.iClsId = k.iClsId "),
                   QStringLiteral("FROM TSIT_SITUAZIONI sit JOIN TCLSPST cp ON cp.iClsPstId = sit.iClsPstId AND "
                                  "cp.dDelete IS NULL JOIN VCLS_CLASSI v ON v.iClsId = cp.iClsId JOIN TANS_ANNISCOLAST "
                                  "ans ON v.dStart_Cls BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine JOIN "
                                  "TANA_ANAGRAFICHE a ON a.iAnaId = sit.iAnaId "));
    QVERIFY(former != qpaURptQueryText::Certificati(in));
    const QStringList certificates = rows(former, persons);
    QVERIFY(certificates.size() > 20);
    QCOMPARE(rows(qpaURptQueryText::Certificati(in), persons), certificates);
  }

  // Every report of the module prints the same text whether the report service reads linked details in sets or
  // again for every master row, on the demo with its history.
  void setReadsPrintWhatRowReadsPrint_data() {
    QTest::addColumn<QString>("name");
    for (const char *name : {"iscrizione", "frequenza", "scheda", "genitori", "personale", "datimancanti"})
      QTest::newRow(name) << QString::fromLatin1(name);
  }
  void setReadsPrintWhatRowReadsPrint() {
    QFETCH(QString, name);
    TZfReportService::SetPersons(pupils(3));
    const auto restore = qScopeGuard([] { TZfReportService::SetReadInSets(true); });
    TZfReportService::SetReadInSets(false);
    const QString byRow = report(name);
    TZfReportService::SetReadInSets(true);
    const QString inSets = report(name);
    QVERIFY(byRow.size() > 100);
    QCOMPARE(inSets, byRow);
    // The module has no other reports than these.
    QCOMPARE(TZfReportService::Reports(qpaRptCodAppl).size(), 6);
  }

  // One statement per dataset for the whole report, however many persons or classes: each page still shows only
  // its own person's rows.
  void eachDetailIsReadOnceForTheWholeReport() {
    const QList<int> chosen = pupils(4);
    TZfReportService::SetPersons(chosen);
    TdmqpaRptDataSets *d = QpaRptDataSets();
    QMap<QString, int> opens;
    for (TZfQueryCollection *q : d->DataSets()) q->AfterOpen = [&opens](TZfQueryCollection *q) { ++opens[q->objectName()]; };
    const auto reset = qScopeGuard([d] {
      for (TZfQueryCollection *q : d->DataSets()) q->AfterOpen = nullptr;
    });
    const QStringList pages = report(QStringLiteral("scheda")).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    words(report(QStringLiteral("genitori")));
    for (const char *name : {"qquScheda", "qquSchedaCategorie", "qquSchedaIndirizzi", "qquSchedaParenti",
                             "qquSchedaTelefoni", "qquSchedaEmail", "qquSchedaCittadinanze", "qquClassi",
                             "qquAlunniClassi", "qquGenitoriAlunni"})
      QVERIFY2(opens.value(QLatin1String(name)) == 1, name);
    QCOMPARE(pages.size(), chosen.size());
    const auto relativesOf = [this](int p) {
      return column(c(), QStringLiteral("SELECT r.sAnaCognome || ' ' || r.sAnaNome FROM TANAGPT g JOIN TANA_ANAGRAFICHE r "
                                        "ON r.iAnaId = g.iAnaId_P WHERE g.iAnaId = ? AND g.dEnd IS NULL AND g.dDelete IS "
                                        "NULL"),
                    {p});
    };
    for (const QString &page : pages) {
      // The page's person, told by the tax code; its relatives listed, the other persons' relatives not.
      const QString text = words(page);
      QList<int> on;
      for (int p : chosen)
        if (text.contains(value(QStringLiteral("SELECT sAnaCodFiscale FROM TANA_ANAGRAFICHE WHERE iAnaId = ?"), {p})
                              .toString()))
          on << p;
      QCOMPARE(on.size(), 1);
      const QStringList own = relativesOf(on.first());
      QVERIFY(!own.isEmpty());
      for (const QString &relative : own) QVERIFY2(text.contains(relative), qPrintable(relative));
      for (int p : chosen)
        for (const QString &relative : relativesOf(p))
          if (!own.contains(relative)) QVERIFY2(!text.contains(relative), qPrintable(relative));
    }
  }

  void aUserTemplateOverridesTheShippedOne() {
    QVERIFY(QDir().mkpath(TZfReportService::UserTemplateFolder(qpaRptCodAppl)));
    QFile own(TZfReportService::UserTemplateFolder(qpaRptCodAppl) + QStringLiteral("/personale.html"));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("<h1>Il nostro personale</h1><p>Dipendenti: {{count frdPersonale}}</p>");
    own.close();
    const QString text = words(report(QStringLiteral("personale")));
    QVERIFY2(text.contains(QStringLiteral("Il nostro personale")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Cognome e nome")));
    own.remove();
    QVERIFY(words(report(QStringLiteral("personale"))).contains(QStringLiteral("Cognome e nome")));
  }

  // segreteria-admin prints a certificate for the persons given, with the protocol given; without it, it says so.
  void theCommandLineWritesACertificate() {
    const QString file = dir.filePath(QStringLiteral("riga-di-comando.pdf"));
    const QStringList common{"report", "QPA", "frequenza", "--database", db->Path(), "--plugins",
                             QStringLiteral(ZF_PLUGIN_DIR), "--institute", QString::number(institute), "--year",
                             QString::number(year), "--person", QStringLiteral("%1,%2").arg(moved).arg(orphan),
                             "--pdf", file};
    const ZfAdminResult refused = ZfRunAdmin(common);
    QCOMPARE(refused.exit, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("--value")), qPrintable(refused.err));
    QVERIFY(!QFile::exists(file));
    const ZfAdminResult written = ZfRunAdmin(common + QStringList{"--value", "protocollo=9/B"});
    QVERIFY2(written.exit == 0, qPrintable(written.err));
    const QStringList pages = ZfTestPdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    for (const QString &page : pages) {
      QVERIFY(words(page).contains(legalSentence));
      QVERIFY(words(page).contains(QStringLiteral("Prot. n. 9/B")));
    }
  }

  void aPersonReportWithoutPersonsSaysSo() {
    TZfReportService::SetPersons({});
    QVERIFY_THROWS_EXCEPTION(EZfError, report(QStringLiteral("scheda")));
  }

  // A certificate for a person who is in no class this year: nothing to certify, no protocol asked.
  void aCertificateNeedsAPupilOfTheYear() {
    TZfReportService::SetAnswers({});
    TZfReportService::SetPersons({grandpa});
    const QString text = words(report(QStringLiteral("iscrizione")));
    QVERIFY(text.contains(QStringLiteral("Nessuno degli alunni scelti è iscritto a una classe")));
    QVERIFY(!text.contains(legalSentence));
    QCOMPARE(module->answers.History().size(), 0);
  }
};

QTEST_MAIN(TestQpaReports)
#include "tst_qpaReports.moc"
