-- The versions this database has been brought to, one row per schema step.
CREATE TABLE TZF_SCHEMAVERSION (
  IVERSION INTEGER NOT NULL PRIMARY KEY,
  DAPPLIED TIMESTAMP NOT NULL
);
