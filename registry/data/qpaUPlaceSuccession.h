#pragma once

#include <QDate>
#include <QString>

class TZfSQLConnection;

// A municipality's history is kept by ending it and creating its successor, never by rewriting it: persons born
// there and addresses written before the change keep the row they were written with.

// The persons, addresses and sites that name the place (directly or through its postal links), deleted ones too:
// their history is kept as well.
int QpaPlaceUses(TZfSQLConnection *connection, int srpcId);

// Refuses (EZfError, CheckViolation) a cadastral code that a live municipality of the home state already has in
// an overlapping period; self is the place's own key (0 for a new one). Foreign municipalities carry their state's
// code and are not checked. Call inside the transaction that writes the place: the home state's row is locked
// until it ends, so two users writing the same code at once cannot both pass.
void QpaCheckCadastralCodeFree(TZfSQLConnection *connection, int self, int staId, const QString &code,
                               const QDate &start, const QDate &end);

// The successor of a user municipality that ends on lastDay: new name, cadastral code and province (the old ones
// where empty or 0), valid from the day after.
struct TQpaSuccessor {
  int srpcId = 0;
  QDate lastDay;
  QString name;
  QString cadastral;
  int proId = 0;
};

// In one transaction: ends the place, its name row and its open postal links on lastDay, creates the successor
// (name row, place, bare postal link) from the next day, and moves to it the persons born there after lastDay.
// Addresses stay on the old row. Refuses (EZfError) a supplied, deleted or already ended place, a day before
// its start, and a cadastral code taken in the new period. Returns the successor's key.
int QpaEndAndReplace(TZfSQLConnection *connection, const TQpaSuccessor &successor, int *personsMoved = nullptr);
