// The classes module's reports on a copy of the demo school with history (qpcTestHistory.h): each report's PDF holds
// the rows its datasets give, checked against independent queries that say which rows they take (live: dDelete,
// current placements: iSitOrdine); the datasets follow their masters; the command line writes them too.
#include "../support/ZfTestPdf.h"
#include "qpcTestHistory.h"

#include "classes/reports/qpcMRptDataSets.h"
#include "classes/reports/qpcRptReports.h"
#include "classes/reports/qpcURptQueryText.h"
#include "host/data/ZfDataField.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfSheetWriter.h"
#include "host/report/ZfReportService.h"
#include "host/report/ZfReportTemplate.h"

#include <QRegularExpression>
#include <QElapsedTimer>
#include <QScopeGuard>

namespace {

// The text with every run of blanks made one, so table columns compare as words.
QString words(const QString &text) { return text.simplified(); }

QStringList column(TZfSQLConnection *c, const QString &sql, const QVariantList &args = {}) {
  TZfQuery q(c);
  q.SetSQL(sql);
  for (int i = 0; i < args.size(); ++i) q.Params()[size_t(i)].SetValue(args[i]);
  QStringList values;
  for (q.Open(); !q.Eof(); q.Next()) values << q.Fields(0).AsString();
  return values;
}

}  // namespace

class TestQpcReports : public QObject {
  Q_OBJECT

  QpcTestSchool school;
  QpcTestHistory history;
  QTemporaryDir dir;
  int institute = 0;

