/* Stored procedures: identifier counters, registry-code generators, contact
   uses and place labels of the registry, and the duplication of classes and
   study plans. */

CREATE EXCEPTION EZF_PARAMETRO_NON_VALIDO 'Parametro non valido';

SET TERM ^ ;

/* Next identifier of a table. The counter is advanced in an autonomous
   transaction, so a long save never keeps the counter row locked and two
   connections never receive the same value; a conflict with a concurrent
   caller is retried in a fresh transaction. The value is remembered for this
   connection (PYGETID). ICNTID is the increment, NULL for 1. Both
   EXECUTE PROCEDURE and SELECT return the one value issued. The caller's
   transaction must be read-write: the autonomous one shares its access mode. */
CREATE OR ALTER PROCEDURE PYSETGETID (STABLENAME VARCHAR(63), ICNTID INTEGER)
RETURNS (L_ICNTID INTEGER)
AS
DECLARE VARIABLE sName VARCHAR(63);
DECLARE VARIABLE iStep INTEGER;
DECLARE VARIABLE iAttempts INTEGER = 0;
DECLARE VARIABLE lIssued SMALLINT = 0;
DECLARE VARIABLE iContextSet INTEGER;
DECLARE VARIABLE dStarted TIMESTAMP;
DECLARE VARIABLE iLimitMs INTEGER;
BEGIN
    sName = UPPER(TRIM(STABLENAME));
    IF (COALESCE(sName, '') = '') THEN
        EXCEPTION EZF_PARAMETRO_NON_VALIDO 'Nome della tabella mancante';
    iStep = COALESCE(ICNTID, 1);
    IF (iStep < 1) THEN
        EXCEPTION EZF_PARAMETRO_NON_VALIDO 'Incremento non valido per la tabella ' || sName || ': ' || iStep;

    dStarted = CAST('NOW' AS TIMESTAMP);
    WHILE (lIssued = 0) DO
    BEGIN
        IN AUTONOMOUS TRANSACTION DO
        BEGIN
            UPDATE TCNT_CONTATORI SET ICNTVALUE = ICNTVALUE + :iStep
                WHERE SCNTTABLENAME = :sName
                RETURNING ICNTVALUE INTO :L_ICNTID;
            IF (ROW_COUNT = 0) THEN
            BEGIN
                L_ICNTID = iStep;
                INSERT INTO TCNT_CONTATORI (SCNTTABLENAME, ICNTVALUE) VALUES (:sName, :L_ICNTID);
            END
        END
        lIssued = 1;
        WHEN GDSCODE deadlock, GDSCODE lock_conflict, GDSCODE update_conflict,
             GDSCODE unique_key_violation, GDSCODE no_dup DO
        BEGIN
            iAttempts = iAttempts + 1;
            /* Retries are quick once the other holder has finished; a holder that keeps the counter past the
               caller's lock timeout ends the request, so the whole of it stays within that timeout. */
            IF (iLimitMs IS NULL) THEN
                SELECT CASE WHEN MON$LOCK_TIMEOUT > 0 THEN MON$LOCK_TIMEOUT * 1000 ELSE 0 END
                    FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION
                    INTO :iLimitMs;
            IF (iAttempts >= 100 OR (iLimitMs > 0 AND
                DATEDIFF(MILLISECOND FROM dStarted TO CAST('NOW' AS TIMESTAMP)) >= iLimitMs)) THEN
                EXCEPTION;
        END
    END

    iContextSet = RDB$SET_CONTEXT('USER_SESSION', 'ZFID_' || sName, L_ICNTID);
    SUSPEND;
END^

-- The identifier last issued to this connection for a table (NULL: none).
CREATE OR ALTER PROCEDURE PYGETID (STABLENAME VARCHAR(63))
RETURNS (ICNTID INTEGER)
AS
BEGIN
    ICNTID = CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZFID_' || UPPER(TRIM(COALESCE(STABLENAME, '')))) AS INTEGER);
    SUSPEND;
END^

/* The quoted identifier of a user generator, for dynamic SQL. The name must
   be an existing user generator; it is never put into a statement otherwise. */
