// The filter stack of TdmModAnaDB and the filter fragments the wizard composes.

#include "registry/data/qpaDDBFilter.h"

#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfHelp.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfSQLConnection.h"
#include "host/interaction/ZfInteraction.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUQrySupport.h"

#include <QDialog>
#include <QPointer>
#include <QScopeGuard>

const QString AnaOrdersBy[4] = {
    QStringLiteral("ANA.sAnaCognomeNomeIdx "),
    QStringLiteral("ANA.dAnaNascita "),
    QStringLiteral("ANA.sAnaCodFiscale "),
    QStringLiteral("ANACAG.sAnaCagCode "),
};

// A placement belongs to the school year (named by its start, '%s') whose period holds its dStart: a pupil moved
// during the year is placed from the day of the move.
const QString PlacedInYear = QStringLiteral(
    "EXISTS (SELECT 1 FROM TANS_ANNISCOLAST ANS WHERE ANS.dAnsZefroInizio = '%s' AND SIT.dstart BETWEEN "
    "ANS.dAnsZefroInizio AND ANS.dAnsZefroFine)");

const QString AnaFilters[19] = {
    QStringLiteral(" AND (CAG.iCagId = %d ) "),
    QStringLiteral(" AND (EXTRACT( YEAR FROM ANA.dAnaNascita) %s %d ) "),
    QStringLiteral(" AND ((SIT.isitordine = 1) AND (CLSPST.iclsid = %d) ) "),
    QStringLiteral(" AND ((SIT.isitordine = 1) AND ") + PlacedInYear + QStringLiteral(" ) "),
    QStringLiteral(" AND ((SIT.isitordine = 1) AND ") + PlacedInYear + QStringLiteral(" AND (CLS.idwgid=%d)) "),
    QStringLiteral(" AND (CLS.idwgsedid=%d)  "),
    QStringLiteral(" AND (UPPER(ANA.sAnaCognome) LIKE UPPER(%s) )  "),
    QStringLiteral(" AND (ANACAG.SANACAGCODE >= '%s') "),
    QStringLiteral(" AND (ANACAG.SANACAGCODE <= '%s') "),
    QStringLiteral(" AND (ANAPER.ICALID = %d) "),
    QStringLiteral(" AND (ANAPER.IQUAPID = %d) "),
    QString(),
    QStringLiteral(" AND (ACOM.IANFID= %d) "),
    QStringLiteral(" AND (ANAPER.IDCTID = %d) "),
    QStringLiteral(" AND (ANAPER.IDWGID= %s) "),
    QStringLiteral(" AND ((SIT.isitordine = 1) AND ") + PlacedInYear + QStringLiteral(" AND (CLS.idwgsedid=%d)) "),
    QStringLiteral("  "),
    QStringLiteral("  "),
    QStringLiteral("  "),
};

QString TAnaFilterStruct::GetMainQuery() const {
  return DeleteDblSpaces(Filtro.SqlSelect + QLatin1Char(' ') + Filtro.SqlWhere);
}

void TdmModAnaDB::AnaFilterPush(const TAnaFilter &filter) {
  if (!filterStack.empty() && xqcAnaBase->Active()) filterStack.back()->SetStoredPK(currentListPerson());
  filterStack.push_back(std::make_unique<TAnaFilterStruct>(filter));
  AssegnaVariableSql();
}

int TdmModAnaDB::AnaFilterPull() {
  if (!filterStack.empty()) filterStack.pop_back();
  AssegnaVariableSql();
  return AnaFilterCount() - 1;
}

void TdmModAnaDB::AnaFilterClear() { filterStack.clear(); }

TAnaFilterStruct *TdmModAnaDB::GetAnaFilter() {
  if (filterStack.empty()) return nullptr;
  TAnaFilterStruct *top = filterStack.back().get();
  top->SetStackIndex(AnaFilterCount() - 1);
  return top;
}

TAnaFilter TdmModAnaDB::GetAnaFilter_Filtro() const {
  return filterStack.empty() ? TAnaFilter() : filterStack.back()->Filtro;
}

void TdmModAnaDB::SetAnaFilter_Filtro(const TAnaFilter &filter) {
  if (!filterStack.empty()) filterStack.back()->Filtro = filter;
}

void TdmModAnaDB::AnaFilter_SaveDetailActivePage(int page) {
  if (!filterStack.empty()) filterStack.back()->Filtro.DetailActivePage = page;
}

void TdmModAnaDB::AnaFilterDlgShow(TAnaFilterCAGs categories, const TAnaFilterSpecList *specifics) {
  TZfSQLConnection *connection = Connessione();
  if (!connection) ZfAbort();
  if (!connection->Connected()) connection->Open();
  if (!connection->Connected()) ZfAbort();

  // Until the wizard's class is registered there is no way to choose a filter: as if it had been cancelled.
  const TZfClassInfo *wizardClass = GetClass(QStringLiteral("TfmAnaFilter"));
  if (!wizardClass) ZfAbort();
  QPointer<QObject> created = wizardClass->create(nullptr);
  const auto release = qScopeGuard([&created] { delete created.data(); });
  auto *wizard = qobject_cast<IAnaFilterWizard *>(created.data());
  auto *dialog = qobject_cast<QDialog *>(created.data());
  if (!wizard || !dialog)
    throw EZfInternalError(QStringLiteral("La classe TfmAnaFilter non è la procedura guidata del filtro anagrafico."),
                           0, TZfErrorKind::ClassNotFound);
  wizard->SetDBDatamodule(this);
  wizard->SetCags(categories, specifics);
  if (auto *help = dynamic_cast<TZfHelpTopic *>(dialog)) {
    const int single = wizard->SingleCategory();
    const TAnaFilterCAG category = single < 0 ? afi_CAG_None : TAnaFilterCAG(single);
    help->SetHelpContext(FilterDialogHelpContext ? FilterDialogHelpContext(category) : 0);
    if (!FilterDialogHelpFile.isEmpty()) help->SetHelpFile(FilterDialogHelpFile);
  }
  if (ZfShowModal(dialog) != IDOK || !created) ZfAbort();
  AnaFilterPush(wizard->Filter());
}
