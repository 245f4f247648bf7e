// The registry's reports, handed to the host's report service when the module is loaded: the certificates and the
// card of the persons chosen in the registry window, the lists of the institute and school year chosen.
#include "registry/reports/qpaRptReports.h"

#include "host/data/ZfDataField.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/interaction/ZfInteraction.h"
#include "host/report/ZfReportService.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/reports/qpaMRptDataSets.h"

#include <memory>

namespace {

std::unique_ptr<TdmqpaRptDataSets> dataSets;

// Firebird takes at most this many values in an IN list.
constexpr int maxPersons = 1500;

QVariant hostValue(const QString &name) {
  try {
    return xgvmGlobalVar.GetValues(name);
  } catch (const EZfError &) {
    return {};
  }
}

// Every run reads the database again, for the persons chosen and the user's institute and school year.
void prepare(bool forPersons) {
  TdmqpaRptDataSets *d = QpaRptDataSets();
  d->SetConnection(qqoZfGlobConn);
  const QList<int> persons = TZfReportService::Persons();
  if (forPersons && persons.isEmpty())
    throw EZfError(QStringLiteral("Nessuna persona scelta: scegliere le persone nella finestra dei dati anagrafici."));
  if (persons.size() > maxPersons)
    throw EZfError(QStringLiteral("Si possono stampare al massimo %1 persone alla volta.").arg(maxPersons));
  d->SetPersons(forPersons ? persons : QList<int>());
  d->SetInstituteYear(hostValue(QStringLiteral("ZFUP_DwgId")), hostValue(QStringLiteral("ZFUP_AnsId")));
}

// The protocol number of a certificate, typed by the user before it prints (or given beforehand); nothing is asked
// when none of the persons has a certificate to print.
QMap<QString, QString> protocol(const QString &title) {
  TZfQueryCollection *certificates = QpaRptDataSets()->qquCertificati;
  if (!certificates->Active()) certificates->Open();
  if (certificates->IsEmpty()) return {{QStringLiteral("protocollo"), QString()}};
  QString number;
  if (const std::optional<QString> given = TZfReportService::Answer(QStringLiteral("protocollo"))) {
    number = *given;
  } else if (!ZfInputQuery(title, QStringLiteral("Numero di protocollo:"), number)) {
    ZfAbort();
  }
  number = number.trimmed();
  if (number.isEmpty()) throw EZfError(QStringLiteral("Il numero di protocollo è obbligatorio."));
  return {{QStringLiteral("protocollo"), number}};
}

// The person a report of persons is about: surname and name of the only one, else how many they are.
QString personsSubject(TZfQueryCollection *persons, const QString &many) {
  if (!persons->Active()) persons->Open();
  if (persons->RecordCount() != 1) return QStringLiteral("%1 %2").arg(persons->RecordCount()).arg(many);
  persons->First();
  return persons->FieldByName(QStringLiteral("sAnaCognome")).AsString() + QLatin1Char(' ') +
         persons->FieldByName(QStringLiteral("sAnaNome")).AsString();
}

QString yearSubject() {
  TZfQueryCollection *classes = QpaRptDataSets()->qquClassi;
  if (!classes->Active()) classes->Open();
  if (classes->IsEmpty()) return {};
  classes->First();
  return classes->FieldByName(QStringLiteral("sClsAnnoScol")).AsString();
}

TZfReportDef report(const char *name, const char *title, bool forPersons) {
  TZfReportDef def;
  def.codAppl = qpaRptCodAppl;
  def.name = QLatin1String(name);
  def.title = QString::fromUtf8(title);
  def.shippedTemplate = QStringLiteral(":/registry/reports/%1.html").arg(def.name);
  def.dataSets = [] { return QpaRptDataSets()->DataSets(); };
  def.beforeRun = [forPersons] { prepare(forPersons); };
  return def;
}

void Register() {
  for (const auto &[name, title] : {std::pair{"iscrizione", "Certificato di iscrizione"},
                                    std::pair{"frequenza", "Certificato di frequenza"}}) {
    TZfReportDef def = report(name, title, true);
    def.values = [title = def.title] { return protocol(title); };
    def.subject = [] { return personsSubject(QpaRptDataSets()->qquCertificati, QStringLiteral("alunni")); };
    TZfReportService::Register(def);
  }
  TZfReportDef card = report("scheda", "Scheda anagrafica", true);
  card.subject = [] { return personsSubject(QpaRptDataSets()->qquScheda, QStringLiteral("persone")); };
  TZfReportService::Register(card);
  TZfReportDef families = report("genitori", "Elenco alunni con genitori e recapiti", false);
  families.subject = yearSubject;
  TZfReportService::Register(families);
  TZfReportService::Register(report("personale", "Elenco del personale", false));
  TZfReportDef missing = report("datimancanti", "Alunni con dati mancanti", false);
  missing.subject = yearSubject;
  TZfReportService::Register(missing);
}

void UnRegister() {
  TZfReportService::Unregister(qpaRptCodAppl);
  dataSets.reset();
}

[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaRptReports", &Register, &UnRegister);

}  // namespace

TdmqpaRptDataSets *QpaRptDataSets() {
  if (!dataSets) dataSets = std::make_unique<TdmqpaRptDataSets>(qqoZfGlobConn);
  return dataSets.get();
}
