#include "../support/ZfTestAdmin.h"
#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"
#include "host/db/ZfTransaction.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/data/qpaDAnaImport.h"
#include "registry/forms/qpaFImporta.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ZfTest;

namespace {

int count(TZfSQLConnection *c, const QString &sql) { return scalar(c, sql).toInt(); }

// The school year now running, with its class 1B; 1A is a class of 2024/25 only.
QStringList currentYear() {
  const QDate today = QDate::currentDate();
  const int year = today.month() >= 9 ? today.year() : today.year() - 1;
  return {QStringLiteral("INSERT INTO TANS_ANNISCOLAST (iAnsId, iAnsValore, dAnsZefroInizio, dAnsZefroFine) VALUES "
                         "(903, %1, '%1-09-01', '%2-08-31')")
              .arg(year)
              .arg(year + 1),
          QStringLiteral("INSERT INTO TCLS_CLASSI (iClsId, iAcsId, iSezId, iIndId, iDwgSedId, iClsOrdine, iDwgId, "
                         "dStart) VALUES (1702, 1001, 1102, 1000001, 801, 1, 601, '%1-09-01')")
              .arg(year),
          QStringLiteral("INSERT INTO TCLSPST (iClsPstId, iPstId, iClsId, dStart) VALUES (1802, 1501, 1702, '%1-09-01')")
              .arg(year)};
}

// Persons with history: Giulia Verdi (a pupil with her tax code), Mario Rossi (no tax code, no category), a
// deleted Luca Neri with the tax code the file gives a new Luca Neri, Anna Gialli and her father Pietro whose
// relation has ended, Carlo Bruni (the file has a Carlo Bruno born the same day).
const char *const registry[] = {
    "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, sAnaCognomeNomeIdx, "
    "sAnaCodFiscale) VALUES (9601, 'VERDI', 'GIULIA', '2014-05-05', 2, 'VERDI GIULIA', 'VRDGLI14E45H501Y')",
    "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (9701, 9601, 1, '0000000901')",
    "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, sAnaCognomeNomeIdx) "
    "VALUES (9602, 'ROSSI', 'MARIO', '1980-01-10', 1, 'ROSSI MARIO')",
    "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, sAnaCognomeNomeIdx, "
    "sAnaCodFiscale, dDelete) VALUES (9603, 'NERI', 'LUCA', '2015-02-02', 1, 'NERI LUCA', 'NRELCU15B02H501I', "
    "'2025-01-01')",
    "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, sAnaCognomeNomeIdx, "
    "sAnaCodFiscale) VALUES (9604, 'GIALLI', 'ANNA', '2016-03-03', 2, 'GIALLI ANNA', 'GLLNNA16C43H501B')",
    "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (9702, 9604, 1, '0000000902')",
    "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, sAnaCognomeNomeIdx) "
    "VALUES (9605, 'GIALLI', 'PIETRO', '1979-07-07', 1, 'GIALLI PIETRO')",
    "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (9703, 9605, 2, '0000000903')",
    "INSERT INTO TANAGPT (iAnaGptId, iAnaId, iAnaId_P, iGptId, dEnd) VALUES (9801, 9604, 9605, 1, '2024-06-30')",
    "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, sAnaCognomeNomeIdx) "
    "VALUES (9606, 'BRUNI', 'CARLO', '2015-01-01', 1, 'BRUNI CARLO')",
    "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (9704, 9606, 1, '0000000904')",
};

// Two siblings with their parents (Paolo new, Mario already in the registry by names and birth date) at one address,
// the pupil in 1B; a bad tax code; Giulia by tax code; the new Luca Neri; Anna and her father again; an unknown
// birth place; a class of another year; Carlo Bruno, similar to Carlo Bruni; Giulia's tax code with another name, and
// with another birth date.
const char *const pupilsFile =
    "Cognome;Nome;Sesso;Data di nascita;Luogo di nascita;Codice fiscale;Indirizzo;CAP;Comune;Classe;"
    "Genitore 1 Cognome;Genitore 1 Nome;Genitore 1 Data di nascita;Genitore 1 Codice fiscale;Genitore 1 Telefono;"
    "Genitore 2 Cognome;Genitore 2 Nome;Genitore 2 Data di nascita;Genitore 2 E-mail;Genitore 2 Parentela\n"
    "Bianchi;Luca;M;04/03/2015;Roma;BNCLCU15C04H501P;Via Roma 1;00184;Roma;1B;Bianchi;Paolo;20/01/1980;"
    "BNCPLA80A20H501C;333 1234567;Rossi;Mario;10/01/1980;mario@example.it;patrigno\n"
    "Bianchi;Anna;F;10/06/2017;ROMA;;Via Roma 1;00184;Roma;;Bianchi;Paolo;20/01/1980;BNCPLA80A20H501C;333 1234567;"
    "Rossi;Mario;10/01/1980;mario@example.it;patrigno\n"
    "Rossi;Marco;M;01/01/2016;Roma;RSSMRC16A01H501A;;;;;;;;;;;;;;\n"
    "Verdi;Giulia;F;05/05/2014;;VRDGLI14E45H501Y;;;;;;;;;;;;;;\n"
    "Neri;Luca;M;02/02/2015;H501;NRELCU15B02H501I;;;;;;;;;;;;;;\n"
    "Gialli;Anna;F;03/03/2016;;GLLNNA16C43H501B;;;;;Gialli;Pietro;07/07/1979;;;;;;;padre\n"
    "Gialli;Carla;F;01/01/2016;Atlantide;;;;;;;;;;;;;;;\n"
    "Blu;Carla;F;01/01/2016;Roma;;;;;1A;;;;;;;;;;\n"
    "Bruno;Carlo;M;01/01/2015;Roma;;;;;;;;;;;;;;;\n"
    "Verdi;Marta;F;05/05/2014;;VRDGLI14E45H501Y;;;;;;;;;;;;;;\n"
    "Verdi;Giulia;F;06/05/2014;;VRDGLI14E45H501Y;;;;;;;;;;;;;;\n";

// What every run's checks read, counted independently of the import.
struct Counts {
  int persons, pupils, parents, relations, currentRelations, addresses, links, phones, mails, placements;
  bool operator==(const Counts &) const = default;
};

Counts countsOf(TZfSQLConnection *c) {
  return {count(c, "SELECT COUNT(*) FROM TANA_ANAGRAFICHE"),
          count(c, "SELECT COUNT(*) FROM TANACAG WHERE iCagId = 1"),
          count(c, "SELECT COUNT(*) FROM TANACAG WHERE iCagId = 2"),
          count(c, "SELECT COUNT(*) FROM TANAGPT"),
          count(c, "SELECT COUNT(*) FROM TANAGPT WHERE dEnd IS NULL AND dDelete IS NULL"),
          count(c, "SELECT COUNT(*) FROM TABT_ABITAZ"),
          count(c, "SELECT COUNT(*) FROM TANAABT"),
          count(c, "SELECT COUNT(*) FROM TTEL_TELEFONO"),
          count(c, "SELECT COUNT(*) FROM TEML_EMAIL"),
          count(c, "SELECT COUNT(*) FROM TSIT_SITUAZIONI")};
}

int personOf(TZfSQLConnection *c, const char *surname, const char *name) {
  return count(c, QStringLiteral("SELECT MAX(iAnaId) FROM TANA_ANAGRAFICHE WHERE sAnaCognome = '%1' AND sAnaNome = '%2' "
                                 "AND dDelete IS NULL")
                      .arg(QLatin1String(surname), QLatin1String(name)));
}

}  // namespace