CREATE OR ALTER PROCEDURE PYGENERATORIDENT (SYGENNAME VARCHAR(63))
RETURNS (SGENIDENT VARCHAR(130))
AS
DECLARE VARIABLE sName VARCHAR(63);
BEGIN
    sName = UPPER(TRIM(SYGENNAME));
    IF (NOT EXISTS (SELECT 1 FROM RDB$GENERATORS gen
                    WHERE gen.RDB$GENERATOR_NAME = :sName
                      AND COALESCE(gen.RDB$SYSTEM_FLAG, 0) = 0)) THEN
        EXCEPTION EZF_PARAMETRO_NON_VALIDO 'Generatore sconosciuto: ' || COALESCE(SYGENNAME, '(nessun nome)');
    SGENIDENT = '"' || REPLACE(sName, '"', '""') || '"';
END^

-- Next value of a named generator; IYGENVALUE is the increment, NULL for 1.
CREATE OR ALTER PROCEDURE PYSETGETGENID (SYGENNAME VARCHAR(63), IYGENVALUE INTEGER)
RETURNS (LOC_IYGENVALUE INTEGER)
AS
DECLARE VARIABLE sIdent VARCHAR(130);
BEGIN
    EXECUTE PROCEDURE PYGENERATORIDENT (SYGENNAME) RETURNING_VALUES :sIdent;
    EXECUTE STATEMENT ('SELECT GEN_ID(' || sIdent || ', CAST(? AS BIGINT)) FROM RDB$DATABASE')
        (COALESCE(IYGENVALUE, 1))
        INTO :LOC_IYGENVALUE;
END^

-- Sets a named generator to a value: its next value is the value + 1.
CREATE OR ALTER PROCEDURE PYSETGENID (SYGENNAME VARCHAR(63), IYGENVALUE INTEGER)
AS
DECLARE VARIABLE sIdent VARCHAR(130);
DECLARE VARIABLE iValue BIGINT;
BEGIN
    EXECUTE PROCEDURE PYGENERATORIDENT (SYGENNAME) RETURNING_VALUES :sIdent;
    IF (IYGENVALUE IS NULL) THEN
        EXCEPTION EZF_PARAMETRO_NON_VALIDO 'Valore mancante per il generatore ' || UPPER(TRIM(SYGENNAME));
    -- A generator step, unlike ALTER SEQUENCE, is not DDL and works inside the caller's transaction.
    EXECUTE STATEMENT ('SELECT GEN_ID(' || sIdent || ', CAST(? AS BIGINT) - GEN_ID(' || sIdent || ', 0)) FROM RDB$DATABASE')
        (IYGENVALUE)
        INTO :iValue;
END^

/* The uses of an e-mail address as one text, e.g. "Circolari, Documenti".
   ICAGID NULL: every use, else the uses of that category and of every
   category; IDESCTYPE 1: long descriptions, otherwise short ones. */
CREATE OR ALTER PROCEDURE PQPA_GET_EMLSVC (IEMLID INTEGER, ICAGID INTEGER, IDESCTYPE INTEGER)
RETURNS (SLISTA VARCHAR(2000))
AS
DECLARE VARIABLE sDesc VARCHAR(150);
BEGIN
    SLISTA = '';
    FOR SELECT CASE WHEN :IDESCTYPE = 1 THEN tet.sTetLDesc ELSE COALESCE(tet.sTetSDesc, tet.sTetLDesc) END
        FROM TTETEML teteml
        INNER JOIN TTET_TIPIEMLTEL tet ON tet.iTetId = teteml.iTetId
        WHERE (teteml.iEmlId = :IEMLID)
          AND ((:ICAGID IS NULL) OR (tet.iCagId IS NULL) OR (tet.iCagId = :ICAGID))
        ORDER BY 1
        INTO :sDesc
    DO
        IF (CHAR_LENGTH(SLISTA) + CHAR_LENGTH(sDesc) + 2 <= 2000) THEN
            SLISTA = IIF(SLISTA = '', sDesc, SLISTA || ', ' || sDesc);
    SUSPEND;
END^

-- The same for a telephone number.
CREATE OR ALTER PROCEDURE PQPA_GET_TELSVC (ITELID INTEGER, ICAGID INTEGER, IDESCTYPE INTEGER)
RETURNS (SLISTA VARCHAR(2000))
AS
DECLARE VARIABLE sDesc VARCHAR(150);
BEGIN
    SLISTA = '';
    FOR SELECT CASE WHEN :IDESCTYPE = 1 THEN tet.sTetLDesc ELSE COALESCE(tet.sTetSDesc, tet.sTetLDesc) END
        FROM TTETTEL tettel
        INNER JOIN TTET_TIPIEMLTEL tet ON tet.iTetId = tettel.iTetId
        WHERE (tettel.iTelId = :ITELID)
          AND ((:ICAGID IS NULL) OR (tet.iCagId IS NULL) OR (tet.iCagId = :ICAGID))
        ORDER BY 1
        INTO :sDesc
    DO
        IF (CHAR_LENGTH(SLISTA) + CHAR_LENGTH(sDesc) + 2 <= 2000) THEN
            SLISTA = IIF(SLISTA = '', sDesc, SLISTA || ', ' || sDesc);
    SUSPEND;
