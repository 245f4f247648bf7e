#pragma once

// A school year's period is what classes, pupils' placements and teaching assignments belong to it by (their dStart
// lies in it): a new period must keep every one of them inside some school year.

#include <QDate>
#include <QStringList>

class TZfSQLConnection;

/// The rows of school year ansId that a period from start to end would leave outside every school year, one line
/// per kind ("classi: 3"); empty when the period keeps them all.
QStringList QpsRowsLeftOutsideYears(TZfSQLConnection *connection, int ansId, const QDate &start, const QDate &end);
/// Refuses a new period of school year ansId that would leave rows outside every school year, naming how many.
void QpsCheckYearPeriodKeepsRows(TZfSQLConnection *connection, int ansId, const QDate &start, const QDate &end);
