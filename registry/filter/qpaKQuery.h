#pragma once

// The select parts a person filter starts with, and the assembly of a filter record from the wizard's answers.

#include "registry/data/qpaMAttTypes.h"

#include <QString>
#include <QStringList>

// Parents and guardians, payees, others, and the select of a cancelled wizard.
QString kqb_ANA_Select();
// Staff: the person select with the personnel, compensation and personnel-module rows.
QString kqb_ANA_PER_Select();
// Pupils with the class of their current placement in the school year chosen, one row per pupil.
QString kqb_ANA_ALU_Select(int ansId);
// The same for the pupils of one class, read from its placements.
QString kqb_ANA_ALU_Class_Select(int clsId);
// The same for the pupils of an institute or a site (the column of the classes naming it, IDWGID or IDWGSEDID),
// read from its classes' placements.
QString kqb_ANA_ALU_Unit_Select(int ansId, const QString &unitColumn, int unitId);
// Pupils without class columns (no school year chosen), one row per pupil.
QString kqb_ANA_ALU_NoCls_Select();

// Main institute of the tree: the classes of every institute of its group (the key is the group row of the
// main institute as a whole).
extern const QString AnaFilterMainInstitute;

// What the wizard hands over when the user applies the filter.
struct TAnaFilterAnswers {
  int iCagId = -1;
  int iAnsId = 0;
  QStringList Slots;       // one condition fragment per step position, in step order
  QString OrderClause;     // " ORDER BY " and the sort expression, or empty
  bool InsertAllowed = false;
  int iASStart = -1;
  int iASStop = -1;
  int iClsId = -1;
  QString Description;     // the lines of the current-filter display joined by CR LF
};

// The filter record of the answers; false (record untouched) for an unknown category.
bool AnaFilterBuild(const TAnaFilterAnswers &answers, TAnaFilter &filter);
// The record a wizard closed without applying leaves.
TAnaFilter AnaFilterEmpty();
