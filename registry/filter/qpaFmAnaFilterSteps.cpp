// The work of the filter wizard's pages on arriving at and leaving a step.

#include "registry/filter/qpaFmAnaFilter.h"

#include "host/controls/ZfDBGrid.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/interaction/ZfInteraction.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDDBFilter.h"
#include "registry/data/qpaUFilterSentence.h"
#include "registry/data/qpaUQrySupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString financialYearsSql = QStringLiteral(
    "SELECT anf.ianfid, anf.ianfvalore FROM tanf_annifinanz anf "
    "WHERE (anf.ianfvalore <= (2+extract(year from CURRENT_DATE))) ORDER BY anf.ianfvalore DESC");
const QString payrollCategoriesSql =
    QStringLiteral("Select cal.icalid, cal.scalsdesc from tcal_catliquid cal order by cal.icalzefrocode");
const QString qualificationsSql =
    QStringLiteral("SELECT quap.iquapid, quap.squapldesc from tquap_qualpers quap order by quap.iquapusercode");
const QString staffTypesSql =
    QStringLiteral("SELECT dct.idctid, dct.sdctldesc from tdct_docenteata dct order by dct.idctcodice");

}  // namespace

QVariant TfmAnaFilter::HostValue(const QString &name) {
  try {
    return xgvmGlobalVar.GetValues(name);
  } catch (...) {
    return {};
  }
}

void TfmAnaFilter::openList(const QString &sql) {
  TZfQueryCollection *dataSet = sharedDataSet();
  dataSet->Close();
  dataSet->SetCommandText(LoadQueryStr(sql));
  xdsWiz->SetDataSet(dataSet);
  xdsWiz_DataSet_Open();
}

void TfmAnaFilter::xdsWiz_DataSet_Open() {
  if (TZfQueryCollection *dataSet = xdsWiz->DataSet()) dataSet->Open();
}

void TfmAnaFilter::fillLookup(QComboBox *combo, const QString &sql) {
  combo->clear();
  std::vector<TZfEnumValue> values;
  LoadEnumValues(connection(), values, LoadQueryStr(sql));
  // The empty entry at the top takes a choice back.
  combo->addItem(QString(), -1);
  for (const TZfEnumValue &v : values) combo->addItem(v.Text, v.Id);
  combo->setCurrentIndex(0);
}

void TfmAnaFilter::enterPage(int page) {
  switch (page) {
    case -1:
      StepPathReset();
      break;
    case pgCategory: {
      openList(cagListSql);
      chosenCagId = -1;
      if (cagsCount == 1)
        xdsWiz->DataSet()->Locate(QStringLiteral("iCagID"), singleCag);
      else
        grCAG->setFocus();
      DisplaySet(QStringLiteral("Categoria"), QString());
      if (cagsCount == 1 && singleCag > 0) {
        currentSpecifics = SpecificsOfCag(singleCag);
        if (!currentSpecifics.Contains(afdlgNoSkipCAGChoose)) ForceStep();
      }
      break;
    }
    case pgConditions:
      xacStepNext->setEnabled(true);
      fragmentSlots.clear();
      if (currentSpecifics.Contains(afdlgInsNO))
        rgCanInsert->SetItemIndex(1);
      else if (currentSpecifics.Contains(afdlgInsYES))
        rgCanInsert->SetItemIndex(0);
      else
        rgCanInsert->SetItemIndex(1);
      rgCanInsert->setFocus();
      if (currentSpecifics.Contains(afdlgSkipCnd)) ForceStep();
      break;
    case pgOrder: {
      orderClause.clear();
      int item = 0;
      if (currentSpecifics.Contains(afdlgOrder_Nome))
        item = 0;
      else if (currentSpecifics.Contains(afdlgOrder_DN))
        item = 1;
      else if (currentSpecifics.Contains(afdlgOrder_CF))
        item = 2;
      else if (currentSpecifics.Contains(afdlgOrder_Code))
        item = 3;
      rgOrder->SetItemIndex(item);
      if (currentSpecifics.Contains(afdlgSkipOrder)) ForceStep();
      break;
    }
    case pgEnd:
      if (currentSpecifics.Contains(afdlgSkipEnd)) {
        FilterApply();
      } else {
        laSummary->setText(QpaFilterSentence(meDisplay->toPlainText()));
        buApply->setEnabled(true);
        buApply->setFocus();
      }
      break;
    case pgBirthYear:
      DisplaySet(QStringLiteral("Anno di nascita"), QString());
      if (currentSpecifics.Contains(afdlgSkipOther)) ForceStep();
      break;
    case pgStaff:
      fillLookup(cbCatLiq, payrollCategoriesSql);
      fillLookup(cbQualif, qualificationsSql);
      fillLookup(cbDocAta, staffTypesSql);
      break;
    case pgFinancialYear: {
      openList(financialYearsSql);
      const QVariant current = HostValue(QStringLiteral("ZFUP_AnfId"));
      if (!current.isNull()) xdsWiz->DataSet()->Locate(QStringLiteral("ianfid"), current);
      grANF->setFocus();
      DisplaySet(QStringLiteral("Anno Finanziario"), QString());
      if (currentSpecifics.Contains(afdlgSkipANF)) ForceStep();
      break;
    }
    case pgTree:
      enterTree();
      break;
    default:
      break;
  }
}

