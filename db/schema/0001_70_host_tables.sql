/* Host tables: the users of the program with their rights, and the host
   settings, per user and per school. They live in the school's database, so
   every workstation of the school sees the same options. */

-- A user of the program, by database user name (upper case).
-- lZfuTuttiDiritti = 1: the user holds every right.
CREATE TABLE TZFU_UTENTI (
    iZfuId           INTEGER NOT NULL CONSTRAINT PK_ZFU PRIMARY KEY,
    sZfuNome         VARCHAR(63) NOT NULL,
    sZfuDesc         VARCHAR(150),
    lZfuTuttiDiritti SMALLINT DEFAULT 0 NOT NULL CONSTRAINT CK_ZFU_TUTTIDIRITTI CHECK (lZfuTuttiDiritti IN (0, 1)),
    dDelete          TIMESTAMP,
    CONSTRAINT UQ_ZFU_NOME UNIQUE (sZfuNome)
);

-- The numbered rights the modules ask for.
CREATE TABLE TZFR_DIRITTI (
    iZfrId   INTEGER NOT NULL CONSTRAINT PK_ZFR PRIMARY KEY,
    sZfrDesc VARCHAR(150) NOT NULL
);

-- A right held by a user.
CREATE TABLE TZFUZFR (
    iZfuZfrId INTEGER NOT NULL CONSTRAINT PK_ZFUZFR PRIMARY KEY,
    iZfuId    INTEGER NOT NULL CONSTRAINT FK_ZFUZFR_ZFU REFERENCES TZFU_UTENTI (iZfuId) ON DELETE CASCADE,
    iZfrId    INTEGER NOT NULL CONSTRAINT FK_ZFUZFR_ZFR REFERENCES TZFR_DIRITTI (iZfrId) ON DELETE CASCADE,
    CONSTRAINT UQ_ZFUZFR UNIQUE (iZfuId, iZfrId)
);

-- Options of the school.
CREATE TABLE TZFP_PARAMETRI (
    sZfpNome   VARCHAR(63) NOT NULL CONSTRAINT PK_ZFP PRIMARY KEY,
    sZfpValore VARCHAR(250)
);

-- Settings of one user (current school year, institute, financial year), by
-- database user name.
CREATE TABLE TZFUP_PARUTENTE (
    sZfupUtente VARCHAR(63) NOT NULL,
    sZfupNome   VARCHAR(63) NOT NULL,
    sZfupValore VARCHAR(250),
    CONSTRAINT PK_ZFUP PRIMARY KEY (sZfupUtente, sZfupNome)
);

INSERT INTO TZFR_DIRITTI (iZfrId, sZfrDesc) VALUES (448, 'Duplicazione dei piani di studio');
INSERT INTO TZFR_DIRITTI (iZfrId, sZfrDesc) VALUES (960, 'Chiave personale dei soggetti anagrafici');

INSERT INTO TZFU_UTENTI (iZfuId, sZfuNome, sZfuDesc, lZfuTuttiDiritti) VALUES (1, 'SYSDBA', 'Amministratore', 1);

INSERT INTO TZFP_PARAMETRI (sZfpNome, sZfpValore) VALUES ('PQPA_ONLYALPHA_NAMES', 'NO');
INSERT INTO TZFP_PARAMETRI (sZfpNome, sZfpValore) VALUES ('PQPA_LOWCASE_NAMES', 'NO');

-- Every user of the program reads the users, rights and options and keeps
-- their own settings; users, rights and options are changed by the
-- administrator.
GRANT SELECT ON TZFU_UTENTI TO PUBLIC;
GRANT SELECT ON TZFR_DIRITTI TO PUBLIC;
GRANT SELECT ON TZFUZFR TO PUBLIC;
GRANT SELECT ON TZFP_PARAMETRI TO PUBLIC;
GRANT SELECT, INSERT, UPDATE, DELETE ON TZFUP_PARUTENTE TO PUBLIC;
