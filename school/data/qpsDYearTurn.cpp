#include "school/data/qpsDYearTurn.h"

#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfTransaction.h"
#include "school/data/qpsDRules.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QTextStream>
#include <QUuid>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

void refuse(const QString &message) { throw EZfError(message, 0, TZfErrorKind::CheckViolation); }

const QString cancelledText = QStringLiteral("Passaggio annullato: non è stato scritto nulla.");

// Runs the query with the parameters bound in order (each name used once in the statement).
void openWith(TZfQuery &q, const QString &sql, const QVariantList &args) {
  q.SetSQL(sql);
  for (int i = 0; i < args.size() && i < int(q.Params().size()); ++i) q.Params().at(size_t(i)).SetValue(args[i]);
  q.Open();
}

void execWith(TZfQuery &q, const QVariantList &args) {
  for (int i = 0; i < args.size() && i < int(q.Params().size()); ++i) q.Params().at(size_t(i)).SetValue(args[i]);
  q.ExecSQL();
}

// A class's name as VCLS_CLASSI spells it ("2A"), from the joins of its year of course and section.
QString classDescSql(const QString &acs, const QString &sez) {
  return QStringLiteral("CAST(COALESCE(%1.sAcsSDesc, '') || COALESCE(%2.sSezSDesc, '') AS VARCHAR(20))").arg(acs, sez);
}

struct Year {
  int value = 0;
  QDate start, end;
};

// The two school years of a turn, and whether the institute is live, read at once.
struct Years {
  bool institute = false;
  std::optional<Year> from, to;
};

Years yearsOf(TZfSQLConnection *connection, int dwgId, int fromAnsId, int toAnsId) {
  TZfQuery q(connection);
  openWith(q,
           QStringLiteral("SELECT (SELECT COUNT(*) FROM TDWG_DATAOWNERGRP WHERE iDwgId = :dwg AND dDelete IS NULL), "
                          "f.iAnsValore, f.dAnsZefroInizio, f.dAnsZefroFine, t.iAnsValore, t.dAnsZefroInizio, "
                          "t.dAnsZefroFine FROM RDB$DATABASE LEFT JOIN TANS_ANNISCOLAST f ON f.iAnsId = :from "
                          "LEFT JOIN TANS_ANNISCOLAST t ON t.iAnsId = :to"),
           {dwgId, fromAnsId, toAnsId});
  Years years;
  years.institute = q.Fields(0).AsInteger() > 0;
  if (!q.Fields(1).IsNull()) years.from = Year{q.Fields(1).AsInteger(), q.Fields(2).AsDate(), q.Fields(3).AsDate()};
  if (!q.Fields(4).IsNull()) years.to = Year{q.Fields(4).AsInteger(), q.Fields(5).AsDate(), q.Fields(6).AsDate()};
  return years;
}

// The institute's live classes of a school year, with whether their site is open on a day.
struct ClassRow {
  TQpsTurnClass cls;
  bool siteOpen = true;
};

// The institute's live classes of both years, each list by year of course and name; their sites checked on the
// target year's first day.
std::pair<QList<ClassRow>, QList<ClassRow>> classesOf(TZfSQLConnection *connection, int dwgId, const Year &from,
                                                      const Year &to) {
  TZfQuery q(connection);
  openWith(q,
           QStringLiteral(
               "SELECT cls.iClsId, %1, COALESCE(ind.sIndSDesc, ind.sIndLDesc), "
               "COALESCE(sed.sSedNomSDesc, sed.sSedNomLDesc), acs.iAcsAnnoCorso, cls.iAcsId, cls.iSezId, cls.iIndId, "
               "cls.iDwgSedId, "
               "IIF(ds.dDelete IS NULL AND (ds.dEnd IS NULL OR ds.dEnd >= :open1) AND sed.dDelete IS NULL "
               "AND (sed.dEnd IS NULL OR sed.dEnd >= :open2), 1, 0), IIF(cls.dStart >= :ts, 1, 0) "
               "FROM TCLS_CLASSI cls INNER JOIN TACS_ANNICORSO acs ON acs.iAcsId = cls.iAcsId "
               "LEFT JOIN TSEZ_SEZIONI sez ON sez.iSezId = cls.iSezId "
               "LEFT JOIN TIND_INDIRIZZO ind ON ind.iIndId = cls.iIndId "
               "LEFT JOIN TDWGSED ds ON ds.iDwgSedId = cls.iDwgSedId LEFT JOIN TSED_SEDI sed ON sed.iSedId = ds.iSedId "
               "WHERE cls.iDwgId = :dwg AND cls.dDelete IS NULL "
               "AND (cls.dStart BETWEEN :fs AND :fe OR cls.dStart BETWEEN :ts2 AND :te) "
               "ORDER BY acs.iAcsAnnoCorso, 2, cls.iClsId")
               .arg(classDescSql(QStringLiteral("acs"), QStringLiteral("sez"))),
           {to.start, to.start, to.start, dwgId, from.start, from.end, to.start, to.end});
  std::pair<QList<ClassRow>, QList<ClassRow>> result;
  for (; !q.Eof(); q.Next()) {
    ClassRow row;
    row.cls.clsId = q.Fields(0).AsInteger();
    row.cls.desc = q.Fields(1).AsString().trimmed();
    row.cls.track = q.Fields(2).AsString().trimmed();
    row.cls.site = q.Fields(3).AsString().trimmed();
    row.cls.course = q.Fields(4).AsInteger();
    row.cls.acsId = q.Fields(5).AsInteger();
    row.cls.sezId = q.Fields(6).AsInteger();
    row.cls.indId = q.Fields(7).AsInteger();
    row.cls.dwgSedId = q.Fields(8).AsInteger();
    row.siteOpen = q.Fields(9).AsInteger() == 1;
    (q.Fields(10).AsInteger() == 1 ? result.second : result.first) << row;
  }
  return result;
}

bool sameSlot(const TQpsTurnClass &a, const TQpsTurnClass &b) {
  return a.acsId == b.acsId && a.sezId == b.sezId && a.indId == b.indId && a.dwgSedId == b.dwgSedId;
}

// The class of the target year of that year of course, section and track, on the same site when there is one.
int findTarget(const TQpsTurnPreview &preview, int course, int sezId, int indId, int dwgSedId) {
  int found = -1;
  for (int i = 0; i < preview.classes.size(); ++i) {
    const TQpsTurnClass &c = preview.classes[i];
    if (c.course != course || c.sezId != sezId || c.indId != indId) continue;
    if (c.dwgSedId == dwgSedId) return i;
    if (found < 0) found = i;
  }
  return found;
}

