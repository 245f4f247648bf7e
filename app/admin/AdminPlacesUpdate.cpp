#include "app/admin/AdminPlacesUpdate.h"

#include "host/db/ZfCsv.h"
#include "host/db/ZfError.h"
#include "host/db/ZfIndexStatistics.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"
#include "host/db/ZfTransaction.h"

#include <map>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace {

constexpr int homeState = 1;
constexpr int foreignProvince = 20000;

enum class Kind { Integer, Text, Date };

struct Column {
  QString name;
  Kind kind;
};

// A row as the lists give it, by column, typed.
using Row = QVariantList;

QVariant typed(const QString &text, Kind kind) {
  if (text.isEmpty()) {
    switch (kind) {
      case Kind::Integer:
        return ZfNullOf(TZfFieldType::Integer);
      case Kind::Text:
        return ZfNullOf(TZfFieldType::String);
      case Kind::Date:
        return ZfNullOf(TZfFieldType::Date);
    }
  }
  switch (kind) {
    case Kind::Integer:
      return text.toInt();
    case Kind::Date:
      return QDate::fromString(text, Qt::ISODate);
    case Kind::Text:
      break;
  }
  return text;
}

// What two values are compared as: an empty text is no value, as the loader stores it.
QString shown(const QVariant &v) {
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
  return v.toString().trimmed();
}

QString printable(const QVariant &v) {
  const QString s = shown(v);
  return s.isEmpty() ? QStringLiteral("(vuoto)") : s;
}

// One table of supplied rows: every row in the database (key → values, supplied flag) and the work on it.
class SuppliedTable {
 public:
  SuppliedTable(TZfSQLConnection *connection, QString table, QString key, QList<Column> columns, bool hasLocked,
                QString what)
      : connection(connection),
        table(std::move(table)),
        key(std::move(key)),
        columns(std::move(columns)),
        hasLocked(hasLocked),
        what(std::move(what)) {
    QStringList names{this->key};
    for (const Column &c : this->columns) names << c.name;
    if (hasLocked) names << QStringLiteral("ILOCKED");
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), this->table));
    for (q.Open(); !q.Eof(); q.Next()) {
      Row values;
      for (int i = 0; i < this->columns.size(); ++i) values << q.Fields(i + 1).Value();
      const int id = q.Fields(0).AsInteger();
      rows.insert(id, values);
      if (!hasLocked ||
          (!q.Fields(this->columns.size() + 1).IsNull() && q.Fields(this->columns.size() + 1).AsInteger() == 1))
        supplied.insert(id);
    }
  }

  bool Exists(int id) const { return rows.contains(id); }
  bool Supplied(int id) const { return supplied.contains(id); }
  QList<int> SuppliedKeys() const { return supplied.values(); }

  enum Result { Unchanged, Inserted, Updated, Conflict };

  // Brings the row of the key to the values; a row of the key that users added stays as it is.
  Result Apply(int id, const Row &values, const QString &label, QTextStream &out) {
    if (!rows.contains(id)) {
      QStringList names{key}, markers{QStringLiteral(":k")};
      for (const Column &c : columns) {
        names << c.name;
        markers << QLatin1Char(':') + c.name;
      }
      if (hasLocked) {
        names << QStringLiteral("ILOCKED");
        markers << QStringLiteral("1");
      }
      TZfQuery q(connection);
      q.SetSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, names.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))));
      q.ParamByName(QStringLiteral("k")).SetValue(id);
      for (int i = 0; i < columns.size(); ++i) q.ParamByName(columns[i].name).SetValue(values[i]);
      q.ExecSQL();
      rows.insert(id, values);
      supplied.insert(id);
      out << what << " " << label << ": aggiunto\n";
      return Inserted;
    }
    if (!supplied.contains(id)) {
      out << what << " " << label << ": non applicato, la chiave " << id
          << " è usata da un dato inserito dagli utenti\n";
      return Conflict;
    }
    QStringList sets, changes;
    const Row &old = rows[id];
    for (int i = 0; i < columns.size(); ++i) {
      if (shown(old[i]) == shown(values[i])) continue;
      sets << QStringLiteral("%1 = :%1").arg(columns[i].name);
      changes << QStringLiteral("%1 %2 -> %3").arg(columns[i].name, printable(old[i]), printable(values[i]));
    }
    if (sets.isEmpty()) return Unchanged;
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :k").arg(table, sets.join(QStringLiteral(", ")), key));
    q.ParamByName(QStringLiteral("k")).SetValue(id);
    for (int i = 0; i < columns.size(); ++i)
      if (TZfParam *p = q.FindParam(columns[i].name)) p->SetValue(values[i]);
    q.ExecSQL();
    rows[id] = values;
    out << what << " " << label << ": aggiornato (" << changes.join(QStringLiteral(", ")) << ")\n";
    return Updated;
  }

 private:
  TZfSQLConnection *connection;
  QString table;
  QString key;
  QList<Column> columns;
  bool hasLocked;
  QString what;
  QHash<int, Row> rows;
  QSet<int> supplied;
};