bool TfmAnaFilter::exitPage(int page) {
  switch (page) {
    case pgCategory: {
      TZfQueryCollection *dataSet = xdsWiz->DataSet();
      if (dataSet && dataSet->Active() && !dataSet->IsEmpty()) {
        chosenCagId = dataSet->FieldByName(QStringLiteral("iCagId")).AsInteger();
        chosenCagDesc = dataSet->FieldByName(QStringLiteral("SCAGLDESCZEFRO")).AsString();
      } else {
        chosenCagId = -1;
        chosenCagDesc.clear();
      }
      currentSpecifics = SpecificsOfCag(chosenCagId);
      DisplaySet(QStringLiteral("Categoria"), chosenCagDesc);
      break;
    }
    case pgConditions: {
      setPathAfterConditions();
      // A new path: the lines of the steps of an earlier path go.
      DisplaySet(QStringLiteral("Categoria"), chosenCagDesc);
      fragmentSlots.clear();
      for (int i = 0; i <= GetStepsCount(); ++i) fragmentSlots << QString();
      if (chosenCagId > 0) FilterSet(CurrentStep(), Format(AnaFilters[0], {chosenCagId}));
      break;
    }
    case pgOrder: {
      ClearSlot();
      DisplaySet(QStringLiteral("Inserimento"),
                 insertAllowed ? QStringLiteral("consentito") : QStringLiteral("non consentito"));
      const int item = rgOrder->ItemIndex();
      if (item >= 0) DisplaySet(QStringLiteral("Ordine"), rgOrder->ItemText(item));
      orderClause = item >= 0 && item < 4 ? QStringLiteral(" ORDER BY ") + AnaOrdersBy[item] : QString();
      break;
    }
    case pgEnd:
      buApply->setEnabled(false);
      break;
    case pgBirthYear: {
      ClearSlot();
      const QString op = cbBYop->currentText();
      if (op == QLatin1String("TUTTI")) {
        DisplaySet(QStringLiteral("Anno di nascita"), QStringLiteral("TUTTI"));
        break;
      }
      bool number = false;
      const QString yearText = mdBY->text().trimmed();
      const int year = yearText.toInt(&number);
      if (!number) break;
      FilterSet(CurrentStep(), Format(AnaFilters[1], {op, year}));
      DisplaySet(QStringLiteral("Anno di nascita"), QStringLiteral(" (") + op + QLatin1Char(' ') + yearText +
                                                       QLatin1Char(')'));
      break;
    }
    case pgStaff:
      return exitStaff();
    case pgFinancialYear:
      exitFinancialYear();
      break;
    case pgTree:
      return exitTree();
    default:
      break;
  }
  return true;
}

void TfmAnaFilter::setPathAfterConditions() {
  if (rgCanInsert->ItemIndex() == 0) {
    insertAllowed = true;
    StepPathClear();
    for (int page : {pgCategory, pgConditions, pgOrder, pgEnd}) StepPathPush(page);
    return;
  }
  insertAllowed = false;
  std::vector<int> path;
  switch (chosenCagId) {
    case afi_CAG_Alunni: path = {pgCategory, pgConditions, pgTree, pgBirthYear, pgOrder, pgEnd}; break;
    case afi_CAG_Tutori: path = {pgCategory, pgConditions, pgBirthYear, pgOrder, pgEnd}; break;
    case afi_CAG_Personale: path = {pgCategory, pgConditions, pgFinancialYear, pgStaff, pgOrder, pgEnd}; break;
    // A category without steps of its own keeps only its own condition, then order and end.
    default: path = {pgCategory, pgConditions, pgOrder, pgEnd}; break;
  }
  StepPathClear();
  for (int page : path) StepPathPush(page);
}

