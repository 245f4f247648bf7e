#include "school/frames/qpsRAnni.h"

#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "school/data/qpsDNewSchool.h"
#include "school/data/qpsDRules.h"
#include "school/data/qpsDYearPeriod.h"

#include <QDate>

namespace {

const QString valueField = QStringLiteral("iAnsValore");

// The value after the highest one of the table, or fallback when it is empty.
int nextValue(TZfSQLConnection *connection, const QString &sql, int fallback) {
  const QVariant last = QpsScalar(connection, sql);
  return last.isNull() || !last.isValid() ? fallback : last.toInt() + 1;
}

}  // namespace

TfrqpsAnniScolastici::TfrqpsAnniScolastici(QWidget *owner) : TfrqpsEditGrid(owner) {
  setObjectName(QStringLiteral("frAnniScolastici"));
  setToolTip(QStringLiteral("Anni scolastici"));
  xqcMain->SetCommandText(QStringLiteral(
      "SELECT ans.iAnsId, ans.iAnsValore, CAST(ans.iAnsValore || '/' || (ans.iAnsValore + 1) AS VARCHAR(9)) "
      "AS sAnsAnnoDesc, ans.dAnsZefroInizio, ans.dAnsZefroFine, ans.dAnsInizio, ans.dAnsFine, ans.sAnsNote "
      "FROM TANS_ANNISCOLAST ans ORDER BY ans.iAnsValore DESC"));
  xqcMain->SQLInsert().Add(QStringLiteral(
      "INSERT INTO TANS_ANNISCOLAST (iAnsId, iAnsValore, dAnsZefroInizio, dAnsZefroFine, dAnsInizio, dAnsFine, "
      "sAnsNote) VALUES (:ZFGENID, :IANSVALORE, :DANSZEFROINIZIO, :DANSZEFROFINE, :DANSINIZIO, :DANSFINE, :SANSNOTE)"));
  xqcMain->SQLUpdate().Add(QStringLiteral(
      "UPDATE TANS_ANNISCOLAST SET iAnsValore = :IANSVALORE, dAnsZefroInizio = :DANSZEFROINIZIO, "
      "dAnsZefroFine = :DANSZEFROFINE, dAnsInizio = :DANSINIZIO, dAnsFine = :DANSFINE, sAnsNote = :SANSNOTE "
      "WHERE iAnsId = :ZFCURRID"));
  xqcMain->SQLDelete().Add(QStringLiteral("DELETE FROM TANS_ANNISCOLAST WHERE iAnsId = :ZFCURRID"));
  AddGridColumn(QStringLiteral("sAnsAnnoDesc"), QStringLiteral("Anno scolastico"), 110);
  AddGridColumn(QStringLiteral("dAnsZefroInizio"), QStringLiteral("Dal"), 90);
  AddGridColumn(QStringLiteral("dAnsZefroFine"), QStringLiteral("Al"), 90);
  AddGridColumn(QStringLiteral("dAnsInizio"), QStringLiteral("Inizio lezioni"), 100);
  AddGridColumn(QStringLiteral("dAnsFine"), QStringLiteral("Fine lezioni"), 100);
  AddGridColumn(QStringLiteral("sAnsNote"), QStringLiteral("Note"), 250);
  AddNumber(valueField, QStringLiteral("Anno di inizio"), 80);
  AddDate(QStringLiteral("dAnsZefroInizio"), QStringLiteral("Periodo dal"));
  AddDate(QStringLiteral("dAnsZefroFine"), QStringLiteral("Periodo al"));
  AddDate(QStringLiteral("dAnsInizio"), QStringLiteral("Inizio delle lezioni"));
  AddDate(QStringLiteral("dAnsFine"), QStringLiteral("Fine delle lezioni"));
  AddText(QStringLiteral("sAnsNote"), QStringLiteral("Note"), 400);
  xqcMain->ZfAfterInsert = xqcMain->ZfAfterUpdate = [this](TZfQueryCollection *dataSet) {
    dataSet->Refresh();
    if (OnSaved) OnSaved();
  };
}

void TfrqpsAnniScolastici::xacInsertExecute() {
  TfrqpsEditGrid::xacInsertExecute();
  if (xqcMain->State() != TZfDataSetState::Insert) return;
  const int value = nextValue(Connection(), QStringLiteral("SELECT MAX(iAnsValore) FROM TANS_ANNISCOLAST"),
                              QpsCurrentSchoolYear(QDate::currentDate()));
  xqcMain->FieldByName(valueField).SetValue(value);
}