struct Tally {
  int inserted = 0;
  int updated = 0;
  int conflicts = 0;
  void add(SuppliedTable::Result r) {
    if (r == SuppliedTable::Inserted) ++inserted;
    if (r == SuppliedTable::Updated) ++updated;
    if (r == SuppliedTable::Conflict) ++conflicts;
  }
};

struct Municipality {
  QString name;
  QString start;
  QString end;
};

// The bare postal link of a supplied place follows its period; a new place gets one.
void applyBareLink(TZfSQLConnection *connection, int srpcId, const QVariant &start, const QVariant &end) {
  TZfQuery find(connection);
  find.SetSQL(
      QStringLiteral("SELECT ICOMCAPID, DSTART, DEND, ILOCKED FROM TCOMCAP WHERE ISRPCID = :id AND ICAPID IS NULL "
                     "AND IFRAQUAID IS NULL ORDER BY ICOMCAPID"));
  find.ParamByName(QStringLiteral("id")).SetValue(srpcId);
  find.Open();
  if (!find.Eof()) {
    const int linkId = find.Fields(0).AsInteger();
    const bool supplied = !find.Fields(3).IsNull() && find.Fields(3).AsInteger() == 1;
    const bool same = shown(find.Fields(1).Value()) == shown(start) && shown(find.Fields(2).Value()) == shown(end);
    find.Close();
    if (!supplied || same) return;
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral("UPDATE TCOMCAP SET DSTART = :s, DEND = :e WHERE ICOMCAPID = :id"));
    q.ParamByName(QStringLiteral("s")).SetValue(start);
    q.ParamByName(QStringLiteral("e")).SetValue(end);
    q.ParamByName(QStringLiteral("id")).SetValue(linkId);
    q.ExecSQL();
    return;
  }
  find.Close();
  // The loader keys a bare link as its place; when users hold that key the link takes a new one.
  TZfQuery taken(connection);
  taken.SetSQL(QStringLiteral("SELECT COUNT(*) FROM TCOMCAP WHERE ICOMCAPID = :id"));
  taken.ParamByName(QStringLiteral("id")).SetValue(srpcId);
  taken.Open();
  const bool free = taken.Fields(0).AsInteger() == 0;
  taken.Close();
  TZfQuery q(connection);
  q.SetSQL(free ? QStringLiteral("INSERT INTO TCOMCAP (ICOMCAPID, ISRPCID, DSTART, DEND, ILOCKED) "
                                 "VALUES (:k, :id, :s, :e, 1)")
                : QStringLiteral("INSERT INTO TCOMCAP (ICOMCAPID, ISRPCID, DSTART, DEND, ILOCKED) "
                                 "VALUES ((SELECT L_ICNTID FROM PYSETGETID('TCOMCAP', NULL)), :id, :s, :e, 1)"));
  if (free) q.ParamByName(QStringLiteral("k")).SetValue(srpcId);
  q.ParamByName(QStringLiteral("id")).SetValue(srpcId);
  q.ParamByName(QStringLiteral("s")).SetValue(start);
  q.ParamByName(QStringLiteral("e")).SetValue(end);
  q.ExecSQL();
}

const QString postcodesFile = QStringLiteral("cap.csv");

// A list of the folder given, else the one shipped with the program.
TZfCsv loadList(const QString &dir, const QString &file) {
  const QString path = QDir(dir).filePath(file);
  return TZfCsv::Load(!dir.isEmpty() && QFileInfo::exists(path) ? path : QStringLiteral(":/db/data/") + file);
}

