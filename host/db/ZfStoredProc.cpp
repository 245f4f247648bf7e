#include "host/db/ZfStoredProc.h"

#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"

TZfStoredProc::TZfStoredProc(TZfSQLConnection *connection, QObject *parent)
    : QObject(parent), connection(connection) {}

TZfStoredProc::~TZfStoredProc() = default;

void TZfStoredProc::SetConnection(TZfSQLConnection *c) {
  connection = c;
  forget();
}

void TZfStoredProc::SetStoredProcName(const QString &procedure) {
  name = procedure.trimmed();
  forget();
}

void TZfStoredProc::forget() {
  call.reset();
  params.clear();
  isOutput.clear();
}

void TZfStoredProc::describe() {
  if (call) return;
  if (!connection) throw EZfInternalError(QStringLiteral("Procedura %1 senza connessione.").arg(name));
  params.clear();
  isOutput.clear();
  TZfQuery catalogue(connection.data());
  catalogue.SetSQL(QStringLiteral(
      "SELECT TRIM(p.RDB$PROCEDURE_NAME) AS PNAME, TRIM(pp.RDB$PARAMETER_NAME) AS NAME, pp.RDB$PARAMETER_TYPE AS KIND "
      "FROM RDB$PROCEDURES p LEFT JOIN RDB$PROCEDURE_PARAMETERS pp ON pp.RDB$PROCEDURE_NAME = p.RDB$PROCEDURE_NAME "
      "WHERE p.RDB$PROCEDURE_NAME = :NAME ORDER BY pp.RDB$PARAMETER_TYPE, pp.RDB$PARAMETER_NUMBER"));
  catalogue.ParamByName(QStringLiteral("NAME")).SetValue(name.toUpper());
  catalogue.Open();
  if (catalogue.Eof())
    throw EZfError(QStringLiteral("La procedura %1 non esiste nella base dati.").arg(name), 0, TZfErrorKind::SqlError);
  QString procedure;
  QStringList inputs;
  for (; !catalogue.Eof(); catalogue.Next()) {
    procedure = catalogue.FieldByName(QStringLiteral("PNAME")).AsString();
    if (catalogue.FieldByName(QStringLiteral("NAME")).IsNull()) continue;
    const QString param = catalogue.FieldByName(QStringLiteral("NAME")).AsString();
    const bool output = catalogue.FieldByName(QStringLiteral("KIND")).AsInteger() == 1;
    params.emplace_back(param, TZfFieldType::Unknown);
    isOutput.push_back(output);
    if (!output) inputs << QLatin1Char(':') + param;
  }
  catalogue.Close();
  // The name comes from the catalogue, quoted as an identifier: it cannot carry any other SQL.
  QString text = QStringLiteral("EXECUTE PROCEDURE \"%1\"").arg(QString(procedure).replace(QLatin1Char('"'), QStringLiteral("\"\"")));
  if (!inputs.isEmpty()) text += QStringLiteral(" (") + inputs.join(QStringLiteral(", ")) + QLatin1Char(')');
  call = std::make_unique<TZfQuery>(connection.data());
  call->SetSQL(text);
}

std::vector<TZfParam> &TZfStoredProc::Params() {
  describe();
  return params;
}

TZfParam &TZfStoredProc::ParamByName(const QString &param) {
  describe();
  for (TZfParam &p : params)
    if (p.Name().compare(param, Qt::CaseInsensitive) == 0) return p;
  throw EZfInternalError(QStringLiteral("Parametro %1 non trovato nella procedura %2.").arg(param, name));
}

void TZfStoredProc::ExecProc() {
  describe();
  for (size_t i = 0; i < params.size(); ++i)
    if (!isOutput[i]) call->ParamByName(params[i].Name()).SetValue(params[i].Value());
  call->ExecSQL();
  for (size_t i = 0; i < params.size(); ++i)
    if (isOutput[i])
      if (TZfField *f = call->FindField(params[i].Name())) params[i].SetValue(f->Value());
}
