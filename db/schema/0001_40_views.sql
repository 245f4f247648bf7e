/* Read-only views over school years, institutes, sites, classes and the
   subject rows of the study plans. Deleted rows (dDelete set) are left out. */

-- School years with their label, e.g. 2025/2026.
CREATE VIEW VANS_ANNISCOLAST (
    iAnsId, iAnsValore, dAnsZefroInizio, dAnsZefroFine, dAnsInizio, dAnsFine, sAnsNote, sAnsAnnoDesc
) AS
SELECT ans.iAnsId, ans.iAnsValore, ans.dAnsZefroInizio, ans.dAnsZefroFine, ans.dAnsInizio, ans.dAnsFine,
       ans.sAnsNote,
       CAST(ans.iAnsValore || '/' || (ans.iAnsValore + 1) AS VARCHAR(9))
FROM TANS_ANNISCOLAST ans;

/* Institutes: one row per group row. A main-institute row (iDowId NULL) takes
   the names of its main institute iDowId_P. The OtgDwg pair is the period in
   which both the data owner and its group row are valid (NULL end: open). */
CREATE VIEW VDOW_DATAOWNER (
    iDwgId, iDowId, iDowId_P, sDowLDesc, sDowSDesc,
    dStart_Dow, dEnd_Dow, dStart_Dwg, dEnd_Dwg, dStart_OtgDwg, dEnd_OtgDwg
) AS
SELECT dwg.iDwgId, dwg.iDowId, dwg.iDowId_P, dow.sDowLDesc, dow.sDowSDesc,
       dow.dStart, dow.dEnd, dwg.dStart, dwg.dEnd,
       CASE
           WHEN dow.dStart IS NULL THEN dwg.dStart
           WHEN dwg.dStart IS NULL THEN dow.dStart
           ELSE MAXVALUE(dow.dStart, dwg.dStart)
       END,
       CASE
           WHEN dow.dEnd IS NULL THEN dwg.dEnd
           WHEN dwg.dEnd IS NULL THEN dow.dEnd
           ELSE MINVALUE(dow.dEnd, dwg.dEnd)
       END
FROM TDWG_DATAOWNERGRP dwg
INNER JOIN TDOW_DATAOWNER dow ON dow.iDowId = COALESCE(dwg.iDowId, dwg.iDowId_P)
WHERE (dwg.dDelete IS NULL) AND (dow.dDelete IS NULL);

-- Sites of the institutes, with the period of the site itself (_Sed) and of
-- its assignment to the institute (_DwgSed).
CREATE VIEW VSED_SEDI (
    iDwgSedId, iSedId, iDwgId, sSedMecCod, sSedNomSDesc, sSedNomLDesc, sSedMecCodSDesc, iComCapId,
    dStart_Sed, dEnd_Sed, dStart_DwgSed, dEnd_DwgSed
) AS
SELECT dwgsed.iDwgSedId, sed.iSedId, dwgsed.iDwgId, sed.sSedMecCod, sed.sSedNomSDesc, sed.sSedNomLDesc,
       CAST(sed.sSedMecCod || COALESCE(' - ' || sed.sSedNomSDesc, '') AS VARCHAR(113)),
       sed.iComCapId,
       sed.dStart, sed.dEnd, dwgsed.dStart, dwgsed.dEnd
FROM TDWGSED dwgsed
INNER JOIN TSED_SEDI sed ON sed.iSedId = dwgsed.iSedId
WHERE (dwgsed.dDelete IS NULL) AND (sed.dDelete IS NULL);

-- Classes with their texts; sClsDesc is year of course and section, e.g. 1A.
CREATE VIEW VCLS_CLASSI (
    iClsId, iClsOrdine, iDwgId, iDwgSedId, dStart_Cls,
    sAcsLDesc, sAcsSDesc, iAcsAnnoCorso, sSezLDesc, sSezSDesc,
    sIndLDesc, sIndSDesc, sIndCodMin, sIndCod, sSpeDesc, sSpeCod,
    sClsAnnoScol, sClsDesc
) AS
SELECT cls.iClsId, cls.iClsOrdine, cls.iDwgId, cls.iDwgSedId, cls.dStart,
       acs.sAcsLDesc, acs.sAcsSDesc, acs.iAcsAnnoCorso, sez.sSezLDesc, sez.sSezSDesc,
       ind.sIndLDesc, ind.sIndSDesc, ind.sIndCodMin, ind.sIndCod, spe.sSpeDesc, spe.sSpeCod,
       ans.sAnsAnnoDesc,
       CAST(COALESCE(acs.sAcsSDesc, '') || COALESCE(sez.sSezSDesc, '') AS VARCHAR(20))
FROM TCLS_CLASSI cls
LEFT JOIN TACS_ANNICORSO acs ON acs.iAcsId = cls.iAcsId
LEFT JOIN TSEZ_SEZIONI sez ON sez.iSezId = cls.iSezId
LEFT JOIN TIND_INDIRIZZO ind ON ind.iIndId = cls.iIndId
LEFT JOIN TSPE_SPERIMENTAZ spe ON spe.iSpeId = ind.iSpeId
LEFT JOIN VANS_ANNISCOLAST ans ON cls.dStart BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine
WHERE cls.dDelete IS NULL;

/* Live subject rows of the study plans, with the subject and its main subject
   (_p) spelled out. The area is the plan row's, else the subject's. */
CREATE VIEW VMATPST (
    iPstId, iMatId, iMatRmaPstOrdine, iMatRmaPstnInseg, iTstUstId,
    sMatLDesc, sMatSDesc, sMatCodMin, sMatLDesc_p, sMatSDesc_p, sMatCodMin_p,
    sAdiLDesc, sAdiSDesc, sCmaDesc, sOanLDesc, iOanSettimanali, iOanAnnuali
) AS
SELECT mrp.iPstId, mat.iMatId, mrp.iMatRmaPstOrdine, mrp.iMatRmaPstnInseg, mrp.iTstUstId,
       mat.sMatLDesc, mat.sMatSDesc, mat.sMatCodMin, mat_p.sMatLDesc, mat_p.sMatSDesc, mat_p.sMatCodMin,
       adi.sAdiLDesc, adi.sAdiSDesc, cma.sCmaDesc, oan.sOanLDesc, oan.iOanSettimanali, oan.iOanAnnuali
FROM TMATRMAPST mrp
INNER JOIN TMATRMA rma ON rma.iMatRmaId = mrp.iMatRmaId
INNER JOIN TMAT_MATERIE mat ON mat.iMatId = rma.iMatId
LEFT JOIN TMAT_MATERIE mat_p ON mat_p.iMatId = rma.iMatId_p
LEFT JOIN TADI_AREEDISCIP adi ON adi.iAdiId = COALESCE(mrp.iAdiId, mat.iAdiId)
LEFT JOIN TCMA_CATEGMATERIA cma ON cma.iCmaId = mrp.iCmaId
LEFT JOIN TOAN_OREAN oan ON oan.iOanId = mrp.iOanId
WHERE (mrp.dDelete IS NULL) AND (rma.dDelete IS NULL) AND (mat.dDelete IS NULL);
