// The import of 5 000 pupils (BENCH_PUPILS) with their two parents, a quarter of them siblings sharing parents and
// address, every person with a tax code, into a demo school of 10 000 persons (BENCH_PERSONS; made once and kept in
// build/bench-cache): the import as the program runs it (the file read, every line checked and matched, everything
// written through the save rules in one transaction), against the save rules alone writing the same persons, address,
// telephone, e-mail and relations in one transaction. Prints both with persons per second, the ratio last.
#include "BenchSupport.h"

#include "host/db/ZfTransaction.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/support/ZfCodiceFiscale.h"
#include "registry/data/qpaDAnaImport.h"
#include "registry/data/qpaDAnaImportWriter.h"
#include "registry/data/qpaUUnitInit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QString demoSchool(int persons) {
  const QString cache = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bench-cache"));
  QDir().mkpath(cache);
  const QString path = QDir(cache).filePath(QStringLiteral("demo-%1.fdb").arg(persons));
  if (QFileInfo::exists(path)) return path;
  QTextStream(stdout) << "making the demo school of " << persons << " persons...\n";
  QProcess make;
  make.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  make.start(QStringLiteral(ZF_ADMIN), {QStringLiteral("demo"), path + QStringLiteral(".making"), QStringLiteral("--persons"),
                                        QString::number(persons)});
  if (!make.waitForFinished(3600000) || make.exitCode() != 0) return {};
  QFile::rename(path + QStringLiteral(".making"), path);
  return path;
}

// A surname no demo person has: syllables by the number.
QString surnameOf(int n) {
  static const QStringList syllables = {"BA", "CE", "DI", "FO", "GU", "LA", "ME", "NI", "PO", "RU", "SA", "TE", "VI", "ZO"};
  QString s = QStringLiteral("IMP");
  for (int i = 0; i < 4; ++i, n /= int(syllables.size())) s += syllables.at(n % syllables.size());
  return s;
}

QString person(const QString &surname, const QString &name, QChar sex, const QDate &birth) {
  return QStringList{surname, name, sex, birth.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("ROMA"),
                     MakeCodiceFiscale(surname, name, QStringLiteral("H501"), sex, birth)}
      .join(QLatin1Char(';'));
}

QString makeFile(const QString &path, int pupils) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  QTextStream out(&f);
  out << "Cognome;Nome;Sesso;Data di nascita;Luogo di nascita;Codice fiscale;Indirizzo;CAP;Comune;"
         "G1 Cognome;G1 Nome;G1 Sesso;G1 Data di nascita;G1 Luogo di nascita;G1 Codice fiscale;G1 Telefono;"
         "G2 Cognome;G2 Nome;G2 Sesso;G2 Data di nascita;G2 Luogo di nascita;G2 Codice fiscale;G2 E-mail\n";
  int family = 0;
  for (int i = 0; i < pupils; ++i) {
    if (i % 4 != 1) ++family;  // every fourth pupil is the sibling of the one before
    const QString surname = surnameOf(family);
    const QDate born = QDate(2012, 1, 1).addDays(i % 2000);
    out << person(surname, i % 2 ? QStringLiteral("LUCA") : QStringLiteral("ANNA"), i % 2 ? 'M' : 'F', born) << ';'
        << "VIA ROMA " << family << ";00184;ROMA;"
        << person(surname, QStringLiteral("PAOLO"), 'M', QDate(1975, 1, 1).addDays(family % 3000)) << ";06 "
        << family << ';'
        << person(surnameOf(family + 100000), QStringLiteral("MARIA"), 'F', QDate(1977, 1, 1).addDays(family % 3000))
        << ";madre" << family << "@example.it\n";
  }
  return path;
}

std::unique_ptr<TZfSQLConnection> connect(const QString &path) {
  auto c = std::make_unique<TZfSQLConnection>();
  c->SetDatabase(path);
  c->Open();
  return c;
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QpaRunUnitInitializations();
  QTextStream out(stdout);
  const int pupils = qEnvironmentVariable("BENCH_PUPILS", QStringLiteral("5000")).toInt();
  const QString demo = demoSchool(qEnvironmentVariable("BENCH_PERSONS", QStringLiteral("10000")).toInt());
  if (demo.isEmpty()) return 1;
  QTemporaryDir dir;
  const QString csv = makeFile(dir.filePath(QStringLiteral("alunni.csv")), pupils);
  TZfScriptedInteraction answers;  // no question may wait for a user
  ZfSetInteraction(&answers);

  // The import, as the program runs it.
  const QString ours = dir.filePath(QStringLiteral("ours.fdb"));
  QFile::copy(demo, ours);
  double oursMs = 0;
  int created = 0;
  {
    auto c = connect(ours);
    QElapsedTimer t;
    t.start();
    const TqpaImportFile file = TqpaImportFile::Load(csv);
    TqpaAnaImport import(c.get(), file, TqpaImportMapping::Guess(file.Header()));
    const TqpaImportReport report = import.Write();
    oursMs = double(t.nsecsElapsed()) / 1e6;
    created = report.created;
    if (report.skipped > 0 || report.linked > 0) qFatal("%d lines refused, %d persons found", report.skipped, report.linked);
  }

  // The save rules alone, for the same persons: the lines read and matched beforehand, untimed.
  const QString reference = dir.filePath(QStringLiteral("reference.fdb"));
  QFile::copy(demo, reference);
  double referenceMs = 0;
  {
    auto c = connect(reference);
    const TqpaImportFile file = TqpaImportFile::Load(csv);
    TqpaAnaImport import(c.get(), file, TqpaImportMapping::Guess(file.Header()));
    import.Analyse();
    const auto &rows = import.Rows();
    QElapsedTimer t;
    t.start();
    TZfTransaction transaction(c.get());
    transaction.StartTransaction();
    TqpaImportWriter writer(c.get());
    std::vector<std::array<int, qpaImportRoles>> keys(rows.size(), {0, 0, 0});
    QHash<int, int> addresses;
    for (size_t i = 0; i < rows.size(); ++i) {
      for (int role = 0; role < qpaImportRoles; ++role) {
        const TqpaImportPerson &p = rows[i].persons[role];
        const TAnaFilterCAG category = role == qirPupil ? afi_CAG_Alunni : afi_CAG_Tutori;
        QStringList done;
        bool isNew = false;
        const bool twin = p.twinRow >= 0;
        const int key = twin ? keys[size_t(p.twinRow)][size_t(p.twinRole)] : writer.Person(p, category, done, isNew);
        keys[i][size_t(role)] = key;
        if (!twin) writer.Details(key, true, p, category, addresses[rows[i].group], done);
        if (role != qirPupil) writer.Relation(keys[i][qirPupil], key, p.kinship, true);
      }
    }
    transaction.Commit();
    referenceMs = double(t.nsecsElapsed()) / 1e6;
  }
  ZfSetInteraction(nullptr);

  const auto perSecond = [created](double ms) { return QString::number(created / (ms / 1000.0), 'f', 1); };
  out << pupils << " pupils with their parents: " << created << " persons\n";
  out << "import: " << QString::number(oursMs / 1000.0, 'f', 1) << " s, " << perSecond(oursMs) << " persons per second\n";
  out << "save rules alone: " << QString::number(referenceMs / 1000.0, 'f', 1) << " s, " << perSecond(referenceMs)
      << " persons per second\n";
  out.flush();
  BenchReport(QStringLiteral("import of persons"), oursMs, referenceMs);
  out << "goal: at most 1.30\n";
  return 0;
}
