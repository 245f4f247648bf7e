#include "app/admin/AdminDemo.h"

#include "app/admin/AdminMessages.h"
#include "app/admin/DemoSchool.h"
#include "app/admin/DemoWriter.h"
#include "host/db/ZfError.h"
#include "host/db/ZfIndexStatistics.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

constexpr int defaultPersons = 1000;
constexpr int fewestPersons = 100;

// The demo school stands in the province of Bologna: its capital and these towns have institutes.
const QString provinceSign = QStringLiteral("BO");
const QString areaCode = QStringLiteral("051");
const QStringList schoolTowns = {QStringLiteral("IMOLA"),
                                 QStringLiteral("CASALECCHIO DI RENO"),
                                 QStringLiteral("SAN LAZZARO DI SAVENA"),
                                 QStringLiteral("SAN GIOVANNI IN PERSICETO"),
                                 QStringLiteral("CASTEL SAN PIETRO TERME"),
                                 QStringLiteral("BUDRIO"),
                                 QStringLiteral("ZOLA PREDOSA"),
                                 QStringLiteral("PIANORO"),
                                 QStringLiteral("VERGATO"),
                                 QStringLiteral("SAN PIETRO IN CASALE")};
// Where Italian families emigrated: the foreign birth places of the demo persons.
const QSet<QString> emigrationStates = {QStringLiteral("Z112"), QStringLiteral("Z133"), QStringLiteral("Z110"),
                                        QStringLiteral("Z103"), QStringLiteral("Z114"), QStringLiteral("Z600"),
                                        QStringLiteral("Z602"), QStringLiteral("Z614"), QStringLiteral("Z404"),
                                        QStringLiteral("Z401"), QStringLiteral("Z700")};

int usage(QTextStream &err) {
  adminError(err) << "uso: segreteria-admin demo PATH [--persons N]   (N almeno " << fewestPersons << ", se manca "
                  << defaultPersons << ")\n";
  return adminUsage;
}

// A school year begins on 1 September.
int currentSchoolYear() {
  const QDate today = QDate::currentDate();
  return today.month() >= 9 ? today.year() : today.year() - 1;
}

// Municipalities that exist today and already existed when the oldest demo person was born, so that a birth
// place is valid on every birth date; and the contact uses.
TDemoReference loadReference(TZfSQLConnection *connection, int schoolYear) {
  TDemoReference reference;
  reference.provinceSign = provinceSign;
  reference.areaCode = areaCode;
  TZfQuery places(connection);
  places.SetSQL(
      QStringLiteral("SELECT s.iSrpcId, cc.iComCapId, c.sComDesc, s.sSrpcCodCata, p.sProSigla, p.sProDesc "
                     "FROM TSRPC s "
                     "INNER JOIN TCOM_COMUNI c ON c.iComId = s.iComId "
                     "INNER JOIN TCOMCAP cc ON (cc.iSrpcId = s.iSrpcId AND cc.iCapId IS NULL AND cc.iFraQuaId IS NULL "
                     "AND cc.dDelete IS NULL AND cc.dEnd IS NULL) "
                     "LEFT JOIN TPRO_PROVINCE p ON p.iProId = s.iProId "
                     "WHERE (s.iStaId = 1) AND (s.dEnd IS NULL) AND (s.dDelete IS NULL) AND (s.dStart <= :since) "
                     "AND (s.sSrpcCodCata IS NOT NULL) "
                     "ORDER BY s.iSrpcId, cc.iComCapId"));
  places.ParamByName(QStringLiteral("since")).SetAsDate(TDemoSchool::EarliestBirth(schoolYear));
  std::vector<TDemoPlace> province;
  int capital = -1;
  for (places.Open(); !places.Eof(); places.Next()) {
    const TDemoPlace place{places.Fields(0).AsInteger(), places.Fields(1).AsInteger(), 1, places.Fields(2).AsString(),
                           places.Fields(3).AsString()};
    std::vector<TDemoPlace> &list = places.Fields(4).AsString() == provinceSign ? province : reference.italy;
    if (!list.empty() && list.back().srpcId == place.srpcId) continue;
    if (&list == &province && place.name == places.Fields(5).AsString()) capital = int(province.size());
    list.push_back(place);
  }
  places.Close();
  if (province.empty() || capital < 0)
    throw EZfError(QStringLiteral("La base dati non ha i comuni della provincia %1.").arg(provinceSign));

  reference.province.push_back(province[size_t(capital)]);
  for (const QString &town : schoolTowns)
    for (const TDemoPlace &p : province)
      if (p.name == town) reference.province.push_back(p);
  reference.schoolTowns = int(reference.province.size());
  for (size_t p = 0; p < province.size(); ++p)
    if (int(p) != capital && !schoolTowns.contains(province[p].name)) reference.province.push_back(province[p]);

  TZfQuery states(connection);
  states.SetSQL(
      QStringLiteral("SELECT s.iSrpcId, s.iStaId, t.sStaLDesc, s.sSrpcCodCata "
                     "FROM TSRPC s INNER JOIN TSTA_STATI t ON t.iStaId = s.iStaId "
                     "WHERE (s.iComId IS NULL) AND (s.iStaId <> 1) AND (s.dEnd IS NULL) AND (s.dDelete IS NULL) "
                     "ORDER BY s.iSrpcId"));
  for (states.Open(); !states.Eof(); states.Next())
    if (emigrationStates.contains(states.Fields(3).AsString()))
      reference.abroad.push_back({states.Fields(0).AsInteger(), 0, states.Fields(1).AsInteger(),
                                  states.Fields(2).AsString(), states.Fields(3).AsString()});
  states.Close();

  TZfQuery uses(connection);
  uses.SetSQL(QStringLiteral("SELECT iTetId, iTetScope, COALESCE(iCagId, 0) FROM TTET_TIPIEMLTEL ORDER BY iTetId"));
  for (uses.Open(); !uses.Eof(); uses.Next())
    reference.uses.push_back({uses.Fields(0).AsInteger(), uses.Fields(1).AsInteger(), uses.Fields(2).AsInteger()});
  return reference;
}

}  // namespace