void TfrqpsAnniScolastici::xdsMainDataChange(const QString &field) {
  TfrqpsEditGrid::xdsMainDataChange(field);
  // A new year's value proposes its period; the user may change it afterwards.
  if (xqcMain->State() != TZfDataSetState::Insert || field.compare(valueField, Qt::CaseInsensitive) != 0) return;
  const QVariant value = xqcMain->FieldByName(valueField).Value();
  if (value.isNull()) return;
  xqcMain->FieldByName(QStringLiteral("dAnsZefroInizio")).SetValue(QpsSchoolYearStart(value.toInt()));
  xqcMain->FieldByName(QStringLiteral("dAnsZefroFine")).SetValue(QpsSchoolYearEnd(value.toInt()));
}

void TfrqpsAnniScolastici::CheckRow(TZfQueryProp &prop) {
  const TZfFieldValue &v = prop.Values();
  QpsCheckSchoolYear(
      Connection(), v.GetValByNames(QStringLiteral("IANSVALORE")),
      v.GetValByNames(QStringLiteral("DANSZEFROINIZIO")).toDate(),
      v.GetValByNames(QStringLiteral("DANSZEFROFINE")).toDate(), v.GetValByNames(QStringLiteral("DANSINIZIO")).toDate(),
      v.GetValByNames(QStringLiteral("DANSFINE")).toDate(),
      prop.DataSet()->State() == TZfDataSetState::Insert ? QVariant() : v.GetValByNames(QStringLiteral("ZFCURRID")));
  if (prop.DataSet()->State() != TZfDataSetState::Insert)
    QpsCheckYearPeriodKeepsRows(Connection(), v.GetValByNames(QStringLiteral("ZFCURRID")).toInt(),
                                v.GetValByNames(QStringLiteral("DANSZEFROINIZIO")).toDate(),
                                v.GetValByNames(QStringLiteral("DANSZEFROFINE")).toDate());
}

void TfrqpsAnniScolastici::CheckDeletion() {
  QpsRefuseReferenced(
      Connection(), TQpsReferred::SchoolYear, xqcMain->FieldByName(QStringLiteral("iAnsId")).AsInteger(),
      QStringLiteral("l'anno scolastico %1").arg(xqcMain->FieldByName(QStringLiteral("sAnsAnnoDesc")).AsString()));
}

TfrqpsAnniFinanziari::TfrqpsAnniFinanziari(QWidget *owner) : TfrqpsEditGrid(owner) {
  setObjectName(QStringLiteral("frAnniFinanziari"));
  setToolTip(QStringLiteral("Anni finanziari"));
  xqcMain->SetCommandText(
      QStringLiteral("SELECT anf.iAnfId, anf.iAnfValore FROM TANF_ANNIFINANZ anf ORDER BY anf.iAnfValore DESC"));
  xqcMain->SQLInsert().Add(
      QStringLiteral("INSERT INTO TANF_ANNIFINANZ (iAnfId, iAnfValore) VALUES (:ZFGENID, :IANFVALORE)"));
  xqcMain->SQLUpdate().Add(
      QStringLiteral("UPDATE TANF_ANNIFINANZ SET iAnfValore = :IANFVALORE WHERE iAnfId = :ZFCURRID"));
  xqcMain->SQLDelete().Add(QStringLiteral("DELETE FROM TANF_ANNIFINANZ WHERE iAnfId = :ZFCURRID"));
  AddGridColumn(QStringLiteral("iAnfValore"), QStringLiteral("Anno finanziario"), 120);
  AddNumber(QStringLiteral("iAnfValore"), QStringLiteral("Anno finanziario"), 80);
}

void TfrqpsAnniFinanziari::xacInsertExecute() {
  TfrqpsEditGrid::xacInsertExecute();
  if (xqcMain->State() != TZfDataSetState::Insert) return;
  xqcMain->FieldByName(QStringLiteral("iAnfValore"))
      .SetValue(nextValue(Connection(), QStringLiteral("SELECT MAX(iAnfValore) FROM TANF_ANNIFINANZ"),
                          QDate::currentDate().year()));
}

void TfrqpsAnniFinanziari::CheckRow(TZfQueryProp &prop) {
  QpsCheckFinancialYear(Connection(), prop.Values().GetValByNames(QStringLiteral("IANFVALORE")),
                        prop.DataSet()->State() == TZfDataSetState::Insert
                            ? QVariant()
                            : prop.Values().GetValByNames(QStringLiteral("ZFCURRID")));
}

void TfrqpsAnniFinanziari::CheckDeletion() {
  QpsRefuseReferenced(
      Connection(), TQpsReferred::FinancialYear, xqcMain->FieldByName(QStringLiteral("iAnfId")).AsInteger(),
      QStringLiteral("l'anno finanziario %1").arg(xqcMain->FieldByName(QStringLiteral("iAnfValore")).AsInteger()));
}
