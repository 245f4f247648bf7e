#include "registry/data/qpaDDBQueries.h"

namespace qpaDDBQueries {

const QString AnsCurrent = QStringLiteral(
    "SELECT ANS.iAnsID, ANS.dAnsInizio, ANS.dAnsFine, ANS.iAnsValore, ANS.dAnsZefroInizio, "
    "ANS.dAnsZefroFine, ANS.sAnsNote FROM TAns_AnniScolast ANS WHERE ANS.iAnsValore LIKE :iAnsValore");

const QString AnaCA = QStringLiteral(
    "SELECT ana.ianaid FROM tana_anagrafiche ana WHERE (ana.ianaid = :iAnaID)");

const QString AnaAbt = QStringLiteral(
    "SELECT anaabt.ianaabtid, anaabt.ianaid, abtloc.iabtlocid, loc.ilocid, abt.iabtid, comcap.icomcapid, "
    "srpc.isrpcid, srpc.istaid, fraqua.ifraquaID, cap.icapID, loc.slocsdesc, abt.sabtindirizzo, "
    "com.scomdesc, stacom.scomstadesc AS sComProv, nullcom.scomstadesc AS sComune, srpc.ssrpccodcata, "
    "pro.sprosigla, cap.scapvalue, fraqua.sfraquadesc, sta.sstaldesc, NULL as TheEnd FROM tabtloc abtloc "
    "INNER JOIN tanaabt anaabt ON anaabt.ianaabtid = abtloc.ianaabtid INNER JOIN tloc_locazioni loc ON "
    "loc.ilocid = abtloc.ilocid LEFT JOIN tabt_abitaz abt ON abt.iabtid = anaabt.iabtid LEFT JOIN tcomcap "
    "comcap ON comcap.icomcapid = abt.icomcapid LEFT JOIN tsrpc srpc ON srpc.isrpcid = comcap.isrpcid "
    "LEFT JOIN tcap cap ON cap.icapid = comcap.icapid LEFT JOIN tfraqua fraqua ON fraqua.ifraquaid = "
    "comcap.ifraquaid LEFT JOIN tpro_province pro ON pro.iproid = srpc.iproid LEFT JOIN tsta_stati sta ON "
    "sta.istaid = srpc.istaid LEFT JOIN tcom_comuni com ON com.icomid = srpc.icomid, "
    "pzfl_comsta(sta.sstaldesc, pro.sprosigla, com.scomdesc) stacom, pzfl_comsta(sta.sstaldesc, null, "
    "com.scomdesc) nullcom WHERE (anaabt.ianaid = :ianaid) ORDER BY loc.slocsdesc DESC");

const QString AnaCAg = QStringLiteral(
    "SELECT ANACAG.IANACAGID, ANACAG.SANACAGCODE, ANACAG.IANAID, ANACAG.ICAGID, CAG.scagsdesczefro FROM "
    "TANACAG ANACAG INNER JOIN TCAG_ANACATEG CAG ON (CAG.ICAGID = ANACAG.ICAGID) WHERE (ANACAG.IANAID = "
    ":iAnaID) ORDER BY CAG.scagsdesczefro");

const QString AnaEMail = QStringLiteral(
    "SELECT eml.iemlid, eml.semlemail, ( SELECT slista FROM PQPA_GET_EMLSVC(eml.iemlid,NULL,2) ) AS "
    "sEmlSvc FROM teml_email eml WHERE (eml.ianaid = :iAnaID)");

const QString AnaGpt = QStringLiteral(
    "SELECT anagpt.IANAGPTID, anagpt.IANAID, anagpt.IANAID_P, anapta.IANAPTAID, anatut.IANATUTID, "
    "gpt.IGPTID, tut.ITUTID, pta.IPTAID, CASE tut.ITUTID WHEN 1 THEN 'SI' ELSE '' END AS \"sXTut\", CASE "
    "pta.IPTAID WHEN 1 THEN 'SI' ELSE '' END AS \"sXPta\", gen.SANACOGNOME AS sAnaCognome, gen.SANANOME "
    "AS sAnaNome, gen.DANANASCITA AS dAnaNascita, gen.LANACONSPRIVACY, gen.SANAPWPERT, gpt.SGPTSDESC, "
    "tut.STUTDESC, pta.SPTALDESC, gen.IVOMID, vom.SVOMDESC, 0 AS iProfessione_1, 0 AS iProfessione_2, 0 "
    "AS TheEnd FROM TANAGPT anagpt INNER JOIN TANA_ANAGRAFICHE gen ON gen.IANAID = anagpt.IANAID_P LEFT "
    "JOIN TVOM_VIVOMORTO vom ON vom.IVOMID = gen.IVOMID LEFT JOIN TGPT_GRADOPARENT gpt ON gpt.IGPTID = "
    "anagpt.igptid LEFT JOIN TANAPTA anapta ON anagpt.IANAGPTID = anapta.ianagptid LEFT JOIN "
    "tpta_patriapotesta pta ON pta.IPTAID = anapta.iptaid LEFT JOIN tanatut anatut ON anagpt.IANAGPTID = "
    "anatut.ianagptid LEFT JOIN ttut_tutorato tut ON tut.ITUTID = anatut.itutid WHERE (anagpt.IANAID = "
    ":iAnaId) AND (anagpt.DEND IS NULL) AND (anapta.DEND IS NULL) AND (anatut.DEND IS NULL)");

const QString AnaTel = QStringLiteral(
    "SELECT TEL.ITELID, TEL.ITNCID, TEL.STELTELEFONO, TEL.STELDESCR, TNC.STNCDESC, ( SELECT slista FROM "
    "PQPA_GET_TELSVC(TEL.ITELID,NULL,2) ) AS sTelSvc FROM TTEL_TELEFONO TEL LEFT OUTER JOIN "
    "TTNC_TELNUMCAT TNC ON ( (tnc.ITNCID = tel.ITNCID) OR ((TEL.ITNCID IS NULL) AND (TNC.ITNCID = 1) ) ) "
    "WHERE (TEL.ianaid = :iAnaId)");

const QString AnaCitt = QStringLiteral(
    "SELECT ANACITT.IANACITTID, STA.ISTAID, STA.SSTACITTLDESC, STA.SSTACITTSDESC FROM TANACITT ANACITT "
    "LEFT JOIN TSTA_STATI STA ON (ANACITT.ISTAID = STA.ISTAID) WHERE ANACITT.IANAID = :IANAID");

const QString AnaPrf = QStringLiteral(
    "SELECT AP.IANAPRFID, AP.IANAID, PLP.IPRFLEGPRFID, PLP.IPRFID FROM TANAPRF AP LEFT JOIN TPRFLEGPRF "
    "PLP ON (AP.IPRFLEGPRFID = PLP.IPRFLEGPRFID) LEFT JOIN TPRF_PROFESSIONI PRF ON (PLP.IPRFID = "
    "PRF.IPRFID) WHERE AP.IANAID = :IANAID");

const QString AnaTsd = QStringLiteral(
    "SELECT AD.IANATSDID, AD.IANAID, TLT.ITSDLEGTSDID, TLT.ITSDID FROM TANATSD AD LEFT JOIN TTSDLEGTSD "
    "TLT ON (AD.ITSDLEGTSDID = TLT.ITSDLEGTSDID) LEFT JOIN TTSD_TITOLOSTUDI TSD ON (TLT.ITSDID = "
    "TSD.ITSDID) WHERE AD.IANAID = :IANAID");

const QString AnaSons = QStringLiteral(
    "SELECT ac.SANACAGCODE, ana.SANACOGNOME || ' ' || ana.SANANOME sananomecogn, ana.DANANASCITA, ag.IANAGPTID FROM "
    "TANAGPT ag INNER JOIN TANA_ANAGRAFICHE ana on (ag.IANAID = ana.IANAID) INNER JOIN TANA_ANAGRAFICHE "
    "pana on (ag.IANAID_P = pana.IANAID) INNER JOIN TANACAG ac on (ana.IANAID = ac.IANAID) WHERE "
    "(ag.IANAID_P = :ianaid) AND (ac.ICAGID = 1)");

// The relation of a child seen from the parent's side: removing it lets the parent be deleted.
const QStringList AnaSonsDelete = {
    "DELETE FROM tanapta WHERE (iAnaGptID = :IANAGPTID)",
    "DELETE FROM tanatut WHERE (iAnaGptID = :IANAGPTID)",
    "DELETE FROM TANAGPT WHERE iAnaGptID = :IANAGPTID",
};

const QString InsertAnaCag = QStringLiteral(
    "INSERT INTO TANACAG (iAnaCagId, sAnaCagCode, iAnaId, iCagId) VALUES (:ZFGENID, :sAnaCagCode, "
    ":iAnaId, :iCagId )");

const QStringList AnaBaseInsert = {
    "INSERT INTO TANA_ANAGRAFICHE ( iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSrpcId, sAnaCodFiscale, "
    "iVomID, iIOCtrlCode, sAnaCognomeNomeIdx, iSexID, lAnaConsPrivacy, SANAPWPERT, dModified ) VALUES ( "
    ":ZFGENID, :sAnaCognome, :sAnaNome, :dAnaNascita, :iSrpcId, :sAnaCodFiscale, :iVomID, :iIOCtrlCode, "
    ":sAnaCognomeNomeIdx, :iSexID, :lAnaConsPrivacy, :SANAPWPERT, :dModified )",
    InsertAnaCag,
    "INSERT INTO TANASTC (iAnaStcId, iAnaId, iStcSexId) VALUES (:ZFGENID, :iAnaId, :iStcSexId )",
    "INSERT INTO TANAPER_PERSONALE (IANAPERID, IANACAGID, IDWGID, ISTABPERID, ISTABVEGAID) VALUES "
    "(:ZFGENID,:IANACAGID, :IDWGID, 1, 1)",
    "INSERT INTO TACOM_COMPENSI (IACOMID, IANAPERID, IANFID, ISTABID ) VALUES (:ZFGENID, :IANAPERID, "
    ":IANFID, 1)",
};

const QStringList AnaBaseUpdate = {
    "UPDATE TANA_ANAGRAFICHE SET sAnaCognome = :sAnaCognome, sAnaNome = :sAnaNome, dAnaNascita = "
    ":dAnaNascita, iSrpcId = :iSrpcId, sAnaCodFiscale = :sAnaCodFiscale, iVomID = :iVomID, iIOCtrlCode = "
    ":iIOCtrlCode, sAnaCognomeNomeIdx = :sAnaCognomeNomeIdx, iSexID = :iSexID, lAnaConsPrivacy = "
    ":lAnaConsPrivacy, SANAPWPERT = :SANAPWPERT, dModified = :dModified WHERE (iAnaId = :ZFCURRID)",
    "UPDATE TANACAG SET sAnaCagCode = :sAnaCagCode, iCagId = :iCagId WHERE (iAnaCagId = :iAnaCagID)",
    "INSERT INTO TANASTC (iAnaStcId, iAnaId, iStcSexId) VALUES (:ZFGENID, :iAnaId, :iStcSexId )",
    "UPDATE TANASTC SET iStcSexId = :iStcSexId WHERE (iAnaStcId = :iAnaStcId)",
};

const QStringList AnaBaseDelete = {
    "DELETE FROM TTEL_TELEFONO WHERE iAnaID = :ZFCURRID",
    "DELETE FROM TEML_EMAIL WHERE iAnaID = :ZFCURRID",
    "DELETE FROM tanapta x WHERE x.ianagptid IN ( SELECT anagpt.ianagptid FROM tanagpt anagpt WHERE "
    "(anagpt.ianaid like :ZFCURRID) )",
    "DELETE FROM tanatut x WHERE x.ianagptid IN ( SELECT anagpt.ianagptid FROM tanagpt anagpt WHERE "
    "(anagpt.ianaid like :ZFCURRID) )",
    "DELETE FROM TANAGPT WHERE iAnaID = :ZFCURRID",
    "DELETE FROM TANACLSCON WHERE iAnaID = :ZFCURRID",
    "DELETE FROM TANAPER_PERSONALE WHERE IANACAGID =:IANACAGID",
    "DELETE FROM TANAGRP WHERE iAnaID = :ZFCURRID",
    "DELETE FROM TANACAG WHERE iAnaID = :ZFCURRID",
    "DELETE FROM TANAREL WHERE iAnaID = :ZFCURRID",
    "DELETE FROM TANAGRE WHERE iAnaID = :ZFCURRID",
    "DELETE FROM TANACITT WHERE iAnaID = :ZFCURRID",
    "DELETE FROM tabtloc x WHERE x.ianaabtid IN ( SELECT anaabt.ianaabtid FROM tanaabt anaabt WHERE "
    "(anaabt.ianaid LIKE :ZFCURRID) )",
    "DELETE FROM TANAABT WHERE iAnaID = :ZFCURRID",
    "DELETE FROM TANASTC WHERE iAnaID = :ZFCURRID",
    "DELETE FROM TANATSD WHERE iAnaID = :ZFCURRID",
    "DELETE FROM TANAPRF WHERE iAnaID = :ZFCURRID",
    "DELETE FROM TANASCHMTR WHERE iAnaID = :ZFCURRID",
    "DELETE FROM TANA_ANAGRAFICHE WHERE iAnaID = :ZFCURRID",
};

const QStringList AnaAbtInsert = {
    "INSERT INTO TAbt_Abitaz (iAbtID, iComCapID, sAbtIndirizzo, dStart ) VALUES (:ZFGENID, :iComCapID, "
    ":sAbtIndirizzo, :dStart )",
    "INSERT INTO TAnaAbt (iAnaAbtID, iAbtID, iAnaID, dStart ) VALUES (:ZFGENID, :iAbtID, :iAnaID, :dStart "
    ")",
    "INSERT INTO TAbtLoc (iAbtLocID, iLocID, iAnaAbtID, dStart ) VALUES (:ZFGENID, :iLocID, :iAnaAbtID, "
    ":dStart )",
};

const QStringList AnaAbtUpdate = {
    "UPDATE TAbt_Abitaz SET sAbtIndirizzo = :sAbtIndirizzo, iComCapID = :iComCapID WHERE ( iAbtID = "
    ":iAbtID )",
    "UPDATE TAnaAbt SET iAbtID = :iAbtID WHERE ( iAnaAbtID = :iAnaAbtID )",
};

const QStringList AnaAbtDelete = {
    "DELETE FROM TAbtLoc xxx WHERE xxx.iabtlocid = :iabtlocid",
    "DELETE FROM TAbtLoc x WHERE x.iabtlocid IN ( SELECT ABTLOC.iabtlocid FROM TAbtLoc ABTLOC INNER JOIN "
    "TAnaAbt ANAABT ON ANAABT.ianaabtid = ABTLOC.ianaabtid INNER JOIN TAbt_Abitaz ABT ON ABT.iabtid = "
    "ANAABT.iabtid WHERE ( 1 = :DeleteExtend ) AND (ABT.iabtid = :iabtid) AND (ABTLOC.ilocid LIKE "
    ":ilocid) )",
    "DELETE FROM TANAABT x WHERE x.ianaabtid IN ( SELECT anaabt.ianaabtid FROM tanaabt anaabt LEFT JOIN "
    "tabtloc abtloc ON anaabt.ianaabtid = abtloc.ianaabtid WHERE (abtloc.ianaabtid IS NULL) )",
    "DELETE FROM tabt_abitaz x WHERE x.iabtid IN ( SELECT abt.iabtid FROM tabt_abitaz abt LEFT JOIN "
    "tanaabt anaabt ON abt.iabtid = anaabt.iabtid WHERE (anaabt.iabtid IS NULL) )",
};

// A staff category added on the category page brings its staff row, as for a new member of staff.
const QStringList AnaCAgInsert = {
    InsertAnaCag,
    "INSERT INTO TANAPER_PERSONALE (IANAPERID, IANACAGID, IDWGID, ISTABPERID, ISTABVEGAID) VALUES "
    "(:ZFGENID,:IANACAGID, :IDWGID, 1, 1)",
};

// The staff row of a category row goes with it (cascade).
const QStringList AnaCAgDelete = {
    "DELETE FROM TANACAG WHERE (iAnaCagID = :ZFCURRID)",
};

const QStringList AnaEMailInsert = {
    "INSERT INTO teml_email ( iEmlID, iAnaID, sEmlEMail ) VALUES ( :ZFGENID, :iAnaID, :sEmlEmail )",
};

const QStringList AnaEMailUpdate = {
    "UPDATE teml_email SET sEmlEMail = :sEmlEmail WHERE ( iEmlID = :ZFCURRID )",
};

const QStringList AnaEMailDelete = {
    "DELETE FROM teml_email WHERE ( iEmlID = :ZFCURRID )",
};

const QStringList AnaGptInsert = {
    "INSERT INTO TANA_ANAGRAFICHE ( iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSrpcId, sAnaCodFiscale, "
    "iVomID, iIOCtrlCode, sAnaCognomeNomeIdx, iSexID, lAnaConsPrivacy, SANAPWPERT, dModified ) VALUES ( "
    ":ZFGENID, :sAnaCognome, :sAnaNome, :dAnaNascita, :iSrpcId, :sAnaCodFiscale, :iVomID, :iIOCtrlCode, "
    ":sAnaCognomeNomeIdx, :iSexID, :lAnaConsPrivacy, :SANAPWPERT, :dModified )",
    "UPDATE TANA_ANAGRAFICHE SET sAnaCognome = :sAnaCognome, sAnaNome = :sAnaNome, dAnaNascita = "
    ":dAnaNascita, iIOCtrlCode = :iIOCtrlCode, sAnaCognomeNomeIdx = :sAnaCognomeNomeIdx, iVomID = "
    ":iVomID, iSexID = :iSexID, lAnaConsPrivacy = :lAnaConsPrivacy, SANAPWPERT = :SANAPWPERT, dModified = "
    ":dModified WHERE (iAnaId = :iAnaID)",
    InsertAnaCag,
    "INSERT INTO TAnaGpt (iAnaGptID, iAnaID, iAnaID_P, iGptID ) VALUES (:ZFGENID, :iAnaID, :iAnaID_P, "
    ":iGptID )",
    "INSERT INTO TAnaPta (iAnaPtaID, iPtaID, iAnaGptID ) VALUES (:ZFGENID, :iPtaID, :iAnaGptID )",
    "UPDATE TAnaPta SET iPtaID = :iPtaID WHERE ( iAnaPtaID = :iAnaPtaID )",
    "INSERT INTO TAnaTut (iAnaTutID, iTutID, iAnaGptID ) VALUES (:ZFGENID, :iTutID, :iAnaGptID )",
    "UPDATE TAnaTut SET iTutID = :iTutID WHERE ( iAnaTutID = :iAnaTutID )",
};

const QStringList AnaGptUpdate = {
    "INSERT INTO TANA_ANAGRAFICHE ( iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSrpcId, sAnaCodFiscale, "
    "iVomID, iIOCtrlCode, sAnaCognomeNomeIdx, iSexID, lAnaConsPrivacy, SANAPWPERT, dModified ) VALUES ( "
    ":ZFGENID, :sAnaCognome, :sAnaNome, :dAnaNascita, :iSrpcId, :sAnaCodFiscale, :iVomID, :iIOCtrlCode, "
    ":sAnaCognomeNomeIdx, :iSexID, :lAnaConsPrivacy, :SANAPWPERT, :dModified )",
    "UPDATE TANA_ANAGRAFICHE SET sAnaCognome = :sAnaCognome, sAnaNome = :sAnaNome, dAnaNascita = "
    ":dAnaNascita, iIOCtrlCode = :iIOCtrlCode, sAnaCognomeNomeIdx = :sAnaCognomeNomeIdx, iVomID = "
    ":iVomID, iSexID = :iSexID, lAnaConsPrivacy = :lAnaConsPrivacy, SANAPWPERT = :SANAPWPERT, dModified = "
    ":dModified WHERE (iAnaId = :iAnaID)",
    InsertAnaCag,
    "UPDATE TAnaGpt SET iAnaID_P = :iAnaID_P, iGptID = :iGptID WHERE ( iAnaGptID = :ZFCURRID )",
    "INSERT INTO TAnaPta (iAnaPtaID, iPtaID, iAnaGptID ) VALUES (:ZFGENID, :iPtaID, :iAnaGptID )",
    "UPDATE TAnaPta SET iPtaID = :iPtaID WHERE ( iAnaPtaID = :iAnaPtaID )",
    "INSERT INTO TAnaTut (iAnaTutID, iTutID, iAnaGptID ) VALUES (:ZFGENID, :iTutID, :iAnaGptID )",
    "UPDATE TAnaTut SET iTutID = :iTutID WHERE ( iAnaTutID = :iAnaTutID )",
};

const QStringList AnaGptDelete = {
    "DELETE FROM tanapta WHERE (iAnaGptID = :ZFCURRID)",
    "DELETE FROM tanatut WHERE (iAnaGptID = :ZFCURRID)",
    "DELETE FROM TANAGPT WHERE iAnaGptID = :ZFCURRID",
};

const QStringList AnaTelInsert = {
    "INSERT INTO TTel_Telefono ( iTelID, iAnaID, sTelTelefono, sTelDescr, iTncID ) VALUES ( :ZFGENID, "
    ":iAnaID, :sTelTelefono, :sTelDescr, :iTncID )",
};

const QStringList AnaTelUpdate = {
    "UPDATE TTel_Telefono SET sTelTelefono = :sTelTelefono, sTelDescr = :sTelDescr, iTncID = :iTncID "
    "WHERE ( iTelID = :iTelID )",
};

const QStringList AnaTelDelete = {
    "DELETE FROM TTel_Telefono WHERE ( iTelID = :iTelID )",
};

const QStringList AnaCittInsert = {
    "INSERT INTO TANACITT (IANACITTID, IANAID, ISTAID, DSTART) VALUES (:ZFGENID, :IANAID, :ISTAID, "
    "'0001/01/01')",
};

const QStringList AnaCittUpdate = {
    "UPDATE TANACITT SET ISTAID=:ISTAID WHERE IANACITTID=:ZFCURRID",
};

const QStringList AnaCittDelete = {
    "DELETE FROM TANACITT WHERE (IANACITTID = :ZFCURRID)",
};

const QStringList AnaPrfInsert = {
    "INSERT INTO TANAPRF (IANAPRFID, IPRFLEGPRFID, IANAID, DSTART) VALUES (:ZFGENID, :IPRFLEGPRFID, "
    ":IANAID, '0001/01/01')",
};

const QStringList AnaPrfUpdate = {
    "UPDATE TANAPRF SET IPRFLEGPRFID = :IPRFLEGPRFID WHERE IANAPRFID = :ZFCURRID",
};

const QStringList AnaTsdInsert = {
    "INSERT INTO TANATSD (IANATSDID, ITSDLEGTSDID, IANAID, DSTART) VALUES (:ZFGENID, :ITSDLEGTSDID, "
    ":IANAID, '0001/01/01')",
};

const QStringList AnaTsdUpdate = {
    "UPDATE TANATSD SET ITSDLEGTSDID = :ITSDLEGTSDID WHERE IANATSDID = :ZFCURRID",
};

QString PersonLookup(const QString &condition) {
  return QStringLiteral(
             "SELECT ana.ianaid, ana.sanacognome, ana.sananome, ana.dananascita, ana.isrpcid, srpc.ssrpccodcata, "
             "com.scomdesc\n"
             "FROM tana_anagrafiche    ana\n"
             "LEFT JOIN tsrpc       srpc ON srpc.isrpcid = ana.isrpcid\n"
             "LEFT JOIN tcom_comuni  com ON com.icomid = srpc.icomid\n"
             "WHERE ") +
         condition;
}

const QString PersonByData = QStringLiteral(
    "(ana.sanacognome = :sAnaCognome)\nAND (ana.sananome = :sAnaNome)\nAND (ana.dananascita = :dAnaNascita)");

const QString PersonByKey = QStringLiteral("(ana.ianaid = :iAnaId)");

const QString CountCagCode = QStringLiteral(
    "SELECT COUNT(*) AS Numero FROM TANACAG WHERE (sAnaCagCode = :sAnaCagCode) AND (iCagID = :iCagID)");

const QString OtherPerson = QStringLiteral(" AND (iAnaID <> :iAnaID)");

const QString UpdateCodFiscale =
    QStringLiteral("UPDATE TAna_Anagrafiche SET sAnaCodFiscale = :sAnaCodFiscale WHERE iAnaID = :iAnaID");

}  // namespace qpaDDBQueries
