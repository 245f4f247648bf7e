#pragma once

// The rules of the school's own setup: ministry codes, site codes, school and financial years, and the rows that
// keep an institute, a site or a year from being deleted. The editors, the first-start guide and segreteria-admin
// share them; every refusal is an EZfError with a message for the user.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class TZfSQLConnection;

/// The problem with a ministry code (10 characters, upper-case letters and digits), empty when there is none.
QString QpsMecCodeProblem(const QString &code);
/// Refuses a malformed ministry code.
void QpsCheckMecCode(const QString &code);
/// The checks over a whole table that writers take in turns (a row of TSEM_SEMAFORI each).
enum class TQpsTurn {
  SiteCodes,    ///< a ministry code belongs to one live site
  SchoolYears,  ///< school years do not overlap
};
/// Inside a write transaction: waits until no other writer is at the same check and keeps it until the end of
/// the transaction, so a writer that comes later sees this one's rows. Outside one the check only advises and
/// nothing is locked.
void QpsTakeTurn(TZfSQLConnection *connection, TQpsTurn turn);

/// Refuses a ministry code that another live site (not sedId) already has; takes its turn first.
void QpsCheckSiteCodeFree(TZfSQLConnection *connection, const QString &code, const QVariant &sedId = {});

/// The record period a new school year proposes: 1 September of value to 31 August of the next year.
QDate QpsSchoolYearStart(int value);
QDate QpsSchoolYearEnd(int value);
/// The school year's text, e.g. 2025/2026.
QString QpsSchoolYearText(int value);
/// Refuses a school year whose value or period is wrong, already used or overlapping another year (not ansId);
/// takes its turn first.
void QpsCheckSchoolYear(TZfSQLConnection *connection, const QVariant &value, const QDate &start, const QDate &end,
                        const QDate &lessonsStart, const QDate &lessonsEnd, const QVariant &ansId = {});
/// Refuses a financial year that is no plausible calendar year or is already there (not anfId).
void QpsCheckFinancialYear(TZfSQLConnection *connection, const QVariant &value, const QVariant &anfId = {});
/// Refuses a validity period that ends before it starts; what names the row ("La sede", ...).
void QpsCheckPeriod(const QDate &start, const QDate &end);

/// What a deletion may be kept from.
enum class TQpsReferred {
  DataOwner,       ///< an institute or main institute (TDOW_DATAOWNER) with its group rows
  Site,            ///< a site (TSED_SEDI) with its assignments
  SiteAssignment,  ///< one assignment of a site to an institute (TDWGSED)
  SchoolYear,      ///< TANS_ANNISCOLAST
  FinancialYear,   ///< TANF_ANNIFINANZ
};
/// The rows that still refer to the row, one line each ("classi: 3"); empty when nothing does.
QStringList QpsReferences(TZfSQLConnection *connection, TQpsReferred kind, int id);
/// Refuses the deletion of the row named by what ("l'istituto «Liceo»") while rows refer to it, naming them.
void QpsRefuseReferenced(TZfSQLConnection *connection, TQpsReferred kind, int id, const QString &what);

/// A new key of the table from its counter, in the connection's transaction when one is active.
int QpsNewKey(TZfSQLConnection *connection, const QString &table);
/// The first column of the first row of a query with the parameters bound in order; null when there is no row.
QVariant QpsScalar(TZfSQLConnection *connection, const QString &sql, const QVariantList &args = {});