void checkDataDir(const QString &dir) {
  if (dir.isEmpty()) return;
  for (const char *file : {"regions.csv", "provinces.csv", "states.csv", "municipalities.csv", "cap.csv"})
    if (QFileInfo::exists(QDir(dir).filePath(QLatin1String(file)))) return;
  throw EZfError(QStringLiteral("La cartella %1 non contiene elenchi di luoghi (regions.csv, provinces.csv, "
                                "states.csv, municipalities.csv, cap.csv).")
                     .arg(QDir::toNativeSeparators(dir)));
}

int drawKey(TZfSQLConnection *connection, const QString &table) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT L_ICNTID FROM PYSETGETID(:t, NULL)"));
  q.ParamByName(QStringLiteral("t")).SetAsString(table);
  q.Open();
  const int key = q.Fields(0).AsInteger();
  if (key <= 0) throw EZfError(QStringLiteral("Impossibile ottenere una nuova chiave per %1.").arg(table));
  return key;
}

// The key of each live value of a table of postal codes or hamlets.
QHash<QString, int> knownValues(TZfSQLConnection *connection, const QString &sql) {
  QHash<QString, int> keys;
  TZfQuery q(connection);
  q.SetSQL(sql);
  for (q.Open(); !q.Eof(); q.Next()) keys.insert(q.Fields(1).AsString().trimmed().toUpper(), q.Fields(0).AsInteger());
  return keys;
}

// The postal codes of the school's file (cap.csv: sSrpcCodCata, sCapValue and, optional, sFraQuaDesc): each row
// links a postal code, and the hamlet or district when given, to the municipality valid today with that cadastral
// code. Links already there stay; rows that name no such municipality or no five-digit code are reported.
void applyPostcodes(TZfSQLConnection *connection, const TZfCsv &list, QTextStream &out, Tally &tally) {
  QHash<QString, std::pair<int, QVariant>> places;
  {
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral("SELECT sSrpcCodCata, iSrpcId, dStart FROM TSRPC WHERE iStaId = :home AND iComId IS NOT "
                            "NULL AND dDelete IS NULL AND (dEnd IS NULL OR dEnd >= CURRENT_DATE) ORDER BY iSrpcId"));
    q.ParamByName(QStringLiteral("home")).SetAsInteger(homeState);
    for (q.Open(); !q.Eof(); q.Next())
      if (!places.contains(q.Fields(0).AsString()))
        places.insert(q.Fields(0).AsString(), {q.Fields(1).AsInteger(), q.Fields(2).Value()});
  }
  QHash<QString, int> caps =
      knownValues(connection, QStringLiteral("SELECT iCapId, sCapValue FROM TCAP WHERE dDelete IS NULL ORDER BY 1 DESC"));
  QHash<QString, int> hamlets = knownValues(
      connection, QStringLiteral("SELECT iFraQuaId, sFraQuaDesc FROM TFRAQUA WHERE dDelete IS NULL ORDER BY 1 DESC"));
  QSet<QString> links;
  const auto linkKey = [](int srpc, int cap, int hamlet) { return QStringLiteral("%1|%2|%3").arg(srpc).arg(cap).arg(hamlet); };
  {
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral("SELECT iSrpcId, COALESCE(iCapId, 0), COALESCE(iFraQuaId, 0) FROM TCOMCAP "
                            "WHERE dDelete IS NULL AND dEnd IS NULL"));
    for (q.Open(); !q.Eof(); q.Next())
      links.insert(linkKey(q.Fields(0).AsInteger(), q.Fields(1).AsInteger(), q.Fields(2).AsInteger()));
  }
  static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
  const auto insertValue = [connection](const QString &table, const QString &sql, const QString &value) {
    const int key = drawKey(connection, table);
    TZfQuery q(connection);
    q.SetSQL(sql);
    q.ParamByName(QStringLiteral("k")).SetAsInteger(key);
    q.ParamByName(QStringLiteral("v")).SetAsString(value);
    q.ExecSQL();
    return key;
  };
  int added = 0, present = 0;
  for (qsizetype r = 0; r < list.RowCount(); ++r) {
    const QString code = list.Value(r, QStringLiteral("sSrpcCodCata")).trimmed().toUpper();
    const QString cap = list.Value(r, QStringLiteral("sCapValue")).trimmed();
    const QString hamlet = list.Value(r, QStringLiteral("sFraQuaDesc")).trimmed().toUpper();
    const QString label = QStringLiteral("%1 %2%3").arg(code, cap, hamlet.isEmpty() ? QString() : QStringLiteral(" ") + hamlet);
    const auto place = places.constFind(code);
    if (place == places.constEnd() || !fiveDigits.match(cap).hasMatch()) {
      out << "C.A.P. " << label << " (riga " << r + 2 << "): non applicato, "
          << (place == places.constEnd() ? "nessun comune valido oggi ha questo codice catastale"
                                         : "il C.A.P. deve avere cinque cifre")
          << "\n";
      ++tally.conflicts;
      continue;
    }
    int capId = caps.value(cap);
    if (capId == 0) {
      capId = insertValue(QStringLiteral("TCAP"), QStringLiteral("INSERT INTO TCAP (iCapId, sCapValue) VALUES (:k, :v)"), cap);
      caps.insert(cap, capId);
    }
    int hamletId = hamlet.isEmpty() ? 0 : hamlets.value(hamlet);
    if (!hamlet.isEmpty() && hamletId == 0) {
      hamletId = insertValue(QStringLiteral("TFRAQUA"),
                             QStringLiteral("INSERT INTO TFRAQUA (iFraQuaId, sFraQuaDesc) VALUES (:k, :v)"), hamlet);
      hamlets.insert(hamlet, hamletId);
    }
    const QString key = linkKey(place->first, capId, hamletId);
    if (links.contains(key)) {
      ++present;
      continue;
    }
    TZfQuery link(connection);
    link.SetSQL(QStringLiteral("INSERT INTO TCOMCAP (iComCapId, iSrpcId, iCapId, iFraQuaId, dStart, iLocked) "
                               "VALUES (:k, :place, :cap, :hamlet, :start, 0)"));
    link.ParamByName(QStringLiteral("k")).SetAsInteger(drawKey(connection, QStringLiteral("TCOMCAP")));
    link.ParamByName(QStringLiteral("place")).SetAsInteger(place->first);
    link.ParamByName(QStringLiteral("cap")).SetAsInteger(capId);
    link.ParamByName(QStringLiteral("hamlet"))
        .SetValue(hamletId == 0 ? ZfNullOf(TZfFieldType::Integer) : QVariant(hamletId));
    link.ParamByName(QStringLiteral("start")).SetValue(place->second.isNull() ? QVariant(QDate(1, 1, 1)) : place->second);
    link.ExecSQL();
    links.insert(key);
    ++added;
  }
  tally.inserted += added;
  out << "C.A.P.: " << added << " collegamenti ai comuni aggiunti, " << present << " già presenti.\n";
}

