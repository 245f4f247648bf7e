#include "registry/filter/qpaKQuery.h"

#include "registry/data/qpaUQrySupport.h"

#include <QPair>
#include <QRegularExpression>

namespace {

const QString crlf = QStringLiteral("\r\n");

// The first 21 columns every select part shares.
QString personColumns() {
  return QStringLiteral(
      "SELECT DISTINCT ANA.iAnaId, ANA.sAnaCognome, ANA.sAnaNome, ANA.dAnaNascita, ANA.sAnaCodFiscale,\r\n"
      "  ANA.iIOCtrlCode, ANA.sAnaCognomeNomeIdx, ANA.iSrpcID, ANA.iSrpcID AS iSrpcIDCom, ANA.iSrpcID AS iSrpcIDSta,\r\n"
      "  SRPC.icomid, SRPC.istaid, ANACAG.iAnaCagId, ANACAG.sAnaCagCode, CAG.iCagId, CAG.sCagLDescZefro,\r\n"
      "  SEX.sSexSDesc, ANASTC.iAnaStcId, ANASTC.iStcSexId, ANA.iVomID, VOM.sVomDesc,\r\n");
}

// The sex is the person's own: a person without a civil-status row still has one.
QString personSources() {
  return QStringLiteral(
      "FROM TANA_ANAGRAFICHE ANA\r\n"
      "  INNER JOIN TANACAG ANACAG ON ANA.iAnaId = ANACAG.iAnaId\r\n"
      "  INNER JOIN TCAG_ANACATEG CAG ON CAG.iCagId = ANACAG.iCagId\r\n"
      "  LEFT JOIN TVOM_VIVOMORTO VOM ON VOM.iVomID = ANA.iVomID\r\n"
      "  LEFT JOIN TSRPC SRPC ON ANA.isrpcid = SRPC.isrpcid\r\n"
      "  LEFT JOIN TANASTC ANASTC ON ANA.iAnaId = ANASTC.iAnaId\r\n"
      "  LEFT JOIN TSTCSEX STCSEX ON STCSEX.iStcSexId = ANASTC.iStcSexId\r\n"
      "  LEFT JOIN TSTCNEW STCNEW ON STCNEW.iStcNewId = STCSEX.iStcNewId\r\n"
      "  LEFT JOIN TSEX_SESSO SEX ON SEX.iSexId = ANA.iSexId\r\n");
}

QString personTail(const char *qid) {
  return QStringLiteral("  ANA.ISEXID, ANA.LANACONSPRIVACY, ANA.SANAPWPERT, '%1' AS qid\r\n").arg(QLatin1String(qid));
}

// The placement a pupil (ana) is listed with in a school year: the current one, the latest by start should the data
// hold two.
QString chosenPlacement(int ansId) {
  return QStringLiteral(
             "(SELECT FIRST 1 cur.ISITID FROM TSIT_SITUAZIONI cur\r\n"
             "    INNER JOIN TANS_ANNISCOLAST curans ON cur.DSTART BETWEEN curans.DANSZEFROINIZIO AND "
             "curans.DANSZEFROFINE\r\n"
             "    WHERE cur.IANAID = ana.IANAID AND cur.ISITORDINE = 1 AND curans.IANSID = %1\r\n"
             "    ORDER BY cur.DSTART DESC, cur.ISITID DESC)")
      .arg(ansId);
}

// The pupils in the shape that walks the name index: the persons lead, the category joins are outer joins whose
// key is required (the same rows as inner joins), and no DISTINCT is needed because every other join meets at most
// one row. A pupil's placement is one row too: the current one (iSitOrdine 1) of the chosen school year, the latest
// by start should the data hold two; a pupil without one is listed with empty class columns, and the year's
// fragments (placement current and in the year) then leave him out as before. Without a school year there are no
// class columns and no placement fragments, and no placement is joined.
QString pupilSources(int ansId) {
  QString text = QStringLiteral(
      "FROM TANA_ANAGRAFICHE ana\r\n"
      "  LEFT JOIN TANACAG anacag ON ana.iAnaId = anacag.iAnaId\r\n"
      "  LEFT JOIN TCAG_ANACATEG cag ON cag.iCagId = anacag.iCagId\r\n"
      "  LEFT JOIN TVOM_VIVOMORTO vom ON vom.iVomID = ana.iVomID\r\n");
  if (ansId > 0)
    text += QStringLiteral("  LEFT JOIN TSIT_SITUAZIONI sit ON sit.ISITID = %1\r\n"
                           "  LEFT JOIN TCLSPST clspst ON clspst.ICLSPSTID = sit.ICLSPSTID\r\n"
                           "  LEFT JOIN VCLS_CLASSI cls ON cls.ICLSID = clspst.ICLSID\r\n")
                .arg(chosenPlacement(ansId));
  text += QStringLiteral(
      "  LEFT JOIN TANASTC anastc ON ana.iAnaId = anastc.iAnaId\r\n"
      "  LEFT JOIN TSTCSEX stcsex ON stcsex.iStcSexId = anastc.iStcSexId\r\n"
      "  LEFT JOIN TSTCNEW stcnew ON stcnew.iStcNewId = stcsex.iStcNewId\r\n"
      "  LEFT JOIN TSEX_SESSO sex ON sex.iSexId = ana.iSexId\r\n"
      "  LEFT JOIN TSRPC srpc ON ana.isrpcid = srpc.isrpcid\r\n");
  if (ansId > 0) text += QStringLiteral("  LEFT JOIN VSED_SEDI sed ON sed.IDWGSEDID = cls.IDWGSEDID\r\n");
  return text + QStringLiteral("WHERE (anacag.iAnaCagId IS NOT NULL) AND (ana.DDELETE IS NULL)");
}

// From a class's plan link (clspst) on: its placements as inner joins to the person and the category, then the
// optional rows as outer joins.
QString placedPupilJoins() {
  return QStringLiteral(
             "  INNER JOIN TSIT_SITUAZIONI sit ON sit.ICLSPSTID = clspst.ICLSPSTID\r\n"
             "  INNER JOIN TANA_ANAGRAFICHE ana ON ana.IANAID = sit.IANAID\r\n"
             "  INNER JOIN TANACAG anacag ON ana.iAnaId = anacag.iAnaId\r\n"
             "  INNER JOIN TCAG_ANACATEG cag ON cag.iCagId = anacag.iCagId\r\n"
             "  LEFT JOIN VCLS_CLASSI cls ON cls.ICLSID = clspst.ICLSID\r\n"
             "  LEFT JOIN TVOM_VIVOMORTO vom ON vom.iVomID = ana.iVomID\r\n"
             "  LEFT JOIN TANASTC anastc ON ana.iAnaId = anastc.iAnaId\r\n"
             "  LEFT JOIN TSTCSEX stcsex ON stcsex.iStcSexId = anastc.iStcSexId\r\n"
             "  LEFT JOIN TSTCNEW stcnew ON stcnew.iStcNewId = stcsex.iStcNewId\r\n"
             "  LEFT JOIN TSEX_SESSO sex ON sex.iSexId = ana.iSexId\r\n"
             "  LEFT JOIN TSRPC srpc ON ana.isrpcid = srpc.isrpcid\r\n"
             "  LEFT JOIN VSED_SEDI sed ON sed.IDWGSEDID = cls.IDWGSEDID\r\n");
}

// The pupils of one class, its path first as inner joins (placement → person → category) so the engine starts from
// the class's placements and reads no other pupil; the optional rows follow as outer joins. The class condition of
// the tree stays in the filter's fragments, so the rows are those of the pupils' select with it.
QString classPupilSources(int clsId) {
  return QStringLiteral("FROM TCLSPST clspst\r\n") + placedPupilJoins() +
         QStringLiteral("WHERE (clspst.ICLSID = %1) AND (ana.DDELETE IS NULL)").arg(clsId);
}

// The pupils of an institute or a site (unitColumn of the classes, unitId) in a school year: read from the unit's
// classes and their placements of the year, each pupil with the placement the pupils' list chooses, so the rows are
// those of the pupils' select with the tree's fragment, without walking every person of the school.
QString unitPupilSources(int ansId, const QString &unitColumn, int unitId) {
  return QStringLiteral("FROM TCLS_CLASSI unit\r\n"
                        "  INNER JOIN TCLSPST clspst ON clspst.ICLSID = unit.ICLSID\r\n") +
         placedPupilJoins() +
         QStringLiteral("WHERE (unit.%1 = %2) AND (sit.ISITID = %3) AND (ana.DDELETE IS NULL)")
             .arg(unitColumn)
             .arg(unitId)
             .arg(chosenPlacement(ansId));
}

// Every CR LF pair becomes one blank.
QString oneLine(const QString &text) { return QString(text).replace(crlf, QStringLiteral(" ")); }

// The institute or site chosen in the tree (the column of the classes that holds it, its key), from the fragment
// the tree composed for the school year; empty when there is none.
QPair<QString, int> unitOfTree(const TAnaFilterAnswers &answers) {
  if (answers.iAnsId <= 0) return {};
  static const QRegularExpression unit(
      QStringLiteral("SIT\\.dstart BETWEEN ANS\\.dAnsZefroInizio AND ANS\\.dAnsZefroFine\\) AND "
                     "\\(CLS\\.(idwgid|idwgsedid)=(\\d+)\\)\\)"));
  const QRegularExpressionMatch m = unit.match(answers.Slots.join(QLatin1Char(' ')));
  if (!m.hasMatch()) return {};
  return {m.captured(1).toUpper(), m.captured(2).toInt()};
}

}  // namespace

