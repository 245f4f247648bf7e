/* The merges of duplicate persons: who joined which person into which, when, and the rows that moved.
   The record keeps both keys as numbers, without foreign keys: the merged person's rows all move to the one
   that stays, and a record of the merge must not be moved with them. */

CREATE TABLE TANAMRG_UNIONI (
    iAnaMrgId     INTEGER NOT NULL CONSTRAINT PK_ANAMRG PRIMARY KEY,
    iAnaId        INTEGER NOT NULL,
    iAnaId_M      INTEGER NOT NULL,
    dAnaMrgData   TIMESTAMP NOT NULL,
    sAnaMrgUtente VARCHAR(63),
    sAnaMrgRighe  BLOB SUB_TYPE TEXT
);
CREATE INDEX IX_ANAMRG_ANA ON TANAMRG_UNIONI (iAnaId);
CREATE INDEX IX_ANAMRG_ANA_M ON TANAMRG_UNIONI (iAnaId_M);

GRANT SELECT, INSERT ON TANAMRG_UNIONI TO PUBLIC;
