#include "registry/data/qpaDAnaMerge.h"

#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"
#include "host/support/ZfNormalizeString.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <map>
#include <set>

namespace {

// Names read from the system tables are upper case and trimmed; they are never user text, yet they are checked
// before they become part of a statement.
QString identifier(const QString &name) {
  for (QChar c : name)
    if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')))
      throw EZfInternalError(QStringLiteral("Nome non valido nello schema: %1").arg(name));
  return name;
}

// The compared fields of a person and their captions.
const std::vector<std::pair<QString, QString>> &comparedFields() {
  static const std::vector<std::pair<QString, QString>> fields = {
      {QStringLiteral("SANACOGNOME"), QStringLiteral("Cognome")},
      {QStringLiteral("SANANOME"), QStringLiteral("Nome")},
      {QStringLiteral("DANANASCITA"), QStringLiteral("Data di nascita")},
      {QStringLiteral("SANACODFISCALE"), QStringLiteral("Codice fiscale")},
      {QStringLiteral("SSEXLDESC"), QStringLiteral("Sesso")},
      {QStringLiteral("SSRPCCODCATA"), QStringLiteral("Luogo di nascita (codice catastale)")},
  };
  return fields;
}

const QString personSelect = QStringLiteral(
    "SELECT ana.iAnaId, ana.sAnaCognome, ana.sAnaNome, ana.dAnaNascita, ana.sAnaCodFiscale, sex.sSexLDesc, "
    "srpc.sSrpcCodCata FROM TANA_ANAGRAFICHE ana LEFT JOIN TSEX_SESSO sex ON sex.iSexId = ana.iSexId "
    "LEFT JOIN TSRPC srpc ON srpc.iSrpcId = ana.iSrpcId WHERE ana.dDelete IS NULL");

struct Person {
  QHash<QString, QString> values;
  QString surname, name;  // normalised
  QDate born;
};

QString shown(const TZfField &f) {
  if (f.IsNull()) return {};
  if (f.Value().metaType().id() == QMetaType::QDate) return f.Value().toDate().toString(QStringLiteral("dd/MM/yyyy"));
  return f.AsString().trimmed();
}

// A unique index of a table that holds the person column, by its other columns.
struct UniqueKey {
  QString name;
  QStringList others;
};

}  // namespace

std::vector<TqpaPersonReference> TqpaAnaMerge::References() const {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral(
      "SELECT TRIM(rc.RDB$RELATION_NAME), TRIM(seg.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS rc "
      "JOIN RDB$REF_CONSTRAINTS ref ON ref.RDB$CONSTRAINT_NAME = rc.RDB$CONSTRAINT_NAME "
      "JOIN RDB$RELATION_CONSTRAINTS pk ON pk.RDB$CONSTRAINT_NAME = ref.RDB$CONST_NAME_UQ "
      "JOIN RDB$INDEX_SEGMENTS seg ON seg.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
      "WHERE rc.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND pk.RDB$RELATION_NAME = 'TANA_ANAGRAFICHE' "
      "ORDER BY 1, 2"));
  std::vector<TqpaPersonReference> out;
  for (q.Open(); !q.Eof(); q.Next())
    out.push_back({identifier(q.Fields(0).AsString()), identifier(q.Fields(1).AsString())});
  return out;
}

int TqpaAnaMerge::EditDistance(const QString &a, const QString &b) {
  std::vector<int> previous(size_t(b.size()) + 1), current(size_t(b.size()) + 1);
  for (size_t j = 0; j < previous.size(); ++j) previous[j] = int(j);
  for (qsizetype i = 1; i <= a.size(); ++i) {
    current[0] = int(i);
    for (qsizetype j = 1; j <= b.size(); ++j) {
      const int substitute = previous[size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1);
      current[size_t(j)] = std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, substitute});
    }
    std::swap(previous, current);
  }
  return previous[size_t(b.size())];
}