bool TfmAnaFilter::exitStaff() {
  ClearSlot();
  QString condition;
  const QString surname = edCognome->text();
  if (!surname.trimmed().isEmpty()) {
    condition += Format(AnaFilters[6], {FmtVal4Query((surname + QLatin1Char('%')).trimmed(), fvtSoloValore)});
    DisplaySet(QStringLiteral("Cognome"), QStringLiteral("Inizia per ") + surname);
  }
  if (!edMatrFrom->text().isEmpty()) {
    condition += QLatin1Char(' ') +
                 Format(AnaFilters[7], {StrConv_apice2(PadL(edMatrFrom->text(), 10, QLatin1Char('0')))});
    DisplaySet(QStringLiteral("Matricola"), QStringLiteral(" >=") + edMatrFrom->text());
  }
  if (!edMatrTo->text().isEmpty()) {
    condition +=
        QLatin1Char(' ') + Format(AnaFilters[8], {StrConv_apice2(PadL(edMatrTo->text(), 10, QLatin1Char('0')))});
    DisplaySet(QStringLiteral("Matricola"), QStringLiteral(" <=") + edMatrTo->text());
  }
  const auto chosen = [](const QComboBox *combo) {
    return combo->currentIndex() >= 0 && combo->currentData().toInt() > 0 ? combo->currentData().toInt() : -1;
  };
  if (const int id = chosen(cbCatLiq); id > 0) {
    condition += QLatin1Char(' ') + Format(AnaFilters[9], {id});
    DisplaySet(QStringLiteral("Cat. Liquidazione"), cbCatLiq->currentText());
  }
  if (const int id = chosen(cbQualif); id > 0) {
    condition += QLatin1Char(' ') + Format(AnaFilters[10], {id});
    DisplaySet(QStringLiteral("Qualif. Personale"), cbQualif->currentText());
  }
  if (const int id = chosen(cbDocAta); id > 0) {
    condition += QLatin1Char(' ') + Format(AnaFilters[13], {id});
    DisplaySet(QStringLiteral("Tipo "), cbDocAta->currentText());
  }
  if (currentSpecifics.Contains(afdlgFltAnf) && anfId > 0)
    condition += QLatin1Char(' ') + Format(AnaFilters[12], {anfId});
  // Staff rows are kept under the institute as a whole: compare with the aggregate of the current institute. An
  // institute that cannot be read stops the step with a message, rather than dropping the staff conditions.
  const QVariant institute = HostValue(QStringLiteral("ZFUP_DwgId"));
  const QString written = xgvmGlobalVar.StoredText(QStringLiteral("ZFUP_DwgId")).trimmed();
  QString problem;
  int aggregate = 0;
  if (institute.isNull() && !written.isEmpty()) {
    problem = QStringLiteral("l'istituto corrente (\"%1\") non è un codice numerico").arg(written);
  } else if (!institute.isNull()) {
    try {
      aggregate = AggregateiDwgId(institute.toInt(), connection());
    } catch (const EZfError &error) {
      problem = error.Message();
    }
  }
  if (!problem.isEmpty()) {
    if (unitDirection != 1) return true;
    ZfMessageBox(QStringLiteral("Impossibile filtrare il personale per istituto: %1.\nVerificare le impostazioni del "
                                "programma.")
                     .arg(problem),
                 MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!institute.isNull()) condition += QLatin1Char(' ') + Format(AnaFilters[14], {QString::number(aggregate)});
  FilterSet(CurrentStep(), condition);
  return true;
}

void TfmAnaFilter::exitFinancialYear() {
  ClearSlot();
  TZfQueryCollection *dataSet = xdsWiz->DataSet();
  if (dataSet && dataSet->Active() && !dataSet->IsEmpty()) {
    anfValue = QString::number(dataSet->FieldByName(QStringLiteral("ianfvalore")).AsInteger());
    anfId = dataSet->FieldByName(QStringLiteral("ianfid")).AsInteger();
  } else {
    anfValue.clear();
    anfId = -1;
  }
  if (currentSpecifics.Contains(afdlgSkipANF)) {
    // Passed over: only the host's current financial year counts; without one there is none.
    const QVariant current = HostValue(QStringLiteral("ZFUP_AnfId"));
    if (current.isNull()) {
      anfId = -1;
      return;
    }
  }
  DisplaySet(QStringLiteral("Anno Finanziario"), anfValue);
}
