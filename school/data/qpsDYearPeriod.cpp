#include "school/data/qpsDYearPeriod.h"

#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"

namespace {

struct Member {
  const char *caption;
  const char *table;  // with alias t, its dStart naming the school year
  const char *live;   // the rows counted
};

// Live classes and assignments; every placement, current or kept as history.
const Member members[] = {
    {"classi", "TCLS_CLASSI t", "t.dDelete IS NULL"},
    {"alunni collocati nelle classi", "TSIT_SITUAZIONI t", "1 = 1"},
    {"incarichi di insegnamento", "TCLSMATANA t", "t.dDelete IS NULL"},
};

QString dateText(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

QStringList QpsRowsLeftOutsideYears(TZfSQLConnection *connection, int ansId, const QDate &start, const QDate &end) {
  QStringList lines;
  for (const Member &member : members) {
    // In the year now, outside the new period, and in no other year.
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM %1 INNER JOIN TANS_ANNISCOLAST ans ON t.dStart BETWEEN "
                            "ans.dAnsZefroInizio AND ans.dAnsZefroFine WHERE ans.iAnsId = :id AND %2 AND "
                            "(t.dStart < :s OR t.dStart > :e) AND NOT EXISTS (SELECT 1 FROM TANS_ANNISCOLAST other "
                            "WHERE other.iAnsId <> :id AND t.dStart BETWEEN other.dAnsZefroInizio AND "
                            "other.dAnsZefroFine)")
                 .arg(QLatin1String(member.table), QLatin1String(member.live)));
    q.ParamByName(QStringLiteral("id")).SetAsInteger(ansId);
    q.ParamByName(QStringLiteral("s")).SetAsDate(start);
    q.ParamByName(QStringLiteral("e")).SetAsDate(end);
    q.Open();
    const int count = q.Fields(0).AsInteger();
    if (count > 0) lines << QStringLiteral("%1: %2").arg(QLatin1String(member.caption)).arg(count);
  }
  return lines;
}

void QpsCheckYearPeriodKeepsRows(TZfSQLConnection *connection, int ansId, const QDate &start, const QDate &end) {
  const QStringList lines = QpsRowsLeftOutsideYears(connection, ansId, start, end);
  if (lines.isEmpty()) return;
  throw EZfError(QStringLiteral("Il periodo %1 - %2 lascerebbe fuori da ogni anno scolastico righe che oggi vi "
                                "appartengono:\n- %3")
                     .arg(dateText(start), dateText(end), lines.join(QStringLiteral("\n- "))),
                 0, TZfErrorKind::CheckViolation);
}