std::vector<TqpaDuplicatePair> TqpaAnaMerge::FindDuplicates() const {
  std::map<int, Person> persons;
  TZfQuery q(connection);
  q.SetSQL(personSelect);
  for (q.Open(); !q.Eof(); q.Next()) {
    Person p;
    for (const auto &[field, caption] : comparedFields()) p.values.insert(field, shown(q.FieldByName(field)));
    p.surname = TJQRNormalizeString(q.FieldByName(QStringLiteral("SANACOGNOME")).AsString());
    p.name = TJQRNormalizeString(q.FieldByName(QStringLiteral("SANANOME")).AsString());
    p.born = q.FieldByName(QStringLiteral("DANANASCITA")).Value().toDate();
    persons.emplace(q.FieldByName(QStringLiteral("IANAID")).AsInteger(), std::move(p));
  }
  std::vector<TqpaDuplicatePair> out;
  std::set<std::pair<int, int>> paired;
  auto add = [&](int a, int b, const QString &reason) {
    if (!paired.insert({a, b}).second) return;
    TqpaDuplicatePair pair{a, b, reason, {}};
    const Person &pa = persons.at(a), &pb = persons.at(b);
    for (const auto &[field, caption] : comparedFields()) {
      const QString va = pa.values.value(field), vb = pb.values.value(field);
      if (va != vb) pair.Differences << QStringLiteral("%1: %2 / %3").arg(caption, va, vb);
    }
    out.push_back(std::move(pair));
  };
  QHash<QString, std::vector<int>> byTaxCode;
  QHash<QString, std::vector<int>> byBirthAndName;
  for (const auto &[id, p] : persons) {
    const QString code = p.values.value(QStringLiteral("SANACODFISCALE")).toUpper();
    if (!code.isEmpty()) byTaxCode[code].push_back(id);
    if (p.born.isValid() && !p.name.isEmpty())
      byBirthAndName[p.born.toString(Qt::ISODate) + QLatin1Char('|') + p.name].push_back(id);
  }
  for (const auto &ids : std::as_const(byTaxCode))
    for (size_t i = 0; i < ids.size(); ++i)
      for (size_t j = i + 1; j < ids.size(); ++j) add(ids[i], ids[j], QStringLiteral("Stesso codice fiscale"));
  for (const auto &ids : std::as_const(byBirthAndName))
    for (size_t i = 0; i < ids.size(); ++i)
      for (size_t j = i + 1; j < ids.size(); ++j) {
        const int distance = EditDistance(persons.at(ids[i]).surname, persons.at(ids[j]).surname);
        if (distance == 0)
          add(ids[i], ids[j], QStringLiteral("Stessi cognome, nome e data di nascita"));
        else if (distance <= 2)
          add(ids[i], ids[j], QStringLiteral("Cognome simile, stessi nome e data di nascita"));
      }
  std::sort(out.begin(), out.end(),
            [](const TqpaDuplicatePair &a, const TqpaDuplicatePair &b) { return std::pair(a.First, a.Second) < std::pair(b.First, b.Second); });
  return out;
}

namespace {

std::vector<UniqueKey> uniqueKeysWith(TZfSQLConnection *connection, const QString &table, const QString &column) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral(
      "SELECT TRIM(i.RDB$INDEX_NAME), TRIM(s.RDB$FIELD_NAME) FROM RDB$INDICES i "
      "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
      "WHERE i.RDB$RELATION_NAME = :t AND i.RDB$UNIQUE_FLAG = 1 AND i.RDB$EXPRESSION_BLR IS NULL "
      "ORDER BY 1, s.RDB$FIELD_POSITION"));
  q.ParamByName(QStringLiteral("t")).SetAsString(table);
  std::map<QString, QStringList> segments;
  for (q.Open(); !q.Eof(); q.Next()) segments[q.Fields(0).AsString()] << identifier(q.Fields(1).AsString());
  std::vector<UniqueKey> out;
  for (auto &[name, columns] : segments) {
    if (!columns.contains(column)) continue;
    columns.removeAll(column);
    out.push_back({name, columns});
  }
  return out;
}

