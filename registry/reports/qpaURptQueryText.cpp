#include "registry/reports/qpaURptQueryText.h"

#include <QStringList>

namespace qpaURptQueryText {

namespace {

// A row in force today: not removed, started (or with no start) and not ended before today.
QString live(const QString &alias) {
  return QStringLiteral("(%1.dDelete IS NULL AND (%1.dStart IS NULL OR %1.dStart <= CURRENT_DATE) AND "
                        "(%1.dEnd IS NULL OR %1.dEnd >= CURRENT_DATE))")
      .arg(alias);
}

// A relation in force: not removed, not ended, to a live relative.
QString liveRelation(const QString &relation, const QString &relative) {
  return QStringLiteral("(%1.dDelete IS NULL AND (%1.dEnd IS NULL OR %1.dEnd >= CURRENT_DATE) AND %2.dDelete IS NULL)")
      .arg(relation, relative);
}

// The place of a TSRPC row as a certificate writes it: "Comune (PR)", or the state abroad.
QString place(const QString &srpc, const QString &com, const QString &pro, const QString &sta) {
  return QStringLiteral(
             "LEFT JOIN TCOM_COMUNI %2 ON %2.iComId = %1.iComId LEFT JOIN TPRO_PROVINCE %3 ON %3.iProId = %1.iProId "
             "LEFT JOIN TSTA_STATI %4 ON %4.iStaId = %1.iStaId ")
      .arg(srpc, com, pro, sta);
}

QString placeText(const QString &com, const QString &pro, const QString &sta) {
  return QStringLiteral("COALESCE(%1.sComDesc || COALESCE(' (' || %2.sProSigla || ')', ''), %3.sStaLDesc)")
      .arg(com, pro, sta);
}

// The pupils placed now (current placement) in a class of the institute and school year chosen.
QString pupilsOfYear() {
  return QStringLiteral(
      "SELECT sit.iAnaId FROM TSIT_SITUAZIONI sit "
      "JOIN TCLSPST cp ON cp.iClsPstId = sit.iClsPstId AND cp.dDelete IS NULL "
      "JOIN VCLS_CLASSI v ON v.iClsId = cp.iClsId "
      "JOIN TANS_ANNISCOLAST ans ON v.dStart_Cls BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine "
      "WHERE sit.iSitOrdine = 1 AND v.iDwgId = :iDwgId AND ans.iAnsId = :iAnsId");
}

// The telephones (or e-mails) of a person marked for a use, as one text.
QString contactsForUse(const QString &person, int use) {
  return QStringLiteral(
             "(SELECT LIST(t.sTelTelefono, ', ') FROM TTEL_TELEFONO t WHERE t.iAnaId = %1 AND EXISTS (SELECT 1 FROM "
             "TTETTEL u WHERE u.iTelId = t.iTelId AND u.iTetId = %2)) sTelefoni, "
             "(SELECT LIST(e.sEmlEMail, ', ') FROM TEML_EMAIL e WHERE e.iAnaId = %1 AND EXISTS (SELECT 1 FROM "
             "TTETEML u WHERE u.iEmlId = e.iEmlId AND u.iTetId = %2)) sEmail")
      .arg(person)
      .arg(use);
}

QString allContacts(const QString &person) {
  return QStringLiteral(
             "(SELECT LIST(t.sTelTelefono, ', ') FROM TTEL_TELEFONO t WHERE t.iAnaId = %1) sTelefoni, "
             "(SELECT LIST(e.sEmlEMail, ', ') FROM TEML_EMAIL e WHERE e.iAnaId = %1) sEmail")
      .arg(person);
}

// The use of contacts the family lists are made for (reference row of TTET_TIPIEMLTEL).
constexpr int useSchoolCommunications = 1;

}  // namespace

QString PersonsIn(const QString &field, int count) {
  QStringList names;
  for (int i = 0; i < count; ++i) names << QStringLiteral(":iAnaId%1").arg(i);
  if (names.isEmpty()) return QStringLiteral("(1 = 0)");
  return QStringLiteral("(%1 IN (%2))").arg(field, names.join(QStringLiteral(", ")));
}

// The persons chosen lead, their placements and classes found by key: the live class (the view's own rows) is
// joined as a table, the view after it only for its texts.
QString Certificati(const QString &persons) {
  return QStringLiteral(
             "SELECT a.iAnaId, a.sAnaCognome, a.sAnaNome, a.dAnaNascita, a.sAnaCodFiscale, %1 sLuogoNascita, "
             "v.sClsDesc, v.sAcsLDesc, v.sSezSDesc, v.sIndLDesc, v.sClsAnnoScol, dow.sDowLDesc sIstituto, "
             "sed.sSedMecCod, sed.sSedNomLDesc, cap.sCapValue sSedeCap, %2 sSedeComune, scom.sComDesc sLuogo "
             "FROM TANA_ANAGRAFICHE a "
             "JOIN TSIT_SITUAZIONI sit ON sit.iAnaId = a.iAnaId "
             "JOIN TCLSPST cp ON cp.iClsPstId = sit.iClsPstId AND cp.dDelete IS NULL "
             "JOIN TCLS_CLASSI k ON k.iClsId = cp.iClsId AND k.dDelete IS NULL "
             "JOIN TANS_ANNISCOLAST ans ON k.dStart BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine "
             "LEFT JOIN VCLS_CLASSI v ON v.iClsId = k.iClsId "
             "LEFT JOIN VDOW_DATAOWNER dow ON dow.iDwgId = v.iDwgId "
             "LEFT JOIN VSED_SEDI sed ON sed.iDwgSedId = v.iDwgSedId "
             "LEFT JOIN TCOMCAP sc ON sc.iComCapId = sed.iComCapId LEFT JOIN TCAP cap ON cap.iCapId = sc.iCapId "
             "LEFT JOIN TSRPC ssr ON ssr.iSrpcId = sc.iSrpcId %3"
             "LEFT JOIN TSRPC bsr ON bsr.iSrpcId = a.iSrpcId %4"
             "WHERE sit.iSitOrdine = 1 AND ans.iAnsId = :iAnsId AND a.dDelete IS NULL AND %5 "
             "ORDER BY a.sAnaCognome, a.sAnaNome, a.iAnaId")
      .arg(placeText(QStringLiteral("bcom"), QStringLiteral("bpro"), QStringLiteral("bsta")),
           placeText(QStringLiteral("scom"), QStringLiteral("spro"), QStringLiteral("ssta")),
           place(QStringLiteral("ssr"), QStringLiteral("scom"), QStringLiteral("spro"), QStringLiteral("ssta")),
           place(QStringLiteral("bsr"), QStringLiteral("bcom"), QStringLiteral("bpro"), QStringLiteral("bsta")),
           persons);
}

QString Scheda(const QString &persons) {
  return QStringLiteral(
             "SELECT a.iAnaId, a.sAnaCognome, a.sAnaNome, a.dAnaNascita, a.sAnaCodFiscale, %1 sLuogoNascita, "
             "sex.sSexLDesc, vom.sVomDesc, CASE a.lAnaConsPrivacy WHEN 1 THEN 'sì' ELSE 'no' END sPrivacy "
             "FROM TANA_ANAGRAFICHE a LEFT JOIN TSEX_SESSO sex ON sex.iSexId = a.iSexId "
             "LEFT JOIN TVOM_VIVOMORTO vom ON vom.iVomId = a.iVomId LEFT JOIN TSRPC bsr ON bsr.iSrpcId = a.iSrpcId %2"
             "WHERE a.dDelete IS NULL AND %3 ORDER BY a.sAnaCognome, a.sAnaNome, a.iAnaId")
      .arg(placeText(QStringLiteral("bcom"), QStringLiteral("bpro"), QStringLiteral("bsta")),
           place(QStringLiteral("bsr"), QStringLiteral("bcom"), QStringLiteral("bpro"), QStringLiteral("bsta")),
           persons);
}

QString SchedaCategorie(const QString &persons) {
  return QStringLiteral(
             "SELECT ac.iAnaId, cag.sCagSDescZefro, ac.sAnaCagCode FROM TANACAG ac "
             "JOIN TCAG_ANACATEG cag ON cag.iCagId = ac.iCagId WHERE cag.dDelete IS NULL AND %1 "
             "ORDER BY ac.iAnaId, cag.iCagId")
      .arg(persons);
}

// Of the addresses in force, the latest of each type (the one started last).
QString SchedaIndirizzi(const QString &persons) {
  return QStringLiteral(
             "SELECT x.iAnaId, x.sLocSDesc, x.sAbtIndirizzo, x.sCapValue, x.sLocalita, x.sFraQuaDesc FROM ("
             "SELECT anaabt.iAnaId, loc.iLocId, loc.sLocSDesc, abt.sAbtIndirizzo, cap.sCapValue, %1 sLocalita, "
             "fra.sFraQuaDesc, ROW_NUMBER() OVER (PARTITION BY anaabt.iAnaId, abtloc.iLocId ORDER BY abtloc.dStart "
             "DESC NULLS LAST, abtloc.iAbtLocId DESC) iRecente "
             "FROM TABTLOC abtloc JOIN TANAABT anaabt ON anaabt.iAnaAbtId = abtloc.iAnaAbtId "
             "JOIN TLOC_LOCAZIONI loc ON loc.iLocId = abtloc.iLocId JOIN TABT_ABITAZ abt ON abt.iAbtId = anaabt.iAbtId "
             "LEFT JOIN TCOMCAP comcap ON comcap.iComCapId = abt.iComCapId "
             "LEFT JOIN TCAP cap ON cap.iCapId = comcap.iCapId "
             "LEFT JOIN TFRAQUA fra ON fra.iFraQuaId = comcap.iFraQuaId "
             "LEFT JOIN TSRPC srpc ON srpc.iSrpcId = comcap.iSrpcId %2"
             "WHERE %3 AND %4 AND %5 AND loc.dDelete IS NULL AND %6) x "
             "WHERE x.iRecente = 1 ORDER BY x.iAnaId, x.iLocId")
      .arg(placeText(QStringLiteral("com"), QStringLiteral("pro"), QStringLiteral("sta")),
           place(QStringLiteral("srpc"), QStringLiteral("com"), QStringLiteral("pro"), QStringLiteral("sta")),
           live(QStringLiteral("abtloc")), live(QStringLiteral("anaabt")), live(QStringLiteral("abt")), persons);
}

QString SchedaParenti(const QString &persons) {
  return QStringLiteral(
             "SELECT g.iAnaId, p.sAnaCognome, p.sAnaNome, gpt.sGptSDesc, "
             "CASE WHEN pta.iPtaId = 1 THEN 'sì' ELSE 'no' END sPotesta, "
             "CASE WHEN tut.iTutId = 1 THEN 'sì' ELSE 'no' END sTutore, %1 "
             "FROM TANAGPT g JOIN TANA_ANAGRAFICHE p ON p.iAnaId = g.iAnaId_P "
             "LEFT JOIN TGPT_GRADOPARENT gpt ON gpt.iGptId = g.iGptId "
             "LEFT JOIN TANAPTA pta ON pta.iAnaGptId = g.iAnaGptId AND (pta.dEnd IS NULL OR pta.dEnd >= CURRENT_DATE) "
             "LEFT JOIN TANATUT tut ON tut.iAnaGptId = g.iAnaGptId AND (tut.dEnd IS NULL OR tut.dEnd >= CURRENT_DATE) "
             "WHERE %2 AND %3 ORDER BY g.iAnaId, g.iGptId, p.sAnaCognome, p.sAnaNome")
      .arg(allContacts(QStringLiteral("p.iAnaId")), liveRelation(QStringLiteral("g"), QStringLiteral("p")), persons);
}

QString SchedaTelefoni(const QString &persons) {
  return QStringLiteral(
             "SELECT t.iAnaId, t.sTelTelefono, t.sTelDescr, tnc.sTncDesc, (SELECT LIST(tet.sTetSDesc, ', ') FROM "
             "TTETTEL u JOIN TTET_TIPIEMLTEL tet ON tet.iTetId = u.iTetId WHERE u.iTelId = t.iTelId) sUsi "
             "FROM TTEL_TELEFONO t LEFT JOIN TTNC_TELNUMCAT tnc ON tnc.iTncId = t.iTncId WHERE %1 "
             "ORDER BY t.iAnaId, t.iTelId")
      .arg(persons);
}

QString SchedaEmail(const QString &persons) {
  return QStringLiteral(
             "SELECT e.iAnaId, e.sEmlEMail, (SELECT LIST(tet.sTetSDesc, ', ') FROM TTETEML u JOIN TTET_TIPIEMLTEL tet "
             "ON tet.iTetId = u.iTetId WHERE u.iEmlId = e.iEmlId) sUsi FROM TEML_EMAIL e WHERE %1 "
             "ORDER BY e.iAnaId, e.iEmlId")
      .arg(persons);
}

QString SchedaCittadinanze(const QString &persons) {
  return QStringLiteral(
             "SELECT c.iAnaId, COALESCE(sta.sStaCittLDesc, sta.sStaLDesc) sStaCittLDesc FROM TANACITT c JOIN TSTA_STATI sta ON sta.iStaId = c.iStaId "
             "WHERE %1 ORDER BY c.iAnaId, c.iAnaCittId")
      .arg(persons);
}

QString Classi() {
  return QStringLiteral(
      "SELECT v.iClsId, v.sClsDesc, v.sClsAnnoScol, sed.sSedMecCod, v.sIndLDesc FROM VCLS_CLASSI v "
      "JOIN VSED_SEDI sed ON sed.iDwgSedId = v.iDwgSedId "
      "JOIN TANS_ANNISCOLAST ans ON v.dStart_Cls BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine "
      "WHERE v.iDwgId = :iDwgId AND ans.iAnsId = :iAnsId ORDER BY v.iClsOrdine, v.sClsDesc");
}

QString AlunniClassi() {
  return QStringLiteral(
      "SELECT cp.iClsId, a.iAnaId, a.sAnaCognome, a.sAnaNome, a.dAnaNascita FROM TSIT_SITUAZIONI sit "
      "JOIN TCLSPST cp ON cp.iClsPstId = sit.iClsPstId AND cp.dDelete IS NULL "
      "JOIN VCLS_CLASSI v ON v.iClsId = cp.iClsId "
      "JOIN TANS_ANNISCOLAST ans ON v.dStart_Cls BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine "
      "JOIN TANA_ANAGRAFICHE a ON a.iAnaId = sit.iAnaId "
      "WHERE sit.iSitOrdine = 1 AND v.iDwgId = :iDwgId AND ans.iAnsId = :iAnsId AND a.dDelete IS NULL "
      "ORDER BY cp.iClsId, a.sAnaCognome, a.sAnaNome, a.iAnaId");
}

// The relatives of the year's pupils, read from the pupils (each once): a condition "IN (the pupils)" on the
// relations would look the year's pupils up again for every relation of the registry.
QString GenitoriAlunni() {
  return QStringLiteral(
             "SELECT g.iAnaId, p.sAnaCognome, p.sAnaNome, gpt.sGptSDesc, %1 "
             "FROM (SELECT DISTINCT y.iAnaId FROM (%3) y) pupils "
             "JOIN TANAGPT g ON g.iAnaId = pupils.iAnaId JOIN TANA_ANAGRAFICHE p ON p.iAnaId = g.iAnaId_P "
             "LEFT JOIN TGPT_GRADOPARENT gpt ON gpt.iGptId = g.iGptId "
             "WHERE %2 ORDER BY g.iAnaId, g.iGptId, p.sAnaCognome, p.sAnaNome")
      .arg(contactsForUse(QStringLiteral("p.iAnaId"), useSchoolCommunications),
           liveRelation(QStringLiteral("g"), QStringLiteral("p")), pupilsOfYear());
}

QString Personale() {
  return QStringLiteral(
             "SELECT a.iAnaId, a.sAnaCognome, a.sAnaNome, ac.sAnaCagCode, dct.sDctLDesc, "
             "CASE per.iStabPerId WHEN 1 THEN 'sì' ELSE 'no' END sInServizio, %1 "
             "FROM TANAPER_PERSONALE per JOIN TANACAG ac ON ac.iAnaCagId = per.iAnaCagId AND ac.iCagId = 3 "
             "JOIN TANA_ANAGRAFICHE a ON a.iAnaId = ac.iAnaId LEFT JOIN TDCT_DOCENTEATA dct ON dct.iDctId = per.iDctId "
             "WHERE per.iDwgId IN (SELECT d.iDwgId FROM TDWG_DATAOWNERGRP mine JOIN TDWG_DATAOWNERGRP d ON "
             "d.iDowId_P = mine.iDowId_P AND (d.iDwgId = mine.iDwgId OR d.iDowId IS NULL) WHERE mine.iDwgId = :iDwgId) "
             "AND a.dDelete IS NULL "
             "ORDER BY dct.iDctCodice, a.sAnaCognome, a.sAnaNome, a.iAnaId")
      .arg(allContacts(QStringLiteral("a.iAnaId")));
}

QString DatiMancanti() {
  const QString address = QStringLiteral(
                              "EXISTS (SELECT 1 FROM TABTLOC abtloc JOIN TANAABT anaabt ON anaabt.iAnaAbtId = "
                              "abtloc.iAnaAbtId JOIN TABT_ABITAZ abt ON abt.iAbtId = anaabt.iAbtId WHERE anaabt.iAnaId = "
                              "a.iAnaId AND %1 AND %2 AND %3)")
                              .arg(live(QStringLiteral("abtloc")), live(QStringLiteral("anaabt")),
                                   live(QStringLiteral("abt")));
  const QString guardian =
      QStringLiteral(
          "EXISTS (SELECT 1 FROM TANAGPT g JOIN TANA_ANAGRAFICHE p ON p.iAnaId = g.iAnaId_P WHERE g.iAnaId = a.iAnaId "
          "AND %1 AND (EXISTS (SELECT 1 FROM TANAPTA pta WHERE pta.iAnaGptId = g.iAnaGptId AND pta.iPtaId = 1 AND "
          "(pta.dEnd IS NULL OR pta.dEnd >= CURRENT_DATE)) OR EXISTS (SELECT 1 FROM TANATUT tut WHERE tut.iAnaGptId = "
          "g.iAnaGptId AND tut.iTutId = 1 AND (tut.dEnd IS NULL OR tut.dEnd >= CURRENT_DATE))))")
          .arg(liveRelation(QStringLiteral("g"), QStringLiteral("p")));
  return QStringLiteral(
             "SELECT x.sClsDesc, x.sAnaCognome, x.sAnaNome, x.dAnaNascita, x.sAnaCagCode, "
             "TRIM(BOTH ',' FROM TRIM(CASE WHEN x.lCodFiscale = 0 THEN 'codice fiscale, ' ELSE '' END || "
             "CASE WHEN x.lLuogo = 0 THEN 'luogo di nascita, ' ELSE '' END || "
             "CASE WHEN x.lIndirizzo = 0 THEN 'indirizzo, ' ELSE '' END || "
             "CASE WHEN x.lTutore = 0 THEN 'genitore o tutore' ELSE '' END)) sMancano FROM ("
             "SELECT v.iClsOrdine, v.sClsDesc, a.iAnaId, a.sAnaCognome, a.sAnaNome, a.dAnaNascita, ac.sAnaCagCode, "
             "CASE WHEN COALESCE(TRIM(a.sAnaCodFiscale), '') = '' THEN 0 ELSE 1 END lCodFiscale, "
             "CASE WHEN a.iSrpcId IS NULL THEN 0 ELSE 1 END lLuogo, "
             "CASE WHEN %1 THEN 1 ELSE 0 END lIndirizzo, CASE WHEN %2 THEN 1 ELSE 0 END lTutore "
             "FROM TSIT_SITUAZIONI sit JOIN TCLSPST cp ON cp.iClsPstId = sit.iClsPstId AND cp.dDelete IS NULL "
             "JOIN VCLS_CLASSI v ON v.iClsId = cp.iClsId "
             "JOIN TANS_ANNISCOLAST ans ON v.dStart_Cls BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine "
             "JOIN TANA_ANAGRAFICHE a ON a.iAnaId = sit.iAnaId "
             "LEFT JOIN TANACAG ac ON ac.iAnaId = a.iAnaId AND ac.iCagId = 1 "
             "WHERE sit.iSitOrdine = 1 AND v.iDwgId = :iDwgId AND ans.iAnsId = :iAnsId AND a.dDelete IS NULL) x "
             "WHERE x.lCodFiscale = 0 OR x.lLuogo = 0 OR x.lIndirizzo = 0 OR x.lTutore = 0 "
             "ORDER BY x.iClsOrdine, x.sClsDesc, x.sAnaCognome, x.sAnaNome, x.iAnaId")
      .arg(address, guardian);
}

}  // namespace qpaURptQueryText
