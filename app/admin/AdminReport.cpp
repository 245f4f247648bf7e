#include "app/admin/AdminReport.h"

#include "app/admin/AdminCredentials.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/db/ZfSQLConnection.h"
#include "host/forms/ZfContextLists.h"
#include "host/interaction/ZfInteraction.h"
#include "host/report/ZfReportProgress.h"
#include "host/report/ZfReportService.h"
#include "host/shell/ZfHostSettings.h"
#include "host/shell/ZfModuleLoader.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QDir>
#include <QScopeGuard>
#include <QTextStream>
#include <cstdio>

namespace {

// Ten minutes: far more than the longest shipped report needs, and a stalled template does not hold the tool.
constexpr int defaultTimeLimit = 600;

int usage(QTextStream &err) {
  err << "uso: segreteria-admin report CODICE --database PATH                 le stampe di un'applicazione\n"
         "       segreteria-admin report CODICE NOME --database PATH --pdf FILE   una stampa in un file PDF\n"
         "       segreteria-admin report CODICE NOME --database PATH --template   il suo modello, da copiare e cambiare\n"
         "       segreteria-admin report CODICE NOME --database PATH --data FILE  i suoi dati: un foglio XLSX per\n"
         "                                           insieme di dati, o un CSV per insieme (FILE-NOME.csv)\n"
         "  [--plugins CARTELLA] la cartella dei moduli (quella del programma se manca)\n"
         "  [--institute N] [--year N] l'istituto (iDwgId) e l'anno scolastico (iAnsId) delle stampe; senza,\n"
         "  quelli dell'utente, o come all'avvio del programma l'anno di oggi e l'istituto se è uno solo\n"
         "  [--person N[,N...]] le persone (iAnaId) delle stampe di una persona (certificati, scheda)\n"
         "  [--value NOME=TESTO] la risposta a ciò che la stampa chiede prima di stampare (protocollo=123)\n"
         "  [--time-limit SECONDI] il tempo massimo della stampa (lettura, impaginazione e PDF; 600 se manca):\n"
         "  passato, la stampa si interrompe e non scrive nessun file\n";
  return 2;
}


// Nobody answers at the command line: a report that would ask something stops and says which option answers it.
class TCommandLineInteraction : public TZfInteraction {
 public:
  TCommandLineInteraction() : previous(ZfSetInteraction(this)) {}
  ~TCommandLineInteraction() override { ZfSetInteraction(previous); }
  TCommandLineInteraction(const TCommandLineInteraction &) = delete;
  TCommandLineInteraction &operator=(const TCommandLineInteraction &) = delete;

  int MessageBox(const TZfMessage &message) override {
    std::fprintf(stderr, "%s\n", qPrintable(message.text));
    return message.defaultButton;
  }
  bool InputQuery(const QString &caption, const QString &prompt, QString &) override {
    throw EZfError(QStringLiteral("La stampa \"%1\" chiede \"%2\": darlo con --value NOME=TESTO.").arg(caption, prompt));
  }
  QString FileName(const TZfFileRequest &) override { return {}; }
  int ShowModal(QDialog *) override { return IDCANCEL; }

 private:
  TZfInteraction *previous;
};

// The persons of --person: numbers separated by commas.
QList<int> personsOf(const QString &text) {
  QList<int> persons;
  for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int id = part.trimmed().toInt(&ok);
    if (!ok || id <= 0) throw EZfError(QStringLiteral("Persona non valida: %1.").arg(part));
    persons << id;
  }
  return persons;
}

// The answers of --value NAME=TEXT.
QMap<QString, QString> answersOf(const QStringList &values) {
  QMap<QString, QString> answers;
  for (const QString &value : values) {
    const qsizetype equals = value.indexOf(QLatin1Char('='));
    if (equals <= 0) throw EZfError(QStringLiteral("Valore non valido: %1 (NOME=TESTO).").arg(value));
    answers.insert(value.left(equals).trimmed(), value.mid(equals + 1));
  }
  return answers;
}

// The user's current institute and school year, as the program's tool bar keeps them: given ones are stored,
// missing ones get the program's first-start choice (the year of today, the only institute).
void chooseContext(TZfSQLConnection *connection, const QString &institute, const QString &year) {
  auto number = [](const QString &text, const QString &what) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0) throw EZfError(QStringLiteral("%1 non valido: %2.").arg(what, text));
    return value;
  };
  if (!institute.isEmpty()) {
    const int id = number(institute, QStringLiteral("Istituto"));
    bool known = false;
    for (const TZfInstitute &i : ZfLoadInstitutes(connection)) known = known || i.iDwgId == id;
    if (!known) throw EZfError(QStringLiteral("L'istituto %1 non esiste.").arg(id));
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), id);
  } else if (xgvmGlobalVar.GetValues(QStringLiteral("ZFUP_DwgId")).isNull()) {
    const QList<TZfInstitute> all = ZfLoadInstitutes(connection);
    if (all.size() == 1) xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), all.first().iDwgId);
  }
  if (!year.isEmpty()) {
    const int id = number(year, QStringLiteral("Anno scolastico"));
    bool known = false;
    for (const TZfSchoolYear &y : ZfLoadSchoolYears(connection)) known = known || y.iAnsId == id;
    if (!known) throw EZfError(QStringLiteral("L'anno scolastico %1 non esiste.").arg(id));
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnsId"), id);
  } else if (xgvmGlobalVar.GetValues(QStringLiteral("ZFUP_AnsId")).isNull()) {
    const QDate today = QDate::currentDate();
    for (const TZfSchoolYear &y : ZfLoadSchoolYears(connection))
      if (y.dAnsZefroInizio <= today && today <= y.dAnsZefroFine)
        xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnsId"), y.iAnsId);
  }
}

}  // namespace

int runReportCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
  QStringList args = arguments;
  TAdminCredentials credentials = TakeCredentials(args);
  const QString database = TakeOption(args, QStringLiteral("--database"));
  const QString pdf = TakeOption(args, QStringLiteral("--pdf"));
  const QString data = TakeOption(args, QStringLiteral("--data"));
  QString plugins = TakeOption(args, QStringLiteral("--plugins"));
  const QString institute = TakeOption(args, QStringLiteral("--institute"));
  const QString year = TakeOption(args, QStringLiteral("--year"));
  const QString persons = TakeOption(args, QStringLiteral("--person"));
  QStringList values;
  for (QString v = TakeOption(args, QStringLiteral("--value")); !v.isEmpty();
       v = TakeOption(args, QStringLiteral("--value")))
    values << v;
  const QString timeLimitText = TakeOption(args, QStringLiteral("--time-limit"));
  const bool showTemplate = args.removeAll(QStringLiteral("--template")) > 0;
  if (database.isEmpty() || args.isEmpty() || args.size() > 2 ||
      (args.size() == 2) != (!pdf.isEmpty() || !data.isEmpty() || showTemplate) ||
      (showTemplate && (!pdf.isEmpty() || !data.isEmpty())))
    return usage(err);
  int timeLimit = defaultTimeLimit;
  if (!timeLimitText.isEmpty()) {
    bool ok = false;
    timeLimit = timeLimitText.toInt(&ok);
    if (!ok || timeLimit <= 0)
      throw EZfError(QStringLiteral("Tempo massimo non valido: %1 (un numero di secondi).").arg(timeLimitText));
  }
  if (plugins.isEmpty())
    plugins = TZfModuleLoader::DefaultDirectory();
  if (!QFileInfo(plugins).isDir()) throw EZfError(QStringLiteral("La cartella dei moduli %1 non esiste.").arg(plugins));

  CompleteCredentials(credentials, database, err);
  TZfSQLConnection connection;
  connection.SetDatabase(database);
  ApplyCredentials(connection, credentials);
  connection.Open();
  qqoZfGlobConn = &connection;
  xgvmGlobalVar.SetConnection(&connection);
  chooseContext(&connection, institute, year);
  const TCommandLineInteraction nobodyAsks;
  TZfReportService::SetPersons(personsOf(persons));
  TZfReportService::SetAnswers(answersOf(values));
  TZfModuleLoader loader;
  const auto cleanup = qScopeGuard([&] {
    loader.FinalizeAll();
    xgvmGlobalVar.SetConnection(nullptr);
    qqoZfGlobConn = nullptr;
  });
  loader.LoadDirectory(plugins);
  TZfModuleContext context;
  context.connection = &connection;
  loader.InitializeAll(context,
                       [](const QString &name) { return TZfModuleConfig(name, TZfHostSettings::ModuleValues(name)); });

  const QString code = args.at(0);
  if (args.size() == 1) {
    const QList<TZfReportDef> reports = TZfReportService::Reports(code);
    if (reports.isEmpty()) {
      out << "Nessuna stampa disponibile per l'applicazione " << code << ".\n";
      return 1;
    }
    for (const TZfReportDef &r : reports) out << r.name << "\t" << r.title << "\n";
    return 0;
  }
  const TZfReportDef report = TZfReportService::Find(code, args.at(1));
  if (showTemplate) {
    QFile file(TZfReportService::TemplatePath(report));
    if (!file.open(QIODevice::ReadOnly)) throw EZfError(QStringLiteral("Non si può leggere %1.").arg(file.fileName()));
    out << QString::fromUtf8(file.readAll());
    err << "Copiarlo in " << TZfReportService::UserTemplateFolder(code) << "/" << report.name
        << ".html per cambiarlo.\n";
    return 0;
  }
  try {
    const TZfReportProgress limit(timeLimit);
    if (!pdf.isEmpty()) {
      TZfReportService::WritePdf(report, &connection, pdf);
      out << "Stampa \"" << report.title << "\" scritta in " << pdf << "\n";
    }
    if (!data.isEmpty()) {
      const QStringList files = TZfReportService::WriteData(report, &connection, data);
      out << "Dati della stampa \"" << report.title << "\" scritti in " << files.join(QStringLiteral(", ")) << "\n";
    }
  } catch (const EZfReportStopped &stopped) {
    throw EZfReportStopped(stopped.Message() + QStringLiteral(" Per darle più tempo: --time-limit SECONDI."));
  }
  return 0;
}
