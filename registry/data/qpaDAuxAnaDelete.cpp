// The deletion rules of TdmAuxAna: a person is deleted only when no data of other modules still refer to them, and
// the staff row that goes with them is the one of their staff membership.

#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfInteraction.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDAuxAna.h"
#include "registry/data/qpaUKonst.h"
#include "registry/data/qpaUQrySupport.h"

#include <QStringList>

namespace {

// The school years of the placements: the year whose period holds each one's dStart (a move dates the new
// placement with the day of the move, which may fall in the next calendar year).
const QString curriculum = QStringLiteral(
    "SELECT count(sit.isitid) iQta, min(COALESCE(ans.iAnsValore, extract( year from sit.dstart)))||'-'||"
    "min(1+COALESCE(ans.iAnsValore, extract( year from sit.dstart))) sMinAs, "
    "max(COALESCE(ans.iAnsValore, extract( year from sit.dstart)))||'-'||"
    "max(1+COALESCE(ans.iAnsValore, extract( year from sit.dstart))) sMaxAs "
    "FROM tsit_situazioni sit LEFT JOIN tans_anniscolast ans ON sit.dstart BETWEEN ans.dAnsZefroInizio AND "
    "ans.dAnsZefroFine WHERE sit.ianaid = %d");

// Rows of other modules that refer to the person or to their staff rows; the registry does not delete them.
const QString otherModules = QStringLiteral(
    "SELECT "
    "(SELECT COUNT(*) FROM TACOM_COMPENSI acom "
    "INNER JOIN TANAPER_PERSONALE anaper ON anaper.iAnaPerId = acom.iAnaPerId "
    "INNER JOIN TANACAG anacag ON anacag.iAnaCagId = anaper.iAnaCagId WHERE anacag.iAnaId = %d) AS iCompensi, "
    "(SELECT COUNT(*) FROM TAPER_PERSONALE aper "
    "INNER JOIN TANAPER_PERSONALE anaper ON anaper.iAnaPerId = aper.iAnaPerId "
    "INNER JOIN TANACAG anacag ON anacag.iAnaCagId = anaper.iAnaCagId WHERE anacag.iAnaId = %d) AS iPersonale, "
    "(SELECT COUNT(*) FROM TCLSMATANA clsmatana WHERE clsmatana.iAnaId = %d) AS iIncarichi "
    "FROM RDB$DATABASE");

// The persons who have this person as their relative; the cascade removes only the person's own relations.
const QString relativeOf = QStringLiteral(
    "SELECT ana.sAnaCognome, ana.sAnaNome, anagpt.dEnd FROM TANAGPT anagpt "
    "INNER JOIN TANA_ANAGRAFICHE ana ON ana.iAnaId = anagpt.iAnaId "
    "WHERE (anagpt.iAnaId_P = %d) AND (anagpt.iAnaId <> %d) ORDER BY ana.sAnaCognome, ana.sAnaNome");

}  // namespace

void TdmAuxAna::refuseBlockedDeletion(int person) {
  qquTest->Close();
  qquTest->SetSQL(Format(LoadQueryStr(curriculum), {person}));
  qquTest->Open();
  const int placements = qquTest->FieldByName(QStringLiteral("iQta")).AsInteger();
  if (placements > 0) {
    const QString first = qquTest->FieldByName(QStringLiteral("sMinAs")).AsString();
    const QString last = qquTest->FieldByName(QStringLiteral("sMaxAs")).AsString();
    qquTest->Close();
    ZfMessageBox(Format(qpaUKonst::_qpa_01011(), {placements, first, last}), MB_OK | MB_ICONINFORMATION);
    ZfAbort();
  }

  QStringList blocking;
  qquTest->SetSQL(Format(LoadQueryStr(otherModules), {person, person, person}));
  qquTest->Open();
  const std::pair<const char *, const char *> counts[] = {
      {"iCompensi", QT_TRANSLATE_NOOP("TdmAuxAna", "compensi del personale: %d")},
      {"iPersonale", QT_TRANSLATE_NOOP("TdmAuxAna", "schede della gestione del personale: %d")},
      {"iIncarichi", QT_TRANSLATE_NOOP("TdmAuxAna", "incarichi di insegnamento nelle classi: %d")},
  };
  for (const auto &[field, line] : counts) {
    const int rows = qquTest->FieldByName(QLatin1String(field)).AsInteger();
    if (rows > 0) blocking << Format(tr(line), {rows});
  }
  qquTest->Close();

  QStringList relatives;
  qquTest->SetSQL(Format(LoadQueryStr(relativeOf), {person, person}));
  // An ended relation is history the children page no longer shows: it is named as such.
  for (qquTest->Open(); !qquTest->Eof(); qquTest->Next())
    relatives << (qquTest->Fields(0).AsString() + QLatin1Char(' ') + qquTest->Fields(1).AsString()).trimmed() +
                     (qquTest->Fields(2).IsNull() ? QString() : tr(" (parentela terminata)"));
  qquTest->Close();
  if (!relatives.isEmpty())
    blocking << Format(tr("parentele in cui è il familiare di: %s"), {relatives.join(QStringLiteral(", "))});

  if (blocking.isEmpty()) return;
  ZfMessageBox(tr("IMPOSSIBILE CANCELLARE!\nIl soggetto è ancora collegato a dati di altre gestioni:\n") +
                   QStringLiteral("- ") + blocking.join(QStringLiteral("\n- ")),
               MB_OK | MB_ICONINFORMATION);
  ZfAbort();
}

void TdmAuxAna::staffRowOfDeletedPerson(TZfQueryProp &prop, int person, bool &execute) {
  if (filterCategory() != afi_CAG_Personale) {
    execute = false;
    return;
  }
  // The staff row of the person's staff membership: a staff member who is also a parent has other category rows.
  ControllaParametro(
      prop, QStringLiteral("iAnacagId"),
      GetRecordValue(Connessione(), QStringLiteral("Select IANACAGID from TANACAG  where IANAID= %d AND ICAGID = %d"),
                     QStringLiteral("IANACAGID"), {person, int(afi_CAG_Personale)}));
}