END^

/* A place as shown to users: the municipality with its province sign, e.g.
   "ROMA (RM)"; the bare municipality without a sign; the state without a
   municipality. NULL and blank count alike. */
CREATE OR ALTER PROCEDURE PZFL_COMSTA (SSTADESC VARCHAR(100), SPROSIGLA VARCHAR(100), SCOMDESC VARCHAR(100))
RETURNS (SCOMSTADESC VARCHAR(210))
AS
DECLARE VARIABLE sSign VARCHAR(100);
DECLARE VARIABLE sCom VARCHAR(100);
BEGIN
    sSign = COALESCE(TRIM(SPROSIGLA), '');
    sCom = COALESCE(TRIM(SCOMDESC), '');
    IF (sCom = '') THEN
        SCOMSTADESC = TRIM(SSTADESC);
    ELSE IF (sSign = '') THEN
        SCOMSTADESC = sCom;
    ELSE
        SCOMSTADESC = sCom || ' (' || sSign || ')';
    SUSPEND;
END^

/* Copies a class and its study plans into a school year: dated with the
   year's bounds, placed after the institute's classes of that year. Returns
   -1 and copies nothing when the institute already has a live class of the
   same year of course, section, track and site in that year. */
CREATE OR ALTER PROCEDURE PQPC_CLONECLASSE (IANSID INTEGER, ICLSID INTEGER)
RETURNS (INEWCLSID INTEGER)
AS
DECLARE VARIABLE dYearStart DATE;
DECLARE VARIABLE dYearEnd DATE;
DECLARE VARIABLE iAcsId INTEGER;
DECLARE VARIABLE iSezId INTEGER;
DECLARE VARIABLE iIndId INTEGER;
DECLARE VARIABLE iDwgSedId INTEGER;
DECLARE VARIABLE iSpzId INTEGER;
DECLARE VARIABLE iDwgId INTEGER;
DECLARE VARIABLE iOrdine INTEGER;
DECLARE VARIABLE iPstId INTEGER;
DECLARE VARIABLE iClsPstId INTEGER;
BEGIN
    SELECT ans.dAnsZefroInizio, ans.dAnsZefroFine
        FROM TANS_ANNISCOLAST ans
        WHERE ans.iAnsId = :IANSID
        INTO :dYearStart, :dYearEnd;
    IF (ROW_COUNT = 0) THEN
        EXCEPTION EZF_PARAMETRO_NON_VALIDO 'Anno scolastico inesistente: ' || COALESCE(CAST(IANSID AS VARCHAR(11)), 'NULL');

    SELECT cls.iAcsId, cls.iSezId, cls.iIndId, cls.iDwgSedId, cls.iSpzId, cls.iDwgId
        FROM TCLS_CLASSI cls
        WHERE (cls.iClsId = :ICLSID) AND (cls.dDelete IS NULL)
        INTO :iAcsId, :iSezId, :iIndId, :iDwgSedId, :iSpzId, :iDwgId;
    IF (ROW_COUNT = 0) THEN
        EXCEPTION EZF_PARAMETRO_NON_VALIDO 'Classe inesistente: ' || COALESCE(CAST(ICLSID AS VARCHAR(11)), 'NULL');

    IF (EXISTS (SELECT 1 FROM TCLS_CLASSI cls
                WHERE (cls.dDelete IS NULL) AND (cls.iDwgId = :iDwgId)
                  AND (cls.iAcsId = :iAcsId) AND (cls.iSezId = :iSezId)
                  AND (cls.iIndId = :iIndId) AND (cls.iDwgSedId = :iDwgSedId)
                  AND (cls.dStart BETWEEN :dYearStart AND :dYearEnd))) THEN
    BEGIN
        INEWCLSID = -1;
        EXIT;
    END

    SELECT COALESCE(MAX(cls.iClsOrdine), 0) + 1
        FROM TCLS_CLASSI cls
        WHERE (cls.dDelete IS NULL) AND (cls.iDwgId = :iDwgId)
          AND (cls.dStart BETWEEN :dYearStart AND :dYearEnd)
        INTO :iOrdine;

    SELECT L_ICNTID FROM PYSETGETID('TCLS_CLASSI', NULL) INTO :INEWCLSID;
    INSERT INTO TCLS_CLASSI (iClsId, iAcsId, iSezId, iIndId, iDwgSedId, iSpzId, iClsOrdine, iDwgId,
                             dStart, dEnd, dInsert)
        VALUES (:INEWCLSID, :iAcsId, :iSezId, :iIndId, :iDwgSedId, :iSpzId, :iOrdine, :iDwgId,
                :dYearStart, :dYearEnd, CURRENT_TIMESTAMP);

    FOR SELECT clspst.iPstId
        FROM TCLSPST clspst
        WHERE (clspst.iClsId = :ICLSID) AND (clspst.dDelete IS NULL)
        ORDER BY clspst.iClsPstId
        INTO :iPstId
    DO
    BEGIN
        SELECT L_ICNTID FROM PYSETGETID('TCLSPST', NULL) INTO :iClsPstId;
        INSERT INTO TCLSPST (iClsPstId, iPstId, iClsId, dStart, dEnd, dInsert)
            VALUES (:iClsPstId, :iPstId, :INEWCLSID, :dYearStart, :dYearEnd, CURRENT_TIMESTAMP);
    END
