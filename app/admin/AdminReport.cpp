#include "app/admin/AdminReport.h"

#include "app/admin/AdminCredentials.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/db/ZfSQLConnection.h"
#include "host/report/ZfReportService.h"
#include "host/shell/ZfHostSettings.h"
#include "host/shell/ZfModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTextStream>

namespace {

int usage(QTextStream &err) {
  err << "uso: segreteria-admin report CODICE --database PATH                 le stampe di un'applicazione\n"
         "       segreteria-admin report CODICE NOME --database PATH --pdf FILE   una stampa in un file PDF\n"
         "  [--plugins CARTELLA] la cartella dei moduli (quella del programma se manca)\n";
  return 2;
}

QString takeOption(QStringList &args, const QString &name) {
  const int at = args.indexOf(name);
  if (at < 0) return {};
  if (at + 1 >= args.size()) throw EZfError(QStringLiteral("Manca il valore di %1.").arg(name));
  const QString value = args.at(at + 1);
  args.remove(at, 2);
  return value;
}

}  // namespace

int runReportCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
  QStringList args = arguments;
  TAdminCredentials credentials = TakeCredentials(args);
  const QString database = takeOption(args, QStringLiteral("--database"));
  const QString pdf = takeOption(args, QStringLiteral("--pdf"));
  QString plugins = takeOption(args, QStringLiteral("--plugins"));
  if (database.isEmpty() || args.isEmpty() || args.size() > 2 || (args.size() == 2) != !pdf.isEmpty())
    return usage(err);
  if (plugins.isEmpty())
    plugins = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../plugins"));
  if (!QFileInfo(plugins).isDir()) throw EZfError(QStringLiteral("La cartella dei moduli %1 non esiste.").arg(plugins));

  CompleteCredentials(credentials, database, err);
  TZfSQLConnection connection;
  connection.SetDatabase(database);
  ApplyCredentials(connection, credentials);
  connection.Open();
  qqoZfGlobConn = &connection;
  xgvmGlobalVar.SetConnection(&connection);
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
  TZfReportService::WritePdf(report, &connection, pdf);
  out << "Stampa \"" << report.title << "\" scritta in " << pdf << "\n";
  return 0;
}
