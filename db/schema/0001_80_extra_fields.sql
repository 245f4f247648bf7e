/* Extra fields: fields a school adds to a table of the system for one
   registry category, and their values for the rows of that table. The
   extra-fields frame shows one control per field for the current row of its
   table and saves the values; its editor keeps the definitions. */

-- The kinds of value an extra field holds.
CREATE TABLE TZFT_TIPICAMPO (
    iZftId   INTEGER NOT NULL CONSTRAINT PK_ZFT PRIMARY KEY,
    sZftDesc VARCHAR(50) NOT NULL
);

-- An extra field of a table (its upper-case name) for one registry category
-- (NULL: every category). iZfcDim is the length of a text field.
CREATE TABLE TZFC_CAMPIAGG (
    iZfcId      INTEGER NOT NULL CONSTRAINT PK_ZFC PRIMARY KEY,
    sZfcTabella VARCHAR(63) NOT NULL,
    iCagId      INTEGER CONSTRAINT FK_ZFC_CAG REFERENCES TCAG_ANACATEG (iCagId),
    sZfcDesc    VARCHAR(60) NOT NULL,
    iZftId      INTEGER NOT NULL CONSTRAINT FK_ZFC_ZFT REFERENCES TZFT_TIPICAMPO (iZftId),
    iZfcDim     INTEGER CONSTRAINT CK_ZFC_DIM CHECK (iZfcDim IS NULL OR iZfcDim BETWEEN 1 AND 1000),
    iZfcOrdine  INTEGER,
    dDelete     TIMESTAMP
);
CREATE INDEX IX_ZFC_TABELLA ON TZFC_CAMPIAGG (sZfcTabella, iCagId);

-- The value of an extra field for one row of its table (iZfvRecId: the key of
-- that row), in the column of the field's kind (fZfv: a number with decimals).
CREATE TABLE TZFV_VALORIAGG (
    iZfvId     INTEGER NOT NULL CONSTRAINT PK_ZFV PRIMARY KEY,
    iZfcId     INTEGER NOT NULL CONSTRAINT FK_ZFV_ZFC REFERENCES TZFC_CAMPIAGG (iZfcId) ON DELETE CASCADE,
    iZfvRecId  INTEGER NOT NULL,
    iZfvIntero INTEGER,
    fZfvNumero DOUBLE PRECISION,
    dZfvData   DATE,
    lZfvFlag   SMALLINT,
    sZfvTesto  VARCHAR(1000),
    CONSTRAINT UQ_ZFV UNIQUE (iZfcId, iZfvRecId)
);

INSERT INTO TZFT_TIPICAMPO (iZftId, sZftDesc) VALUES (0, 'Numero intero');
INSERT INTO TZFT_TIPICAMPO (iZftId, sZftDesc) VALUES (1, 'Numero con decimali');
INSERT INTO TZFT_TIPICAMPO (iZftId, sZftDesc) VALUES (2, 'Data');
INSERT INTO TZFT_TIPICAMPO (iZftId, sZftDesc) VALUES (3, 'Sì/No');
INSERT INTO TZFT_TIPICAMPO (iZftId, sZftDesc) VALUES (4, 'Testo');