int update(const QString &database, const QString &dataDir, QTextStream &committedOut) {
  checkDataDir(dataDir);
  const bool withPostcodes = !dataDir.isEmpty() && QFileInfo::exists(QDir(dataDir).filePath(postcodesFile));
  const TZfCsv postcodes = withPostcodes ? TZfCsv::Load(QDir(dataDir).filePath(postcodesFile)) : TZfCsv();
  // Every line waits for the commit: a run stopped or failed before it never reports a change it did not make.
  QString log;
  QTextStream out(&log);
  const TZfCsv regions = loadList(dataDir, QStringLiteral("regions.csv"));
  const TZfCsv provinces = loadList(dataDir, QStringLiteral("provinces.csv"));
  const TZfCsv states = loadList(dataDir, QStringLiteral("states.csv"));
  const TZfCsv places = loadList(dataDir, QStringLiteral("municipalities.csv"));

  TZfSQLConnection connection;
  connection.SetDatabase(database);
  connection.Open();
  TZfTransaction transaction(&connection);
  transaction.StartTransaction();
  Tally tally;
  try {
    using K = Kind;
    SuppliedTable regionTable(&connection, QStringLiteral("TREG_REGIONI"), QStringLiteral("IREGID"),
                              {{QStringLiteral("SREGDESC"), K::Text}}, false, QStringLiteral("Regione"));
    for (qsizetype r = 0; r < regions.RowCount(); ++r) {
      const QString name = regions.Value(r, QStringLiteral("sRegDesc"));
      tally.add(
          regionTable.Apply(regions.Value(r, QStringLiteral("iRegId")).toInt(), {typed(name, K::Text)}, name, out));
    }

    SuppliedTable provinceTable(&connection, QStringLiteral("TPRO_PROVINCE"), QStringLiteral("IPROID"),
                                {{QStringLiteral("SPRODESC"), K::Text},
                                 {QStringLiteral("SPROSIGLA"), K::Text},
                                 {QStringLiteral("SPROISTAT"), K::Text}},
                                true, QStringLiteral("Provincia"));
    for (qsizetype r = 0; r < provinces.RowCount(); ++r) {
      const QString name = provinces.Value(r, QStringLiteral("sProDesc"));
      tally.add(
          provinceTable.Apply(provinces.Value(r, QStringLiteral("iProId")).toInt(),
                              {typed(name, K::Text), typed(provinces.Value(r, QStringLiteral("sProSigla")), K::Text),
                               typed(provinces.Value(r, QStringLiteral("sProIstat")), K::Text)},
                              name, out));
    }

    SuppliedTable stateTable(&connection, QStringLiteral("TSTA_STATI"), QStringLiteral("ISTAID"),
                             {{QStringLiteral("SSTALDESC"), K::Text},
                              {QStringLiteral("SSTACODICE"), K::Text},
                              {QStringLiteral("SSTAISTAT"), K::Text},
                              {QStringLiteral("SSTACITTLDESC"), K::Text},
                              {QStringLiteral("SSTACITTSDESC"), K::Text}},
                             false, QStringLiteral("Stato"));
    const QList<Column> placeColumns = {
        {QStringLiteral("ISTAID"), K::Integer},    {QStringLiteral("IREGID"), K::Integer},
        {QStringLiteral("IPROID"), K::Integer},    {QStringLiteral("ICOMID"), K::Integer},
        {QStringLiteral("SSRPCCODCATA"), K::Text}, {QStringLiteral("SSRPCCOMRISTAT"), K::Text},
        {QStringLiteral("DSTART"), K::Date},       {QStringLiteral("DEND"), K::Date}};
    SuppliedTable placeTable(&connection, QStringLiteral("TSRPC"), QStringLiteral("ISRPCID"), placeColumns, true,
                             QStringLiteral("Luogo"));
    QSet<int> listedPlaces;
    auto applyPlace = [&](int srpcId, const Row &values, const QString &label) {
      listedPlaces.insert(srpcId);
      const SuppliedTable::Result result = placeTable.Apply(srpcId, values, label, out);
      tally.add(result);
      if (result != SuppliedTable::Conflict) applyBareLink(&connection, srpcId, values[6], values[7]);
    };
    for (qsizetype r = 0; r < states.RowCount(); ++r) {
      const int staId = states.Value(r, QStringLiteral("iStaId")).toInt();
      const QString name = states.Value(r, QStringLiteral("sStaLDesc"));
      tally.add(stateTable.Apply(staId,
                                 {typed(name, K::Text), typed(states.Value(r, QStringLiteral("sStaCodice")), K::Text),
                                  typed(states.Value(r, QStringLiteral("sStaIstat")), K::Text),
                                  typed(states.Value(r, QStringLiteral("sStaCittLDesc")), K::Text),
                                  typed(states.Value(r, QStringLiteral("sStaCittSDesc")), K::Text)},
                                 name, out));
      applyPlace(states.Value(r, QStringLiteral("iSrpcId")).toInt(),
                 {staId, ZfNullOf(TZfFieldType::Integer),
                  staId == homeState ? ZfNullOf(TZfFieldType::Integer) : QVariant(foreignProvince),
                  ZfNullOf(TZfFieldType::Integer), typed(states.Value(r, QStringLiteral("sStaCodice")), K::Text),
                  typed(states.Value(r, QStringLiteral("sStaIstat")), K::Text),
                  typed(states.Value(r, QStringLiteral("dStart")), K::Date),
                  typed(states.Value(r, QStringLiteral("dEnd")), K::Date)},
                 name);
    }

    // A municipality's name row spans all its periods, as the loader writes it.
    std::map<int, Municipality> municipalities;
    for (qsizetype r = 0; r < places.RowCount(); ++r) {
      const int comId = places.Value(r, QStringLiteral("iComId")).toInt();
      const QString start = places.Value(r, QStringLiteral("dStart"));
      const QString end = places.Value(r, QStringLiteral("dEnd"));
      auto it = municipalities.find(comId);
      if (it == municipalities.end()) {
        municipalities.emplace(comId, Municipality{places.Value(r, QStringLiteral("sComDesc")), start, end});
        continue;
      }
      if (start < it->second.start) it->second.start = start;
      if (it->second.end.isEmpty() || end.isEmpty())
        it->second.end.clear();
      else if (end > it->second.end)
        it->second.end = end;
    }
    SuppliedTable nameTable(
        &connection, QStringLiteral("TCOM_COMUNI"), QStringLiteral("ICOMID"),
        {{QStringLiteral("SCOMDESC"), K::Text}, {QStringLiteral("DSTART"), K::Date}, {QStringLiteral("DEND"), K::Date}},
        true, QStringLiteral("Comune"));
    QSet<int> refusedNames;
    for (const auto &[comId, m] : municipalities) {
      const SuppliedTable::Result result =
          nameTable.Apply(comId, {typed(m.name, K::Text), typed(m.start, K::Date), typed(m.end, K::Date)}, m.name, out);
      tally.add(result);
      if (result == SuppliedTable::Conflict) refusedNames.insert(comId);
    }
    for (qsizetype r = 0; r < places.RowCount(); ++r) {
      const int srpcId = places.Value(r, QStringLiteral("iSrpcId")).toInt();
      const int comId = places.Value(r, QStringLiteral("iComId")).toInt();
      const QString label = QStringLiteral("%1 (%2)").arg(places.Value(r, QStringLiteral("sComDesc")),
                                                          places.Value(r, QStringLiteral("sSrpcCodCata")));
      if (refusedNames.contains(comId)) {
        listedPlaces.insert(srpcId);
        out << "Luogo " << label << ": non applicato, il suo comune non è stato applicato\n";
        ++tally.conflicts;
        continue;
      }
      applyPlace(srpcId,
                 {homeState, typed(places.Value(r, QStringLiteral("iRegId")), K::Integer),
                  typed(places.Value(r, QStringLiteral("iProId")), K::Integer), comId,
                  typed(places.Value(r, QStringLiteral("sSrpcCodCata")), K::Text),
                  typed(places.Value(r, QStringLiteral("sSrpcComrIstat")), K::Text),
                  typed(places.Value(r, QStringLiteral("dStart")), K::Date),
                  typed(places.Value(r, QStringLiteral("dEnd")), K::Date)},
                 label);
    }

    // Supplied places the lists no longer name stay: persons and addresses may refer to them.
    int unlisted = 0;
    for (int id : placeTable.SuppliedKeys())
      if (!listedPlaces.contains(id)) ++unlisted;
    if (unlisted > 0)
      out << unlisted << " luoghi forniti in precedenza non sono più negli elenchi: lasciati invariati.\n";
    if (withPostcodes) applyPostcodes(&connection, postcodes, out, tally);
    transaction.Commit();
    out.flush();
    committedOut << log;
    committedOut.flush();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
  // Keys given by the lists stay out of the way of the keys users get next.
  TZfSchema::SeedCounters(&connection);
  TZfIndexStatistics::Recompute(&connection);

  if (tally.inserted + tally.updated + tally.conflicts == 0)
    committedOut << "Nessuna modifica: i luoghi della base dati sono già allineati agli elenchi.\n";
  else
    committedOut << "Luoghi: " << tally.inserted << " aggiunti, " << tally.updated << " aggiornati, "
                 << tally.conflicts << " non applicati.\n";
  return tally.conflicts > 0 ? 1 : 0;
}

}  // namespace

int runPlacesUpdateCommand(const QStringList &args, QTextStream &out, QTextStream &err) {
  QStringList rest = args;
  QString dataDir;
  const qsizetype at = rest.indexOf(QStringLiteral("--data"));
  if (at >= 0 && at + 1 < rest.size()) {
    dataDir = rest.at(at + 1);
    rest.remove(at, 2);
  }
  if (rest.size() != 1 || rest.at(0).startsWith(QLatin1String("--"))) {
    err << "uso: segreteria-admin places update PATH [--data CARTELLA]\n";
    return 2;
  }
  return update(rest.at(0), dataDir, out);
}
