#include "classes/data/qpcUQueryText.h"

namespace qpcUQueryText {

const char *const MaterieSelect =
    "SELECT TMat.iMatId, TMat.sMatLDesc, TMat.sMatSDesc, TMat.sMatCodUser, TMat.sMatCodMin, TMat.sMatCodZefro, "
    "TMatRma.iMatId_p, TMat.iAdiId, TMat.sMatLinguaStra, TMat.iCldId, TMat.dDelete, TMat.iLocked "
    "FROM TMat_Materie TMat INNER JOIN TMatRma TMatRma ON (TMatRma.iMatId = TMat.iMatId AND TMatRma.dDelete IS NULL) "
    "WHERE (TMat.dDelete IS NULL) ORDER BY TMat.sMatLDesc";
const char *const MaterieInsert =
    "INSERT INTO TMat_Materie (iMatId, sMatLDesc, sMatSDesc, sMatCodUser, sMatCodMin, sMatCodZefro, iAdiId, "
    "sMatLinguaStra, iCldId, iLocked) VALUES (:ZFGENID, :sMatLDesc, :sMatSDesc, :sMatCodUser, :sMatCodMin, "
    ":sMatCodZefro, :iAdiId, :sMatLinguaStra, :iCldId, :iLocked)";
const char *const MaterieRmaInsert =
    "INSERT INTO TMatRma (iMatRmaId, iMatId, iMatId_p) VALUES(:ZFGENID, :iMatId, :iMatId_p)";
const char *const MaterieUpdate =
    "UPDATE TMat_Materie SET sMatLDesc = :sMatLDesc, sMatSDesc = :sMatSDesc, sMatCodUser = :sMatCodUser, "
    "sMatCodMin = :sMatCodMin, sMatCodZefro = :sMatCodZefro, iAdiId = :iAdiId, sMatLinguaStra = :sMatLinguaStra, "
    "iCldId = :iCldId WHERE iMatId = :ZFCURRID";
const char *const MaterieRmaUpdate = "UPDATE TMatRma SET iMatId_p = :iMatId_p WHERE iMatId = :ZFCURRID";
const char *const MaterieRmaDelete = "DELETE FROM TMatRma WHERE iMatId = :ZFCURRID";
const char *const MaterieDelete = "DELETE FROM TMat_Materie WHERE iMatId = :ZFCURRID";
// The live plans that list a subject in a live row, by name.
const char *const MateriePianiUsers =
    "SELECT DISTINCT TPst.sPstLDesc FROM TMatRmaPst TMatRmaPst INNER JOIN TMatRma TMatRma ON (TMatRma.iMatRmaId = "
    "TMatRmaPst.iMatRmaId) INNER JOIN TPst_PianiStudio TPst ON (TPst.iPstId = TMatRmaPst.iPstId AND TPst.dDelete IS "
    "NULL) WHERE TMatRma.iMatId = :iMatId AND TMatRmaPst.dDelete IS NULL ORDER BY TPst.sPstLDesc";

// The weekly total sums exactly the rows the plan's subject list shows, with the hours it shows for them.
const char *const PianiStudioSelect =
    "SELECT TPst.iPstId, TPst.sPstLDesc, TPst.sPstSDesc, TPst.iIndId, TPst.dDelete, ( SELECT SUM(TOan.iOanSettimanali) "
    "FROM TMatRmaPst TMatRmaPst INNER JOIN TMatRma TMatRma ON (TMatRma.iMatRmaId = TMatRmaPst.iMatRmaId AND "
    "TMatRma.dDelete IS NULL) INNER JOIN TMat_Materie TMat ON (TMat.iMatId = TMatRma.iMatId AND TMat.dDelete IS NULL) "
    "INNER JOIN TOan_OreAn TOan ON (TOan.iOanId = TMatRmaPst.iOanId AND TOan.dDelete IS NULL) "
    "WHERE TMatRmaPst.iPstId = TPst.iPstId AND TMatRmaPst.dDelete IS NULL ) iPstTotOreSett "
    "FROM TPst_PianiStudio TPst WHERE (TPst.dDelete IS NULL) ORDER BY TPst.sPstLDesc";
const char *const PianiMaterieSelect =
    "SELECT TMatRmaPst.iMatRmaPstId, TMatRmaPst.iPstId, TMatRmaPst.iMatRmaId, TMatRmaPst.iMatRmaPstOrdine, "
    "TMatRmaPst.iOanId, TMatRmaPst.iAdiId, TMatRmaPst.iMatRmaPstnInseg, TMatRmaPst.iCmaId, TMatRmaPst.iTstUstId, "
    "TMatRmaPst.iMatRmaPstInMedia, TMat.sMatLDesc, TOan.iOanSettimanali FROM TMatRmaPst TMatRmaPst "
    "INNER JOIN TMatRma TMatRma ON (TMatRma.iMatRmaId = TMatRmaPst.iMatRmaId AND TMatRma.dDelete IS NULL) "
    "INNER JOIN TMat_Materie TMat ON (TMat.iMatId = TMatRma.iMatId AND TMat.dDelete IS NULL) "
    "LEFT OUTER JOIN TOan_OreAn TOan ON (TOan.iOanId = TMatRmaPst.iOanId AND TOan.dDelete IS NULL) "
    "WHERE (TMatRmaPst.iPstId = :iPstId) AND (TMatRmaPst.dDelete IS NULL) ORDER BY TMatRmaPst.iMatRmaPstOrdine";
const char *const PianiMaterieInsert =
    "INSERT INTO TMatRmaPst (iMatRmaPstId, iPstId, iMatRmaId, iMatRmaPstOrdine, iOanId, iAdiId, iMatRmaPstnInseg, "
    "iCmaId, iTstUstId, iMatRmaPstInMedia) VALUES (:ZFGENID, :iPstId, :iMatRmaId, :iMatRmaPstOrdine, :iOanId, "
    ":iAdiId, :iMatRmaPstnInseg, :iCmaId, :iTstUstId, :iMatRmaPstInMedia)";
// A changed or removed plan subject reaches the assignments of the classes that use the plan now: live links, school
// years not ended, and not a subject the class still lists in another live row, of this plan or of another of its
// plans. Past years keep theirs.
const char *const PianiMaterieCMDUpdate =
    "UPDATE TClsMatAna SET iMatId = (SELECT TMatRma1.iMatId FROM TMatRma TMatRma1 WHERE TMatRma1.iMatRmaId = "
    ":iMatRmaId) WHERE (TClsMatAna.iClsId IN (SELECT TClsPst.iClsId FROM TClsPst TClsPst INNER JOIN "
    "TCls_Classi TCls ON (TCls.iClsId = TClsPst.iClsId) INNER JOIN TAns_AnniScolast TAns ON (TCls.dStart BETWEEN "
    "TAns.dAnsZefroInizio AND TAns.dAnsZefroFine) WHERE TClsPst.iPstId = :iPstId AND TClsPst.dDelete IS NULL AND "
    "TAns.dAnsZefroFine >= CURRENT_DATE) ) AND (TClsMatAna.iMatId IN (SELECT TMatRma2.iMatId "
    "FROM TMatRma TMatRma2 WHERE TMatRma2.iMatRmaId = :iOldiMatRmaId) ) AND NOT EXISTS (SELECT 1 FROM TClsPst "
    "TClsPstO INNER JOIN TMatRmaPst TMatRmaPstO ON (TMatRmaPstO.iPstId = TClsPstO.iPstId AND TMatRmaPstO.dDelete IS "
    "NULL) INNER JOIN TMatRma TMatRmaO "
    "ON (TMatRmaO.iMatRmaId = TMatRmaPstO.iMatRmaId) WHERE TClsPstO.iClsId = TClsMatAna.iClsId AND TClsPstO.dDelete IS "
    "NULL AND TMatRmaPstO.iMatRmaPstId <> :ZFCURRID AND TMatRmaO.iMatId = TClsMatAna.iMatId)";
const char *const PianiMaterieUpdate =
    "UPDATE TMatRmaPst SET iMatRmaId = :iMatRmaId, iOanId = :iOanId, iAdiId = :iAdiId, iMatRmaPstnInseg = "
    ":iMatRmaPstnInseg, iCmaId = :iCmaId, iTstUstId = :iTstUstId, iMatRmaPstInMedia = :iMatRmaPstInMedia "
    "WHERE iMatRmaPstId = :ZFCURRID";
const char *const PianiMaterieCMDDelete =
    "DELETE FROM TClsMatAna WHERE (TClsMatAna.iClsId IN (SELECT TClsPst.iClsId FROM TClsPst TClsPst INNER JOIN "
    "TCls_Classi TCls ON (TCls.iClsId = TClsPst.iClsId) INNER JOIN TAns_AnniScolast TAns ON (TCls.dStart BETWEEN "
    "TAns.dAnsZefroInizio AND TAns.dAnsZefroFine) WHERE TClsPst.iPstId = :iPstId AND TClsPst.dDelete IS NULL AND "
    "TAns.dAnsZefroFine >= CURRENT_DATE) ) AND (TClsMatAna.iMatId IN (SELECT TMatRma.iMatId "
    "FROM TMatRma WHERE TMatRma.iMatRmaId = :iMatRmaId) ) AND NOT EXISTS (SELECT 1 FROM TClsPst TClsPstO "
    "INNER JOIN TMatRmaPst TMatRmaPstO ON (TMatRmaPstO.iPstId = TClsPstO.iPstId AND TMatRmaPstO.dDelete IS NULL) "
    "INNER JOIN TMatRma TMatRmaO "
    "ON (TMatRmaO.iMatRmaId = TMatRmaPstO.iMatRmaId) WHERE TClsPstO.iClsId = TClsMatAna.iClsId AND TClsPstO.dDelete IS "
    "NULL AND TMatRmaPstO.iMatRmaPstId <> :ZFCURRID AND TMatRmaO.iMatId = TClsMatAna.iMatId)";
const char *const PianiMaterieDelete = "DELETE FROM TMatRmaPst WHERE iMatRmaPstId = :ZFCURRID";
// Every save of a plan's subject rows locks the plan first, so two users cannot both add the same subject.
const char *const PianiMaterieLockPlan = "SELECT iPstId FROM TPst_PianiStudio WHERE iPstId = :iPstId WITH LOCK";
// Another live row of the plan with the same subject (not the row being saved), with the subject's name.
const char *const PianiMaterieSameSubject =
    "SELECT FIRST 1 TMat.sMatLDesc FROM TMatRmaPst TMatRmaPst INNER JOIN TMatRma TMatRma ON (TMatRma.iMatRmaId = "
    "TMatRmaPst.iMatRmaId) INNER JOIN TMat_Materie TMat ON (TMat.iMatId = TMatRma.iMatId) WHERE TMatRmaPst.iPstId = "
    ":iPstId AND TMatRmaPst.dDelete IS NULL AND TMatRmaPst.iMatRmaPstId <> :iMatRmaPstId AND TMatRma.iMatId = "
    "(SELECT TMatRmaN.iMatId FROM TMatRma TMatRmaN WHERE TMatRmaN.iMatRmaId = :iMatRmaId)";
const char *const OrderPianiMaterie =
    "UPDATE TMatRmaPst SET iMatRmaPstOrdine = :iMatRmaPstOrdine WHERE iMatRmaPstId = :iMatRmaPstId";

const char *const IndirizziSelect =
    "SELECT TInd.iIndId, TInd.sIndLDesc, TInd.sIndSDesc, TInd.sIndCodMin, TInd.sIndCod, Tind.iDplId, TInd.dDelete, "
    "TInd.iLocked, TInd.dInsert FROM TInd_Indirizzo TInd WHERE (TInd.dDelete IS NULL) AND (TInd.iIndId > 1000000) "
    "ORDER BY TInd.sIndLDesc";

const char *const ClassiSelect =
    "SELECT TCls.iClsId, TCls.iAcsId, TCls.iSezId, TCls.iIndId, TCls.iDwgSedId, TCls.iSpzId, TCls.iClsOrdine, "
    "TCls.iDwgId, TCls.dStart, TCls.dEnd, TCls.dDelete, TCls.dInsert, TAcs.sAcsSDesc, TSez.sSezLDesc, "
    "TInd.sIndLDesc, VSed.sSedMecCod, TSpz.sSpzSperim, TSpz.sSpzSpecial FROM TCls_Classi TCls "
    "INNER JOIN TAns_AnniScolast TAns ON (TCls.dStart BETWEEN TAns.dAnsZefroInizio AND TAns.dAnsZefroFine) "
    "INNER JOIN TAcs_AnniCorso TAcs ON (TAcs.iAcsId = TCls.iAcsId) INNER JOIN TSez_Sezioni TSez ON (TSez.iSezId = "
    "TCls.iSezId) INNER JOIN TInd_Indirizzo TInd ON (TInd.iIndId = TCls.iIndId) INNER JOIN VSed_Sedi VSed ON "
    "(VSed.iDwgSedId = TCls.iDwgSedId) LEFT JOIN TSpz_SpecSper TSpz ON (TSpz.iSpzId = TCls.iSpzId) "
    "WHERE (TCls.dDelete IS NULL) AND (TCls.iDwgId = :iDwgId) AND (TAns.iAnsId = :iAnsId) ORDER BY TCls.iClsOrdine";
const char *const ClassiInsert =
    "INSERT INTO TCls_Classi (iClsId, iAcsId, iSezId, iIndId, iDwgSedId, iSpzId, iClsOrdine, iDwgId, dStart, dEnd, "
    "dInsert) VALUES (:ZFGENID, :iAcsId, :iSezId, :iIndId, :iDwgSedId, :iSpzId, :iClsOrdine, :iDwgId, :dStart, "
    ":dEnd, :ZFCURRDATETIME )";
const char *const ClassiUpdate =
    "UPDATE TCls_Classi SET iAcsId = :iAcsId, iSezId = :iSezId, iIndId = :iIndId, iDwgSedId = :iDwgSedId, "
    "iSpzId = :iSpzId WHERE iClsId = :ZFCURRID";
// A class is deleted logically: its key may still be named by rows kept for the record.
const char *const ClassiDelete =
    "UPDATE TCls_Classi SET dDelete = :ZFCURRDATETIME WHERE iClsId = :ZFCURRID AND dDelete IS NULL";
const char *const ClassiReferences =
    "SELECT (SELECT COUNT(*) FROM TSit_Situazioni TSit INNER JOIN TClsPst TClsPst ON (TClsPst.iClsPstId = "
    "TSit.iClsPstId) WHERE TClsPst.iClsId = :iClsId), (SELECT COUNT(*) FROM TClsMatAna TClsMatAna WHERE "
    "TClsMatAna.iClsId = :iClsId AND TClsMatAna.dDelete IS NULL) FROM RDB$DATABASE";
const char *const OrderClassi = "UPDATE TCls_Classi SET iClsOrdine = :iClsOrdine WHERE iClsId = :iClsId";
const char *const ClassiPianiSelect =
    "SELECT TClsPst.iClsPstId, TClsPst.iPstId, TClsPst.iClsId, TClsPst.dStart, TClsPst.dEnd, TClsPst.dDelete, "
    "TClsPst.dInsert, TPst.sPstLDesc FROM TClsPst TClsPst INNER JOIN TPst_PianiStudio TPst ON (TPst.iPstId = "
    "TClsPst.iPstId) WHERE (TClsPst.iClsId = :iClsId) AND (TClsPst.dDelete IS NULL) ORDER BY TPst.sPstLDesc";
const char *const ClassiPianiInsert =
    "INSERT INTO TClsPst (iClsPstId, iPstId, iClsId, dStart, dEnd, dInsert) VALUES(:ZFGENID, :iPstId, :iClsId, "
    ":dStart, :dEnd, :ZFCURRDATETIME)";
// Pupils' curriculum rows name the link, so a detached plan stays in the table, marked deleted.
const char *const ClassiPianiDelete =
    "UPDATE TClsPst SET dDelete = :ZFCURRDATETIME WHERE iClsPstId = :ZFCURRID AND dDelete IS NULL";
const char *const ClassiPianiReferences = "SELECT COUNT(*) FROM TSit_Situazioni WHERE iClsPstId = :iClsPstId";

const char *const CMDMaterieSelect =
    "SELECT DISTINCT VMatPst.iMatId, VMatPst.sMatLDesc FROM VMatPst VMatPst INNER JOIN TClsPst TClsPst ON "
    "(TClsPst.iPstId = VMatPst.iPstId AND TClsPst.dDelete IS NULL) WHERE (TClsPst.iClsId = :iClsId) "
    "ORDER BY VMatPst.iMatRmaPstOrdine";
const char *const CMDDocentiSelect =
    "SELECT TClsMatAna.iClsMatAnaId, TClsMatAna.iAnaId, TAna.sAnaCognome, TAna.sAnaNome, TClsMatAna.dStart, "
    "TClsMatAna.dEnd, TClsMatAna.dDelete, TClsMatAna.iClsMatAnaOre, TClsMatAna.lClsMatAnaCoord, "
    "TClsMatAna.lClsMatAnaComp, TClsMatAna.iMatID_I FROM TClsMatAna TClsMatAna INNER JOIN TAna_Anagrafiche TAna ON "
    "(TAna.iAnaId = TClsMatAna.iAnaId AND TAna.dDelete IS NULL) INNER JOIN TAns_AnniScolast TAns ON "
    "(TClsMatAna.dStart BETWEEN TAns.dAnsZefroInizio AND TAns.dAnsZefroFine) WHERE (TClsMatAna.dDelete IS NULL) AND "
    "(TClsMatAna.iClsId = :iClsId) AND (TClsMatAna.iMatId = :iMatId) AND (TAns.iAnsId = :iAnsId) "
    "ORDER BY TAna.sAnaCognome, TAna.sAnaNome";
const char *const CMDDocentiInsert =
    "INSERT INTO TClsMatAna (iClsMatAnaId, iMatId, iClsId, iAnaId, dStart, dEnd, iClsMatAnaOre, lClsMatAnaCoord, "
    "lClsMatAnaComp, iMatID_I ) VALUES (:ZFGENID, :iMatId, :iClsId, :iAnaId, :dStart, :dEnd, :iClsMatAnaOre, "
    ":lClsMatAnaCoord, :lClsMatAnaComp, :iMatID_I )";

// An assignment is corrected in place (teacher, hours, coordinator, co-presence, end date) and removed logically.
const char *const CMDDocentiUpdate =
    "UPDATE TClsMatAna SET iAnaId = :iAnaId, iClsMatAnaOre = :iClsMatAnaOre, lClsMatAnaCoord = :lClsMatAnaCoord, "
    "lClsMatAnaComp = :lClsMatAnaComp, iMatID_I = :iMatID_I, dEnd = :dEnd WHERE iClsMatAnaId = :ZFCURRID AND dDelete "
    "IS NULL";
const char *const CMDDocentiDelete =
    "UPDATE TClsMatAna SET dDelete = :ZFCURRDATETIME WHERE iClsMatAnaId = :ZFCURRID AND dDelete IS NULL";
// The other coordinators of a class (another person, another assignment), each with the subject.
const char *const CMDDocentiCoordinatori =
    "SELECT TClsMatAna.iAnaId, TAna.sAnaCognome || ' ' || TAna.sAnaNome, TMat.sMatLDesc FROM TClsMatAna TClsMatAna "
    "INNER JOIN TAna_Anagrafiche TAna ON (TAna.iAnaId = TClsMatAna.iAnaId) INNER JOIN TMat_Materie TMat ON "
    "(TMat.iMatId = TClsMatAna.iMatId) WHERE TClsMatAna.iClsId = :iClsId AND TClsMatAna.dDelete IS NULL AND "
    "TClsMatAna.lClsMatAnaCoord = 1 AND TClsMatAna.iClsMatAnaId <> :iClsMatAnaId AND TClsMatAna.iAnaId <> :iAnaId";

// With the year's period, which the lesson dates must lie in.
const char *const AnniScolSelect =
    " SELECT VAns.iAnsId, VAns.dAnsInizio, VAns.dAnsFine, VAns.sAnsAnnoDesc, VAns.iAnsValore, VAns.dAnsZefroInizio, "
    "VAns.dAnsZefroFine FROM VAns_AnniScolast VAns";
const char *const AnniScolUpdate =
    " UPDATE TAns_AnniScolast SET dAnsInizio = :dAnsInizio, dAnsFine = :dAnsFine WHERE iAnsId = :ZFCURRID";

const char *const LookupAnniCorso =
    "SELECT TAcs.iAcsId, TAcs.sAcsSDesc, TAcs.sAcsLDesc, TAcs.iAcsAnnoCorso FROM TAcs_AnniCorso TAcs "
    "WHERE (##WHERE## AND TAcs.dDelete IS NULL) ORDER BY TAcs.iAcsId";
const char *const LookupSezioni =
    "SELECT TSez.iSezId, TSez.sSezLDesc FROM TSez_Sezioni TSez WHERE (##WHERE## AND TSez.dDelete IS NULL)";
const char *const LookupIndirizzi =
    "SELECT TInd.iIndId, TInd.sIndLDesc FROM TInd_Indirizzo TInd WHERE (##WHERE## AND TInd.dDelete IS NULL AND "
    "TInd.iIndId > 1000000)";
const char *const LookupSedi =
    "SELECT VSed.iDwgSedId, VSed.sSedMecCodSDesc, VSed.sSedMecCod, VSed.sSedNomLDesc, TCom.sComDesc, TPro.sProSigla "
    "FROM VSed_Sedi VSed LEFT OUTER JOIN TComCap TComCap ON (TComCap.iComCapId = VSed.iComCapId) LEFT OUTER JOIN "
    "TSrpc TSrpc ON (TSrpc.iSrpcId = TComCap.iSrpcId) LEFT OUTER JOIN TCom_Comuni TCom ON (TCom.iComId = "
    "TSrpc.iComId) LEFT OUTER JOIN TPro_Province TPro ON (TPro.iProId = TSrpc.iProId) INNER JOIN TAns_AnniScolast "
    "TAns ON ( (VSed.dStart_DwgSed <= TAns.dAnsZefroInizio) AND (TAns.dAnsZefroInizio <= VSed.dEnd_DwgSed) OR "
    "(VSed.dStart_DwgSed <= TAns.dAnsZefroInizio) AND (VSed.dEnd_DwgSed IS NULL) ) WHERE (##WHERE##) AND "
    "(VSed.iDwgId = %d) AND (TAns.iAnsId = %d)";
const char *const LookupSpecSper =
    "SELECT TSpz.iSpzId, TSpz.sSpzTipoScuola, TSpz.sSpzSpecial, TSpz.sSpzSperim, TSpz.sSpzDescr FROM TSpz_SpecSper "
    "TSpz INNER JOIN TAns_AnniScolast TAns ON ( (TSpz.dStart <= TAns.dAnsZefroInizio) AND (TSpz.dEnd >= "
    "TAns.dAnsZefroFine) OR (TSpz.dStart <= TAns.dAnsZefroInizio) AND (TSpz.dEnd IS NULL) ) WHERE (##WHERE##) AND "
    "(TAns.iAnsId = %d)";
const char *const LookupPianiStudio =
    "SELECT iPstId, sPstLDesc FROM TPst_PianiStudio WHERE (##WHERE## AND dDelete IS NULL)";
const char *const LookupDiplomi = "SELECT iDplId, sDplLDesc FROM TDpl_Diplomi WHERE ##WHERE##";
const char *const SearchSperTipiScuola =
    "SELECT DISTINCT 1 iSpzTipScuId, TSpz.sSpzTipoScuola FROM TSpz_SpecSper TSpz ORDER BY TSpz.sSpzTipoScuola";
const char *const SearchSperDefaultTipo =
    "SELECT VSed.sSedMecCod FROM VSed_Sedi VSed WHERE (VSed.dEnd_Sed IS NULL) AND (VSed.iDwgId = :iDwgId)";

}  // namespace qpcUQueryText