class TestAnaImport : public QObject {
  Q_OBJECT
  std::unique_ptr<ZfTestDatabase> db;
  std::unique_ptr<TZfSQLConnection> c;
  QTemporaryDir dir;
  QString csv;

  void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  // The database after the good rows of the pupils' file, whoever wrote them.
  void checkFirstImport(bool brunoIsBruni) {
    TZfSQLConnection *k = c.get();
    const int luca = personOf(k, "BIANCHI", "LUCA"), anna = personOf(k, "BIANCHI", "ANNA");
    const int paolo = personOf(k, "BIANCHI", "PAOLO");
    QVERIFY(luca > 9606 && anna > 9606 && paolo > 9606);
    // Written as the person window writes: search key, control code, category with its registry code, civil status.
    QCOMPARE(rows(k, QStringLiteral("SELECT a.sAnaCodFiscale, a.sAnaCognomeNomeIdx, a.iSexId, s.sSrpcCodCata, "
                                    "CASE WHEN a.iIOCtrlCode IS NULL THEN 0 ELSE 1 END, st.iStcSexId, "
                                    "CHAR_LENGTH(cg.sAnaCagCode) FROM TANA_ANAGRAFICHE a LEFT JOIN TSRPC s ON "
                                    "s.iSrpcId = a.iSrpcId JOIN TANACAG cg ON cg.iAnaId = a.iAnaId AND cg.iCagId = 1 "
                                    "JOIN TANASTC st ON st.iAnaId = a.iAnaId WHERE a.iAnaId = %1")
                         .arg(luca)),
             QStringLiteral("BNCLCU15C04H501P|BIANCHI LUCA|1|H501|1|14|10"));
    // Both parents of both siblings, Mario being the registry's 9602 (now also a parent), once each; Paolo is the
    // father his tax code says he is, Mario the stepfather the file says.
    QCOMPARE(rows(k, QStringLiteral("SELECT iAnaId, iAnaId_P, iGptId FROM TANAGPT WHERE iAnaId IN (%1, %2) AND dEnd IS "
                                    "NULL ORDER BY iAnaId, iAnaId_P")
                         .arg(luca)
                         .arg(anna)),
             QStringLiteral("%1|9602|11 %1|%3|1 %2|9602|11 %2|%3|1").arg(luca).arg(anna).arg(paolo));
    QCOMPARE(count(k, "SELECT COUNT(*) FROM TANACAG WHERE iAnaId = 9602 AND iCagId = 2"), 1);
    QCOMPARE(count(k, "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaCognomeNomeIdx = 'ROSSI MARIO'"), 1);
    QCOMPARE(count(k, "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaCognomeNomeIdx = 'BIANCHI PAOLO'"), 1);
    QCOMPARE(count(k, QStringLiteral("SELECT COUNT(*) FROM TANAPTA p JOIN TANAGPT g ON g.iAnaGptId = p.iAnaGptId WHERE "
                                     "g.iAnaId = %1")
                          .arg(luca)),
             2);
    // One address for the family, its two pupils linked to it.
    QCOMPARE(rows(k, QStringLiteral("SELECT COUNT(DISTINCT aa.iAbtId), MIN(ab.sAbtIndirizzo), MIN(cap.sCapValue) FROM "
                                    "TANAABT aa JOIN TABT_ABITAZ ab ON ab.iAbtId = aa.iAbtId JOIN TCOMCAP cc ON "
                                    "cc.iComCapId = ab.iComCapId JOIN TCAP cap ON cap.iCapId = cc.iCapId WHERE "
                                    "aa.iAnaId IN (%1, %2)")
                         .arg(luca)
                         .arg(anna)),
             QStringLiteral("1|Via Roma 1|00184"));
    QCOMPARE(rows(k, QStringLiteral("SELECT sTelTelefono FROM TTEL_TELEFONO WHERE iAnaId = %1").arg(paolo)),
             QStringLiteral("333 1234567"));
    QCOMPARE(rows(k, "SELECT sEmlEMail FROM TEML_EMAIL WHERE iAnaId = 9602"), QStringLiteral("mario@example.it"));
    QCOMPARE(rows(k, QStringLiteral("SELECT iClsPstId, iSitOrdine FROM TSIT_SITUAZIONI WHERE iAnaId = %1").arg(luca)),
             QStringLiteral("1802|1"));
    // Giulia by tax code, untouched; the deleted Luca Neri stays deleted beside the new one.
    QCOMPARE(count(k, "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaCodFiscale = 'VRDGLI14E45H501Y'"), 1);
    QCOMPARE(rows(k, "SELECT iAnaId, CASE WHEN dDelete IS NULL THEN 'viva' ELSE 'cancellata' END FROM TANA_ANAGRAFICHE "
                     "WHERE sAnaCodFiscale = 'NRELCU15B02H501I' ORDER BY iAnaId"),
             QStringLiteral("9603|cancellata %1|viva").arg(personOf(k, "NERI", "LUCA")));
    // Anna Gialli and her father again: a new current relation, the ended one kept as it was.
    QCOMPARE(rows(k, "SELECT iAnaGptId, iGptId, CASE WHEN dEnd IS NULL THEN 'in corso' ELSE 'finita' END FROM TANAGPT "
                     "WHERE iAnaId = 9604 AND iAnaId_P = 9605 ORDER BY iAnaGptId"),
             QStringLiteral("9801|1|finita %1|1|in corso")
                 .arg(count(k, "SELECT MAX(iAnaGptId) FROM TANAGPT WHERE iAnaId = 9604")));
    // Refused lines wrote nothing.
    for (const char *surname : {"'Rossi'", "'ROSSI' AND sAnaNome = 'MARCO'", "'GIALLI' AND sAnaNome = 'CARLA'", "'BLU'",
                                "'VERDI' AND sAnaNome = 'MARTA'"})
      QCOMPARE(count(k, QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaCognome = %1").arg(QLatin1String(surname))), 0);
    QCOMPARE(count(k, "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaCognome = 'BRUNO'"), brunoIsBruni ? 0 : 1);
  }

 private slots:
  void init() {
    QVERIFY(dir.isValid());
    db = std::make_unique<ZfTestDatabase>();
    db->Load(QStringLiteral("small_school.sql"));
    c = db->Connect();
    for (const QString &sql : currentYear()) exec(c.get(), sql);
    for (const char *sql : registry) exec(c.get(), sql);
    TZfSchema::SeedCounters(c.get());
    csv = dir.filePath(QStringLiteral("alunni.csv"));
    writeFile(csv, pupilsFile);
  }

  void cleanup() {
    qqoZfGlobConn = nullptr;
    c.reset();
    db.reset();
  }

  // The text of the file: encodings, separators, quotes, blank lines.
  void readsTheFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("name");
    QTest::newRow("utf-8 ;") << QByteArray("Cognome;Nome\r\nD'Alì;Niccolò\r\n") << "UTF-8" << ";" << "D'Alì" << "Niccolò";
    QTest::newRow("utf-8 with BOM ,") << QByteArray("\xEF\xBB\xBF" "Cognome,Nome\n\"Rossi, detto \"\"Rosso\"\"\",Luca\n\n")
                                     << "UTF-8" << "," << "Rossi, detto \"Rosso\"" << "Luca";
    QTest::newRow("windows-1252 tab") << QByteArray("Cognome\tNome\nD'Al\xEC\tNiccol\xF2 \x80\n") << "Windows-1252" << "\t"
                                      << "D'Alì" << "Niccolò €";
  }
  void readsTheFile() {
    QFETCH(QByteArray, bytes);
    const TqpaImportFile file = TqpaImportFile::FromBytes(bytes);
    QTEST(file.Encoding(), "encoding");
    QTEST(QString(file.Separator()), "separator");
    QCOMPARE(file.Header(), QStringList({QStringLiteral("Cognome"), QStringLiteral("Nome")}));
    QCOMPARE(int(file.Rows().size()), 1);
    QTEST(file.Rows()[0][0], "surname");
    QTEST(file.Rows()[0][1], "name");
  }

  // Columns named otherwise: the mapping saved beside the file maps them; a saved mapping with a field the import
  // does not know, or a column the file does not have, is refused before anything is read.
  void savedMappingMapsOtherColumns_data() {
    QTest::addColumn<QString>("mapping");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("said");
    QTest::newRow("saved") << "# alunni\ncognome=Surname\nnome=First name\nnascita=Born\n" << 0
                           << "1 persone create, 0 già presenti, 0 righe scartate";
    QTest::newRow("unknown field") << "cognome=Surname\nsoprannome=First name\n" << 1
                                   << "\"soprannome=First name\" non è un campo dell'importazione";
    QTest::newRow("missing column") << "cognome=Surname\nnome=Nome\n" << 1
                                    << "La colonna \"Nome\" indicata per Nome non è nel file.";
  }
  void savedMappingMapsOtherColumns() {
    QFETCH(QString, mapping);
    const QString path = dir.filePath(QStringLiteral("other.csv"));
    writeFile(path, "Surname,First name,Born\nAzzurri,Pia,2016-04-04\n");
    const QString saved = dir.filePath(QStringLiteral("other.map"));
    writeFile(saved, mapping.toUtf8());
    const ZfAdminResult run = ZfRunAdmin({QStringLiteral("import"), QStringLiteral("persons"), path,
                                          QStringLiteral("--database"), db->Path(), QStringLiteral("--mapping"), saved});
    QTEST(run.exit, "exit");
    QFETCH(QString, said);
    QVERIFY2((run.out + run.err).contains(said), qPrintable(run.out + run.err));
    QCOMPARE(count(c.get(), "SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE sAnaCognome = 'AZZURRI' AND dAnaNascita = "
                            "'2016-04-04'"),
             run.exit == 0 ? 1 : 0);
  }

  // A Windows-1252 file of the office's own, imported: the accented names arrive as typed, upper case.
  void importsWindows1252() {
    const QString path = dir.filePath(QStringLiteral("cp1252.csv"));
    writeFile(path, "Cognome;Nome;Data di nascita;Luogo di nascita\r\nD'Al\xEC;Niccol\xF2;01/09/2015;ROMA\r\n");
    TqpaAnaImport import(c.get(), TqpaImportFile::Load(path), TqpaImportMapping::Guess(TqpaImportFile::Load(path).Header()));
    const TqpaImportReport report = import.Write();
    QCOMPARE(report.created, 1);
    QCOMPARE(rows(c.get(), "SELECT sAnaCognome, sAnaNome, sAnaCognomeNomeIdx FROM TANA_ANAGRAFICHE WHERE dAnaNascita = "
                           "'2015-09-01'"),
             QStringLiteral("D'ALÌ|NICCOLÒ|DALI NICCOLO"));
  }

  // A line's person of another category is written in it, with its registry code; what the registry's windows do
  // not write, or a class for someone who is no pupil, is refused.
  void importsOtherCategories() {
    const QString path = dir.filePath(QStringLiteral("altri.csv"));
    writeFile(path, "Cognome;Nome;Data di nascita;Categoria;Classe\n"
                    "Viola;Ugo;01/02/1960;5;\n"
                    "Viola;Ada;01/02/1961;beneficiari;\n"
                    "Viola;Eva;01/02/1962;Altro;1B\n"
                    "Viola;Ivo;01/02/1963;Bidelli;\n");
    const TqpaImportFile file = TqpaImportFile::Load(path);
    TqpaAnaImport import(c.get(), file, TqpaImportMapping::Guess(file.Header()));
    const TqpaImportReport report = import.Write();
    QCOMPARE(report.created, 1);
    QCOMPARE(report.lines.filter(QStringLiteral("scartata")),
             QStringList({QStringLiteral("riga 3: scartata: la categoria Beneficiari non si importa"),
                          QStringLiteral("riga 4: scartata: la classe e i genitori si indicano solo per gli alunni"),
                          QStringLiteral("riga 5: scartata: categoria sconosciuta \"Bidelli\"")}));
    QCOMPARE(rows(c.get(), "SELECT a.sAnaNome, cg.iCagId, CHAR_LENGTH(cg.sAnaCagCode) FROM TANA_ANAGRAFICHE a JOIN TANACAG "
                           "cg ON cg.iAnaId = a.iAnaId WHERE a.sAnaCognome = 'VIOLA'"),
             QStringLiteral("UGO|5|10"));
  }

  // The admin command: a dry run writes nothing, the import writes the good lines and reports every bad one, the
  // second run of the same file creates nothing.
  void adminCommandImportsOnce() {
    const Counts before = countsOf(c.get());
    const QStringList args{QStringLiteral("import"), QStringLiteral("persons"), csv, QStringLiteral("--database"), db->Path()};
    const ZfAdminResult dry = ZfRunAdmin(args + QStringList{QStringLiteral("--dry-run")});
    QVERIFY2(dry.exit == 0, qPrintable(dry.err));
    QVERIFY(dry.out.contains(QString::fromUtf8(
        "riga 5, alunno VERDI GIULIA: corrisponde alla persona n. 9601 (codice fiscale); nulla da aggiungere")));
    QVERIFY(dry.out.contains(QString::fromUtf8(
        "riga 2, genitore 2 ROSSI MARIO: corrisponde alla persona n. 9602 (cognome, nome e data di nascita); da "
        "aggiungere: categoria Genitori / Tutori, e-mail, parentela con l'alunno")));
    QVERIFY(dry.out.contains(QString::fromUtf8("riga 3, genitore 2 ROSSI MARIO: la stessa persona di una riga precedente")));
    QVERIFY(dry.out.contains(QString::fromUtf8("simile a BRUNI CARLO (n. 9606)")));
    QCOMPARE(countsOf(c.get()), before);

    const ZfAdminResult first = ZfRunAdmin(args);
    QCOMPARE(first.exit, 1);  // some lines were refused
    for (const char *refusal : {"riga 4: scartata: alunno: codice fiscale non valido \"RSSMRC16A01H501A\"",
                                "riga 8: scartata: alunno: luogo di nascita sconosciuto \"Atlantide\"",
                                "riga 9: scartata: la classe \"1A\" non esiste nell'anno scolastico in corso",
                                "riga 11: scartata: alunno: il codice fiscale VRDGLI14E45H501Y non corrisponde a cognome e nome",
                                "riga 12: scartata: alunno: il codice fiscale VRDGLI14E45H501Y non corrisponde alla data di "
                                "nascita o al sesso"})
      QVERIFY2(first.out.contains(QString::fromUtf8(refusal)), qPrintable(first.out));
    QVERIFY(first.out.contains(QString::fromUtf8("5 persone create, 4 già presenti, 5 righe scartate")));
    checkFirstImport(false);
    const QString outcome = dir.filePath(QStringLiteral("alunni-esito.csv"));
    QVERIFY(QFile::exists(outcome));

    const Counts afterFirst = countsOf(c.get());
    const ZfAdminResult second = ZfRunAdmin(args);
    QVERIFY(second.out.contains(QString::fromUtf8("0 persone create")));
    QCOMPARE(countsOf(c.get()), afterFirst);
    QCOMPARE(count(c.get(), "SELECT COUNT(*) FROM TANAIMP_IMPORTAZIONI WHERE iAnaImpId > 0"), 2);
  }

  // The window, driven as the user does: the file typed, read, previewed, the similar person taken as the same,
  // imported; a second import of the same file creates nothing.
  void windowImportsWithTheUsersDecision() {
    qqoZfGlobConn = c.get();
    TZfScriptedInteraction user;
    auto *form = new TfmQpaImporta;
    form->SetAutoDestroy(false);
    std::unique_ptr<TfmQpaImporta> owner(form);
    form->show();
    QTest::keyClicks(form->edFile, csv);
    QTest::keyClick(form->edFile, Qt::Key_Return);
    auto *surname = form->twMappatura->findChild<QComboBox *>(QStringLiteral("cbColonna_g1_cognome"));
    QVERIFY(surname);
    QCOMPARE(surname->currentText(), QStringLiteral("Genitore 1 Cognome"));
    // The mapping saved, changed on screen, and loaded again.
    const QString saved = dir.filePath(QStringLiteral("alunni.map"));
    user.QueueFileName(saved);
    QTest::mouseClick(form->buSalvaMappatura, Qt::LeftButton);
    surname->setCurrentIndex(0);
    user.QueueFileName(saved);
    QTest::mouseClick(form->buCaricaMappatura, Qt::LeftButton);
    const int row = int(TqpaImportMapping::Fields().indexOf(QStringLiteral("g1_cognome")));
    auto *loaded = qobject_cast<QComboBox *>(form->twMappatura->cellWidget(row, 1));
    QVERIFY(loaded && loaded != surname);
    QCOMPARE(loaded->currentText(), QStringLiteral("Genitore 1 Cognome"));
    QTest::mouseClick(form->buAnteprima, Qt::LeftButton);
    QTableWidget *preview = form->twAnteprima;
    int bruno = -1;
    for (int r = 0; r < preview->rowCount(); ++r)
      if (preview->item(r, 2)->text() == QLatin1String("BRUNO")) bruno = r;
    QVERIFY(bruno >= 0);
    QVERIFY(preview->item(bruno, 4)->text().contains(QString::fromUtf8("da decidere")));
    preview->setFocus();
    preview->setCurrentCell(bruno, 5);
    QTest::keyClick(preview, Qt::Key_Space);
    QCOMPARE(preview->item(bruno, 5)->checkState(), Qt::Checked);
    user.QueueAnswer(IDOK);
    QTest::mouseClick(form->buImporta, Qt::LeftButton);
    QCOMPARE(user.PendingAnswers(), 0);
    QVERIFY2(user.Last().text.contains(QString::fromUtf8("4 persone create, 5 già presenti, 5 righe scartate")),
             qPrintable(user.Last().text));
    checkFirstImport(true);
    QVERIFY(form->mmEsito->toPlainText().contains(QString::fromUtf8("alunni-esito.csv")));

    const Counts afterFirst = countsOf(c.get());
    QTest::mouseClick(form->buAnteprima, Qt::LeftButton);
    user.QueueAnswer(IDOK);
    QTest::mouseClick(form->buImporta, Qt::LeftButton);
    QVERIFY(user.Last().text.contains(QString::fromUtf8("0 persone create")));
    QCOMPARE(countsOf(c.get()), afterFirst);
  }

  // Annulla while the import runs: nothing of it reaches the database.
  void cancelLeavesNothing() {
    qqoZfGlobConn = c.get();
    TZfScriptedInteraction user;
    auto *form = new TfmQpaImporta;
    form->SetAutoDestroy(false);
    std::unique_ptr<TfmQpaImporta> owner(form);
    form->show();
    form->edFile->setText(csv);
    QTest::mouseClick(form->buLeggi, Qt::LeftButton);
    QTest::mouseClick(form->buAnteprima, Qt::LeftButton);
    const Counts before = countsOf(c.get());
    QTimer press;
    bool pressed = false;
    connect(&press, &QTimer::timeout, form, [&] {
      auto *progress = form->findChild<QProgressDialog *>(QStringLiteral("pdImporta"));
      if (!progress || pressed || progress->value() < 3) return;
      pressed = true;
      QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
    });
    press.start(0);
    QTest::mouseClick(form->buImporta, Qt::LeftButton);
    QVERIFY(pressed);
    QCOMPARE(countsOf(c.get()), before);
    QCOMPARE(form->mmEsito->toPlainText(), QStringLiteral("Importazione annullata: non è stato scritto nulla."));
    QCOMPARE(count(c.get(), "SELECT COUNT(*) FROM TANAIMP_IMPORTAZIONI WHERE iAnaImpId > 0"), 0);
  }

  // Two users who previewed the same file import it one after the other: the second matches under the import lock
  // against what the first wrote and creates nobody twice. While the lock is held, an import waits and then stops
  // without writing.
  void twoUsersAtOnceCreateNobodyTwice() {
    auto other = db->Connect(1);
    TqpaAnaImport late(other.get(), TqpaImportFile::Load(csv), TqpaImportMapping::Guess(TqpaImportFile::Load(csv).Header()));
    late.Analyse();
    TqpaAnaImport early(c.get(), TqpaImportFile::Load(csv), TqpaImportMapping::Guess(TqpaImportFile::Load(csv).Header()));
    QCOMPARE(early.Write().created, 5);
    const Counts afterFirst = countsOf(c.get());
    QCOMPARE(late.Write().created, 0);
    QCOMPARE(countsOf(c.get()), afterFirst);

    TZfTransaction holding(c.get());
    holding.StartTransaction();
    exec(c.get(), "SELECT iAnaImpId FROM TANAIMP_IMPORTAZIONI WHERE iAnaImpId = 0 WITH LOCK");
    try {
      late.Write();
      QFAIL("the import wrote while another held the import lock");
    } catch (const EZfError &error) {
      QCOMPARE(error.Message(), QString::fromUtf8("Un'altra importazione di persone è in corso: riprovare quando sarà "
                                                  "finita. Non è stato scritto nulla."));
    }
    holding.Rollback();
    QCOMPARE(countsOf(c.get()), afterFirst);
  }
};

QTEST_MAIN(TestAnaImport)
#include "tst_qpaAnaImport.moc"