// The single-column primary key of a table (empty when it has another kind).
QString primaryKey(TZfSQLConnection *connection, const QString &table) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral(
      "SELECT TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS rc "
      "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
      "WHERE rc.RDB$RELATION_NAME = :t AND rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"));
  q.ParamByName(QStringLiteral("t")).SetAsString(table);
  QStringList columns;
  for (q.Open(); !q.Eof(); q.Next()) columns << identifier(q.Fields(0).AsString());
  return columns.size() == 1 ? columns.first() : QString();
}

// The rows of other tables that refer to a row of the table, by the schema's foreign keys.
int dependents(TZfSQLConnection *connection, const QString &table, const QString &key, int row) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral(
      "SELECT TRIM(rc.RDB$RELATION_NAME), TRIM(seg.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS rc "
      "JOIN RDB$REF_CONSTRAINTS ref ON ref.RDB$CONSTRAINT_NAME = rc.RDB$CONSTRAINT_NAME "
      "JOIN RDB$RELATION_CONSTRAINTS pk ON pk.RDB$CONSTRAINT_NAME = ref.RDB$CONST_NAME_UQ "
      "JOIN RDB$INDEX_SEGMENTS seg ON seg.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
      "WHERE rc.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND pk.RDB$RELATION_NAME = :t"));
  q.ParamByName(QStringLiteral("t")).SetAsString(table);
  std::vector<std::pair<QString, QString>> children;
  for (q.Open(); !q.Eof(); q.Next())
    children.emplace_back(identifier(q.Fields(0).AsString()), identifier(q.Fields(1).AsString()));
  int count = 0;
  for (const auto &[child, column] : children) {
    TZfQuery c(connection);
    c.SetSQL(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :r").arg(child, column));
    c.ParamByName(QStringLiteral("r")).SetAsInteger(row);
    c.Open();
    count += c.Fields(0).AsInteger();
  }
  return count;
}

}  // namespace

