// segreteria-admin: database creation, checks, upgrades, backups and the tax-code and place tools.
#include "app/admin/AdminCf.h"
#include "app/admin/AdminDb.h"
#include "app/admin/AdminDemo.h"
#include "app/admin/AdminImport.h"
#include "app/admin/AdminMessages.h"
#include "app/admin/AdminPlaces.h"
#include "app/admin/AdminPlacesUpdate.h"
#include "app/admin/AdminReport.h"
#include "app/admin/AdminSchool.h"
#include "app/admin/AdminUsers.h"
#include "host/db/ZfError.h"
#include "host/db/ZfMaintenance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <memory>

namespace {

void usage(QTextStream &stream) {
  stream << "uso: segreteria-admin COMANDO ...\n"
            "  db create PATH [--parents]   crea una nuova base dati con i dati di riferimento\n"
            "                               (--parents: crea anche le cartelle che mancano)\n"
            "  db check PATH [--timeout SECONDI]   versione dello schema e validazione completa della base dati\n"
            "  db upgrade PATH          aggiorna una base dati di una versione precedente\n"
            "  db statistics PATH       ricalcola le statistiche degli indici (db check le segnala vecchie)\n"
            "  backup PATH FILE|CARTELLA [--keep N]   copia di sicurezza, leggibile solo dal proprietario,\n"
            "                           controllata e registrata nella base dati; in una cartella prende un\n"
            "                           nome con la data, e --keep N vi lascia solo le N copie più recenti\n"
            "  backup SERVER --on-server [--server-folder CARTELLA]   copia scritta dal server stesso, nella\n"
            "                           cartella della base dati o in CARTELLA (sul server), e controllata\n"
            "  restore FILE PATH [--replace]   ripristino da una copia di sicurezza, controllato prima di\n"
            "                           sostituire la base dati (anche su un server, attraverso il server)\n"
            "  cf compute COGNOME NOME SESSO NASCITA(AAAA-MM-GG) CODICE_LUOGO [--database PATH]\n"
            "                           calcola il codice fiscale\n"
            "  cf check CODICE          controlla un codice fiscale (uscita 0 valido, 1 non valido)\n"
            "  places find NOME [--database PATH]   luoghi con quel nome, codici e validità\n"
            "  places update PATH [--data CARTELLA]   allinea i luoghi forniti agli elenchi del programma;\n"
            "                           da CARTELLA gli elenchi che contiene e i C.A.P. del file cap.csv\n"
            "                           (colonne sSrpcCodCata,sCapValue[,sFraQuaDesc]: codice catastale, C.A.P.,\n"
            "                           frazione o quartiere)\n"
            "  demo PATH [--persons N]  nuova base dati con una scuola dimostrativa di N persone (1000 se manca)\n"
            "  school create PATH --name NOME --site-code CODICE --municipality CODICE --year AAAA\n"
            "                           una nuova scuola: istituto, sede, anno scolastico e finanziario\n"
            "  school turn PATH --from AAAA --to AAAA --institute N [--dry-run]\n"
            "                           porta gli alunni dell'istituto al nuovo anno scolastico\n"
            "  user add|remove|list ... --database SERVER   utenti di una base dati su un server\n"
            "  import persons FILE --database PATH [--mapping FILE] [--dry-run]\n"
            "                           alunni e genitori da un foglio CSV, confrontati con l'anagrafe\n"
            "  report CODICE [NOME --pdf FILE | NOME --template] --database PATH\n"
            "                           le stampe di un'applicazione, una in PDF, o il suo modello\n"
            "  help, --help             questo aiuto\n"
            "  --version                versione del programma\n"
            "Su un server (host[/porta]:percorso) si entra con --user NOME e --password-file FILE (o ISC_USER,\n"
            "ISC_PASSWORD, o la password chiesta al terminale).\n"
            "Uscita: 0 riuscito, 1 operazione non riuscita o problema trovato, 2 comando sbagliato.\n";
}

}  // namespace

// Reports lay out text with the fonts of a user interface, and an import runs the registry's data module, which
// belongs to one: only those commands start one (offscreen without a display).
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv) {
  if (argc > 1 && (qstrcmp(argv[1], "report") == 0 || qstrcmp(argv[1], "import") == 0)) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
  }
  return std::make_unique<QCoreApplication>(argc, argv);
}

int main(int argc, char **argv) {
  const std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv);
  QCoreApplication &app = *application;
  QCoreApplication::setApplicationName(QStringLiteral("segreteria-admin"));
  QCoreApplication::setApplicationVersion(QStringLiteral(ZF_VERSION));
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) {
    usage(err);
    return adminUsage;
  }
  const QString command = args.takeFirst();
  if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
    usage(out);
    return 0;
  }
  if (command == QLatin1String("--version")) {
    out << "segreteria-admin " << QCoreApplication::applicationVersion() << "\n";
    return 0;
  }
  // A signal during a backup, restore or check stops it cleanly instead of leaving half a file.
  TZfMaintenance::InstallInterruptHandling();
  try {
    if (command == QLatin1String("db")) return runDatabaseCommand(args, out, err);
    if (command == QLatin1String("backup")) return runBackupCommand(args, out, err);
    if (command == QLatin1String("restore")) return runRestoreCommand(args, out, err);
    if (command == QLatin1String("cf")) return runTaxCodeCommand(args, out, err);
    if (command == QLatin1String("places") && args.value(0) == QLatin1String("update"))
      return runPlacesUpdateCommand(args.mid(1), out, err);
    if (command == QLatin1String("places")) return runPlacesCommand(args, out, err);
    if (command == QLatin1String("demo")) return runDemoCommand(args, out, err);
    if (command == QLatin1String("school")) return runSchoolCommand(args, out, err);
    if (command == QLatin1String("user")) return runUserCommand(args, out, err);
    if (command == QLatin1String("report")) return runReportCommand(args, out, err);
    if (command == QLatin1String("import")) return runImportCommand(args, out, err);
    adminError(err) << "comando sconosciuto \"" << command << "\". Elenco dei comandi: segreteria-admin --help\n";
    return adminUsage;
  } catch (const EZfError &e) {
    adminError(err) << e.Message() << "\n";
    if (!e.Details().isEmpty()) err << e.Details() << "\n";
    return adminFailed;
  } catch (const std::exception &e) {
    adminError(err) << "errore inatteso: " << e.what() << "\n";
    return adminFailed;
  }
}
