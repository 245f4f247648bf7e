/* Checks that must hold for a whole table are taken in turns: a writer locks
   a row that every writer of the same check locks (SELECT ... WITH LOCK),
   then checks and writes in the same transaction, so a second writer waits
   and then sees the first one's rows. */

-- One row per check taken in turns where no row of the data itself can be
-- locked: a ministry code used by one live site only, school years that do
-- not overlap.
CREATE TABLE TSEM_SEMAFORI (
    sSemNome VARCHAR(63) NOT NULL CONSTRAINT PK_SEM PRIMARY KEY,
    sSemDesc VARCHAR(150)
);

INSERT INTO TSEM_SEMAFORI (sSemNome, sSemDesc) VALUES ('TSED_SEDI.SSEDMECCOD', 'Codici meccanografici delle sedi');
INSERT INTO TSEM_SEMAFORI (sSemNome, sSemDesc) VALUES ('TANS_ANNISCOLAST', 'Periodi degli anni scolastici');

SET TERM ^ ;

/* Copies a class and its study plans into a school year: dated with the
   year's bounds, placed after the institute's classes of that year. The
   year's row is locked first, so two runs into one year take turns and the
   second finds the first one's copies. Returns -1 and copies nothing when
   the institute already has a live class of the same year of course,
   section, track, site and experimental programme in that year; -2 when the
   class's site is not open at the start of that year (the site or its
   assignment to the institute ended, removed or not begun yet). */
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
        WITH LOCK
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
                  AND (cls.iSpzId IS NOT DISTINCT FROM :iSpzId)
                  AND (cls.dStart BETWEEN :dYearStart AND :dYearEnd))) THEN
    BEGIN
        INEWCLSID = -1;
        EXIT;
    END

    IF (NOT EXISTS (SELECT 1 FROM TDWGSED dwgsed
                    INNER JOIN TSED_SEDI sed ON sed.iSedId = dwgsed.iSedId
                    WHERE (dwgsed.iDwgSedId = :iDwgSedId) AND (dwgsed.dDelete IS NULL) AND (sed.dDelete IS NULL)
                      AND (COALESCE(dwgsed.dStart, DATE '0001-01-01') <= :dYearStart)
                      AND (COALESCE(dwgsed.dEnd, DATE '9999-12-31') >= :dYearStart)
                      AND (COALESCE(sed.dStart, DATE '0001-01-01') <= :dYearStart)
                      AND (COALESCE(sed.dEnd, DATE '9999-12-31') >= :dYearStart))) THEN
    BEGIN
        INEWCLSID = -2;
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

SET TERM ; ^
