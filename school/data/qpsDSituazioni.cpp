#include "school/data/qpsDSituazioni.h"

#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfTransaction.h"
#include "host/db/ZfWallClock.h"
#include "school/data/qpsDRules.h"

namespace {

void refuse(const QString &message) { throw EZfError(message, 0, TZfErrorKind::CheckViolation); }

QString pupilName(TZfSQLConnection *connection, int anaId) {
  return QpsScalar(connection,
                   QStringLiteral("SELECT TRIM(ana.sAnaCognome || ' ' || COALESCE(ana.sAnaNome, '')) "
                                  "FROM TANA_ANAGRAFICHE ana WHERE ana.iAnaId = :id"),
                   {anaId})
      .toString();
}

int insertPlacement(TZfSQLConnection *connection, int anaId, const TQpsClassInfo &cls, const QDate &start) {
  const int sit = QpsNewKey(connection, QStringLiteral("TSIT_SITUAZIONI"));
  TZfQuery q(connection);
  q.SetSQL(
      QStringLiteral("INSERT INTO TSIT_SITUAZIONI (iSitId, iAnaId, iClsPstId, dStart, iSitOrdine) "
                     "VALUES (:id, :ana, :clspst, :d, 1)"));
  q.ParamByName(QStringLiteral("id")).SetAsInteger(sit);
  q.ParamByName(QStringLiteral("ana")).SetAsInteger(anaId);
  q.ParamByName(QStringLiteral("clspst")).SetAsInteger(cls.clsPstId);
  q.ParamByName(QStringLiteral("d")).SetAsDate(start);
  q.ExecSQL();
  return sit;
}

// The pupil's current placement in the class: its key, or 0.
int currentPlacement(TZfSQLConnection *connection, int anaId, int clsId) {
  return QpsScalar(connection,
                   QStringLiteral("SELECT FIRST 1 sit.iSitId FROM TSIT_SITUAZIONI sit "
                                  "INNER JOIN TCLSPST clspst ON clspst.iClsPstId = sit.iClsPstId "
                                  "WHERE sit.iAnaId = :ana AND clspst.iClsId = :cls AND sit.iSitOrdine = 1"),
                   {anaId, clsId})
      .toInt();
}

// Locks the pupil's membership of the pupils' category until the transaction ends, so that two users placing the
// same pupil at once cannot both pass the one-placement check; false for a person who is no (live) pupil.
bool lockPupil(TZfSQLConnection *connection, int anaId) {
  if (QpsScalar(connection,
                QStringLiteral("SELECT COUNT(*) FROM TANA_ANAGRAFICHE WHERE iAnaId = :ana AND dDelete IS NULL"), {anaId})
          .toInt() == 0)
    return false;
  return QpsScalar(connection,
                   QStringLiteral("SELECT anacag.iAnaCagId FROM TANACAG anacag "
                                  "WHERE anacag.iAnaId = :ana AND anacag.iCagId = 1 WITH LOCK"),
                   {anaId})
      .isValid();
}

template <class Work>
auto inTransaction(TZfSQLConnection *connection, Work work) {
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  try {
    auto result = work();
    transaction.Commit();
    return result;
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

}  // namespace

TQpsClassInfo QpsClassInfo(TZfSQLConnection *connection, int clsId) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral(
      "SELECT cls.iClsId, cls.sClsDesc, ans.iAnsId, ans.dAnsZefroInizio, ans.dAnsZefroFine, "
      "(SELECT FIRST 1 clspst.iClsPstId FROM TCLSPST clspst WHERE clspst.iClsId = cls.iClsId "
      "AND clspst.dDelete IS NULL ORDER BY clspst.dStart DESC, clspst.iClsPstId) "
      "FROM VCLS_CLASSI cls LEFT JOIN VANS_ANNISCOLAST ans ON cls.dStart_Cls BETWEEN ans.dAnsZefroInizio AND "
      "ans.dAnsZefroFine WHERE cls.iClsId = :id"));
  q.ParamByName(QStringLiteral("id")).SetAsInteger(clsId);
  q.Open();
  if (q.Eof()) refuse(QStringLiteral("La classe scelta non esiste più."));
  TQpsClassInfo info;
  info.clsId = clsId;
  info.desc = q.Fields(1).AsString();
  if (q.Fields(2).IsNull())
    refuse(QStringLiteral("La classe %1 non appartiene a nessun anno scolastico.").arg(info.desc));
  info.ansId = q.Fields(2).AsInteger();
  info.yearStart = q.Fields(3).AsDate();
  info.yearEnd = q.Fields(4).AsDate();
  if (q.Fields(5).IsNull()) refuse(QStringLiteral("La classe %1 non ha un piano di studi.").arg(info.desc));
  info.clsPstId = q.Fields(5).AsInteger();
  return info;
}

