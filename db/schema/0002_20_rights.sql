/* The program's users and rights are read by everyone and written only by
   these procedures: the role of the program's users reads the tables, the
   procedures hold the right to write them and first check that the caller
   may administer users and rights. */

CREATE EXCEPTION EZF_DIRITTI_NEGATI 'Solo l''amministratore può cambiare gli utenti e i diritti del programma';

SET TERM ^ ;

/* 1 when the connection's user may administer the program's users and
   rights: the server's administrator (SYSDBA, or a holder of RDB$ADMIN), the
   owner of the database, or a registered user of the program with every
   right; otherwise 0. */
CREATE OR ALTER PROCEDURE PZFU_AMMINISTRA
RETURNS (LAMMINISTRA SMALLINT)
AS
BEGIN
    LAMMINISTRA = 0;
    IF (CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE = 'RDB$ADMIN'
        OR EXISTS (SELECT 1 FROM RDB$RELATIONS rel
                   WHERE rel.RDB$RELATION_NAME = 'TZFU_UTENTI' AND TRIM(rel.RDB$OWNER_NAME) = CURRENT_USER)
        OR EXISTS (SELECT 1 FROM TZFU_UTENTI zfu
                   WHERE zfu.sZfuNome = CURRENT_USER AND zfu.dDelete IS NULL AND zfu.lZfuTuttiDiritti = 1)) THEN
        LAMMINISTRA = 1;
    SUSPEND;
END^

/* The live registration of a user (upper case), made when it is missing;
   an earlier removed registration comes back. Returns its key. The
   administrator's own row is never changed here. */
CREATE OR ALTER PROCEDURE PZFU_REGISTRA (SNOME VARCHAR(63), SDESC VARCHAR(150), LTUTTIDIRITTI SMALLINT)
RETURNS (IZFUID INTEGER)
AS
DECLARE VARIABLE lAmministra SMALLINT;
DECLARE VARIABLE sUser VARCHAR(63);
BEGIN
    SELECT LAMMINISTRA FROM PZFU_AMMINISTRA INTO :lAmministra;
    IF (lAmministra = 0) THEN EXCEPTION EZF_DIRITTI_NEGATI;
    sUser = UPPER(TRIM(SNOME));
    IF (COALESCE(sUser, '') = '') THEN
        EXCEPTION EZF_PARAMETRO_NON_VALIDO 'Nome dell''utente mancante';
    IF (sUser = 'SYSDBA') THEN
        EXCEPTION EZF_DIRITTI_NEGATI 'L''utente SYSDBA è l''amministratore: la sua riga non si cambia';
    SELECT zfu.iZfuId FROM TZFU_UTENTI zfu WHERE zfu.sZfuNome = :sUser WITH LOCK INTO :IZFUID;
    IF (IZFUID IS NULL) THEN
    BEGIN
        SELECT L_ICNTID FROM PYSETGETID('TZFU_UTENTI', NULL) INTO :IZFUID;
        INSERT INTO TZFU_UTENTI (iZfuId, sZfuNome, sZfuDesc, lZfuTuttiDiritti)
            VALUES (:IZFUID, :sUser, NULLIF(TRIM(:SDESC), ''), COALESCE(:LTUTTIDIRITTI, 0));
    END
    ELSE
        UPDATE TZFU_UTENTI SET dDelete = NULL WHERE iZfuId = :IZFUID AND dDelete IS NOT NULL;
    SUSPEND;
END^

