/* Tables the registry and the classes module share with the other modules of
   the suite: institutes and their sites, school and financial years, payroll
   data of the staff, pupils' curriculum, and the person-owned rows of other
   modules that the registry empties when it deletes a person. Only the columns
   this system reads or writes are defined. */

-- Institutes. A data owner is a school or a group of schools. A group row
-- (TDWG) with iDowId NULL stands for the main institute iDowId_P as a whole;
-- a row with iDowId set places school iDowId under main institute iDowId_P.

CREATE TABLE TDOW_DATAOWNER (
    iDowId    INTEGER NOT NULL CONSTRAINT PK_DOW PRIMARY KEY,
    sDowLDesc VARCHAR(150) NOT NULL,
    sDowSDesc VARCHAR(100),
    dStart    DATE,
    dEnd      DATE,
    dDelete   TIMESTAMP
);

CREATE TABLE TDWG_DATAOWNERGRP (
    iDwgId   INTEGER NOT NULL CONSTRAINT PK_DWG PRIMARY KEY,
    iDowId   INTEGER CONSTRAINT FK_DWG_DOW REFERENCES TDOW_DATAOWNER (iDowId),
    iDowId_P INTEGER NOT NULL CONSTRAINT FK_DWG_DOW_P REFERENCES TDOW_DATAOWNER (iDowId),
    dStart   DATE,
    dEnd     DATE,
    dDelete  TIMESTAMP
);

-- Sites (school buildings with their ministry code) and their assignment to
-- an institute for a period.

CREATE TABLE TSED_SEDI (
    iSedId       INTEGER NOT NULL CONSTRAINT PK_SED PRIMARY KEY,
    sSedMecCod   VARCHAR(10) NOT NULL,
    sSedNomLDesc VARCHAR(150),
    sSedNomSDesc VARCHAR(100),
    iComCapId    INTEGER CONSTRAINT FK_SED_COMCAP REFERENCES TCOMCAP (iComCapId),
    dStart       DATE,
    dEnd         DATE,
    dDelete      TIMESTAMP
);
CREATE INDEX IX_SED_MECCOD ON TSED_SEDI (sSedMecCod);

CREATE TABLE TDWGSED (
    iDwgSedId INTEGER NOT NULL CONSTRAINT PK_DWGSED PRIMARY KEY,
    iDwgId    INTEGER NOT NULL CONSTRAINT FK_DWGSED_DWG REFERENCES TDWG_DATAOWNERGRP (iDwgId),
    iSedId    INTEGER NOT NULL CONSTRAINT FK_DWGSED_SED REFERENCES TSED_SEDI (iSedId),
    dStart    DATE,
    dEnd      DATE,
    dDelete   TIMESTAMP
);

-- School years. iAnsValore is the calendar year in which the year begins;
-- dAnsZefroInizio..dAnsZefroFine bound the records of the year, dAnsInizio and
-- dAnsFine are the lesson dates kept by users.
CREATE TABLE TANS_ANNISCOLAST (
    iAnsId          INTEGER NOT NULL CONSTRAINT PK_ANS PRIMARY KEY,
    iAnsValore      INTEGER NOT NULL,
    dAnsZefroInizio DATE NOT NULL,
    dAnsZefroFine   DATE NOT NULL,
    dAnsInizio      DATE,
    dAnsFine        DATE,
    sAnsNote        VARCHAR(250),
    CONSTRAINT UQ_ANS_VALORE UNIQUE (iAnsValore)
);
CREATE INDEX IX_ANS_ZEFRO ON TANS_ANNISCOLAST (dAnsZefroInizio, dAnsZefroFine);

CREATE TABLE TANF_ANNIFINANZ (
    iAnfId     INTEGER NOT NULL CONSTRAINT PK_ANF PRIMARY KEY,
    iAnfValore INTEGER NOT NULL,
    CONSTRAINT UQ_ANF_VALORE UNIQUE (iAnfValore)
);

-- Payroll data of the staff

CREATE TABLE TCAL_CATLIQUID (
    iCalId        INTEGER NOT NULL CONSTRAINT PK_CAL PRIMARY KEY,
    sCalSDesc     VARCHAR(50) NOT NULL,
    iCalZefroCode INTEGER
);

CREATE TABLE TQUAP_QUALPERS (
    iQuapId       INTEGER NOT NULL CONSTRAINT PK_QUAP PRIMARY KEY,
    sQuapLDesc    VARCHAR(150) NOT NULL,
    iQuapUserCode INTEGER
);

