#include "app/admin/AdminPlaces.h"

#include "app/admin/AdminMessages.h"
#include "host/db/ZfCsv.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/support/ZfFilterString.h"

#include <QDate>
#include <QHash>
#include <algorithm>

namespace {

struct Place {
  QString name;
  QString sign;
  QString state;
  QString cadastral;
  QString istat;
  QDate start;
  QDate end;
};

QString folded(const QString &text) { return ZfRemoveAccents(text).toUpper(); }

std::vector<Place> fromShippedLists(const QString &name) {
  const QString wanted = folded(name);
  QHash<QString, QString> signs;
  const TZfCsv provinces = TZfCsv::Load(QStringLiteral(":/db/data/provinces.csv"));
  for (qsizetype r = 0; r < provinces.RowCount(); ++r)
    signs.insert(provinces.Value(r, QStringLiteral("iProId")), provinces.Value(r, QStringLiteral("sProSigla")));
  std::vector<Place> found;
  const TZfCsv municipalities = TZfCsv::Load(QStringLiteral(":/db/data/municipalities.csv"));
  for (qsizetype r = 0; r < municipalities.RowCount(); ++r) {
    const QString n = municipalities.Value(r, QStringLiteral("sComDesc"));
    if (!folded(n).contains(wanted)) continue;
    found.push_back({n, signs.value(municipalities.Value(r, QStringLiteral("iProId"))), QStringLiteral("ITALIA"),
                     municipalities.Value(r, QStringLiteral("sSrpcCodCata")),
                     municipalities.Value(r, QStringLiteral("sSrpcComrIstat")),
                     QDate::fromString(municipalities.Value(r, QStringLiteral("dStart")), Qt::ISODate),
                     QDate::fromString(municipalities.Value(r, QStringLiteral("dEnd")), Qt::ISODate)});
  }
  const TZfCsv states = TZfCsv::Load(QStringLiteral(":/db/data/states.csv"));
  for (qsizetype r = 0; r < states.RowCount(); ++r) {
    const QString n = states.Value(r, QStringLiteral("sStaLDesc"));
    if (!folded(n).contains(wanted)) continue;
    found.push_back({QString(), QString(), n, states.Value(r, QStringLiteral("sStaCodice")),
                     states.Value(r, QStringLiteral("sStaIstat")),
                     QDate::fromString(states.Value(r, QStringLiteral("dStart")), Qt::ISODate),
                     QDate::fromString(states.Value(r, QStringLiteral("dEnd")), Qt::ISODate)});
  }
  return found;
}

// Every place of the database, compared here as in the shipped lists (accents ignored): the user's text never
// reaches the statement, however long it is.
std::vector<Place> fromDatabase(const QString &path, const QString &name) {
  const QString wanted = folded(name);
  TZfSQLConnection connection;
  connection.SetDatabase(path);
  connection.Open();
  TZfQuery q(&connection);
  q.SetSQL(QStringLiteral(
      "SELECT c.sComDesc, p.sProSigla, t.sStaLDesc, s.sSrpcCodCata, s.sSrpcComrIstat, s.dStart, s.dEnd "
      "FROM TSRPC s LEFT JOIN TCOM_COMUNI c ON c.iComId = s.iComId LEFT JOIN TPRO_PROVINCE p ON p.iProId = s.iProId "
      "LEFT JOIN TSTA_STATI t ON t.iStaId = s.iStaId "
      "WHERE s.dDelete IS NULL"));
  std::vector<Place> found;
  for (q.Open(); !q.Eof(); q.Next()) {
    const QString shown = q.Fields(0).IsNull() ? q.Fields(2).AsString() : q.Fields(0).AsString();
    if (!folded(shown).contains(wanted)) continue;
    found.push_back({q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString(),
                     q.Fields(4).AsString(), q.Fields(5).AsDate(), q.Fields(6).AsDate()});
  }
  return found;
}

QString validity(const Place &p) {
  const QString from = !p.start.isValid() || p.start == QDate(1, 1, 1) ? QStringLiteral("sempre")
                                                                         : p.start.toString(QStringLiteral("dd/MM/yyyy"));
  const QString to = p.end.isValid() ? p.end.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("oggi");
  return QStringLiteral("valido da %1 a %2").arg(from, to);
}

}  // namespace

int runPlacesCommand(const QStringList &args, QTextStream &out, QTextStream &err) {
  QStringList rest = args;
  QString database;
  const qsizetype at = rest.indexOf(QStringLiteral("--database"));
  if (at >= 0 && at + 1 < rest.size()) {
    database = rest.at(at + 1);
    rest.remove(at, 2);
  }
  if (rest.size() != 2 || rest.at(0) != QLatin1String("find") || rest.at(1).trimmed().isEmpty()) {
    adminError(err) << "uso: segreteria-admin places find NOME [--database PATH]\n";
    return adminUsage;
  }
  const QString name = rest.at(1).trimmed();
  std::vector<Place> found = database.isEmpty() ? fromShippedLists(name) : fromDatabase(database, name);
  // The place called exactly so first, then today's places before those that no longer exist.
  const QString wanted = folded(name);
  std::stable_sort(found.begin(), found.end(), [&wanted](const Place &a, const Place &b) {
    const auto key = [&wanted](const Place &p) {
      return std::make_tuple(folded(p.name.isEmpty() ? p.state : p.name) != wanted, p.end.isValid());
    };
    return std::tuple_cat(key(a), std::tie(a.name, a.state, a.start)) <
           std::tuple_cat(key(b), std::tie(b.name, b.state, b.start));
  });
  for (const Place &p : found) {
    const QString label = p.name.isEmpty() ? p.state : (p.sign.isEmpty() ? p.name : p.name + " (" + p.sign + ")");
    out << label << "  codice " << (p.cadastral.isEmpty() ? QStringLiteral("-") : p.cadastral) << "  ISTAT "
        << (p.istat.isEmpty() ? QStringLiteral("-") : p.istat) << "  " << validity(p) << "\n";
  }
  if (found.empty()) {
    out << "Nessun luogo trovato per \"" << name << "\".\n";
    return 1;
  }
  return 0;
}