int QpsCurrentClass(TZfSQLConnection *connection, int anaId, int ansId) {
  return QpsScalar(connection,
                   QStringLiteral("SELECT FIRST 1 clspst.iClsId FROM TSIT_SITUAZIONI sit "
                                  "INNER JOIN TCLSPST clspst ON clspst.iClsPstId = sit.iClsPstId "
                                  "INNER JOIN TANS_ANNISCOLAST ans ON sit.dStart BETWEEN ans.dAnsZefroInizio AND "
                                  "ans.dAnsZefroFine "
                                  "WHERE sit.iAnaId = :ana AND ans.iAnsId = :ans AND sit.iSitOrdine = 1"),
                   {anaId, ansId})
      .toInt();
}

int QpsPlacePupil(TZfSQLConnection *connection, int anaId, int clsId) {
  return inTransaction(connection, [&] {
    const TQpsClassInfo cls = QpsClassInfo(connection, clsId);
    if (!lockPupil(connection, anaId)) refuse(QStringLiteral("%1 non è un alunno.").arg(pupilName(connection, anaId)));
    const int placed = QpsCurrentClass(connection, anaId, cls.ansId);
    if (placed == clsId)
      refuse(QStringLiteral("%1 è già nella classe %2.").arg(pupilName(connection, anaId), cls.desc));
    if (placed != 0)
      refuse(QStringLiteral("%1 è già nella classe %2 in quest'anno scolastico: spostarlo invece di aggiungerlo.")
                 .arg(pupilName(connection, anaId), QpsClassInfo(connection, placed).desc));
    return insertPlacement(connection, anaId, cls, cls.yearStart);
  });
}

int QpsMovePupil(TZfSQLConnection *connection, int anaId, int fromClsId, int toClsId) {
  return inTransaction(connection, [&] {
    const TQpsClassInfo from = QpsClassInfo(connection, fromClsId);
    const TQpsClassInfo to = QpsClassInfo(connection, toClsId);
    if (!lockPupil(connection, anaId)) refuse(QStringLiteral("%1 non è un alunno.").arg(pupilName(connection, anaId)));
    if (from.ansId != to.ansId)
      refuse(QStringLiteral("Si può spostare un alunno solo in una classe dello stesso anno scolastico."));
    if (fromClsId == toClsId) refuse(QStringLiteral("L'alunno è già nella classe %1.").arg(to.desc));
    const int sit = currentPlacement(connection, anaId, fromClsId);
    if (sit == 0) refuse(QStringLiteral("%1 non è più nella classe %2.").arg(pupilName(connection, anaId), from.desc));
    // The earlier placement becomes history, after those the pupil had that year.
    const int history = QpsScalar(connection,
                                  QStringLiteral("SELECT COALESCE(MAX(sit.iSitOrdine), 1) + 1 FROM TSIT_SITUAZIONI sit "
                                                 "WHERE sit.iAnaId = :ana AND sit.dStart BETWEEN :s AND :e"),
                                  {anaId, from.yearStart, from.yearEnd})
                            .toInt();
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral("UPDATE TSIT_SITUAZIONI SET iSitOrdine = :o WHERE iSitId = :id AND iSitOrdine = 1"));
    q.ParamByName(QStringLiteral("o")).SetAsInteger(history);
    q.ParamByName(QStringLiteral("id")).SetAsInteger(sit);
    q.ExecSQL();
    if (q.RowsAffected() != 1)
      throw EZfError(QStringLiteral("Un altro utente ha cambiato la collocazione dell'alunno nel frattempo."), 0,
                     TZfErrorKind::LockConflict);
    const QDate today = ZfWallClockNow().date();
    const bool inYear = today >= to.yearStart && today <= to.yearEnd;
    return insertPlacement(connection, anaId, to, inYear ? today : to.yearStart);
  });
}

void QpsRemovePupil(TZfSQLConnection *connection, int anaId, int clsId) {
  inTransaction(connection, [&] {
    const int sit = currentPlacement(connection, anaId, clsId);
    if (sit == 0) refuse(QStringLiteral("%1 non è più nella classe.").arg(pupilName(connection, anaId)));
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral("DELETE FROM TSIT_SITUAZIONI WHERE iSitId = :id"));
    q.ParamByName(QStringLiteral("id")).SetAsInteger(sit);
    q.ExecSQL();
    return sit;
  });
}
