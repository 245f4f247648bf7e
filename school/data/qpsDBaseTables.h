#pragma once

// The base tables a new school starts from: years of course, sections, weekly-hour entries, the subjects of its
// type of school and, for the lower secondary school, the national weekly plan. The guide "Nuova scuola" shows
// them before anything is written; everything is written with the school, and stays editable in the tables'
// own windows afterwards.

#include <QList>
#include <QString>
#include <QStringList>

class TZfSQLConnection;

enum class TQpsSchoolType { None, Primaria, SecondariaPrimoGrado, SecondariaSecondoGrado };

struct TQpsPlanRow {
  QString subject;
  int hours = 0;
};

struct TQpsBaseTables {
  TQpsSchoolType type = TQpsSchoolType::None;
  int yearsOfCourse = 0;     ///< years 1..n
  QStringList sections;      ///< "A", "B", ...
  int weeklyHours = 0;       ///< hour entries 1..n a week
  QStringList subjects;
  QString planName;          ///< empty: no plan
  QList<TQpsPlanRow> plan;
};

/// The weeks of lessons of a school year, for the annual hours of an hour entry.
constexpr int QpsLessonWeeks = 33;

/// The school types the guide offers, in order, with their names.
QList<TQpsSchoolType> QpsSchoolTypes();
QString QpsSchoolTypeName(TQpsSchoolType type);
/// The tables proposed for a school type (nothing for None).
TQpsBaseTables QpsProposedBaseTables(TQpsSchoolType type);
/// What the proposal writes, in words, one line per table.
QStringList QpsBaseTablesSummary(const TQpsBaseTables &tables);
/// Writes the proposal in the connection's open transaction. A row whose name is there already (live) is not
/// written again, so a second school of the same type adds only what is missing.
void QpsWriteBaseTables(TZfSQLConnection *connection, const TQpsBaseTables &tables);