const QString AnaFilterMainInstitute = QStringLiteral(
    " AND (CLS.idwgid IN (SELECT grp.iDwgId FROM TDWG_DATAOWNERGRP grp WHERE grp.iDowId_P ="
    " (SELECT mst.iDowId_P FROM TDWG_DATAOWNERGRP mst WHERE mst.iDwgId = %d))) ");

QString kqb_ANA_Select() {
  return personColumns() + personTail("kqb_ANA_Select") + personSources() + QStringLiteral("WHERE (ANA.dDelete IS NULL)");
}

QString kqb_ANA_PER_Select() {
  return personColumns() + personTail("kqb_ANA_Select") + personSources() +
         QStringLiteral(
             "  LEFT JOIN TANAPER_PERSONALE ANAPER ON ANACAG.ianacagid=ANAPER.ianacagid\r\n"
             "  LEFT JOIN TACOM_COMPENSI ACOM ON ACOM.IANAPERID=ANAPER.IANAPERID\r\n"
             "  LEFT JOIN TAPER_PERSONALE APER ON APER.IANAPERID = ANAPER.IANAPERID\r\n"
             "WHERE (ANA.dDelete IS NULL)");
}

QString kqb_ANA_ALU_Select(int ansId) {
  return personColumns().replace(QStringLiteral("SELECT DISTINCT "), QStringLiteral("SELECT ")) +
         QStringLiteral("  cls.IDWGSEDID, cls.IDWGID, cls.SCLSDESC AS SCLSDESC, ANA.ISEXID, ANA.LANACONSPRIVACY,\r\n"
                        "  ANA.SANAPWPERT, sed.SSEDMECCOD, 'kqb_ANA_ALU_Select' AS qid, 0 AS TheEnd\r\n") +
         pupilSources(ansId);
}

