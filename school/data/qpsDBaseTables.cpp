#include "school/data/qpsDBaseTables.h"

#include "host/db/ZfQuery.h"
#include "school/data/qpsDRules.h"

#include <QVariant>

namespace {

const QStringList ordinals = {QStringLiteral("Prima"), QStringLiteral("Seconda"), QStringLiteral("Terza"),
                              QStringLiteral("Quarta"), QStringLiteral("Quinta")};

void exec(TZfSQLConnection *connection, const QString &sql, const QVariantList &args) {
  TZfQuery q(connection);
  q.SetSQL(sql);
  for (int i = 0; i < args.size(); ++i) q.Params().at(size_t(i)).SetValue(args[i]);
  q.ExecSQL();
}

// The key of the live row whose column holds the value, 0 when there is none.
int liveRow(TZfSQLConnection *connection, const QString &table, const QString &key, const QString &column,
            const QVariant &value) {
  return QpsScalar(connection,
                   QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %3 = :v AND dDelete IS NULL ORDER BY %1")
                       .arg(key, table, column),
                   {value})
      .toInt();
}

QString hoursText(int hours) {
  return hours == 1 ? QStringLiteral("1 ora settimanale") : QStringLiteral("%1 ore settimanali").arg(hours);
}

int writeSubject(TZfSQLConnection *connection, const QString &name) {
  if (const int there = liveRow(connection, QStringLiteral("TMAT_MATERIE"), QStringLiteral("iMatId"),
                                QStringLiteral("sMatLDesc"), name))
    return there;
  const int mat = QpsNewKey(connection, QStringLiteral("TMAT_MATERIE"));
  exec(connection,
       QStringLiteral("INSERT INTO TMAT_MATERIE (iMatId, sMatLDesc, sMatSDesc, iLocked) VALUES (:id, :l, :s, 0)"),
       {mat, name, name.left(50)});
  // Every subject is its own main subject, as the subjects window saves it.
  exec(connection, QStringLiteral("INSERT INTO TMATRMA (iMatRmaId, iMatId, iMatId_p) VALUES (:id, :m, :p)"),
       {QpsNewKey(connection, QStringLiteral("TMATRMA")), mat, mat});
  return mat;
}

}  // namespace

QList<TQpsSchoolType> QpsSchoolTypes() {
  return {TQpsSchoolType::None, TQpsSchoolType::Primaria, TQpsSchoolType::SecondariaPrimoGrado,
          TQpsSchoolType::SecondariaSecondoGrado};
}

QString QpsSchoolTypeName(TQpsSchoolType type) {
  switch (type) {
    case TQpsSchoolType::Primaria: return QStringLiteral("Scuola primaria");
    case TQpsSchoolType::SecondariaPrimoGrado: return QStringLiteral("Scuola secondaria di primo grado");
    case TQpsSchoolType::SecondariaSecondoGrado: return QStringLiteral("Scuola secondaria di secondo grado");
    case TQpsSchoolType::None: break;
  }
  return QStringLiteral("Nessuna: le tabelle si compilano in seguito");
}

TQpsBaseTables QpsProposedBaseTables(TQpsSchoolType type) {
  TQpsBaseTables tables;
  tables.type = type;
  if (type == TQpsSchoolType::None) return tables;
  tables.sections = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                     QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")};
  tables.weeklyHours = 40;
  switch (type) {
    case TQpsSchoolType::Primaria:
      tables.yearsOfCourse = 5;
      tables.subjects = {QStringLiteral("Italiano"),         QStringLiteral("Inglese"),
                         QStringLiteral("Storia"),           QStringLiteral("Geografia"),
                         QStringLiteral("Matematica"),       QStringLiteral("Scienze"),
                         QStringLiteral("Tecnologia"),       QStringLiteral("Musica"),
                         QStringLiteral("Arte e immagine"),  QStringLiteral("Educazione fisica"),
                         QStringLiteral("Educazione civica"), QStringLiteral("Religione cattolica")};
      break;
    case TQpsSchoolType::SecondariaPrimoGrado:
      tables.yearsOfCourse = 3;
      // The national weekly timetable of 30 hours.
      tables.planName = QStringLiteral("Tempo ordinario (30 ore)");
      tables.plan = {{QStringLiteral("Italiano, storia e geografia"), 9},
                     {QStringLiteral("Approfondimento di materie letterarie"), 1},
                     {QStringLiteral("Matematica e scienze"), 6},
                     {QStringLiteral("Inglese"), 3},
                     {QStringLiteral("Seconda lingua comunitaria"), 2},
                     {QStringLiteral("Tecnologia"), 2},
                     {QStringLiteral("Arte e immagine"), 2},
                     {QStringLiteral("Musica"), 2},
                     {QStringLiteral("Scienze motorie e sportive"), 2},
                     {QStringLiteral("Religione cattolica"), 1}};
      for (const TQpsPlanRow &row : tables.plan) tables.subjects << row.subject;
      break;
    case TQpsSchoolType::SecondariaSecondoGrado:
      tables.yearsOfCourse = 5;
      tables.subjects = {QStringLiteral("Lingua e letteratura italiana"),
                         QStringLiteral("Lingua e cultura latina"),
                         QStringLiteral("Lingua e cultura straniera (inglese)"),
                         QStringLiteral("Storia e geografia"),
                         QStringLiteral("Storia"),
                         QStringLiteral("Filosofia"),
                         QStringLiteral("Matematica"),
                         QStringLiteral("Fisica"),
                         QStringLiteral("Scienze naturali"),
                         QStringLiteral("Informatica"),
                         QStringLiteral("Diritto ed economia"),
                         QStringLiteral("Disegno e storia dell'arte"),
                         QStringLiteral("Scienze motorie e sportive"),
                         QStringLiteral("Educazione civica"),
                         QStringLiteral("Religione cattolica")};
      break;
    case TQpsSchoolType::None: break;
  }
  return tables;
}