std::vector<TqpaMergeCollision> TqpaAnaMerge::Collisions(int survivor, int removed) const {
  std::vector<TqpaMergeCollision> out;
  for (const TqpaPersonReference &ref : References()) {
    if (ref.Table == QLatin1String("TANAGPT")) continue;  // relations are ended, not dropped (below)
    const QString key = primaryKey(connection, ref.Table);
    if (key.isEmpty()) continue;
    for (const UniqueKey &unique : uniqueKeysWith(connection, ref.Table, ref.Column)) {
      QStringList same;
      for (const QString &c : unique.others) same << QStringLiteral("s.%1 IS NOT DISTINCT FROM r.%1").arg(c);
      TZfQuery q(connection);
      q.SetSQL(QStringLiteral("SELECT r.%1 FROM %2 r WHERE r.%3 = :removed AND EXISTS (SELECT 1 FROM %2 s "
                              "WHERE s.%3 = :survivor%4)")
                   .arg(key, ref.Table, ref.Column, same.isEmpty() ? QString() : QLatin1String(" AND ") + same.join(QLatin1String(" AND "))));
      q.ParamByName(QStringLiteral("removed")).SetAsInteger(removed);
      q.ParamByName(QStringLiteral("survivor")).SetAsInteger(survivor);
      for (q.Open(); !q.Eof(); q.Next()) {
        TqpaMergeCollision c;
        c.Table = ref.Table;
        c.Row = q.Fields(0).AsInteger();
        c.Text = QStringLiteral("%1 %2: la stessa riga (%3) c'è già per la persona che resta")
                     .arg(ref.Table)
                     .arg(c.Row)
                     .arg(unique.others.isEmpty() ? ref.Column : unique.others.join(QLatin1String(", ")));
        c.Blocking = dependents(connection, ref.Table, key, c.Row) > 0;
        c.Resolution = c.Blocking ? QStringLiteral("ha dati propri: va sistemata a mano prima dell'unione")
                                  : QStringLiteral("si toglie, resta quella della persona che resta");
        out.push_back(c);
      }
    }
  }
  // Two current relations between the same persons, or a relation between the two persons merged: the merged
  // person's one is ended (its history and guardianship rows kept), since one pair has one current relation.
  TZfQuery g(connection);
  g.SetSQL(QStringLiteral(
      "SELECT g.iAnaGptId FROM TANAGPT g WHERE g.dEnd IS NULL AND g.dDelete IS NULL AND "
      "((g.iAnaId = :r1 AND (g.iAnaId_P = :s1 OR EXISTS (SELECT 1 FROM TANAGPT o WHERE o.iAnaId = :s2 "
      "AND o.iAnaId_P = g.iAnaId_P AND o.dEnd IS NULL AND o.dDelete IS NULL))) OR "
      "(g.iAnaId_P = :r2 AND (g.iAnaId = :s3 OR EXISTS (SELECT 1 FROM TANAGPT o WHERE o.iAnaId_P = :s4 "
      "AND o.iAnaId = g.iAnaId AND o.dEnd IS NULL AND o.dDelete IS NULL))))"));
  for (const char *p : {"r1", "r2"}) g.ParamByName(QLatin1String(p)).SetAsInteger(removed);
  for (const char *p : {"s1", "s2", "s3", "s4"}) g.ParamByName(QLatin1String(p)).SetAsInteger(survivor);
  for (g.Open(); !g.Eof(); g.Next()) {
    TqpaMergeCollision c;
    c.Table = QStringLiteral("TANAGPT");
    c.Row = g.Fields(0).AsInteger();
    c.Text = QStringLiteral("Relazione %1: una relazione corrente fra le stesse persone c'è già").arg(c.Row);
    c.Resolution = QStringLiteral("si chiude con la data di oggi");
    out.push_back(c);
  }
  // Two placements in one school year: the same class placement twice is one; two different ones are for the
  // user to settle in the curriculum.
  TZfQuery s(connection);
  s.SetSQL(QStringLiteral(
      "SELECT r.iSitId, MIN(IIF(s.iClsPstId IS NOT DISTINCT FROM r.iClsPstId, 1, 0)) FROM TSIT_SITUAZIONI r "
      "JOIN TANS_ANNISCOLAST ans ON r.dStart BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine "
      "JOIN TSIT_SITUAZIONI s ON s.iAnaId = :survivor AND s.dStart BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine "
      "WHERE r.iAnaId = :removed GROUP BY r.iSitId ORDER BY r.iSitId"));
  s.ParamByName(QStringLiteral("survivor")).SetAsInteger(survivor);
  s.ParamByName(QStringLiteral("removed")).SetAsInteger(removed);
  for (s.Open(); !s.Eof(); s.Next()) {
    TqpaMergeCollision c;
    c.Table = QStringLiteral("TSIT_SITUAZIONI");
    c.Row = s.Fields(0).AsInteger();
    const bool sameClass = s.Fields(1).AsInteger() == 1;
    c.Text = QStringLiteral("Collocazione %1: la persona che resta ha già una collocazione nello stesso anno").arg(c.Row);
    c.Blocking = !sameClass;
    c.Resolution = sameClass ? QStringLiteral("è la stessa classe: si toglie")
                             : QStringLiteral("classi diverse: va sistemato a mano il curriculum prima dell'unione");
    out.push_back(c);
  }
  return out;
}

