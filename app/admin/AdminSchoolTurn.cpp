#include "app/admin/AdminSchoolTurn.h"

#include "host/db/ZfSQLConnection.h"
#include "school/data/qpsDYearTurn.h"

#include <QHash>
#include <QSet>

namespace {

int usage(QTextStream &err) {
  err << "uso: segreteria-admin school turn PATH --from AAAA --to AAAA --institute N [--dry-run]\n"
         "        [--stays ID,...] [--leaves ID,...] [--size N]\n"
         "  --from, --to: anno di inizio degli anni scolastici di partenza e di arrivo (2025 per il 2025/2026)\n"
         "  --institute: il numero dell'istituto (iDwgId)\n"
         "  --dry-run: mostra la proposta senza scrivere nulla\n"
         "  --stays: alunni non ammessi, che restano nello stesso anno di corso (numeri di anagrafica)\n"
         "  --leaves: alunni che escono dalla scuola\n"
         "  --size: segnala le classi con più alunni di N\n";
  return 2;
}

bool numbersOf(const QString &text, QSet<int> &numbers) {
  for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int n = part.trimmed().toInt(&ok);
    if (!ok || n <= 0) return false;
    numbers.insert(n);
  }
  return true;
}

QString who() {
  const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
  return QStringLiteral("segreteria-admin (%1)").arg(user.isEmpty() ? QStringLiteral("?") : user);
}

}  // namespace

int runSchoolTurnCommand(const QStringList &args, QTextStream &out, QTextStream &err) {
  if (args.isEmpty()) return usage(err);
  const QString path = args.at(0);
  QHash<QString, QString> options;
  bool dryRun = false;
  static const QStringList valued = {QStringLiteral("--from"),  QStringLiteral("--to"),
                                     QStringLiteral("--institute"), QStringLiteral("--stays"),
                                     QStringLiteral("--leaves"), QStringLiteral("--size")};
  for (int i = 1; i < args.size(); ++i) {
    if (args.at(i) == QLatin1String("--dry-run")) {
      dryRun = true;
      continue;
    }
    if (!valued.contains(args.at(i)) || i + 1 >= args.size()) {
      err << "opzione sconosciuta o senza valore: " << args.at(i) << "\n";
      return usage(err);
    }
    options.insert(args.at(i), args.at(i + 1));
    ++i;
  }
  for (const char *required : {"--from", "--to", "--institute"})
    if (!options.contains(QLatin1String(required))) {
      err << "manca " << required << "\n";
      return usage(err);
    }
  bool okFrom = false, okTo = false, okDwg = false, okSize = true;
  const int from = options.value(QStringLiteral("--from")).toInt(&okFrom);
  const int to = options.value(QStringLiteral("--to")).toInt(&okTo);
  const int dwg = options.value(QStringLiteral("--institute")).toInt(&okDwg);
  const int size = options.contains(QStringLiteral("--size")) ? options.value(QStringLiteral("--size")).toInt(&okSize)
                                                              : 0;
  QSet<int> stays, leaves;
  if (!okFrom || !okTo || !okDwg || !okSize || !numbersOf(options.value(QStringLiteral("--stays")), stays) ||
      !numbersOf(options.value(QStringLiteral("--leaves")), leaves)) {
    err << "errore: anni, istituto, dimensione e alunni vanno indicati con numeri\n";
    return 1;
  }

  TZfSQLConnection connection;
  connection.SetDatabase(path);
  connection.Open();
  const int fromAns = QpsSchoolYearId(&connection, from);
  const int toAns = QpsSchoolYearId(&connection, to);
  if (fromAns == 0 || toAns == 0) {
    err << "errore: l'anno scolastico " << (fromAns == 0 ? from : to) << " non esiste\n";
    return 1;
  }
  TQpsTurnPreview preview = QpsTurnPreview(&connection, dwg, fromAns, toAns);
  QSet<int> unknown = stays + leaves;
  for (int i = 0; i < preview.pupils.size(); ++i) {
    const int ana = preview.pupils[i].anaId;
    if (stays.contains(ana)) QpsSetTurnOutcome(preview, i, TQpsTurnOutcome::Stays);
    if (leaves.contains(ana)) QpsSetTurnOutcome(preview, i, TQpsTurnOutcome::Leaves);
    unknown.remove(ana);
  }
  if (!unknown.isEmpty()) {
    QStringList ids;
    for (int id : unknown) ids << QString::number(id);
    ids.sort();
    err << "errore: nessun alunno del " << preview.fromText << " con il numero " << ids.join(QStringLiteral(", "))
        << "\n";
    return 1;
  }
  out << QpsTurnPreviewTable(preview, size);
  if (dryRun) {
    out << "Prova: non è stato scritto nulla.\n";
    return 0;
  }
  if (preview.Empty()) {
    out << "Non c'è nulla da scrivere: nessun alunno da portare al " << preview.toText
        << " e nessuna classe da creare.\n";
    return 0;
  }
  const int run = QpsApplyTurn(&connection, preview, who());
  out << "Passaggio " << run << " eseguito: " << preview.Count(TQpsTurnOutcome::Carried) + preview.Count(TQpsTurnOutcome::Stays)
      << " alunni collocati nel " << preview.toText << ".\n";
  return 0;
}
