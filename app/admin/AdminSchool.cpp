#include "app/admin/AdminSchool.h"

#include "app/admin/AdminSchoolTurn.h"

#include "host/data/ZfGlobalValuesManager.h"
#include "host/db/ZfError.h"
#include "host/db/ZfSQLConnection.h"
#include "school/data/qpsDNewSchool.h"
#include "school/data/qpsDRules.h"

#include <QDate>
#include <QHash>

namespace {

int usage(QTextStream &err) {
  err << "uso: segreteria-admin school create PATH --name NOME --site-code CODICE --municipality CODICE "
         "--year AAAA\n"
         "        [--short-name NOME] [--main NOME_ISTITUTO_PRINCIPALE] [--site-name NOME] [--financial-year AAAA]\n"
         "        [--base-tables primaria|media|superiore]\n"
         "  --municipality: codice catastale (H501) o ISTAT (058091) del comune della sede\n"
         "  --year: anno di inizio dell'anno scolastico (2025 per il 2025/2026)\n"
         "  --base-tables: anni di corso, sezioni, ore settimanali e materie del tipo di scuola (media: scuola "
         "secondaria\n"
         "    di primo grado, con il piano nazionale di 30 ore; superiore: di secondo grado)\n";
  return 2;
}

const QStringList knownOptions = {QStringLiteral("--name"),      QStringLiteral("--short-name"),
                                  QStringLiteral("--main"),      QStringLiteral("--site-code"),
                                  QStringLiteral("--site-name"), QStringLiteral("--municipality"),
                                  QStringLiteral("--year"),      QStringLiteral("--financial-year"),
                                  QStringLiteral("--base-tables")};

const QHash<QString, TQpsSchoolType> schoolTypes = {{QStringLiteral("primaria"), TQpsSchoolType::Primaria},
                                                    {QStringLiteral("media"), TQpsSchoolType::SecondariaPrimoGrado},
                                                    {QStringLiteral("superiore"),
                                                     TQpsSchoolType::SecondariaSecondoGrado}};

bool yearOf(const QString &text, int &year) {
  bool ok = false;
  year = text.toInt(&ok);
  return ok && year >= 1900 && year <= 2999;
}

}  // namespace

int runSchoolCommand(const QStringList &args, QTextStream &out, QTextStream &err) {
  if (args.value(0) == QLatin1String("turn")) return runSchoolTurnCommand(args.mid(1), out, err);
  if (args.size() < 2 || args.at(0) != QLatin1String("create")) return usage(err);
  const QString path = args.at(1);
  QHash<QString, QString> options;
  for (int i = 2; i < args.size(); i += 2) {
    if (!knownOptions.contains(args.at(i)) || i + 1 >= args.size()) {
      err << "opzione sconosciuta o senza valore: " << args.at(i) << "\n";
      return usage(err);
    }
    options.insert(args.at(i), args.at(i + 1));
  }
  for (const char *required : {"--name", "--site-code", "--municipality", "--year"})
    if (!options.contains(QLatin1String(required))) {
      err << "manca " << required << "\n";
      return usage(err);
    }

  TQpsNewSchool school;
  school.institute = options.value(QStringLiteral("--name")).trimmed();
  school.instituteShort = options.value(QStringLiteral("--short-name")).trimmed();
  school.newMain = options.value(QStringLiteral("--main")).trimmed();
  school.siteCode = options.value(QStringLiteral("--site-code")).trimmed().toUpper();
  school.siteName = options.value(QStringLiteral("--site-name"), school.institute).trimmed();
  if (!yearOf(options.value(QStringLiteral("--year")), school.schoolYear)) {
    err << "errore: anno scolastico non valido: " << options.value(QStringLiteral("--year")) << "\n";
    return 1;
  }
  if (!yearOf(options.value(QStringLiteral("--financial-year"), QString::number(QDate::currentDate().year())),
              school.financialYear)) {
    err << "errore: anno finanziario non valido: " << options.value(QStringLiteral("--financial-year")) << "\n";
    return 1;
  }

  if (options.contains(QStringLiteral("--base-tables"))) {
    const QString type = options.value(QStringLiteral("--base-tables")).trimmed().toLower();
    if (!schoolTypes.contains(type)) {
      err << "tipo di scuola sconosciuto: " << type << "\n";
      return usage(err);
    }
    school.baseTables = QpsProposedBaseTables(schoolTypes.value(type));
  }

  TZfSQLConnection connection;
  connection.SetDatabase(path);
  connection.Open();
  const QString municipality = options.value(QStringLiteral("--municipality"));
  const QVariant comCap = QpsFindMunicipality(&connection, municipality);
  if (!comCap.isValid() || comCap.isNull()) {
    err << "errore: nessun comune in vigore con il codice " << municipality << "\n";
    return 1;
  }
  school.comCapId = comCap.toInt();
  // A main institute of that name that is there already groups the new institute too.
  if (!school.newMain.isEmpty()) {
    const QVariant main = QpsScalar(&connection,
                                    QStringLiteral("SELECT FIRST 1 dow.iDowId_P FROM VDOW_DATAOWNER dow "
                                                   "WHERE dow.iDowId IS NULL AND UPPER(dow.sDowLDesc) = UPPER(:n)"),
                                    {school.newMain});
    if (main.isValid()) {
      school.mainDowId = main.toInt();
      school.newMain.clear();
    }
  }
  const TQpsCreatedSchool created = QpsCreateSchool(&connection, school);
  // The user who runs the program on this database starts on the new school.
  xgvmGlobalVar.SetConnection(&connection);
  xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), created.dwgId);
  xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnsId"), created.ansId);
  xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnfId"), created.anfId);
  const QString place = QpsPlaceText(&connection, school.comCapId);
  connection.Close();
  out << "Scuola creata: istituto «" << school.institute << "», sede " << school.siteCode << " (" << place << ")";
  out << ", anno scolastico " << QpsSchoolYearText(school.schoolYear) << ", anno finanziario " << school.financialYear
      << "\n";
  if (school.baseTables.type != TQpsSchoolType::None)
    out << "Tabelle di base: " << QpsBaseTablesSummary(school.baseTables).join(QStringLiteral("; ")) << "\n";
  return 0;
}