// The class of the target year a pupil is placed in (current placement, live class), as a correlated subquery on
// sit.iAnaId with the target year's bounds :ts and :te.
QString placedInTargetSql() {
  return QStringLiteral(
             "(SELECT FIRST 1 %1 FROM TSIT_SITUAZIONI t INNER JOIN TCLSPST tp ON tp.iClsPstId = t.iClsPstId "
             "INNER JOIN TCLS_CLASSI tc ON tc.iClsId = tp.iClsId AND tc.dDelete IS NULL "
             "LEFT JOIN TACS_ANNICORSO tacs ON tacs.iAcsId = tc.iAcsId LEFT JOIN TSEZ_SEZIONI tsez ON tsez.iSezId = "
             "tc.iSezId WHERE t.iAnaId = sit.iAnaId AND t.iSitOrdine = 1 AND t.dStart BETWEEN :ts AND :te)")
      .arg(classDescSql(QStringLiteral("tacs"), QStringLiteral("tsez")));
}

// Takes the institute's turn row for this transaction, or refuses naming who holds it. Who takes it is first
// committed in a short transaction of its own, so that a second user can read it while the run holds the row.
QString claim(TZfSQLConnection *connection, int dwgId, const QString &who) {
  const auto holder = [&] {
    TZfQuery q(connection);
    openWith(q, QStringLiteral("SELECT sUtente, dAvvio, sToken FROM TQPS_PASSAGGIOINCORSO WHERE iDwgId = :dwg"),
             {dwgId});
    return q.Eof() ? QStringList() : QStringList{q.Fields(0).AsString(), q.Fields(1).Value().toDateTime().toString(
                                                                              QStringLiteral("dd/MM/yyyy HH:mm")),
                                                 q.Fields(2).AsString()};
  };
  const auto busy = [&](const QString &token) {
    const QStringList h = holder();
    if (h.isEmpty() || h.at(2) == token)
      return EZfError(QStringLiteral("Il passaggio al nuovo anno di questo istituto è in corso da un'altra postazione."),
                      0, TZfErrorKind::LockConflict);
    return EZfError(QStringLiteral("Il passaggio al nuovo anno di questo istituto è in corso: lo ha avviato %1 il %2.")
                        .arg(h.at(0), h.at(1)),
                    0, TZfErrorKind::LockConflict);
  };
  const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
  {
    TZfTransaction announce(connection);
    if (!announce.StartTransaction())
      throw EZfInternalError(QStringLiteral("Il passaggio al nuovo anno richiede una transazione propria."));
    try {
      TZfQuery q(connection);
      q.SetSQL(QStringLiteral("UPDATE OR INSERT INTO TQPS_PASSAGGIOINCORSO (iDwgId, sUtente, dAvvio, sToken) "
                              "VALUES (:dwg, :who, CURRENT_TIMESTAMP, :token) MATCHING (iDwgId)"));
      execWith(q, {dwgId, who.left(100), token});
      announce.Commit();
    } catch (const EZfError &e) {
      announce.Rollback();
      if (e.Kind() == TZfErrorKind::LockConflict || e.Kind() == TZfErrorKind::UniqueViolation) throw busy(QString());
      throw;
    }
  }
  return token;
}

// In the run's transaction: locks the turn row taken by claim; refuses when another run took it in between.
void holdClaim(TZfSQLConnection *connection, int dwgId, const QString &token) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("UPDATE TQPS_PASSAGGIOINCORSO SET dAvvio = dAvvio WHERE iDwgId = :dwg AND sToken = :token"));
  bool taken = false;
  try {
    execWith(q, {dwgId, token});
    taken = q.RowsAffected() == 1;
  } catch (const EZfError &e) {
    if (e.Kind() != TZfErrorKind::LockConflict) throw;
  }
  if (taken) return;
  TZfQuery h(connection);
  openWith(h, QStringLiteral("SELECT sUtente, dAvvio FROM TQPS_PASSAGGIOINCORSO WHERE iDwgId = :dwg"), {dwgId});
  throw EZfError(QStringLiteral("Il passaggio al nuovo anno di questo istituto è in corso: lo ha avviato %1 il %2.")
                     .arg(h.Eof() ? QStringLiteral("un altro utente") : h.Fields(0).AsString(),
                          h.Eof() ? QString()
                                  : h.Fields(1).Value().toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))),
                 0, TZfErrorKind::LockConflict);
}

// The first of count new keys of the table.
int reserveKeys(TZfSQLConnection *connection, const QString &table, int count) {
  if (count <= 0) return 0;
  return QpsScalar(connection, QStringLiteral("SELECT L_ICNTID FROM PYSETGETID(:t, :n)"), {table, count}).toInt() -
         count + 1;
}

