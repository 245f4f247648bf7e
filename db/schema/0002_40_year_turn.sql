-- The school year's turn: pupils of one institute carried from a school year to the next in one run. A run keeps
-- who made it and when, what became of every pupil, and every row it wrote, so that it can be undone exactly.

CREATE TABLE TQPS_PASSAGGI (
    iPasId         INTEGER NOT NULL CONSTRAINT PK_QPSPAS PRIMARY KEY,
    iDwgId         INTEGER NOT NULL CONSTRAINT FK_QPSPAS_DWG REFERENCES TDWG_DATAOWNERGRP (iDwgId),
    iAnsId_Da      INTEGER NOT NULL CONSTRAINT FK_QPSPAS_ANS_DA REFERENCES TANS_ANNISCOLAST (iAnsId),
    iAnsId_A       INTEGER NOT NULL CONSTRAINT FK_QPSPAS_ANS_A REFERENCES TANS_ANNISCOLAST (iAnsId),
    sUtente        VARCHAR(100) NOT NULL,
    dEseguito      TIMESTAMP NOT NULL,
    sUtenteAnnulla VARCHAR(100),
    dAnnullato     TIMESTAMP
);
CREATE INDEX IX_QPSPAS_DWG_ANS ON TQPS_PASSAGGI (iDwgId, iAnsId_A);

-- What became of each pupil: 1 carried to the class, 2 stays in the same year of course (class of the target year),
-- 3 leaves (the placement of the source year is the last), 4 not carried (sNota tells why).
CREATE TABLE TQPS_PASSAGGIALUNNI (
    iPasAluId  INTEGER NOT NULL CONSTRAINT PK_QPSPASALU PRIMARY KEY,
    iPasId     INTEGER NOT NULL CONSTRAINT FK_QPSPASALU_PAS REFERENCES TQPS_PASSAGGI (iPasId),
    iAnaId     INTEGER NOT NULL,
    iClsId_Da  INTEGER NOT NULL,
    iClsId_A   INTEGER,
    iEsito     INTEGER NOT NULL CONSTRAINT CK_QPSPASALU_ESITO CHECK (iEsito BETWEEN 1 AND 4),
    iSitId     INTEGER,
    sNota      VARCHAR(250)
);
CREATE INDEX IX_QPSPASALU_PAS ON TQPS_PASSAGGIALUNNI (iPasId);

-- Every row the run inserted (TCLS_CLASSI, TCLSPST, TSIT_SITUAZIONI), by table and key.
CREATE TABLE TQPS_PASSAGGIRIGHE (
    iPasRigId INTEGER NOT NULL CONSTRAINT PK_QPSPASRIG PRIMARY KEY,
    iPasId    INTEGER NOT NULL CONSTRAINT FK_QPSPASRIG_PAS REFERENCES TQPS_PASSAGGI (iPasId),
    sTabella  VARCHAR(31) NOT NULL,
    iRigaId   INTEGER NOT NULL,
    CONSTRAINT UQ_QPSPASRIG_TAB_RIGA UNIQUE (sTabella, iRigaId)
);
CREATE INDEX IX_QPSPASRIG_PAS ON TQPS_PASSAGGIRIGHE (iPasId);

-- One row per institute that runs or undoes a turn: the run holds it locked until its transaction ends, so that
-- two runs cannot write at once; who last took it is kept committed, to be named to a second user.
CREATE TABLE TQPS_PASSAGGIOINCORSO (
    iDwgId  INTEGER NOT NULL CONSTRAINT PK_QPSPASINC PRIMARY KEY
                    CONSTRAINT FK_QPSPASINC_DWG REFERENCES TDWG_DATAOWNERGRP (iDwgId),
    sUtente VARCHAR(100) NOT NULL,
    dAvvio  TIMESTAMP NOT NULL,
    sToken  VARCHAR(40) NOT NULL
);