END^

-- Copies a study plan with its live subject rows; returns the new plan's key.
CREATE OR ALTER PROCEDURE PQPC_CLONEPST (IPSTID INTEGER)
RETURNS (INEWPSTID INTEGER)
AS
DECLARE VARIABLE sPstLDesc VARCHAR(150);
DECLARE VARIABLE sPstSDesc VARCHAR(30);
DECLARE VARIABLE iIndId INTEGER;
DECLARE VARIABLE iMatRmaPstId INTEGER;
DECLARE VARIABLE iMatRmaId INTEGER;
DECLARE VARIABLE iOrdine INTEGER;
DECLARE VARIABLE iOanId INTEGER;
DECLARE VARIABLE iAdiId INTEGER;
DECLARE VARIABLE iNInseg INTEGER;
DECLARE VARIABLE iCmaId INTEGER;
DECLARE VARIABLE iTstUstId INTEGER;
DECLARE VARIABLE iInMedia INTEGER;
BEGIN
    SELECT pst.sPstLDesc, pst.sPstSDesc, pst.iIndId
        FROM TPST_PIANISTUDIO pst
        WHERE (pst.iPstId = :IPSTID) AND (pst.dDelete IS NULL)
        INTO :sPstLDesc, :sPstSDesc, :iIndId;
    IF (ROW_COUNT = 0) THEN
        EXCEPTION EZF_PARAMETRO_NON_VALIDO 'Piano di studio inesistente: ' || COALESCE(CAST(IPSTID AS VARCHAR(11)), 'NULL');

    SELECT L_ICNTID FROM PYSETGETID('TPST_PIANISTUDIO', NULL) INTO :INEWPSTID;
    INSERT INTO TPST_PIANISTUDIO (iPstId, sPstLDesc, sPstSDesc, iIndId)
        VALUES (:INEWPSTID, :sPstLDesc, :sPstSDesc, :iIndId);

    FOR SELECT mrp.iMatRmaId, mrp.iMatRmaPstOrdine, mrp.iOanId, mrp.iAdiId, mrp.iMatRmaPstnInseg,
               mrp.iCmaId, mrp.iTstUstId, mrp.iMatRmaPstInMedia
        FROM TMATRMAPST mrp
        WHERE (mrp.iPstId = :IPSTID) AND (mrp.dDelete IS NULL)
        ORDER BY mrp.iMatRmaPstOrdine, mrp.iMatRmaPstId
        INTO :iMatRmaId, :iOrdine, :iOanId, :iAdiId, :iNInseg, :iCmaId, :iTstUstId, :iInMedia
    DO
    BEGIN
        SELECT L_ICNTID FROM PYSETGETID('TMATRMAPST', NULL) INTO :iMatRmaPstId;
        INSERT INTO TMATRMAPST (iMatRmaPstId, iPstId, iMatRmaId, iMatRmaPstOrdine, iOanId, iAdiId,
                                iMatRmaPstnInseg, iCmaId, iTstUstId, iMatRmaPstInMedia)
            VALUES (:iMatRmaPstId, :INEWPSTID, :iMatRmaId, :iOrdine, :iOanId, :iAdiId,
                    :iNInseg, :iCmaId, :iTstUstId, :iInMedia);
    END
END^

SET TERM ; ^
