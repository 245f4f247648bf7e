#pragma once

// The school year's turn: every pupil placed in a class of one institute in a school year is carried to a class of
// the next one. A pupil of year of course n goes to year n+1 of the same section and track; one of the track's last
// year of course leaves (his placement of the source year, which lasts to that year's last day, is his last); one
// not admitted stays in year n. Classes of the target year that are missing are created as the duplication creates
// them, in the same run, on the sites still open in the target year. The run writes everything in one transaction,
// is recorded row by row, and can be undone while nothing made since depends on what it wrote.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TZfSQLConnection;

/// What becomes of a pupil (the values are those TQPS_PASSAGGIALUNNI.iEsito keeps).
enum class TQpsTurnOutcome {
  Carried = 1,     ///< placed in a class of the target year (normally year n+1)
  Stays = 2,       ///< not admitted: placed in the target year's class of the same year of course and section
  Leaves = 3,      ///< the source year's placement is the last
  NotCarried = 4,  ///< nothing is written (removed from the registry, already placed in the target year, or chosen)
};

/// A class of the target year: one already there, or one the run creates from a class of the source year.
struct TQpsTurnClass {
  int clsId = 0;        ///< the target year's class; 0 while it is still to be created
  int sourceClsId = 0;  ///< the source year's class it is created from (0 for a class already there)
  QString desc;         ///< "2A"
  QString track;        ///< the track's short name
  QString site;         ///< the site's name
  int course = 0;       ///< year of course
  int acsId = 0, sezId = 0, indId = 0, dwgSedId = 0;
};

struct TQpsTurnPupil {
  int anaId = 0;
  QString name;         ///< "ROSSI MARIO"
  int fromClsId = 0;
  QString fromDesc;     ///< "1A"
  int fromCourse = 0;
  int fromSezId = 0, fromIndId = 0, fromDwgSedId = 0;
  TQpsTurnOutcome outcome = TQpsTurnOutcome::Carried;
  int target = -1;      ///< index in TQpsTurnPreview::classes (Carried, Stays); -1 for none
  QString note;         ///< why the pupil is not carried, or why no class was found
  bool fixed = false;   ///< removed or already placed: the outcome cannot be changed
};

/// The proposal of a turn; nothing is written while it is computed.
struct TQpsTurnPreview {
  int dwgId = 0;
  int fromAnsId = 0, toAnsId = 0;
  QString fromText, toText;  ///< "2025/2026"
  QDate fromStart;
  QDate fromEnd;             ///< the source year's last day, the last of the leavers' placements
  QDate toStart, toEnd;
  QList<TQpsTurnClass> classes;  ///< the target year's classes, those to be created included
  QList<TQpsTurnPupil> pupils;   ///< by source class, then name
  QStringList closedSites;       ///< "Sede X: classi 1B, 2B non create", one line each

  /// The index of the class to create from the source class, or of the target class; -1 when none.
  int ClassIndexOfTarget(int clsId) const;
  /// The pupils each target class would hold.
  QList<int> Totals() const;
  /// The pupils with an outcome.
  int Count(TQpsTurnOutcome outcome) const;
  /// True when applying it would write nothing: no pupil to place or to record as leaving, no class to create.
  bool Empty() const;
};

/// The proposal for the institute's pupils from school year fromAnsId to toAnsId. Refused when a year is missing or
/// the target does not start after the source.
TQpsTurnPreview QpsTurnPreview(TZfSQLConnection *connection, int dwgId, int fromAnsId, int toAnsId);

/// Sets a pupil's outcome; target is the class index for Carried and Stays, -1 for the one the rules propose
/// (year n+1, or year n, of the same section and track). False for a pupil whose outcome cannot change.
bool QpsSetTurnOutcome(TQpsTurnPreview &preview, int pupil, TQpsTurnOutcome outcome, int target = -1);

/// Called as each pupil's rows are queued for writing (they go to the engine in blocks); returning false cancels the
/// run, which then writes nothing.
using TQpsTurnProgress = std::function<bool(int done, int total)>;

/// Writes the proposal as it stands, in one transaction, as user who; returns the run's key. Refused, writing
/// nothing, when another run of the institute is under way (naming who runs it), when a pupil was placed in the
/// meantime or when the proposal would write nothing. Throws EZfError with kind General and the text
/// "Passaggio annullato: non è stato scritto nulla." when cancelled.
int QpsApplyTurn(TZfSQLConnection *connection, const TQpsTurnPreview &preview, const QString &who,
                 const TQpsTurnProgress &progress = {});

/// The rows made since the run that depend on what it wrote, one line each; empty when it can be undone.
QStringList QpsTurnDependents(TZfSQLConnection *connection, int pasId);
/// Removes exactly the rows the run wrote, in one transaction; refused, listing them, while other rows depend on
/// them, and for a run already undone.
void QpsUndoTurn(TZfSQLConnection *connection, int pasId, const QString &who);

/// The institute's last run into the target year that has not been undone; 0 when none.
int QpsLastTurn(TZfSQLConnection *connection, int dwgId, int toAnsId);

/// A school year's key from its first calendar year (2025 for 2025/2026); 0 when there is none.
int QpsSchoolYearId(TZfSQLConnection *connection, int value);
/// The text of an outcome as the preview shows it ("Promosso", "Resta", "Esce", "Non portato").
QString QpsTurnOutcomeText(TQpsTurnOutcome outcome);
/// The preview as a text table, one line per pupil, then the totals per class.
QString QpsTurnPreviewTable(const TQpsTurnPreview &preview, int sizeWarning = 0);

/// The title of a run's report ("Passaggio dal 2025/2026 al 2026/2027").
QString QpsTurnReportTitle(TZfSQLConnection *connection, int pasId);
/// The body of a run's report as HTML for the report service: per class of the source year, who went where, who
/// stayed, who left and who was not carried.
QString QpsTurnReportHtml(TZfSQLConnection *connection, int pasId);