-- Grants (LCONCESSO 1) or takes away a right of a registered user.
CREATE OR ALTER PROCEDURE PZFU_DIRITTO (SNOME VARCHAR(63), IZFRID INTEGER, LCONCESSO SMALLINT)
AS
DECLARE VARIABLE lAmministra SMALLINT;
DECLARE VARIABLE sUser VARCHAR(63);
DECLARE VARIABLE iZfuId INTEGER;
DECLARE VARIABLE iZfuZfrId INTEGER;
BEGIN
    SELECT LAMMINISTRA FROM PZFU_AMMINISTRA INTO :lAmministra;
    IF (lAmministra = 0) THEN EXCEPTION EZF_DIRITTI_NEGATI;
    sUser = UPPER(TRIM(SNOME));
    IF (sUser = 'SYSDBA') THEN
        EXCEPTION EZF_DIRITTI_NEGATI 'L''utente SYSDBA è l''amministratore: la sua riga non si cambia';
    IF (IZFRID IS NULL OR IZFRID <= 0) THEN
        EXCEPTION EZF_PARAMETRO_NON_VALIDO 'Diritto non valido';
    SELECT zfu.iZfuId FROM TZFU_UTENTI zfu WHERE zfu.sZfuNome = :sUser AND zfu.dDelete IS NULL
        WITH LOCK INTO :iZfuId;
    IF (iZfuId IS NULL) THEN
        EXCEPTION EZF_PARAMETRO_NON_VALIDO 'L''utente ' || COALESCE(sUser, '') || ' non è registrato';
    IF (COALESCE(LCONCESSO, 0) = 1) THEN
    BEGIN
        IF (NOT EXISTS (SELECT 1 FROM TZFR_DIRITTI WHERE iZfrId = :IZFRID)) THEN
            INSERT INTO TZFR_DIRITTI (iZfrId, sZfrDesc) VALUES (:IZFRID, 'Diritto ' || :IZFRID);
        IF (NOT EXISTS (SELECT 1 FROM TZFUZFR WHERE iZfuId = :iZfuId AND iZfrId = :IZFRID)) THEN
        BEGIN
            SELECT L_ICNTID FROM PYSETGETID('TZFUZFR', NULL) INTO :iZfuZfrId;
            INSERT INTO TZFUZFR (iZfuZfrId, iZfuId, iZfrId) VALUES (:iZfuZfrId, :iZfuId, :IZFRID);
        END
    END
    ELSE
        DELETE FROM TZFUZFR WHERE iZfuId = :iZfuId AND iZfrId = :IZFRID;
END^

-- Removes the registration of a user (logically: rows kept for the record may name it).
CREATE OR ALTER PROCEDURE PZFU_TOGLI (SNOME VARCHAR(63))
AS
DECLARE VARIABLE lAmministra SMALLINT;
DECLARE VARIABLE sUser VARCHAR(63);
BEGIN
    SELECT LAMMINISTRA FROM PZFU_AMMINISTRA INTO :lAmministra;
    IF (lAmministra = 0) THEN EXCEPTION EZF_DIRITTI_NEGATI;
    sUser = UPPER(TRIM(SNOME));
    IF (sUser = 'SYSDBA') THEN
        EXCEPTION EZF_DIRITTI_NEGATI 'L''utente SYSDBA è l''amministratore: la sua riga non si cambia';
    UPDATE TZFU_UTENTI SET dDelete = CURRENT_TIMESTAMP WHERE sZfuNome = :sUser AND dDelete IS NULL;
END^

SET TERM ; ^

GRANT SELECT ON TZFU_UTENTI TO PROCEDURE PZFU_AMMINISTRA;
GRANT EXECUTE ON PROCEDURE PZFU_AMMINISTRA TO PROCEDURE PZFU_REGISTRA;
GRANT EXECUTE ON PROCEDURE PZFU_AMMINISTRA TO PROCEDURE PZFU_DIRITTO;
GRANT EXECUTE ON PROCEDURE PZFU_AMMINISTRA TO PROCEDURE PZFU_TOGLI;
GRANT EXECUTE ON PROCEDURE PYSETGETID TO PROCEDURE PZFU_REGISTRA;
GRANT EXECUTE ON PROCEDURE PYSETGETID TO PROCEDURE PZFU_DIRITTO;
GRANT SELECT, INSERT, UPDATE ON TZFU_UTENTI TO PROCEDURE PZFU_REGISTRA;
GRANT SELECT, UPDATE ON TZFU_UTENTI TO PROCEDURE PZFU_DIRITTO;
GRANT SELECT, INSERT ON TZFR_DIRITTI TO PROCEDURE PZFU_DIRITTO;
GRANT SELECT, INSERT, DELETE ON TZFUZFR TO PROCEDURE PZFU_DIRITTO;
GRANT SELECT, UPDATE ON TZFU_UTENTI TO PROCEDURE PZFU_TOGLI;