int TqpaAnaMerge::Merge(int survivor, int removed) {
  if (survivor == removed) throw EZfError(QStringLiteral("Una persona non si unisce con sé stessa."));
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  // Both persons are locked: a second merge, a save or a deletion of either waits for this one.
  {
    TZfQuery lock(connection);
    lock.SetSQL(QStringLiteral("SELECT iAnaId FROM TANA_ANAGRAFICHE WHERE iAnaId IN (:a, :b) AND dDelete IS NULL "
                               "WITH LOCK"));
    lock.ParamByName(QStringLiteral("a")).SetAsInteger(survivor);
    lock.ParamByName(QStringLiteral("b")).SetAsInteger(removed);
    int locked = 0;
    for (lock.Open(); !lock.Eof(); lock.Next()) ++locked;
    if (locked != 2)
      throw EZfError(QStringLiteral("Una delle due persone è stata cancellata o unita da un altro utente: "
                                    "l'unione non è stata fatta."));
  }
  const std::vector<TqpaMergeCollision> collisions = Collisions(survivor, removed);
  QStringList blocking;
  for (const TqpaMergeCollision &c : collisions)
    if (c.Blocking) blocking << c.Text + QStringLiteral(" (") + c.Resolution + QLatin1Char(')');
  if (!blocking.isEmpty())
    throw EZfError(QStringLiteral("L'unione non è possibile:\n") + blocking.join(QLatin1Char('\n')));

  QStringList report;
  for (const TqpaMergeCollision &c : collisions) {
    TZfQuery q(connection);
    if (c.Table == QLatin1String("TANAGPT"))
      q.SetSQL(QStringLiteral("UPDATE TANAGPT SET dEnd = CURRENT_DATE WHERE iAnaGptId = :k"));
    else
      q.SetSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :k").arg(c.Table, primaryKey(connection, c.Table)));
    q.ParamByName(QStringLiteral("k")).SetAsInteger(c.Row);
    q.ExecSQL();
    report << c.Text + QStringLiteral(": ") + c.Resolution;
  }
  for (const TqpaPersonReference &ref : References()) {
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral("UPDATE %1 SET %2 = :s WHERE %2 = :r").arg(ref.Table, ref.Column));
    q.ParamByName(QStringLiteral("s")).SetAsInteger(survivor);
    q.ParamByName(QStringLiteral("r")).SetAsInteger(removed);
    q.ExecSQL();
    if (q.RowsAffected() > 0) report << QStringLiteral("%1.%2: %3 righe").arg(ref.Table, ref.Column).arg(q.RowsAffected());
  }
  TZfQuery del(connection);
  del.SetSQL(QStringLiteral("UPDATE TANA_ANAGRAFICHE SET dDelete = CURRENT_TIMESTAMP WHERE iAnaId = :r AND dDelete IS NULL"));
  del.ParamByName(QStringLiteral("r")).SetAsInteger(removed);
  del.ExecSQL();
  if (del.RowsAffected() != 1) throw EZfError(QStringLiteral("La persona da unire non c'è più: l'unione non è stata fatta."));
  TZfQuery next(connection);
  next.SetSQL(QStringLiteral("SELECT L_ICNTID FROM PYSETGETID('TANAMRG_UNIONI', NULL)"));
  next.Open();
  const int id = next.Fields(0).AsInteger();
  next.Close();
  TZfQuery rec(connection);
  rec.SetSQL(QStringLiteral(
      "INSERT INTO TANAMRG_UNIONI (iAnaMrgId, iAnaId, iAnaId_M, dAnaMrgData, sAnaMrgUtente, sAnaMrgRighe) "
      "VALUES (:id, :s, :r, LOCALTIMESTAMP, CURRENT_USER, :t)"));
  rec.ParamByName(QStringLiteral("id")).SetAsInteger(id);
  rec.ParamByName(QStringLiteral("s")).SetAsInteger(survivor);
  rec.ParamByName(QStringLiteral("r")).SetAsInteger(removed);
  rec.ParamByName(QStringLiteral("t")).SetAsString(report.join(QLatin1Char('\n')));
  rec.ExecSQL();
  transaction.Commit();
  return id;
}
