#pragma once

// Pupils placed in classes (TSIT_SITUAZIONI). A pupil has one current placement (iSitOrdine 1) per school year; a
// placement belongs to the school year whose period holds its dStart. A first placement is dated with the start of
// the school year; moving a pupil keeps the earlier placement as history (iSitOrdine 2, 3, ... in the order the
// moves were made) and dates the new one with the day of the move.

#include <QDate>
#include <QString>

class TZfSQLConnection;

/// A class as the placement editor knows it.
struct TQpsClassInfo {
  int clsId = 0;
  int clsPstId = 0;  ///< the class's study plan row, which placements point to
  QString desc;      ///< "1A"
  int ansId = 0;     ///< the school year the class belongs to
  QDate yearStart;
  QDate yearEnd;
};

/// The class with its plan row and school year; EZfError when it is deleted, has no study plan or no school year.
TQpsClassInfo QpsClassInfo(TZfSQLConnection *connection, int clsId);
/// The class a pupil is currently placed in during the school year; 0 when none.
int QpsCurrentClass(TZfSQLConnection *connection, int anaId, int ansId);
/// Places a pupil in a class; refused for a person who is no pupil or is placed already that year. Returns iSitId.
int QpsPlacePupil(TZfSQLConnection *connection, int anaId, int clsId);
/// Moves a pupil's current placement to another class of the same school year, in one transaction. The new placement
/// starts on the day of the move, or on the year's start when today lies outside the school year (a year being
/// prepared, or a correction of one that has ended).
int QpsMovePupil(TZfSQLConnection *connection, int anaId, int fromClsId, int toClsId);
/// Removes a pupil's current placement in the class.
void QpsRemovePupil(TZfSQLConnection *connection, int anaId, int clsId);