int runDemoCommand(const QStringList &args, QTextStream &out, QTextStream &err) {
  QStringList rest = args;
  int persons = defaultPersons;
  const qsizetype at = rest.indexOf(QStringLiteral("--persons"));
  if (at >= 0) {
    bool ok = false;
    persons = at + 1 < rest.size() ? rest.at(at + 1).toInt(&ok) : 0;
    if (!ok) {
      adminError(err) << "--persons vuole un numero di persone.\n";
      return usage(err);
    }
    if (persons < fewestPersons) {
      adminError(err) << "una scuola dimostrativa ha almeno " << fewestPersons
                      << " persone, perché ogni classe abbia i suoi alunni, i genitori e i docenti (indicate: "
                      << persons << ").\n";
      return usage(err);
    }
    rest.remove(at, 2);
  }
  if (rest.size() != 1 || rest.at(0).startsWith(QLatin1String("--"))) return usage(err);
  const QString path = rest.at(0);

  QElapsedTimer clock;
  clock.start();
  const int schoolYear = currentSchoolYear();
  TZfSchema::CreateDatabase(path);
  std::vector<std::pair<QString, int>> counts;
  try {
    TZfSQLConnection connection;
    connection.SetCheckBeforeOpen(false);
    connection.SetDatabase(path);
    connection.Open();
    const TDemoSchool school = TDemoSchool::Build(loadReference(&connection, schoolYear), persons, schoolYear);
    counts = TDemoWriter(&connection).Write(school);
    TZfIndexStatistics::Recompute(&connection);
    connection.Close();
  } catch (...) {
    QFile::remove(path);
    throw;
  }

  out << "Base dati dimostrativa creata: " << QFileInfo(path).absoluteFilePath() << "\n";
  out << "Anno scolastico corrente: " << schoolYear << "/" << schoolYear + 1 << ", persone: " << persons << "\n";
  out << "Righe scritte per tabella:\n";
  for (const auto &[table, rows] : counts) out << QStringLiteral("  %1 %2\n").arg(table, -20).arg(rows, 9);
  out << "Tempo impiegato: " << QString::number(double(clock.elapsed()) / 1000.0, 'f', 1) << " s\n";
  return 0;
}