template <class Work>
void inOwnTransaction(TZfSQLConnection *connection, Work work) {
  TZfTransaction transaction(connection);
  if (!transaction.StartTransaction())
    throw EZfInternalError(QStringLiteral("Il passaggio al nuovo anno richiede una transazione propria."));
  try {
    work();
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

}  // namespace

int TQpsTurnPreview::ClassIndexOfTarget(int clsId) const {
  for (int i = 0; i < classes.size(); ++i)
    if (classes[i].clsId == clsId || (classes[i].clsId == 0 && classes[i].sourceClsId == clsId)) return i;
  return -1;
}

QList<int> TQpsTurnPreview::Totals() const {
  QList<int> totals(classes.size(), 0);
  for (const TQpsTurnPupil &p : pupils)
    if ((p.outcome == TQpsTurnOutcome::Carried || p.outcome == TQpsTurnOutcome::Stays) && p.target >= 0 &&
        p.target < totals.size())
      ++totals[p.target];
  return totals;
}

int TQpsTurnPreview::Count(TQpsTurnOutcome outcome) const {
  return int(std::count_if(pupils.begin(), pupils.end(),
                           [outcome](const TQpsTurnPupil &p) { return p.outcome == outcome; }));
}

bool TQpsTurnPreview::Empty() const {
  const bool placing = std::any_of(pupils.begin(), pupils.end(), [](const TQpsTurnPupil &p) {
    return ((p.outcome == TQpsTurnOutcome::Carried || p.outcome == TQpsTurnOutcome::Stays) && p.target >= 0) ||
           p.outcome == TQpsTurnOutcome::Leaves;
  });
  const bool creating =
      std::any_of(classes.begin(), classes.end(), [](const TQpsTurnClass &c) { return c.clsId == 0; });
  return !placing && !creating;
}

QString QpsTurnOutcomeText(TQpsTurnOutcome outcome) {
  switch (outcome) {
    case TQpsTurnOutcome::Carried: return QStringLiteral("Promosso");
    case TQpsTurnOutcome::Stays: return QStringLiteral("Resta");
    case TQpsTurnOutcome::Leaves: return QStringLiteral("Esce");
    case TQpsTurnOutcome::NotCarried: return QStringLiteral("Non portato");
  }
  return {};
}

int QpsSchoolYearId(TZfSQLConnection *connection, int value) {
  return QpsScalar(connection, QStringLiteral("SELECT iAnsId FROM TANS_ANNISCOLAST WHERE iAnsValore = :v"), {value})
      .toInt();
}

TQpsTurnPreview QpsTurnPreview(TZfSQLConnection *connection, int dwgId, int fromAnsId, int toAnsId) {
  const Years years = yearsOf(connection, dwgId, fromAnsId, toAnsId);
  if (!years.institute) refuse(QStringLiteral("L'istituto scelto non esiste."));
  if (!years.from) refuse(QStringLiteral("L'anno scolastico di partenza non esiste."));
  if (!years.to) refuse(QStringLiteral("L'anno scolastico di arrivo non esiste."));
  const Year from = *years.from, to = *years.to;
  if (to.start <= from.end)
    refuse(QStringLiteral("L'anno scolastico di arrivo (%1) deve iniziare dopo la fine di quello di partenza (%2).")
               .arg(QpsSchoolYearText(to.value), QpsSchoolYearText(from.value)));

  TQpsTurnPreview preview;
  preview.dwgId = dwgId;
  preview.fromAnsId = fromAnsId;
  preview.toAnsId = toAnsId;
  preview.fromText = QpsSchoolYearText(from.value);
  preview.toText = QpsSchoolYearText(to.value);
  preview.fromStart = from.start;
  preview.fromEnd = from.end;
  preview.toStart = to.start;
  preview.toEnd = to.end;

  const auto [source, target] = classesOf(connection, dwgId, from, to);
  for (const ClassRow &row : target) preview.classes << row.cls;
  // The classes the duplication would create: those of the source year with no class of the same year of course,
  // section, track and site in the target year, on a site still open then.
  QMap<QString, QStringList> closed;
  for (const ClassRow &row : source) {
    if (std::any_of(target.begin(), target.end(), [&](const ClassRow &t) { return sameSlot(t.cls, row.cls); }))
      continue;
    if (!row.siteOpen) {
      closed[row.cls.site] << row.cls.desc;
      continue;
    }
    TQpsTurnClass created = row.cls;
    created.sourceClsId = row.cls.clsId;
    created.clsId = 0;
    preview.classes << created;
  }
  for (auto it = closed.cbegin(); it != closed.cend(); ++it)
    preview.closedSites << QStringLiteral("Sede «%1» chiusa nel %2: classi %3 non create.")
                               .arg(it.key(), preview.toText, it.value().join(QStringLiteral(", ")));
  std::stable_sort(preview.classes.begin(), preview.classes.end(), [](const TQpsTurnClass &a, const TQpsTurnClass &b) {
    return a.course != b.course ? a.course < b.course : a.desc < b.desc;
  });

  // A track's last year of course: the highest either year has classes of.
  QHash<int, int> lastCourse;
  for (const QList<ClassRow> *list : {&source, &target})
    for (const ClassRow &row : *list) lastCourse[row.cls.indId] = std::max(lastCourse.value(row.cls.indId), row.cls.course);

  // Pupils whose leaving a run into the target year has recorded already.
  QSet<int> left;
  {
    TZfQuery q(connection);
    openWith(q,
             QStringLiteral("SELECT alu.iAnaId FROM TQPS_PASSAGGIALUNNI alu INNER JOIN TQPS_PASSAGGI pas ON "
                            "pas.iPasId = alu.iPasId WHERE pas.iDwgId = :dwg AND pas.iAnsId_A = :ans "
                            "AND pas.dAnnullato IS NULL AND alu.iEsito = 3"),
             {dwgId, toAnsId});
    for (; !q.Eof(); q.Next()) left.insert(q.Fields(0).AsInteger());
  }
  QHash<int, const ClassRow *> sourceById;
  for (const ClassRow &row : source) sourceById.insert(row.cls.clsId, &row);

  TZfQuery q(connection);
  openWith(q,
           QStringLiteral(
               "SELECT sit.iAnaId, clspst.iClsId, TRIM(ana.sAnaCognome || ' ' || COALESCE(ana.sAnaNome, '')), "
               "IIF(ana.dDelete IS NULL, 0, 1), "
               "IIF(EXISTS (SELECT 1 FROM TANACAG anacag WHERE anacag.iAnaId = sit.iAnaId AND anacag.iCagId = 1), 1, 0), "
               "%1 "
               "FROM TSIT_SITUAZIONI sit INNER JOIN TCLSPST clspst ON clspst.iClsPstId = sit.iClsPstId "
               "INNER JOIN TCLS_CLASSI cls ON cls.iClsId = clspst.iClsId "
               "INNER JOIN TANA_ANAGRAFICHE ana ON ana.iAnaId = sit.iAnaId "
               "WHERE sit.iSitOrdine = 1 AND sit.dStart BETWEEN :s1 AND :e1 AND cls.iDwgId = :dwg "
               "AND cls.dDelete IS NULL AND cls.dStart BETWEEN :s2 AND :e2 "
               "ORDER BY 3, sit.iAnaId")
               .arg(placedInTargetSql()),
           {to.start, to.end, from.start, from.end, dwgId, from.start, from.end});
  for (; !q.Eof(); q.Next()) {
    TQpsTurnPupil p;
    p.anaId = q.Fields(0).AsInteger();
    p.fromClsId = q.Fields(1).AsInteger();
    p.name = q.Fields(2).AsString();
    const ClassRow *cls = sourceById.value(p.fromClsId);
    if (!cls) continue;
    p.fromDesc = cls->cls.desc;
    p.fromCourse = cls->cls.course;
    p.fromSezId = cls->cls.sezId;
    p.fromIndId = cls->cls.indId;
    p.fromDwgSedId = cls->cls.dwgSedId;
    if (q.Fields(3).AsInteger() == 1) {
      p.outcome = TQpsTurnOutcome::NotCarried;
      p.fixed = true;
      p.note = QStringLiteral("eliminato dall'anagrafica");
    } else if (q.Fields(4).AsInteger() == 0) {
      p.outcome = TQpsTurnOutcome::NotCarried;
      p.fixed = true;
      p.note = QStringLiteral("non è più tra gli alunni");
    } else if (!q.Fields(5).IsNull()) {
      p.outcome = TQpsTurnOutcome::NotCarried;
      p.fixed = true;
      p.note = QStringLiteral("già nella classe %1 del %2").arg(q.Fields(5).AsString().trimmed(), preview.toText);
    } else if (left.contains(p.anaId)) {
      p.outcome = TQpsTurnOutcome::NotCarried;
      p.fixed = true;
      p.note = QStringLiteral("uscito con un passaggio già fatto");
    } else if (p.fromCourse >= lastCourse.value(cls->cls.indId)) {
      p.outcome = TQpsTurnOutcome::Leaves;
    } else {
      p.outcome = TQpsTurnOutcome::Carried;
    }
    preview.pupils << p;
  }
  // Pupils by source class as the classes are ordered, then by name.
  QHash<int, int> classOrder;
  for (int i = 0; i < source.size(); ++i) classOrder.insert(source[i].cls.clsId, i);
  std::stable_sort(preview.pupils.begin(), preview.pupils.end(), [&](const TQpsTurnPupil &a, const TQpsTurnPupil &b) {
    return classOrder.value(a.fromClsId) < classOrder.value(b.fromClsId);
  });
  for (int i = 0; i < preview.pupils.size(); ++i)
    if (preview.pupils[i].outcome == TQpsTurnOutcome::Carried) QpsSetTurnOutcome(preview, i, TQpsTurnOutcome::Carried);
  return preview;
}

bool QpsSetTurnOutcome(TQpsTurnPreview &preview, int pupil, TQpsTurnOutcome outcome, int target) {
  if (pupil < 0 || pupil >= preview.pupils.size()) return false;
  TQpsTurnPupil &p = preview.pupils[pupil];
  if (p.fixed) return false;
  p.outcome = outcome;
  p.note.clear();
  if (outcome != TQpsTurnOutcome::Carried && outcome != TQpsTurnOutcome::Stays) {
    p.target = -1;
    return true;
  }
  const int course = outcome == TQpsTurnOutcome::Carried ? p.fromCourse + 1 : p.fromCourse;
  p.target = target >= 0 && target < preview.classes.size()
                 ? target
                 : findTarget(preview, course, p.fromSezId, p.fromIndId, p.fromDwgSedId);
  if (p.target < 0) {
    p.outcome = TQpsTurnOutcome::NotCarried;
    p.note = QStringLiteral("nessuna classe del %1 anno, sezione e indirizzo di %2 nel %3: sceglierne una")
                 .arg(QString::number(course) + QChar(0x00B0), p.fromDesc, preview.toText);
  }
  return true;
}

namespace {

// The current placements of the source year in the institute's live classes: pupil -> (class, its name), with the
// class of the target year he is placed in meanwhile, if any.
struct SourcePlacement {
  int clsId = 0;
  QString desc;
  QString placedIn;
};

QHash<int, SourcePlacement> sourcePlacements(TZfSQLConnection *connection, const TQpsTurnPreview &preview) {
  TZfQuery q(connection);
  openWith(q,
           QStringLiteral("SELECT sit.iAnaId, cls.iClsId, %1, %2 FROM TSIT_SITUAZIONI sit "
                          "INNER JOIN TCLSPST clspst ON clspst.iClsPstId = sit.iClsPstId "
                          "INNER JOIN TCLS_CLASSI cls ON cls.iClsId = clspst.iClsId "
                          "LEFT JOIN TACS_ANNICORSO acs ON acs.iAcsId = cls.iAcsId "
                          "LEFT JOIN TSEZ_SEZIONI sez ON sez.iSezId = cls.iSezId "
                          "WHERE sit.iSitOrdine = 1 AND sit.dStart BETWEEN :s1 AND :e1 AND cls.iDwgId = :dwg "
                          "AND cls.dDelete IS NULL AND cls.dStart BETWEEN :s2 AND :e2")
               .arg(classDescSql(QStringLiteral("acs"), QStringLiteral("sez")), placedInTargetSql()),
           {preview.toStart, preview.toEnd, preview.fromStart, preview.fromEnd, preview.dwgId, preview.fromStart,
            preview.fromEnd});
  QHash<int, SourcePlacement> result;
  for (; !q.Eof(); q.Next())
    result.insert(q.Fields(0).AsInteger(), {q.Fields(1).AsInteger(), q.Fields(2).AsString().trimmed(),
                                            q.Fields(3).IsNull() ? QString() : q.Fields(3).AsString().trimmed()});
  return result;
}

// Locks the institute's pupils of the source year as the placement editor locks a pupil (his category row), in
// one statement; returns the pupils locked that are still live. A lock cannot follow a join, so the block finds the
// rows through the placements and locks them one by one by key: a search from the category would visit every
// pupil of the school.
QSet<int> lockPupils(TZfSQLConnection *connection, const TQpsTurnPreview &preview) {
  TZfQuery q(connection);
  openWith(q,
           QStringLiteral(
               "EXECUTE BLOCK (s DATE = :s, e DATE = :e, dwg INTEGER = :dwg) RETURNS (iAnaId INTEGER) AS "
               "DECLARE VARIABLE id INTEGER; "
               "BEGIN "
               "  FOR SELECT DISTINCT anacag.iAnaCagId FROM TSIT_SITUAZIONI sit "
               "      INNER JOIN TCLSPST clspst ON clspst.iClsPstId = sit.iClsPstId "
               "      INNER JOIN TCLS_CLASSI cls ON cls.iClsId = clspst.iClsId "
               "      INNER JOIN TANACAG anacag ON anacag.iAnaId = sit.iAnaId AND anacag.iCagId = 1 "
               "      WHERE sit.iSitOrdine = 1 AND sit.dStart BETWEEN :s AND :e AND cls.iDwgId = :dwg "
               "      INTO :id DO "
               "    FOR SELECT anacag.iAnaId FROM TANACAG anacag WHERE anacag.iAnaCagId = :id AND anacag.iCagId = 1 "
               "        AND EXISTS (SELECT 1 FROM TANA_ANAGRAFICHE ana WHERE ana.iAnaId = anacag.iAnaId "
               "        AND ana.dDelete IS NULL) WITH LOCK INTO :iAnaId DO SUSPEND; "
               "END"),
           {preview.fromStart, preview.fromEnd, preview.dwgId});
  QSet<int> pupils;
  for (; !q.Eof(); q.Next()) pupils.insert(q.Fields(0).AsInteger());
  return pupils;
}

// Creates the missing classes of the target year from their source classes through the duplication, all in one
// call; returns source class -> new class, and adds the number of plan rows created to planRows.
QHash<int, int> createClasses(TZfSQLConnection *connection, const TQpsTurnPreview &preview, int *planRows) {
  QStringList sources;
  for (const TQpsTurnClass &cls : preview.classes)
    if (cls.clsId == 0) sources << QString::number(cls.sourceClsId);
  QHash<int, int> created;
  if (sources.isEmpty()) return created;
  TZfQuery q(connection);
  openWith(q, QStringLiteral("SELECT ICLSID, INEWCLSID, ICLSPSTCOUNT FROM PQPC_CLONECLASSI(:ans, :classes)"),
           {preview.toAnsId, sources.join(QLatin1Char(','))});
  for (; !q.Eof(); q.Next()) {
    created.insert(q.Fields(0).AsInteger(), q.Fields(1).AsInteger());
    *planRows += q.Fields(2).AsInteger();
  }
  // -1: another user created the class meanwhile; -2: its site is no longer open in the target year.
  for (const TQpsTurnClass &cls : preview.classes)
    if (cls.clsId == 0 && created.value(cls.sourceClsId) <= 0)
      throw EZfError(created.value(cls.sourceClsId) == -2
                         ? QStringLiteral("La sede della classe %1 non è più aperta nel %2: rifare l'anteprima.")
                               .arg(cls.desc, preview.toText)
                         : QStringLiteral("La classe %1 del %2 è stata creata da un altro utente nel frattempo: "
                                          "rifare l'anteprima.")
                               .arg(cls.desc, preview.toText),
                     0, TZfErrorKind::RowChanged);
  return created;
}

// The plan row that placements point to in each of the institute's classes of the target year, as the placement
// editor takes it: the live one that started last.
QHash<int, int> planRowsOf(TZfSQLConnection *connection, const TQpsTurnPreview &preview) {
  TZfQuery q(connection);
  openWith(q,
           QStringLiteral("SELECT clspst.iClsId, clspst.iClsPstId FROM TCLSPST clspst INNER JOIN TCLS_CLASSI cls ON "
                          "cls.iClsId = clspst.iClsId WHERE cls.iDwgId = :dwg AND cls.dDelete IS NULL AND cls.dStart "
                          "BETWEEN :s AND :e AND clspst.dDelete IS NULL "
                          "ORDER BY clspst.iClsId, clspst.dStart DESC, clspst.iClsPstId"),
           {preview.dwgId, preview.toStart, preview.toEnd});
  QHash<int, int> result;
  for (; !q.Eof(); q.Next())
    if (!result.contains(q.Fields(0).AsInteger())) result.insert(q.Fields(0).AsInteger(), q.Fields(1).AsInteger());
  return result;
}

// The pupils' rows go to the engine in blocks: each pupil a fixed-width record of numbers (the pupil, the classes
// from and to, the outcome, the plan row of the placement; 0 for none), unpacked and written by one statement per
// block. The keys are the next of the blocks taken: the outcomes' one per pupil, the placements' one per pupil
// placed. Notes, the only text, are written afterwards with their own parameter.
constexpr int recordWidth = 4 * 10 + 1;
constexpr int recordsPerBlock = 190;  // 7 790 characters, within the parameter's 8 000 (as UTF8, in 32 000 bytes)

const QString writePupilsSql =
    QStringLiteral(
        "EXECUTE BLOCK (iPas INTEGER = :pas, dStart DATE = :start, iAlu INTEGER = :outcome, iSit INTEGER = :placement, "
        "sRecords VARCHAR(8000) CHARACTER SET ASCII = :records) AS "
        "DECLARE VARIABLE iAt INTEGER = 1; DECLARE VARIABLE iAna INTEGER; DECLARE VARIABLE iDa INTEGER; "
        "DECLARE VARIABLE iA INTEGER; DECLARE VARIABLE iEsito INTEGER; DECLARE VARIABLE iClsPst INTEGER; "
        "BEGIN "
        "  WHILE (iAt < CHAR_LENGTH(sRecords)) DO "
        "  BEGIN "
        "    iAna = CAST(SUBSTRING(sRecords FROM iAt FOR 10) AS INTEGER); "
        "    iDa = CAST(SUBSTRING(sRecords FROM iAt + 10 FOR 10) AS INTEGER); "
        "    iA = CAST(SUBSTRING(sRecords FROM iAt + 20 FOR 10) AS INTEGER); "
        "    iEsito = CAST(SUBSTRING(sRecords FROM iAt + 30 FOR 1) AS INTEGER); "
        "    iClsPst = CAST(SUBSTRING(sRecords FROM iAt + 31 FOR 10) AS INTEGER); "
        "    IF (iClsPst > 0) THEN "
        "    BEGIN "
        "      INSERT INTO TSIT_SITUAZIONI (iSitId, iAnaId, iClsPstId, dStart, iSitOrdine) "
        "        VALUES (:iSit, :iAna, :iClsPst, :dStart, 1); "
        "      INSERT INTO TQPS_PASSAGGIALUNNI (iPasAluId, iPasId, iAnaId, iClsId_Da, iClsId_A, iEsito, iSitId) "
        "        VALUES (:iAlu, :iPas, :iAna, :iDa, :iA, :iEsito, :iSit); "
        "      iSit = iSit + 1; "
        "    END "
        "    ELSE "
        "      INSERT INTO TQPS_PASSAGGIALUNNI (iPasAluId, iPasId, iAnaId, iClsId_Da, iEsito) "
        "        VALUES (:iAlu, :iPas, :iAna, :iDa, :iEsito); "
        "    iAlu = iAlu + 1; "
        "    iAt = iAt + %1; "
        "  END "
        "END")
        .arg(recordWidth);

QString record(const TQpsTurnPupil &p, int toCls, int planRow) {
  const auto n = [](int v) { return QStringLiteral("%1").arg(v, 10, 10, QLatin1Char('0')); };
  return n(p.anaId) + n(p.fromClsId) + n(toCls) + QString::number(int(p.outcome)) + n(planRow);
}

}  // namespace

int QpsApplyTurn(TZfSQLConnection *connection, const TQpsTurnPreview &preview, const QString &who,
                 const TQpsTurnProgress &progress) {
  if (preview.Empty())
    refuse(QStringLiteral("Non c'è nulla da scrivere: nessun alunno da portare al %1 e nessuna classe da creare.")
               .arg(preview.toText));
  const QString token = claim(connection, preview.dwgId, who);
  int pasId = 0;
  inOwnTransaction(connection, [&] {
    holdClaim(connection, preview.dwgId, token);
    // The institute's pupils are locked as the placement editor locks a pupil, then what the preview read is
    // checked again: a placement in the target year, a move or a deletion made meanwhile, or a pupil placed since
    // in a class of the source year, refuses the run.
    const QSet<int> pupils = lockPupils(connection, preview);
    const auto changed = [](const QString &text) { return EZfError(text, 0, TZfErrorKind::RowChanged); };
    const QHash<int, SourcePlacement> current = sourcePlacements(connection, preview);
    QSet<int> proposed;
    for (const TQpsTurnPupil &p : preview.pupils) {
      proposed.insert(p.anaId);
      if (!((p.outcome == TQpsTurnOutcome::Carried || p.outcome == TQpsTurnOutcome::Stays) && p.target >= 0))
        continue;
      const SourcePlacement now = current.value(p.anaId);
      if (now.clsId != p.fromClsId)
        throw changed(QStringLiteral("%1 non è più nella classe %2: rifare l'anteprima.").arg(p.name, p.fromDesc));
      if (!now.placedIn.isEmpty())
        throw changed(QStringLiteral("%1 è stato collocato nella classe %2 del %3 nel frattempo: rifare l'anteprima.")
                          .arg(p.name, now.placedIn, preview.toText));
      if (!pupils.contains(p.anaId))
        throw changed(QStringLiteral("%1 non è più tra gli alunni: rifare l'anteprima.").arg(p.name));
    }
    for (auto it = current.cbegin(); it != current.cend(); ++it)
      if (!proposed.contains(it.key()))
        throw changed(QStringLiteral("Nel frattempo un alunno è stato collocato nella classe %1: rifare l'anteprima.")
                          .arg(it.value().desc));

    pasId = QpsNewKey(connection, QStringLiteral("TQPS_PASSAGGI"));
    TZfQuery run(connection);
    run.SetSQL(QStringLiteral("INSERT INTO TQPS_PASSAGGI (iPasId, iDwgId, iAnsId_Da, iAnsId_A, sUtente, dEseguito) "
                              "VALUES (:id, :dwg, :da, :a, :who, CURRENT_TIMESTAMP)"));
    execWith(run, {pasId, preview.dwgId, preview.fromAnsId, preview.toAnsId, who.left(100)});

    // The missing classes, with their plans, as the duplication makes them.
    int createdPlans = 0;
    const QHash<int, int> created = createClasses(connection, preview, &createdPlans);
    QList<int> classIds;
    for (const TQpsTurnClass &cls : preview.classes)
      classIds << (cls.clsId != 0 ? cls.clsId : created.value(cls.sourceClsId));
    const QHash<int, int> planRows = planRowsOf(connection, preview);

    const int total = int(preview.pupils.size());
    const auto placing = [](const TQpsTurnPupil &p) {
      return (p.outcome == TQpsTurnOutcome::Carried || p.outcome == TQpsTurnOutcome::Stays) && p.target >= 0;
    };
    const int placements = int(std::count_if(preview.pupils.begin(), preview.pupils.end(), placing));
    const int firstSit = reserveKeys(connection, QStringLiteral("TSIT_SITUAZIONI"), placements);
    const int firstOutcome = reserveKeys(connection, QStringLiteral("TQPS_PASSAGGIALUNNI"), total);
    TZfQuery write(connection);
    write.SetSQL(writePupilsSql);
    QString records;
    int blockOutcome = firstOutcome, blockSit = firstSit;  // the first keys of the block being filled
    int nextSit = firstSit;
    const auto flush = [&](int nextOutcome) {
      if (records.isEmpty()) return;
      execWith(write, {pasId, preview.toStart, blockOutcome, blockSit, records});
      records.clear();
      blockOutcome = nextOutcome;
      blockSit = nextSit;
    };
    for (int i = 0; i < total; ++i) {
      const TQpsTurnPupil &p = preview.pupils[i];
      int toCls = 0, planRow = 0;
      if (placing(p)) {
        toCls = classIds.value(p.target);
        planRow = planRows.value(toCls);
        if (planRow == 0)
          refuse(QStringLiteral("La classe %1 del %2 non ha un piano di studi.")
                     .arg(preview.classes.value(p.target).desc, preview.toText));
        ++nextSit;
      }
      records += record(p, toCls, planRow);
      if (records.size() >= recordWidth * recordsPerBlock) flush(firstOutcome + i + 1);
      if (progress && !progress(i + 1, total)) throw EZfError(cancelledText, 0, TZfErrorKind::General);
    }
    flush(firstOutcome + total);
    TZfQuery note(connection);
    note.SetSQL(QStringLiteral("UPDATE TQPS_PASSAGGIALUNNI SET sNota = :nota WHERE iPasAluId = :id"));
    for (int i = 0; i < total; ++i)
      if (!preview.pupils[i].note.isEmpty()) execWith(note, {preview.pupils[i].note.left(250), firstOutcome + i});

    // Every row written, recorded for the undo: the classes created (their keys are the block the duplication
    // took, no other row has one), their plan rows, the placements.
    const int recorded = int(created.size()) + createdPlans + placements;
    const int firstRow = reserveKeys(connection, QStringLiteral("TQPS_PASSAGGIRIGHE"), recorded);
    if (recorded == 0) return;
    int low = 0, high = -1;
    for (const int cls : created) {
      low = low == 0 ? cls : std::min(low, cls);
      high = std::max(high, cls);
    }
    TZfQuery rows(connection);
    rows.SetSQL(QStringLiteral(
        "INSERT INTO TQPS_PASSAGGIRIGHE (iPasRigId, iPasId, sTabella, iRigaId) "
        "SELECT :first - 1 + ROW_NUMBER() OVER (ORDER BY w.k, w.id), :pas, w.t, w.id FROM ("
        "SELECT 1 AS k, CAST('TCLS_CLASSI' AS VARCHAR(31)) AS t, c.iClsId AS id FROM TCLS_CLASSI c "
        "WHERE c.iClsId BETWEEN :low1 AND :high1 "
        "UNION ALL SELECT 2, CAST('TCLSPST' AS VARCHAR(31)), p.iClsPstId FROM TCLSPST p "
        "WHERE p.iClsId BETWEEN :low2 AND :high2 "
        "UNION ALL SELECT 3, CAST('TSIT_SITUAZIONI' AS VARCHAR(31)), alu.iSitId FROM TQPS_PASSAGGIALUNNI alu "
        "WHERE alu.iPasId = :pas2 AND alu.iSitId IS NOT NULL) w"));
    execWith(rows, {firstRow, pasId, low, high, low, high, pasId});
    if (rows.RowsAffected() != recorded)
      throw EZfInternalError(QStringLiteral("Passaggio: %1 righe registrate invece di %2.")
                                 .arg(rows.RowsAffected())
                                 .arg(recorded));
  });
  return pasId;
}

QStringList QpsTurnDependents(TZfSQLConnection *connection, int pasId) {
  QStringList lines;
  // Placements the run made that have since been moved on (they are history of a later placement).
  TZfQuery moved(connection);
  openWith(moved,
           QStringLiteral("SELECT TRIM(ana.sAnaCognome || ' ' || COALESCE(ana.sAnaNome, '')), v.sClsDesc "
                          "FROM TQPS_PASSAGGIRIGHE r INNER JOIN TSIT_SITUAZIONI sit ON sit.iSitId = r.iRigaId "
                          "INNER JOIN TANA_ANAGRAFICHE ana ON ana.iAnaId = sit.iAnaId "
                          "INNER JOIN TCLSPST clspst ON clspst.iClsPstId = sit.iClsPstId "
                          "LEFT JOIN VCLS_CLASSI v ON v.iClsId = clspst.iClsId "
                          "WHERE r.iPasId = :pas AND r.sTabella = 'TSIT_SITUAZIONI' AND sit.iSitOrdine <> 1 "
                          "ORDER BY 1"),
           {pasId});
  for (; !moved.Eof(); moved.Next())
    lines << QStringLiteral("%1 è stato spostato dalla classe %2 dopo il passaggio")
                 .arg(moved.Fields(0).AsString(), moved.Fields(1).AsString().trimmed());
  // Rows other than the run's that refer to the classes it created.
  TZfQuery created(connection);
  openWith(created,
           QStringLiteral(
               "SELECT COALESCE(v.sClsDesc, ''), "
               "(SELECT COUNT(*) FROM TSIT_SITUAZIONI sit INNER JOIN TCLSPST clspst ON clspst.iClsPstId = "
               "sit.iClsPstId WHERE clspst.iClsId = r.iRigaId AND NOT EXISTS (SELECT 1 FROM TQPS_PASSAGGIRIGHE o "
               "WHERE o.iPasId = r.iPasId AND o.sTabella = 'TSIT_SITUAZIONI' AND o.iRigaId = sit.iSitId)), "
               "(SELECT COUNT(*) FROM TCLSMATANA cma WHERE cma.iClsId = r.iRigaId), "
               "(SELECT COUNT(*) FROM TCLSPST clspst WHERE clspst.iClsId = r.iRigaId AND NOT EXISTS (SELECT 1 "
               "FROM TQPS_PASSAGGIRIGHE o WHERE o.iPasId = r.iPasId AND o.sTabella = 'TCLSPST' "
               "AND o.iRigaId = clspst.iClsPstId)) "
               "FROM TQPS_PASSAGGIRIGHE r LEFT JOIN VCLS_CLASSI v ON v.iClsId = r.iRigaId "
               "WHERE r.iPasId = :pas AND r.sTabella = 'TCLS_CLASSI' ORDER BY 1"),
           {pasId});
  for (; !created.Eof(); created.Next()) {
    const QString cls = created.Fields(0).AsString().trimmed();
    if (const int n = created.Fields(1).AsInteger())
      lines << QStringLiteral("classe %1: %2 collocazioni di alunni fatte dopo il passaggio").arg(cls).arg(n);
    if (const int n = created.Fields(2).AsInteger())
      lines << QStringLiteral("classe %1: %2 incarichi dei docenti").arg(cls).arg(n);
    if (const int n = created.Fields(3).AsInteger())
      lines << QStringLiteral("classe %1: %2 piani di studio aggiunti dopo il passaggio").arg(cls).arg(n);
  }
  return lines;
}

void QpsUndoTurn(TZfSQLConnection *connection, int pasId, const QString &who) {
  const QVariant dwg =
      QpsScalar(connection, QStringLiteral("SELECT iDwgId FROM TQPS_PASSAGGI WHERE iPasId = :id"), {pasId});
  if (!dwg.isValid()) refuse(QStringLiteral("Il passaggio scelto non esiste."));
  const QString token = claim(connection, dwg.toInt(), who);
  inOwnTransaction(connection, [&] {
    holdClaim(connection, dwg.toInt(), token);
    if (QpsScalar(connection,
                  QStringLiteral("SELECT COUNT(*) FROM TQPS_PASSAGGI WHERE iPasId = :id AND dAnnullato IS NULL"),
                  {pasId})
            .toInt() == 0)
      refuse(QStringLiteral("Il passaggio è già stato annullato."));
    const QStringList dependents = QpsTurnDependents(connection, pasId);
    if (!dependents.isEmpty())
      refuse(QStringLiteral("Il passaggio non si può annullare: dopo di esso sono stati fatti\n- %1")
                 .arg(dependents.join(QStringLiteral("\n- "))));
    // Placements first, then the classes' plans, then the classes.
    for (const QString &table : {QStringLiteral("TSIT_SITUAZIONI"), QStringLiteral("TCLSPST"),
                                 QStringLiteral("TCLS_CLASSI")}) {
      const QString key = table == QLatin1String("TSIT_SITUAZIONI") ? QStringLiteral("iSitId")
                          : table == QLatin1String("TCLSPST")       ? QStringLiteral("iClsPstId")
                                                                    : QStringLiteral("iClsId");
      // Table and key names come from the list above, never from data.
      TZfQuery del(connection);
      del.SetSQL(QStringLiteral("DELETE FROM %1 t WHERE EXISTS (SELECT 1 FROM TQPS_PASSAGGIRIGHE r WHERE r.iPasId = "
                                ":pas AND r.sTabella = '%1' AND r.iRigaId = t.%2)")
                     .arg(table, key));
      execWith(del, {pasId});
    }
    TZfQuery mark(connection);
    mark.SetSQL(QStringLiteral("UPDATE TQPS_PASSAGGI SET dAnnullato = CURRENT_TIMESTAMP, sUtenteAnnulla = :who "
                               "WHERE iPasId = :id AND dAnnullato IS NULL"));
    execWith(mark, {who.left(100), pasId});
    if (mark.RowsAffected() != 1)
      throw EZfError(QStringLiteral("Un altro utente ha annullato il passaggio nel frattempo."), 0,
                     TZfErrorKind::RowChanged);
  });
}

int QpsLastTurn(TZfSQLConnection *connection, int dwgId, int toAnsId) {
  return QpsScalar(connection,
                   QStringLiteral("SELECT FIRST 1 iPasId FROM TQPS_PASSAGGI WHERE iDwgId = :dwg AND iAnsId_A = :ans "
                                  "AND dAnnullato IS NULL ORDER BY dEseguito DESC, iPasId DESC"),
                   {dwgId, toAnsId})
      .toInt();
}

QString QpsTurnPreviewTable(const TQpsTurnPreview &preview, int sizeWarning) {
  QString out;
  QTextStream s(&out);
  s << QStringLiteral("Passaggio dal %1 al %2\n").arg(preview.fromText, preview.toText);
  s << QStringLiteral("%1  %2  %3  %4  %5\n")
           .arg(QStringLiteral("Classe"), -8)
           .arg(QStringLiteral("Alunno"), -40)
           .arg(QStringLiteral("Esito"), -12)
           .arg(QStringLiteral("Nuova classe"), -12)
           .arg(QStringLiteral("Nota"));
  for (const TQpsTurnPupil &p : preview.pupils)
    s << QStringLiteral("%1  %2  %3  %4  %5\n")
             .arg(p.fromDesc, -8)
             .arg(p.name.left(40), -40)
             .arg(QpsTurnOutcomeText(p.outcome), -12)
             .arg(p.target >= 0 ? preview.classes[p.target].desc : QStringLiteral("-"), -12)
             .arg(p.note);
  s << QStringLiteral("\nClassi del %1:\n").arg(preview.toText);
  const QList<int> totals = preview.Totals();
  for (int i = 0; i < preview.classes.size(); ++i) {
    const TQpsTurnClass &c = preview.classes[i];
    s << QStringLiteral("%1  %2 alunni%3%4\n")
             .arg(c.desc + QStringLiteral(" ") + c.track, -20)
             .arg(totals[i], 4)
             .arg(c.clsId == 0 ? QStringLiteral("  (da creare)") : QString())
             .arg(sizeWarning > 0 && totals[i] > sizeWarning
                      ? QStringLiteral("  ATTENZIONE: più di %1 alunni").arg(sizeWarning)
                      : QString());
  }
  for (const QString &line : preview.closedSites) s << line << "\n";
  s << QStringLiteral("\nPromossi: %1, restano: %2, escono: %3, non portati: %4\n")
           .arg(preview.Count(TQpsTurnOutcome::Carried))
           .arg(preview.Count(TQpsTurnOutcome::Stays))
           .arg(preview.Count(TQpsTurnOutcome::Leaves))
           .arg(preview.Count(TQpsTurnOutcome::NotCarried));
  return out;
}

QString QpsTurnReportTitle(TZfSQLConnection *connection, int pasId) {
  TZfQuery q(connection);
  openWith(q,
           QStringLiteral("SELECT da.iAnsValore, a.iAnsValore FROM TQPS_PASSAGGI pas INNER JOIN TANS_ANNISCOLAST da ON "
                          "da.iAnsId = pas.iAnsId_Da INNER JOIN TANS_ANNISCOLAST a ON a.iAnsId = pas.iAnsId_A "
                          "WHERE pas.iPasId = :id"),
           {pasId});
  if (q.Eof()) refuse(QStringLiteral("Il passaggio scelto non esiste."));
  return QStringLiteral("Passaggio dal %1 al %2")
      .arg(QpsSchoolYearText(q.Fields(0).AsInteger()), QpsSchoolYearText(q.Fields(1).AsInteger()));
}

QString QpsTurnReportHtml(TZfSQLConnection *connection, int pasId) {
  const auto html = [](const QString &text) { return text.toHtmlEscaped(); };
  TZfQuery run(connection);
  openWith(run, QStringLiteral("SELECT sUtente, dEseguito, sUtenteAnnulla, dAnnullato FROM TQPS_PASSAGGI "
                               "WHERE iPasId = :id"),
           {pasId});
  if (run.Eof()) refuse(QStringLiteral("Il passaggio scelto non esiste."));
  const QString stamp = QStringLiteral("dd/MM/yyyy HH:mm");
  QString out = QStringLiteral("<p>Eseguito da %1 il %2.")
                    .arg(html(run.Fields(0).AsString()), run.Fields(1).Value().toDateTime().toString(stamp));
  if (!run.Fields(3).IsNull())
    out += QStringLiteral(" Annullato da %1 il %2.")
               .arg(html(run.Fields(2).AsString()), run.Fields(3).Value().toDateTime().toString(stamp));
  out += QStringLiteral("</p>");
  run.Close();

  // A class of the new year that an undo removed shows as "-".
  TZfQuery q(connection);
  openWith(q,
           QStringLiteral(
               "SELECT COALESCE(da.sClsDesc, '?'), TRIM(COALESCE(ana.sAnaCognome, '') || ' ' || "
               "COALESCE(ana.sAnaNome, '')), alu.iEsito, a.sClsDesc, alu.sNota, alu.iClsId_Da "
               "FROM TQPS_PASSAGGIALUNNI alu LEFT JOIN TANA_ANAGRAFICHE ana ON ana.iAnaId = alu.iAnaId "
               "LEFT JOIN TCLS_CLASSI cda ON cda.iClsId = alu.iClsId_Da "
               "LEFT JOIN VCLS_CLASSI da ON da.iClsId = cda.iClsId "
               "LEFT JOIN VCLS_CLASSI a ON a.iClsId = alu.iClsId_A "
               "LEFT JOIN TACS_ANNICORSO acs ON acs.iAcsId = cda.iAcsId "
               "WHERE alu.iPasId = :id ORDER BY acs.iAcsAnnoCorso, 1, alu.iClsId_Da, 2, alu.iAnaId"),
           {pasId});
  int shownClass = -1;
  QMap<int, int> counts;
  const auto closeTable = [&] {
    if (shownClass < 0) return;
    out += QStringLiteral("</table><p>Promossi %1, restano %2, escono %3, non portati %4.</p>")
               .arg(counts.value(1))
               .arg(counts.value(2))
               .arg(counts.value(3))
               .arg(counts.value(4));
  };
  for (; !q.Eof(); q.Next()) {
    if (q.Fields(5).AsInteger() != shownClass) {
      closeTable();
      shownClass = q.Fields(5).AsInteger();
      counts.clear();
      out += QStringLiteral("<h3>Classe %1</h3><table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" border=\"1\">"
                            "<tr><th align=\"left\">Alunno</th><th align=\"left\">Esito</th>"
                            "<th align=\"left\">Nuova classe</th><th align=\"left\">Nota</th></tr>")
                 .arg(html(q.Fields(0).AsString().trimmed()));
    }
    const int outcome = q.Fields(2).AsInteger();
    ++counts[outcome];
    out += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
               .arg(html(q.Fields(1).AsString()), QpsTurnOutcomeText(TQpsTurnOutcome(outcome)),
                    html(q.Fields(3).IsNull() ? QStringLiteral("-") : q.Fields(3).AsString().trimmed()),
                    html(q.Fields(4).AsString()));
  }
  closeTable();
  if (shownClass < 0) out += QStringLiteral("<p>Nessun alunno nel passaggio.</p>");
  return out;
}
