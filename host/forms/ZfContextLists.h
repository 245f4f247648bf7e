#pragma once

#include "host/ZfHostGlobal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TZfSQLConnection;

/// A school year as the selectors offer it, with the bounds of its records.
struct ZFHOST_EXPORT TZfSchoolYear {
  int iAnsId = 0;
  QString sAnsAnnoDesc;
  int iAnsValore = 0;
  QDate dAnsZefroInizio;
  QDate dAnsZefroFine;
};

struct ZFHOST_EXPORT TZfInstitute {
  int iDwgId = 0;
  QString sDowLDesc;
};

struct ZFHOST_EXPORT TZfFinancialYear {
  int iAnfId = 0;
  int iAnfValore = 0;
};

/// Whether a save that committed these tables (upper case) changed what the selectors offer.
ZFHOST_EXPORT bool ZfContextListsChanged(const QStringList &tables);
/// The school years, oldest first.
ZFHOST_EXPORT QList<TZfSchoolYear> ZfLoadSchoolYears(TZfSQLConnection *connection);
/// The institutes (data owners), by name.
ZFHOST_EXPORT QList<TZfInstitute> ZfLoadInstitutes(TZfSQLConnection *connection);
/// The financial years, oldest first.
ZFHOST_EXPORT QList<TZfFinancialYear> ZfLoadFinancialYears(TZfSQLConnection *connection);
