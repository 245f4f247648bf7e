/* The backups of the database, one row for each backup written and checked.
   The program reminds the user when the last one is old: kept in the
   database itself, so every workstation of the school sees the same date. */

CREATE TABLE TZFB_COPIESICUREZZA (
    iZfbId       INTEGER NOT NULL CONSTRAINT PK_ZFB PRIMARY KEY,
    dZfbData     TIMESTAMP NOT NULL,
    sZfbFile     VARCHAR(1000) NOT NULL,
    iZfbDim      BIGINT,
    sZfbUtente   VARCHAR(63),
    sZfbComputer VARCHAR(255)
);
CREATE DESCENDING INDEX IX_ZFB_DATA ON TZFB_COPIESICUREZZA (dZfbData);

-- Whoever may take a backup records it; nobody changes the history.
GRANT SELECT, INSERT ON TZFB_COPIESICUREZZA TO PUBLIC;