QStringList QpsBaseTablesSummary(const TQpsBaseTables &tables) {
  if (tables.type == TQpsSchoolType::None) return {QStringLiteral("Nessuna tabella di base: si compilano dal menu «Classi».")};
  QStringList lines;
  static const QStringList last = {QStringLiteral("primo"), QStringLiteral("secondo"), QStringLiteral("terzo"),
                                   QStringLiteral("quarto"), QStringLiteral("quinto")};
  lines << QStringLiteral("Anni di corso: dal primo al %1").arg(last.value(tables.yearsOfCourse - 1))
        << QStringLiteral("Sezioni: %1").arg(tables.sections.join(QStringLiteral(", ")))
        << QStringLiteral("Ore settimanali: da 1 a %1, ciascuna con le ore annuali su %2 settimane")
               .arg(tables.weeklyHours)
               .arg(QpsLessonWeeks)
        << QStringLiteral("Materie: %1").arg(tables.subjects.join(QStringLiteral(", ")));
  if (!tables.planName.isEmpty()) {
    QStringList rows;
    int total = 0;
    for (const TQpsPlanRow &row : tables.plan) {
      rows << QStringLiteral("%1 %2").arg(row.subject).arg(row.hours);
      total += row.hours;
    }
    lines << QStringLiteral("Piano di studio «%1», %2 ore settimanali: %3")
                 .arg(tables.planName)
                 .arg(total)
                 .arg(rows.join(QStringLiteral(", ")));
  }
  return lines;
}

void QpsWriteBaseTables(TZfSQLConnection *connection, const TQpsBaseTables &tables) {
  if (tables.type == TQpsSchoolType::None) return;
  for (int year = 1; year <= tables.yearsOfCourse; ++year) {
    if (QpsScalar(connection,
                  QStringLiteral("SELECT COUNT(*) FROM TACS_ANNICORSO WHERE iAcsAnnoCorso = :y AND dDelete IS NULL"),
                  {year})
            .toInt() > 0)
      continue;
    exec(connection,
         QStringLiteral("INSERT INTO TACS_ANNICORSO (iAcsId, sAcsLDesc, sAcsSDesc, iAcsAnnoCorso, iLocked) "
                        "VALUES (:id, :l, :s, :y, 0)"),
         {QpsNewKey(connection, QStringLiteral("TACS_ANNICORSO")), ordinals.value(year - 1), QString::number(year),
          year});
  }
  for (const QString &section : tables.sections) {
    if (liveRow(connection, QStringLiteral("TSEZ_SEZIONI"), QStringLiteral("iSezId"), QStringLiteral("sSezSDesc"),
                section))
      continue;
    exec(connection,
         QStringLiteral("INSERT INTO TSEZ_SEZIONI (iSezId, sSezLDesc, sSezSDesc, iLocked) VALUES (:id, :l, :s, 0)"),
         {QpsNewKey(connection, QStringLiteral("TSEZ_SEZIONI")), QStringLiteral("Sezione %1").arg(section), section});
  }
  for (int hours = 1; hours <= tables.weeklyHours; ++hours) {
    if (liveRow(connection, QStringLiteral("TOAN_OREAN"), QStringLiteral("iOanId"), QStringLiteral("iOanSettimanali"),
                hours))
      continue;
    exec(connection,
         QStringLiteral("INSERT INTO TOAN_OREAN (iOanId, sOanLDesc, sOanSDesc, iOanSettimanali, iOanAnnuali, iLocked) "
                        "VALUES (:id, :l, :s, :w, :y, 0)"),
         {QpsNewKey(connection, QStringLiteral("TOAN_OREAN")), hoursText(hours), QStringLiteral("%1 h").arg(hours),
          hours, hours * QpsLessonWeeks});
  }
  for (const QString &subject : tables.subjects) writeSubject(connection, subject);
  if (tables.planName.isEmpty() ||
      liveRow(connection, QStringLiteral("TPST_PIANISTUDIO"), QStringLiteral("iPstId"), QStringLiteral("sPstLDesc"),
              tables.planName))
    return;
  const int plan = QpsNewKey(connection, QStringLiteral("TPST_PIANISTUDIO"));
  exec(connection, QStringLiteral("INSERT INTO TPST_PIANISTUDIO (iPstId, sPstLDesc, sPstSDesc) VALUES (:id, :l, :s)"),
       {plan, tables.planName, tables.planName.left(30)});
  int order = 0;
  for (const TQpsPlanRow &row : tables.plan) {
    const int mat = writeSubject(connection, row.subject);
    const QVariant matRma = QpsScalar(
        connection, QStringLiteral("SELECT FIRST 1 iMatRmaId FROM TMATRMA WHERE iMatId = :m AND dDelete IS NULL "
                                   "ORDER BY iMatRmaId"),
        {mat});
    const int oan = liveRow(connection, QStringLiteral("TOAN_OREAN"), QStringLiteral("iOanId"),
                            QStringLiteral("iOanSettimanali"), row.hours);
    exec(connection,
         QStringLiteral("INSERT INTO TMATRMAPST (iMatRmaPstId, iPstId, iMatRmaId, iMatRmaPstOrdine, iOanId, "
                        "iMatRmaPstInMedia) VALUES (:id, :p, :r, :o, :h, 1)"),
         {QpsNewKey(connection, QStringLiteral("TMATRMAPST")), plan, matRma, ++order, oan});
  }
}
