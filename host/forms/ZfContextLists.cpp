#include "host/forms/ZfContextLists.h"

#include "host/db/ZfQuery.h"

QList<TZfSchoolYear> ZfLoadSchoolYears(TZfSQLConnection *connection) {
  TZfQuery query(connection);
  query.SetSQL(
      QStringLiteral("SELECT ans.iAnsId, ans.sAnsAnnoDesc, ans.iAnsValore, ans.dAnsZefroInizio, "
                     "ans.dAnsZefroFine FROM VANS_ANNISCOLAST ans ORDER BY ans.iAnsValore"));
  QList<TZfSchoolYear> years;
  for (query.Open(); !query.Eof(); query.Next())
    years << TZfSchoolYear{query.Fields(0).AsInteger(), query.Fields(1).AsString(), query.Fields(2).AsInteger(),
                           query.Fields(3).AsDate(), query.Fields(4).AsDate()};
  return years;
}

QList<TZfInstitute> ZfLoadInstitutes(TZfSQLConnection *connection) {
  TZfQuery query(connection);
  query.SetSQL(
      QStringLiteral("SELECT dow.iDwgId, dow.sDowLDesc FROM VDOW_DATAOWNER dow ORDER BY dow.sDowLDesc, dow.iDwgId"));
  QList<TZfInstitute> institutes;
  for (query.Open(); !query.Eof(); query.Next())
    institutes << TZfInstitute{query.Fields(0).AsInteger(), query.Fields(1).AsString()};
  return institutes;
}

QList<TZfFinancialYear> ZfLoadFinancialYears(TZfSQLConnection *connection) {
  TZfQuery query(connection);
  query.SetSQL(QStringLiteral("SELECT anf.iAnfId, anf.iAnfValore FROM TANF_ANNIFINANZ anf ORDER BY anf.iAnfValore"));
  QList<TZfFinancialYear> years;
  for (query.Open(); !query.Eof(); query.Next())
    years << TZfFinancialYear{query.Fields(0).AsInteger(), query.Fields(1).AsInteger()};
  return years;
}

bool ZfContextListsChanged(const QStringList &tables) {
  // The tables behind VANS_ANNISCOLAST, VDOW_DATAOWNER and the financial years.
  for (const QString &t : tables)
    if (t == QLatin1String("TANS_ANNISCOLAST") || t == QLatin1String("TDOW_DATAOWNER") ||
        t == QLatin1String("TDWG_DATAOWNERGRP") || t == QLatin1String("TANF_ANNIFINANZ"))
      return true;
  return false;
}
