#pragma once

#include <QString>

// The person list's statement as the engine should run it. A filter's SELECT DISTINCT ... ORDER BY makes the engine
// sort the whole list before it hands out the first row. Where the database's keys guarantee that the statement
// cannot yield a row twice, DISTINCT changes nothing but the cost, and the statement is answered without it, so the
// engine can walk the index of the ORDER BY. That holds when the statement selects the person's key and the key of
// its category row and every other join meets at most one row (a primary key, or the one civil-status row of a
// person), once the outer joins that nothing names are left out (the staff rows of a staff list without staff
// conditions). Any other statement is answered as it stands.
QString DropProvableDistinct(const QString &sql);

class TZfSQLConnection;

// The same list in the form that makes the engine walk the persons in name order: the category joins written as
// outer joins (so the persons lead) with their keys required, which gives the same rows as the inner joins. Only
// for a statement without DISTINCT whose only condition is its category and whose order is the name index; empty
// otherwise, with the category in *category when it applies.
QString NavigatedPersonList(const QString &sql, int *category = nullptr);
// Whether a walk in name order meets the category's persons soon enough for a first packet: at least a packet's
// worth among the first 400 persons by name. A sparse category is better sorted than walked.
bool CategoryDenseInNameOrder(TZfSQLConnection *connection, int category);
// The same list read from the category's rows in the order of the name key they carry (index iCagId, key), so that
// a rare category's first packet reads only the rows it shows. For the statements NavigatedPersonList takes; empty
// otherwise. A person without a key is left out by it: see CategoryKeysComplete.
QString CategoryKeyPersonList(const QString &sql);
// Whether every row of the category carries a name key (persons without one come first in the list's order and
// only the sort finds them).
bool CategoryKeysComplete(TZfSQLConnection *connection, int category);
// The statement the person list runs for a filter's statement: without a DISTINCT that cannot change its rows,
// walking the name index when the category is dense enough for that to reach a first packet soon, else walking the
// category's own name keys when they are complete, else sorted.
QString PersonListStatement(TZfSQLConnection *connection, const QString &filterSql);
