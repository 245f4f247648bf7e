/* When the indexes' statistics were last recomputed. The optimiser chooses
   its plans from them: a database whose statistics date from when it was
   empty reads whole tables where one index would do. The program
   recomputes them after the work that changes many rows and when they are
   older than a week; db check reports them when they are not current. */

-- One row (key 1); a SMALLINT key takes no identifier counter.
CREATE TABLE TZFS_STATISTICHE (
    iZfsId     SMALLINT NOT NULL CONSTRAINT PK_ZFS PRIMARY KEY CONSTRAINT CK_ZFS_UNICA CHECK (iZfsId = 1),
    dZfsData   TIMESTAMP NOT NULL,
    iZfsIndici INTEGER NOT NULL
);