  // The lines of a report, blanks made one, from the heading "Classe <name> " of the class on to the next class.
  QStringList classSection(const QString &text, const QString &name) {
    QStringList lines;
    bool inClass = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
      const QString l = words(line);
      if (l.startsWith(QStringLiteral("Classe "))) inClass = l.startsWith(QStringLiteral("Classe %1 ").arg(name));
      if (inClass) lines << l;
    }
    return lines;
  }
  QString className(int cls) {
    return ZfTest::scalar(school.Db(), QStringLiteral("SELECT sClsDesc FROM VCLS_CLASSI WHERE iClsId = %1").arg(cls))
        .toString();
  }

  void exec(const QString &sql, int id) {
    TZfQuery q(school.Db());
    q.SetSQL(sql);
    q.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    q.ExecSQL();
  }

  QString report(const QString &name) {
    const QString file = dir.filePath(name + QStringLiteral(".pdf"));
    TZfReportService::WritePdf(TZfReportService::Find(qpcRptCodAppl, name), school.Db(), file);
    return ZfTestPdfText(file);
  }

 private slots:
  void initTestCase() { QVERIFY(school.MakeDemo(150)); }

  void init() {
    school.Start();
    history.Make(school);
    institute = history.institute;
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), institute);
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnsId"), history.year);
  }
  void cleanup() { school.Stop(); }

  void theModuleRegistersItsReports() {
    QStringList names;
    for (const TZfReportDef &r : TZfReportService::Reports(QStringLiteral("QVR"))) names << r.name;
    QCOMPARE(names, (QStringList{"classi", "alunni", "docenti", "pianistudio", "materie", "controlloore", "tabelle"}));
  }

  void planTotalsAreTheSumOfTheirSubjects() {
    const QString text = words(report(QStringLiteral("pianistudio")));
    TZfQuery plans(school.Db());
    plans.SetSQL(QStringLiteral(
        "SELECT p.sPstLDesc, SUM(o.iOanSettimanali) FROM TPST_PIANISTUDIO p JOIN TMATRMAPST m ON m.iPstId = p.iPstId "
        "AND m.dDelete IS NULL JOIN TMATRMA r ON r.iMatRmaId = m.iMatRmaId AND r.dDelete IS NULL JOIN TMAT_MATERIE s "
        "ON s.iMatId = r.iMatId AND s.dDelete IS NULL JOIN TOAN_OREAN o ON o.iOanId = m.iOanId WHERE p.dDelete IS "
        "NULL GROUP BY 1"));
    int checked = 0;
    for (plans.Open(); !plans.Eof(); plans.Next(), ++checked) {
      const qsizetype at = text.indexOf(plans.Fields(0).AsString());
      QVERIFY2(at >= 0, qPrintable(plans.Fields(0).AsString()));
      const QRegularExpression total(QStringLiteral("Totale ore settimanali: (\\d+)"));
      const QRegularExpressionMatch m = total.match(text, at);
      QVERIFY(m.hasMatch());
      QCOMPARE(m.captured(1).toInt(), plans.Fields(1).AsInteger());
    }
    QVERIFY(checked > 0);
    QVERIFY(!text.contains(QStringLiteral("Materia dismessa")));
  }

  // The datasets walk as the report engine walks them: each class shows its own plans and, for each of its subjects,
  // the teachers of that class and subject (a detail of two masters' fields).
  void detailsFollowTheirMaster() {
    TdmqpcRptDataSets *d = QpcRptDataSets();
    d->SetConnection(school.Db());
    const TZfReportTemplate walk(QStringLiteral(
        "<!-- band frdClassi -->C {{iClsId}}\n<!-- band frdClassiPst -->P {{sPstLDesc}}\n<!-- end frdClassiPst -->"
        "<!-- band frdClsMat -->M {{iMatId}}\n<!-- band frdClsMatAna -->T {{sAnaCognome}}\n<!-- end frdClsMatAna -->"
        "<!-- end frdClsMat --><!-- end frdClassi -->"));
    const QString text = walk.Fill(d->DataSets(), TdmqpcRptDataSets::Links(), {});
    QString expected;
    int classes = 0, teachers = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
      if (!line.startsWith(QStringLiteral("C "))) continue;
      const int cls = line.mid(2).toInt();
      ++classes;
      expected += line + QLatin1Char('\n');
      for (const QString &plan : column(school.Db(),
                                        QStringLiteral("SELECT p.sPstLDesc FROM TCLSPST cp JOIN TPST_PIANISTUDIO p ON "
                                                       "p.iPstId = cp.iPstId WHERE cp.iClsId = :cls AND cp.dDelete IS "
                                                       "NULL ORDER BY 1"),
                                        {cls}))
        expected += QStringLiteral("P %1\n").arg(plan);
      // The subjects in the report's own order: their names.
      const qsizetype at = text.indexOf(line + QLatin1Char('\n'));
      const qsizetype next = text.indexOf(QStringLiteral("\nC "), at);
      for (const QString &subject : text.mid(at, next < 0 ? -1 : next - at).split(QLatin1Char('\n'))) {
        if (!subject.startsWith(QStringLiteral("M "))) continue;
        expected += subject + QLatin1Char('\n');
        for (const QString &teacher :
             column(school.Db(),
                    QStringLiteral("SELECT a.sAnaCognome FROM TCLSMATANA x JOIN TANA_ANAGRAFICHE a ON a.iAnaId = "
                                   "x.iAnaId JOIN TANACAG c ON c.iAnaId = a.iAnaId AND c.iCagId = 3 WHERE x.iClsId = "
                                   ":cls AND x.iMatId = :mat AND a.dDelete IS NULL AND x.dDelete IS NULL ORDER BY 1"),
                    {cls, subject.mid(2).toInt()})) {
          expected += QStringLiteral("T %1\n").arg(teacher);
          ++teachers;
        }
      }
    }
    QCOMPARE(text, expected);
    QVERIFY(classes > 0);
    QVERIFY(teachers > 0);
    // Every subject of the report is one the class has live assignments of.
    QCOMPARE(int(text.count(QStringLiteral("\nM "))),
             ZfTest::scalar(school.Db(), QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT x.iClsId, x.iMatId FROM "
                                                        "TCLSMATANA x JOIN TMAT_MATERIE m ON m.iMatId = x.iMatId JOIN "
                                                        "TCLS_CLASSI k ON k.iClsId = x.iClsId JOIN VCLS_CLASSI v ON "
                                                        "v.iClsId = k.iClsId WHERE x.dDelete IS NULL AND m.dDelete IS NULL "
                                                        "AND v.iDwgId = %1)")
                                                 .arg(institute))
                 .toInt());
  }

  // Every report of the module prints the same text whether its details are read once for the whole master set or
  // again for every master row, as they were read before.
  void setReadsPrintWhatRowReadsPrint_data() {
    QTest::addColumn<QString>("name");
    for (const TZfReportDef &r : TZfReportService::Reports(QStringLiteral("QVR")))
      QTest::newRow(qPrintable(r.name)) << r.name;
  }
  void setReadsPrintWhatRowReadsPrint() {
    QFETCH(QString, name);
    const auto restore = qScopeGuard([] { TZfReportService::SetReadInSets(true); });
    TZfReportService::SetReadInSets(false);
    const QString byRow = report(name);
    TZfReportService::SetReadInSets(true);
    const QString inSets = report(name);
    QVERIFY(byRow.size() > 200);
    QCOMPARE(inSets, byRow);
  }

  // A report runs a statement per dataset, however many master rows it has: a detail read again for every master
  // row would run hundreds.
  void aReportRunsAStatementPerDataset_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("statements");
    QTest::newRow("classi") << "classi" << 5;
    QTest::newRow("alunni") << "alunni" << 2;
    QTest::newRow("docenti") << "docenti" << 3;
    QTest::newRow("pianistudio") << "pianistudio" << 2;
    QTest::newRow("controlloore") << "controlloore" << 2;
  }
  void aReportRunsAStatementPerDataset() {
    QFETCH(QString, name);
    QFETCH(int, statements);
    const TZfReportDef def = TZfReportService::Find(qpcRptCodAppl, name);
    const QString school_ = TZfReportService::SchoolName(school.Db());
    TZfStatementCounts &counts = school.Db()->Counts();
    const qint64 before = counts.executes;
    const QString html = TZfReportService::Html(def, school_);
    const qint64 executes = counts.executes - before;
    QVERIFY(!html.contains(QStringLiteral("Nessun dato da stampare")));
    QVERIFY2(executes <= statements, qPrintable(QStringLiteral("%1 statements").arg(executes)));
    // Read again for every master row, the same report runs many more.
    const auto restore = qScopeGuard([] { TZfReportService::SetReadInSets(true); });
    TZfReportService::SetReadInSets(false);
    const qint64 again = counts.executes;
    QCOMPARE(TZfReportService::Html(def, school_), html);
    QVERIFY2(counts.executes - again > executes, qPrintable(QStringLiteral("%1").arg(counts.executes - again)));
  }

  void aTeachersClassesCarryTheirSchoolYear() {
    TZfQuery who(school.Db());
    who.SetSQL(QStringLiteral(
        "SELECT FIRST 1 a.sAnaCognome || ' ' || a.sAnaNome, COUNT(DISTINCT x.iClsId) FROM TCLSMATANA x JOIN "
        "TANA_ANAGRAFICHE a ON a.iAnaId = x.iAnaId JOIN TCLS_CLASSI k ON k.iClsId = x.iClsId WHERE x.dDelete IS NULL "
        "AND a.dDelete IS NULL AND k.dDelete IS NULL AND k.iDwgId = :dwg GROUP BY 1 ORDER BY 2 DESC"));
    who.Params()[0].SetValue(institute);
    who.Open();
    const QString teacher = who.Fields(0).AsString();
    const QString text = report(QStringLiteral("docenti"));
    QStringList years;
    for (const QString &line : text.split(QLatin1Char('\n')))
      if (words(line).startsWith(teacher + QLatin1Char(' '))) years << words(line).mid(teacher.size() + 1, 9);
    QCOMPARE(years.size(), who.Fields(1).AsInteger());
    QStringList sorted = years;
    sorted.sort();
    QCOMPARE(years, sorted);
    QVERIFY(years.first().contains(QLatin1Char('/')));
  }

  // The teachers' classes, looked up by key from the person's assignments, are the rows the join of the view of
  // the classes gave: for every person with assignments (live or removed) and every institute, on the history.
  void teachersClassesAreThoseOfTheJoinedView() {
    const QString joinedView = QStringLiteral(
        "SELECT DISTINCT TClsMatAna.iClsId, VCls.sClsDesc, VCls.sClsAnnoScol, VSed.sSedMecCod FROM TClsMatAna "
        "INNER JOIN VCls_Classi VCls ON (VCls.iClsId = TClsMatAna.iClsId) "
        "INNER JOIN VSed_Sedi VSed ON (VSed.iDwgSedId = VCls.iDwgSedId) "
        "WHERE TClsMatAna.dDelete IS NULL AND TClsMatAna.iAnaId = :iAnaId AND VCls.iDwgId = :iDwgId "
        "ORDER BY VCls.sClsAnnoScol, VCls.sClsDesc, VSed.sSedMecCod");
    // Rows in the statement's order, and the order's keys alone: rows equal in the keys may come in either order.
    auto rows = [this](const QString &sql, int person, int dwg, QStringList &keys) {
      TZfQuery q(school.Db());
      q.SetSQL(sql);
      q.ParamByName(QStringLiteral("iAnaId")).SetAsInteger(person);
      q.ParamByName(QStringLiteral("iDwgId")).SetAsInteger(dwg);
      QStringList all;
      for (q.Open(); !q.Eof(); q.Next()) {
        QStringList row;
        for (int f = 0; f < 4; ++f) row << q.Fields(f).AsString();
        all << row.join(QLatin1Char('|'));
        keys << row.mid(1).join(QLatin1Char('|'));
      }
      all.sort();
      return all;
    };
    ZfTest::exec(school.Db(), QStringLiteral("UPDATE TCLS_CLASSI SET dDelete = CURRENT_TIMESTAMP WHERE iClsId = "
                                             "(SELECT MIN(iClsId) FROM TCLSMATANA WHERE dDelete IS NULL)"));
    const QStringList persons = column(school.Db(), QStringLiteral("SELECT DISTINCT iAnaId FROM TCLSMATANA"));
    const QStringList institutes = column(school.Db(), QStringLiteral("SELECT iDwgId FROM TDWG_DATAOWNERGRP"));
    QVERIFY(ZfTest::scalar(school.Db(), QStringLiteral("SELECT COUNT(*) FROM TCLSMATANA WHERE dDelete IS NOT NULL"))
                .toInt() > 0);
    int nonEmpty = 0;
    for (const QString &person : persons)
      for (const QString &dwg : institutes) {
        QStringList oldKeys, newKeys;
        const QStringList before = rows(joinedView, person.toInt(), dwg.toInt(), oldKeys);
        const QStringList after = rows(qpcURptQueryText::AnaCls(), person.toInt(), dwg.toInt(), newKeys);
        QCOMPARE(after, before);
        QCOMPARE(newKeys, oldKeys);
        if (!before.isEmpty()) ++nonEmpty;
      }
    QVERIFY(nonEmpty > 5);
  }

  void pupilsOfEachClassAreThoseItHolds() {
    const QString text = words(report(QStringLiteral("alunni")));
    const QStringList expected = column(
        school.Db(),
        QStringLiteral("SELECT c.sAnaCagCode || ' ' || a.sAnaCognome FROM "
                       "TSIT_SITUAZIONI s JOIN TCLSPST cp ON cp.iClsPstId = s.iClsPstId JOIN TCLS_CLASSI k ON "
                       "k.iClsId = cp.iClsId JOIN TANS_ANNISCOLAST y ON k.dStart BETWEEN y.dAnsZefroInizio AND "
                       "y.dAnsZefroFine JOIN TANA_ANAGRAFICHE a ON a.iAnaId = s.iAnaId LEFT JOIN TANACAG c ON "
                       "c.iAnaId = a.iAnaId AND c.iCagId = 1 WHERE y.iAnsId = (SELECT MAX(iAnsId) FROM "
                       "TANS_ANNISCOLAST) AND k.iDwgId = :dwg AND cp.dDelete IS NULL AND k.dDelete IS NULL AND "
                       "s.iSitOrdine = 1 AND a.dDelete IS NULL"),
        {institute});
    QVERIFY(!expected.isEmpty());
    // A long name wraps in its cell: the code and the surname are checked, each pupil once.
    for (const QString &pupil : expected) {
      const QString code = pupil.section(QLatin1Char(' '), 0, 0);
      const QString surname = pupil.section(QLatin1Char(' '), 1);
      QCOMPARE(text.count(code), 1);
      QVERIFY2(text.contains(surname), qPrintable(surname));
    }
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("\\b\\d{10}\\b"))), expected.size());
  }

  // The data of a report are those it prints: each class's pupils under that class, read in sets or row by row.
  void theDataOfTheReportAreThePupilsOfEachClass_data() {
    QTest::addColumn<bool>("inSets");
    QTest::newRow("in sets") << true;
    QTest::newRow("row by row") << false;
  }
  void theDataOfTheReportAreThePupilsOfEachClass() {
    QFETCH(bool, inSets);
    const auto restore = qScopeGuard([] { TZfReportService::SetReadInSets(true); });
    TZfReportService::SetReadInSets(inSets);
    const QStringList expected = column(
        school.Db(),
        QStringLiteral("SELECT k.iClsId || ' ' || c.sAnaCagCode FROM TSIT_SITUAZIONI s JOIN TCLSPST cp ON cp.iClsPstId "
                       "= s.iClsPstId JOIN TCLS_CLASSI k ON k.iClsId = cp.iClsId JOIN TANS_ANNISCOLAST y ON k.dStart "
                       "BETWEEN y.dAnsZefroInizio AND y.dAnsZefroFine JOIN TANA_ANAGRAFICHE a ON a.iAnaId = s.iAnaId "
                       "LEFT JOIN TANACAG c ON c.iAnaId = a.iAnaId AND c.iCagId = 1 WHERE y.iAnsId = (SELECT "
                       "MAX(iAnsId) FROM TANS_ANNISCOLAST) AND k.iDwgId = :dwg AND cp.dDelete IS NULL AND k.dDelete "
                       "IS NULL AND s.iSitOrdine = 1 AND a.dDelete IS NULL ORDER BY 1"),
        {institute});
    QVERIFY(expected.size() > 10);
    const TZfReportDef def = TZfReportService::Find(qpcRptCodAppl, QStringLiteral("alunni"));
    TZfReportService::Html(def, QString());
    const std::vector<TZfNamedSheet> sheets = TZfReportService::DataSheets(def);
    const auto pupils = std::find_if(sheets.begin(), sheets.end(), [](const TZfNamedSheet &s) {
      return s.Name.compare(QLatin1String("frdAlunniClasse"), Qt::CaseInsensitive) == 0;
    });
    QVERIFY(pupils != sheets.end());
    int code = -1;
    for (size_t c = 0; c < pupils->Sheet.Columns.size(); ++c)
      if (pupils->Sheet.Columns[c].Title.compare(QLatin1String("sAnaCagCode"), Qt::CaseInsensitive) == 0) code = int(c);
    QVERIFY(code > 0);
    QStringList found;
    for (const QVariantList &row : pupils->Sheet.Rows) found << row.value(0).toString() + u' ' + row.value(code).toString();
    found.sort();
    QCOMPARE(found, expected);
  }

  void theHoursCheckMarksMissingAndExtraHours() {
    TZfQuery pick(school.Db());
    pick.SetSQL(QStringLiteral(
        "SELECT FIRST 2 x.iClsMatAnaId, m.sMatLDesc, (SELECT v.sClsDesc FROM VCLS_CLASSI v WHERE v.iClsId = k.iClsId) "
        "FROM TCLSMATANA x JOIN TMAT_MATERIE m ON m.iMatId = "
        "x.iMatId JOIN TCLS_CLASSI k ON k.iClsId = x.iClsId JOIN TANS_ANNISCOLAST y ON k.dStart BETWEEN "
        "y.dAnsZefroInizio AND y.dAnsZefroFine WHERE y.iAnsId = (SELECT MAX(iAnsId) FROM TANS_ANNISCOLAST) AND "
        "k.iDwgId = :dwg AND x.dDelete IS NULL AND m.dDelete IS NULL ORDER BY k.iClsOrdine, x.iClsMatAnaId"));
    pick.Params()[0].SetValue(institute);
    pick.Open();
    const int removed = pick.Fields(0).AsInteger();
    const QString lost = pick.Fields(1).AsString();
    const QString cls = pick.Fields(2).AsString();
    pick.Next();
    const int raised = pick.Fields(0).AsInteger();
    const QString more = pick.Fields(1).AsString();
    QCOMPARE(pick.Fields(2).AsString(), cls);
    pick.Close();
    exec(QStringLiteral("UPDATE TCLSMATANA SET dDelete = CURRENT_TIMESTAMP WHERE iClsMatAnaId = :id"), removed);
    exec(QStringLiteral("UPDATE TCLSMATANA SET iClsMatAnaOre = iClsMatAnaOre + 2 WHERE iClsMatAnaId = :id"), raised);
    const QString text = report(QStringLiteral("controlloore"));
    QStringList lines;
    for (const QString &l : text.split(QLatin1Char('\n'))) lines << words(l);
    // The subject's line in the section of its own class; a long name wraps, so its first words are enough.
    auto lineOf = [&](const QString &name) {
      const QString subject = name.section(QLatin1Char(' '), 0, 2);
      bool inClass = false;
      for (const QString &l : lines) {
        if (l.startsWith(QStringLiteral("Classe "))) inClass = l.startsWith(QStringLiteral("Classe %1 ").arg(cls));
        if (inClass && l.startsWith(subject)) return l;
      }
      return QString();
    };
    QVERIFY2(lineOf(lost).endsWith(QStringLiteral("0 senza docente")), qPrintable(lineOf(lost)));
    QVERIFY2(lineOf(more).endsWith(QStringLiteral("ore in più")), qPrintable(lineOf(more)));
  }

  // A teacher whose every assignment was removed is printed in no class; the live ones are.
  void classesReportPrintsLiveAssignmentsOnly() {
    const QString text = words(report(QStringLiteral("classi")));
    QVERIFY(school.Int(QStringLiteral("SELECT COUNT(*) FROM TCLSMATANA WHERE iAnaId = %1 AND dDelete IS NOT NULL")
                           .arg(history.removedTeacher)) > 0);
    QCOMPARE(school.Int(QStringLiteral("SELECT COUNT(*) FROM TCLSMATANA WHERE iAnaId = %1 AND dDelete IS NULL")
                            .arg(history.removedTeacher)),
             0);
    QCOMPARE(text.count(QStringLiteral("Revocati")), 0);
    QCOMPARE(text.count(QStringLiteral("Condivisi Carla")),
             school.Int(QStringLiteral("SELECT COUNT(DISTINCT x.iClsId * 100000 + x.iMatId) FROM TCLSMATANA x JOIN "
                                       "TCLS_CLASSI k ON k.iClsId = x.iClsId JOIN TMAT_MATERIE m ON m.iMatId = x.iMatId "
                                       "WHERE x.iAnaId = %1 AND x.dDelete IS NULL AND k.dDelete IS NULL AND "
                                       "m.dDelete IS NULL AND k.iDwgId = %2")
                            .arg(history.sharedTeacher)
                            .arg(institute)));
  }

  // Staff still in the registry, each with the live classes of the institute chosen and their site.
  void teachersReportListsLiveStaffAndTheInstitutesClasses() {
    const QString text = report(QStringLiteral("docenti"));
    QVERIFY(!text.contains(QStringLiteral("Cessati")));
    QStringList revoked, shared;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
      if (words(line).startsWith(QStringLiteral("Revocati Ada "))) revoked << words(line);
      if (words(line).startsWith(QStringLiteral("Condivisi Carla "))) shared << words(line);
    }
    QCOMPARE(revoked, QStringList{QStringLiteral("Revocati Ada nessuna classe")});
    QCOMPARE(shared.size(),
             school.Int(QStringLiteral("SELECT COUNT(DISTINCT x.iClsId) FROM TCLSMATANA x JOIN TCLS_CLASSI k ON "
                                       "k.iClsId = x.iClsId WHERE x.iAnaId = %1 AND x.dDelete IS NULL AND k.dDelete IS "
                                       "NULL AND k.iDwgId = %2")
                            .arg(history.sharedTeacher)
                            .arg(institute)));
    const QString site = ZfTest::scalar(school.Db(), QStringLiteral("SELECT s.sSedMecCod FROM VSED_SEDI s JOIN "
                                                                    "TCLS_CLASSI k ON k.iDwgSedId = s.iDwgSedId WHERE "
                                                                    "k.iClsId = %1")
                                                         .arg(history.classA))
                             .toString();
    for (const QString &line : shared) QVERIFY2(line.contains(site), qPrintable(line));
  }

  // The moved pupil is printed once, in the class he was moved to; his new placement starts on the day of the move.
  void movedPupilIsPrintedInHisNewClassOnly() {
    QCOMPARE(ZfTest::rows(school.Db(), QStringLiteral("SELECT cp.iClsId, s.iSitOrdine, CASE WHEN s.dStart = "
                                                      "CURRENT_DATE THEN 'today' ELSE 'before' END FROM "
                                                      "TSIT_SITUAZIONI s JOIN TCLSPST cp ON cp.iClsPstId = s.iClsPstId "
                                                      "WHERE s.iAnaId = %1 AND cp.iClsId IN (%2, %3) ORDER BY s.iSitOrdine")
                                           .arg(history.movedPupil)
                                           .arg(history.classA)
                                           .arg(history.classB)),
             QStringLiteral("%1|1|today %2|2|before").arg(history.classB).arg(history.classA));
    const QString text = report(QStringLiteral("alunni"));
    QCOMPARE(words(text).count(history.movedCode), 1);
    QVERIFY(classSection(text, className(history.classB)).join(QLatin1Char(' ')).contains(history.movedCode));
  }

  // Matematica of class A is in two of its plans: one line, the plans' hours against the teacher's, counted once.
  void hoursCheckCountsASubjectOfTwoPlansOnce() {
    const int planned = school.Int(QStringLiteral(
        "SELECT SUM(o.iOanSettimanali) FROM TCLSPST cp JOIN TPST_PIANISTUDIO p ON p.iPstId = cp.iPstId JOIN "
        "TMATRMAPST m ON m.iPstId = p.iPstId AND m.dDelete IS NULL JOIN TMATRMA r ON r.iMatRmaId = m.iMatRmaId AND "
        "r.dDelete IS NULL JOIN TOAN_OREAN o ON o.iOanId = m.iOanId WHERE cp.iClsId = %1 AND cp.dDelete IS NULL AND "
        "r.iMatId = %2").arg(history.classA).arg(history.matematica));
    const int taught = school.Int(QStringLiteral("SELECT SUM(iClsMatAnaOre) FROM TCLSMATANA WHERE iClsId = %1 AND "
                                                 "iMatId = %2 AND dDelete IS NULL AND lClsMatAnaComp = 0")
                                      .arg(history.classA)
                                      .arg(history.matematica));
    const int teachers = school.Int(QStringLiteral("SELECT COUNT(*) FROM TCLSMATANA WHERE iClsId = %1 AND iMatId = %2 "
                                                   "AND dDelete IS NULL")
                                        .arg(history.classA)
                                        .arg(history.matematica));
    QVERIFY(planned > 1 && taught == planned);
    QStringList lines;
    for (const QString &l : classSection(report(QStringLiteral("controlloore")), className(history.classA)))
      if (l.startsWith(QStringLiteral("Matematica "))) lines << l;
    QCOMPARE(lines, QStringList{QStringLiteral("Matematica %1 %2 0 %3").arg(planned).arg(taught).arg(teachers)});
  }

  void subjectsReportLeavesOutRemovedSubjects() {
    const QString text = report(QStringLiteral("materie"));
    QVERIFY(text.contains(QStringLiteral("Matematica")));
    QVERIFY(!text.contains(QStringLiteral("Materia dismessa")));
  }

  void withoutClassesTheReportSaysSo() {
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), 999999);
    QVERIFY(report(QStringLiteral("classi")).contains(QStringLiteral("Nessuna classe per l'istituto scelto.")));
  }

  // The command line lays a report out under a time limit: past it, the command stops, says so and writes nothing.
  void theCommandLineStopsAReportPastItsTimeLimit() {
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
      QDir(dir.filePath(QStringLiteral("config"))).removeRecursively();
      if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
      else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    // The user's own template of the classes report: pages and pages for Qt's rich-text engine (a style) for each
    // class, within the bounds of a template.
    QString paragraph = QStringLiteral("<p style=\"color: #000000\">{{sClsLDesc}} ");
    for (int i = 0; i < 110; ++i) paragraph += QStringLiteral("parola%1 ").arg(i);
    paragraph += QStringLiteral("</p>\n");
    const QString folder = TZfReportService::UserTemplateFolder(qpcRptCodAppl);
    QVERIFY(QDir().mkpath(folder));
    QFile own(folder + QStringLiteral("/classi.html"));
    QVERIFY(own.open(QIODevice::WriteOnly));
    const int classes =
        ZfTest::scalar(school.Db(), QStringLiteral("SELECT COUNT(*) FROM VCLS_CLASSI WHERE iDwgId = %1").arg(institute))
            .toInt();
    QVERIFY(classes >= 9);
    own.write((QStringLiteral("<!-- band frdClassi -->") + paragraph.repeated(qMin(1700, 15000 / classes)) +
               QStringLiteral("<!-- end frdClassi -->"))
                  .toUtf8());
    own.close();
    const QString file = dir.filePath(QStringLiteral("tempo.pdf"));
    const QStringList args{"report", "QVR", "classi", "--database", school.Db()->Database(), "--plugins",
                           QStringLiteral(ZF_PLUGIN_DIR), "--institute", QString::number(institute), "--pdf", file};
    QElapsedTimer clock;
    clock.start();
    const ZfAdminResult stopped = ZfRunAdmin(args + QStringList{"--time-limit", "1"});
    const qint64 limited = clock.restart();
    QCOMPARE(stopped.exit, 1);
    QVERIFY2(stopped.err.contains(QStringLiteral("La stampa non è finita entro il tempo massimo di 1 secondi ed è "
                                                 "stata interrotta: non è stato scritto nessun file. Per darle più "
                                                 "tempo: --time-limit SECONDI.")),
             qPrintable(stopped.err));
    QVERIFY(!QFile::exists(file));
    QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.partial")}).isEmpty());
    // With the default limit the same report is written, in more time than the limit gave it.
    const ZfAdminResult written = ZfRunAdmin(args);
    QVERIFY2(written.exit == 0, qPrintable(written.err));
    QVERIFY(QFile::exists(file));
    QVERIFY2(clock.elapsed() > limited, qPrintable(QStringLiteral("%1 %2").arg(clock.elapsed()).arg(limited)));
    const ZfAdminResult wrong = ZfRunAdmin(args + QStringList{"--time-limit", "mai"});
    QCOMPARE(wrong.exit, 1);
    QVERIFY2(wrong.err.contains(QStringLiteral("Tempo massimo non valido: mai")), qPrintable(wrong.err));
  }

  void theCommandLineWritesAReport() {
    const QString file = dir.filePath(QStringLiteral("riga-di-comando.pdf"));
    const ZfAdminResult listed = ZfRunAdmin({"report", "QVR", "--database", school.Db()->Database(), "--plugins",
                                             QStringLiteral(ZF_PLUGIN_DIR)});
    QCOMPARE(listed.exit, 0);
    QVERIFY(listed.out.contains(QStringLiteral("alunni\tElenco alunni per classe")));
    const ZfAdminResult written =
        ZfRunAdmin({"report", "QVR", "materie", "--database", school.Db()->Database(), "--pdf", file, "--plugins",
                    QStringLiteral(ZF_PLUGIN_DIR)});
    QVERIFY2(written.exit == 0, qPrintable(written.err));
    QVERIFY(ZfTestPdfText(file).contains(QStringLiteral("Matematica")));
    // The same report's data, every dataset in one workbook.
    const QString data = dir.filePath(QStringLiteral("riga-di-comando.xlsx"));
    const ZfAdminResult exported = ZfRunAdmin({"report", "QVR", "materie", "--database", school.Db()->Database(),
                                               "--data", data, "--plugins", QStringLiteral(ZF_PLUGIN_DIR)});
    QVERIFY2(exported.exit == 0, qPrintable(exported.err));
    QVERIFY2(exported.out.contains(data), qPrintable(exported.out));
    QVERIFY(QFileInfo(data).size() > 0);
    const ZfAdminResult shown = ZfRunAdmin({"report", "QVR", "alunni", "--database", school.Db()->Database(),
                                            "--template", "--plugins", QStringLiteral(ZF_PLUGIN_DIR)});
    QCOMPARE(shown.exit, 0);
    QVERIFY(shown.out.contains(QStringLiteral("<!-- band frdAlunniClasse -->")));
    const ZfAdminResult unknown = ZfRunAdmin({"report", "QVR", "nessuna", "--database", school.Db()->Database(),
                                              "--pdf", file, "--plugins", QStringLiteral(ZF_PLUGIN_DIR)});
    QCOMPARE(unknown.exit, 1);
    QVERIFY(unknown.err.contains(QStringLiteral("Non esiste la stampa nessuna")));
  }
};

QTEST_MAIN(TestQpcReports)
#include "tst_qpcReports.moc"
