#pragma once

#include <QString>

// The person list's statement as the engine should run it. A filter's SELECT DISTINCT ... ORDER BY makes the engine
// sort the whole list before it hands out the first row. Where the database's keys guarantee that the statement
// cannot yield a row twice, DISTINCT changes nothing but the cost, and the statement is answered without it, so the
// engine can walk the index of the ORDER BY. That holds when the statement selects the person's key and the key of
// its category row and every other join meets at most one row (a primary key, or the one civil-status row of a
// person). Any other statement is answered as it stands.
QString DropProvableDistinct(const QString &sql);