QString kqb_ANA_ALU_Class_Select(int clsId) {
  return personColumns() +
         QStringLiteral("  cls.IDWGSEDID, cls.IDWGID, cls.SCLSDESC AS SCLSDESC, ANA.ISEXID, ANA.LANACONSPRIVACY,\r\n"
                        "  ANA.SANAPWPERT, sed.SSEDMECCOD, 'kqb_ANA_ALU_Select' AS qid, 0 AS TheEnd\r\n") +
         classPupilSources(clsId);
}

QString kqb_ANA_ALU_Unit_Select(int ansId, const QString &unitColumn, int unitId) {
  return personColumns().replace(QStringLiteral("SELECT DISTINCT "), QStringLiteral("SELECT ")) +
         QStringLiteral("  cls.IDWGSEDID, cls.IDWGID, cls.SCLSDESC AS SCLSDESC, ANA.ISEXID, ANA.LANACONSPRIVACY,\r\n"
                        "  ANA.SANAPWPERT, sed.SSEDMECCOD, 'kqb_ANA_ALU_Select' AS qid, 0 AS TheEnd\r\n") +
         unitPupilSources(ansId, unitColumn, unitId);
}

QString kqb_ANA_ALU_NoCls_Select() {
  return personColumns().replace(QStringLiteral("SELECT DISTINCT "), QStringLiteral("SELECT ")) +
         QStringLiteral("  NULL AS IDWGSEDID, NULL AS IDWGID, NULL AS SCLSDESC, ANA.ISEXID, ANA.LANACONSPRIVACY,\r\n"
                        "  ANA.SANAPWPERT, 'kqb_ANA_ALU_Select' AS qid, 0 AS TheEnd\r\n") +
         pupilSources(0);
}

