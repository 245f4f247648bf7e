#pragma once

#include <QVariant>

class TZfQueryProp;
class TZfSQLConnection;

// What a new staff row is written with, whichever page adds the staff category.
namespace qpaDStaff {

// Teacher or administrative staff (TDCT_DOCENTEATA).
constexpr int Teacher = 1;
constexpr int Administrative = 2;
// TANAPER_PERSONALE.iStabPerId of a member of staff in service (the value the teacher lookup reads).
constexpr int InService = 1;
constexpr int NotInService = 0;

// The institutes staff rows are kept under (key IDWGID, name SDOWLDESC): the main row of each institute, or its
// only row where it has no main one. A lookup's statement: ##WHERE## takes the search.
extern const char *const InstitutesSql;

// The institute the staff rows are kept under: the aggregate of the host's current institute, or the only
// institute of the school when the host has none chosen; null when neither tells.
QVariant Institute(TZfSQLConnection *connection);

// Fills the institute and the type of a staff row being inserted, asking the user whether the new member of staff
// teaches; a cancelled question stops the save silently, keeping what was typed.
void FillNewRow(TZfQueryProp &prop, TZfSQLConnection *connection);

// A staff row is saved only with its type: the teacher lookup of the classes reads it.
void CheckRow(TZfQueryProp &prop);

}  // namespace qpaDStaff
