#include "host/data/ZfEditMarks.h"

#include "host/data/ZfWorkstations.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"

#include <QSysInfo>

namespace {

void bindRow(TZfQuery &q, const QString &table, const QString &key) {
  q.ParamByName(QStringLiteral("T")).SetAsString(table.toUpper());
  q.ParamByName(QStringLiteral("K")).SetAsString(key.left(100));
}

}  // namespace

bool TZfEditMarks::Kept(TZfSQLConnection *connection) {
  // Asked once per connection: a database not yet brought up to date has no marks.
  const char *const known = "zfKeepsEditMarks";
  const QVariant cached = connection->property(known);
  if (cached.isValid()) return cached.toBool();
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TZFE_INMODIFICA'"));
  q.Open();
  const bool kept = q.Fields(0).AsInteger() > 0;
  connection->setProperty(known, kept);
  return kept;
}

QList<TZfEditMark> TZfEditMarks::Begin(TZfSQLConnection *connection, const QString &table, const QString &key) {
  QList<TZfEditMark> others;
  if (!Kept(connection)) return others;
  TZfTransaction transaction(connection);
  const bool mine = transaction.StartTransaction();
  TZfQuery mark(connection);
  mark.SetSQL(QStringLiteral(
      "UPDATE OR INSERT INTO TZFE_INMODIFICA (sZfeTabella, sZfeChiave, iZfeAttachment, sZfeUtente, sZfeComputer, "
      "dZfeDal) VALUES (:T, :K, CURRENT_CONNECTION, CURRENT_USER, :COMPUTER, CURRENT_TIMESTAMP) "
      "MATCHING (sZfeTabella, sZfeChiave, iZfeAttachment)"));
  bindRow(mark, table, key);
  mark.ParamByName(QStringLiteral("COMPUTER")).SetAsString(QSysInfo::machineHostName().left(100));
  mark.ExecSQL();
  // Only workstations whose heartbeat is fresh: the mark of one gone without a word expires with it.
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT E.sZfeUtente, E.sZfeComputer, E.dZfeDal FROM TZFE_INMODIFICA E "
                          "JOIN TZFW_POSTAZIONI W ON W.iZfwAttachment = E.iZfeAttachment "
                          "WHERE E.sZfeTabella = :T AND E.sZfeChiave = :K AND E.iZfeAttachment <> CURRENT_CONNECTION "
                          "AND W.dZfwVisto >= DATEADD(-%1 MINUTE TO CURRENT_TIMESTAMP) ORDER BY E.dZfeDal")
               .arg(TZfWorkstations::StaleMinutes()));
  bindRow(q, table, key);
  for (q.Open(); !q.Eof(); q.Next())
    others.append({q.Fields(0).AsString().trimmed(), q.Fields(1).AsString(), q.Fields(2).Value().toDateTime()});
  q.Close();
  if (mine) transaction.Commit();
  return others;
}

void TZfEditMarks::End(TZfSQLConnection *connection, const QString &table, const QString &key) {
  if (!connection || !connection->Connected() || !Kept(connection)) return;
  TZfTransaction transaction(connection);
  const bool mine = transaction.StartTransaction();
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("DELETE FROM TZFE_INMODIFICA WHERE sZfeTabella = :T AND sZfeChiave = :K "
                          "AND iZfeAttachment = CURRENT_CONNECTION"));
  bindRow(q, table, key);
  q.ExecSQL();
  if (mine) transaction.Commit();
}

void TZfEditMarks::EndAll(TZfSQLConnection *connection) {
  if (!connection || !connection->Connected() || !Kept(connection)) return;
  TZfTransaction transaction(connection);
  const bool mine = transaction.StartTransaction();
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("DELETE FROM TZFE_INMODIFICA WHERE iZfeAttachment = CURRENT_CONNECTION OR NOT EXISTS "
                          "(SELECT 1 FROM TZFW_POSTAZIONI W WHERE W.iZfwAttachment = iZfeAttachment "
                          "AND W.dZfwVisto >= DATEADD(-%1 MINUTE TO CURRENT_TIMESTAMP))")
               .arg(TZfWorkstations::StaleMinutes()));
  q.ExecSQL();
  if (mine) transaction.Commit();
}

QString TZfEditMarks::Notice(const QList<TZfEditMark> &others, const QString &rowName) {
  QStringList lines;
  const QString row = rowName.isEmpty() ? QStringLiteral("questa riga") : rowName;
  for (const TZfEditMark &m : others)
    lines << QStringLiteral("%1 sta modificando %2 dalle %3").arg(m.user, row, m.since.toString(QStringLiteral("HH:mm")));
  return lines.join(QLatin1Char('\n'));
}