bool AnaFilterBuild(const TAnaFilterAnswers &answers, TAnaFilter &filter) {
  QString select;
  TAnaFilterCAG category = afi_CAG_None;
  switch (answers.iCagId) {
    case afi_CAG_Alunni:
      category = afi_CAG_Alunni;
      // A class chosen in the tree (its condition among the fragments) is read from its placements.
      if (answers.iAnsId > 0 && answers.iClsId > 0 &&
          answers.Slots.join(QLatin1Char(' ')).contains(QStringLiteral("(CLSPST.iclsid = %1)").arg(answers.iClsId)))
        select = kqb_ANA_ALU_Class_Select(answers.iClsId);
      else if (const auto unit = unitOfTree(answers); !unit.first.isEmpty())
        select = kqb_ANA_ALU_Unit_Select(answers.iAnsId, unit.first, unit.second);
      else
        select = answers.iAnsId > 0 ? kqb_ANA_ALU_Select(answers.iAnsId) : kqb_ANA_ALU_NoCls_Select();
      break;
    case afi_CAG_Tutori:
      category = afi_CAG_Tutori;
      select = kqb_ANA_Select();
      break;
    case afi_CAG_Personale:
      category = afi_CAG_Personale;
      select = kqb_ANA_PER_Select();
      break;
    case afi_CAG_ben:
      category = afi_CAG_ben;
      select = kqb_ANA_Select();
      break;
    case afi_CAG_Altro:
      category = afi_CAG_Altro;
      select = kqb_ANA_Select();
      break;
    default:
      return false;
  }
  TAnaFilter result;
  result.Categoria = category;
  result.FilterType = filterMany;
  result.SqlSelect = oneLine(LoadQueryStr(select) + QLatin1Char(' '));
  QString joined;
  for (const QString &slot : answers.Slots) joined += slot + crlf;
  result.SqlWhere = oneLine(joined + QLatin1Char(' ') + answers.OrderClause + QLatin1Char(' '));
  result.iASStart = answers.iASStart;
  result.iASStop = answers.iASStop;
  result.iClsId = answers.iClsId;
  result.Description = answers.Description;
  if (!answers.InsertAllowed) result.DenyActions = TCfgDenyActions{deaDenyAnaInsert};
  filter = result;
  return true;
}

TAnaFilter AnaFilterEmpty() {
  TAnaFilter filter;
  filter.Categoria = afi_CAG_None;
  filter.FilterType = filterNone;
  filter.SqlSelect = LoadQueryStr(kqb_ANA_Select());
  return filter;
}
