#include "app/admin/AdminImport.h"

#include "app/admin/AdminCredentials.h"
#include "app/admin/AdminMessages.h"
#include "host/db/ZfError.h"
#include "host/db/ZfSQLConnection.h"
#include "registry/data/qpaDAnaImport.h"

#include <QFile>

namespace {

int usage(QTextStream &err) {
  adminError(err) << "uso: segreteria-admin import persons FILE --database PATH [--mapping FILE] [--dry-run]\n"
                     "  FILE: il foglio salvato come CSV (UTF-8 o Windows-1252; separatore ';', ',' o tabulazione)\n"
                     "  --mapping: le righe \"campo=colonna\" della mappatura salvata; senza, dai nomi delle colonne\n"
                     "  --dry-run: mostra l'anteprima riga per riga senza scrivere nulla\n";
  return adminUsage;
}

}  // namespace

int runImportCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
  QStringList args = arguments;
  if (args.value(0) != QLatin1String("persons")) return usage(err);
  args.removeFirst();
  const TAdminCredentials credentials = TakeCredentials(args);
  const QString database = TakeOption(args, QStringLiteral("--database"));
  const QString mappingFile = TakeOption(args, QStringLiteral("--mapping"));
  const bool dryRun = args.removeAll(QStringLiteral("--dry-run")) > 0;
  if (database.isEmpty() || args.size() != 1) return usage(err);

  const TqpaImportFile file = TqpaImportFile::Load(args.at(0));
  TqpaImportMapping mapping = TqpaImportMapping::Guess(file.Header());
  if (!mappingFile.isEmpty()) {
    QFile text(mappingFile);
    if (!text.open(QIODevice::ReadOnly))
      throw EZfError(QStringLiteral("Impossibile leggere la mappatura \"%1\": %2").arg(mappingFile, text.errorString()));
    mapping = TqpaImportMapping::FromText(QString::fromUtf8(text.readAll()));
  }

  TZfSQLConnection connection;
  connection.SetDatabase(database);
  TAdminCredentials complete = credentials;
  CompleteCredentials(complete, database, err);
  ApplyCredentials(connection, complete);
  connection.Open();
  TqpaAnaImport import(&connection, file, mapping);
  out << "File " << file.Path() << " (" << file.Encoding() << ", " << file.Rows().size() << " righe)\n";
  if (dryRun) {
    import.Analyse();
    const TqpaImportReport preview = import.Preview();
    for (const QString &line : preview.lines) out << line << "\n";
    out << "Prova: non è stato scritto nulla. Sarebbero create " << preview.created << " persone, trovate già presenti "
        << preview.linked << ", scartate " << preview.skipped << " righe.\n";
    return 0;
  }
  const TqpaImportReport report = import.Write();
  for (const QString &line : report.lines) out << line << "\n";
  out << "Importazione eseguita: " << report.created << " persone create, " << report.linked
      << " già presenti, " << report.skipped << " righe scartate. Esito in " << report.reportPath << "\n";
  return report.skipped > 0 ? adminFailed : 0;
}
