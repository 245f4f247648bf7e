/* The school year's turn creates every missing class of an institute at
   once: the duplication's rules (PQPC_CLONECLASSE) for a list of classes,
   with the keys of the classes and of their study plans taken in one block
   each instead of one request, and one autonomous transaction, per row. */

SET TERM ^ ;

/* Copies the classes listed (keys separated by commas, in the order given)
   and their live study plans into a school year, as PQPC_CLONECLASSE copies
   one: dated with the year's bounds, placed after the institute's classes of
   that year, the year's row locked first. One row per class listed: the new
   class and the number of its plan rows, or -1 when the institute already
   has a live class of the same year of course, section, track, site and
   experimental programme in that year, -2 when the class's site is not open
   at the start of that year. */
CREATE OR ALTER PROCEDURE PQPC_CLONECLASSI (IANSID INTEGER, SCLSIDS VARCHAR(8000) CHARACTER SET ASCII)
RETURNS (ICLSID INTEGER, INEWCLSID INTEGER, ICLSPSTCOUNT INTEGER)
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
DECLARE VARIABLE iLength INTEGER;
DECLARE VARIABLE iAt INTEGER;
DECLARE VARIABLE iComma INTEGER;
DECLARE VARIABLE iClasses INTEGER = 0;
DECLARE VARIABLE iPlans INTEGER = 0;
DECLARE VARIABLE iNextCls INTEGER;
DECLARE VARIABLE iNextClsPst INTEGER;
DECLARE VARIABLE iLastClsPst INTEGER = 0;
BEGIN
    SELECT ans.dAnsZefroInizio, ans.dAnsZefroFine
        FROM TANS_ANNISCOLAST ans
        WHERE ans.iAnsId = :IANSID
        WITH LOCK
        INTO :dYearStart, :dYearEnd;
    IF (ROW_COUNT = 0) THEN
        EXCEPTION EZF_PARAMETRO_NON_VALIDO 'Anno scolastico inesistente: ' || COALESCE(CAST(IANSID AS VARCHAR(11)), 'NULL');
    iLength = COALESCE(CHAR_LENGTH(TRIM(SCLSIDS)), 0);
    IF (iLength = 0) THEN
        EXCEPTION EZF_PARAMETRO_NON_VALIDO 'Classe inesistente: NULL';

    -- First the keys: as many as the list could need, in one block per table.
    iAt = 1;
    WHILE (iAt <= iLength) DO
    BEGIN
        iComma = POSITION(',', SCLSIDS, iAt);
        IF (iComma = 0) THEN iComma = iLength + 1;
        ICLSID = CAST(SUBSTRING(SCLSIDS FROM iAt FOR iComma - iAt) AS INTEGER);
        iClasses = iClasses + 1;
        iPlans = iPlans + (SELECT COUNT(*) FROM TCLSPST clspst
                           WHERE (clspst.iClsId = :ICLSID) AND (clspst.dDelete IS NULL));
        iAt = iComma + 1;
    END
    SELECT L_ICNTID - :iClasses + 1 FROM PYSETGETID('TCLS_CLASSI', :iClasses) INTO :iNextCls;
    IF (iPlans > 0) THEN
    BEGIN
        SELECT L_ICNTID FROM PYSETGETID('TCLSPST', :iPlans) INTO :iLastClsPst;
        iNextClsPst = iLastClsPst - iPlans + 1;
    END

    iAt = 1;
    WHILE (iAt <= iLength) DO
    BEGIN
        iComma = POSITION(',', SCLSIDS, iAt);
        IF (iComma = 0) THEN iComma = iLength + 1;
        ICLSID = CAST(SUBSTRING(SCLSIDS FROM iAt FOR iComma - iAt) AS INTEGER);
        iAt = iComma + 1;
        ICLSPSTCOUNT = 0;

        SELECT cls.iAcsId, cls.iSezId, cls.iIndId, cls.iDwgSedId, cls.iSpzId, cls.iDwgId
            FROM TCLS_CLASSI cls
            WHERE (cls.iClsId = :ICLSID) AND (cls.dDelete IS NULL)
            INTO :iAcsId, :iSezId, :iIndId, :iDwgSedId, :iSpzId, :iDwgId;
        IF (ROW_COUNT = 0) THEN
            EXCEPTION EZF_PARAMETRO_NON_VALIDO 'Classe inesistente: ' || ICLSID;

        IF (EXISTS (SELECT 1 FROM TCLS_CLASSI cls
                    WHERE (cls.dDelete IS NULL) AND (cls.iDwgId = :iDwgId)
                      AND (cls.iAcsId = :iAcsId) AND (cls.iSezId = :iSezId)
                      AND (cls.iIndId = :iIndId) AND (cls.iDwgSedId = :iDwgSedId)
                      AND (cls.iSpzId IS NOT DISTINCT FROM :iSpzId)
                      AND (cls.dStart BETWEEN :dYearStart AND :dYearEnd))) THEN
            INEWCLSID = -1;
        ELSE IF (NOT EXISTS (SELECT 1 FROM TDWGSED dwgsed
                             INNER JOIN TSED_SEDI sed ON sed.iSedId = dwgsed.iSedId
                             WHERE (dwgsed.iDwgSedId = :iDwgSedId) AND (dwgsed.dDelete IS NULL)
                               AND (sed.dDelete IS NULL)
                               AND (COALESCE(dwgsed.dStart, DATE '0001-01-01') <= :dYearStart)
                               AND (COALESCE(dwgsed.dEnd, DATE '9999-12-31') >= :dYearStart)
                               AND (COALESCE(sed.dStart, DATE '0001-01-01') <= :dYearStart)
                               AND (COALESCE(sed.dEnd, DATE '9999-12-31') >= :dYearStart))) THEN
            INEWCLSID = -2;
        ELSE
        BEGIN
            SELECT COALESCE(MAX(cls.iClsOrdine), 0) + 1
                FROM TCLS_CLASSI cls
                WHERE (cls.dDelete IS NULL) AND (cls.iDwgId = :iDwgId)
                  AND (cls.dStart BETWEEN :dYearStart AND :dYearEnd)
                INTO :iOrdine;
            INEWCLSID = iNextCls;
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
                -- A plan row added to the class since the count takes a key of its own.
                IF (iNextClsPst IS NULL OR iNextClsPst > iLastClsPst) THEN
                BEGIN
                    SELECT L_ICNTID FROM PYSETGETID('TCLSPST', NULL) INTO :iNextClsPst;
                    iLastClsPst = iNextClsPst;
                END
                INSERT INTO TCLSPST (iClsPstId, iPstId, iClsId, dStart, dEnd, dInsert)
                    VALUES (:iNextClsPst, :iPstId, :INEWCLSID, :dYearStart, :dYearEnd, CURRENT_TIMESTAMP);
                iNextClsPst = iNextClsPst + 1;
                ICLSPSTCOUNT = ICLSPSTCOUNT + 1;
            END
        END
        iNextCls = iNextCls + 1;
        SUSPEND;
    END
END^

SET TERM ; ^
