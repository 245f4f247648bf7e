/* The imports of persons from spreadsheets: who imported which file, when, and how many persons were created,
   found already present and refused. The row 0 is no import: every import locks it before it matches the file
   against the registry, so two imports at once take turns and the second finds what the first wrote. */

CREATE TABLE TANAIMP_IMPORTAZIONI (
    iAnaImpId        INTEGER NOT NULL CONSTRAINT PK_ANAIMP PRIMARY KEY,
    sAnaImpFile      VARCHAR(1024),
    dAnaImpData      TIMESTAMP,
    sAnaImpUtente    VARCHAR(63),
    iAnaImpCreati    INTEGER,
    iAnaImpCollegati INTEGER,
    iAnaImpScartati  INTEGER
);

INSERT INTO TANAIMP_IMPORTAZIONI (iAnaImpId) VALUES (0);

GRANT SELECT, INSERT, UPDATE ON TANAIMP_IMPORTAZIONI TO PUBLIC;
