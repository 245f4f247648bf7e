/* The last save of each row, written by the program's save of a form: who
   saved it and when, so that a save refused because the row changed
   meanwhile can name the user who changed it. One row per table and key;
   a newer save replaces it. */
CREATE TABLE TZFM_MODIFICHE (
    sZfmTabella VARCHAR(63) NOT NULL,
    sZfmChiave  VARCHAR(100) NOT NULL,
    sZfmUtente  VARCHAR(63) NOT NULL,
    dZfmSalvata TIMESTAMP NOT NULL,
    CONSTRAINT PK_ZFM PRIMARY KEY (sZfmTabella, sZfmChiave)
);

/* The workstations attached to the database, kept by the program itself (a
   user of the program cannot see the other attachments in the monitoring
   tables): one row per attachment, written when the program connects,
   stamped again every minute and removed when it disconnects. A row not
   stamped for a few minutes belongs to a workstation that is gone. */
CREATE TABLE TZFW_POSTAZIONI (
    iZfwAttachment BIGINT NOT NULL CONSTRAINT PK_ZFW PRIMARY KEY,
    sZfwUtente     VARCHAR(63) NOT NULL,
    sZfwComputer   VARCHAR(100),
    sZfwProgramma  VARCHAR(100),
    dZfwDal        TIMESTAMP NOT NULL,
    dZfwVisto      TIMESTAMP NOT NULL
);
