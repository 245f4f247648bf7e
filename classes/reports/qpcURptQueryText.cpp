#include "classes/reports/qpcURptQueryText.h"

namespace qpcURptQueryText {

// Live subjects only: neither the subject nor its link row removed.
QString Materie() {
  return QStringLiteral(
      "SELECT TMat.sMatLDesc, TMat.sMatSDesc, TMat.sMatCodMin, TMat_p.sMatLDesc sMatLDesc_p, "
      "TMat_p.sMatSDesc sMatSDesc_p, TMat_p.sMatCodMin sMatCodMin_p, TAdi.sAdiLDesc, TAdi.sAdiSDesc "
      "FROM TMatRma TMatRma INNER JOIN TMat_Materie TMat ON (TMat.iMatId = TMatRma.iMatId) "
      "INNER JOIN TMat_Materie TMat_p ON (TMat_p.iMatId = TMatRma.iMatId_p) "
      "LEFT OUTER JOIN TAdi_AreeDiscip TAdi ON (TAdi.iAdiId = TMat.iAdiId) "
      "WHERE TMatRma.dDelete IS NULL AND TMat.dDelete IS NULL ORDER BY TMat.sMatLDesc");
}

// The weekly total of a plan is the sum of the rows its subject list prints (VMatPst: live plan rows of live
// subjects with live link rows), so the two never disagree.
QString PianiStudio() {
  return QStringLiteral(
      "SELECT TPst.iPstId, TPst.sPstLDesc, TPst.sPstSDesc, (SELECT SUM(VMatPst.iOanSettimanali) "
      "FROM VMatPst VMatPst WHERE VMatPst.iPstId = TPst.iPstId) iPstTotOreSett "
      "FROM TPst_PianiStudio TPst WHERE TPst.dDelete IS NULL ORDER BY TPst.sPstLDesc");
}

QString MateriePst() {
  return QStringLiteral(
      "SELECT VMatPst.iMatRmaPstOrdine, VMatPst.iMatRmaPstnInseg, VMatPst.sMatLDesc, VMatPst.sMatSDesc, "
      "VMatPst.sMatCodMin, VMatPst.sMatLDesc_p, VMatPst.sMatSDesc_p, VMatPst.sMatCodMin_p, VMatPst.sAdiLDesc, "
      "VMatPst.sAdiSDesc, VMatPst.sCmaDesc, VMatPst.sOanLDesc, VMatPst.iOanSettimanali, VMatPst.iOanAnnuali, "
      "TTst.sTstLDesc, TTst.sTstSDesc, TUst.sUstLDesc, TUst.sUstSDesc FROM VMatPst VMatPst "
      "LEFT OUTER JOIN TTstUst TTstUst ON (TTstUst.iTstUstId = VMatPst.iTstUstId) "
      "LEFT OUTER JOIN TTst_TipoStanza TTst ON (TTst.iTstId = TTstUst.iTstId) "
      "LEFT OUTER JOIN TUst_UsoStanza TUst ON (TUst.iUstId = TTstUst.iUstId) "
      "WHERE VMatPst.iPstId = :iPstId ORDER BY VMatPst.iMatRmaPstOrdine");
}

QString Classi() {
  return QStringLiteral(
      "SELECT VCls.iClsId, VCls.iClsOrdine, VCls.sAcsLDesc, VCls.sAcsSDesc, VCls.iAcsAnnoCorso, VCls.sSezLDesc, "
      "VCls.sSezSDesc, VCls.sIndLDesc, VCls.sIndSDesc, VCls.sIndCodMin, VCls.sIndCod, VCls.sSpeDesc, VCls.sSpeCod, "
      "VSed.sSedMecCod, VCls.sClsAnnoScol, VCls.sClsDesc sClsSDesc, VCls.sClsDesc||' '||VSed.sSedMecCod sClsLDesc "
      "FROM VCls_Classi VCls INNER JOIN VSed_Sedi VSed ON (VSed.iDwgSedId = VCls.iDwgSedId) "
      "WHERE VCls.iDwgId = :iDwgId ORDER BY VCls.sClsAnnoScol, VCls.iClsOrdine");
}

QString ClassiPst() {
  return QStringLiteral(
      "SELECT TPst.iPstId, TPst.sPstLDesc, TPst.sPstSDesc, (SELECT SUM(VMatPst.iOanSettimanali) "
      "FROM VMatPst VMatPst WHERE VMatPst.iPstId = TPst.iPstId) iPstTotOreSett "
      "FROM TClsPst TClsPst INNER JOIN TPst_PianiStudio TPst ON (TPst.iPstId = TClsPst.iPstId) "
      "WHERE iClsId = :iClsId AND TClsPst.dDelete IS NULL ORDER BY TPst.sPstLDesc");
}

// Live assignments only (dDelete); an assignment that ended within its year (dEnd) is still part of the year's record.
QString ClsMat() {
  return QStringLiteral(
      "SELECT DISTINCT TMat.SMatLDesc, TMat.iMatId FROM TClsMatAna "
      "INNER JOIN TMat_Materie TMat ON (TMat.IMatId = TClsMatAna.IMatId) "
      "WHERE TMat.dDelete IS NULL AND TClsMatAna.dDelete IS NULL AND TClsMatAna.iClsId = :iClsId "
      "ORDER BY TMat.SMatLDesc");
}

QString ClsMatAna() {
  return QStringLiteral(
      "SELECT TAna.sAnaNome, TAna.sAnaCognome FROM TClsMatAna "
      "INNER JOIN TAna_Anagrafiche TAna ON (TAna.IAnaId = TClsMatAna.IAnaId) "
      "INNER JOIN TAnaCag ON (TAna.iAnaId=TAnaCag.iAnaId) WHERE TAna.dDelete IS NULL AND TClsMatAna.dDelete IS NULL "
      "AND TClsMatAna.iMatId = :iMatId AND TClsMatAna.iClsId = :iClsId AND TAnaCag.iCagId = 3 "
      "ORDER BY TAna.sAnaCognome");
}

// The staff persons still in the registry (a person removed from it is left out).
QString Ana() {
  return QStringLiteral(
      "SELECT TAna.sAnaNome,TAna.sAnaCognome,TAna.iAnaId FROM TAna_Anagrafiche TAna "
      "INNER JOIN TAnaCag ON (TAnaCag.iAnaId=TAna.iAnaId) WHERE TAnaCag.iCagId = 3 AND TAna.dDelete IS NULL "
      "ORDER BY TAna.sAnaCognome, TAna.sAnaNome, TAna.iAnaId");
}

// The live classes of the institute chosen in which the person has live assignments, with the school year and the
// site of each: a teacher's classes of several years and sites are told apart. The person's class keys come first
// and each class is looked up by its key: the view of the classes, joined whole, is read once per teacher.
QString AnaCls() {
  return QStringLiteral(
      "SELECT DISTINCT k.iClsId, CAST(COALESCE(TAcs.sAcsSDesc, '') || COALESCE(TSez.sSezSDesc, '') AS VARCHAR(20)) "
      "sClsDesc, VAns.sAnsAnnoDesc sClsAnnoScol, VSed.sSedMecCod "
      "FROM (SELECT DISTINCT a.iClsId FROM TClsMatAna a WHERE a.dDelete IS NULL AND a.iAnaId = :iAnaId) k "
      "INNER JOIN TCls_Classi TCls ON (TCls.iClsId = k.iClsId) "
      "INNER JOIN VSed_Sedi VSed ON (VSed.iDwgSedId = TCls.iDwgSedId) "
      "LEFT OUTER JOIN TAcs_AnniCorso TAcs ON (TAcs.iAcsId = TCls.iAcsId) "
      "LEFT OUTER JOIN TSez_Sezioni TSez ON (TSez.iSezId = TCls.iSezId) "
      "LEFT OUTER JOIN VAns_AnniScolast VAns ON (TCls.dStart BETWEEN VAns.dAnsZefroInizio AND VAns.dAnsZefroFine) "
      "WHERE TCls.dDelete IS NULL AND TCls.iDwgId = :iDwgId "
      "ORDER BY 3, 2, 4");
}

QString AnaClsMat() {
  return QStringLiteral(
      "SELECT TMat.sMatLDesc, TClsMatAna.iClsId FROM TClsMatAna "
      "INNER JOIN TMat_Materie TMat ON (TClsMatAna.iMatId = TMat.iMatId) WHERE TMat.dDelete IS NULL "
      "AND TClsMatAna.dDelete IS NULL AND TClsMatAna.iAnaId = :iAnaId AND TClsMatAna.iClsId = :iClsId "
      "ORDER BY TMat.sMatLDesc");
}

QString OreSettimanali() {
  return QStringLiteral(
      "SELECT TOan.sOanLDesc, TOan.sOanSDesc, TOan.iOanSettimanali, TOan.iOanAnnuali FROM TOan_OreAn TOan "
      "WHERE TOan.dDelete IS NULL ORDER BY TOan.iOanSettimanali");
}

QString AreeDisciplinari() {
  return QStringLiteral(
      "SELECT TAdi.sAdiLDesc, TAdi.sAdiSDesc FROM TAdi_AreeDiscip TAdi WHERE TAdi.dDelete IS NULL "
      "ORDER BY TAdi.sAdiLDesc");
}

QString AnniCorso() {
  return QStringLiteral(
      "SELECT TAcs.sAcsLDesc, TAcs.sAcsSDesc, TAcs.iAcsAnnoCorso FROM TAcs_AnniCorso TAcs WHERE TAcs.dDelete IS NULL "
      "ORDER BY TAcs.sAcsSDesc");
}

QString Sezioni() {
  return QStringLiteral(
      "SELECT TSez.sSezLDesc, TSez.sSezSDesc FROM TSez_Sezioni TSez WHERE TSez.dDelete IS NULL "
      "ORDER BY TSez.sSezLDesc");
}

QString Sperimentazioni() {
  return QStringLiteral(
      "SELECT TSpe.sSpeDesc, TSpe.sSpeCod FROM TSpe_Sperimentaz TSpe WHERE TSpe.dDelete IS NULL "
      "ORDER BY TSpe.sSpeDesc");
}

QString Indirizzi() {
  return QStringLiteral(
      "SELECT TInd.sIndLDesc, TInd.sIndSDesc, TInd.sIndCodMin, TInd.sIndCod, TSpe.sSpeDesc, TSpe.sSpeCod "
      "FROM TInd_Indirizzo TInd LEFT OUTER JOIN TSpe_Sperimentaz TSpe ON (TSpe.iSpeId = TInd.iSpeId) "
      "WHERE TInd.dDelete IS NULL ORDER BY TInd.sIndLDesc");
}

QString ClassiAnno() {
  return QStringLiteral(
      "SELECT VCls.iClsId, VCls.sClsDesc, VCls.sClsAnnoScol, VSed.sSedMecCod, VCls.sIndLDesc "
      "FROM VCls_Classi VCls INNER JOIN VSed_Sedi VSed ON (VSed.iDwgSedId = VCls.iDwgSedId) "
      "INNER JOIN TAns_AnniScolast TAns ON (VCls.dStart_Cls BETWEEN TAns.dAnsZefroInizio AND TAns.dAnsZefroFine) "
      "WHERE VCls.iDwgId = :iDwgId AND TAns.iAnsId = :iAnsId ORDER BY VCls.iClsOrdine, VCls.sClsDesc");
}

// The pupils whose current placement (iSitOrdine 1) is in the class: a pupil moved away is printed only where he is.
QString AlunniClasse() {
  return QStringLiteral(
      "SELECT TAna.iAnaId, TAna.sAnaCognome, TAna.sAnaNome, TAna.dAnaNascita, TAna.sAnaCodFiscale, "
      "TAnaCag.sAnaCagCode, "
      "COALESCE(TCom.sComDesc || COALESCE(' (' || TPro.sProSigla || ')', ''), TSta.sStaLDesc) sLuogoNascita "
      "FROM TSit_Situazioni TSit INNER JOIN TClsPst TClsPst ON (TClsPst.iClsPstId = TSit.iClsPstId) "
      "INNER JOIN TAna_Anagrafiche TAna ON (TAna.iAnaId = TSit.iAnaId) "
      "LEFT OUTER JOIN TAnaCag TAnaCag ON (TAnaCag.iAnaId = TAna.iAnaId AND TAnaCag.iCagId = 1) "
      "LEFT OUTER JOIN TSrpc TSrpc ON (TSrpc.iSrpcId = TAna.iSrpcId) "
      "LEFT OUTER JOIN TCom_Comuni TCom ON (TCom.iComId = TSrpc.iComId) "
      "LEFT OUTER JOIN TPro_Province TPro ON (TPro.iProId = TSrpc.iProId) "
      "LEFT OUTER JOIN TSta_Stati TSta ON (TSta.iStaId = TSrpc.iStaId) "
      "WHERE TClsPst.iClsId = :iClsId AND TClsPst.dDelete IS NULL AND TAna.dDelete IS NULL AND TSit.iSitOrdine = 1 "
      "ORDER BY TAna.sAnaCognome, TAna.sAnaNome, TAna.iAnaId");
}

// One line per subject of the class: the hours of every live plan of the class that lists it, against the live
// assignments of the subject, counted once however many plans list it.
QString ControlloOre() {
  return QStringLiteral(
      "SELECT x.sMatLDesc, x.iOrePiano, x.iOreDocenti, x.iOreCompresenza, x.iDocenti, "
      "CASE WHEN x.iDocenti = 0 THEN 'senza docente' "
      "     WHEN x.iOreDocenti < COALESCE(x.iOrePiano, 0) THEN 'ore in meno' "
      "     WHEN x.iOreDocenti > COALESCE(x.iOrePiano, 0) THEN 'ore in più' ELSE '' END sEsito "
      "FROM (SELECT p.iOrdine, p.sMatLDesc, p.iOrePiano, "
      "  (SELECT COALESCE(SUM(a.iClsMatAnaOre), 0) FROM TClsMatAna a WHERE a.iClsId = :iClsId "
      "     AND a.iMatId = p.iMatId AND a.dDelete IS NULL AND COALESCE(a.lClsMatAnaComp, 0) = 0) iOreDocenti, "
      "  (SELECT COALESCE(SUM(a.iClsMatAnaOre), 0) FROM TClsMatAna a WHERE a.iClsId = :iClsId "
      "     AND a.iMatId = p.iMatId AND a.dDelete IS NULL AND a.lClsMatAnaComp = 1) iOreCompresenza, "
      "  (SELECT COUNT(*) FROM TClsMatAna a WHERE a.iClsId = :iClsId AND a.iMatId = p.iMatId "
      "     AND a.dDelete IS NULL) iDocenti "
      "  FROM (SELECT VMatPst.iMatId, MIN(VMatPst.iMatRmaPstOrdine) iOrdine, MIN(VMatPst.sMatLDesc) sMatLDesc, "
      "          SUM(VMatPst.iOanSettimanali) iOrePiano "
      "        FROM TClsPst TClsPst INNER JOIN VMatPst VMatPst ON (VMatPst.iPstId = TClsPst.iPstId) "
      "        WHERE TClsPst.iClsId = :iClsId AND TClsPst.dDelete IS NULL GROUP BY VMatPst.iMatId) p) x "
      "ORDER BY x.iOrdine, x.sMatLDesc");
}

}  // namespace qpcURptQueryText