CREATE TABLE TDCT_DOCENTEATA (
    iDctId     INTEGER NOT NULL CONSTRAINT PK_DCT PRIMARY KEY,
    sDctLDesc  VARCHAR(100) NOT NULL,
    iDctCodice INTEGER
);

-- Personnel record of the personnel module; same key as its staff row.
CREATE TABLE TAPER_PERSONALE (
    iAnaPerId INTEGER NOT NULL CONSTRAINT PK_APER PRIMARY KEY
              CONSTRAINT FK_APER_ANAPER REFERENCES TANAPER_PERSONALE (iAnaPerId)
);

ALTER TABLE TANAPER_PERSONALE
    ADD CONSTRAINT FK_ANAPER_DWG FOREIGN KEY (iDwgId) REFERENCES TDWG_DATAOWNERGRP (iDwgId);
ALTER TABLE TANAPER_PERSONALE
    ADD CONSTRAINT FK_ANAPER_DCT FOREIGN KEY (iDctId) REFERENCES TDCT_DOCENTEATA (iDctId);
ALTER TABLE TANAPER_PERSONALE
    ADD CONSTRAINT FK_ANAPER_CAL FOREIGN KEY (iCalId) REFERENCES TCAL_CATLIQUID (iCalId);
ALTER TABLE TANAPER_PERSONALE
    ADD CONSTRAINT FK_ANAPER_QUAP FOREIGN KEY (iQuapId) REFERENCES TQUAP_QUALPERS (iQuapId);
ALTER TABLE TACOM_COMPENSI
    ADD CONSTRAINT FK_ACOM_ANF FOREIGN KEY (iAnfId) REFERENCES TANF_ANNIFINANZ (iAnfId);

-- A pupil's curriculum: one row per class placement. The class-plan reference
-- is added with the classes tables.
CREATE TABLE TSIT_SITUAZIONI (
    iSitId     INTEGER NOT NULL CONSTRAINT PK_SIT PRIMARY KEY,
    iAnaId     INTEGER NOT NULL CONSTRAINT FK_SIT_ANA REFERENCES TANA_ANAGRAFICHE (iAnaId),
    iClsPstId  INTEGER,
    dStart     DATE,
    iSitOrdine INTEGER
);
CREATE INDEX IX_SIT_ANA_CLSPST ON TSIT_SITUAZIONI (iAnaId, iClsPstId);

-- Person-owned rows of other modules, emptied when a person is deleted.

CREATE TABLE TANACLSCON (
    iAnaClsConId   INTEGER NOT NULL CONSTRAINT PK_ANACLSCON PRIMARY KEY,
    iAnaId         INTEGER NOT NULL CONSTRAINT FK_ANACLSCON_ANA REFERENCES TANA_ANAGRAFICHE (iAnaId),
    sAnaClsConDesc VARCHAR(150)
);

CREATE TABLE TANAGRP (
    iAnaGrpId   INTEGER NOT NULL CONSTRAINT PK_ANAGRP PRIMARY KEY,
    iAnaId      INTEGER NOT NULL CONSTRAINT FK_ANAGRP_ANA REFERENCES TANA_ANAGRAFICHE (iAnaId),
    sAnaGrpDesc VARCHAR(150)
);

CREATE TABLE TANAREL (
    iAnaRelId   INTEGER NOT NULL CONSTRAINT PK_ANAREL PRIMARY KEY,
    iAnaId      INTEGER NOT NULL CONSTRAINT FK_ANAREL_ANA REFERENCES TANA_ANAGRAFICHE (iAnaId),
    sAnaRelDesc VARCHAR(150)
);

CREATE TABLE TANAGRE (
    iAnaGreId   INTEGER NOT NULL CONSTRAINT PK_ANAGRE PRIMARY KEY,
    iAnaId      INTEGER NOT NULL CONSTRAINT FK_ANAGRE_ANA REFERENCES TANA_ANAGRAFICHE (iAnaId),
    sAnaGreDesc VARCHAR(150)
);

CREATE TABLE TANASCHMTR (
    iAnaSchMtrId   INTEGER NOT NULL CONSTRAINT PK_ANASCHMTR PRIMARY KEY,
    iAnaId         INTEGER NOT NULL CONSTRAINT FK_ANASCHMTR_ANA REFERENCES TANA_ANAGRAFICHE (iAnaId),
    sAnaSchMtrDesc VARCHAR(150)
);
