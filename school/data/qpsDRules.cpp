#include "school/data/qpsDRules.h"

#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"

#include <QRegularExpression>

namespace {

// The group rows of a data owner: its own school rows and the row of it as a main institute.
const QString ownGroups = QStringLiteral(
    "SELECT dwg.iDwgId FROM TDWG_DATAOWNERGRP dwg WHERE dwg.dDelete IS NULL "
    "AND (dwg.iDowId = :id OR (dwg.iDowId IS NULL AND dwg.iDowId_P = :id))");

struct Reference {
  const char *caption;
  QString sql;  // one count, parameter :id
};

QList<Reference> referencesOf(TQpsReferred kind) {
  switch (kind) {
    case TQpsReferred::DataOwner:
      return {{"istituti che ne fanno parte",
               QStringLiteral("SELECT COUNT(*) FROM TDWG_DATAOWNERGRP dwg WHERE dwg.dDelete IS NULL "
                              "AND dwg.iDowId_P = :id AND dwg.iDowId IS NOT NULL AND dwg.iDowId <> :id")},
              {"sedi assegnate", QStringLiteral("SELECT COUNT(*) FROM TDWGSED dwgsed WHERE dwgsed.dDelete IS NULL "
                                                "AND dwgsed.iDwgId IN (") +
                                     ownGroups + QStringLiteral(")")},
              {"classi", QStringLiteral("SELECT COUNT(*) FROM TCLS_CLASSI cls WHERE cls.dDelete IS NULL "
                                        "AND cls.iDwgId IN (") +
                             ownGroups + QStringLiteral(")")},
              {"righe del personale",
               QStringLiteral("SELECT COUNT(*) FROM TANAPER_PERSONALE anaper WHERE anaper.iDwgId IN (") + ownGroups +
                   QStringLiteral(")")}};
    case TQpsReferred::Site:
      return {{"classi", QStringLiteral("SELECT COUNT(*) FROM TCLS_CLASSI cls "
                                        "INNER JOIN TDWGSED dwgsed ON dwgsed.iDwgSedId = cls.iDwgSedId "
                                        "WHERE cls.dDelete IS NULL AND dwgsed.iSedId = :id")}};
    case TQpsReferred::SiteAssignment:
      return {{"classi", QStringLiteral("SELECT COUNT(*) FROM TCLS_CLASSI cls "
                                        "WHERE cls.dDelete IS NULL AND cls.iDwgSedId = :id")}};
    case TQpsReferred::SchoolYear: {
      const QString within =
          QStringLiteral(" BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine WHERE ans.iAnsId = :id");
      return {{"classi", QStringLiteral("SELECT COUNT(*) FROM TCLS_CLASSI cls INNER JOIN TANS_ANNISCOLAST ans "
                                        "ON cls.dDelete IS NULL AND cls.dStart") +
                             within},
              {"alunni collocati nelle classi",
               QStringLiteral("SELECT COUNT(*) FROM TSIT_SITUAZIONI sit INNER JOIN TANS_ANNISCOLAST ans "
                              "ON sit.dStart") +
                   within},
              {"incarichi di insegnamento",
               QStringLiteral("SELECT COUNT(*) FROM TCLSMATANA cma INNER JOIN TANS_ANNISCOLAST ans "
                              "ON cma.dDelete IS NULL AND cma.dStart") +
                   within}};
    }
    case TQpsReferred::FinancialYear:
      return {{"abilitazioni del personale ai compensi",
               QStringLiteral("SELECT COUNT(*) FROM TACOM_COMPENSI acom WHERE acom.iAnfId = :id")}};
  }
  return {};
}

QString dateText(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

QVariant QpsScalar(TZfSQLConnection *connection, const QString &sql, const QVariantList &args) {
  TZfQuery q(connection);
  q.SetSQL(sql);
  for (int i = 0; i < args.size() && i < int(q.Params().size()); ++i) q.Params().at(size_t(i)).SetValue(args[i]);
  q.Open();
  return q.Eof() ? QVariant() : q.Fields(0).Value();
}

int QpsNewKey(TZfSQLConnection *connection, const QString &table) {
  return QpsScalar(connection, QStringLiteral("SELECT L_ICNTID FROM PYSETGETID(:STABLENAME, NULL)"), {table}).toInt();
}

QString QpsMecCodeProblem(const QString &code) {
  static const QRegularExpression valid(QStringLiteral("^[A-Z0-9]{10}$"));
  if (code.isEmpty()) return QStringLiteral("Indicare il codice meccanografico della sede.");
  if (!valid.match(code).hasMatch())
    return QStringLiteral(
               "Il codice meccanografico «%1» non è valido: deve avere 10 caratteri, lettere maiuscole "
               "e cifre.")
        .arg(code);
  return {};
}

void QpsCheckMecCode(const QString &code) {
  const QString problem = QpsMecCodeProblem(code);
  if (!problem.isEmpty()) throw EZfError(problem, 0, TZfErrorKind::CheckViolation);
}

void QpsTakeTurn(TZfSQLConnection *connection, TQpsTurn turn) {
  if (!connection->InTransaction()) return;
  const QString name = turn == TQpsTurn::SiteCodes ? QStringLiteral("TSED_SEDI.SSEDMECCOD")
                                                    : QStringLiteral("TANS_ANNISCOLAST");
  if (!QpsScalar(connection, QStringLiteral("SELECT sSemNome FROM TSEM_SEMAFORI WHERE sSemNome = :n WITH LOCK"), {name})
           .isValid())
    throw EZfInternalError(QStringLiteral("Manca la riga %1 di TSEM_SEMAFORI: aggiornare la base dati.").arg(name));
}

void QpsCheckSiteCodeFree(TZfSQLConnection *connection, const QString &code, const QVariant &sedId) {
  QpsTakeTurn(connection, TQpsTurn::SiteCodes);
  const QVariant other =
      QpsScalar(connection,
                QStringLiteral("SELECT FIRST 1 COALESCE(sed.sSedNomLDesc, sed.sSedNomSDesc, '') FROM TSED_SEDI sed "
                               "WHERE sed.dDelete IS NULL AND sed.sSedMecCod = :code AND sed.iSedId <> :id"),
                {code, sedId.isNull() ? -1 : sedId.toInt()});
  if (!other.isValid()) return;
  throw EZfError(QStringLiteral("Il codice meccanografico %1 è già usato dalla sede «%2».").arg(code, other.toString()),
                 0, TZfErrorKind::UniqueViolation);
}

QDate QpsSchoolYearStart(int value) { return QDate(value, 9, 1); }
QDate QpsSchoolYearEnd(int value) { return QDate(value + 1, 8, 31); }
QString QpsSchoolYearText(int value) { return QStringLiteral("%1/%2").arg(value).arg(value + 1); }

void QpsCheckPeriod(const QDate &start, const QDate &end) {
  if (start.isValid() && end.isValid() && end < start)
    throw EZfError(
        QStringLiteral("La data di fine (%1) precede quella di inizio (%2).").arg(dateText(end), dateText(start)), 0,
        TZfErrorKind::CheckViolation);
}

void QpsCheckSchoolYear(TZfSQLConnection *connection, const QVariant &value, const QDate &start, const QDate &end,
                        const QDate &lessonsStart, const QDate &lessonsEnd, const QVariant &ansId) {
  auto refuse = [](const QString &message) { throw EZfError(message, 0, TZfErrorKind::CheckViolation); };
  const int year = value.toInt();
  if (value.isNull() || year < 1900 || year > 2999)
    refuse(QStringLiteral("Indicare l'anno in cui inizia l'anno scolastico (per esempio 2025 per il 2025/2026)."));
  if (!start.isValid() || !end.isValid())
    refuse(QStringLiteral("Indicare l'inizio e la fine del periodo dell'anno scolastico."));
  if (end < start)
    refuse(QStringLiteral("La fine del periodo (%1) precede l'inizio (%2).").arg(dateText(end), dateText(start)));
  if (start.year() != year)
    refuse(QStringLiteral("Il periodo dell'anno scolastico %1 deve iniziare nel %2.")
               .arg(QpsSchoolYearText(year))
               .arg(year));
  if (lessonsStart.isValid() && lessonsEnd.isValid() && lessonsEnd < lessonsStart)
    refuse(QStringLiteral("La fine delle lezioni (%1) precede l'inizio (%2).")
               .arg(dateText(lessonsEnd), dateText(lessonsStart)));
  for (const QDate &lesson : {lessonsStart, lessonsEnd})
    if (lesson.isValid() && (lesson < start || lesson > end))
      refuse(QStringLiteral("Le date delle lezioni devono cadere nel periodo dell'anno scolastico (%1 - %2).")
                 .arg(dateText(start), dateText(end)));

  QpsTakeTurn(connection, TQpsTurn::SchoolYears);
  const int self = ansId.isNull() ? -1 : ansId.toInt();
  if (QpsScalar(
          connection,
          QStringLiteral("SELECT COUNT(*) FROM TANS_ANNISCOLAST ans WHERE ans.iAnsValore = :v AND ans.iAnsId <> :id"),
          {year, self})
          .toInt() > 0)
    refuse(QStringLiteral("L'anno scolastico %1 esiste già.").arg(QpsSchoolYearText(year)));

  TZfQuery q(connection);
  q.SetSQL(QStringLiteral(
      "SELECT FIRST 1 ans.iAnsValore, ans.dAnsZefroInizio, ans.dAnsZefroFine FROM TANS_ANNISCOLAST ans "
      "WHERE ans.iAnsId <> :id AND ans.dAnsZefroInizio <= :e AND ans.dAnsZefroFine >= :s ORDER BY ans.iAnsValore"));
  q.ParamByName(QStringLiteral("id")).SetAsInteger(self);
  q.ParamByName(QStringLiteral("e")).SetAsDate(end);
  q.ParamByName(QStringLiteral("s")).SetAsDate(start);
  q.Open();
  if (!q.Eof())
    refuse(QStringLiteral("Il periodo %1 - %2 si sovrappone all'anno scolastico %3 (%4 - %5).")
               .arg(dateText(start), dateText(end), QpsSchoolYearText(q.Fields(0).AsInteger()),
                    dateText(q.Fields(1).AsDate()), dateText(q.Fields(2).AsDate())));
}

void QpsCheckFinancialYear(TZfSQLConnection *connection, const QVariant &value, const QVariant &anfId) {
  const int year = value.toInt();
  if (value.isNull() || year < 1900 || year > 2999)
    throw EZfError(QStringLiteral("Indicare l'anno finanziario (un anno solare, per esempio 2026)."), 0,
                   TZfErrorKind::CheckViolation);
  if (QpsScalar(
          connection,
          QStringLiteral("SELECT COUNT(*) FROM TANF_ANNIFINANZ anf WHERE anf.iAnfValore = :v AND anf.iAnfId <> :id"),
          {year, anfId.isNull() ? -1 : anfId.toInt()})
          .toInt() > 0)
    throw EZfError(QStringLiteral("L'anno finanziario %1 esiste già.").arg(year), 0, TZfErrorKind::UniqueViolation);
}

QStringList QpsReferences(TZfSQLConnection *connection, TQpsReferred kind, int id) {
  QStringList lines;
  for (const Reference &reference : referencesOf(kind)) {
    TZfQuery q(connection);
    q.SetSQL(reference.sql);
    for (TZfParam &p : q.Params()) p.SetAsInteger(id);
    q.Open();
    const int count = q.Fields(0).AsInteger();
    if (count > 0) lines << QStringLiteral("%1: %2").arg(QLatin1String(reference.caption)).arg(count);
  }
  return lines;
}

void QpsRefuseReferenced(TZfSQLConnection *connection, TQpsReferred kind, int id, const QString &what) {
  const QStringList lines = QpsReferences(connection, kind, id);
  if (lines.isEmpty()) return;
  throw EZfError(QStringLiteral("Impossibile cancellare %1: vi fanno ancora riferimento:\n- %2")
                     .arg(what, lines.join(QStringLiteral("\n- "))),
                 0, TZfErrorKind::ForeignKeyViolation);
}
