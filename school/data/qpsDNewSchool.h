#pragma once

// A new school in one step: the institute (under a main institute, a new one or none), its first site, the
// school year and the financial year. The first-start guide and "segreteria-admin school create" run it.

#include "school/data/qpsDBaseTables.h"

#include <QDate>
#include <QString>
#include <QVariant>

class TZfSQLConnection;

struct TQpsNewSchool {
  /// An institute already there (its group row) that gets the years, and the site when one is given; 0: a new
  /// institute as described below.
  int existingDwgId = 0;
  /// The institute's name and short name.
  QString institute;
  QString instituteShort;
  /// An existing main institute (its data owner) the institute belongs to; 0: see newMain.
  int mainDowId = 0;
  /// The name of a new main institute; empty with mainDowId 0: the institute stands alone.
  QString newMain;
  /// The first site: ministry code, name and municipality (a TCOMCAP row).
  QString siteCode;
  QString siteName;
  int comCapId = 0;
  /// The first calendar year of the school year; an existing year of that value is used as it is.
  int schoolYear = 0;
  /// The financial year; an existing one is used as it is.
  int financialYear = 0;
  /// The base tables written with the school (none by default).
  TQpsBaseTables baseTables;
};

struct TQpsCreatedSchool {
  int dwgId = 0;     ///< the institute's group row (ZFUP_DwgId)
  int dwgSedId = 0;  ///< the site's assignment to it
  int ansId = 0;     ///< ZFUP_AnsId
  int anfId = 0;     ///< ZFUP_AnfId
};

/// Checks everything, then writes every row in one transaction (nothing when a check or a write fails).
TQpsCreatedSchool QpsCreateSchool(TZfSQLConnection *connection, const TQpsNewSchool &school);
/// Checks what QpsCreateSchool would refuse, without writing.
void QpsCheckNewSchool(TZfSQLConnection *connection, const TQpsNewSchool &school);

/// True when the database has no institute or no school year: the school cannot work yet.
bool QpsSchoolMissing(TZfSQLConnection *connection);
/// The school year in progress on a day (it starts on 1 September).
int QpsCurrentSchoolYear(const QDate &day);
/// The municipality (its bare TCOMCAP row) with the cadastral code (H501) or ISTAT code (058091) valid today;
/// null when there is none.
QVariant QpsFindMunicipality(TZfSQLConnection *connection, const QString &code);
/// The municipality of a TCOMCAP row as users read it ("ROMA (RM)").
QString QpsPlaceText(TZfSQLConnection *connection, int comCapId);
/// The statement of the municipality search: iComCapId, the place's text, cadastral code, ISTAT code.
QString QpsMunicipalitySearchSQL();
