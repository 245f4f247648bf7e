// The classes module's reports, handed to the host's report service when the module is loaded.
#include "classes/reports/qpcRptReports.h"

#include "classes/data/qpcUUnitInit.h"
#include "classes/reports/qpcMRptDataSets.h"
#include "host/data/ZfHostServices.h"
#include "host/report/ZfReportService.h"

#include <memory>

namespace {

std::unique_ptr<TdmqpcRptDataSets> dataSets;

struct TReport {
  const char *name;
  const char *title;
};

// The name is also the template's file name under :/classes/reports/.
const TReport reports[] = {
    {"classi", "Classi con piani di studio e docenti"},
    {"alunni", "Elenco alunni per classe"},
    {"docenti", "Docenti con classi e materie"},
    {"pianistudio", "Piani di studio"},
    {"materie", "Materie"},
    {"controlloore", "Controllo delle ore di lezione"},
    {"tabelle", "Tabelle di base"},
};

void Register() {
  for (const TReport &r : reports) {
    TZfReportDef def;
    def.codAppl = qpcRptCodAppl;
    def.name = QLatin1String(r.name);
    def.title = QString::fromUtf8(r.title);
    def.shippedTemplate = QStringLiteral(":/classes/reports/%1.html").arg(def.name);
    def.dataSets = [] { return QpcRptDataSets()->DataSets(); };
    def.links = TdmqpcRptDataSets::Links();
    // Every run reads the database again, with the user's current institute and school year.
    def.beforeRun = [] { QpcRptDataSets()->SetConnection(qqoZfGlobConn); };
    TZfReportService::Register(def);
  }
}

void UnRegister() {
  TZfReportService::Unregister(qpcRptCodAppl);
  dataSets.reset();
}

[[maybe_unused]] const bool unitInit = QpcAddUnitInit("qpcMRptDataSets", &Register, &UnRegister);

}  // namespace

TdmqpcRptDataSets *QpcRptDataSets() {
  if (!dataSets) dataSets = std::make_unique<TdmqpcRptDataSets>(qqoZfGlobConn);
  return dataSets.get();
}
